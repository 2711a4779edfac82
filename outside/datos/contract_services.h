#pragma once
// The data library's checks of a contract's type and group.
#include <cstdint>
#include <string_view>

// Whether the current user may assign the contract type: 0 yes; 1 when the type lists its users
// and the user is not among them; the runtime error code when the list could not be read (the
// error state says why). The unrestricted user may assign every type.
int CONTRATOS_TIPOS_VERIFICAR_USU(std::int16_t type);

// The group and sub-group of a contract: 0 when both are empty, or the group is an active one and
// the sub-group (when given) an active one of that group; otherwise non-zero after a box saying
// what is wrong.
int CONT_TIPOS_SUBGRUPOS_VALIDAR(std::string_view group, std::string_view subgroup);
