// The tabbed client picker on the desktop over the demo database: its two sheets of tabs, the
// clients listed, and a screenshot of it in the artefacts.
#include <QTableWidget>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/runtime/thread.h"

namespace {

using ClientPickerOnTheDesktop = deskwin::DemoPickersTest;

TEST_F(ClientPickerOnTheDesktop, TabbedPickerShowsItsSheetsAndTheClients) {
    const core::ExportEntry* e = core::find_export("CLIENTES:ELEGIR:TABS@F");
    ASSERT_NE(e, nullptr);
    auto done = pick(*e);
    desktop::WindowView* v = view("Elegir un Cliente");
    ASSERT_NE(v, nullptr);
    auto* list = static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), "?List")));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->rowCount(), 0) << "the demo database has clients";
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "picker-clients-tabs").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("tab ?CurrentTab 2", why)) << why;
    ASSERT_NE(v = view("Elegir un Cliente"), nullptr);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "picker-clients-tabs-filters").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), RequestCancelled);
}

}  // namespace
