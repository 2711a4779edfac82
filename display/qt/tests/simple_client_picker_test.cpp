// The simple client picker on the desktop over the demo database: a search by name, photographed.
#include <atomic>
#include <memory>
#include <string>

#include "client_selection/pickers/simple_picker.h"
#include "core/services/parameters.h"
#include "display/qt/tests/support.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

class SimplePickerOnTheDesktop : public deskwin::DesktopTest {
protected:
    TempDb db{host::create_demo_database};
};

TEST_F(SimplePickerOnTheDesktop, ASearchByNameShowsItsClientsAndTheChoiceIsLeftInTheBuffer) {
    // The parameter is stored before the picker's thread starts; an empty string from
    // set_parameter means that there was no error.
    ASSERT_EQ(core::set_parameter("Fam_CuotasSoc", "1"), "");
    const std::string name = std::string(rt::clip(db.connection().first_row(
        "SELECT RAZON_SOCIAL FROM Clientes WHERE ID_CLIENTE = 2")[0].text()));
    ASSERT_FALSE(name.empty());
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto chosen = std::make_shared<std::atomic<int>>(0);
    rt::start([done, chosen] {
        GlobalRequest = 4;
        Clientes_Elegir_Simple();
        // The client is read on the picker's own thread as soon as it returns, and stored before
        // done is set, so a test that sees done as true also sees the final number. Without a
        // choice it stays 0.
        if (GlobalResponse == 1) *chosen = CLI.ID_CLIENTE;
        *done = true;
    });
    desktop::WindowView* v = view("Elegir un Cliente");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(rest());
    std::string why;
    // Six characters at most are searched for; a shorter name is used whole.
    ASSERT_TRUE(deskwin::Player(*display).play("type ?Loc:Dato \"" + name.substr(0, 6) + "\"\npress ?Buscar", why)) << why;
    ASSERT_TRUE(rest());
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "simple-client-picker").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Elegir", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
    // The test selects no row itself, so it asks for some client and not for client 2.
    EXPECT_GT(chosen->load(), 0);
}

}  // namespace
