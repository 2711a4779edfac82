// Saving a client from the form: a new one with its lists, a change of one with its lists, a save
// that a check refuses, and a failure at any write of the save, which leaves nothing behind.
#include "clients/client_form/checks.h"
#include "clients/client_form/tests/client_form_fixture.h"
#include "core/tests/rows_text.h"
#include "outside/datos/client_services.h"
#include "outside/kits/security.h"

#include <algorithm>

namespace {

using scripted::run;

// Saves clients through the real form: a script types, presses buttons and answers boxes, and the
// test then reads the messages, the response and the tables. SetUp gives client 7 a line in each
// list, an open voucher and an extra field, so a change has something to update, add to and
// remove. The tests that must write nothing take stored_state() before the run and compare it
// afterwards. The scripts are shared, so the failure tests stop the very saves that the success
// tests prove complete.
class ClientSave : public ClientFormTest {
protected:
    void SetUp() override {
        ClientFormTest::SetUp();
        quiet_save_parameters();
        execute("INSERT INTO CBTES_RETEN_TIPOS (ID_TIPO_RETEN, DESCRIPCION, TIPO) VALUES ('IIBB', 'Ingresos Brutos', 'P'), "
                "('GAN', 'Ganancias', 'R')");
        execute("INSERT INTO VENDEDORES (ID_VENDEDOR, DESCRIPCION, ACTIVO) VALUES ('V1', 'Vendedora Uno', 1)");
        execute("INSERT INTO TAB_MOTIVOS_EST (ID_MOTIVO_EST, DESCRIPCION) VALUES (2, 'Falta de pago')");
        // The check at step 6 refuses a person without a sex, so client 7 is given one here.
        execute("UPDATE Clientes SET SEXO = 'M' WHERE ID_CLIENTE = 7");
        // Client 7's lists as stored.
        execute("INSERT INTO Clientes_Mails (ID_CLIENTE, ITEM, EMAIL) VALUES (7, 1, 'tomas@example.com'), "
                "(30, 4, 'otro@example.com')");
        // The line that the change script deletes.
        execute("INSERT INTO Clientes_Reten (ID_CLIENTE, ID_TIPO_RETEN, PORC, COEF) VALUES (7, 'GAN', 2.5, 1)");
        execute("INSERT INTO Clientes_Adherentes (ID_CLIENTE, ID_ADHERENTE, RAZON_SOCIAL, APELLIDO, NOMBRE, ACTIVO) "
                "VALUES (7, 1, 'Paz Ana', 'Paz', 'Ana', 1)");
        execute("INSERT INTO Clientes_Vend (ID_CLIENTE, ID_VENDEDOR) VALUES (7, 'V1')");
        // V2 is not yet among client 7's sellers; the change script adds it.
        execute("INSERT INTO VENDEDORES (ID_VENDEDOR, DESCRIPCION, ACTIVO) VALUES ('V2', 'Vendedor Dos', 1)");
        execute("INSERT INTO Clientes_Horarios_Cob (ID_CLIENTE, ITEM, LUNES, DESDE, HASTA, ID_MES_TRAMO) VALUES "
                "(7, 1, 1, '1900-01-01 09:00:00', '1900-01-01 12:00:00', 0)");
        // An open voucher with a blank e-mail, so the address that a save writes to it is plain to
        // see.
        execute("INSERT INTO Cbtes (ID_TRANS, ID_CLIENTE, ID_ESTADO_CBTE, EMAIL) VALUES (1, 7, 1, '')");
        execute("INSERT INTO XCAMPOS (ENTIDAD, ID_CAMPO, DESCRIPCION, REQUERIDO, ID_TIPO_CLI) VALUES "
                "('CLIENTE', 1, 'Legajo', 0, 0)");
        execute("INSERT INTO XCAMPOS_VALORES (ENTIDAD, ID_ENTIDAD, ID_CAMPO, VALOR) VALUES ('CLIENTE', 7, 1, 'L-7')");
    }

    // What the client and its lists hold in the database, as one text per table.
    std::vector<std::string> stored_state() {
        std::vector<std::string> out;
        // Each row is joined into one text and sorted by it, so two snapshots compare equal
        // whatever order the rows come in. Joining NULL with || gives NULL and would lose the
        // whole row's text, hence the COALESCE around the e-mails. A table that the save starts to
        // write needs a query here, or the tests that expect nothing written would not notice it.
        for (const char* sql :
             {"SELECT ID_CLIENTE || '|' || RAZON_SOCIAL || '|' || COALESCE(EMAIL, '') FROM Clientes ORDER BY 1",
              "SELECT ID_CLIENTE || '|' || ITEM || '|' || EMAIL FROM Clientes_Mails ORDER BY 1",
              "SELECT ID_CLIENTE || '|' || ID_TIPO_RETEN || '|' || PORC FROM Clientes_Reten ORDER BY 1",
              "SELECT ID_CLIENTE || '|' || ID_ADHERENTE || '|' || RAZON_SOCIAL FROM Clientes_Adherentes ORDER BY 1",
              "SELECT ID_CLIENTE || '|' || ID_VENDEDOR FROM Clientes_Vend ORDER BY 1",
              "SELECT ID_CLIENTE || '|' || ID_TIPO_RETEN FROM Clientes_Reten_Exclusiones ORDER BY 1",
              "SELECT ID_CLIENTE || '|' || ITEM FROM Clientes_Horarios_Cob ORDER BY 1",
              "SELECT ID_ENTIDAD || '|' || VALOR FROM XCAMPOS_VALORES ORDER BY 1",
              "SELECT ID_TRANS || '|' || COALESCE(EMAIL, '') FROM Cbtes ORDER BY 1"}) {
            out.push_back(rows_text(sql));
        }
        return out;
    }
};

// Stops short of pressing OK, so a test can add steps before the save. The names and the sex are
// entered in the ":2" controls, those of the Persona tab. Each list line is typed in place and
// closed with Enter: one e-mail, one retention and one seller.
constexpr const char* kNewClient =
    "type ?CLI:APELLIDO:2 \"Gómez\"\n"
    "type ?CLI:NOMBRE:2 \"Luis\"\n"
    "press ?CLI:SEXO:Radio1:2\n"
    "type ?CLI:EMAIL \"luis@example.com\"\n"
    "press ?INSERTCHILDBUTTON\ntype ?EIP:1 \"luis.gomez@example.com\"\nkey Enter\n"
    "press ?INSERTCHILDBUTTON:3\ntype ?EIP:1 \"IIBB\"\nkey Enter\n"
    "press ?INSERTCHILDBUTTON:4\ntype ?EIP:1 \"V1\"\nkey Enter\n";

TEST_F(ClientSave, ANewClientIsNumberedInItsSaveAndItsLinesCarryTheNumber) {
    // No record is fetched for an insert, so the buffer is emptied to keep an earlier client's
    // data out of the form.
    CLI.clear();
    const auto r = run(InsertRecord, std::string(kNewClient) + "press ?OK\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), std::vector<std::string>{});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(stored("RAZON_SOCIAL || '|' || SEXO || '|' || MERCADO || '|' || ACTIVO", 8), "Gómez Luis|M|I|1");
    EXPECT_EQ(db.connection().first_row("SELECT EMAIL FROM Clientes_Mails WHERE ID_CLIENTE = 8")[0].text(),
              "luis.gomez@example.com");
    // E-mail lines are numbered across all clients: client 30 holds item 4, so this one is 5
    // although it is the first of client 8.
    EXPECT_EQ(db.connection().first_row("SELECT ITEM FROM Clientes_Mails WHERE ID_CLIENTE = 8")[0].integer(), 5);
    EXPECT_EQ(db.connection().first_row("SELECT COUNT(*) FROM Clientes_Reten WHERE ID_CLIENTE = 8 AND "
                                        "ID_TIPO_RETEN = 'IIBB'")[0].integer(), 1);
    EXPECT_EQ(db.connection().first_row("SELECT COUNT(*) FROM Clientes_Vend WHERE ID_CLIENTE = 8")[0].integer(), 1);
    // No row may be left under the number 0 that the new client had before its save.
    EXPECT_EQ(db.connection().first_row("SELECT COUNT(*) FROM Clientes WHERE ID_CLIENTE = 0")[0].integer(), 0);
    EXPECT_EQ(GLO.ID_CLIENTE.get(), 8);
}

// A change that writes every table the save writes: the client row (and its columns stored as
// NULL), the extra fields, the open voucher's e-mail, and each list's lines changed, added and
// removed, the contact and the timetable through their own forms.
constexpr const char* kChangeEverything =
    "type ?CLI:EMAIL \"tomas.paz@example.com\"\n"
    "select ?CHILDLIST 1\npress ?CHANGECHILDBUTTON\ntype ?EIP:1 \"tpaz@example.com\"\nkey Enter\n"
    "press ?INSERTCHILDBUTTON\ntype ?EIP:1 \"paz.tomas@example.com\"\nkey Enter\n"
    "select ?CHILDLIST:3 1\npress ?DELETECHILDBUTTON:3\n"
    "select ?CHILDLIST:4 1\npress ?CHILDWINDOWBUTTON\ntype ?CADE:RAZON_SOCIAL \"Paz Ana María\"\npress ?Aceptar\n"
    "select ?CHILDLIST:5 1\npress ?CHILDWINDOWBUTTON:2\npress ?CHC:MARTES\npress ?OK:2\n"
    "press ?INSERTCHILDBUTTON:4\ntype ?EIP:1 \"V2\"\nkey Enter\n"
    "press ?OK\n";

TEST_F(ClientSave, AChangeWritesTheClientAndEveryListInOneSave) {
    // A change works on the record in the buffer, so client 7 is loaded before the form runs.
    fetch(7);
    const auto r = run(ChangeRecord, kChangeEverything, Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), std::vector<std::string>{});
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // The edited line keeps its item 1. The added one gets 5, because item 4 belongs to client 30.
    EXPECT_EQ(rows_text("SELECT ITEM, EMAIL FROM Clientes_Mails WHERE ID_CLIENTE = 7 ORDER BY ITEM"),
              "1 tpaz@example.com | 5 paz.tomas@example.com");
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Clientes_Reten WHERE ID_CLIENTE = 7"), "0");
    EXPECT_EQ(rows_text("SELECT ID_ADHERENTE, RAZON_SOCIAL FROM Clientes_Adherentes WHERE ID_CLIENTE = 7"),
              "1 Paz Ana María");
    // Monday was stored and Tuesday ticked in the timetable's form; saving one day must not clear
    // the other.
    EXPECT_EQ(rows_text("SELECT LUNES, MARTES FROM Clientes_Horarios_Cob WHERE ID_CLIENTE = 7"), "1 1");
    EXPECT_EQ(rows_text("SELECT ID_VENDEDOR FROM Clientes_Vend WHERE ID_CLIENTE = 7 ORDER BY 1"), "V1 | V2");
    EXPECT_EQ(rows_text("SELECT EMAIL FROM Cbtes WHERE ID_TRANS = 1"), "tomas.paz@example.com");
    EXPECT_EQ(rows_text("SELECT ID_PAIS_COB IS NULL FROM Clientes WHERE ID_CLIENTE = 7"), "1");
    // The script does not touch this field, yet the save inserts its value again, as the trigger
    // on XCAMPOS_VALORES in the next test shows. It has to come back unchanged.
    EXPECT_EQ(rows_text("SELECT VALOR FROM XCAMPOS_VALORES WHERE ID_ENTIDAD = 7"), "L-7");
}

TEST_F(ClientSave, AFailureAtAnyWriteOfTheSaveLeavesNothingBehind) {
    // Each trigger stops one write of the script above and lets the ones before it through, so the
    // save fails at a different point each time. An UPDATE OF trigger fires when the statement
    // sets that column, even to the same value, so the first case works although nobody types a
    // business name. The WHEN clause in the second lets the ordinary row update pass and stops
    // only the one that stores NULL. A write added to the save needs a row here and a step in the
    // script that causes it.
    const struct {
        const char* write;
        const char* trigger;   // fires on that write only
    } cases[] = {
        {"the client row", "BEFORE UPDATE OF RAZON_SOCIAL ON Clientes"},
        {"the columns stored as NULL", "BEFORE UPDATE OF ID_PAIS_COB ON Clientes WHEN NEW.ID_PAIS_COB IS NULL"},
        {"the extra fields", "BEFORE INSERT ON XCAMPOS_VALORES"},
        {"the open vouchers' e-mail", "BEFORE UPDATE ON Cbtes"},
        {"a changed e-mail line", "BEFORE UPDATE ON Clientes_Mails"},
        {"a new e-mail line", "BEFORE INSERT ON Clientes_Mails"},
        {"a removed retention", "BEFORE DELETE ON Clientes_Reten"},
        {"a contact changed in its form", "BEFORE UPDATE ON Clientes_Adherentes"},
        {"a timetable changed in its form", "BEFORE UPDATE ON Clientes_Horarios_Cob"},
        {"a new seller", "BEFORE INSERT ON Clientes_Vend"},
    };
    // Taken once for all the cases: each must return the database to this same state, which is
    // also what lets the next case start from it.
    const std::vector<std::string> before = stored_state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        db.refuse_writes(c.trigger, "disco lleno");
        // Loaded again for each case, since the previous run left its typed values in the buffer.
        fetch(7);
        // The failed save leaves the form open with its changes, so the script goes on to cancel
        // and answers Yes to the question that follows.
        const auto r = run(ChangeRecord, std::string(kChangeEverything) + "press ?Cancel\nanswer \"Yes\"\n",
                           Clientes_Ficha);
        EXPECT_EQ(r.failure, "");
        const std::vector<std::string> shown = messages(r);
        ASSERT_FALSE(shown.empty());
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix. The reason given by the database comes after it in the same box.
        EXPECT_EQ(shown.front().rfind("No se pudo grabar el registro.|", 0), 0u) << shown.front();
        EXPECT_NE(shown.front().find("disco lleno"), std::string::npos) << shown.front();
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_EQ(stored_state(), before);
        // Lifts the refusal so that the next case is stopped by its own trigger alone.
        db.allow_writes();
    }
}

// Contacts and timetables come from their own forms; a new client's carry the number it gets.
TEST_F(ClientSave, ANewClientsContactAndTimetableAreStoredUnderItsNumber) {
    CLI.clear();
    // The contact and the timetable are accepted in their own forms before OK is pressed, when the
    // client has no number yet. The lines have to wait for the save and take the number given
    // there.
    const auto r = run(InsertRecord,
                       std::string(kNewClient) +
                           "press ?AGRE_ADHE\ntype ?CADE:RAZON_SOCIAL \"Gómez Ana\"\npress ?Aceptar\n"
                           "press ?AGRHOR\npress ?CHC:SABADO\npress ?OK:2\n"
                           "press ?OK\n",
                       Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Contacts are numbered within their client, unlike the e-mail lines: this one is 1 although
    // client 7 already has a contact 1.
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, ID_ADHERENTE, RAZON_SOCIAL FROM Clientes_Adherentes WHERE ID_CLIENTE <> 7"),
              "8 1 Gómez Ana");
    // The form offers Monday to Friday; Saturday was added.
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, VIERNES, SABADO FROM Clientes_Horarios_Cob WHERE ID_CLIENTE <> 7"), "8 1 1");
}

TEST_F(ClientSave, ANewClientsFailedSaveLeavesNoClientAndNoLine) {
    // The refused write is a list line and not the client row, so the client and any line already
    // written have to be undone with it.
    db.refuse_writes("BEFORE INSERT ON Clientes_Vend", "disco lleno");
    const std::vector<std::string> before = stored_state();
    CLI.clear();
    // The same steps as the successful insert, followed by leaving the form that the failure keeps
    // open.
    const auto r = run(InsertRecord, std::string(kNewClient) + "press ?OK\npress ?Cancel\nanswer \"Yes\"\n", Clientes_Ficha);
    ASSERT_EQ(r.failure, "");
    ASSERT_FALSE(messages(r).empty());
    EXPECT_NE(messages(r).front().find("disco lleno"), std::string::npos);
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(stored_state(), before);
}

// Each check that refuses keeps the form open with what was typed and writes nothing.
struct Refusal {
        // Gives the test its name, and step 8 also makes the test change the current user.
        int step;
        std::vector<std::string> sql;           // the database as the case needs it
        // Parameter names and values, set after the SQL and before the form opens.
        std::vector<std::pair<const char*, const char*>> parameters;
        std::string typed;                      // script steps before Aceptar
        std::string message;                    // the box the check shows
        std::string answers;                    // to its question
    bool asks_on_cancel = true;             // the checks changed the record on the form
    std::string focus = {};                 // where the box leaves the focus, when the check names it
    std::string tag = {};                   // tells apart two cases of one step
};

// Each row breaks one rule and leaves client 7 acceptable to the steps before it, because the
// first check to refuse ends the save. Step 3, for example, makes client 7 his own reference and
// turns on the parameter that has this checked. A new check needs a row with the smallest change
// that trips it. Where the box is a question, as in steps 15 and 17, the row carries the answer
// No; answering Yes would let the save go on.
std::vector<Refusal> refusals() {
    // As the CUIT entry leaves it: its digits.
    const std::string valid_cuit = CUIT_VALIDAR("20123456780");
    // Keeps the first ten digits and changes only the last: 9 becomes 0 and anything else becomes
    // 9. The result always differs from the valid number in its check digit alone.
    const std::string bad_cuit = valid_cuit.substr(0, 10) + (valid_cuit.back() == '9' ? "0" : "9");
    // The same eleven digits grouped as two, eight and one, so the duplicate can be found only if
    // the dashes are ignored.
    const std::string dashed = valid_cuit.substr(0, 2) + "-" + valid_cuit.substr(2, 8) + "-" + valid_cuit.substr(10);
    return {
        {2,
         {"UPDATE Clientes SET ACTIVO = 0, FECHA_BAJA = '2026-01-01 00:00:00', ID_MOTIVO_EST = 2 WHERE ID_CLIENTE = 7",
          "INSERT INTO Contratos_Tipos (ID_TIPO_CON, DESCRIPCION, FLAG_VERIF_BAJA_SOCIOS) VALUES (1, 'Cuota social', 1)",
          "INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO, ID_TIPO_CON, FECHA_DESDE) VALUES "
          "(1, 7, 1, 1, '2020-01-01 00:00:00')"},
         {},
         "",
         "El cliente tiene un contrato tipo Cuota social que debe ser dado de baja para inactivar al socio.",
         ""},
        {3, {"UPDATE Clientes SET ID_CLIENTE_REF = 7 WHERE ID_CLIENTE = 7"}, {{"Fac_Lote_Val_Cli", "1"}}, "",
         "El cliente referenciado no puede ser él mismo.", ""},
        {4, {"UPDATE Clientes SET ID_CLIENTE_GRUPO = 7 WHERE ID_CLIENTE = 7"}, {{"Fac_Lote_Val_Cli", "1"}}, "",
         "El cliente titular del grupo no puede ser él mismo.", ""},
        {5, {"UPDATE Clientes SET TIPO_PERSONA = '' WHERE ID_CLIENTE = 7"}, {}, "",
         "Atención: Debe especificar si es persona física o jurídica.", "", false, "?CLI:TIPO_PERSONA:Radio1"},
        // A person's data are on the Persona tab: the focus goes to its sex option (the radio that is on),
        // not to the hidden one of the Empresa tab.
        {6, {"UPDATE Clientes SET SEXO = 'N' WHERE ID_CLIENTE = 7"}, {}, "",
         "Atención: debe ingresar el sexo de la Persona.", "", true, "?CLI:SEXO:Radio4:2"},
        {7, {"UPDATE Clientes SET TIPO_PERSONA = 'J' WHERE ID_CLIENTE = 7"}, {{"Tipo_Juri_Cuit_Req", "1"}}, "",
         "Atención: debe completar el CUIT/CUIL.", "", false, "?CLI:CUIT"},
        {8,
         {"INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (2, 'Vitalicio')",
          "INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_ALTA, FLAG_CAMBIO, FLAG_BAJA, FLAG_VER) VALUES "
          "(2, 3, 1, 0, 0, 1)"},
         {},
         "type ?CLI:ID_TIPO_CLI \"2\"\n",
         "No tiene permisos para esta operación con este tipo de cliente / categoría.",
         ""},
        {10,
         {"INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION, FLAG_EDAD_SEXO, EDAD_DESDE, EDAD_HASTA) VALUES "
          "(2, 'Mayores', 1, 60, 99)",
          "UPDATE Clientes SET ID_TIPO_CLI = 2, FECHA_NAC = '1990-05-01 00:00:00' WHERE ID_CLIENTE = 7"},
         {},
         "",
         "La edad esta fuera del rango del la categoría seleccionada.",
         ""},
        {11, {"UPDATE Clientes SET CUIT = '" + std::string(valid_cuit == "20123456780" ? "20123456781" : "20123456780") +
                  "' WHERE ID_CLIENTE = 7"},
         {}, "", "Nro de CUIT inválido. Verifíquelo", ""},
        // A document of the CUIT type is a CUIT: its check digit holds too.
        {11, {"INSERT INTO DOCUMENTOS_TIPOS (ID_TIPO_DOC, DESCRIPCION, ID_TRIBUTARIO, FLAG_ALFA) VALUES ('80', 'CUIT', '80', 0)",
              "UPDATE Clientes SET ID_TIPO_DOC = '80', DOC_NRO = " + bad_cuit + " WHERE ID_CLIENTE = 7"},
         {}, "", "Nro de CUIT inválido. Verifíquelo", "", true, "?CLI:DOC_NRO:2", "Document"},
        {12, {}, {}, "type ?CLI:EMAIL \"tomas@\"\n", "Se detecto un error en el campo email principal.", ""},
        {15,
         {"UPDATE Clientes SET CUIT = '" + valid_cuit + "' WHERE ID_CLIENTE = 7",
          "INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, CUIT) VALUES (9, 'Otro', '" + valid_cuit + "')"},
         {},
         "",
         "El Nro de CUIT del Cliente que esta intentando ingresar|ya existe en la Base de Datos.|¿Desea ingresarlo "
         "de todas formas?",
         "answer \"No\"\n"},
        // Another program stored the same CUIT with its dashes.
        {15,
         {"UPDATE Clientes SET CUIT = '" + valid_cuit + "' WHERE ID_CLIENTE = 7",
          "INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, CUIT) VALUES (9, 'Otro', '" + dashed + "')"},
         {},
         "",
         "El Nro de CUIT del Cliente que esta intentando ingresar|ya existe en la Base de Datos.|¿Desea ingresarlo "
         "de todas formas?",
         "answer \"No\"\n", true, "", "Dashed"},
        {16, {"INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_TIPO_DOC, DOC_NRO) VALUES (9, 'Otro', '96', 23584570)"},
         {{"Val_dupl_Doc_clte", "1"}}, "",
         "El Nro de Doc. del Cliente que esta intentando ingresar|ya existe en la Base de Datos. Verifíquelo.", ""},
        {17,
         {"UPDATE Clientes SET ID_CLIENTE_EXTERNO = 'A-7' WHERE ID_CLIENTE = 7",
          "INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ID_CLIENTE_EXTERNO) VALUES (9, 'Otro', 'A-7')"},
         {},
         "",
         "El Cod.Anterior del Cliente que esta intentando ingresar|ya existe en la Base de Datos.|¿Desea ingresarlo de "
         "todas formas?",
         "answer \"No\"\n"},
        {19,
         {"INSERT INTO CBTES_COND_PAGO (ID_COND_PAGO, DESCRIPCION, FLAG_TARJETA, ACTIVO) VALUES (2, 'Débito', 1, 1)",
          "UPDATE Clientes SET ID_COND_PAGO = 2 WHERE ID_CLIENTE = 7"},
         {},
         "",
         "Debe configurar los datos de la tarjeta de crédito.",
         ""},
    };
}

// The base already is a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second Test base.
class RefusedSave : public ClientSave, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedSave, WritesNothingAndKeepsTheFormOpen) {
    const Refusal& c = GetParam();
    // Run before the fetch, so the form opens on the client as the case has altered him.
    for (const std::string& sql : c.sql) execute(sql);
    for (const auto& [name, value] : c.parameters) ASSERT_EQ(core::set_parameter(name, value), "");
    // The permission row of step 8 is for user 3, who may add clients of that category but not
    // change them.
    if (c.step == 8) SSEC::set_current_user(3);
    // Taken after the case's own SQL, which is part of the starting state and not something the
    // save wrote.
    const std::vector<std::string> before = stored_state();
    fetch(7);
    // Cancel asks for confirmation only when the record on the form has changed, so the answer is
    // scripted just for those cases.
    const std::string cancel = c.asks_on_cancel ? "press ?Cancel\nanswer \"Yes\"\n" : "press ?Cancel\n";
    // The snapshot comes after the box is answered and before Cancel, while the refused form is
    // still open. That is the moment when the focus can be checked.
    const auto r = run(ChangeRecord, c.typed + "press ?OK\n" + c.answers + "snapshot\n" + cancel, Clientes_Ficha);
    EXPECT_EQ(r.failure, "");
    const std::vector<std::string> shown = messages(r);
    std::string all;
    for (const std::string& m : shown) all += m + "\n";
    // Searched for among all the messages, because the question on cancelling may be in the list
    // too. The joined text is printed on failure to show what did appear.
    EXPECT_NE(std::find(shown.begin(), shown.end(), c.message), shown.end()) << all;
    // An option group named by the check has the focus on its radio that is on, or its first one.
    if (!c.focus.empty()) {
        // The snapshot gives the focus as a control number, so the named control is looked up for
        // its own. The local list called shown hides the fixture's method of that name, hence
        // this->.
        EXPECT_EQ(last_snapshot(r)["focus"], this->shown(r, c.focus)["number"]) << c.focus;
    }
    // Cancelled and not completed: the only way out of the form was the Cancel at the end of the
    // script.
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    EXPECT_EQ(stored_state(), before);
}

// GoogleTest builds the list while registering the tests, before any SetUp has run, so refusals()
// may only describe its SQL and must not execute it. Names within a suite must be unique: the
// second cases of steps 11 and 15 become Check11Document and Check15Dashed through their tags.
INSTANTIATE_TEST_SUITE_P(EachCheck, RefusedSave, ::testing::ValuesIn(refusals()),
                         [](const ::testing::TestParamInfo<Refusal>& i) { return "Check" + std::to_string(i.param.step) + i.param.tag; });

}  // namespace
