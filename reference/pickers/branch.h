#pragma once
// The working branch: its choice at start and the branch picker, which also moves the working
// business unit to the branch's.
#include <cstdint>
#include <optional>

// The working branch at start: the one remembered on this computer, the only one, or the user's
// choice; sets GLO:ID_SUCURSAL and GLO:FLAG_IMP_FISCAL and tells thread 1 (event 522).
void SUC_ELEGIR_GLOBAL();

// Picks a branch into SUC and makes it the working branch (and its unit the working unit).
void Empresas_Suc_Elegir();

namespace pickers {
// The current user's fixed branch, 0 when the user has none (or is the unrestricted user);
// nullopt, after the box that says why, when it could not be read.
std::optional<std::int16_t> user_fixed_branch();
}  // namespace pickers
