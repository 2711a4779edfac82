#pragma once
// The data library's services that post a voucher: its number, its type's numbering, the state of
// its rows, its annulment and the client's balance it carries. Each runs inside the caller's open
// transaction (nested in a savepoint of its own where it writes more than one statement), answers
// 0 when done and otherwise 1 with GLO:TRANSERROR saying why and the runtime error state holding
// the database's own message, so that a caller's run rolls everything back.
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

// The date as a complete SQL date literal every dialect reads the same ("CAST('2024-03-15' AS
// DATE)"); "NULL" for no date. Only our own digits go into it.
std::string SQL_FECHA(rt::Date date);

// Annuls the voucher of the transaction: it, its items and its current-account rows take state 3
// and their balance becomes 0; `text`, when given, is added to its observation on a line of its
// own. Read again inside: a voucher that is missing, already annulled or has anything applied to
// it (its balance is not its total) is refused. `mode` 0 also shows the refusal in a box; 1 (the
// callers inside a larger run) leaves it to the caller.
int ANULAR_CBTE(std::int32_t id_trans, std::uint8_t mode = 1, std::string_view text = {});

// Gives the voucher in the Cbtes buffer (by its ID_TRANS) the next number of its type and branch:
// the type's next number or the one after the highest number of that type and branch, whichever
// is higher, so that numbers follow each other without gap or repeat. The type's row is written
// first, so that a second run numbering the same type waits for this one's transaction.
// The transaction's and current account's descriptions, made before the number was known, take
// it. CBT.COMPROBANTE_NRO holds the number afterwards.
int CBTE_GRABARNUMERO(std::string_view type_code);

// Brings the type's next number past the highest number its vouchers of its branch have.
int CBTES_TIPOS_NUMERAR(std::string_view type_code);

// The voucher of the transaction, its items and its client current-account rows take the state.
int CBTE_CTACTE_UPDATE(std::int32_t id_trans, std::int16_t state);

// The cash movements of the transaction follow its voucher: they take its state, date and
// description. A voucher billed on credit has none, and then nothing is written; the movement of
// what is taken in is made by whoever takes it (a receipt, the voucher type's procedure after
// posting), never invented here.
int CBTE_CAJAS_MOV_UPDATE(std::int32_t id_trans, std::int16_t state, std::int16_t payment_condition);

// The open balance of the client's current account on the date (rows dated up to its end, the
// annulled left out); with a business unit, only the rows of voucher types of that unit or of
// none. 0 with the amount in `balance`; 1 when it could not be read (balance left 0).
int CLIENTES_SALDO_RESUMEN_MC(std::int32_t client, rt::Date at, std::string_view business_unit,
                              rt::Decimal& balance);
