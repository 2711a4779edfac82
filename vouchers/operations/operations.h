#pragma once
// The voucher operations' windows, each on one voucher of Cbtes by its transaction id.
#include <cstdint>
#include <string_view>

// Deletes an annulled voucher with every row that hangs on its transaction.
void Cbte_Borrar(std::string_view id_trans = {});
// Gives the shown voucher, or every voucher marked in tag set 300, a new state.
void Cbte_CambiarEstado(std::string_view id_trans = {});
// Moves one voucher, its current-account rows and its items to another client.
void Cbte_CambiarCli();
// Gives one voucher another seller and collector, and offers to print a receipt of the change.
void Cbte_CambiarCobrador(std::int32_t id_trans = 0);
// Recomputes one voucher's previous balance.
void Cbte_Regenerar_SA();
// Undoes the applications of one voucher, annulling its exchange-difference vouchers.
void Cbte_Desaplicar(std::string_view id_trans = {});
// Renumbers and redates one voucher; with `unattended` no question, no check and no success box.
void Cbte_CambiarNro(std::int32_t id_trans = 0, std::uint8_t unattended = 0, std::int32_t proposed = 0);
// Writes the items of one voucher, or of each voucher typed in turn, to the export file and offers
// to open it at closing; the second argument is taken and changes nothing.
void Cbte_Exportar(std::string_view id_trans = {}, std::string_view unused = {});

namespace vouchers {
// Cbtes_Aplica: the origin voucher (its transaction id as text) and a destination side by side,
// their headers and the applications and current-account rows of either edited in place. In the
// namespace: its name is also the applications table's.
void Cbtes_Aplica(std::string_view origin = {});
}  // namespace vouchers
