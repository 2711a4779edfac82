#pragma once
// The edit kit's classes for lines edited in place in a child list: a text entry, an entry with a
// look-up (a "..." button beside it, also F2) and a check box. Each is created over its cell while
// a line is edited and destroyed when the line is left.
#include <string>

#include "outside/classlib/edit_in_place.h"

namespace SBRW {

class EditClass : public classlib::EditClass {
public:
    // Whether the event's control is one of this edit's own (the entry, its button).
    virtual bool Owns(int control) const { return control != 0 && control == Feq; }
    // The cell's value was taken from the screen (typed, or the button pressed); kLevelNotify keeps
    // the focus in the cell and the line from being completed.
    virtual int TakeAccepted(const rt::Event& event);
    // Whether the control is marked as touched: the line's completion accepts it again.
    bool Touched = false;
};

class EditEntryClass : public EditClass {
public:
    void CreateControl(rt::Window& window, int parent, const rt::ListColumn& column) override;
};

class EditEntryLUClass : public EditEntryClass {
public:
    void CreateControl(rt::Window& window, int parent, const rt::ListColumn& column) override;
    void SetAlerts() override;
    void Kill() override;
    bool Owns(int control) const override;
    int TakeAccepted(const rt::Event& event) override;
    classlib::EditAction TakeEvent(const rt::Event& event) override;
    // The look-up: the picker, and the picked code into the line. kLevelNotify when nothing was
    // picked.
    virtual int LookupAction();
    int Button = 0;   // the "..." button while the entry exists
};

class EditCheckClass : public EditClass {
public:
    void CreateControl(rt::Window& window, int parent, const rt::ListColumn& column) override;
};

}  // namespace SBRW
