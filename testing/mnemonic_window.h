#pragma once
// A small window whose controls share mnemonics, run as a procedure runs it, for both displays'
// tests.
//
// Controls, in order: 1 option ?LOC:Tipo with the radios 2 "&Jurídica" ("J"), 3 "&Humana" ("F")
// and 4 "&Embarcación" ("E"); 5 prompt "&Nombre:" before 6 entry ?LOC:Nombre; 7 sheet ?Sheet with
// 8 tab "&General" (9 check ?LOC:Marca "&Marca", 10 hidden button ?Emitir "&Emitir") and 11 tab
// "&Emails" (12 button ?Enviar "&Enviar"); 13 group "&Datos" with 14 entry ?LOC:Dato; 15 ?Cerrar
// "&Cerrar" (closes answering 1).
#include <string>
#include <vector>

#include "outside/runtime/window.h"

namespace mnemwin {

const rt::WindowDecl& decl();

// What the procedure saw: its events as "selected ?Radio:E", "accepted ?LOC:Marca Alt+M",
// "newselection ?Sheet", and its variables as the window closed.
struct Seen {
    std::vector<std::string> log;
    std::string tipo;
    int marca = 0;
};

// Opens the window on the calling thread with ?LOC:Tipo "F" and runs it until it closes.
Seen run_window();

}  // namespace mnemwin
