/*
 * Turns a short description of a picker into a complete window declaration. The calls on a tab
 * append controls at fixed places on one row and return the tab, so they chain; unlabelled prompts
 * and repeated entries get their final labels only when quick_window numbers them across the tabs.
 * quick_window derives every position from one set of measures, and make_room can shift its result
 * afterwards. keep holds texts that must outlive the function that made them.
 */
#include "reference/pickers/quick_window.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "outside/runtime/list_format.h"

namespace pickers {
namespace {

constexpr int kMargin = 4;
constexpr int kListHeight = 128;
constexpr int kSheetHeight = 46;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 14;
constexpr int kRowY = 156;   // the line of a tab's prompt and entry
constexpr int kSideWidth = 76;

// Characters an entry's picture shows, for its width (4 dialog units a character).
int picture_chars(std::string_view picture) {
    // Takes the first run of digits and stops at the character after it: "@s50" gives 50, "@n-14"
    // gives 14 and "@n3B" gives 3. A picture without digits, or with zeros only, counts as 10.
    int n = 0;
    for (char c : picture)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
        else if (n) break;
    return n ? n : 10;
}

}  // namespace

Tab& Tab::prompt(std::string_view text) {
    controls_.push_back(rt::prompt("", text).at(10, kRowY, 62, 10));
    return *this;
}

Tab& Tab::entry(std::string_view use, std::string_view picture, std::string_view tip) {
    // Width is 4 units a character plus 4, up to 200: "@s10" gives 44, while "@s50" would give 204
    // and is cut to 200.
    controls_.push_back(rt::entry(std::string("?") + std::string(use))
                            .with_use(use)
                            .with_picture(picture)
                            .with_tip(tip)
                            .at(74, kRowY, std::min(picture_chars(picture) * 4 + 4, 200), 10));
    return *this;
}

Tab& Tab::button(std::string_view label, std::string_view text, std::string_view icon) {
    controls_.push_back(rt::button(label, text).with_icon(icon).at(10, kRowY - 2, 80, kButtonHeight));
    return *this;
}

Tab& Tab::shows(std::string_view use, std::string_view picture) {
    controls_.push_back(rt::string_ctl(std::string("?") + std::string(use), "")
                            .with_use(use)
                            .with_picture(picture)
                            .at(94, kRowY, 120, 10));
    return *this;
}

Tab& Tab::labelled(std::string_view label) {
    if (!controls_.empty()) controls_.back().label = label;
    return *this;
}

Tab& Tab::control(rt::ControlDecl c) {
    controls_.push_back(std::move(c));
    return *this;
}

rt::ControlDecl tag_button(std::string_view label, std::string_view text, std::string_view tip) {
    return rt::button(label, text).with_tip(tip).with_msg(tip);
}

void make_room(rt::WindowDecl& d, int y, int height) {
    // Children are visited too because their positions count from the window, not from their
    // sheet. A control that starts above `y` keeps its place and size even if it reaches below:
    // with y = 186 and height = 20 the button row goes to 206 and the sheet at 136 stays.
    std::function<void(rt::ControlDecl&)> shift = [&](rt::ControlDecl& c) {
        if (c.y >= y) c.y += height;
        for (rt::ControlDecl& child : c.children) shift(child);
    };
    for (rt::ControlDecl& c : d.controls) shift(c);
    d.height += height;
}

std::string_view keep(std::string text) {
    static std::mutex mutex;
    static std::set<std::string> kept;   // nodes stay put: the views stay valid
    std::lock_guard lock(mutex);
    // A text already in the set yields the stored copy, so repeated calls add nothing. Nothing is
    // ever erased, since a view handed out earlier may still be in use.
    return *kept.insert(std::move(text)).first;
}

std::string button_label(std::string_view text) {
    std::string out = "?";
    for (char c : text)
        if (c != '&' && c != ' ') out += c;
    return out;
}

rt::WindowDecl quick_window(Window w) {
    int width = w.width;
    if (width == 0) {
        int columns = 0;
        std::string error;
        if (auto f = rt::parse_list_format(w.format, error))
            for (const auto& c : f->columns) columns += c.width;
        // The side panel's width is added after the clamp, so such a window can reach 480 + 76 =
        // 556. A format that can't be parsed leaves the columns at 0 and gives the least width,
        // 220, without reporting the error.
        width = std::clamp(columns + 2 * kMargin + 12, 220, 480) + (w.side.empty() ? 0 : kSideWidth);
    }
    const int inner = width - 2 * kMargin;
    const int buttons_y = kMargin + kListHeight + 4 + kSheetHeight + 4;

    rt::WindowDecl d{.label = w.label, .title = w.title, .icon = {}, .mdi = w.mdi, .resizable = true,
                     .width = width, .height = buttons_y + kButtonHeight + kMargin, .controls = {}};
    const int list_width = w.side.empty() ? inner : inner - kSideWidth;
    d.controls.push_back(rt::list("?List").with_format(w.format).with_msg(w.list_msg).at(kMargin, kMargin, list_width, kListHeight));
    if (!w.side.empty()) {
        const int x = kMargin + list_width + 4;
        d.controls.push_back(rt::control(rt::ctl::Panel, "?Panel1").at(x, kMargin, kSideWidth - 4, kListHeight));
        int y = kMargin + 2;
        for (auto& c : w.side) {
            d.controls.push_back(std::move(c.at(x + 1, y, kSideWidth - 6, kButtonHeight)));
            y += kButtonHeight + 2;
        }
    }
    for (auto& c : w.before_select) d.controls.push_back(std::move(c));
    if (!w.select_text.empty())
        d.controls.push_back(rt::button("?Elegir", w.select_text)
                             .with_icon(w.select_icon)
                             .with_tip(w.select_tip)
                             .with_msg(w.select_tip)
                                 .at(width - kMargin - 2 * kButtonWidth - 4, buttons_y, kButtonWidth, kButtonHeight));

    rt::ControlDecl sheet = rt::sheet("?CurrentTab").at(kMargin, kMargin + kListHeight + 4, inner, kSheetHeight);
    std::map<std::string, int> entries;   // how many entries each field has had
    int prompts = 0;
    for (std::size_t i = 0; i < w.tabs.size(); ++i) {
        std::vector<rt::ControlDecl> kids = w.tabs[i].controls_;
        for (rt::ControlDecl& c : kids) {
            // Numbers run through all the tabs, not within one. A prompt already named with
            // labelled() keeps its label and uses up no number.
            if (c.type == rt::ctl::Prompt && c.label.empty()) c.label = "?Prompt:" + std::to_string(++prompts);
            if (c.type == rt::ctl::Entry) {
                const int n = ++entries[c.label];
                if (n > 1) c.label += ":" + std::to_string(n);
            }
        }
        sheet.children.push_back(rt::tab("?Tab:" + std::to_string(i + 1), w.tabs[i].text_).with(std::move(kids)));
    }
    d.controls.push_back(std::move(sheet));
    d.controls.push_back(rt::button(button_label(w.close_text), w.close_text)
                             .with_icon(w.close_icon)
                             .with_tip(w.close_tip)
                             .with_msg(w.close_tip)
                             .at(width - kMargin - kButtonWidth, buttons_y, kButtonWidth, kButtonHeight));
    int x = kMargin;
    for (auto& c : w.after_close) {
        // Buttons without a width line up from the left margin at 4, 56, 108 and so on. One with
        // its own width keeps its own position, but still moves the next place along by that width
        // plus 4.
        if (c.width == 0) c.at(x, buttons_y, kButtonWidth, kButtonHeight);
        x += c.width + 4;
        d.controls.push_back(std::move(c));
    }
    return d;
}

}  // namespace pickers
