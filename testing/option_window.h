#pragma once
// A small window with two option groups, run as a procedure runs it, for both displays' tests.
//
// Controls, in order: 1 option ?LOC:Tipo (a text) with the radios 2 "Retención" ("R"),
// 3 "&Percepción" ("P"), 4 "&Otro" ("O") and 5 disabled "Anulado" ("A"); 6 option ?LOC:Orden (a
// number) with the radios 7 "&Ascendente" (1) and 8 "&Descendente" (2); 9 ?Fijar "&Fijar" (sets
// "O" and 2 from code and shows them); 10 ?Cerrar "&Cerrar" (closes answering 1).
#include <string>
#include <vector>

#include "outside/runtime/window.h"

namespace optwin {

const rt::WindowDecl& decl();

// What the procedure saw: its events as "selected ?Radio:Otro", "accepted ?LOC:Tipo Down", and its
// variables as the window closed; the radios on (by label) when it closed.
struct Seen {
    std::vector<std::string> log;
    std::string tipo;
    int orden = 0;
    std::vector<std::string> on;
};

// Opens the window on the calling thread with the variables' starting values and runs it until it
// closes.
Seen run_window(std::string tipo = {}, int orden = 0);

}  // namespace optwin
