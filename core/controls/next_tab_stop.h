#pragma once
// Enter and the arrow keys move between a form's controls as Tab and Shift+Tab do. A window uses
// it only when its procedure switches it on; it works on the window whose loop runs on the
// calling thread.

namespace core {

class NextTabStopClass {
public:
    NextTabStopClass() = default;
    virtual ~NextTabStopClass() = default;
    NextTabStopClass(const NextTabStopClass&) = delete;
    NextTabStopClass& operator=(const NextTabStopClass&) = delete;

    // Alerts on each control the keys its type moves on. Lists keep Right and Left for
    // themselves when keep_list_arrows is true. A read-only text box moves on with Enter, Up and
    // Down; an editable one keeps Up and Down, and its Enter goes in as Shift+Enter.
    virtual void Init(bool keep_list_arrows = false);
    // True when the event was one of those keys and the focus moved (the event goes no further).
    virtual bool TakeEvent();
    // The key as if the user pressed it.
    void PressKey(int keycode);

    bool Inited = false;
};

}  // namespace core
