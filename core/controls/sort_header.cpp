/*
 * Sorts a list by the columns whose headers are clicked and shows each one's direction and rank in
 * its header. Init saves the list's headers and field numbers; TakeEvents turns a header press
 * into a click kind and a column for HeaderPressed, which updates QueueListSort. BuildOrder then
 * rebuilds the headers from the saved ones, composes an order text such as
 * "+UPPER(CLI:NAME),+CLI:ID" and passes it to ApplyOrder. Without a view it also has the queue
 * sorted by that text, whose syntax ValueQueue::Sort reads. Kill puts the headers back and allows
 * another Init.
 */
#include "core/controls/sort_header.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>

#include "outside/datos/record.h"
#include "outside/datos/table.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/events.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/text.h"

namespace core {
namespace {

constexpr std::size_t kNone = std::string::npos;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_alignment(char c) {
    switch (c) {
        case 'L': case 'R': case 'C': case 'D':
        case 'l': case 'r': case 'c': case 'd':
            return true;
        default:
            return false;
    }
}

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Where a column's header text stands in a list format text: between its tildes (start npos when
// the column has none), and where one would go (right after the width and alignment).
struct HeaderSpan {
    // insert_at is kept even when the column has a header; with_headers uses it only when start is
    // kNone.
    std::size_t start = kNone, length = 0, insert_at = 0;
};

// Delimited parts are skipped so that their digits and tildes are taken for nothing; a group's
// header (after its "]") belongs to no column.
std::vector<HeaderSpan> header_spans(std::string_view f) {
    // One span for each column, in order. "40L~Name~@s20@" gives a single span with start 4,
    // length 4 and insert_at 3; the 20 is passed over with its picture.
    std::vector<HeaderSpan> out;
    bool in_column = false;
    std::size_t i = 0;
    // Expects i on the opening delimiter and leaves it after the closing one, or at the end of the
    // text when there is none.
    auto skip_past = [&](char close) {
        std::size_t end = f.find(close, i + 1);
        i = end == kNone ? f.size() : end + 1;
    };
    while (i < f.size()) {
        const char c = f[i];
        if (is_digit(c)) {
            while (i < f.size() && is_digit(f[i])) ++i;
            if (i < f.size() && is_alignment(f[i])) {
                ++i;
                // A parenthesised part right after the alignment belongs to it, so a header would
                // be inserted behind it.
                if (i < f.size() && f[i] == '(') skip_past(')');
            }
            out.push_back({kNone, 0, i});
            in_column = true;
        } else if (c == '~') {
            const std::size_t start = i + 1;
            skip_past('~');
            // Only the first text between tildes after a column's width is taken as its header.
            if (in_column && out.back().start == kNone) out.back() = {start, i - 1 - start, out.back().insert_at};
        } else if (c == '@' || c == '#' || c == '\'') {
            skip_past(c);
        } else if (c == '(') {
            skip_past(')');
        } else {
            // A bracket ends the column, so a header that follows "]" is not credited to the last
            // column of the group.
            if (c == '[' || c == ']') in_column = false;
            ++i;
        }
    }
    return out;
}

// The format with the headers of its first columns replaced; the format must parse.
std::string with_headers(std::string format, const std::vector<std::string>& headers) {
    const std::vector<HeaderSpan> spans = header_spans(format);
    // From the last column back, so the places of the earlier ones hold.
    for (std::size_t k = std::min(spans.size(), headers.size()); k-- > 0;) {
        const HeaderSpan& s = spans[k];
        // An existing header is replaced even by an empty text, its tildes staying; a column
        // without one gets tildes only when there is a text to show.
        if (s.start != kNone) format.replace(s.start, s.length, headers[k]);
        else if (!headers[k].empty()) format.insert(s.insert_at, "~" + headers[k] + "~");
    }
    return format;
}

struct OrderTerm {
    bool descending = false;
    bool folded = false;          // UPPER(field)
    std::string name;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Splits an order at the commas outside parentheses. "-UPPER(CLI:NAME),+CLI:ID" gives CLI:NAME
// descending and folded, then CLI:ID ascending; a term without a sign is ascending, and empty
// terms are dropped.
std::vector<OrderTerm> order_terms(std::string_view order) {
    std::vector<OrderTerm> out;
    int depth = 0;
    std::size_t start = 0;
    // The extra pass with i equal to the size closes the last term, which has no comma after it.
    for (std::size_t i = 0; i <= order.size(); ++i) {
        if (i < order.size() && order[i] == '(') ++depth;
        if (i < order.size() && order[i] == ')') --depth;
        if (i < order.size() && (order[i] != ',' || depth > 0)) continue;
        std::string_view text = trimmed(order.substr(start, i - start));
        start = i + 1;
        if (text.empty()) continue;
        OrderTerm term;
        if (text.front() == '+' || text.front() == '-') {
            term.descending = text.front() == '-';
            text = trimmed(text.substr(1));
        }
        // "UPPER(" and ")" take 7 characters, so a longer text has at least one character between
        // them: "UPPER(X)" has 8, and substr(6, 1) gives X.
        if (text.size() > 7 && rt::upper(text.substr(0, 6)) == "UPPER(" && text.back() == ')') {
            term.folded = true;
            text = trimmed(text.substr(6, text.size() - 7));
        }
        // Names are kept in capitals; Sort capitalises its own names too, so case does not matter
        // in the match.
        term.name = rt::upper(text);
        out.push_back(std::move(term));
    }
    return out;
}

// Negative, zero or positive, as a before, equal to or after b. Two numbers compare by value, as
// decimals unless one of them is real; any other pair, a number with a text included, compares as
// text.
int compare_values(const rt::Value& a, const rt::Value& b, bool folded) {
    if (a.is_number() && b.is_number()) {
        if (a.is_real() || b.is_real()) return a.real() < b.real() ? -1 : a.real() > b.real() ? 1 : 0;
        const auto c = a.decimal() <=> b.decimal();
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (folded) return rt::compare(rt::upper(a.text()), rt::upper(b.text()));
    return rt::compare(a.text(), b.text());
}

// Nothing for a missing list or a format that does not parse; the parser's message is dropped, so
// callers learn only that there is no format.
std::optional<rt::ListFormat> list_format(const rt::Control* list) {
    if (!list) return std::nullopt;
    std::string error;
    return rt::parse_list_format(list->format, error);
}

}  // namespace

ValueQueue::ValueQueue(const std::vector<const datos::Field*>& fields) {
    // A null field still takes a place, with an empty name, so that field numbers keep matching
    // their positions.
    for (const datos::Field* f : fields) names.push_back(f ? f->label() : std::string());
}

// Field numbers count from 1; any number outside the names answers an empty string.
std::string ValueQueue::Who(int field) const {
    return field >= 1 && field <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(field - 1)] : std::string();
}

void ValueQueue::Sort(std::string_view order) {
    struct SortKey {
        std::size_t field;
        bool descending, folded;
    };
    std::vector<SortKey> keys;
    for (const OrderTerm& t : order_terms(order)) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A term naming no known field is skipped, and the first field wins when two have the
            // same name.
            if (rt::upper(names[i]) == t.name) {
                keys.push_back({i, t.descending, t.folded});
                break;
            }
        }
    }
    if (keys.empty()) return;
    // Stands in for the missing cells of rows shorter than the names.
    const rt::Value none;
    auto cell = [&](const std::vector<rt::Value>& row, std::size_t i) -> const rt::Value& {
        return i < row.size() ? row[i] : none;
    };
    // The sort is stable: rows equal on every key keep the order they had before.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        for (const SortKey& k : keys) {
            const int c = compare_values(cell(a, k.field), cell(b, k.field), k.folded);
            // Equal values fall through to the next key. Descending tests c > 0 instead of
            // negating the ascending answer, which would make equal rows each come before the
            // other and break the sort's requirements.
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

void SortHeaderClass::Init(core::ListQueue& queue, int list_control, const datos::Key* pk, datos::ViewManager* view) {
    // A second call changes nothing until Kill has run; to attach to another list, Kill comes
    // first.
    if (Inited) return;
    Inited = true;
    QueueListHeader.clear();
    QueueListSort.clear();
    ListQueue = &queue;
    ListControl = list_control;
    window_ = rt::current_window();
    // List() looks the control up by window_ and ListControl, so both must be set before this
    // call.
    rt::Control* list = List();
    if (list) list->shows_sort_column = true;

    UseSortColors = true;
    HdrSortBackColorAsc = kHeaderBackground;
    ColSortBackColorAsc = kCellBackground;
    HdrSortBackColorDec = kHeaderBackground;
    ColSortBackColorDec = kCellBackground;
    ForceChangeSignOrder = false;
    LastKeyCode = kPlainClick;
    NoCase = true;
    UsePictureForCase = false;
    DisableNonViewColumns = true;
    View = view;
    // Every table of the data library is served through an SQL connection, whose collation
    // already ignores case.
    if (View) NoCase = false;
    PK = pk;
    PrevSortOrder = 0;
    SortOrder = 0;

    // These saved headers are the base for every later marking and restoring, so they are read
    // before any mark is added. If the format does not parse, none are saved, FieldName answers
    // empty for every column, and clicks on columns sort nothing.
    if (auto format = list_format(list)) {
        for (const rt::ListColumn& col : format->columns)
            QueueListHeader.push_back({rt::fit_cstring(col.header, 512), col.field});
    }
    MultipleColumns = true;
    if (window_) window_->refresh();
    AfterRestore({}, {});
}

bool SortHeaderClass::TakeEvents() {
    if (!Inited || !window_) return false;
    const rt::Event& e = window_->current();
    if (e.event != rt::event::HeaderPressed || e.control != ListControl) return false;
    // Ctrl wins over Shift when both are down.
    LastKeyCode = (e.keycode & rt::CtrlMask) ? kCtrlClick : (e.keycode & rt::ShiftMask) ? kShiftClick : kPlainClick;
    HeaderPressed(e.column);
    return true;
}

void SortHeaderClass::HeaderPressed(int column) {
    // Column 0 has no field to check; it gets past the next test only with Shift, to clear the
    // sort.
    if (column != 0) {
        const std::string field = FieldName(column);
        if (!IsSortable(field)) return;
        // AllowColumn is asked only when the click falls on the column sorted last, whichever
        // direction that had.
        if (column == std::abs(PrevSortOrder) && !AllowColumn(field)) return;
    }
    // A click that can build no order (outside the columns, on a hidden one) must not leave a
    // term behind for a later Ctrl+click to pick up; Shift still turns the sort off from anywhere.
    if (LastKeyCode != kShiftClick) {
        const auto format = list_format(List());
        if (!format || column < 1 || column > static_cast<int>(format->columns.size()) ||
            format->columns[static_cast<std::size_t>(column - 1)].width == 0)
            return;
    }
    SortOrder = column;
    ForceChangeSignOrder = true;

    if (LastKeyCode == kShiftClick) {
        // ClearSort resets the marks and the sort list but not the order in force; the empty order
        // passed next takes care of that.
        ClearSort();
        ApplyOrder({});
        LastKeyCode = kPlainClick;
    } else if (LastKeyCode == kCtrlClick && MultipleColumns) {
        auto it = std::find_if(QueueListSort.begin(), QueueListSort.end(),
                               [&](const ListSort& s) { return s.ListSortColumn == column; });
        // Each term keeps its column with the direction as sign. Ctrl+click on a column already in
        // the sort flips the sign and keeps its rank; a new column joins at the end, ascending.
        if (it != QueueListSort.end()) it->PrevListSortColumn = -it->PrevListSortColumn;
        else QueueListSort.push_back({column, column});
    } else {
        // Repeated plain clicks on column 3 give 3, -3, 3 and so on; another column starts
        // ascending.
        PrevSortOrder = column == std::abs(PrevSortOrder) ? -PrevSortOrder : column;
        // A plain click replaces all terms built up with Ctrl by this single one.
        QueueListSort.assign(1, {column, PrevSortOrder});
    }
    BuildOrder();
    // Also after Shift: the column clicked is then the one a plain click on it reverses.
    if (std::abs(PrevSortOrder) != SortOrder) PrevSortOrder = SortOrder;
    if (window_) window_->post(rt::event::NewSelection, ListControl);
}

void SortHeaderClass::BuildOrder() {
    const auto format = list_format(List());
    // Without a usable column the order and headers stay as they are, and SortOrder goes back to
    // the last sorted column.
    if (!format || SortOrder < 1 || SortOrder > static_cast<int>(format->columns.size()) ||
        format->columns[static_cast<std::size_t>(SortOrder - 1)].width == 0) {
        SortOrder = std::abs(PrevSortOrder);
        return;
    }
    std::vector<std::string> headers;
    // Starting from the saved headers drops the marks of the previous sort, so they do not pile
    // up.
    for (const ListHeader& h : QueueListHeader) headers.push_back(h.ListHeaderText);
    const int columns = static_cast<int>(std::min(format->columns.size(), QueueListHeader.size()));
    const std::size_t count = QueueListSort.size();
    std::string order;
    std::vector<std::string> terms;
    for (std::size_t n = 0; n < count; ++n) {
        const ListSort& s = QueueListSort[n];
        if (s.ListSortColumn < 1 || s.ListSortColumn > columns) continue;
        const auto c = static_cast<std::size_t>(s.ListSortColumn - 1);
        const char* sign = s.PrevListSortColumn < 0 ? "-" : "+";
        // The rank appears only when there are several terms: a single descending sort shows
        // "Name[-]", and the same column as second of two shows "Name[-2]".
        headers[c] = std::string(rt::clip(QueueListHeader[c].ListHeaderText)) + "[" + sign +
                     (count > 1 ? std::to_string(n + 1) : std::string()) + "]";
        terms.push_back(OrderField(sign, ListQueue->Who(QueueListHeader[c].FieldNo), format->columns[c].picture));
        if (!order.empty()) order += ",";
        order += terms.back();
    }
    ShowHeaders(headers);
    // The colours follow the last term of the list, whatever the number of terms.
    if (!QueueListSort.empty() && QueueListSort.back().PrevListSortColumn != 0)
        SetSortColors(QueueListSort.back().PrevListSortColumn);
    // Shift+click has already returned the list to its own order: a key tail alone would undo it.
    if (order.empty()) {
        ForceChangeSignOrder = false;
        return;
    }
    // The key's parts end the order so that rows of equal sort values keep one order.
    if (PK) {
        for (const datos::KeyPart& part : PK->parts()) {
            const std::string label = rt::upper(PK->table().prefix() + ":" + part.field);
            // A key part already among the clicked terms is not added again, whatever its
            // direction or folding there. With the key CLI:ID, "+UPPER(CLI:NAME)" becomes
            // "+UPPER(CLI:NAME),+CLI:ID", while "-CLI:ID" stays as it is.
            const bool held = std::any_of(terms.begin(), terms.end(), [&](const std::string& term) {
                const std::string t = rt::upper(term);
                return t == "+" + label || t == "-" + label || t == "+UPPER(" + label + ")" || t == "-UPPER(" + label + ")";
            });
            if (!held) order += std::string(",") + (part.descending ? "-" : "+") + label;
        }
    }
    ApplyOrder(order);
    // With a view the rows are not sorted here; the order reaches it through ApplyOrder alone.
    if (!View) ListQueue->Sort(order);
    ForceChangeSignOrder = false;
}

std::string SortHeaderClass::FieldName(int column) const {
    // Columns count from 1; one outside the saved headers answers an empty name, which IsSortable
    // refuses.
    if (!ListQueue || column < 1 || column > static_cast<int>(QueueListHeader.size())) return {};
    return rt::upper(ListQueue->Who(QueueListHeader[static_cast<std::size_t>(column - 1)].FieldNo));
}

std::string SortHeaderClass::OrderField(std::string_view sign, std::string_view field, std::string_view picture) {
    // The letter after the "@" decides: "@n14.2" gives N and a plain term, while "@s30" is wrapped
    // in UPPER when NoCase is on. A picture too short to have a letter is treated like text.
    const char letter = picture.size() >= 2 ? upper_ascii(picture[1]) : '\0';
    const bool plain = letter == 'N' || letter == 'T' || letter == 'D' || letter == 'E';
    if (!plain && (NoCase || (UsePictureForCase && letter == 'S')))
        return std::string(sign) + "UPPER(" + std::string(field) + ")";
    return std::string(sign) + std::string(field);
}

bool SortHeaderClass::IsSortable(std::string_view field) {
    if (field.empty()) return false;
    // Without a view any named field will do; with one, the field must be among those the view
    // reads, unless DisableNonViewColumns is off.
    if (!View || !DisableNonViewColumns) return true;
    return View->Reads(field);
}

void SortHeaderClass::SetSortColors(int column) {
    if (!UseSortColors) return;
    rt::Control* list = List();
    if (!list) return;
    // The sign picks the colours and the absolute value the column. ClearSort passes 0, which
    // resets sort_column and takes the descending colours.
    list->sort_column = std::abs(column);
    list->sort_header_background = column > 0 ? HdrSortBackColorAsc : HdrSortBackColorDec;
    list->sort_cell_background = column > 0 ? ColSortBackColorAsc : ColSortBackColorDec;
    // window_ needs no test of its own, since List() answers a control only when there is a
    // window.
    window_->refresh();
}

void SortHeaderClass::ClearSort() {
    // The headers go back while QueueListHeader still holds them. SortOrder and the order in force
    // are left to the caller.
    RestoreHeaders();
    PrevSortOrder = 0;
    SetSortColors(0);
    QueueListSort.clear();
}

void SortHeaderClass::Kill() {
    if (!Inited) return;
    // Has to run before the saved headers are cleared and window_ is dropped, because restoring
    // needs both.
    ClearSort();
    RestoreHeaders();
    QueueListHeader.clear();
    QueueListSort.clear();
    Inited = false;
    window_ = nullptr;
}

void SortHeaderClass::ShowHeaders(const std::vector<std::string>& headers) {
    rt::Control* list = List();
    // with_headers relies on a format that parses, so any other is left untouched.
    if (!list || !list_format(list)) return;
    std::string format = with_headers(list->format, headers);
    // An unchanged format saves the window a refresh.
    if (format == list->format) return;
    list->format = std::move(format);
    window_->refresh();
}

void SortHeaderClass::RestoreHeaders() {
    std::vector<std::string> headers;
    for (const ListHeader& h : QueueListHeader) headers.push_back(h.ListHeaderText);
    ShowHeaders(headers);
}

// Looked up anew at each call instead of being kept as a pointer; null before Init, after Kill or
// without a window.
rt::Control* SortHeaderClass::List() const { return window_ ? window_->control(ListControl) : nullptr; }

}  // namespace core
