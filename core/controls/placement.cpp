/*
 * Computes positions and sizes for a window's controls from their types, texts and pictures, and
 * offers short builders for declaring them. placed() hands the controls to Placer::column, which
 * walks them in order, keeps a running row, and calls itself for groups and, through tab(), for
 * the tabs of a sheet. Each call answers the bottom it reached, and the enclosing box or window
 * takes its height from that. Coordinates are written straight into the declarations, so a later
 * pass over the same controls replaces those of an earlier one.
 */
#include "core/controls/placement.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace core {

namespace {

using rt::ControlDecl;
using Controls = std::vector<ControlDecl>;

// The window is declared as what it holds; its controls are then placed in rows, in dialog units:
// a prompt starts a row and what follows it stands beside it; groups, option groups, sheets and
// lists take rows of their own; a tall tab is laid out in two columns.

constexpr int kRow = 13;          // a row of entries
constexpr int kPromptWidth = 92;
constexpr int kTallTab = 250;     // a tab taller than this gets two columns

// The first run of digits in a picture: "@s30" gives 30, "@n-14.2" gives 14, and a picture without
// digits gives 0.
int chars_of(std::string_view picture) {
    std::size_t i = 0;
    while (i < picture.size() && !std::isdigit(static_cast<unsigned char>(picture[i]))) ++i;
    int n = 0;
    while (i < picture.size() && std::isdigit(static_cast<unsigned char>(picture[i]))) n = n * 10 + (picture[i++] - '0');
    return n;
}

int text_width(std::string_view text) {
    int n = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so an accented letter counts once, and
    // ampersands are left out: "&Año" counts 3 characters and is 12 units wide.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 && c != '&';
    return n * 4;
}

// The width a control asks for in its row.
int natural_width(const ControlDecl& c) {
    const std::string& p = c.picture;
    switch (c.type) {
        case rt::ctl::Prompt: return std::max(kPromptWidth, text_width(c.text) + 4);
        case rt::ctl::Button: return c.text.empty() ? 12 : text_width(c.text) + 14;
        case rt::ctl::Check: return text_width(c.text) + 14;
        case rt::ctl::Image: return 64;
        case rt::ctl::String:
            // Without a field the string is a fixed caption, measured by its own text.
            if (c.use.empty()) return text_width(c.text) + 4;
            // A description beside its code: room for what most descriptions say.
            if (c.picture.starts_with("@s")) return std::min(chars_of(c.picture) * 4 + 6, 110);
            // A shown field with any other picture is as wide as an entry with that picture.
            [[fallthrough]];
        case rt::ctl::Entry: {
            if (p.starts_with("@d") || p.starts_with("@D")) return 46;
            if (p.starts_with("@t")) return 30;
            // The whole picture is measured here, its delimiters included: "@P####P" has 7
            // characters and gets 28 units.
            if (p.starts_with("@P")) return static_cast<int>(p.size()) * 4;
            const int n = chars_of(p);
            if (p.starts_with("@n")) return n * 4 + 12;
            // "@s3" would ask for 18 and gets 24, "@s10" gets 46, and "@s60" would ask for 246 and
            // gets 200.
            return std::clamp(n * 4 + 6, 24, 200);
        }
        default: return 60;
    }
}

// Also decides where tab() may split a tab in two, so that an entry is not parted from the prompt
// before it.
bool starts_row(const ControlDecl& c) {
    switch (c.type) {
        case rt::ctl::Prompt: case rt::ctl::Group: case rt::ctl::Option: case rt::ctl::Sheet:
        case rt::ctl::List: case rt::ctl::Text:
            return true;
        default:
            return false;
    }
}

class Placer {
public:
    explicit Placer(const PlacementRules& rules) : rules_(rules) {}

    // Places controls [from, to) from (x0, y0) within `width`; answers the bottom reached.
    int column(Controls& cs, std::size_t from, std::size_t to, int x0, int y0, int width, bool one_row = false) {
        // y is the top of the current line and x the next free place in it; indent is where a
        // wrapped line resumes. row_y keeps the top of the row as it was started, even after
        // wrapping has moved y down.
        int y = y0, x = x0, row_bottom = y0, indent = x0, row_y = y0;
        bool open = false;
        const auto new_row = [&] {
            // The gap of 2 goes only below a row that holds something, so the first row starts
            // exactly at y0.
            if (open) y = row_bottom + 2;
            x = indent = x0;
            open = false;
            row_bottom = row_y = y;
        };
        for (std::size_t i = from; i < to; ++i) {
            ControlDecl& c = cs[i];
            if (rules_.one_row_group && rules_.one_row_group(c)) {
                // The answer is dropped and x, y and open stay as they were, so the controls after
                // the group go on in the row as if it were not there.
                column(c.children, 0, c.children.size(), x0, row_y, width, true);
                c.at(x0, row_y, width, 11);
                continue;
            }
            if (one_row && c.type == rt::ctl::Prompt) {
                // In a one-row group a prompt is as wide as its text needs, without the
                // kPromptWidth minimum.
                const int w = text_width(c.text) + 4;
                c.at(x, y + 1, w, 10);
                x += w;
                open = true;
                continue;
            }
            if ((starts_row(c) && !one_row) || !open) new_row();
            switch (c.type) {
                case rt::ctl::Group: case rt::ctl::Option: {
                    // The contents are placed first because the box's height follows from their
                    // bottom. They start 6 units in and 10 down, and width - 12 leaves the same 6
                    // units at the right.
                    const int bottom = c.type == rt::ctl::Option ? radios(c, x0, y, width) : column(c.children, 0, c.children.size(), x0 + 6, y + 10, width - 12);
                    c.at(x0, y, width, bottom - y + 4);
                    row_bottom = bottom + 4;
                    open = true;
                    x = x0 + width;   // nothing stands beside a group
                    continue;
                }
                case rt::ctl::Sheet: {
                    int bottom = y + 20;
                    // All tabs occupy the same area, so each starts at the same place and the one
                    // reaching lowest sets the sheet's height.
                    for (ControlDecl& t : c.children) bottom = std::max(bottom, tab(t, x0 + 4, y + 18, width - 8));
                    c.at(x0, y, width, bottom - y + 4);
                    row_bottom = bottom + 4;
                    open = true;
                    x = x0 + width;
                    continue;
                }
                case rt::ctl::List:
                    c.at(x0, y, width, 70);
                    row_bottom = y + 70;
                    open = true;
                    x = x0 + width;
                    continue;
                default: break;
            }
            if (c.type == rt::ctl::Prompt) {
                const int w = natural_width(c);
                c.at(x0, y + 1, w, 10);
                // Controls that wrap line up under the first one after the prompt, not under the
                // prompt itself.
                x = indent = x0 + w;
                row_bottom = std::max(row_bottom, y + 11);
                open = true;
                continue;
            }
            // The test i > from keeps the comparison inside this range: in a tab's right column
            // the control before the first one belongs to the left column. Neither x nor the row's
            // bottom moves, since no new room is taken.
            if (rules_.shares_place && i > from && rules_.shares_place(cs[i - 1], c)) {
                const ControlDecl& doc = cs[i - 1];
                c.at(doc.x, doc.y, std::min(natural_width(c), x0 + width - doc.x), doc.height);
                continue;
            }
            int w = c.type == rt::ctl::Text ? x0 + width - x : std::min(natural_width(c), width - (indent - x0));
            const int h = c.type == rt::ctl::Text ? (c.picture == "@s64000" ? 60 : 30)
                          : c.type == rt::ctl::Image ? 50
                          : c.type == rt::ctl::Button ? 12 : 10;
            // With x0 4, width 200 and a prompt of 92, indent is 96. An "@s30" entry asks for 126,
            // is cut to 108 and ends at 204, the edge; a button of 12 at 207 then wraps to 96. The
            // test x > indent keeps a line's first control from wrapping, which would only leave
            // an empty line.
            if (x + w > x0 + width && x > indent) {   // no room left in the row: the next one, indented
                y = row_bottom + 2;
                x = indent;
                row_bottom = y;
            }
            w = std::min(w, x0 + width - x);
            c.at(x, y, w, h);
            x += w + 3;
            row_bottom = std::max(row_bottom, y + h);
            open = true;
        }
        // A range that opened no row, such as an empty one, answers y0.
        return open ? row_bottom : y;
    }

private:
    // Held by reference, so the rules must outlive the Placer; placed() uses one as a temporary
    // within a single call.
    const PlacementRules& rules_;

    // The radios of an option side by side under its caption.
    int radios(ControlDecl& option, int x0, int y, int width) {
        int x = x0 + 6, row = y + 10;
        for (ControlDecl& r : option.children) {
            const int w = natural_width(r);
            // In an option 200 wide, radios of 60 stand three to a line: the third ends at x0 +
            // 194, just inside the margin, and the fourth starts 11 units lower.
            if (x + w > x0 + width - 6) {
                x = x0 + 6;
                row += 11;
            }
            r.at(x, row, w, 10);
            x += w + 4;
        }
        return row + 10;
    }

    // A tab's controls, in two columns when one would be too tall.
    int tab(ControlDecl& t, int x0, int y0, int width) {
        Controls& cs = t.children;
        // Measuring and placing are one operation: when the tab is low enough, the controls
        // already stand where they should.
        const int single = column(cs, 0, cs.size(), x0, y0, width);
        if (single - y0 <= kTallTab) return single;
        const int half = (width - 6) / 2;
        // 0 means that no split was better; the trials start at 1, so it cannot be a real split.
        std::size_t best = 0;
        // Starting from the single column's bottom accepts a split only if it ends higher than one
        // column does.
        int best_bottom = single;
        for (std::size_t s = 1; s < cs.size(); ++s) {
            if (!starts_row(cs[s])) continue;
            const int left = column(cs, 0, s, x0, y0, half);
            const int right = column(cs, s, cs.size(), x0 + half + 6, y0, half);
            if (std::max(left, right) < best_bottom) {
                best_bottom = std::max(left, right);
                best = s;
            }
        }
        // The trials have overwritten the positions, so the chosen layout has to be run once more,
        // here for one column and below for the best split.
        if (best == 0) return column(cs, 0, cs.size(), x0, y0, width);
        column(cs, 0, best, x0, y0, half);
        return std::max(best_bottom, column(cs, best, cs.size(), x0 + half + 6, y0, half));
    }
};

}  // namespace

namespace decl {

Controls join(std::initializer_list<Controls> parts) {
    Controls out;
    // An initializer_list gives const access to its elements, so the controls are copied, not
    // moved.
    for (const Controls& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

rt::ControlDecl field(std::string_view use, std::string_view picture, std::string_view label) {
    // The conditional yields a string_view, in the default case over a temporary string that lives
    // until the end of this statement. Keeping that view in a local variable would leave it
    // dangling.
    return rt::entry(label.empty() ? "?" + std::string(use) : label).with_use(use).with_picture(picture);
}

rt::ControlDecl shown(std::string_view use, std::string_view picture, std::string_view label) {
    return rt::string_ctl(label.empty() ? "?" + std::string(use) : label, "").with_use(use).with_picture(picture);
}

Controls labelled(std::string_view prompt, rt::ControlDecl c) {
    // The label's leading "?" is dropped: "?CLI:ID_PAIS" gives "?Prompt:CLI:ID_PAIS". The label
    // must not be empty, or substr(1) throws. Braced elements are evaluated from left to right, so
    // the label is read before c is moved.
    return {rt::prompt("?Prompt:" + c.label.substr(1), prompt), std::move(c)};
}

rt::ControlDecl lookup_button(std::string_view label) {
    return rt::button(label, "").with_icon("lookup.ico").with_tip("Acceder a Tabla de ...");
}

rt::ControlDecl calendar_button(std::string_view label, std::string_view tip) {
    return rt::button(label, "...").with_icon("calendar.ico").with_tip(tip);
}

}  // namespace decl

rt::WindowDecl placed(rt::WindowDecl w, int width, const PlacementRules& rules) {
    // Leaves a margin of 4 units at the left, top and right; the height below adds 6 under the
    // last row.
    const int bottom = Placer(rules).column(w.controls, 0, w.controls.size(), 4, 4, width - 8);
    w.width = width;
    w.height = bottom + 6;
    return w;
}

rt::WindowDecl placed_form(std::string label, std::string title, decl::Controls controls, int width,
                           const PlacementRules& rules) {
    // The zero width and height are placeholders that placed() fills in.
    return placed({.label = std::move(label), .title = std::move(title), .icon = {}, .mdi = true, .resizable = true,
                   .width = 0, .height = 0, .controls = std::move(controls)},
                  width, rules);
}

}  // namespace core
