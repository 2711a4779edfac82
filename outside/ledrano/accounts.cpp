/*
 * Defines the ledger account, chart and fiscal year tables with their keys, and finds an account
 * by its alias. The two public look-ups run the same code on different buffers, CTACONT and
 * CTACONT2, so a caller can hold two accounts at once.
 */
#include "outside/ledrano/accounts.h"

#include <string>

#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"
#include "outside/runtime/value.h"

// PLAN_CTAS_CUENTAS_CONTABLES2 below is a second view of this stored table: its keys are built on
// the ones defined here, but it has its own record buffer.
MOLTRA_DEFINE_TABLE(PLAN_CTAS_CUENTAS_CONTABLES, CTACONT, PLAN_CTAS_CUENTAS_CONTABLES_Record, "PLAN_CTAS_CUENTAS_CONTABLES")
// The alias stays the key the table had: the accounts of an earlier file have no id yet (0).
MOLTRA_DEFINE_KEY(CTACONT_PORALIAS, PLAN_CTAS_CUENTAS_CONTABLES, "CTACONT:PorAlias", datos::kPrimary, "ID_ALIAS")
MOLTRA_DEFINE_KEY(CTACONT_PORID, PLAN_CTAS_CUENTAS_CONTABLES, "CTACONT:PorId", datos::kPlainKey, "ID_CTA_CONTABLE")
MOLTRA_DEFINE_ALIAS(PLAN_CTAS_CUENTAS_CONTABLES2, CTACONT2, PLAN_CTAS_CUENTAS_CONTABLES_Record, PLAN_CTAS_CUENTAS_CONTABLES)
MOLTRA_DEFINE_ALIAS_KEY(CTACONT2_PORID, PLAN_CTAS_CUENTAS_CONTABLES2, "CTACONT2:PorId", CTACONT_PORID)
MOLTRA_DEFINE_ALIAS_KEY(CTACONT2_PORALIAS, PLAN_CTAS_CUENTAS_CONTABLES2, "CTACONT2:PorAlias", CTACONT_PORALIAS)
MOLTRA_DEFINE_TABLE(PLAN_CTAS, PCTA, PLAN_CTAS_Record, "PLAN_CTAS")
MOLTRA_DEFINE_KEY(PCTA_PORID, PLAN_CTAS, "PCTA:PorId", datos::kPrimary, "ID_PLAN_CTAS")
MOLTRA_DEFINE_TABLE(PLAN_CTAS_EJERCICIOS, PCEJE, PLAN_CTAS_EJERCICIOS_Record, "PLAN_CTAS_EJERCICIOS")
MOLTRA_DEFINE_KEY(PCEJE_PORID, PLAN_CTAS_EJERCICIOS, "PCEJE:PorId", datos::kPrimary, "ID_EJERCICIO")

namespace {

// The stand-in keeps one version of each account, so the date changes nothing.
int find_account(const datos::TableDef& table, const datos::Key& key, PLAN_CTAS_CUENTAS_CONTABLES_Record& buffer,
                 std::string_view alias) {
    buffer.clear();
    // The key is fetched from the buffer, so the alias goes there first, as a number: "110301"
    // becomes 110301.
    buffer.ID_ALIAS = static_cast<std::int32_t>(rt::Value(std::string(rt::clip(alias))).integer());
    datos::FileManager& file = table.access();
    // Remembers whether this call's Open succeeded, so that Close is called only to match it.
    const bool opened = file.Open() == 0;
    const int rc = file.TryFetch(key);
    if (opened) file.Close();
    if (rc != rt::kNoError) {
        // The buffer still holds the alias that was searched for. Clearing it again keeps a
        // missing account, such as 110399, from looking like a found one.
        buffer.clear();
        return 0;
    }
    return buffer.ID_CTA_CONTABLE;
}

}  // namespace

int CTACONT_BUSCARID(std::string_view alias, rt::Date) {
    return find_account(PLAN_CTAS_CUENTAS_CONTABLES, CTACONT_PORALIAS, CTACONT, alias);
}

int CTACONT2_BUSCARID(std::string_view alias, rt::Date) {
    return find_account(PLAN_CTAS_CUENTAS_CONTABLES2, CTACONT2_PORALIAS, CTACONT2, alias);
}
