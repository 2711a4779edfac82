#include "reference/pickers/units.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/services.h"
#include "outside/runtime/text.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

rt::WindowDecl units_window(bool mdi) {
    return pickers::quick_window({
        .label = mdi ? "EMP_UNID_NEGOCIOS$ELEGIR" : "EMP_UNID_NEGOCIOS$ELEGIR_NOMDI",
        .title = "Elegir una Unidad de Negocio",
        .mdi = mdi,
        .format = "40L(2)|_M~Cod.~C(0)@s10@260L(2)|_M~Descripción~C(0)@s65@",
        .select_icon = "elegir.ico",
        .tabs = {
            on("Por Descripción").entry("UN:DESCRIPCION", "@s65"),
            on("(+)").entry("UN:DESCRIPCION", "@s65"),
            on("Por Código").entry("UN:ID_UNID_NEGOCIO", "@s10"),
        },
    });
}

// The chosen unit is the working unit, with its included units and a new cash period, even when
// it was the working one already.
void take_working_unit(reference::SelectBrowse&) {
    GLO.ID_UNID_NEGOCIO = std::string(rt::clip(UN.ID_UNID_NEGOCIO));
    GLO.ID_UNID_NEGOCIO_INC = std::string(rt::clip(UN.ID_UNID_NEGOCIO_INC));
    GLO.ID_PERIODO_CAJA = 0;
}

reference::SelectBrowseSpec units(const char* procedure, const rt::WindowDecl& window, bool working_unit) {
    return {
        .procedure = procedure,
        .window = &window,
        .table = &EMPRESAS_UNID_NEGOCIOS,
        .uses = {&XRESPUESTA},
        .columns = {"UN:ID_UNID_NEGOCIO", "UN:DESCRIPCION"},
        .hot_fields = {"UN:ID_UNID_NEGOCIO_INC"},
        .tabs = {
            tab("Por Descripción").key(UN_PORDESCRIP).filter_locator("UN:DESCRIPCION"),
            tab("(+)").key(UN_PORDESCRIP).filter_locator("UN:DESCRIPCION").contains(),
            tab("Por Código").key(UN_PORID).entry_locator("UN:ID_UNID_NEGOCIO"),
        },
        .remember_tab = true,
        .row_check = reference::user_unit_rights("UN:ID_UNID_NEGOCIO"),
        .on_choice = working_unit ? take_working_unit : std::function<void(reference::SelectBrowse&)>{},
    };
}

const rt::WindowDecl kUnitsWindow = units_window(true);
const rt::WindowDecl kUnitsNoMdiWindow = units_window(false);
const reference::SelectBrowseSpec kUnits = units("Emp_Unid_Negocios:Elegir", kUnitsWindow, true);
const reference::SelectBrowseSpec kUnitsForRecord = units("Emp_Unid_Negocios:Elegir", kUnitsWindow, false);
const reference::SelectBrowseSpec kUnitsNoMdi = units("Emp_Unid_Negocios:Elegir:NoMdi", kUnitsNoMdiWindow, true);

}  // namespace

void Emp_Unid_Negocios_Elegir() { reference::run_select_browse(kUnits); }
void Emp_Unid_Negocios_Elegir_NoMdi() { reference::run_select_browse(kUnitsNoMdi); }

namespace pickers {
void pick_unit_for_record() { reference::run_select_browse(kUnitsForRecord); }
}  // namespace pickers
