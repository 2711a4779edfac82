#pragma once
// Placement of a large form's controls when its resource declares only what it holds: rows in
// dialog units, a prompt starting a row and what follows it standing beside it; groups, option
// groups, sheets and lists on rows of their own; a tall tab in two columns.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/window.h"

namespace core {

// What large forms' resources are written with.
namespace decl {
using Controls = std::vector<rt::ControlDecl>;
Controls join(std::initializer_list<Controls> parts);
// "CLI:ID_PAIS" shown in an entry labelled "?CLI:ID_PAIS" (or a copy: "?CLI:ID_PAIS:2").
rt::ControlDecl field(std::string_view use, std::string_view picture, std::string_view label = {});
// … and shown only.
rt::ControlDecl shown(std::string_view use, std::string_view picture, std::string_view label = {});
// The control after its prompt.
Controls labelled(std::string_view prompt, rt::ControlDecl c);
rt::ControlDecl lookup_button(std::string_view label);
// The "..." button with the calendar's icon beside a date.
rt::ControlDecl calendar_button(std::string_view label, std::string_view tip = "Calendario");
}  // namespace decl

// A form's own exceptions to the rows.
struct PlacementRules {
    // A group whose controls stand in one row, over the place of the row it is in.
    std::function<bool(const rt::ControlDecl&)> one_row_group{};
    // A control that stands in the place of the one before it (one of the two shows).
    std::function<bool(const rt::ControlDecl& before, const rt::ControlDecl& control)> shares_place{};
};

// The window with its controls placed, `width` dialog units wide and as tall as they need.
rt::WindowDecl placed(rt::WindowDecl window, int width, const PlacementRules& rules = {});
// … for a form's own window: MDI and resizable, holding the controls.
rt::WindowDecl placed_form(std::string label, std::string title, decl::Controls controls, int width,
                           const PlacementRules& rules = {});

}  // namespace core
