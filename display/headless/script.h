#pragma once
// The headless display's script: one step a line, "#" starts a comment.
//
//   type ?TTEL:DESCRIPCION "Celular"
//   press "&Elegir"
//   select ?List 2
//   key Ctrl+Shift+Right
//   answer "Sí"
//   file "clientes/alta.xml"
//   printer "Oficina"
//   printer "Oficina" "Sin papel"
//   drop ?LOC:ORIGEN "Drag_Trans" "500"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

struct Step {
    enum Kind { Type, Press, Select, Choose, Tab, Key, Answer, Snapshot, Close, Click, File, Header, Printer, Drop } kind = Press;
    // The control as rt::Window::find takes it: "?TTEL:DESCRIPCION", "\"&Elegir\"" (the text in
    // its quotes), "#3". Empty for key, answer, snapshot and close.
    std::string control;
    std::string text;     // type: the text; answer: the button's text (empty when by number); file: the path, printer:
                          // the printer (empty: cancel); drop: the dropped text
    std::string why;      // printer: why printing on it fails (empty: it prints); drop: the drag id
    int number = 0;       // select, choose, click: the row; tab: the tab; answer: the Nth button; key: its code
    int column = 0;       // click: the list column the mouse is on (from 1)
    int line = 0;
    std::string source;   // the line as written, for messages
};

// The step's verb as a script writes it ("type", "press", …).
const char* step_name(Step::Kind kind);

// The steps of a script, or nullopt with "line N: why" in error.
std::optional<std::vector<Step>> parse_script(std::string_view text, std::string& error);

}  // namespace headless
