#pragma once
// The voucher operations without their windows: each runs as one transaction that reads its
// voucher and checks again inside it, checks every statement and commits only when all of them
// ran. The windows show what these answer; tests and benchmarks call them directly too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/db/value.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

struct Cbtes_Record;

namespace vouchers {

class ExportarCsv;

// What one operation came to.
struct OperationResult {
    int refused = 0;      // the number (from 1) of the check that refused; 0 when none did
    bool done = false;    // its writes are committed
    std::string error;    // why it could not read, write or commit; empty when done or refused
};

// A closing date of the installation ("Fecha_Cierre_Iva", "Fecha_Cierre_Cont") as a day number,
// read afresh; 0 when unset, which never refuses. A text parameter holding an ISO date counts too.
rt::Date closing_date(std::string_view parameter);

// "dd/mm/yyyy hh:mm:ss" of now, as the deletion note and the observation of a state change write it.
std::string stamp_now();
// The current user as the notes name it: the user's name, or the number when there is no row.
std::string current_user_text();

// The deletion's checks on the voucher in the Cbtes buffer, in their order: 1 not annulled, 2 a
// summary ledger entry, 3 VAT closed, 4 accounts closed (both on or after the VAT period date),
// 5 the balance is not the total. 0 when it may be deleted.
int deletion_refusal();

// Deletes the voucher of the transaction with every row that hangs on it, clears the cash line of
// its payment values and writes `note` on its transaction. The voucher is read again into the
// Cbtes buffer inside the transaction and the checks run on it there.
OperationResult delete_voucher(std::int32_t id, std::string_view note);

// The state change's checks on the voucher in the Cbtes buffer and its type in Cbtes_Tipos: 1
// annulled, then, unless the type commits delivery notes, 2 a ledger entry, 3 VAT closed, 4
// accounts closed (both strictly after the VAT period date). 0 when it may be changed.
int state_change_refusal();

// Gives the voucher of the transaction the new state in its current accounts, cash movements,
// items and row, and appends to its observation the state it had, the operator and the stamp.
// The voucher, its type and its current state are read again inside the transaction.
OperationResult change_state(std::int32_t id, std::int16_t state, std::string_view operator_name,
                             std::string_view stamp);

// Moves the voucher of the transaction, its client current-account rows and its items to the
// client, the voucher's description becoming `name`. Its applications stay as they are.
OperationResult change_client(std::int32_t id, std::int32_t client, std::string_view name);

// Gives the voucher of the transaction the seller and the collector (codes of up to 10
// characters); nothing else of its row changes.
OperationResult change_collector(std::int32_t id, std::string_view seller, std::string_view collector);

// Recomputes the previous balance of the voucher of the transaction (CBTE:SALDO_ANTERIOR) and reads
// the voucher again into the Cbtes buffer, both inside the transaction.
OperationResult regenerate_previous_balance(std::int32_t id);

// Writes the number and what the window left in the Cbtes buffer (group, the four dates, the
// description) to the voucher of the transaction, carries the new description and dates into its
// current accounts, ledger lines, cash movements and, with `update_qa`, its items' QA date, and
// moves its type's next number past it. A number that another voucher of its type and branch has
// is refused (check 1).
OperationResult renumber(std::int32_t id, std::int32_t number, bool update_qa);

// A voucher linked to the one unapplied, by the application that brought it into a list.
struct LinkedVoucher {
    std::int32_t id = 0;
    rt::Date date = 0;
    std::string description = {};
    rt::Decimal total = {};
    rt::Decimal applied = {};
    // The application row itself: the voucher it belongs to (Id_Trans_D) and the other one.
    std::int32_t app_trans = 0, app_item = 0, app_trans_d = 0, app_item_d = 0;
};

// Undoes the applications of the voucher: the vouchers of `annul` are annulled, each voucher of
// `unapply` gets its applied amount back and its application row goes, and the voucher itself
// gets back what those applications and the annulled vouchers applied to it took (`all` true: every
// application of it was undone, its balance is its total again and a receipt's items go). An
// application that is no longer there refuses the whole.
OperationResult unapply(std::int32_t id, const std::vector<LinkedVoucher>& unapply,
                        const std::vector<LinkedVoucher>& annul, bool all);

// Writes the header fields the voucher applications window edits (state, exchange rate, payment
// condition, type, client, number, total and balance) from `edited` to the voucher of the
// transaction; nothing else of its row changes. A voucher no longer there fails.
OperationResult save_voucher_pane(std::int32_t id, const Cbtes_Record& edited);

// The voucher export's 24 columns, bound to this thread's buffers of Cbtes, Cbtes_Tipos,
// Empresas_Suc and Cbtes_Items and to `description` (the voucher's, as the window shows it).
void add_export_columns(ExportarCsv& w, const std::string& description);

struct ExportResult {
    bool done = false;
    std::size_t lines = 0;
    std::string error;   // why the items could not be read or written; empty when done
};
// One line for each item of Cbtes_Items the condition selects, read into its buffer in the order
// the server answers; the voucher's columns as their buffers hold them.
ExportResult export_items(ExportarCsv& w, std::string_view condition, const db::Params& params);

}  // namespace vouchers
