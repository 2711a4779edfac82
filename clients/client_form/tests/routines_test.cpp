// The client form's routines over the client buffer.
#include "clients/client_form/routines.h"

#include "clients/tests/clients_fixture.h"
#include "core/tests/scripted_display.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/personal.h"

namespace {

using namespace clients::client_form;

// Calls the form's routines directly on the shared buffer CLI, with no form open. Each test fills
// the buffer, calls a routine and reads the outcome from the same buffer, so what one call leaves
// there is the input of the next. Tests that need stored rows insert them first, open the file
// objects before the call and close them at the end. Answers to a routine's questions are queued
// on a ScriptedDisplay beforehand.
class FormRoutines : public ClientsTest {};

TEST_F(FormRoutines, BusinessNameFollowsThePersonAndKeepsACompanysOwn) {
    const struct {
        const char *type, *surname, *name, *typed, *expected;
    } cases[] = {
        {"F", "Gómez", "Luis", "Cualquiera", "Gómez Luis"},   // a person's is always composed
        {"F", "", "", "Cualquiera", "Cualquiera"},
        {"F", "Gómez", "", "", "Gómez"},
        {"J", "Gómez", "Luis", "Gómez Hnos. S.A.", "Gómez Hnos. S.A."},
        {"J", "Gómez", "Luis", "", "Gómez Luis"},
        {"J", "", "", "", ""},
    };
    // For type F the surname and name replace the typed text, which survives only when both are
    // empty. For type J the typed text wins and the names fill it only when it is blank. A lone
    // surname gives "Gómez", with no trailing space.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.typed);
        CLI.clear();
        CLI.TIPO_PERSONA = c.type, CLI.APELLIDO = c.surname, CLI.NOMBRE = c.name, CLI.RAZON_SOCIAL = c.typed;
        compose_business_name();
        EXPECT_EQ(std::string(CLI.RAZON_SOCIAL), c.expected);
    }
}

TEST_F(FormRoutines, CopyingTheReferencesDataTwiceAppendsItsPhonesTwice) {
    execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, DIRECCION, ID_LOCALIDAD, TELEFONO, FAX, TEL_MOVIL, EMAIL, "
            "ID_VENDEDOR, ID_COND_PAGO, LATITUD) VALUES (7, 'Titular', 'Av. Siempre Viva 742', 12, '4444-5555', '', "
            "'+5491122223333', 'titular@example.com', 'V01', 3, -34.6037222)");
    ASSERT_EQ(Access_CLIENTES2.Open(), 0);
    CLI.clear();
    CLI.ID_CLIENTE_REF = 7;
    CLI.TELEFONO = "4111-2222";
    CLI.EMAIL = "propio@example.com";
    ASSERT_TRUE(copy_reference_data());
    // The second call starts from the first one's result: "4111-2222 4444-5555" gains "4444-5555"
    // again, while the e-mail and the address are replaced and so stay the same.
    ASSERT_TRUE(copy_reference_data());
    EXPECT_EQ(std::string(CLI.TELEFONO), "4111-2222 4444-5555 4444-5555");
    EXPECT_EQ(std::string(CLI.EMAIL), "titular@example.com");
    EXPECT_EQ(std::string(CLI.DIRECCION), "Av. Siempre Viva 742");
    EXPECT_EQ(CLI.ID_LOCALIDAD, 12);
    EXPECT_EQ(std::string(CLI.ID_VENDEDOR), "V01");
    // Compared as text, so all seven decimals must survive the copy.
    EXPECT_EQ(CLI.LATITUD.text(), "-34.6037222");
    CLI.ID_CLIENTE_REF = 404;   // not stored: nothing is copied
    CLI.DIRECCION = "Otra";
    EXPECT_FALSE(copy_reference_address());
    EXPECT_EQ(std::string(CLI.DIRECCION), "Otra");
    Access_CLIENTES2.Close();
}

TEST_F(FormRoutines, APlanOffersItsCollectorOnlyWhenItHasOne) {
    execute("INSERT INTO TAB_PLANOS (PLANO_NRO, PLANO_MATRIZ, ID_COBRADOR) VALUES ('P1', 'M1', ''), ('P2', 'M2', 'C9')");
    execute("INSERT INTO VENDEDORES (ID_VENDEDOR, DESCRIPCION, ACTIVO) VALUES ('C9', 'Cobrador Norte', 1)");
    ASSERT_EQ(Access_TAB_PLANOS.Open(), 0);
    ASSERT_EQ(Access_VENDEDORES2.Open(), 0);
    ScriptedDisplay display;
    CLI.clear();
    TPL.clear();
    // Only the plan's number is set after the clear, so M1 has to come from the stored row.
    TPL.PLANO_NRO = "P1";
    take_plan(false, false);
    EXPECT_EQ(std::string(CLI.PLANO_MATRIZ), "M1");
    EXPECT_TRUE(display.messages.empty());
    TPL.PLANO_NRO = "P2";
    display.answer(rt::kButtonYes);
    // The first argument picks the target: true fills PLANO_MATRIZ_COB, false fills PLANO_MATRIZ.
    take_plan(true, false);
    EXPECT_EQ(std::string(CLI.PLANO_MATRIZ_COB), "M2");
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(display.messages[0].text, "Desea asignar el cobrador Cobrador Norte");
    EXPECT_EQ(std::string(CLI.ID_COBRADOR), "C9");
    CLI.ID_COBRADOR = "C1";   // another collector: asked apart, and No keeps it
    display.answer(rt::kButtonNo);
    take_plan(false, false);
    EXPECT_EQ(display.messages.back().text, "Desea asignar el nuevo cobrador");
    EXPECT_EQ(std::string(CLI.ID_COBRADOR), "C1");
    Access_VENDEDORES2.Close();
    Access_TAB_PLANOS.Close();
}

}  // namespace
