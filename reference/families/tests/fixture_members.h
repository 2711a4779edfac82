#pragma once
// Small members of the select-browse family over tables of their own: a picker of types built as
// the telephone-type picker is, and a picker of provinces with a range tab on its country, whose
// picker is a member too.
#include <string>

#include "outside/datos/table.h"
#include "reference/families/select_browse.h"

// Types with a code, a description, an active flag and a business unit.
struct TST_SBTIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID{this, "ID", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::String UNIDAD{this, "UNIDAD", 10};
};
MOLTRA_DECLARE_TABLE(TST_SBTIPOS, SBT, TST_SBTIPOS_Record)
extern const datos::Key SBT_PORID, SBT_PORDESCRIP;

struct TST_SBPAISES_Record : datos::Record {
    using Record::Record;
    datos::String ID_PAIS{this, "ID_PAIS", 3};
    datos::String DESCRIPCION{this, "DESCRIPCION", 50};
};
MOLTRA_DECLARE_TABLE(TST_SBPAISES, SBP, TST_SBPAISES_Record)
extern const datos::Key SBP_PORID, SBP_PORDESCRIP;

// Provinces of a country, by country and code.
struct TST_SBPROVINCIAS_Record : datos::Record {
    using Record::Record;
    datos::String ID_PAIS{this, "ID_PAIS", 3};
    datos::String ID_PROVINCIA{this, "ID_PROVINCIA", 3};
    datos::String DESCRIPCION{this, "DESCRIPCION", 50};
};
MOLTRA_DECLARE_TABLE(TST_SBPROVINCIAS, SBV, TST_SBPROVINCIAS_Record)
extern const datos::Key SBV_PORPAIS_ID, SBV_PORDESCRIP;

namespace fixture {

// The types picker's window: the list (code, description and a third column that shows the
// row's third field), "&Elegir", the tabs "Por Descripción", "(+)" and "Por Código" with their
// entries, "Cancelar", then "Agregar", "Cambiar", "Borrar", an entry on LOC:ACTIVO and
// "Refrescar".
extern const rt::WindowDecl kTiposWindow;

// The types picker as the telephone-type picker is built; tests add the options they try.
reference::SelectBrowseDesc tipos();

// Countries ("Por Descripción") and provinces ("Por Descripción", then "Por País": the country's
// provinces, the button "Elegir País" calling Tst_Paises_Elegir and the country's name shown).
void Tst_Paises_Elegir();
void Tst_Provincias_Elegir();
extern const reference::SelectBrowseDesc kPaises, kProvincias;

}  // namespace fixture
