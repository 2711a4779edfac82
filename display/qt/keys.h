#pragma once
// Keys between Qt and the runtime's key codes (outside/runtime/keys.h).
#include <Qt>

class QKeyEvent;

namespace desktop {

// The runtime's code of a key press, with its Shift, Ctrl and Alt; 0 for keys it has no code for
// (a modifier alone, symbols typed with Shift).
int runtime_key(const QKeyEvent& e);
int runtime_key(int qt_key, Qt::KeyboardModifiers modifiers);

struct QtKey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
};
// The Qt key that gives a runtime code; Key_unknown for codes without one.
QtKey qt_key(int runtime_code);

}  // namespace desktop
