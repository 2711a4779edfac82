#pragma once
// The accounting library's ledger accounts as the client records use them: two charts' account
// buffers and the look-up of an account by its alias at a date.
#include <string_view>

#include "outside/datos/table.h"
#include "outside/runtime/date_time.h"

// A ledger account of a chart: its alias (the whole number a client keeps), its number as the
// chart writes it and its name.
struct PLAN_CTAS_CUENTAS_CONTABLES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_PLAN_CTAS{this, "ID_PLAN_CTAS"};
    datos::Long ID_ALIAS{this, "ID_ALIAS"};
    datos::CString NUMERO{this, "NUMERO", 31};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(PLAN_CTAS_CUENTAS_CONTABLES, CTA, PLAN_CTAS_CUENTAS_CONTABLES_Record)
MOLTRA_DECLARE_ALIAS(PLAN_CTAS_CUENTAS_CONTABLES2, CTA2, PLAN_CTAS_CUENTAS_CONTABLES_Record)
extern const datos::Key CTA_PORALIAS, CTA2_PORALIAS;

// The account of that alias into CTA's buffer (CTACONT2: CTA2's), as it stood at the date; 0 when
// found. An alias with no account leaves the buffer cleared, so that nothing stale is shown.
int CTACONT_BUSCARID(std::string_view alias, rt::Date at);
int CTACONT2_BUSCARID(std::string_view alias, rt::Date at);
