#pragma once
// Locators: how typing finds rows in a browse list. A locator belongs to one sort order of its
// browse and searches one field (the first free field of the order's key). It keeps its search
// text and shows it in its entry control, when it has one.
//
// Step classes: how the thumb of a list maps to values of its order's free field.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outside/db/value.h"
#include "outside/runtime/value.h"

namespace datos {
class Field;
}

namespace classlib {

class BrowseClass;

// ---- Steps ----

class StepClass {
public:
    virtual ~StepClass() = default;
    // Thumb position (0 to 100) of a value of the order's free field; -1 when the step cannot tell.
    virtual int GetPercentile(const rt::Value& value) const;
    // The value a thumb position stands for; nullopt when the step has none.
    virtual std::optional<rt::Value> GetValue(int percentile) const;
    // The step needs the lowest and highest values of the free field; the browse reads them from
    // the view (its first and last rows) the first time the thumb is used.
    virtual bool NeedsLimits() const { return false; }
    virtual void SetLimit(const rt::Value& low, const rt::Value& high);
};

// Numbers spread evenly between the limits.
class StepRealClass : public StepClass {
public:
    int GetPercentile(const rt::Value& value) const override;
    std::optional<rt::Value> GetValue(int percentile) const override;
    bool NeedsLimits() const override { return !limited_; }
    void SetLimit(const rt::Value& low, const rt::Value& high) override;

protected:
    double low_ = 0, high_ = 0;
    bool limited_ = false;
};

class StepLongClass : public StepRealClass {
public:
    std::optional<rt::Value> GetValue(int percentile) const override;
};

// How a text step spreads the alphabet over the thumb.
enum class ScrollBy {
    Alpha,     // every initial letter takes the same share
    Name,      // letters take the share of the surnames that begin with them
    Runtime,   // between the limits read from the view
};

class StepStringClass : public StepClass {
public:
    void Init(ScrollBy mode) { mode_ = mode; }
    int GetPercentile(const rt::Value& value) const override;
    std::optional<rt::Value> GetValue(int percentile) const override;
    bool NeedsLimits() const override { return mode_ == ScrollBy::Runtime && !limited_; }
    void SetLimit(const rt::Value& low, const rt::Value& high) override;

private:
    double rank(std::string_view text) const;   // 0 to 1
    ScrollBy mode_ = ScrollBy::Alpha;
    double low_ = 0, high_ = 1;
    bool limited_ = false;
};

// Thumb positions given value by value, in ascending order of both.
class StepCustomClass : public StepClass {
public:
    void AddItem(const rt::Value& value, int percentile);
    int GetPercentile(const rt::Value& value) const override;
    std::optional<rt::Value> GetValue(int percentile) const override;

private:
    std::vector<std::pair<rt::Value, int>> items_;
};

// ---- Locators ----

// Keys a locator may take while the list has the focus: letters (with and without Shift), digits,
// the space bar, the comma, minus and period keys, and backspace. The browse alerts them on its list.
const std::vector<int>& locator_keys();
// The character a key types; nullopt for keys that type none (backspace among them).
std::optional<char32_t> key_char(int keycode);

class LocatorClass {
public:
    LocatorClass() = default;
    LocatorClass(const LocatorClass&) = delete;
    LocatorClass& operator=(const LocatorClass&) = delete;
    virtual ~LocatorClass() = default;

    // control: the entry that takes and shows the search text, 0 for none; field: the field
    // searched, of the calling thread's buffers; no_case: compare without letter case.
    virtual void Init(int control, const datos::Field& field, bool no_case, BrowseClass& browse);
    virtual void Kill();
    // Text accepted in an entry of the locator's field; true when the list must be located again.
    virtual bool TakeAccepted(std::string_view text);
    // A key typed while the list has the focus; true when the locator took it.
    virtual bool TakeKey(int keycode);
    // Moves the browse to what the search text finds.
    virtual void Locate();
    virtual void Reset() { Shadow.clear(); }
    // Shows the search text in the locator's entry (and in every other entry of its field).
    virtual void UpdateWindow();

    // A locator that narrows the list instead of moving through it.
    virtual bool Filters() const { return false; }
    // Its SQL condition over `column` (empty for none), values appended to params.
    virtual std::string FilterCondition(const std::string& column, db::Params& params) const;
    // Whether the row now in the buffers passes; the database's answer is checked again here,
    // so the list is right even when an SQL filter of the member replaces the view's own.
    virtual bool Passes() const { return true; }

    int Control = 0;
    const datos::Field* FreeElement = nullptr;
    bool NoCase = false;
    BrowseClass* View = nullptr;
    std::string Shadow;   // the search text

private:
    // FreeElement's label in capitals, for the field it was worked out for (every list update asks).
    const datos::Field* upper_label_of_ = nullptr;
    std::string upper_label_;
};

// A key typed in the list moves to the next row whose field begins with it.
class StepLocatorClass : public LocatorClass {
public:
    bool TakeKey(int keycode) override;
    void Locate() override;
};

// The accepted entry moves the list to the first row whose field is equal to or after the text.
class EntryLocatorClass : public LocatorClass {
public:
    void Locate() override;
};

// Keys typed in the list extend the search text (backspace takes back the last) and move the
// list as they come.
class IncrementalLocatorClass : public EntryLocatorClass {
public:
    bool TakeKey(int keycode) override;
};

// The list shows only the rows whose field begins with the text, or holds it anywhere with
// Contains set. Keys typed in the list extend the text as the incremental locator's do.
class FilterLocatorClass : public IncrementalLocatorClass {
public:
    void Locate() override;
    bool Filters() const override { return true; }
    std::string FilterCondition(const std::string& column, db::Params& params) const override;
    bool Passes() const override;

    bool Contains = false;
};

// Whether `value` begins with (or, with `anywhere`, holds) `text`, trailing blanks of both
// ignored; without case when no_case, letters beyond ASCII folded too.
bool text_matches(std::string_view value, std::string_view text, bool no_case, bool anywhere);

}  // namespace classlib
