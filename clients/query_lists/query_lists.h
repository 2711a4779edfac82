#pragma once
// Read-only lists about one client: its fee and sales histories, the clients referenced with it and
// the members of its group, the holders of a boat or property, and the form that adds a holder.
#include <cstdint>
#include <string_view>

// The fee (membership) items invoiced to the client.
void HistorialCuotas_FichaCliente(std::int32_t client, std::string_view previous_code);
// The client's sales, delivery notes or consumptions; the kind shown is kept per user.
void HistorialVenta_FichaCliente(std::int32_t client, std::string_view previous_code);
// The client in this thread's Clientes buffer: its referenced family with their fees, and its group.
void Clientes_GruposReferencia_Ver(std::uint8_t unused);
// The holders of the boat or property in this thread's Clientes buffer; 0 hides the change buttons.
void Embarcaciones_Titualres(std::uint8_t show_change_buttons);
// Adds (or changes, or shows) a holder of the boat or property whose id the text holds.
void Clientes_Titulares_Ficha(std::string_view boat_or_property);
