// The commercial, tax and payment handlers of the client form.
#include "clients/client_form/handlers_commercial.h"

#include "clients/client_form/tests/client_form_fixture.h"
#include "outside/datos/tables/client_children.h"
#include "outside/datos/tables/crm.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/kits/security.h"

namespace {

using namespace clients::client_form;

// Vouchers 1 and 2 belong to client 7, one with a CUIT and one without. Voucher 3 is client 8's
// and shows whether a rewrite reaches too far.
class CommercialHandlers : public ClientFormTest {
protected:
    void SetUp() override {
        ClientFormTest::SetUp();
        execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE, CUIT) VALUES (1, 7, '20123456780'), (2, 7, ''), (3, 8, '')");
    }
    // Reads the stored voucher straight from the database, so a change made just in a buffer would
    // not count.
    std::string cuit_of(int voucher) {
        return db.connection().first_row("SELECT CUIT FROM Cbtes WHERE ID_TRANS = ?", {std::int64_t{voucher}})[0].text();
    }
};

TEST_F(CommercialHandlers, TheTaxIdGoesIntoTheClientsVouchersOnlyWhenEverythingIsRight) {
    execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (5, 'Restringida')");
    // FLAG_CAMBIO 0 bars user 12 from category 5. The last case has the same user with category 1,
    // which has no such row, and goes through.
    execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_CAMBIO) VALUES (5, 12, 0)");
    // The last digit of a CUIT is a check digit. For 2012345678 the weights 5, 4, 3, 2, 7, 6, 5,
    // 4, 3, 2 add up to 148, which leaves 5 when divided by 11, and 11 - 5 = 6. So the number
    // ending in 6 is valid and the one ending in 7 is refused. A changed of -1 means that nothing
    // was rewritten.
    const struct {
        const char* cuit;
        int client, type, user;
        bool view_only;
        std::vector<std::string> boxes;
        long long changed;
    } cases[] = {
        {"", 7, 1, -1, false, {}, -1},
        {"20123456786", 7, 1, -1, true, {}, -1},   // a view-only form rewrites nothing
        {"20123456787", 7, 1, -1, false, {"Nro de cuit incorrecto."}, -1},
        {"20123456786", 1, 1, -1, false, {"Nro de cliente incorrecto"}, -1},
        {"20123456786", 7, 5, 12, false,
         {"No tiene permisos para esta operación con este tipo de cliente / categoría."}, -1},
        {"20123456786", 7, 1, 12, false, {"Proceso finalizado|Comprobantes actualizados: 2"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cuit) + " client " + std::to_string(c.client));
        // Every voucher starts blank in each case, so a CUIT found afterwards was written by this
        // call and not by an earlier case.
        execute("UPDATE Cbtes SET CUIT = ''");
        SSEC::set_current_user(c.user);
        CLI.clear();
        CLI.ID_CLIENTE = c.client, CLI.CUIT = c.cuit, CLI.ID_TIPO_CLI = static_cast<std::int16_t>(c.type);
        // No case expects 0, so a handler that was never reached cannot pass.
        long long changed = 0;
        const auto r = scripted::run(0, "", [&] { changed = update_vouchers_cuit(c.view_only); });
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(messages(r), c.boxes);
        const bool written = c.changed > 0;
        EXPECT_EQ(cuit_of(1), written ? c.cuit : "");
        EXPECT_EQ(cuit_of(2), written ? c.cuit : "");
        EXPECT_EQ(cuit_of(3), "");   // another client's voucher
    }
}

TEST_F(CommercialHandlers, AFailedRewriteIsToldAndChangesNoVoucher) {
    // A trigger refuses the second voucher: the first must not stay rewritten either.
    db.refuse_writes("BEFORE UPDATE ON Cbtes", "comprobante cerrado", "NEW.ID_TRANS = 2");
    CLI.clear();
    CLI.ID_CLIENTE = 7, CLI.CUIT = "20123456786", CLI.ID_TIPO_CLI = 1;
    long long changed = 0;
    const auto r = scripted::run(0, "", [&] { changed = update_vouchers_cuit(false); });
    // A failure gives -1, the same as a refusal, and not a count of 0.
    EXPECT_EQ(changed, -1);
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_EQ(messages(r)[0].rfind("No se actualizó el Nro. de Cuit en los comprobantes.|", 0), 0u);
    // Still the number the fixture stored: the vouchers are rewritten all together or not at all.
    EXPECT_EQ(cuit_of(1), "20123456780");
}

// Of the four register rows one is left. IIBBR is of type R and not a perception, NADA has no row
// among the types, and the last row is another CUIT's.
TEST_F(CommercialHandlers, TheRegisterGivesOnlyPerceptions) {
    execute("INSERT INTO CBTES_RETEN_TIPOS (ID_TIPO_RETEN, DESCRIPCION, TIPO) VALUES "
            "('IIBBP', 'Percepción IIBB', 'P'), ('IIBBR', 'Retención IIBB', 'R')");
    execute("INSERT INTO AR_Padron_IIBB (CUIT, ID_TIPO_RETEN, ALICUOTA, COEFICIENTE) VALUES "
            "('20123456786', 'IIBBP', 3.5, 0.12345), ('20123456786', 'IIBBR', 1, 1), "
            "('20123456786', 'NADA', 2, 1), ('30712345671', 'IIBBP', 9, 1)");
    // The types are looked up through this file, and no form is running here to open it.
    ASSERT_EQ(Access_CBTES_RETEN_TIPOS.Open(), 0);
    CLI.clear();
    CLI.ID_CLIENTE = 7, CLI.CUIT = "20123456786";
    std::vector<std::string> put;
    // The callback runs once for each accepted perception, while its values and the type's
    // description are in the buffers, so they are copied out at that moment. PORC shows four
    // decimals, so 3.5 reads 3.5000, and COEF shows five.
    perceptions_from_register([&] {
        put.push_back(std::string(CLIRET.ID_TIPO_RETEN) + " " + CLIRET.PORC.text() + " " +
                      CLIRET.COEF.text() + " " + std::string(CBTRETT.DESCRIPCION));
    });
    Access_CBTES_RETEN_TIPOS.Close();
    EXPECT_EQ(put, std::vector<std::string>{"IIBBP 3.5000 0.12345 Percepción IIBB"});
}

// The list starts with IIBBP at 1 and the register gives IIBBP at 3.5 and GAN at 2. The result
// must be two rows, not three: the listed IIBBP takes the new rate in its place and GAN is added
// after it.
TEST_F(CommercialHandlers, AValidatedPerceptionReplacesTheListedOneOfItsType) {
    execute("INSERT INTO CBTES_RETEN_TIPOS (ID_TIPO_RETEN, DESCRIPCION, TIPO) VALUES "
            "('IIBBP', 'Percepción IIBB', 'P'), ('GAN', 'Percepción Ganancias', 'P')");
    execute("INSERT INTO AR_Padron_IIBB (CUIT, ID_TIPO_RETEN, ALICUOTA, COEFICIENTE) VALUES "
            "('20123456786', 'IIBBP', 3.5, 0.5), ('20123456786', 'GAN', 2, 1)");
    // The register is searched by the client's CUIT, so it is stored before the fetch brings the
    // client into the buffer.
    execute("UPDATE Clientes SET CUIT = '20123456786' WHERE ID_CLIENTE = 7");
    execute("INSERT INTO Clientes_Reten (ID_CLIENTE, ID_TIPO_RETEN, PORC, COEF) VALUES (7, 'IIBBP', 1, 1)");
    fetch(7);
    const auto r = scripted::run(2, "tab ?CurrentTab 6\npress ?AGRPERCEP\nsnapshot\npress ?Cancel\nanswer \"Yes\"\n",
                                 Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 1u);
    const core::Json list = scripted::control(shots[0], "?CHILDLIST:3");
    ASSERT_EQ(list["rows"].size(), 2u) << list.dump();
    EXPECT_EQ(list["rows"][0][0], "IIBBP");
    EXPECT_NE(list["rows"][0][2].get<std::string>().find("3.5"), std::string::npos) << list.dump();
    EXPECT_EQ(list["rows"][1][0], "GAN");
}

// The last Cancel has no answer in the script, because neither cancelled window may leave the
// client changed. The empty message list proves that the form did not ask, and the card number
// stays 4509 although 4111 was typed in the editor.
TEST_F(CommercialHandlers, TheCardEditorAndTheTimetableFormCancelledChangeNothing) {
    execute("UPDATE Clientes SET TAR_NRO = '4509' WHERE ID_CLIENTE = 7");
    fetch(7);
    const auto r = scripted::run(2, "tab ?CurrentTab 5\npress ?EDITARTARJETA\ntype ?LOC:NUMERO \"4111\"\npress ?Cancelar\n"
                                    "press ?AGRHOR\npress ?CANCEL\nsnapshot\npress ?Cancel\n",
                                 Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    EXPECT_EQ(std::string(CLI.TAR_NRO), "4509");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(scripted::control(shots[0], "?CHILDLIST:5")["rows"].empty());
}

}  // namespace
