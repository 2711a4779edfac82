#pragma once
// Which business units a user may work with (SEG_USUARIOS_UN).
#include <cstdint>
#include <optional>
#include <string_view>

// 0 when the user (the current user when omitted) may use the unit: the unrestricted user and a
// user without any assigned unit may use every unit; a user with assigned units only those.
// Non-zero otherwise, also when the check itself fails (the error state then says why).
int USUARIOS_VALIDAR_UN(std::string_view unit, std::optional<std::int32_t> user = std::nullopt);
