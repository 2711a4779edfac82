// Filling the browse's page from its view, scrolling, locating and showing the page.
//
// The view reads a page ahead and goes on from its last row, so the browse keeps track of which
// end of the page the view last read (view_at_): rows beyond that end come without a new
// statement, and only a jump elsewhere repositions the view.
#include <algorithm>
#include <iterator>

#include "outside/classlib/browse.h"
#include "outside/classlib/browse_parts.h"
#include "outside/classlib/locators.h"
#include "outside/datos/table.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace classlib {

// An explicit Lines wins, then the list control's geometry, then the default. Whole rows only: a
// list 95 high with rows of 10 gives 9. A control lower than one row still counts as 1, so the
// result is never zero on that path.
int BrowseClass::PageRows() const {
    if (Lines > 0) return Lines;
    const rt::Window* w = window();
    const rt::Control* list = w ? w->control(ListControl) : nullptr;
    if (list && list->height > 0 && list->row_height > 0) return std::max(1, list->height / list->row_height);
    return kDefaultPageRows;
}

int BrowseClass::Records() const { return queue_ ? queue_->Records() : 0; }

// The values come from the table buffers, or from s.local() for sources without a table, so the
// wanted row must already be in the buffers when this runs.
void BrowseClass::SetQueueRecord() {
    for (const FieldSource& s : sources_)
        queue_->current.set(s.queue_field, s.table ? s.table->buffer().field(s.index).get() : s.local());
}

bool BrowseClass::read(bool forward, BrowseRow& row) {
    // Any level but benign ends the reading. Callers see only a short count, which they take as
    // the end of the rows.
    if ((forward ? Next() : Previous()) != kLevelBenign) return false;
    queue_->current = BrowseRow{};
    queue_->current.fields.reserve(sources_.size());
    queue_->current.position = capture_position();
    queue_->current.record = capture_row();
    SetQueueRecord();
    // The move empties current, which is why each build starts by assigning a fresh BrowseRow to
    // it.
    row = std::move(queue_->current);
    return true;
}

// Up to `count` rows in one direction; a first row at `skip` (the row reading started from, which
// a positioned view reads again) does not count.
void BrowseClass::read_some(bool forward, std::size_t count, const std::vector<rt::Value>* skip,
                            std::vector<BrowseRow>& out) {
    // Two ways to read: row by row with the fields built at once, or the whole stretch first, so
    // that TakePageRows sees all new rows before any field is built.
    const bool page_first = ReadsPageFirst();
    const std::size_t start = out.size();
    BrowseRow r;
    bool first = true;
    while (out.size() < count && (page_first ? read_unbuilt(forward, r) : read(forward, r))) {
        // Only the very first row is compared. If the anchor row has gone from the table, the
        // first row read is a different one and is kept. With count 5 and the anchor still there,
        // six rows are read and five returned.
        if (first && skip && same_position(r.position, *skip)) {
            first = false;
            continue;
        }
        first = false;
        out.push_back(std::move(r));
    }
    if (!page_first) return;
    // The span covers only the rows this call added, not what `out` held before. They carry
    // position and record here, but no fields yet.
    TakePageRows(std::span<const BrowseRow>(out).subspan(start));
    // Built in the order read: the buffers end on the last row read, as when each is built at once.
    for (std::size_t i = start; i < out.size(); ++i) {
        // The record goes back into the buffers because SetQueueRecord reads from there. This has
        // to come before the record is moved into current below.
        put_row(out[i].record);
        queue_->current = BrowseRow{};
        queue_->current.fields.reserve(sources_.size());
        queue_->current.position = std::move(out[i].position);
        queue_->current.record = std::move(out[i].record);
        SetQueueRecord();
        out[i] = std::move(queue_->current);
    }
}

bool BrowseClass::read_unbuilt(bool forward, BrowseRow& row) {
    if ((forward ? Next() : Previous()) != kLevelBenign) return false;
    row = BrowseRow{};
    row.position = capture_position();
    row.record = capture_row();
    return true;
}

// Opens the view and applies range and filter, but does not position it: each caller follows with
// ResetView. False can also mean that there is no queue, so callers must not touch queue_ after a
// failure without checking it.
bool BrowseClass::start_reading() {
    if (!queue_ || !ensure_open()) return false;
    view_->SetPageSize(PageRows());
    take_row_fields();
    ApplyRange();
    ApplyFilter();
    return true;
}

// Fills the page anew. With `from`, the row at that position is to stand on `line`; without it the
// page starts at the first row. The highlight then goes to the row at `highlight`, or failing that
// to `fallback_line`; with neither given it stays on the starting row.
void BrowseClass::refill(const std::vector<rt::Value>* from, int line, const std::vector<rt::Value>* highlight,
                         int fallback_line) {
    if (!start_reading()) {
        if (queue_) queue_->rows.clear();
        CurrentChoice = 0;
        finish_fill();
        return;
    }
    const int lines = PageRows();
    line = from ? std::clamp(line, 1, lines) : 1;
    filling_ = true;
    std::vector<BrowseRow> rows;
    if (from) {
        // The position must be put before ResetView(true), which starts the view from it rather
        // than from the first row.
        put_position(*from);
        ResetView(true);
    } else {
        ResetView();
    }
    const auto want = static_cast<std::size_t>(lines - line + 1);
    read_some(true, want, nullptr, rows);
    at_end_ = rows.size() < want;
    at_start_ = from == nullptr;
    view_at_ = rows.empty() ? ViewAt::Unknown : ViewAt::Back;
    int target = 1;
    // Rows before the starting point fill the lines above it and any the end left empty.
    if (from && rows.size() < static_cast<std::size_t>(lines)) {
        std::vector<BrowseRow> before;
        const std::size_t above = static_cast<std::size_t>(lines) - rows.size();
        // Going back starts at the first row found, not at `from`, since there may be no row
        // exactly at `from`. That first row is read again and skipped; when nothing was found
        // there is nothing to skip.
        put_position(rows.empty() ? *from : rows.front().position);
        ResetView(true);
        read_some(false, above, rows.empty() ? nullptr : &rows.front().position, before);
        at_start_ = before.size() < above;
        // The last read went backward, so the view now stands beyond the front of the page, and a
        // later forward read has to reposition it.
        if (!rows.empty() || !before.empty()) view_at_ = ViewAt::Front;
        target = static_cast<int>(before.size()) + 1;
        // Backward rows arrive nearest first; the reverse iterators put them back in view order.
        rows.insert(rows.begin(), std::make_move_iterator(before.rbegin()), std::make_move_iterator(before.rend()));
    }
    filling_ = false;
    queue_->rows = std::move(rows);
    // The limit matters when nothing was found at or after `from`: ten rows before it give target
    // 11, which becomes 10. An empty page gives 0.
    CurrentChoice = std::min(target, Records());
    if (highlight || fallback_line) {
        const auto& r = queue_->rows;
        auto it = highlight ? std::find_if(r.begin(), r.end(), [&](const BrowseRow& row) { return same_position(row.position, *highlight); })
                            : r.end();
        CurrentChoice = it != r.end() ? static_cast<int>(it - r.begin()) + 1 : std::min(std::max(fallback_line, 1), Records());
    }
    finish_fill();
}

void BrowseClass::fill_from_bottom() {
    // The failure is left to refill, which empties the page and finishes the fill.
    if (!start_reading()) return refill(nullptr, 1);
    filling_ = true;
    std::vector<BrowseRow> rows;
    ResetView();
    read_some(false, static_cast<std::size_t>(PageRows()), nullptr, rows);
    filling_ = false;
    std::reverse(rows.begin(), rows.end());
    at_end_ = true;
    at_start_ = rows.size() < static_cast<std::size_t>(PageRows());
    view_at_ = rows.empty() ? ViewAt::Unknown : ViewAt::Front;
    queue_->rows = std::move(rows);
    CurrentChoice = Records();
    finish_fill();
}

void BrowseClass::finish_fill() {
    filled_ = true;
    restore_range_sources();
    UpdateWindow();
    // An empty page has no selection to report, so TakeNewSelection is not run for it.
    if (CurrentChoice) select_line(CurrentChoice, true);
}

// Reads up to `count` rows past one end of the page into `out`, in reading order, so backward rows
// come nearest first. The page itself is unchanged until merge takes them in. Range and filter are
// not applied again here.
int BrowseClass::read_beyond(bool forward, int count, std::vector<BrowseRow>& out) {
    if (Records() == 0 || !ensure_open()) return 0;
    const std::vector<rt::Value> anchor = forward ? queue_->rows.back().position : queue_->rows.front().position;
    filling_ = true;
    // Scrolling on in the same direction continues from where the view stands. After a change of
    // direction the view is positioned on the page's end row, which is read again and so passed as
    // the row to skip.
    if (view_at_ == (forward ? ViewAt::Back : ViewAt::Front)) {
        read_some(forward, static_cast<std::size_t>(count), nullptr, out);
    } else {
        put_position(anchor);
        ResetView(true);
        read_some(forward, static_cast<std::size_t>(count), &anchor, out);
    }
    filling_ = false;
    view_at_ = forward ? ViewAt::Back : ViewAt::Front;
    // A short read only ever sets the flag for the end read towards. The opposite flag is cleared
    // in merge, when rows leave at that end.
    if (static_cast<int>(out.size()) < count) (forward ? at_end_ : at_start_) = true;
    restore_range_sources();
    return static_cast<int>(out.size());
}

// Rows read beyond one end join the page; as many leave at the other end as it overflows.
void BrowseClass::merge(bool forward, std::vector<BrowseRow>& got) {
    auto& rows = queue_->rows;
    const int lines = PageRows();
    if (forward) {
        rows.insert(rows.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        const int overflow = static_cast<int>(rows.size()) - lines;
        if (overflow > 0) {
            rows.erase(rows.begin(), rows.begin() + overflow);
            // The choice follows its row: with 10 lines, the highlight on 10 and one new row, it
            // becomes 9. Rows leave only at the end opposite to the one just read, so view_at_
            // still holds.
            CurrentChoice -= overflow;
            at_start_ = false;
        }
    } else {
        rows.insert(rows.begin(), std::make_move_iterator(got.rbegin()), std::make_move_iterator(got.rend()));
        CurrentChoice += static_cast<int>(got.size());
        const int overflow = static_cast<int>(rows.size()) - lines;
        if (overflow > 0) {
            rows.erase(rows.end() - overflow, rows.end());
            at_end_ = false;
        }
    }
    CurrentChoice = std::clamp(CurrentChoice, Records() ? 1 : 0, Records());
}

// An empty page gets a full fill, window and selection included, and its row count is returned.
// Otherwise the return value is the number of rows gained, and neither window nor selection is
// updated here.
int BrowseClass::Fetch(int direction) {
    const bool forward = direction != kFillBackward;
    if (Records() == 0) {
        forward ? refill(nullptr, 1) : fill_from_bottom();
        return Records();
    }
    std::vector<BrowseRow> got;
    const int n = read_beyond(forward, PageRows(), got);
    merge(forward, got);
    return n;
}

void BrowseClass::select_line(int line, bool notify) {
    CurrentChoice = std::clamp(line, Records() ? 1 : 0, Records());
    // The control is set before TakeNewSelection, which takes the choice back from it and would
    // otherwise return to the old line.
    if (rt::Window* w = window())
        if (rt::Control* list = w->control(ListControl)) list->selected = CurrentChoice;
    if (notify) {
        TakeNewSelection();
    } else {
        UpdateViewRecord();
    }
}

void BrowseClass::move_to(int line) {
    UpdateWindow();
    select_line(line, true);
}

void BrowseClass::ScrollOne(int event) {
    if (Records() == 0) return;
    const bool down = event == rt::event::ScrollDown;
    // Inside the page only the highlight moves; a row is read only when it already stands on the
    // edge line.
    if (down ? CurrentChoice < Records() : CurrentChoice > 1) return move_to(CurrentChoice + (down ? 1 : -1));
    std::vector<BrowseRow> got;
    if (read_beyond(down, 1, got) == 0) return;
    merge(down, got);
    move_to(down ? Records() : 1);
}

void BrowseClass::ScrollPage(int event) {
    if (Records() == 0) return;
    const bool down = event == rt::event::PageDown;
    const int line = CurrentChoice;
    std::vector<BrowseRow> got;
    // With no more rows that way, the highlight goes to the edge of the page instead.
    if (read_beyond(down, PageRows(), got) == 0) return move_to(down ? Records() : 1);
    merge(down, got);
    // The highlight keeps its line while the rows slide under it, even when fewer than a page
    // came. The line is saved beforehand because merge shifts CurrentChoice.
    move_to(line);
}

void BrowseClass::ScrollEnd(int event) {
    if (event == rt::event::ScrollBottom) {
        fill_from_bottom();
    } else {
        refill(nullptr, 1);
    }
}

void BrowseClass::TakeScroll(int event) {
    switch (event) {
        case rt::event::ScrollUp: case rt::event::ScrollDown: ScrollOne(event); break;
        case rt::event::PageUp: case rt::event::PageDown: ScrollPage(event); break;
        case rt::event::ScrollTop: case rt::event::ScrollBottom: ScrollEnd(event); break;
        case rt::event::ScrollDrag: case rt::event::ScrollTrack: take_thumb(); break;
        default: break;
    }
}

// The thumb was dragged to list.choice: the step says which value stands there; without one the
// list goes to the nearer end.
void BrowseClass::take_thumb() {
    const rt::Window* w = window();
    const rt::Control* list = w ? w->control(ListControl) : nullptr;
    const int percent = list ? std::clamp(list->choice, 0, 100) : 0;
    ensure_limits();
    const Order* o = order_ptr();
    std::optional<rt::Value> value = o && o->step ? o->step->GetValue(percent) : std::nullopt;
    // The free element position counts from 1, so 0 becomes -1 and means there is no term to
    // locate by.
    const int term = GetFreeElementPosition() - 1;
    if (value && term >= 0) return locate_term(term, *value);
    ScrollEnd(percent < 50 ? rt::event::ScrollTop : rt::event::ScrollBottom);
}

// Gives the step its limits by reading the first and last row under the current range and filter.
// An end without a row yields an empty value.
void BrowseClass::ensure_limits() {
    const Order* o = order_ptr();
    const int term = GetFreeElementPosition() - 1;
    if (!o || !o->step || !o->step->NeedsLimits() || term < 0 || !start_reading()) return;
    const Term& t = o->terms[static_cast<std::size_t>(term)];
    auto ends = [&](bool forward) -> rt::Value {
        ResetView();
        return (forward ? Next() : Previous()) == kLevelBenign ? t.table->buffer().field(t.index).get() : rt::Value();
    };
    filling_ = true;
    const rt::Value low = ends(true);
    const rt::Value high = ends(false);
    filling_ = false;
    // The view was reset twice and no longer stands at either end of the page, so the next read
    // beyond it must reposition.
    view_at_ = ViewAt::Unknown;
    o->step->SetLimit(low, high);
    // Reading the two ends overwrote the buffers; this brings the highlighted row back into them.
    UpdateViewRecord();
}

// A row's position holds one value per order term, so the term number indexes it directly. The
// locator's own free element comes first, then the order's.
std::optional<rt::Value> BrowseClass::free_value(int line) const {
    if (line < 1 || line > Records()) return std::nullopt;
    const LocatorClass* l = Locator();
    int term = l && l->FreeElement ? term_of(*l->FreeElement) : -1;
    if (term < 0) term = GetFreeElementPosition() - 1;
    const auto& position = queue_->rows[static_cast<std::size_t>(line - 1)].position;
    if (term < 0 || term >= static_cast<int>(position.size())) return std::nullopt;
    return position[static_cast<std::size_t>(term)];
}

void BrowseClass::locate_term(int term, const rt::Value& value) {
    prime_ranges();
    const Term& t = order().terms[static_cast<std::size_t>(term)];
    t.table->buffer().field(t.index).set(value);
    prime_after(term);
    // The position is taken from the buffers, so the value and the terms around it must be set by
    // now. A value past the last row finds nothing forward, and refill then shows the last rows
    // with the highlight on the final one.
    const std::vector<rt::Value> position = capture_position();
    refill(&position, 1);
}

// Positions compare as the server's collation does (case folded), whatever the locator's case.
void BrowseClass::LocateAt(const rt::Value& value) {
    if (orders_.empty()) return refill(nullptr, 1);
    const LocatorClass* l = Locator();
    int term = l && l->FreeElement ? term_of(*l->FreeElement) : -1;
    if (term < 0) term = GetFreeElementPosition() - 1;
    if (term < 0) return refill(nullptr, 1);
    locate_term(term, value);
}

bool BrowseClass::StepToNext(std::string_view text, bool no_case) {
    if (CurrentChoice == 0) return false;
    int next = CurrentChoice + 1;
    if (next > Records()) {
        std::vector<BrowseRow> got;
        if (read_beyond(true, 1, got) == 0) return false;
        merge(true, got);
        // The row just read is the last on the page, whether or not merge dropped one at the
        // front.
        next = Records();
    }
    const auto value = free_value(next);
    if (!value || !text_matches(value->text(), text, no_case, false)) return false;
    move_to(next);
    return true;
}

void BrowseClass::ResetQueue(int mode) {
    if (mode == kResetDone || Records() == 0 || !use_mrp_) return refill(nullptr, 1);
    // From the first line again: one read, and the highlighted row found where it now stands.
    const std::vector<rt::Value> front = queue_->rows.front().position;
    // Both positions are copies because refill replaces the rows they come from before it looks
    // for the highlight.
    const std::vector<rt::Value> highlighted = queue_->rows[static_cast<std::size_t>(std::max(CurrentChoice, 1) - 1)].position;
    refill(&front, 1, &highlighted, CurrentChoice);
}

void BrowseClass::ResetFromBuffer() {
    const std::vector<rt::Value> position = capture_position();
    // The row in the buffers is placed on the line now highlighted, so the page moves as little as
    // possible around it.
    refill(&position, std::max(CurrentChoice, 1));
}

void BrowseClass::ResetFromFile() { ResetFromBuffer(); }

void BrowseClass::ResetFromView() { ResetQueue(kResetQueue); }

void BrowseClass::TakeNewSelection() {
    rt::Window* w = window();
    rt::Control* list = w ? w->control(ListControl) : nullptr;
    // The control's selection overrides CurrentChoice when it has one; the clamped result is
    // written back so that the two agree.
    if (list && list->selected >= 1) CurrentChoice = list->selected;
    CurrentChoice = std::clamp(CurrentChoice, Records() ? 1 : 0, Records());
    if (list) list->selected = CurrentChoice;
    UpdateViewRecord();
    UpdateThumb();
    if (w) w->refresh();
}

void BrowseClass::UpdateViewRecord() {
    if (CurrentChoice < 1 || CurrentChoice > Records()) return;
    // The whole stored record is put back, unlike UpdateBuffer, which sets only the fields shown
    // in the queue that belong to a table.
    put_row(queue_->rows[static_cast<std::size_t>(CurrentChoice - 1)].record);
    restore_range_sources();
}

void BrowseClass::UpdateBuffer() {
    if (CurrentChoice < 1 || CurrentChoice > Records()) return;
    const BrowseRow& row = queue_->rows[static_cast<std::size_t>(CurrentChoice - 1)];
    for (const FieldSource& s : sources_)
        if (s.table) s.table->buffer().field(s.index).set(row.get(s.queue_field));
}

void BrowseClass::UpdateThumb() {
    const Order* o = order_ptr();
    // -1 stands for no percentile: no step, limits not yet set, or no value on the line. Limits
    // are not read here; only dragging the thumb does that.
    int percent = -1;
    if (o && o->step && !o->step->NeedsLimits())
        if (auto v = free_value(CurrentChoice)) percent = o->step->GetPercentile(*v);
    if (percent < 0) return UpdateThumbFixed();
    if (rt::Window* w = window())
        if (rt::Control* list = w->control(ListControl)) list->choice = std::clamp(percent, 0, 100);
}

void BrowseClass::UpdateThumbFixed() {
    rt::Window* w = window();
    rt::Control* list = w ? w->control(ListControl) : nullptr;
    if (!list) return;
    // The start is tested first, so a single row that is both first and last shows 0. In between,
    // the thumb rests at 50.
    if (Records() == 0 || (at_start_ && CurrentChoice <= 1)) {
        list->choice = 0;
    } else if (at_end_ && CurrentChoice == Records()) {
        list->choice = 100;
    } else {
        list->choice = 50;
    }
}

void BrowseClass::UpdateWindow() {
    rt::Window* w = window();
    if (!w || !queue_) return;
    if (rt::Control* list = w->control(ListControl)) {
        const rt::ListFormat& f = Format();
        // Written over the last texts, whose room they take again.
        list->rows.resize(queue_->rows.size());
        for (std::size_t r = 0; r < queue_->rows.size(); ++r) {
            const BrowseRow& row = queue_->rows[r];
            std::vector<std::string>& texts = list->rows[r];
            // Without column formats, all fields are shown in queue order as plain text.
            if (f.columns.empty()) {
                texts.resize(row.fields.size());
                for (std::size_t i = 0; i < row.fields.size(); ++i) texts[i].assign(rt::clip(row.fields[i].text()));
                continue;
            }
            texts.resize(f.columns.size());
            for (std::size_t i = 0; i < f.columns.size(); ++i) {
                const rt::ListColumn& col = f.columns[i];
                const rt::Value v = row.get(col.field);
                // Trailing blanks of a STRING show as nothing; the display gets the text without them.
                texts[i].assign(rt::clip(col.picture.empty() ? v.text() : rt::format(v, col.picture)));
            }
        }
        list->selected = CurrentChoice;
    }
    update_buttons();
    UpdateThumb();
    std::vector<LocatorClass*> shown;
    for (const auto& o : orders_) {
        // Several orders may share one locator, which is updated only once.
        if (!o->locator || std::find(shown.begin(), shown.end(), o->locator) != shown.end()) continue;
        shown.push_back(o->locator);
        o->locator->UpdateWindow();
    }
    w->refresh();
}

}  // namespace classlib
