// Opening the client form in each request, and by id.
#include "clients/client_form/tests/client_form_fixture.h"
#include "outside/datos/globals.h"

namespace {

using scripted::run;

class Opening : public ClientFormTest {};

TEST_F(Opening, EveryControlOfTheWindowIsBoundToAVariableThatExists) {
    rt::Window w(resources::CLIENTES_FICHA, "Clientes:Ficha");
    std::string local;
    rt::VarUse<std::string> use(local);
    for (const char* name : {"LOC:EDAD", "LOC:LOCATOR"}) w.bind(name, &use);
    w.bind_controls();
    for (int n = w.first_control(); n && n <= w.last_control(); ++n) {
        if (const rt::Control* c = w.control(n); c && !c->use_name.empty()) {
            EXPECT_NE(c->use, nullptr) << c->label << " uses " << c->use_name;
        }
    }
}

TEST_F(Opening, AClientOpensWithItsDescriptionsLookedUp) {
    fetch(7);
    const auto r = run(6, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const core::Json shot = last_snapshot(r);
    ASSERT_FALSE(shot.is_null());
    EXPECT_EQ(shown(r, "?CLI:RAZON_SOCIAL:2")["text"], "Paz, Tomás");
    EXPECT_EQ(shown(r, "?DOCTIP:DESCRIPCION:2")["text"], "DNI");
}

TEST_F(Opening, EachRequestShowsItsStatusTextAndItsIdentityTab) {
    struct Case {
        std::uint8_t request;
        const char* status;
        bool ok_shown;
    };
    for (const Case& c : {Case{1, "Agregando un Registro", true}, Case{2, "Cambiando un Registro", true},
                          Case{6, "Ver Registro", false}}) {
        SCOPED_TRACE(c.request);
        fetch(7);
        const auto r = run(c.request, "snapshot\npress ?Cancel\n", Clientes_Ficha);
        ASSERT_EQ(r.failure, "");
        const core::Json shot = last_snapshot(r);
        EXPECT_EQ(shot["status"]["1"], c.status);
        EXPECT_EQ(!shown(r, "?OK")["hidden"].get<bool>(), c.ok_shown);
        EXPECT_FALSE(shown(r, "?TAB:PERSONA")["hidden"].get<bool>());
        EXPECT_TRUE(shown(r, "?TAB:EMPRESA")["hidden"].get<bool>());
        EXPECT_EQ(GlobalResponse, 2);
    }
}

TEST_F(Opening, AnEmptySexOpensAsNotSpecified) {
    fetch(7);
    const auto r = run(2, "snapshot\npress ?Cancel\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(std::string(CLI.SEXO), "N");
}

TEST_F(Opening, ByIdTrimsTheTextAndOpensNothingForNoClient) {
    auto r = run(0, "snapshot\npress ?Cancel\n", [] { Clientes_Cambiar(" 7 "); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u);
    r = run(0, "", [] { Clientes_Cambiar("siete"); });
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(scripted::of_kind(r.events, "open").empty());
    r = run(0, "", [] { Clientes_Cambiar("  "); });
    EXPECT_TRUE(scripted::of_kind(r.events, "open").empty());
}

}  // namespace
