/*
 * Puts a second list on a picker's window and keeps it on the children of the row highlighted in
 * the first. The control is added to the window's declaration, Init binds a browse to it, Follow
 * rereads it when the parent key changes, and Close releases the table if Init opened it. Both
 * lists meet in the parent table's buffer: the range is taken from there, so it must hold the
 * right key before the queue is reset.
 */
#include "vouchers/pickers/items_list.h"

#include "outside/datos/table.h"
#include "reference/pickers/quick_window.h"

namespace vouchers {

void add_items_list(rt::WindowDecl& d, std::size_t index, std::string_view format, int height) {
    // Taken as a copy because the insert below may move the vector's elements.
    const rt::ControlDecl list = d.controls[index];
    const int below = list.y + list.height;
    pickers::make_room(d, below, height + 4);
    d.controls.insert(d.controls.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                      rt::list("?List:2").with_format(format).with_msg("Browsing Records").at(list.x, below + 4, list.width, height));
}

int ItemsList::control_of(reference::SelectBrowse& picker, std::string_view label) {
    const rt::Control* c = picker.procedure_window().find(label);
    return c ? c->number : 0;
}

void ItemsList::Init(reference::SelectBrowse& picker, int choose) {
    if (desc_.table->relate().Open() == 0) opened_ = true;
    for (const datos::TableDef* t : desc_.joins) view_.Join(*t);
    items_.SelectControl = choose;
    items_.Init(control_of(picker, desc_.list), view_, rows_, desc_.table->relate(), picker);
    items_.AddSortOrder(nullptr, *desc_.order);
    items_.AddRange(*desc_.range, desc_.table->relate(), desc_.parent->relate());
    items_.AddLocator(locator_);
    locator_.Init(0, *desc_.locator, false, items_);
    for (const datos::Field* f : desc_.fields) items_.AddField(*f);
}

void ItemsList::TakeRowHeight(reference::SelectBrowse& picker) {
    rt::Window& w = picker.procedure_window();
    if (rt::Control* c = w.control(items_.ListControl)) c->row_height = w.control(picker.list_control())->row_height;
}

void ItemsList::Follow(reference::SelectBrowse& picker, std::int64_t (*key)(), void (*no_row)()) {
    const int at = picker.procedure_window().control(picker.list_control())->selected;
    std::int64_t id = -1;
    if (picker.Queue.Records() > 0 && at > 0) {
        picker.BrowseList.UpdateViewRecord();
        id = key();
    }
    // The starting -2 differs from the -1 of an empty picker, so even then the first call runs
    // no_row and resets the list.
    if (id == items_of_) return;
    items_of_ = id;
    if (id < 0) no_row();
    items_.ResetQueue(classlib::kResetDone);
}

void ItemsList::Close() {
    if (opened_) desc_.table->relate().Close();
    opened_ = false;
}

}  // namespace vouchers
