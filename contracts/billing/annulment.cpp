#include "contracts/billing/annulment.h"

#include "outside/datos/voucher_posting.h"

namespace contracts::billing {

// The data library's annulment, inside the run's transaction: it reads the voucher again and
// refuses one that was annulled or paid since the search found it.
int annul_voucher(std::int32_t id_trans) { return ANULAR_CBTE(id_trans, 1); }

}  // namespace contracts::billing
