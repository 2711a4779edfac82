#pragma once
// A whole billing run of one contract, in one database transaction: the contract type's procedure
// before billing, the loading step, the annulment of the earlier vouchers, the posting of every
// local transaction, the contracts to end and the delivery notes to settle, then the commit, or
// the rollback of all of it at the first failure. The window, the batch path and the server
// routine's stand-in all run it; none of it opens a window or a box, so the caller tells
// run.notices and run.TransError once the transaction is closed.
#include <cstdint>

#include "contracts/billing/run.h"

namespace contracts::billing {

// The closing steps of a voucher (balance, current-account row, ledger entry, transaction row)
// that the posting side gives a run, with the parameters the ledger entry follows read now.
Closing posting_closing();

// Runs the options in run.LOC. Afterwards run.Error is 0 when the run was committed, with the
// posted ids in run.Trans_Generadas (empty when nothing was posted); otherwise nothing of it
// stayed and run.TransError says why. The run's closing steps are set when it has none.
void Procesar(Run& run);

}  // namespace contracts::billing
