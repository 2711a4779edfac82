/*
 * Translates keys in both directions with one set of rules: letters, digits and function keys by
 * their distance from the start of a range, the others through a table. Shift, Ctrl and Alt travel
 * as mask bits added to the base code. Both directions must be changed together, or a key would no
 * longer translate back.
 */
#include "display/qt/keys.h"

#include <QKeyEvent>

#include "outside/runtime/keys.h"

namespace desktop {
namespace {

// Holds the code without modifier bits.
struct Pair {
    int qt;
    int code;
};

// Keys whose codes do not follow from a range below.
constexpr Pair kNamed[] = {
    {Qt::Key_Backspace, rt::BSKey},   {Qt::Key_Tab, rt::TabKey},         {Qt::Key_Return, rt::EnterKey},
    {Qt::Key_Enter, rt::EnterKey},    {Qt::Key_Pause, rt::PauseKey},     {Qt::Key_Escape, rt::EscKey},
    {Qt::Key_Space, rt::SpaceKey},    {Qt::Key_PageUp, rt::PgUpKey},     {Qt::Key_PageDown, rt::PgDnKey},
    {Qt::Key_End, rt::EndKey},        {Qt::Key_Home, rt::HomeKey},       {Qt::Key_Left, rt::LeftKey},
    {Qt::Key_Up, rt::UpKey},          {Qt::Key_Right, rt::RightKey},     {Qt::Key_Down, rt::DownKey},
    {Qt::Key_Insert, rt::InsertKey},  {Qt::Key_Delete, rt::DeleteKey},   {Qt::Key_Apostrophe, rt::QuoteKey},
    {Qt::Key_Comma, rt::CommaKey},    {Qt::Key_Minus, rt::MinusKey},     {Qt::Key_Period, rt::PeriodKey},
};

// The ranges rely on both sides numbering their keys consecutively: Key_C is two after Key_A and
// gives AKey + 2.
int base_code(int qt) {
    if (qt >= Qt::Key_A && qt <= Qt::Key_Z) return rt::AKey + (qt - Qt::Key_A);
    if (qt >= Qt::Key_0 && qt <= Qt::Key_9) return rt::Key0 + (qt - Qt::Key_0);
    if (qt >= Qt::Key_F1 && qt <= Qt::Key_F12) return rt::F1Key + (qt - Qt::Key_F1);
    // Shift+Tab arrives as its own key.
    if (qt == Qt::Key_Backtab) return rt::ShiftTab;
    for (const Pair& p : kNamed)
        if (p.qt == qt) return p.code;
    return 0;
}

}  // namespace

int runtime_key(int qt_key, Qt::KeyboardModifiers modifiers) {
    int code = base_code(qt_key);
    // Leaves before the masks are added, so an unknown key gives 0 even with Ctrl held, never a
    // bare mask. Ctrl+F4 gives F1Key + 3 with CtrlMask.
    if (code == 0) return 0;
    if (modifiers & Qt::ShiftModifier) code |= rt::ShiftMask;
    if (modifiers & Qt::ControlModifier) code |= rt::CtrlMask;
    if (modifiers & Qt::AltModifier) code |= rt::AltMask;
    return code;
}

int runtime_key(const QKeyEvent& e) { return runtime_key(e.key(), e.modifiers()); }

// Ranges and table are searched with the base code, while the modifiers are read from the whole
// code.
QtKey qt_key(int runtime_code) {
    QtKey out;
    const int base = rt::key_base(runtime_code);
    if (base >= rt::AKey && base <= rt::ZKey) out.key = Qt::Key(Qt::Key_A + (base - rt::AKey));
    else if (base >= rt::Key0 && base <= rt::Key9) out.key = Qt::Key(Qt::Key_0 + (base - rt::Key0));
    else if (base >= rt::F1Key && base <= rt::F12Key) out.key = Qt::Key(Qt::Key_F1 + (base - rt::F1Key));
    else
        for (const Pair& p : kNamed)
            if (p.code == base) {
                // The first entry wins: EnterKey comes back as Key_Return, also when the keypad's
                // Key_Enter produced it.
                out.key = Qt::Key(p.qt);
                break;
            }
    // An unknown key carries no modifiers either, so testing the key is enough.
    if (out.key == Qt::Key_unknown) return out;
    if (runtime_code & rt::ShiftMask) out.modifiers |= Qt::ShiftModifier;
    if (runtime_code & rt::CtrlMask) out.modifiers |= Qt::ControlModifier;
    if (runtime_code & rt::AltMask) out.modifiers |= Qt::AltModifier;
    return out;
}

}  // namespace desktop
