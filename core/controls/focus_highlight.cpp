/*
 * Highlights the control that has the focus with a background colour, a box drawn around it and an
 * optional indicator, and can start the touch keyboard for controls that take text. TakeEvent
 * drives it: the old control gets its look back, then the new one is saved and highlighted. The SC
 * fields hold the saved control's number, look and place, and undoing depends on them, so
 * restoring must come before saving. Settings belong to each object, while the machine's hooks and
 * the keyboard switch are shared by the process.
 */
#include "core/controls/focus_highlight.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "outside/runtime/events.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace core {
namespace {

namespace ctl = rt::control_type;

// Posted when the window's controls moved: the highlight is drawn again at its control's place.
constexpr int kHighlightAgain = 0x3FF;
constexpr int kBold = 700;
constexpr const char* kTouchKeyboard = "Microsoft Shared\\ink\\TabTip.EXE";
constexpr const char* kStandardCommonFiles = "C:\\Program Files\\Common Files";

// This machine has no registry, no shell folders, no touch screen and no touch keyboard.
std::string no_registry_value() { return {}; }
std::string no_common_files_folder() { return {}; }
int no_touch_points() { return 0; }
// With this answer ShowKeyboard tries its second path and then turns the keyboard off for that
// object.
int no_program(const std::string&) { return kRunNotFound; }

std::mutex machine_mutex;
HighlightMachine machine_in_force{no_registry_value, no_common_files_folder, no_touch_points, no_program};

// Objects copy this into EnableOSK when constructed and in SetOSK, so a change does not reach the
// other objects that already exist.
std::atomic<bool> keyboard_switch{false};
std::atomic<bool> switch_from_touch{false};    // set by the first object of the process
std::atomic<bool> keyboard_started{false};

// Returns a copy, so the hooks run without the lock and a hook may itself replace the machine
// without a deadlock.
HighlightMachine machine() {
    std::lock_guard lock(machine_mutex);
    return machine_in_force;
}

// Shown to the user: hidden itself or inside something hidden, or on a tab its sheet does not show.
bool visible(const rt::Window& w, const rt::Control& c) {
    for (const rt::Control* at = &c; at; at = w.control(at->parent)) {
        if (at->hidden) return false;
        const rt::Control* sheet = at->type == ctl::Tab ? w.control(at->parent) : nullptr;
        if (!sheet) continue;
        auto tabs = w.children(sheet->number);
        // choice counts from 1, and 0 is taken as the first tab. With choice 2 the tab on the way
        // up must be tabs[1], else the control is on a page not shown.
        int chosen = std::max(sheet->choice, 1);
        if (chosen > static_cast<int>(tabs.size()) || tabs[chosen - 1] != at->number) return false;
    }
    return true;
}

// A combo's own list: the sub-list among its parts.
rt::Control* combo_list(rt::Window& w, int combo) {
    for (int part : w.children(combo))
        if (rt::Control* c = w.control(part); c && c->type == ctl::SubList) return c;
    return nullptr;
}

// BLANK: takes away what was drawn wholly inside the area.
void blank(rt::Window& w, int x, int y, int width, int height) {
    // Touching edges count as inside, so an area of exactly a box's size removes that box. A
    // decoration that only overlaps the area stays.
    std::erase_if(w.decorations, [&](const rt::Decoration& d) {
        return d.x >= x && d.y >= y && d.x + d.width <= x + width && d.y + d.height <= y + height;
    });
}

}  // namespace

void set_highlight_machine(HighlightMachine m) {
    // An empty hook gets the default that finds nothing, so callers can call each hook without
    // testing it.
    if (!m.registry_common_files) m.registry_common_files = no_registry_value;
    if (!m.common_files) m.common_files = no_common_files_folder;
    if (!m.touch_points) m.touch_points = no_touch_points;
    if (!m.run) m.run = no_program;
    {
        std::lock_guard lock(machine_mutex);
        machine_in_force = std::move(m);
    }
    // The next object constructed asks the new machine for its touch points.
    switch_from_touch = false;
}

bool touch_keyboard_started() { return keyboard_started; }

FocusHighlightClass::FocusHighlightClass() {
    HighlightMachine m = machine();
    PopupTouchKeyboardFolder = m.registry_common_files();
    if (PopupTouchKeyboardFolder.empty()) PopupTouchKeyboardFolder = m.common_files();
    // exchange gives back the old value, so a single constructor sets the switch from the touch
    // points, even with several threads. Later objects leave the switch as it is, including what
    // SetOSK put there.
    if (!switch_from_touch.exchange(true)) keyboard_switch = m.touch_points() != 0;
    EnableOSK = keyboard_switch;
}

// Stores the settings without redrawing, so they show from the next highlight on. The excluded
// kinds are appended, so kinds that a caller added earlier stay excluded.
void FocusHighlightClass::Init(bool change_color, long background_color, bool use_bold_text,
                               long background_color_required, bool display_box, long box_fill_color,
                               long box_border_color, int box_size, long box_fill_color_required,
                               long box_border_color_required, bool display_indicator, long indicator_color,
                               const std::string& indicator_character, int indicator_offset) {
    ChangeColor = change_color;
    BackgroundColor = background_color;
    UseBoldText = use_bold_text;
    BackgroundColorRequired = background_color_required;
    DisplayBox = display_box;
    BoxFillColor = box_fill_color;
    BoxBorderColor = box_border_color;
    BoxSize = box_size;
    BoxFillColorRequired = box_fill_color_required;
    BoxBorderColorRequired = box_border_color_required;
    DisplayIndicator = display_indicator;
    IndicatorColor = indicator_color;
    IndicatorCharacter = std::string(rt::clip(indicator_character));
    IndicatorOffset = indicator_offset;
    // 1 is a kind of the runtime that the model never builds.
    for (int type : {1, ctl::String, ctl::Image, ctl::Region, ctl::Line, ctl::Box, ctl::Ellipse, ctl::Prompt,
                     ctl::Group, ctl::Custom, ctl::Window, ctl::Ole, ctl::Progress, ctl::SubList, ctl::Toolbar,
                     ctl::Menu, ctl::Item, ctl::MenuBar, ctl::Application, ctl::Sheet, ctl::Tab, ctl::Panel,
                     ctl::Button})
        AddExcludedType(type);
}

void FocusHighlightClass::Init() {
    // Coloured background without bold, box on and indicator off; the "»" and its offset of 8
    // matter only once DisplayIndicator is set.
    Init(true, 0xFFFFC0, false, 0xE9FFE9, true, 0xFF8000, 0xFF8000, 2, 0xFF8000, 0xFF8000, false, 0x808080, "»", 8);
}

// Without a value the object just takes over the shared switch; with one, it changes the switch
// for objects constructed later too. While the switch is on, either call also revives an object
// whose keyboard ShowKeyboard turned off.
void FocusHighlightClass::SetOSK(std::optional<int> on_switch) {
    if (on_switch) keyboard_switch = *on_switch != 0;
    EnableOSK = keyboard_switch;
}

void FocusHighlightClass::TakeEvent() {
    rt::Window* w = rt::current_window();
    if (!w) return;
    const rt::Event& e = w->current();
    switch (e.event) {
        case rt::event::Selected:
        case rt::event::TabChanging:
            // Must come first: TakeControl overwrites the saved look and place that this needs.
            RestoreControl();
            // A Selected event may name its control; otherwise the window's focus decides.
            TakeControl(e.event == rt::event::Selected && e.control ? e.control : w->focus());
            break;
        case rt::event::Maximized:
        case kHighlightAgain:
            RestoreControl();
            // Takes the same control again to save its new place. As its colour was just put back,
            // the saved colour is its own and not the highlight's.
            TakeControl(SCField);
            break;
        default:
            break;
    }
}

void FocusHighlightClass::TakeControl(int control) {
    if (!SaveControl(control)) return;
    if (EnableOSK && WantsKeyboard(SCField)) ShowKeyboard();
    SetColor(true);
    DrawBox(true);
}

void FocusHighlightClass::RestoreControl() {
    SetColor(false);
    DrawBox(false);
}

bool FocusHighlightClass::SaveControl(int control) {
    if (!IsEligible(control)) {
        // With no saved control, the next RestoreControl finds nothing to undo.
        SCField = 0;
        return false;
    }
    const rt::Control* c = rt::current_window()->control(control);
    SCField = control;
    SCStyle = c->font_style;
    SCColor = c->background;
    SCXPos = c->x;
    SCYPos = c->y;
    SCWidth = c->width;
    SCHeight = c->height;
    return true;
}

bool FocusHighlightClass::IsEligible(int control) {
    rt::Window* w = rt::current_window();
    const rt::Control* c = w && control != 0 ? w->control(control) : nullptr;
    if (!c || c->disabled || !visible(*w, *c)) return false;
    return std::find(ExcludedControlType.begin(), ExcludedControlType.end(), c->type) == ExcludedControlType.end();
}

bool FocusHighlightClass::WantsKeyboard(int control) {
    rt::Window* w = rt::current_window();
    const rt::Control* c = w ? w->control(control) : nullptr;
    if (!c) return false;
    switch (c->type) {
        case ctl::Entry: case ctl::Combo: case ctl::Spin: case ctl::Text: case ctl::Rtf:
            return true;
        default:
            return false;
    }
}

rt::Control* FocusHighlightClass::saved_control() const {
    rt::Window* w = rt::current_window();
    return w && SCField != 0 ? w->control(SCField) : nullptr;
}

void FocusHighlightClass::SetColor(bool on) {
    rt::Control* c = saved_control();
    // These kinds keep their own colours but still get the box, which DrawBox handles apart.
    if (!c || c->type == ctl::List || c->type == ctl::DropList || c->type == ctl::Rtf) return;
    rt::Window& w = *rt::current_window();
    // Colouring a combo colours its drop-down too; the drop-down keeps its own colours.
    rt::Control* drop = c->type == ctl::Combo || c->type == ctl::DropCombo ? combo_list(w, SCField) : nullptr;
    // Read before the combo changes, so that the values put back are the drop-down's own.
    long drop_color = drop ? drop->background : 0;
    int drop_style = drop ? drop->font_style : 0;
    if (!ChangeColor) return;
    if (on) {
        if (UseBoldText) c->font_style = kBold;
        c->background = c->required ? BackgroundColorRequired : BackgroundColor;
        if (drop) {
            drop->background = drop_color;
            drop->font_style = drop_style;
        }
    } else {
        c->background = SCColor;
        if (UseBoldText) c->font_style = SCStyle;
    }
    w.refresh();
}

void FocusHighlightClass::DrawBox(bool on) {
    rt::Window* w = rt::current_window();
    if (!w || SCField == 0) return;
    const rt::Control* c = w->control(SCField);
    // The control may be gone by now, in which case it counts as not required.
    const bool required = c && c->required;
    if (on) {
        if (DisplayBox) {
            rt::Decoration box;
            // Placed from the saved position, not the control's present one, so that erasing later
            // finds the same spot. With BoxSize 2, a control at 10, 20 sized 50 by 12 gets a box
            // at 8, 18 sized 54 by 16.
            box.x = SCXPos - BoxSize;
            box.y = SCYPos - BoxSize;
            box.width = SCWidth + 2 * BoxSize;
            box.height = SCHeight + 2 * BoxSize;
            box.fill = required ? BoxFillColorRequired : BoxFillColor;
            box.border = required ? BoxBorderColorRequired : BoxBorderColor;
            w->decorations.push_back(box);
        }
        if (DisplayIndicator) {
            rt::Decoration mark;
            mark.kind = rt::Decoration::Text;
            mark.x = SCXPos - IndicatorOffset;
            mark.y = SCYPos;
            mark.color = IndicatorColor;
            mark.text = IndicatorCharacter;
            w->decorations.push_back(mark);
        }
    } else if (DisplayIndicator && (!DisplayBox || IndicatorOffset > BoxSize)) {
        // The indicator starts further left than the box, so its offset sets the width. With
        // offset 8 and BoxSize 2, a control at x 10 and 50 wide gives an area from 2 to 68, which
        // holds the box from 8 to 62.
        blank(*w, SCXPos - IndicatorOffset, SCYPos - BoxSize, SCWidth + 2 * IndicatorOffset, SCHeight + 2 * BoxSize);
    } else if (DisplayBox) {
        // Exactly the rectangle that was drawn, computed from the same saved values.
        blank(*w, SCXPos - BoxSize, SCYPos - BoxSize, SCWidth + 2 * BoxSize, SCHeight + 2 * BoxSize);
    }
    w->refresh();
}

void FocusHighlightClass::ShowKeyboard() {
    if (!EnableOSK) return;
    HighlightMachine m = machine();
    const std::string& folder = PopupTouchKeyboardFolder;
    int rc = m.run(folder + "\\" + kTouchKeyboard);
    // Only "not found" leads to a second try; another failure is left as it is. In the standard
    // folder the second path would equal the first.
    if (rc == kRunNotFound && folder != kStandardCommonFiles) {
        auto drive_end = folder.find(":\\");
        // Keeps the drive with its colon and backslash: for a folder on D: the find gives 1 and
        // the first 3 characters are kept. A folder without a drive leaves the second path
        // relative.
        std::string drive = drive_end == std::string::npos ? std::string() : folder.substr(0, drive_end + 2);
        rc = m.run(drive + "Program Files\\Common Files\\" + kTouchKeyboard);
        // Turns off this object's copy alone, so it does not try again at each control; the shared
        // switch stays as it was.
        if (rc != 0) EnableOSK = false;
    }
    if (rc == 0) keyboard_started = true;
}

void FocusHighlightClass::AddExcludedType(int type) { ExcludedControlType.push_back(type); }

}  // namespace core
