// The client pickers on the aliases on the desktop over the demo database: the three share one
// window; each is photographed on its credential tab and answers the client chosen.
#include <atomic>
#include <memory>
#include <string>

#include "client_selection/pickers/alias_pickers.h"
#include "core/services/parameters.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/thread.h"

namespace {

using AliasPickersOnTheDesktop = deskwin::DemoPickersTest;

TEST_F(AliasPickersOnTheDesktop, EachOpensOnItsTabsAndLeavesTheChoiceInItsAlias) {
    ASSERT_EQ(core::set_parameter("Creden_Mifare", "1"), "");
    const struct {
        void (*picker)();
        const datos::TableDef* alias;
        const char* title;
        const char* shot;
    } cases[] = {
        {Clientes2_Elegir, &CLIENTES2, "Elegir un Cliente", "clients2-picker"},
        {Clientes_Titulares2_Elegir, &CLIENTES2, "Elegir un Cliente de Referencia", "holders2-picker"},
        {Clientes3_Elegir, &CLIENTES3, "Elegir un Cliente", "clients3-picker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // Both flags are shared with the thread by value: a failed ASSERT leaves the test body
        // early, and the thread may still write to them.
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto chosen = std::make_shared<std::atomic<int>>(0);
        // c is copied into the lambda too, as the loop's reference may be gone before the picker
        // returns.
        rt::start([done, chosen, c] {
            GlobalRequest = 4;
            c.picker();
            const std::string id = c.alias == &CLIENTES2 ? "CLI2:ID_CLIENTE" : "CLI3:ID_CLIENTE";
            // Stays 0 unless the picker answers 1, so the last check fails on a cancelled choice
            // as well as on an empty alias. The alias's buffer is read on the thread that ran the
            // picker, before done is raised.
            if (GlobalResponse == 1) *chosen = static_cast<int>(c.alias->buffer().find(id)->get().integer());
            *done = true;
        });
        desktop::WindowView* v = view(c.title);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(rest());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play("tab ?CurrentTab 12", why)) << why;
        ASSERT_TRUE(rest());
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), c.shot).empty());
        ASSERT_TRUE(deskwin::Player(*display).play("tab ?CurrentTab 1\nselect ?List 1\npress ?Elegir", why)) << why;
        // done is set after chosen, so once it reads true the number is final.
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
        EXPECT_GT(chosen->load(), 0);
    }
}

}  // namespace
