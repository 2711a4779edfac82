// The checks of the client form's save: their order, what each one stops, asks or lets through.
#include "clients/client_form/checks.h"

#include <functional>

#include "clients/client_form/routines.h"
#include "clients/tests/clients_fixture.h"
#include "core/tests/scripted_display.h"
#include "outside/datos/client_services.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/display.h"

namespace {

using clients::client_form::CheckInput;
using clients::client_form::run_checks;

// Holds the stored rows and the per-case reset for a table of cases. The rows are inserted once in
// SetUp; each case then changes the client buffer, and rows if it needs them, between begin_case
// and end_case, so cases do not see each other's changes.
class ClientChecks : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        // Each row has a part to play: 5 is the client under test, 7 owns the CUIT, document and
        // previous code that others may repeat, 8 has left, and 9 belongs to the group of 7 and
        // holds passport X123.
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, ACTIVO, CUIT, DOC_NRO, ID_TIPO_DOC, PASAP_NRO, "
                "ID_CLIENTE_EXTERNO, ID_CLIENTE_REF, ID_CLIENTE_GRUPO) VALUES "
                "(5, 'Pérez Ana', 1, '', 0, '', '', '', 0, 0), "
                "(7, 'Otro', 1, '20-11111111-2', 30111222, 'DNI', '', 'A-77', 0, 0), "
                "(8, 'De baja', 0, '', 0, '', '', '', 0, 0), "
                "(9, 'Integrante', 1, '', 0, '', 'X123', '', 7, 7)");
        execute("INSERT INTO DOCUMENTOS_TIPOS (ID_TIPO_DOC, DESCRIPCION, FLAG_ALFA) VALUES ('DNI', 'D.N.I.', 0), "
                "('PAS', 'Pasaporte', 1)");
        // Category 2 takes either sex but starts at 40. Category 3 takes only "F" and covers 0 to
        // 99, so the male client of begin_case fails there on sex and not on age.
        execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION, FLAG_EDAD_SEXO, SEXO, EDAD_DESDE, EDAD_HASTA) "
                "VALUES (2, 'Socio vitalicio', 1, '', 40, 99), (3, 'Damas', 1, 'F', 0, 99)");
        // Type 1 is the one that stops a leaving; type 2 differs in its flag, so the cases can
        // show that the flag decides.
        execute("INSERT INTO Contratos_Tipos (ID_TIPO_CON, DESCRIPCION, FLAG_VERIF_BAJA_SOCIOS) VALUES "
                "(1, 'Cuota social', 1), (2, 'Cochera', 0)");
        // Condition 2 needs card data and condition 1 does not. Both are active, so that
        // difference is what the cases test.
        execute("INSERT INTO CBTES_COND_PAGO (ID_COND_PAGO, DESCRIPCION, FLAG_TARJETA, ACTIVO) VALUES "
                "(1, 'Contado', 0, 1), (2, 'Débito automático', 1, 1)");
        // As the form has them open.
        for (datos::FileManager* f : opened) ASSERT_EQ(f->Open(), 0);
    }
    // The tables are closed before the base class takes down its own part, the reverse of the
    // order in SetUp.
    void TearDown() override {
        for (datos::FileManager* f : opened) f->Close();
        ClientsTest::TearDown();
    }
    // One list for opening and closing, so a table added here is handled at both ends.
    const std::vector<datos::FileManager*> opened{&Access_CLIENTES2, &Access_Clientes_Tipos, &Access_DOCUMENTOS_TIPOS,
                                                  &Access_CBTES_COND_PAGO};

    // Each case starts from the same rows, the parameters unset and a client who passes every check.
    void begin_case() {
        // Opens the transaction that end_case rolls back. Rows that a case inserts or updates
        // after this point are gone before the next one.
        db.connection().begin();
        // These are the parameters the cases turn on. Blanking them each time means that a check
        // runs only where its own case asks for it.
        for (const char* p : {"Fac_Lote_Val_Cli", "Tipo_Juri_Cuit_Req", "Val_dupl_Doc_clte"})
            ASSERT_EQ(core::set_parameter(p, ""), "");
        // The extra fields and the current user are not rows, so the rollback does not restore
        // them and they are reset by hand.
        datos::extra_fields().clear();
        SSEC::set_current_user(datos::kUnrestrictedUser);
        // One case leaves a card condition in this buffer on purpose, and it must not reach the
        // next.
        CBTCP.clear();
        CLI.clear();
        // The number of a stored client, so the duplicate searches have to leave out the client's
        // own row.
        CLI.ID_CLIENTE = 5;
        // Person type, sex and e-mail are filled because steps 5, 6 and 12 would refuse without
        // good ones. CUIT and documents stay blank, and a case adds the one it needs.
        CLI.TIPO_PERSONA = "F";
        CLI.SEXO = "M";
        CLI.APELLIDO = "Pérez";
        CLI.NOMBRE = "Ana";
        CLI.ACTIVO = 1;
        CLI.MERCADO = "I";
        CLI.EMAIL = "ana@example.com";
    }
    // Clears the extra fields as well, so that none outlive the last case.
    void end_case() {
        db.connection().rollback();
        datos::extra_fields().clear();
    }

    // The contract is an active one of client 5, numbered by the count of stored contracts plus
    // one, so a case can add several. A null `to` is stored as NULL, a contract without an end
    // date.
    void contract(int type, const char* from, const char* to) {
        execute("INSERT INTO Contratos (ID_CONTRATO, ID_CLIENTE, ACTIVO, ID_TIPO_CON, FECHA_DESDE, FECHA_HASTA) "
                "VALUES ((SELECT COUNT(*) + 1 FROM Contratos), 5, 1, ?, ?, ?)",
                {std::int64_t{type}, std::string(from), to ? db::Param{std::string(to)} : db::Param{db::Null{}}});
    }
};

// Filled by position in the table below, so the order of the fields matters. The answers come last
// and have a default, which lets most cases leave them out.
struct Case {
    const char* what;
    int request;
    // May be empty, as in the first case, where the client of begin_case is used unchanged.
    std::function<void()> arrange;
    int step;                     // the step that keeps the form open; 0: the save goes on
    std::string message;          // the last box shown; empty: none
    std::vector<int> answers{};   // to the questions, in turn (none: the default, No)
};

// Runs every case through run_checks and compares the step that stopped, its level and the last
// box. Some cases break two rules at once, to show which check comes first.
TEST_F(ClientChecks, RunInOrderAndStopOrAskAsEachSays) {
    const std::string kRefSelf = "El cliente referenciado no puede ser él mismo.";
    const std::string kRefInactive =
        "El cliente referenciado esta dado de baja.|No esta permitido referenciar a un cliente que este dado de baja.";
    const std::string kDupCuit = "El Nro de CUIT del Cliente que esta intentando ingresar|ya existe en la Base de "
                                 "Datos.|¿Desea ingresarlo de todas formas?";
    const std::string kDupDocAsk = "El Nro de Doc. del Cliente que esta intentando ingresar|ya existe en la Base de "
                                   "Datos.|¿Desea ingresarlo de todas formas?";
    // Returns a function instead of setting the parameter at once. The table is built before the
    // loop, and begin_case would blank a value set that early.
    const auto param = [](const char* name, const char* value) {
        return [=] { ASSERT_EQ(core::set_parameter(name, value), ""); };
    };
    // Joins two arrangements into one, run from left to right, usually a parameter and then the
    // client's fields.
    const auto both = [](std::function<void()> a, std::function<void()> b) {
        return [=] { a(), b(); };
    };
    // Turns on the checks of the reference and of the group; without it a client referenced to
    // itself passes, as one case shows.
    const auto fac = param("Fac_Lote_Val_Cli", "1");
    const std::vector<Case> cases = {
        {"a sound client", 2, {}, 0, ""},
        {"a leaving client with a running contract of a checked type", 2,
         [this] {
             CLI.ACTIVO = 0;
             CLI.TIPO_PERSONA = "";   // step 5 would refuse too: step 2 comes first
             contract(1, "2020-01-01 00:00:00", nullptr);
         },
         2, "El cliente tiene un contrato tipo Cuota social que debe ser dado de baja para inactivar al socio."},
        {"an inactive client being changed, every save", 2,
         [this] { CLI.ACTIVO = 0, contract(1, "2020-01-01 00:00:00", "2999-12-31 00:00:00"); }, 2,
         "El cliente tiene un contrato tipo Cuota social que debe ser dado de baja para inactivar al socio."},
        {"an ended, a future and an unchecked contract do not stop a leaving", 2,
         [this] {
             // Each of the three contracts misses for one reason: the first ended in 2021, the
             // second starts in 2999 and the third is of the unchecked type. The far dates keep
             // this true whatever day the test runs.
             CLI.ACTIVO = 0;
             contract(1, "2020-01-01 00:00:00", "2021-01-01 00:00:00");
             contract(1, "2999-01-01 00:00:00", nullptr);
             contract(2, "2020-01-01 00:00:00", nullptr);
         },
         0, ""},
        {"the reference is the client itself", 2, both(fac, [] { CLI.ID_CLIENTE_REF = 5; }), 3, kRefSelf},
        {"an active client referenced to one who left", 2, both(fac, [] { CLI.ID_CLIENTE_REF = 8; }), 3,
         kRefInactive},
        {"a new client, still numbered 0, is checked too", 1,
         both(fac, [] { CLI.ID_CLIENTE = 0, CLI.ID_CLIENTE_REF = 8; }), 3, kRefInactive},
        {"a new client numbered 0 holds nobody yet", 1,
         both(fac, [] { CLI.ID_CLIENTE = 0, CLI.ID_CLIENTE_REF = 7; }), 0, ""},
        {"the reference belongs to another group", 2, both(fac, [] { CLI.ID_CLIENTE_REF = 9; }), 3,
         "El cliente referenciado es integrante de otro grupo.|No esta permitido referenciar a un cliente que sea "
         "integrante en otro grupo."},
        {"a holder of others cannot be referenced", 2,
         both(fac,
              [this] {
                  // Client 7 is accepted as a reference elsewhere in the table, so the refusal
                  // comes from the next statement, which makes client 5 the holder of client 8.
                  CLI.ID_CLIENTE_REF = 7;
                  execute("UPDATE Clientes SET ID_CLIENTE_REF = 5 WHERE ID_CLIENTE = 8");
              }),
         3, "El cliente es titular de otros clientes.|No esta permitido ser integrante sin antes modificar su grupo."},
        {"a reference not stored stops without a box of the form's own", 2,
         both(fac, [] { CLI.ID_CLIENTE_REF = 404; }), 3, ""},
        {"without Fac_Lote_Val_Cli the reference is not checked", 2, [] { CLI.ID_CLIENTE_REF = 5; }, 0,
         ""},
        {"client number 1 is not checked", 2, both(fac, [] { CLI.ID_CLIENTE = 1, CLI.ID_CLIENTE_REF = 1; }),
         0, ""},
        {"reference first, then group", 2,
         both(fac, [] { CLI.ID_CLIENTE_REF = 5, CLI.ID_CLIENTE_GRUPO = 5; }), 3, kRefSelf},
        {"the group holder is the client itself", 2,
         both(fac, [] { CLI.ID_CLIENTE_REF = 7, CLI.ID_CLIENTE_GRUPO = 5; }), 4,
         "El cliente titular del grupo no puede ser él mismo."},
        {"the group holder belongs to a group", 2, both(fac, [] { CLI.ID_CLIENTE_GRUPO = 9; }), 4,
         "El cliente titular del grupo es integrante de otro grupo.|No esta permitido agrupar a un cliente que sea "
         "integrante en otro grupo."},
        {"no person type", 2, [] { CLI.TIPO_PERSONA = "", CLI.SEXO = ""; }, 5,
         "Atención: Debe especificar si es persona física o jurídica."},
        {"a person of unspecified sex", 2, [] { CLI.SEXO = "N"; }, 6,
         "Atención: debe ingresar el sexo de la Persona."},
        {"a legal person of unspecified sex", 2, [] { CLI.TIPO_PERSONA = "J", CLI.SEXO = "N"; }, 0, ""},
        {"a legal person without CUIT when it is required", 2,
         both(param("Tipo_Juri_Cuit_Req", "1"), [] { CLI.TIPO_PERSONA = "J"; }), 7,
         "Atención: debe completar el CUIT/CUIL."},
        {"a legal person without CUIT when it is not", 2, [] { CLI.TIPO_PERSONA = "J"; }, 0, ""},
        {"a category the user may not change", 2,
         [this] {
             // Category 2 also fails the age check of step 10, so stopping at 8 shows that
             // permission is looked at first.
             CLI.ID_TIPO_CLI = 2;
             execute("INSERT INTO CLIENTES_TIPOS_USU (ID_TIPO_CLI, ID_USUARIO, FLAG_ALTA, FLAG_CAMBIO, "
                              "FLAG_BAJA, FLAG_VER) VALUES (2, 3, 1, 0, 0, 1)");
             // User 3 may add clients of this category but not change them, and the request is 2.
             // begin_case puts the unrestricted user back.
             SSEC::set_current_user(3);
         },
         8, "No tiene permisos para esta operación con este tipo de cliente / categoría."},
        {"a required extra field left blank opens them, without a box", 2,
         [] { datos::extra_fields().push_back({1, "Legajo", true, ""}); }, 9, ""},
        {"an age outside the category", 2, [] { CLI.ID_TIPO_CLI = 2; }, 10,
         "La edad esta fuera del rango del la categoría seleccionada."},
        {"a sex the category does not take", 2, [] { CLI.ID_TIPO_CLI = 3; }, 10,
         "El sexo no corresponde a la categoría seleccionada."},
        {"a CUIT with a wrong check digit", 2, [] { CLI.CUIT = "20-12345678-0"; }, 11,
         "Nro de CUIT inválido. Verifíquelo"},
        {"a CUIT of 100 or less is not validated", 2, [] { CLI.CUIT = "100"; }, 0, ""},
        {"a broken main e-mail", 1, [] { CLI.EMAIL = "ana@"; }, 12,
         "Se detecto un error en el campo email principal."},
        {"a broken collection e-mail", 2, [] { CLI.EMAIL_COB = "cobros"; }, 12,
         "Se detecto un error en el campo email de cobranzas."},
        {"a CUIT another client holds, not taken", 2, [] { CLI.CUIT = "20-11111111-2"; }, 15, kDupCuit},
        {"a CUIT another client holds, taken anyway", 2, [] { CLI.CUIT = "20-11111111-2"; }, 0, kDupCuit,
         {rt::kButtonYes}},
        {"a document another client holds, refused", 2,
         both(param("Val_dupl_Doc_clte", "1"), [] { CLI.ID_TIPO_DOC = "DNI", CLI.DOC_NRO = 30111222; }),
         16, "El Nro de Doc. del Cliente que esta intentando ingresar|ya existe en la Base de Datos. Verifíquelo."},
        {"a document another client holds, asked", 2,
         both(param("Val_dupl_Doc_clte", "2"), [] { CLI.ID_TIPO_DOC = "DNI", CLI.DOC_NRO = 30111222; }),
         16, kDupDocAsk},
        {"a passport held under another document type", 2,
         both(param("Val_dupl_Doc_clte", "2"), [] { CLI.ID_TIPO_DOC = "PAS", CLI.PASAP_NRO = "x123"; }),
         0, "", {}},
        {"duplicate documents not checked", 2, [] { CLI.ID_TIPO_DOC = "DNI", CLI.DOC_NRO = 30111222; },
         0, ""},
        {"a previous code another client holds", 2, [] { CLI.ID_CLIENTE_EXTERNO = "A-77"; }, 17,
         "El Cod.Anterior del Cliente que esta intentando ingresar|ya existe en la Base de Datos.|¿Desea ingresarlo de "
         "todas formas?"},
        {"a payment condition that needs card data, without them", 2, [] { CLI.ID_COND_PAGO = 2; }, 19,
         "Debe configurar los datos de la tarjeta de crédito."},
        {"a card condition left in the buffer by an earlier look-up does not count", 2,
         [] {
             // The buffer says that a card is needed while the client's own condition 1 does not.
             // A check that trusted the buffer without reading condition 1 would stop at step 19.
             CBTCP.ID_COND_PAGO = 2, CBTCP.FLAG_TARJETA = 1;
             CLI.ID_COND_PAGO = 1;
         },
         0, ""},
    };
    for (const Case& c : cases) {
        // Puts the case's description in the failure output, since all cases fail on the same
        // lines.
        SCOPED_TRACE(c.what);
        // Comes before arrange, as it clears the buffers that arrange fills.
        begin_case();
        // A new display for each case, so boxes and unused answers do not carry over.
        ScriptedDisplay display;
        // Answers are queued before the checks run, because the questions are asked inside
        // run_checks.
        for (int a : c.answers) display.answer(a);
        // Calling an empty std::function throws, hence the test.
        if (c.arrange) c.arrange();
        const auto out = run_checks(CheckInput{c.request, 30}, nullptr);
        EXPECT_EQ(out.step, c.step);
        // A check that keeps the form open is expected at level 5, whichever step it is; a save
        // that goes on is at level 0.
        EXPECT_EQ(out.level, c.step == 0 ? 0 : 5);
        // Only the last box is compared. A question answered Yes counts as well, which is why the
        // CUIT "taken anyway" expects a message together with step 0.
        EXPECT_EQ(display.messages.empty() ? std::string() : display.messages.back().text, c.message);
        // The EXPECT checks above do not leave the loop when they fail, so the rollback still runs
        // and the next case starts from the same rows.
        end_case();
    }
}

}  // namespace
