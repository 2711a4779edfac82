#include "core/controls/autosize.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/text.h"

namespace core {
namespace {

// The list's mouse zone of a column's right border, where dragging sizes the column.
constexpr int kRightBorderZone = 1;

int measured_width(const rt::Control& meter) {
    return kMeasureCharWidth * static_cast<int>(rt::char_count(meter.text));
}

void give_font(rt::Control& meter, const rt::Control& list) {
    meter.font_name = list.font_name;
    meter.font_size = list.font_size;
    meter.font_style = list.font_style;
}

// The header offsets a list reports as a whole. The model's lists keep header indents per
// column only, so as a whole they report none.
int list_header_offsets(const rt::Control&) { return 0; }

// Where the widths stand in a list format text: each column's width, and for each group the
// digits of its "](n)" (start npos when the group gives no width). Delimited parts are skipped:
// digits inside headers, pictures, fields, tips and parentheses are not widths.
struct WidthSpans {
    std::vector<std::pair<std::size_t, std::size_t>> columns, groups;   // start, length
};

WidthSpans width_spans(std::string_view f) {
    WidthSpans out;
    std::size_t i = 0;
    auto skip_past = [&](char close) {
        std::size_t end = f.find(close, i + 1);
        i = end == std::string_view::npos ? f.size() : end + 1;
    };
    auto digit = [&](std::size_t at) { return at < f.size() && f[at] >= '0' && f[at] <= '9'; };
    while (i < f.size()) {
        char c = f[i];
        if (c == '~' || c == '@' || c == '#' || c == '\'') {
            skip_past(c);
        } else if (c == '(') {
            skip_past(')');
        } else if (c == ']') {
            ++i;
            if (i < f.size() && f[i] == '(') {
                std::size_t start = i + 1;
                skip_past(')');
                out.groups.push_back({start, i - 1 - start});
            } else {
                out.groups.push_back({std::string_view::npos, 0});
            }
        } else if (digit(i)) {
            std::size_t start = i;
            while (digit(i)) ++i;
            out.columns.push_back({start, i - start});
        } else {
            ++i;
        }
    }
    return out;
}

// The format with a column's width (and its group's given width) replaced; a group whose width
// the format does not give already sums its columns.
std::string with_widths(const std::string& format, int column, int width, int group, int group_width) {
    WidthSpans spans = width_spans(format);
    std::string out = format;
    // The group's "](n)" comes after its columns: replace it first so the column's place holds.
    if (group >= 1 && group <= static_cast<int>(spans.groups.size())) {
        auto [start, length] = spans.groups[group - 1];
        if (start != std::string::npos) out.replace(start, length, std::to_string(group_width));
    }
    if (column >= 1 && column <= static_cast<int>(spans.columns.size())) {
        auto [start, length] = spans.columns[column - 1];
        out.replace(start, length, std::to_string(width));
    }
    return out;
}

}  // namespace

void AutoSizeListBoxClass::Init() {
    if (Initialized) return;
    Initialized = true;
    QueueAutoSizeListBox.clear();
    window_ = rt::current_window();
    if (!window_) return;
    StringControl = window_->create(rt::ctl::String);
    window_->control(StringControl)->hidden = true;
}

void AutoSizeListBoxClass::AddListBox(int list, const ListRows* queue) {
    if (!Initialized) Init();
    if (find(list)) return;
    QueueAutoSizeListBox.push_back({list, queue});
    if (window_) {
        if (rt::Control* c = window_->control(list)) c->alerts.insert(rt::MouseLeft2);
    }
}

const AutoSizeListBoxClass::Entry* AutoSizeListBoxClass::find(int list) const {
    for (const auto& e : QueueAutoSizeListBox)
        if (e.AutoSizeListBoxControl == list) return &e;
    return nullptr;
}

bool AutoSizeListBoxClass::TakeEvent() {
    if (!Initialized || !window_) return false;
    const rt::Event& e = window_->current();
    if (e.event != rt::event::AlertKey || e.keycode != rt::MouseLeft2 || !find(e.control)) return false;
    const rt::Control* list = window_->control(e.control);
    if (!list || list->mouse_zone != kRightBorderZone) return false;
    ResizeColumn(e.control, list->mouse_column);
    return true;
}

void AutoSizeListBoxClass::ResizeColumn(int list, int column) {
    if (!Initialized || !window_) return;
    const Entry* entry = find(list);
    rt::Control* meter = window_->control(StringControl);
    rt::Control* lc = window_->control(list);
    if (!entry || !meter || !lc) return;
    std::string error;
    auto format = rt::parse_list_format(lc->format, error);
    if (!format || column < 1 || column > static_cast<int>(format->columns.size())) return;
    const rt::ListColumn& col = format->columns[column - 1];
    if (!col.resizable || col.width <= 0) return;

    int width = 0;
    if (!col.header.empty()) {
        give_font(*meter, *lc);
        meter->text = col.header;
        width = measured_width(*meter) + 2 + 2 * list_header_offsets(*lc);
    }
    // Of the four cell offsets (left, right, centre, decimal) only the column's alignment has one.
    const int cell_offsets = col.indent;
    const ListRows& rows = entry->AutoSizeListBoxQueue ? *entry->AutoSizeListBoxQueue : lc->rows;
    for (const auto& row : rows) {
        // The model's lists define no fonts per cell style, so a cell's style keeps the list's font.
        give_font(*meter, *lc);
        std::string_view cell = column <= static_cast<int>(row.size()) ? std::string_view(row[column - 1]) : "";
        meter->text = std::string(rt::clip(rt::trim_left(cell)));
        int cell_width = measured_width(*meter) + 2 * cell_offsets;
        if (col.icon != rt::ListColumn::Icon::None) cell_width += meter->font_size + lc->row_height - lc->font_size;
        width = std::max(width, cell_width + 1);
    }

    int group_width = 0;
    if (col.group != 0) {
        for (int i = 0; i < static_cast<int>(format->columns.size()); ++i)
            if (format->columns[i].group == col.group) group_width += i == column - 1 ? width : format->columns[i].width;
    }
    lc->format = with_widths(lc->format, column, width, col.group, group_width);
    meter->text.clear();
    window_->refresh();
}

void AutoSizeListBoxClass::Kill() {
    if (!Initialized) return;
    Initialized = false;
    if (window_) window_->destroy(StringControl);
    StringControl = 0;
    window_ = nullptr;
    QueueAutoSizeListBox.clear();
}

}  // namespace core
