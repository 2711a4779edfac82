#pragma once
// A second list on a picker's window: the rows of a child table ranged on the row highlighted in
// the picker's own list, read again whenever the highlight moves to another row.
#include <cstdint>
#include <string_view>
#include <vector>

#include "outside/classlib/browse.h"
#include "outside/classlib/locators.h"
#include "outside/datos/view_manager.h"
#include "reference/families/select_browse.h"

namespace vouchers {

// Puts the items' list "?List:2" (its format, `height` high) under the control at `index` of the
// window (the picker's list), moving what stands below it down.
void add_items_list(rt::WindowDecl& d, std::size_t index, std::string_view format, int height);

struct ItemsListDesc {
    const datos::TableDef* table = nullptr;    // the child rows
    const datos::TableDef* parent = nullptr;   // the picker's table, whose buffer holds the highlighted row
    std::vector<const datos::TableDef*> joins{};
    std::string_view list;                     // the second list control
    const datos::Key* order = nullptr;
    const datos::Field* range = nullptr;       // the child's field equal to the parent's key
    const datos::Field* locator = nullptr;
    std::vector<const datos::Field*> fields{};
};

class ItemsList {
public:
    explicit ItemsList(const ItemsListDesc& desc) : desc_(desc), view_(*desc.table) {}
    ItemsList(const ItemsList&) = delete;
    ItemsList& operator=(const ItemsList&) = delete;

    // In the picker's InitBrowse, after its own; `choose` is the control that chooses on this list, 0 for none.
    void Init(reference::SelectBrowse& picker, int choose = 0);
    // In the picker's BeforeRegistration: the rows as high as the picker's.
    void TakeRowHeight(reference::SelectBrowse& picker);
    // After the picker's list is shown: the highlighted row's key (`key` reads it once the row is
    // in the buffers); with none, `no_row` puts a key no parent has into the parent's buffer.
    void Follow(reference::SelectBrowse& picker, std::int64_t (*key)(), void (*no_row)());
    // In the picker's BeforeKill.
    void Close();

private:
    static int control_of(reference::SelectBrowse& picker, std::string_view label);

    const ItemsListDesc& desc_;
    datos::ViewManager view_;
    classlib::BrowseQueue rows_;
    classlib::BrowseClass items_;
    classlib::StepLocatorClass locator_;
    bool opened_ = false;
    std::int64_t items_of_ = -2;   // the parent key whose rows are listed; -1 none
};

}  // namespace vouchers
