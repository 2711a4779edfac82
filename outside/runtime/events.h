#pragma once
// Event numbers and control type numbers of the runtime. Code and stored values (posted events,
// traced types) use these numbers as the system always has, so they must not be renumbered.

namespace rt {

namespace event {

// Field events: they come with the control they happened on.
inline constexpr int Accepted = 0x01;
inline constexpr int NewSelection = 0x02;
inline constexpr int ScrollUp = 0x03;
inline constexpr int ScrollDown = 0x04;
inline constexpr int PageUp = 0x05;
inline constexpr int PageDown = 0x06;
inline constexpr int ScrollTop = 0x07;
inline constexpr int ScrollBottom = 0x08;
inline constexpr int Locate = 0x09;
inline constexpr int MouseDown = 0x0A;
inline constexpr int MouseUp = 0x0B;
inline constexpr int MouseIn = 0x0C;
inline constexpr int MouseOut = 0x0D;
inline constexpr int MouseMove = 0x0E;
inline constexpr int AlertKey = 0x0F;            // 15: an alerted key was pressed
inline constexpr int PreAlertKey = 0x10;
inline constexpr int Dragging = 0x11;
inline constexpr int Drag = 0x12;
inline constexpr int Drop = 0x13;
inline constexpr int ScrollDrag = 0x14;
inline constexpr int TabChanging = 0x15;         // 21
inline constexpr int Expanding = 0x16;
inline constexpr int Contracting = 0x17;
inline constexpr int Expanded = 0x18;
inline constexpr int Contracted = 0x19;
inline constexpr int Rejected = 0x1A;
inline constexpr int DroppingDown = 0x1B;
inline constexpr int DroppedDown = 0x1C;
inline constexpr int ScrollTrack = 0x1D;
inline constexpr int ColumnResize = 0x1E;
inline constexpr int HeaderPressed = 0x1F;       // 31: a list's column header was clicked

// Focus within a window.
inline constexpr int Selected = 0x101;           // 257: a control got the focus
inline constexpr int Selecting = 0x102;          // 258

// Window events: control 0.
inline constexpr int CloseWindow = 0x201;        // 513
inline constexpr int CloseDown = 0x202;
inline constexpr int OpenWindow = 0x203;
inline constexpr int OpenFailed = 0x204;
inline constexpr int LoseFocus = 0x205;
inline constexpr int GainFocus = 0x206;          // 518: also posted to bring a window forward
inline constexpr int Suspend = 0x208;
inline constexpr int Resume = 0x209;             // 521: the system also posts it as "favourites changed"
inline constexpr int Notify = 0x20A;             // 522: the notice the frame posts to other threads
inline constexpr int Timer = 0x20B;              // 523

// Before the change (the window may still refuse it) …
inline constexpr int Move = 0x220;
inline constexpr int Size = 0x221;
inline constexpr int Restore = 0x222;
inline constexpr int Maximize = 0x223;
inline constexpr int Iconize = 0x224;
inline constexpr int Completed = 0x225;
// … and after it.
inline constexpr int Moved = 0x230;              // 560
inline constexpr int Sized = 0x231;
inline constexpr int Restored = 0x232;
inline constexpr int Maximized = 0x233;          // 563
inline constexpr int Iconized = 0x234;           // 564: minimised

// Events a program defines for itself start here.
inline constexpr int User = 0x400;

// The window events are those from CloseWindow up to User.
constexpr bool is_window_event(int e) { return e >= CloseWindow && e < User; }

}  // namespace event

// Control types as the runtime numbers them (the type a control reports, the type CREATE takes).
namespace control_type {

inline constexpr int String = 2;
inline constexpr int Image = 3;
inline constexpr int Region = 4;
inline constexpr int Line = 5;
inline constexpr int Box = 6;
inline constexpr int Ellipse = 7;
inline constexpr int Entry = 8;
inline constexpr int Button = 9;
inline constexpr int Prompt = 10;
inline constexpr int Option = 11;                // option group
inline constexpr int Check = 12;
inline constexpr int Group = 13;
inline constexpr int List = 14;
inline constexpr int Combo = 15;
inline constexpr int Spin = 16;
inline constexpr int Text = 17;                  // multi-line text box
inline constexpr int Custom = 18;
inline constexpr int Menu = 19;
inline constexpr int Item = 20;                  // menu item
inline constexpr int Radio = 21;
inline constexpr int MenuBar = 22;
inline constexpr int Application = 24;           // the application frame
inline constexpr int Window = 25;
inline constexpr int Ole = 32;
inline constexpr int DropList = 33;              // a list with a drop-down button
inline constexpr int DropCombo = 34;
inline constexpr int Progress = 35;
// Sheets, tabs and panels never take the focus; the focus highlight skips 37 to 39 for that.
inline constexpr int Sheet = 37;
inline constexpr int Tab = 38;
inline constexpr int Panel = 39;
inline constexpr int Rtf = 40;                   // rich text: edited like a text box
inline constexpr int Toolbar = 128;
inline constexpr int SubList = 270;              // the list part of a combo or drop list

}  // namespace control_type

}  // namespace rt
