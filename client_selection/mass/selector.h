#pragma once
// "Seleccionador de Clientes y Contratos": criteria ticked over clients, their contracts, expiry
// records, forms and billing mark every client (set 400) or contract (memory set 700) that meets
// them all, in one stroke; the criteria are remembered per user and kept as named presets.
#include <cstdint>
#include <string>
#include <string_view>

#include "client_selection/mass/criteria.h"

namespace client_selection {

// The stored form of a window field (per-user variables): ticks "1"/"0", numbers in decimal,
// dates as their day number, fixed-width texts padded to their width.
std::string preset_text(bool tick);
std::string preset_text(std::int32_t number);
std::string preset_text(std::string_view text, std::size_t fixed_width);

// The criteria kept under a preset of the procedure ("Clientes:Seleccionador" or
// "Clientes:Seleccionador_TagFile") for the current user: read, written, and rewritten in one
// transaction (0, else non-zero with the error state set; the preset as it was).
void load_preset(std::string_view procedure, std::int16_t preset, Criteria& c);
void save_preset(std::string_view procedure, std::int16_t preset, const Criteria& c);
int replace_preset(std::string_view procedure, std::int16_t preset, const Criteria& c);
int delete_preset(std::string_view procedure, std::int16_t preset);

}  // namespace client_selection

// The memory window (set 400 in memory) and the table window (set 400 in TAGFILE_).
void Clientes_Seleccionador();
void Clientes_Seleccionador_TagFile();
