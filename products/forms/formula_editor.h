#pragma once
// The price formula editor: the formula functions and the fields of the priced tables at hand,
// insertion at the caret, and a check of the formula against a client.
#include <cstddef>
#include <string>

// Edits `formula` on the calling thread. "&Aceptar" writes the edited text back, cut to
// `capacity` less its terminator; "&Cancelar" leaves it as it was.
void Precio_Formulador(std::string& formula, std::size_t capacity);
