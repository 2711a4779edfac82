#pragma once
// The annulment a billing run asks of the data library for an earlier unpaid voucher.
#include <cstdint>

namespace contracts::billing {

// Annuls the voucher of the transaction inside the open transaction: the voucher, its items and
// its current-account rows in state 3 with no balance left (ANULAR_CBTE). 0 when done; otherwise
// the error state says why.
int annul_voucher(std::int32_t id_trans);

}  // namespace contracts::billing
