// The form's pattern entries (the mobile number and the two tax ids) as a person meets them: what
// they show for what is stored, typed or imported, and what Aceptar then stores.
#include <filesystem>
#include <fstream>

#include "clients/client_form/tests/client_form_fixture.h"

namespace {

using scripted::run;

class PatternEntries : public ClientFormTest {
protected:
    void SetUp() override {
        ClientFormTest::SetUp();
        quiet_save_parameters();
        execute("UPDATE Clientes SET SEXO = 'M' WHERE ID_CLIENTE = 7");
    }
    // An XML file of the test's folder holding one client's mobile number.
    static std::string xml_with_mobile(const std::string& name, const std::string& mobile) {
        const std::string path = (std::filesystem::current_path() / name).string();
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Clientes><Cliente><Apellido>Paz</Apellido>"
                               "<Tel_Movil>" + mobile + "</Tel_Movil></Cliente></Clientes>\n";
        return path;
    }
};

TEST_F(PatternEntries, ShowWhatIsStoredTypedOrImportedAndAceptarStoresIt) {
    const std::string imported = xml_with_mobile("movil.xml", "+5492214445555");
    const std::string imported_digits = xml_with_mobile("movil_20.xml", "54922144455556667778");
    const struct {
        const char* column;
        const char* label;
        const char* stored;
        std::string steps;   // what the person does before Aceptar
        const char* shown;
        const char* saved;
    } cases[] = {
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "+5491155550000", "", "+5491155550000", "+5491155550000"},
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "1155550000", "", "1155550000", "1155550000"},
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "", "", "", ""},
        // Another field changed: the mobile number, untouched, keeps what it holds.
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "1155550000", "type ?CLI:EMAIL \"tomas@example.com\"\n", "1155550000",
         "1155550000"},
        // Typed as the hint beside it shows.
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "", "type ?CLI:TEL_MOVIL \"+54 9 11 2222 22222\"\n", "+54 9 11 2222 22222",
         "+54 9 11 2222 22222"},
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "1155550000", "type ?CLI:TEL_MOVIL \"+5491155550000\"\n", "+5491155550000",
         "+5491155550000"},
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "", "type ?CLI:TEL_MOVIL \"\"\n", "", ""},
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "1155550000", "press ?XMLIMPORT\nfile \"" + imported + "\"\n", "+5492214445555",
         "+5492214445555"},
        {"TEL_MOVIL", "?CLI:TEL_MOVIL", "", "press ?XMLIMPORT\nfile \"" + imported_digits + "\"\n",
         "54922144455556667778", "54922144455556667778"},
        {"CUIT", "?CLI:CUIT", "20123456786", "", "20-12345678-6", "20123456786"},
        // Written with dashes by another program: shown as it is and kept while untouched.
        {"CUIT", "?CLI:CUIT", "20-12345678-6", "", "20-12345678-6", "20-12345678-6"},
        {"CUIT", "?CLI:CUIT", "", "type ?CLI:CUIT \"20-12345678-6\"\n", "20-12345678-6", "20123456786"},
        {"TAR_CUIT", "?CLI:TAR_CUIT", "201234567860", "", "201234567860", "201234567860"},   // too long for it
        {"TAR_CUIT", "?CLI:TAR_CUIT", "", "type ?CLI:TAR_CUIT \"30712345671\"\n", "30-71234567-1", "30712345671"},
    };
    for (const auto& c : cases) {
        execute(std::string("UPDATE Clientes SET ") + c.column + " = ? WHERE ID_CLIENTE = 7", {std::string(c.stored)});
        fetch(7);
        const auto r = run(ChangeRecord, c.steps + "snapshot\npress ?OK\n", Clientes_Ficha);
        const std::string at = std::string(c.column) + " stored \"" + c.stored + "\" after: " + c.steps;
        ASSERT_EQ(r.failure, "") << at;
        EXPECT_EQ(messages(r), std::vector<std::string>{}) << at;
        EXPECT_EQ(GlobalResponse, RequestCompleted) << at;
        EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").at(0), c.label)["text"], c.shown) << at;
        EXPECT_EQ(stored(c.column), c.saved) << at;
    }
}

}  // namespace
