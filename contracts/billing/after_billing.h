#pragma once
// What a billing run changes besides its vouchers, before its transaction closes: the contracts
// it found too long unpaid end (and their client with them when it has no other active contract),
// and the delivery notes it billed are settled so that no run bills them again.
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/billing/run.h"
#include "outside/runtime/date_time.h"

namespace contracts::billing {

// Each contract in order: inactive, ended and dropped on `day` at `now` with `reason`; its client
// the same when no other contract of it is active. Runs inside the caller's transaction; false at
// the first failure, with its message in `error` (nothing of the failed contract stays).
bool end_contracts(const std::vector<ContractToEnd>& contracts, std::int16_t reason, rt::Date day, rt::Time now,
                   std::string& error);

// The delivery notes (by transaction, in ascending order) take state 2. False at the first that
// is gone or cannot be written, with its message in `error`.
bool settle_delivery_notes(std::vector<std::int32_t> notes, std::string& error);

}  // namespace contracts::billing
