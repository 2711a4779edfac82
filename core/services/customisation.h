#pragma once
// Window customisation from the window catalogue, and the translations of window texts.
//
// A window's id is its procedure's name ("Tab_Zonas:ElegirConTag"). Both customisation calls act
// on the window open on the calling thread (rt::current_window()), under the id they are given.
#include <cstdint>
#include <string_view>

#include "outside/runtime/shared.h"

// 1 once Idioma_Cargar has run in this process.
extern rt::Shared<std::uint8_t> TraduccionesCargadas;

// Applies the catalogue's changes to the calling thread's window: the title, then for each control
// numbered first..last that has a change, its global row, each of the current user's group rows
// and the user's own row, in that order (the last that applies wins). Request is the window's
// (1 add, 2 change, 3 delete, 4 pick, 6 view). A window without a catalogue row is left alone.
void xVentanas_Aplicar(std::string_view window_id, std::uint8_t request, std::int32_t first_control,
                       std::int32_t last_control);

// Writes the calling thread's window and each of its controls into the catalogue when they are not
// there yet, then starts the customisation editor for the window on a thread of its own. Nothing
// registered is ever overwritten; when any insert fails, the editor is not started.
void xVentanas_Registrar(std::string_view window_id);

// Once per process: reads the parameter "Idioma" into GLO.ID_IDIOMA and hands every translation of
// that language to Translator. Language 0 loads nothing.
void Idioma_Cargar();
