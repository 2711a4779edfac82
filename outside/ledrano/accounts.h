#pragma once
// The accounting library's ledger accounts as the client records and the ledger lines use them:
// two charts' account buffers and the look-up of an account by its alias at a date.
#include <string_view>

#include "outside/datos/table.h"
#include "outside/runtime/date_time.h"

// A ledger account of a chart: its id (what a ledger line names), its alias (the whole number a
// client, a product or a cash concept keeps), its number as the chart writes it and its name.
struct PLAN_CTAS_CUENTAS_CONTABLES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CTA_CONTABLE{this, "ID_CTA_CONTABLE"};
    datos::Long ID_PLAN_CTAS{this, "ID_PLAN_CTAS"};
    datos::Long ID_ALIAS{this, "ID_ALIAS"};
    datos::CString NRO_CTA_CONTABLE{this, "NRO_CTA_CONTABLE", 31};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Byte FLAG_CC_REQ{this, "FLAG_CC_REQ"};   // its ledger lines need a cost centre
    datos::CString TIPO{this, "TIPO", 2};            // "+" and "-" are result accounts
};
MOLTRA_DECLARE_TABLE(PLAN_CTAS_CUENTAS_CONTABLES, CTACONT, PLAN_CTAS_CUENTAS_CONTABLES_Record)
MOLTRA_DECLARE_ALIAS(PLAN_CTAS_CUENTAS_CONTABLES2, CTACONT2, PLAN_CTAS_CUENTAS_CONTABLES_Record)
extern const datos::Key CTACONT_PORID, CTACONT_PORALIAS, CTACONT2_PORID, CTACONT2_PORALIAS;

// A chart of accounts and the fiscal year it keeps.
struct PLAN_CTAS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_PLAN_CTAS{this, "ID_PLAN_CTAS"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Long ID_EJERCICIO{this, "ID_EJERCICIO"};
};
MOLTRA_DECLARE_TABLE(PLAN_CTAS, PCTA, PLAN_CTAS_Record)
extern const datos::Key PCTA_PORID;

// A fiscal year: its first and its last day, both inside it.
struct PLAN_CTAS_EJERCICIOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_EJERCICIO{this, "ID_EJERCICIO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Date FECHA_DESDE{this, "FECHA_DESDE"};
    datos::Date FECHA_HASTA{this, "FECHA_HASTA"};
};
MOLTRA_DECLARE_TABLE(PLAN_CTAS_EJERCICIOS, PCEJE, PLAN_CTAS_EJERCICIOS_Record)
extern const datos::Key PCEJE_PORID;

// The account of that alias into CTACONT's buffer (CTACONT2_BUSCARID: CTACONT2's), as it stood at
// the date; answers its id, 0 when there is none. An alias with no account leaves the buffer
// cleared, so that nothing stale is shown.
int CTACONT_BUSCARID(std::string_view alias, rt::Date at);
int CTACONT2_BUSCARID(std::string_view alias, rt::Date at);
