#pragma once
// Key codes of the runtime: the key's own code (its Windows virtual-key code), plus 0x100 with
// Shift, 0x200 with Ctrl and 0x400 with Alt. Ctrl+1 is 0x231, Ctrl+Shift+Right 0x327.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

inline constexpr int ShiftMask = 0x100;
inline constexpr int CtrlMask = 0x200;
inline constexpr int AltMask = 0x400;

constexpr int shift(int key) { return key | ShiftMask; }
constexpr int ctrl(int key) { return key | CtrlMask; }
constexpr int alt(int key) { return key | AltMask; }
// The key without its Shift, Ctrl and Alt.
constexpr int key_base(int code) { return code & 0xFF; }

// Mouse buttons come through the same code (KEYCODE after a click).
inline constexpr int MouseLeft = 0x01;
inline constexpr int MouseRight = 0x02;
inline constexpr int MouseLeft2 = 0x05;   // double click
inline constexpr int MouseRight2 = 0x06;

inline constexpr int BSKey = 0x08;
inline constexpr int TabKey = 0x09;
inline constexpr int EnterKey = 0x0D;
inline constexpr int ShiftKey = 0x10;
inline constexpr int CtrlKey = 0x11;
inline constexpr int AltKey = 0x12;
inline constexpr int PauseKey = 0x13;
inline constexpr int EscKey = 0x1B;
inline constexpr int SpaceKey = 0x20;
inline constexpr int PgUpKey = 0x21;
inline constexpr int PgDnKey = 0x22;
inline constexpr int EndKey = 0x23;
inline constexpr int HomeKey = 0x24;
inline constexpr int LeftKey = 0x25;
inline constexpr int UpKey = 0x26;
inline constexpr int RightKey = 0x27;
inline constexpr int DownKey = 0x28;
inline constexpr int InsertKey = 0x2D;
inline constexpr int DeleteKey = 0x2E;

inline constexpr int Key0 = 0x30, Key1 = 0x31, Key2 = 0x32, Key3 = 0x33, Key4 = 0x34,
                     Key5 = 0x35, Key6 = 0x36, Key7 = 0x37, Key8 = 0x38, Key9 = 0x39;

inline constexpr int AKey = 0x41, BKey = 0x42, CKey = 0x43, DKey = 0x44, EKey = 0x45, FKey = 0x46,
                     GKey = 0x47, HKey = 0x48, IKey = 0x49, JKey = 0x4A, KKey = 0x4B, LKey = 0x4C,
                     MKey = 0x4D, NKey = 0x4E, OKey = 0x4F, PKey = 0x50, QKey = 0x51, RKey = 0x52,
                     SKey = 0x53, TKey = 0x54, UKey = 0x55, VKey = 0x56, WKey = 0x57, XKey = 0x58,
                     YKey = 0x59, ZKey = 0x5A;

inline constexpr int F1Key = 0x70, F2Key = 0x71, F3Key = 0x72, F4Key = 0x73, F5Key = 0x74,
                     F6Key = 0x75, F7Key = 0x76, F8Key = 0x77, F9Key = 0x78, F10Key = 0x79,
                     F11Key = 0x7A, F12Key = 0x7B;

// The key right of the semicolon key (' on a US board); Ctrl with it is the history key.
inline constexpr int QuoteKey = 0xDE;
// The keys that type ',', '-' and '.' without Shift, on the Spanish boards as on US ones.
inline constexpr int CommaKey = 0xBC, MinusKey = 0xBD, PeriodKey = 0xBE;

// Combinations the system alerts by name.
inline constexpr int ShiftTab = shift(TabKey);            // 0x109
inline constexpr int ShiftEnter = shift(EnterKey);        // 0x10D
inline constexpr int Ctrl1 = ctrl(Key1);                  // 0x231
inline constexpr int Ctrl2 = ctrl(Key2);
inline constexpr int Ctrl3 = ctrl(Key3);
inline constexpr int CtrlD = ctrl(DKey);                  // 0x244
inline constexpr int CtrlH = ctrl(HKey);                  // 0x248
inline constexpr int CtrlI = ctrl(IKey);                  // 0x249
inline constexpr int CtrlW = ctrl(WKey);                  // 0x257
inline constexpr int CtrlQuote = ctrl(QuoteKey);          // 0x2DE
inline constexpr int CtrlShiftLeft = ctrl(shift(LeftKey));    // 0x325
inline constexpr int CtrlShiftRight = ctrl(shift(RightKey));  // 0x327
inline constexpr int AltF4 = alt(F4Key);

// "Enter", "F2", "Ctrl+W", "Ctrl+Shift+Right", "Shift+Tab", "Alt+F4": modifiers first, joined by
// "+", in any order and any case. Keys without a name of their own go by their code ("Ctrl+0xDE").
std::optional<int> key_from_name(std::string_view name);
// The name key_from_name reads back: Ctrl, Alt, Shift in that order, then the key. Empty for 0
// and for codes outside the runtime's range.
std::string key_name(int code);

}  // namespace rt
