#pragma once
// Posting a billing run: each local transaction built in memory becomes a Transacciones row, its
// voucher, the contract's last billing, its items, its current-account row and its ledger lines,
// then its number and state, all inside the run's one database transaction, every statement
// checked. Nothing here opens a window or a message box: the caller shows what it answers after
// the transaction is closed.
#include <cstdint>
#include <string>
#include <vector>

#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/date_time.h"

namespace contracts::billing {

// The run's settings that posting follows, taken before the transaction opens.
struct PostingOptions {
    bool include_zero = false;              // LOC:IncCbtesCero
    bool no_previous_balance = false;       // LOC:NoSaldoAnterior
    bool register_debt = false;             // LOC:RegistDeuda
    bool accumulate_debt = false;           // parameter "Fac_Acum_Deuda"
    rt::Date voucher_date = 0;              // LOC:FechaCbte
    std::string business_unit;              // Loc:Id_Unid_Negocio
    std::string voucher_type;               // LOC:Id_Tipo_Cbte2

    static PostingOptions with_parameters(PostingOptions o);   // fills accumulate_debt
};

// The rows of one local transaction as the run's queues hold them. `voucher` is the queue's own
// row: posting writes the previous-balance lines into its observation, as the queue shows them.
struct LocalTransaction {
    std::int32_t local = 0;
    const Transacciones_Record* trans = nullptr;
    Cbtes_Record* voucher = nullptr;                              // null: the queue has none
    std::vector<const Cbtes_Items_Record*> items;
    const Clientes_CtaCte_Record* current_account = nullptr;      // the first of its rows, or null
    std::vector<const Cbtes_Ctas_Contables_Record*> ledger;
};

// What posting one local transaction came to.
struct Posted {
    bool skipped = false;        // a zero total not asked for
    std::int32_t id_trans = 0;   // the new transaction id
};

// Posts one local transaction inside the open transaction. False at the first failure, with its
// message in `error`; what it wrote then goes with the run's rollback.
bool post_transaction(const LocalTransaction& t, const PostingOptions& options, Posted& posted, std::string& error);

}  // namespace contracts::billing
