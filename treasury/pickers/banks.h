#pragma once
// The bank pickers and the pickers of the company's own bank accounts (BCTA:ID_CLIENTE below 1).
// The account pickers also leave the chosen account's id in GLO:ID_CTA_BANCO.
#include <string_view>

#include "reference/families/select_browse.h"

void Bancos_Elegir();
void Bancos2_Elegir();
void Bancos_Ctas_Elegir();
void Bancos_Ctas2_Elegir();
void Bancos_Ctas_ElegirConFiltro();

namespace treasury {
// The business-unit row rule of the account lists: with a working unit set, an account of another
// unit is left out; an account of no unit stays. `unit_field` is the listed row's unit.
reference::RowCheck working_unit_rule(std::string_view unit_field);
// GLO:ID_CTA_BANCO, a SHORT, takes the id as one.
void publish_account(std::int32_t id);
}  // namespace treasury
