#pragma once
// Sorting a list by clicking its column headers: a click sorts by the column, a second click
// reverses it, Ctrl+click adds the column as a further key, Shift+click returns the list to its
// own order. The class builds the order text ("+TTEL:DESCRIPCION,-TTEL:ID_TIPO_TEL") and hands it
// to ApplyOrder, which each using procedure writes; the sorted headers show a mark
// ("Descripción[+]", "Código[-2]") and the last sorted column a highlight colour.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outside/runtime/value.h"
#include "outside/runtime/window.h"

namespace datos {
class Field;
class Key;
class ViewManager;
}  // namespace datos

namespace core {

// The list's row queue as the header sort reads it. The browse names its row fields after the
// view fields they take ("TTEL:DESCRIPCION"); a computed column carries its local's name.
class ListQueue {
public:
    virtual ~ListQueue() = default;
    // The name of field n, from 1; empty when the queue has no such field.
    virtual std::string Who(int field) const = 0;
    // Re-sorts the rows by an order text; only lists without a view need it.
    virtual void Sort(std::string_view order) = 0;
};

// A row queue of values: one name per field and the rows in list order. Sort reads terms such as
// "+TTEL:DESCRIPCION", "-UPPER(TTEL:DESCRIPCION)" or "TTEL:ID" (ascending), comma-separated;
// numbers compare as numbers, texts without their trailing blanks; terms naming no field are
// passed over. Rows that compare equal keep their order.
class ValueQueue final : public ListQueue {
public:
    explicit ValueQueue(std::vector<std::string> names) : names(std::move(names)) {}
    // Fields named by their labels, in queue order.
    explicit ValueQueue(const std::vector<const datos::Field*>& fields);

    std::string Who(int field) const override;
    void Sort(std::string_view order) override;

    std::vector<std::string> names;
    std::vector<std::vector<rt::Value>> rows;
};

class SortHeaderClass {
public:
    SortHeaderClass() = default;
    virtual ~SortHeaderClass() = default;
    SortHeaderClass(const SortHeaderClass&) = delete;
    SortHeaderClass& operator=(const SortHeaderClass&) = delete;

    // Once per object, on the open window whose loop runs on this thread. `queue` and `view` must
    // outlive the object's use (up to Kill); `pk` and `view` may be null.
    void Init(core::ListQueue& queue, int list_control, const datos::Key* pk = nullptr, datos::ViewManager* view = nullptr);
    // First thing in the window's TakeEvent: true when the event was a header click on the list
    // (the window then answers it as handled).
    bool TakeEvents();
    // From the browse's SetSort when its own order changes: no header sort outlives its tab.
    void ClearSort();
    void Kill();
    void SetAlerts() {}

    // The order term of one column: sign and field, through "UPPER(" … ")" for a text column
    // when case is folded.
    virtual std::string OrderField(std::string_view sign, std::string_view field, std::string_view picture);
    // Puts the order into effect; an empty text returns the list to its own order.
    virtual void ApplyOrder(std::string_view /*order*/) {}
    virtual bool IsSortable(std::string_view field);
    // Asked when the clicked column is the one already sorted.
    virtual bool AllowColumn(std::string_view /*field*/) { return true; }
    // Highlights a column: positive ascending, negative descending, 0 none.
    virtual void SetSortColors(int column);
    virtual void AfterRestore(std::string_view /*first*/, std::string_view /*second*/) {}

    struct ListHeader {
        std::string ListHeaderText;     // the column's header as the list started, at most 511 characters
        int FieldNo = 0;                // the row-queue field the column shows
    };
    struct ListSort {
        int ListSortColumn = 0;
        int PrevListSortColumn = 0;     // the same column, negative when it sorts descending
    };

    core::ListQueue* ListQueue = nullptr;
    std::vector<ListHeader> QueueListHeader;    // one per list column
    std::vector<ListSort> QueueListSort;        // in sort priority
    int ListControl = 0;
    bool Inited = false;
    int SortOrder = 0;                  // the column of the last header click
    int PrevSortOrder = 0;              // the sort column, negative descending; 0 sort off
    bool ForceChangeSignOrder = false;
    int LastKeyCode = kPlainClick;
    datos::ViewManager* View = nullptr;
    const datos::Key* PK = nullptr;
    bool DisableNonViewColumns = true;
    bool NoCase = true;
    bool UsePictureForCase = false;
    bool MultipleColumns = true;
    bool UseSortColors = true;
    long HdrSortBackColorAsc = kHeaderBackground, ColSortBackColorAsc = kCellBackground;
    long HdrSortBackColorDec = kHeaderBackground, ColSortBackColorDec = kCellBackground;

    static constexpr int kPlainClick = 1;
    static constexpr int kShiftClick = 257;
    static constexpr int kCtrlClick = 513;
    static constexpr long kHeaderBackground = 0xA09E5F;   // 00BBGGRR
    static constexpr long kCellBackground = 0xE6D8AD;

private:
    void HeaderPressed(int column);
    void BuildOrder();
    std::string FieldName(int column) const;
    // Writes the headers onto the list: the initial texts, or `headers` where given.
    void ShowHeaders(const std::vector<std::string>& headers);
    void RestoreHeaders();
    rt::Control* List() const;

    rt::Window* window_ = nullptr;
};

}  // namespace core
