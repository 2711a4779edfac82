#pragma once
// The vouchers' windows that stand beside the operations: linked vouchers, the items a payment
// settled, a user's pending vouchers, attached documents and the quantity entry.
#include <cstdint>

// Asks for one quantity over GLO:CANTIDAD and writes the confirmed one back (two places).
void Seleccion_Items_Cantidad_Cambiar();
// Every application that links the voucher to others, followed on from voucher to voucher.
void Cbte_Aplicaciones(std::int32_t id_trans);
// The items of the other vouchers applied to the vouchers the voucher (a payment) applied to.
void Detalle_Items_Pago(std::int32_t id_trans);
// The documents attached to the voucher; with `no_change` 1 only viewing, as with request 6.
void Cbtes_Doc(std::int32_t id_trans, std::uint8_t no_change = 0);
// Picks an attachment type into the TAB_ADJUNTOS_TIPOS buffer.
void Tab_Adjuntos_Tipos_Elegir();
// The current user's invoices pending after `days`, when the user is blocked by pending vouchers;
// answers how many were listed (1 when they could not be read, so that the caller blocks).
std::int32_t Usuarios_Cbtes_Pendientes(std::int16_t days);
