#pragma once
// The data library's rights on voucher types. A type may be used by the unrestricted user (-1),
// by every user when CBTES_TIPOS_USUARIOS has no row for it, and otherwise only by the users
// listed there. A read that fails refuses: a broken rights table never opens every type.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Non-zero when the current user may not use the type. With `choosing` 1 a refusal says why in a
// box (the failed read's own message when the rights could not be read); without it the check is
// silent, as the lists that leave such types out need.
int CBTES_TIPOS_VERIFICAR_USU(std::string_view code, std::uint8_t choosing = 0);

// The voucher in the Cbtes buffer as lists and transactions name it: its type code and its number
// ("FB 00000012"); empty for a cleared buffer. Reads nothing, so a list may ask it for every row.
std::string CBTES_DESCRIP();

namespace datos {

// The same rule for a whole list, in one statement: the codes (upper case, without trailing
// blanks) of the types the current user may not use. Empty for the unrestricted user; nullopt
// when the read failed, the error state and, with `tell`, a box saying why.
std::optional<std::set<std::string>> voucher_types_refused(bool tell = false);

}  // namespace datos

// Recomputes the voucher's previous balance inside the open transaction: the open balance of its
// client's current account over the transactions made before it, annulled ones left out. 0 when
// written; otherwise GLO:TRANSERRORCODE is 1 and GLO:TRANSERROR says why.
int CBTE_SALDO_ANTERIOR(std::int32_t id_trans);
