/*
 * Turns typed keys, accepted text and thumb positions into places in a browse list. Steps convert
 * both ways between a free-field value and a position from 0 to 100, some only after SetLimit has
 * given them a range. Locators keep their search text in Shadow: TakeKey or TakeAccepted changes
 * it, Locate acts on the browse in View, and UpdateWindow shows it. The filter locator narrows the
 * rows instead, through an SQL condition and a second check row by row.
 */
#include "outside/classlib/locators.h"

#include <algorithm>
#include <cmath>

#include "outside/classlib/browse.h"
#include "outside/datos/record.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace classlib {
namespace {

// Shares of the thumb taken by surnames beginning with each letter, A to Z (per thousand).
constexpr int kNameShares[26] = {60, 70, 75, 30, 20, 50, 90, 25, 10, 10, 5, 60, 110,
                                 20, 15, 65, 5, 65, 70, 25, 5, 50, 5, 5, 5, 25};

// Where the first letters of a text stand, 0 to 1, letters folded to capitals. Each letter's
// share splits among the letters that follow it, evenly.
double letter_rank(std::string_view text, const int* shares) {
    // Each letter narrows the span left by the one before. Evenly spread, "B" gives 1/26 and "BB"
    // 1/26 + 1/676; with the surname shares "B" gives 60/975, 975 being the table's sum. Blank
    // text gives 0.
    const std::string folded = rt::upper(rt::clip(text));
    double total = 0;
    for (int i = 0; i < 26; ++i) total += shares ? shares[i] : 1;
    double rank = 0, span = 1;
    for (std::size_t i = 0; i < folded.size() && i < 3; ++i) {
        const char c = folded[i];
        if (c < 'A' || c > 'Z') {
            if (c > 'Z') rank += span;   // past the alphabet
            break;
        }
        const int letter = c - 'A';
        double before = 0;
        const bool weighted = shares && i == 0;
        for (int k = 0; k < letter; ++k) before += weighted ? shares[k] : 1;
        const double share = (weighted ? shares[letter] : 1) / (weighted ? total : 26.0);
        rank += span * before / (weighted ? total : 26.0);
        span *= share;
    }
    return std::clamp(rank, 0.0, 1.0);
}

// The reverse of letter_rank, to two letters. With even shares 0.1 falls in C, which covers 2/26
// to 3/26, and lies 0.6 of the way through it, which falls in P, so the answer is "CP". Rank 1
// gives "ZZ".
std::string text_at(double rank, const int* shares) {
    double total = 0;
    for (int i = 0; i < 26; ++i) total += shares ? shares[i] : 1;
    std::string out;
    for (int i = 0; i < 2; ++i) {
        const bool weighted = shares && i == 0;
        double from = 0;
        int letter = 25;
        for (int k = 0; k < 26; ++k) {
            const double share = (weighted ? shares[k] : 1) / (weighted ? total : 26.0);
            if (rank < from + share) {
                letter = k;
                rank = (rank - from) / share;
                break;
            }
            from += share;
        }
        out += static_cast<char>('A' + letter);
    }
    return out;
}

int percent_of(double rank) { return static_cast<int>(std::lround(std::clamp(rank, 0.0, 1.0) * 100)); }

std::string text_of(const rt::Value& v) { return std::string(rt::clip(v.text())); }

// A LIKE pattern that matches the text literally: the server's wildcards go inside brackets.
std::string like_literal(std::string_view text) {
    // "50%_a" becomes "50[%][_]a". A closing bracket needs no wrapping, since no bare opening one
    // is left before it.
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '[') {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// ---- Steps ----

int StepClass::GetPercentile(const rt::Value&) const { return -1; }

std::optional<rt::Value> StepClass::GetValue(int) const { return std::nullopt; }

void StepClass::SetLimit(const rt::Value&, const rt::Value&) {}

void StepRealClass::SetLimit(const rt::Value& low, const rt::Value& high) {
    low_ = low.real();
    high_ = high.real();
    limited_ = true;
}

int StepRealClass::GetPercentile(const rt::Value& value) const {
    if (!limited_) return -1;
    // Equal limits, as in a list with one value, would divide by zero. With limits 10 and 30,
    // value 15 gives 25.
    if (high_ <= low_) return 0;
    return percent_of((value.real() - low_) / (high_ - low_));
}

std::optional<rt::Value> StepRealClass::GetValue(int percentile) const {
    if (!limited_) return std::nullopt;
    return rt::Value(low_ + (high_ - low_) * std::clamp(percentile, 0, 100) / 100.0);
}

std::optional<rt::Value> StepLongClass::GetValue(int percentile) const {
    auto v = StepRealClass::GetValue(percentile);
    if (!v) return v;
    // Halves round away from zero: limits 1 and 4 at position 50 give 2.5, so 3.
    return rt::Value(static_cast<long long>(std::llround(v->real())));
}

double StepStringClass::rank(std::string_view text) const {
    return letter_rank(text, mode_ == ScrollBy::Name ? kNameShares : nullptr);
}

void StepStringClass::SetLimit(const rt::Value& low, const rt::Value& high) {
    // Limits are ranked on the even alphabet because they serve only Runtime mode, where rank uses
    // no surname shares either. GetPercentile subtracts one from the other, so both must be on the
    // same scale.
    low_ = letter_rank(text_of(low), nullptr);
    high_ = letter_rank(text_of(high), nullptr);
    limited_ = true;
}

int StepStringClass::GetPercentile(const rt::Value& value) const {
    const double r = rank(text_of(value));
    if (mode_ != ScrollBy::Runtime) return percent_of(r);
    if (!limited_) return -1;
    return high_ <= low_ ? 0 : percent_of((r - low_) / (high_ - low_));
}

std::optional<rt::Value> StepStringClass::GetValue(int percentile) const {
    const double p = std::clamp(percentile, 0, 100) / 100.0;
    if (mode_ != ScrollBy::Runtime) return rt::Value(text_at(p, mode_ == ScrollBy::Name ? kNameShares : nullptr));
    if (!limited_) return std::nullopt;
    return rt::Value(text_at(low_ + (high_ - low_) * p, nullptr));
}

void StepCustomClass::AddItem(const rt::Value& value, int percentile) { items_.emplace_back(value, percentile); }

int StepCustomClass::GetPercentile(const rt::Value& value) const {
    // The walk stops at the first item not reached, so items must be added in ascending order.
    // With 10 at 20 and 50 at 60, value 30 gives 20; a value below the first item gives 0, and no
    // items give -1.
    int at = items_.empty() ? -1 : 0;
    for (const auto& [v, p] : items_) {
        // One text side is enough to make the comparison textual and caseless; two numbers compare
        // as numbers, so 9 stays below 10.
        const bool reached = v.is_text() || value.is_text() ? rt::compare_nocase(value.text(), v.text()) >= 0
                                                            : value.real() >= v.real();
        if (!reached) break;
        at = p;
    }
    return at;
}

std::optional<rt::Value> StepCustomClass::GetValue(int percentile) const {
    std::optional<rt::Value> at;
    for (const auto& [v, p] : items_) {
        // The first item is taken even when its position is above the one asked, so a step with
        // items has a value for any position.
        if (p > percentile && at) break;
        at = v;
    }
    return at;
}

// ---- Keys ----

const std::vector<int>& locator_keys() {
    static const std::vector<int> keys = [] {
        std::vector<int> k;
        for (int c = rt::AKey; c <= rt::ZKey; ++c) {
            k.push_back(c);
            k.push_back(rt::shift(c));
        }
        for (int c = rt::Key0; c <= rt::Key9; ++c) k.push_back(c);
        for (int c : {rt::SpaceKey, rt::CommaKey, rt::MinusKey, rt::PeriodKey}) k.push_back(c);
        k.push_back(rt::BSKey);
        return k;
    }();
    return keys;
}

std::optional<char32_t> key_char(int keycode) {
    const int base = rt::key_base(keycode);
    if (keycode & (rt::CtrlMask | rt::AltMask)) return std::nullopt;
    const bool shifted = (keycode & rt::ShiftMask) != 0;
    // Letter and digit key codes serve directly as character codes; the plain A key gives 'a' and
    // Shift with it gives 'A'.
    if (base >= rt::AKey && base <= rt::ZKey) return static_cast<char32_t>(shifted ? base : base - rt::AKey + 'a');
    if (!shifted && base >= rt::Key0 && base <= rt::Key9) return static_cast<char32_t>(base);
    if (shifted) return std::nullopt;
    switch (base) {
        case rt::SpaceKey: return U' ';
        case rt::CommaKey: return U',';
        case rt::MinusKey: return U'-';
        case rt::PeriodKey: return U'.';
        default: return std::nullopt;
    }
}

bool text_matches(std::string_view value, std::string_view text, bool no_case, bool anywhere) {
    std::string v(rt::clip(value)), t(rt::clip(text));
    if (no_case) {
        v = rt::upper(v);
        t = rt::upper(t);
    }
    // Empty text matches any value on both paths; a value shorter than the text never matches.
    if (anywhere) return v.find(t) != std::string::npos;
    return v.compare(0, t.size(), t) == 0;
}

// ---- Locators ----

void LocatorClass::Init(int control, const datos::Field& field, bool no_case, BrowseClass& browse) {
    Control = control;
    // Only addresses are kept, so the field and the browse must stay alive while the locator is in
    // use.
    FreeElement = &field;
    NoCase = no_case;
    View = &browse;
}

void LocatorClass::Kill() { Shadow.clear(); }

bool LocatorClass::TakeAccepted(std::string_view text) {
    Shadow = std::string(rt::clip(text));
    // True even for blank or unchanged text, so emptying the entry also has the list located
    // again.
    return true;
}

bool LocatorClass::TakeKey(int) { return false; }

void LocatorClass::Locate() {}

// The search text shows in the locator's entry and in every entry of the same field, which the
// browse's buffers would otherwise fill with the highlighted row's value.
void LocatorClass::UpdateWindow() {
    rt::Window* w = View ? View->window() : nullptr;
    if (!w) return;
    if (upper_label_of_ != FreeElement) {
        upper_label_ = FreeElement ? rt::upper(FreeElement->label()) : std::string();
        upper_label_of_ = FreeElement;
    }
    const std::string& label = upper_label_;
    for (int n = w->first_control(); n && n <= w->last_control(); ++n) {
        rt::Control* c = w->control(n);
        if (!c || c->type != rt::ctl::Entry) continue;
        // The empty-label test keeps a field without a label from matching entries that have no
        // use name.
        if (n == Control || (!label.empty() && rt::upper_equals(c->use_name, label))) c->screen = Shadow;
    }
}

std::string LocatorClass::FilterCondition(const std::string&, db::Params&) const { return {}; }

bool StepLocatorClass::TakeKey(int keycode) {
    const auto c = key_char(keycode);
    if (!c) return false;
    // Each key starts a new search: M then A looks for "A", not "MA".
    Shadow.clear();
    rt::append_utf8(Shadow, *c);
    return true;
}

void StepLocatorClass::Locate() {
    if (!View || Shadow.empty()) return;
    if (!View->StepToNext(Shadow, NoCase)) View->LocateAt(rt::Value(Shadow));
}

void EntryLocatorClass::Locate() {
    if (View) View->LocateAt(rt::Value(Shadow));
}

bool IncrementalLocatorClass::TakeKey(int keycode) {
    if (keycode == rt::BSKey) {
        if (Shadow.empty()) return false;
        // Back by one character, never into the middle of one.
        std::size_t cut = Shadow.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(Shadow[cut]) & 0xC0) == 0x80) --cut;
        // "Añ" is three bytes; cut moves from the last one back to the start of ñ, leaving "A".
        Shadow.erase(cut);
        return true;
    }
    const auto c = key_char(keycode);
    if (!c) return false;
    rt::append_utf8(Shadow, *c);
    return true;
}

void FilterLocatorClass::Locate() {
    // The set of rows changes, not just the position in it, so the queue is reset.
    if (View) View->ResetQueue(kResetDone);
}

std::string FilterLocatorClass::FilterCondition(const std::string& column, db::Params& params) const {
    const std::string_view text = rt::clip(Shadow);
    // Condition and parameter are left out together, so placeholders and params stay matched. For
    // "10%" the parameter is "10[%]%", or "%10[%]%" with Contains.
    if (text.empty() || column.empty()) return {};
    // The server's LIKE ignores case; a locator that keeps it is checked again row by row.
    params.emplace_back((Contains ? "%" : "") + like_literal(text) + "%");
    return column + " LIKE ?";
}

bool FilterLocatorClass::Passes() const {
    // Blank text passes the row, in step with FilterCondition, which then sets no condition.
    if (!FreeElement || rt::clip(Shadow).empty()) return true;
    return text_matches(FreeElement->get().text(), Shadow, NoCase, Contains);
}

}  // namespace classlib
