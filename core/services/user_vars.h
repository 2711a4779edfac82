#pragma once
// Variables that windows keep between uses: per user and preset (Seg_Usuarios_Var), per computer
// (TAB_PC_VAR), and the named presets of a procedure (Seg_Usuarios_Var_Preset).
//
// Values are text of up to 5000 characters, names up to 100; longer ones are cut. Reads answer
// 5000 characters padded with blanks. Every call opens its table, does one look-up and write, and
// closes it again: nothing is cached.
#include <cstdint>
#include <string>
#include <string_view>

// Stores a procedure's variable for the current user under a preset (0: the procedure's defaults).
// With use_table 0 the value goes to the INI file instead (section = procedure, key = variable).
void UsuarioVar_Grabar(std::uint8_t use_table, std::int16_t preset, std::string_view procedure,
                       std::string_view variable, std::string_view value);

// The stored value; a variable without a row is seeded from the INI file (empty when absent) and
// the row is created with that value, so the INI file counts only once. With use_table 0 the INI
// file is read instead.
std::string UsuarioVar_Leer(std::uint8_t use_table, std::int16_t preset, std::string_view procedure,
                            std::string_view variable);

// Asks for a description in the window "Guardar Seteos de Variables" and adds a preset of the
// procedure for the current user, numbered the highest existing number + 1. Answers that number,
// or 0 when the user cancelled. The description is left in SUVP.Descripcion.
std::int16_t Preset_Guardar(std::string_view procedure);

// A procedure's variable for this computer (NombrePC) and a module ("MOLTRA").
void PcVar_Grabar(std::string_view module, std::string_view procedure, std::string_view variable,
                  std::string_view value);
std::string PcVar_Leer(std::string_view module, std::string_view procedure, std::string_view variable);

// Padded length of the values read.
inline constexpr std::size_t kUserVarValueSize = 5000;
