#pragma once
// Small tables of the data library's own tests.
#include "outside/datos/table.h"

struct TST_PAISES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_PAIS{this, "ID_PAIS"};
    datos::String NOMBRE{this, "NOMBRE", 20};
};
MOLTRA_DECLARE_TABLE(TST_PAISES, TPAI, TST_PAISES_Record)
MOLTRA_DECLARE_ALIAS(TST_PAISES2, TPAI2, TST_PAISES_Record)
extern const datos::Key TPAI_PORID, TPAI_PORNOMBRE, TPAI2_PORID, TPAI2_PORNOMBRE;

// Cities: a child of countries, with a descending key and duplicate names.
struct TST_CIUDADES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CIUDAD{this, "ID_CIUDAD"};
    datos::Long ID_PAIS{this, "ID_PAIS"};
    datos::String NOMBRE{this, "NOMBRE", 20};
    datos::Long HABITANTES{this, "HABITANTES"};
};
MOLTRA_DECLARE_TABLE(TST_CIUDADES, TCIU, TST_CIUDADES_Record)
extern const datos::Key TCIU_PORID, TCIU_PORPAIS, TCIU_PORHABITANTES;

// Codes whose primary key starts with a text: its unique index holds the texts without case.
struct TST_CODIGOS_Record : datos::Record {
    using Record::Record;
    datos::String CODIGO{this, "CODIGO", 10};
    datos::Long NRO{this, "NRO"};
};
MOLTRA_DECLARE_TABLE(TST_CODIGOS, TCOD, TST_CODIGOS_Record)
extern const datos::Key TCOD_PORID;

// Every kind of field, overlays and groups included.
struct TST_MOVIMIENTOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID{this, "ID"};
    MOLTRA_DATE_TIME(FECHA);
    datos::Decimal IMPORTE{this, "IMPORTE", 12, 2};
    datos::CString NOTA{this, "NOTA", 21};
    datos::Group DATOS{this, "DATOS", 2};
    datos::Byte FLAG{this, "FLAG"};
    datos::Short NIVEL{this, "NIVEL"};
    datos::Real TASA{this, "TASA"};
    datos::Date VENCE{this, "VENCE"};
    datos::Time HORA{this, "HORA"};
};
MOLTRA_DECLARE_TABLE(TST_MOVIMIENTOS, TMOV, TST_MOVIMIENTOS_Record)
extern const datos::Key TMOV_PORID, TMOV_PORFECHA;
