#pragma once
// Forms of one child row of a client. They edit the row's buffer and answer; the client form
// copies the row into its list and writes it with the client.
#include <cstdint>
#include <optional>

// A collection timetable, in CLIENTES_HORARIOS_COB's buffer.
void Clientes_Horarios_Cob_Ficha();
// A contact, in CLIENTES_ADHERENTES' buffer; `count` is how many contacts the caller's list holds
// (an omitted count is 0).
void Clientes_Adherentes_Ficha(std::optional<std::int32_t> count = std::nullopt);
