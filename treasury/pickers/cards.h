#pragma once
// The pickers of the card table (cards, bank debits, finance companies, coupon types) and of the
// card brands. Each answers in GlobalResponse with the chosen row in the TAR (VTMA) buffer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

void Valores_Tarjetas_Cred_elegir();
// The means that may debit automatically: credit and debit cards and bank debits.
void Valores_Tarjetas_Debitos_Elegir();
void Valores_Financieras_Elegir();
void Valores_Cup_Descuentos_elegir();
// Only the cards of `codes`, an SQL IN list of quoted codes ("'VI','MC'"); every code reaches the
// server as a bound value. A list that cannot be read offers no card.
void Valores_Tarjetas_Cred_ElegirconFiltro(std::string_view codes);
void Valores_Tarjetas_Marcas_Elegir();
// Credit and debit cards marked in tag set 210 (by code), in memory and in the tag table
// TAGFILEPOS_; "Continuar" needs a mark in the set.
void Valores_Tarjetas_Cred_ElegirConTag();
void Valores_Tarjetas_Cred_ElegirConTagFile();

namespace treasury {
// The codes of an IN list of quoted texts ('' a quote inside one), blanks around them ignored;
// nullopt when the list is malformed.
std::optional<std::vector<std::string>> in_list_codes(std::string_view list);
}  // namespace treasury
