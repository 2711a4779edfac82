// The reduced client form: a client with its e-mail list saved in one transaction, its checks
// and what follows the commit.
#include "clients/forms/reduced_forms.h"

#include "clients/tests/clients_fixture.h"
#include "core/tests/rows_text.h"
#include "core/services/parameters.h"
#include "outside/datos/client_services.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/text.h"

namespace {

using scripted::run;

// Drives the reduced client form through whole edits and compares the tables before and after,
// since this form, unlike the contact form, does write. A test usually changes the stored client
// by SQL, fetches it into CLI, runs a script and reads the rows back as text. The fetch has to
// come after the SQL, because the form starts from the buffer. Clients 40 and 41 are both present
// so that each test can also show that the other one is left alone. GlobalResponse tells a saved
// form (1) from one given up (2).
class ReducedForm : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        for (const char* p : {"Cli_Mot_Pend_Aprob", "Cli_Mot_Pend_Clave", "Cli_Pregunt_Cont"})
            ASSERT_EQ(core::set_parameter(p, ""), "");
        execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (1, 'General')");
        // Condition 2 carries the card flag, which the payment test relies on; client 40 starts
        // with condition 1, so the other tests are not stopped by the card check.
        execute("INSERT INTO CBTES_COND_PAGO (ID_COND_PAGO, DESCRIPCION, FLAG_TARJETA, ACTIVO) VALUES "
                "(1, 'Contado', 0, 1), (2, 'Débito automático', 1, 1)");
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, APELLIDO, NOMBRE, ID_TIPO_CLI, EMAIL, CUIT, ACTIVO, "
                "ID_COND_PAGO, ID_MOTIVO_EST, TIPO_PERSONA) VALUES "
                "(40, 'Paz, Tomás', 'Paz', 'Tomás', 1, 'tomas@paz.com.ar', '20-12345678-6', 1, 1, 5, 'F'), "
                "(41, 'Otra', 'Otra', '', 1, '', '20-11111111-2', 1, 1, 0, 'J')");
        // Item 3 belongs to client 41 so that a number taken per client could be told from one
        // taken over the whole table.
        execute("INSERT INTO Clientes_Mails (ID_CLIENTE, ITEM, EMAIL) VALUES (40, 1, 'tpaz@trabajo.com.ar'), "
                "(40, 2, 'tomas.paz@club.org.ar'), (41, 3, 'otra@otra.com.ar')");
    }
    void fetch(int id) { fetch_client(id); }
    std::string emails() { return rows_text("SELECT ID_CLIENTE, ITEM, EMAIL FROM Clientes_Mails ORDER BY ID_CLIENTE, ITEM"); }
    std::string client(int id, const std::string& columns) {
        return rows_text("SELECT " + columns + " FROM Clientes WHERE ID_CLIENTE = " + std::to_string(id));
    }
};

TEST_F(ReducedForm, ANewClientIsSavedWithItsEmailLinesUnderItsNewId) {
    // Both tables are emptied so that the client number and the items have to start from 1 rather
    // than follow existing rows.
    execute("DELETE FROM Clientes");
    execute("DELETE FROM Clientes_Mails");
    const auto r = run(1,
                       "press ?Radio:Humana\ntype ?CLI:APELLIDO \"Gómez\"\ntype ?CLI:NOMBRE \"Ana\"\ntab ?Sheet 4\n"
                       "type ?CLI:EMAIL \"ana@gomez.com.ar\"\npress ?Agregar\ntype ?EIP:1 \"ana@trabajo.com.ar\"\nkey Enter\n"
                       "press ?Agregar\ntype ?EIP:1 \"ana@club.org.ar\"\nkey Enter\nsnapshot\npress ?Aceptar\n",
                       Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    // The snapshot precedes Aceptar, so the number is already on the form before the save; the
    // text is trimmed because the control pads it.
    EXPECT_EQ(std::string(rt::trim_left(shown(r, "?CLI:ID_CLIENTE")["text"].get<std::string>())), "1") << "the first client ever";
    // The name is joined from surname and first name, and the market, active flag and entry date
    // are filled in without being typed.
    EXPECT_EQ(client(1, "RAZON_SOCIAL, MERCADO, ACTIVO, SUBSTRING(FECHA_ALTA, 1, 10)"),
              "Gómez Ana I 1 " + rt::date_to_iso(rt::today()));
    EXPECT_EQ(emails(), "1 1 ana@trabajo.com.ar | 1 2 ana@club.org.ar") << "items apart, from 1";
}

// One save carries the three kinds of change. The edited line keeps item 1, item 2 disappears, and
// the added line gets 4 because client 41 already holds 3.
TEST_F(ReducedForm, AChangeWritesTheEmailLinesAddedChangedAndRemoved) {
    fetch(40);
    const auto r = run(2,
                       "tab ?Sheet 4\nselect ?ListEmails 1\npress ?Cambiar\ntype ?EIP:1 \"tomas@trabajo.com.ar\"\nkey Enter\n"
                       "select ?ListEmails 2\npress ?Borrar\npress ?Agregar\ntype ?EIP:1 \"tomas@casa.com.ar\"\nkey Enter\n"
                       "press ?Aceptar\n",
                       Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 1);
    EXPECT_EQ(emails(), "40 1 tomas@trabajo.com.ar | 40 4 tomas@casa.com.ar | 41 3 otra@otra.com.ar");
}

// Client 41 has no default e-mail. The three snapshots show it missing, without an at sign and
// complete: any text enables the list and its add button, but sending also needs the at sign.
TEST_F(ReducedForm, TheListFollowsTheDefaultEmailAndSendMailItsAtSign) {
    fetch(41);
    const auto r = run(2,
                       "tab ?Sheet 4\nsnapshot\ntype ?CLI:EMAIL \"otra\"\nsnapshot\ntype ?CLI:EMAIL \"otra@otra.com.ar\"\n"
                       "snapshot\npress ?EnviarMail\npress ?Cancelar\nanswer \"Sí\"\n",
                       Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 3u);
    // One entry for each snapshot, in the order they are taken.
    const struct {
        bool list_disabled, send_disabled;
    } expected[] = {{true, true}, {false, true}, {false, false}};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scripted::control(shots[i], "?ListEmails")["disabled"], expected[i].list_disabled);
        EXPECT_EQ(scripted::control(shots[i], "?Agregar")["disabled"], expected[i].list_disabled);
        EXPECT_EQ(scripted::control(shots[i], "?EnviarMail")["disabled"], expected[i].send_disabled);
    }
    EXPECT_EQ(shots[2]["title"], "Ficha del Cliente Otra");
    const auto opened = scripted::of_kind(r.events, "open_address");
    ASSERT_EQ(opened.size(), 1u);
    // Sending hands a mailto address to the system; the transcript records it as an opened
    // address.
    EXPECT_EQ(opened[0]["address"], "mailto:otra@otra.com.ar");
}

// The stored condition is one that needs card data. The save is refused with a message, and after
// the cancel the old name must still be in the table even though a new one was typed.
TEST_F(ReducedForm, ThePaymentConditionAsksForCardDataTheFormDoesNotShow) {
    execute("UPDATE Clientes SET ID_COND_PAGO = 2 WHERE ID_CLIENTE = 40");
    fetch(40);
    const auto r = run(2, "type ?CLI:RAZON_SOCIAL \"Cambiado\"\npress ?Aceptar\nanswer 1\npress ?Cancelar\nanswer \"Sí\"\n",
                       Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(messages(r)[0], "Debe configurar los datos de la tarjeta de crédito.");
    EXPECT_EQ(client(40, "RAZON_SOCIAL"), "Paz, Tomás");
}

// A repeated tax id is a warning, not a refusal. The first run saves client 41 with a tax id
// nobody else has and shows no message, which proves that the search leaves out the client being
// edited.
TEST_F(ReducedForm, ATaxIdOfAnotherClientWarnsAndTheClientIsStillSaved) {
    fetch(41);
    auto r = run(2, "press ?Aceptar\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty()) << "the client's own row does not count";
    execute("UPDATE Clientes SET CUIT = '20-12345678-6' WHERE ID_CLIENTE = 41");
    // Fetched again because the buffer still holds the tax id from before the update.
    fetch(41);
    r = run(2, "type ?CLI:RAZON_SOCIAL \"Otra SA\"\npress ?Aceptar\nanswer 1\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "El Cliente que esta intentando ingresar|ya existe en la Base de Datos. Verifíquelo."});
    EXPECT_EQ(client(41, "RAZON_SOCIAL"), "Otra SA");
}

// The checks of the full form's save that this form's fields can fail hold here too: the box,
// nothing stored, the focus on the control at fault. A CUIT stored with dashes is the same CUIT.
TEST_F(ReducedForm, AnEmptyKindOfPersonOrABadCuitDocumentIsRefusedAndADashedCuitWarns) {
    // The document type is linked to tax code 80, which makes the form check DOC_NRO as a CUIT.
    execute("INSERT INTO DOCUMENTOS_TIPOS (ID_TIPO_DOC, DESCRIPCION, ID_TRIBUTARIO, FLAG_ALFA) VALUES ('80', 'CUIT', '80', 0)");
    // The service corrects the last digit: the weighted sum of 2027654321 is 142, the remainder
    // 10, so the valid number ends in 1.
    const std::string valid = CUIT_VALIDAR("20276543210");
    // Replaces the last digit by 9, or by 0 when 9 is the right one, so the number is wrong
    // whatever the valid digit is. Here it becomes 20276543219.
    const std::string bad = valid.substr(0, 10) + (valid.back() == '9' ? "0" : "9");
    struct Case {
        std::string sql;
        std::string message;
        std::string focus;
    };
    const Case cases[] = {
        {"UPDATE Clientes SET TIPO_PERSONA = '' WHERE ID_CLIENTE = 40",
         "Atención: Debe especificar si es persona física o jurídica.", "?Radio:Humana"},   // the option's first radio
        {"UPDATE Clientes SET ID_TIPO_DOC = '80', DOC_NRO = " + bad + " WHERE ID_CLIENTE = 40",
         "Nro de CUIT inválido. Verifíquelo", "?CLI:DOC_NRO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        execute(c.sql);
        fetch(40);
        const auto r = run(2, "type ?CLI:RAZON_SOCIAL \"Cambiado\"\npress ?Aceptar\nanswer 1\nsnapshot\npress ?Cancelar\nanswer \"Sí\"\n",
                           Clientes_Ficha_Red);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r).front(), c.message);
        // The snapshot gives the focus as a control number, so the expected label is turned into
        // its number within the same snapshot.
        EXPECT_EQ(last_snapshot(r)["focus"], scripted::control(last_snapshot(r), c.focus)["number"]);
        EXPECT_EQ(client(40, "RAZON_SOCIAL"), "Paz, Tomás");
        // Puts the client right again; otherwise the missing kind of person would still be refused
        // in the next case, hiding the document check.
        execute("UPDATE Clientes SET TIPO_PERSONA = 'F', ID_TIPO_DOC = '', DOC_NRO = 0 WHERE ID_CLIENTE = 40");
    }
    // Client 40 stores the same number as 20-12345678-6, so the warning below appears only if the
    // dashes are ignored in the comparison.
    execute("UPDATE Clientes SET CUIT = '20123456786' WHERE ID_CLIENTE = 41");
    fetch(41);
    const auto r = run(2, "press ?Aceptar\nanswer 1\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "El Cliente que esta intentando ingresar|ya existe en la Base de Datos. Verifíquelo."});
}

// The row still says active although it has a leaving date. Accepting the form without typing
// anything sets the flag to 0 and passes the date and reason on to contract 10.
TEST_F(ReducedForm, AClientWithADeactivationDateEndsHisActiveContracts) {
    execute("UPDATE Clientes SET FECHA_BAJA = '2026-03-31 00:00:00', ID_MOTIVO_EST = 4 WHERE ID_CLIENTE = 40");
    execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO, ID_MOTIVO_EST) VALUES (10, 40, 1, 0), (20, 41, 1, 0)");
    fetch(40);
    const auto r = run(2, "press ?Aceptar\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(client(40, "ACTIVO"), "0");
    // The double space in the second row is the missing end date of contract 20, which remains
    // active.
    EXPECT_EQ(rows_text("SELECT ID_CONTRATO, ACTIVO, SUBSTRING(FECHA_HASTA, 1, 10), ID_MOTIVO_EST FROM Contratos ORDER BY 1"),
              "10 0 2026-03-31 4 | 20 1  0");
}

// The database refuses the new e-mail line, after the client's own fields have been edited too.
// Finding the old name and an empty address proves that the client's update was undone along with
// the line.
TEST_F(ReducedForm, AFailureWritingTheEmailLinesLeavesNeitherClientNorLine) {
    db.refuse_writes("BEFORE INSERT ON Clientes_Mails");
    execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO, ID_MOTIVO_EST) VALUES (10, 40, 1, 0)");
    fetch(40);
    // The answer 1 closes the failure message; the form is then still open with unsaved changes,
    // so cancelling needs the final confirmation.
    const auto r = run(2,
                       "type ?CLI:RAZON_SOCIAL \"Cambiado\"\ntab ?Sheet 2\n"
                       "type ?CLI:DIRECCION \"Calle 1\"\ntab ?Sheet 4\npress ?Agregar\ntype ?EIP:1 \"x@y.com\"\nkey Enter\n"
                       "press ?Aceptar\nanswer 1\npress ?Cancelar\nanswer \"Sí\"\n",
                       Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(client(40, "RAZON_SOCIAL, DIRECCION"), "Paz, Tomás ");
    EXPECT_EQ(emails(), "40 1 tpaz@trabajo.com.ar | 40 2 tomas.paz@club.org.ar | 41 3 otra@otra.com.ar");
}

// The first run touches nothing and closes without a question. The second edits only a line of the
// e-mail list, which is no field of the client record, so the form has to watch the list as well.
TEST_F(ReducedForm, CancellingAsksOnlyAfterAChange) {
    fetch(40);
    auto r = run(2, "press ?Cancelar\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    fetch(40);
    r = run(2, "tab ?Sheet 4\nselect ?ListEmails 1\npress ?Cambiar\ntype ?EIP:1 \"otro@x.com\"\nkey Enter\n"
               "press ?Cancelar\nanswer \"Sí\"\n",
            Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r).size(), 1u) << "changing only an e-mail line asks";
    EXPECT_EQ(emails(), "40 1 tpaz@trabajo.com.ar | 40 2 tomas.paz@club.org.ar | 41 3 otra@otra.com.ar");
}

// Client 40 carries reason 5, which the parameter names here as the one for pending approval. A
// wrong password ends the change with response 2 before the form opens.
TEST_F(ReducedForm, AClientPendingApprovalAsksThePasswordToChangeNotToView) {
    ASSERT_EQ(core::set_parameter("Cli_Mot_Pend_Aprob", "5"), "");
    ASSERT_EQ(core::set_parameter("Cli_Mot_Pend_Clave", "s3creto"), "");
    fetch(40);
    auto r = run(2, "type ?Clave \"otra\"\npress ?Aceptar\nanswer 1\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u) << "only the password box: the client never shows";
    fetch(40);
    r = run(6, "snapshot\npress ?Aceptar\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    // The one window opened here is the form itself, since viewing skips the password box; the
    // same count above stood for the box alone.
    EXPECT_EQ(scripted::of_kind(r.events, "open").size(), 1u);
}

// Listing user 7 for type 1 with only the viewing right makes the change request fail. The form
// closes by itself after the message, with no cancel in the script.
TEST_F(ReducedForm, NoRightOnTheClientsTypeClosesTheForm) {
    execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_VER) VALUES (1, 7, 1)");
    datos::set_current_user(7);
    fetch(40);
    const auto r = run(2, "answer 1\n", Clientes_Ficha_Red);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(messages(r), std::vector<std::string>{std::string(
                               "No tiene permisos para esta operación con este tipo de cliente / categoría.")});
}

// The run is given request 0, so the procedure itself has to ask for an insertion. With the
// parameter set to 1 the save is followed by the question about a contract; answering yes opens
// the contracts window, which ?Salir closes.
TEST_F(ReducedForm, TheNewClientProcedureOpensTheFormOnAnEmptyClientAndOffersItsContracts) {
    ASSERT_EQ(core::set_parameter("Cli_Pregunt_Cont", "1"), "");
    for (const char* p : {"Val_Contr_Facturado", "Val_Deuda_Desde", "Cont_Permit_CliInac", "Generar_CRM_Turnos",
                          "Contrato_Cuota_Agui", "Moneda_Nacional"})
        ASSERT_EQ(core::set_parameter(p, std::string(p) == "Cont_Permit_CliInac" ? "1" : ""), "");
    // Leftover data in the buffer: the first snapshot must show the name blank, so the procedure
    // has to clear CLI before opening the form.
    CLI.RAZON_SOCIAL = "resto de otro cliente";
    const auto r = run(0,
                       "snapshot\ntype ?CLI:RAZON_SOCIAL \"Nuevo SA\"\npress ?Radio:Juridica\npress ?Aceptar\nanswer \"Sí\"\n"
                       "press ?Salir\n",
                       CLIENTES_FICHA_RED_NUEVO);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(scripted::control(scripted::of_kind(r.events, "snapshot").front(), "?CLI:RAZON_SOCIAL")["text"], "");
    EXPECT_EQ(messages(r), (std::vector<std::string>{"¿Desea cargar un contrato al cliente?"}));
    bool contracts_opened = false;
    for (const core::Json& o : scripted::of_kind(r.events, "open"))
        if (o["title"] == "Contratos del Cliente") contracts_opened = true;
    EXPECT_TRUE(contracts_opened);
    // The highest stored client was 41, so the new one is looked for under 42.
    EXPECT_EQ(client(42, "RAZON_SOCIAL"), "Nuevo SA");
}

}  // namespace
