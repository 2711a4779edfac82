/*
 * Checks that key codes and their names convert both ways and that a set of keys stays ordered.
 * The static assertions tie the constants to literal codes, so a changed constant stops the build
 * before a test runs. key_name and key_from_name are then driven from tables: a strict round trip
 * for the preferred names, a one-way read for other spellings, and inputs that have no name or no
 * code. The last test fills a KeySet and reads it back.
 */
#include "outside/runtime/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "outside/runtime/key_set.h"

namespace rt {
namespace {

// The codes the system alerts and posts, as it writes them.
static_assert(Ctrl1 == 0x231 && Ctrl2 == 0x232 && Ctrl3 == 0x233 && CtrlD == 0x244 && CtrlI == 0x249 &&
              CtrlW == 0x257 && CtrlH == 584 && CtrlQuote == 734);
// The low byte is the key and the modifiers are bits above it: 0x100 for Shift, 0x200 for Ctrl.
// Right is 0x27, so with both it becomes 0x327.
static_assert(CtrlShiftRight == 0x327 && CtrlShiftLeft == 0x325 && ShiftTab == 0x109 && ShiftEnter == 0x10D);
static_assert(EnterKey == 13 && F3Key == 114 && UpKey == 0x26 && LeftKey == 0x25 && DownKey == 0x28 &&
              RightKey == 0x27 && shift(ShiftKey) == 0x110);

struct Case {
    const char* name;
    int code;
};

// Each name here is the spelling key_name itself writes, so both directions must agree; an alias
// would fail the first check. Three modifiers add up as 0x200 + 0x400 + 0x100 + 0x2E = 0x72E.
TEST(Keys, NamesRoundTrip) {
    const Case cases[] = {
        {"Enter", 0x0D},           {"Esc", 0x1B},           {"Tab", 0x09},
        {"Backspace", 0x08},       {"Space", 0x20},         {"F1", 0x70},
        {"F2", 0x71},              {"F12", 0x7B},           {"PgUp", 0x21},
        {"PgDn", 0x22},            {"Home", 0x24},          {"End", 0x23},
        {"Insert", 0x2D},          {"Delete", 0x2E},        {"0", 0x30},
        {"Z", 0x5A},               {"Ctrl+1", 0x231},       {"Ctrl+W", 0x257},
        {"Ctrl+Shift+Right", 0x327}, {"Ctrl+Shift+Left", 0x325}, {"Shift+Tab", 0x109},
        {"Shift+Enter", 0x10D},    {"Alt+F4", 0x473},       {"Ctrl+Alt+Shift+Delete", 0x72E},
        {"Shift+Shift", 0x110},    // the Shift key itself, pressed with Shift
        {"Ctrl+0xDE", 0x2DE},      // no name of its own: its code
        {"MouseLeft", 0x01},       {"MouseLeft2", 0x05},    {"MouseRight", 0x02},
        {"Period", 0xBE},          {"Comma", 0xBC},         {"Shift+Minus", 0x1BD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key_name(c.code), c.name) << std::hex << c.code;
        EXPECT_EQ(key_from_name(c.name), c.code) << c.name;
    }
}

// Only reading is checked, since several spellings share one code and key_name gives back just one
// of them.
TEST(Keys, NamesReadInAnyCaseOrderAndSpelling) {
    const Case cases[] = {
        {"ctrl+w", 0x257},     {"CTRL+SHIFT+RIGHT", 0x327}, {"shift+ctrl+right", 0x327},
        {"Control+W", 0x257},  {" Ctrl + W ", 0x257},       {"Escape", 0x1B},
        {"Return", 0x0D},      {"BS", 0x08},                {"PageUp", 0x21},
        {"pagedown", 0x22},    {"Del", 0x2E},               {"Ins", 0x2D},
        {"f10", 0x79},         {"F24", 0x87},               {"alt+0x70", 0x470},
        {".", 0xBE},           {",", 0xBC},                 {"-", 0xBD},
        {"Ctrl+-", 0x2BD},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_name(c.name), c.code) << c.name;
}

TEST(Keys, UnknownNamesAndCodesHaveNone) {
    for (const char* bad : {"", "Ctrl+", "+W", "Ctrl+Ctrl+W", "Hyper+W", "F0", "F25", "F01", "WW", "0x0", "0x100",
                            "0xZZ", "Ctrl+Shift+", "Enter+Ctrl"})
        EXPECT_EQ(key_from_name(bad), std::nullopt) << '"' << bad << '"';
    // 0x200 is Ctrl with no key below it, and 0x800 lies above the three modifier bits; neither
    // may yield a partial name.
    for (int code : {0, -1, 0x200, 0x800, 0x1000}) EXPECT_EQ(key_name(code), "") << std::hex << code;
}

// A control's alerted keys: each once, in order, however they were added.
TEST(Keys, AlertedKeysAreASetInOrder) {
    KeySet keys{DownKey, EnterKey};
    const std::vector<int> more{UpKey, EnterKey, F3Key, UpKey};
    keys.insert(more.begin(), more.end());
    keys.insert(EnterKey);
    // The order is by code, not by insertion: 13, 0x26, 0x28, 114.
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{EnterKey, UpKey, DownKey, F3Key}));
    EXPECT_EQ(keys.count(F3Key), 1u);
    keys.erase(F3Key);
    // Erasing a key that is already gone must change nothing.
    keys.erase(F3Key);
    EXPECT_EQ(keys.count(F3Key), 0u);
    EXPECT_EQ(keys, (KeySet{UpKey, EnterKey, DownKey}));
}

}  // namespace
}  // namespace rt
