#pragma once
// The window most pickers share: the list, the select button, the sheet of search tabs, the close
// button, then the member's further buttons. A member writes its tabs and texts; the layout and
// the controls' labels follow from them, as in its module's resource.
//
//   const rt::WindowDecl w = pickers::quick_window({
//       .label = "P31$QUICKWINDOW", .title = "Elegir tipo telefono",
//       .format = "49C(2)|_M~Cód.~@s10@80L(2)|_M~Descripcion~C(0)@s50@",
//       .tabs = {pickers::on("Por Descripción").prompt("Búsqueda Rápida :").entry("TTEL:DESCRIPCION", "@s50"), …},
//   });
//
// Entries are labelled by their field ("?TTEL:DESCRIPCION"), a second entry on the same field
// with ":2" after it; tabs are "?Tab:n", prompts "?Prompt:n".
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/window.h"

namespace pickers {

// One tab of the sheet and what stands on it, in order.
class Tab {
public:
    explicit Tab(std::string_view text) : text_(text) {}
    Tab& prompt(std::string_view text);
    Tab& entry(std::string_view use, std::string_view picture, std::string_view tip = {});
    // A look-up button and, beside it, the parent's field it shows.
    Tab& button(std::string_view label, std::string_view text, std::string_view icon = "elegir.ico");
    Tab& shows(std::string_view use, std::string_view picture);
    Tab& control(rt::ControlDecl c);
    // The label of the control added last, where the resource names it otherwise.
    Tab& labelled(std::string_view label);

    const std::string& text() const { return text_; }
    const std::vector<rt::ControlDecl>& controls() const { return controls_; }

private:
    friend rt::WindowDecl quick_window(struct Window w);
    std::string text_;
    std::vector<rt::ControlDecl> controls_;
};
inline Tab on(std::string_view text) { return Tab(text); }

struct Window {
    std::string label;
    std::string title;
    bool mdi = true;                 // false: an independent window
    std::string format;              // the list's format
    std::string list_msg = "Recorriendo Registros";
    std::string select_text = "&Elegir";   // empty: the window has no select button
    std::string select_icon = "select.ico";
    std::string select_tip{};
    std::string close_text = "Cancelar";   // its label is "?" and the text without "&"
    std::string close_icon = "cancelar.ico";
    std::string close_tip{};
    std::vector<Tab> tabs;
    std::vector<rt::ControlDecl> side{};            // buttons on a panel right of the list (tag buttons)
    std::vector<rt::ControlDecl> before_select{};   // between the list and the select button
    std::vector<rt::ControlDecl> after_close{};     // the update buttons, a second closing button
    int width = 0;                   // 0: from the list's columns
};

rt::WindowDecl quick_window(Window w);

// Moves every control that starts at `y` or below it, and the window's foot, down by `height`:
// room for the controls a member adds there.
void make_room(rt::WindowDecl& d, int y, int height);
// A tag button of the multi-selects: its tip is also its status-bar text.
rt::ControlDecl tag_button(std::string_view label, std::string_view text, std::string_view tip);

// A text that lives as long as the process, for the descriptions of members built by a function
// (twins on an alias): "DOCTIP2" and "DESCRIPCION" give "DOCTIP2:DESCRIPCION".
std::string_view keep(std::string text);
inline std::string_view field(std::string_view prefix, std::string_view name) {
    return keep(std::string(prefix) + ":" + std::string(name));
}

// The label a button of that text gets: "?" and the text without "&" and blanks ("?Salir").
std::string button_label(std::string_view text);

}  // namespace pickers
