/*
 * Drives the window of a client's contracts through scripts and compares its list, buttons,
 * message boxes and stored data with what is expected. ClientContracts inserts a small group of
 * clients with four contracts, and BillingCheck adds vouchers and switches on the check that can
 * hold the window open. In the expected lists a bar separates rows and ">" marks the highlighted
 * one. The GLO and CLI buffers outlive a window, so the tests set them before opening or read them
 * after closing.
 */
#include "contracts/client_contracts.h"

#include <gtest/gtest.h>

#include "contracts/tests/contracts_fixture.h"
#include "core/services/parameters.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/kits/security.h"
#include "outside/runtime/text.h"

namespace {

using scripted::Outcome;

// Clients 10 Titular (head of its group), 11 Hijo and 12 Hija (of 10's group), 20 Ajeno. Contracts:
// 100 of 10, active, cash; 101 of 10, inactive; 102 of 11, active, with a card; 103 of 20.
class ClientContracts : public ContractsTest {
protected:
    // Client 20 carries 1 as its reference although no client 1 is inserted, which gives the group
    // test a client that must fall back on itself. Contract 102 is the only one with a card, its
    // number stored encrypted.
    void SetUp() override {
        ContractsTest::SetUp();
        contract_parameters();
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ID_CLIENTE_EXTERNO", "ID_CLIENTE_REF", "ACTIVO"},
               {{"10", "Titular", "S10", "0", "1"}, {"11", "Hijo", "S11", "10", "1"}, {"12", "Hija", "S12", "10", "1"},
                {"20", "Ajeno", "S20", "1", "1"}});
        insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION"}, {{"VISA", "Visa Crédito"}});
        insert("Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO"}, {{"1", "Cuota social", "1"}, {"2", "Curso", "1"}});
        contract(100, 10, "Cuota titular", 1, "2024-03-01");
        contract(101, 10, "Curso viejo", 0, "2023-03-01");
        contract(102, 11, "Cuota hijo", 1, "2024-03-01", "VISA", Security_.EncryptPassword("4509123412345678", 16));
        contract(103, 20, "Ajeno", 1, "2024-03-01");
        // The window takes a nonzero GLO.ID_CONTRATO as the contract to highlight, so a value left
        // by an earlier test would move the highlight in this one.
        GLO.ID_CONTRATO = 0;
        GLO.ID_CLIENTE = 0;
    }
    // The one date given fills both FECHA_ALTA and FECHA_DESDE. Empty card and number make a cash
    // contract.
    void contract(int id, int client, const std::string& description, int active, const std::string& alta,
                  const std::string& card = {}, const std::string& number = {}, int type = 1) {
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "DESCRIPCION", "ACTIVO", "FECHA_ALTA", "FECHA_DESDE", "ID_TARJETA",
                             "TAR_NRO", "ID_TIPO_CON"},
               {{std::to_string(id), std::to_string(client), description, std::to_string(active), alta, alta, card, number,
                 std::to_string(type)}});
    }
    // State 2 is the ordinary voucher of these tests; 3 is passed for an annulled one.
    void voucher(int trans, int contract, int state = 2) {
        insert("Cbtes", {"ID_TRANS", "ID_CONTRATO", "ID_ESTADO_CBTE"},
               {{std::to_string(trans), std::to_string(contract), std::to_string(state)}});
    }
    // The window on the client; the group check starts cleared unless the test says otherwise.
    static Outcome open(std::int32_t client, const std::string& script, std::uint8_t request = 0, bool keep = false) {
        // The group check is stored per user and would carry over from one opening to the next, so
        // it is reset to "0" first. Passing keep as true leaves the stored value alone, which is
        // how a test sees what was remembered.
        if (!keep) UsuarioVar_Grabar(1, 0, "Contratos:Cli", "Loc:Agrupar_GF", "0");
        return run(request, script, [client] { Contratos_Cli(client); });
    }
    // The contract ids of the list in each snapshot.
    static Shots ids(const Outcome& r) { return listed(r, 1); }
    static Shots column_of(const Outcome& r, std::size_t col) { return listed(r, col); }
};


// Expected rows run by date and then by id: 101 of 2023 comes before 100 and 102, which share a
// date in 2024. Client 0 has no contracts and gives an empty list.
TEST_F(ClientContracts, TheListHoldsTheClientsContractsOrItsGroupsAndTheActiveOnesOnly) {
    const struct {
        std::int32_t client;
        const char* steps;
        const char* ids;
    } cases[] = {
        {10, "", ">101|100"},
        {10, "press ?LOC:SOLOACTIVOS\n", ">100"},
        {10, "press ?Loc:Agrupar_GF\n", ">101|100|102"},
        {11, "press ?Loc:Agrupar_GF\n", ">101|100|102"},   // a member's group is its head's
        {11, "press ?Loc:Agrupar_GF\npress ?LOC:SOLOACTIVOS\n", ">100|102"},
        {20, "press ?Loc:Agrupar_GF\n", ">103"},              // 1 as the reference: its own group
        {0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.client) + " " + c.steps);
        // The steps end in a line break of their own, so the snapshot always starts a new script
        // line, even when there are no steps.
        Outcome r = open(c.client, std::string(c.steps) + "snapshot\npress ?Salir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(ids(r), Shots{c.ids});
        EXPECT_EQ(sent("'10'"), 0) << "the ids are bound";
    }
}

TEST_F(ClientContracts, TheGroupCheckIsRememberedPerUserAndTheActiveOnlyCheckIsNot) {
    // This first run presses both checks, and the second keeps the stored variable. The inactive
    // 101 being listed again shows that the active-only check was not restored, while 102 shows
    // that the group check was.
    open(10, "press ?Loc:Agrupar_GF\npress ?LOC:SOLOACTIVOS\npress ?Salir");
    Outcome r = open(10, "snapshot\npress ?Salir", 0, true);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(ids(r), Shots{">101|100|102"});
    EXPECT_EQ(shown(r, "?LOC:SOLOACTIVOS")["checked"], false);
}

TEST_F(ClientContracts, TheCardNumberShowsMaskedAndABlankOneStaysBlank) {
    Outcome r = open(10, "press ?Loc:Agrupar_GF\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    // The rows are 101, 100 and 102. Only the last has a card, so two blanks come before the mask,
    // which leaves the final four digits of 4509123412345678 visible.
    EXPECT_EQ(column_of(r, 13), Shots{">||****5678"});
    EXPECT_EQ(column_of(r, 11), Shots{">||Visa Crédito"});
}

// 100 cash without voucher, 102 card without voucher, 103 cash billed (transaction 7), 104 cash
// dated before "Val_Deuda_Desde"; the annulled voucher of 100 does not count.
class BillingCheck : public ClientContracts {
protected:
    // The base goes first because the update moves contracts 102 and 103, which it inserts, to
    // client 10. set_parameter answers an empty string on success, hence the comparisons.
    void SetUp() override {
        ClientContracts::SetUp();
        ASSERT_EQ(core::set_parameter("Val_Contr_Facturado", "1"), "");
        ASSERT_EQ(core::set_parameter("Val_Deuda_Desde", "2024-01-01"), "");
        execute("UPDATE Contratos SET ID_CLIENTE = 10 WHERE ID_CONTRATO IN (102, 103)");
        contract(104, 10, "Cuota vieja", 1, "2023-06-01");
        voucher(7, 103);
        voucher(8, 100, 3);
    }
};

// Contract 104 is dated 2023-06-01, before the 2024-01-01 limit, and shows -1. Contract 103 shows
// its transaction, 7, and 100 shows 0 because its only voucher is annulled. The inactive 101 and
// the card contract 102 show 0 as well.
TEST_F(BillingCheck, TheColumnTellsBilledUnbilledAndNotExamined) {
    // The description "zz" matches nothing and empties the list. Without that step the unbilled
    // 100 would hold the window and the last ?Salir could not end the run.
    Outcome r = open(10, "snapshot\ntab ?CurrentTab 4\ntype ?CONT:DESCRIPCION \"zz\"\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(ids(r), Shots{">101|104|100|102|103"});
    EXPECT_EQ(column_of(r, 19), Shots{">0|-1|0|0|7"});
}

TEST_F(BillingCheck, AnUnbilledCashContractHoldsTheCloseUntilItIsNoLongerListed) {
    // Both ways of leaving are tried, the button and the window's own close. After each the
    // highlight has moved from the first row to contract 100, the one named in the message.
    // Emptying the list then lets the window go.
    Outcome r = open(10, "press ?Salir\nsnapshot\nclose\nsnapshot\ntab ?CurrentTab 4\ntype ?CONT:DESCRIPCION \"zz\"\n"
                         "press ?Salir");
    ASSERT_EQ(r.failure, "");
    const std::string held = "Debe facturar el contrato 100 para poder finalizar,| de lo contrario, deberá anular el contrato.";
    EXPECT_EQ(messages(r), (Shots{held, held})) << "only the first unbilled contract, on every way of closing";
    EXPECT_EQ(ids(r), (Shots{"101|104|>100|102|103", "101|104|>100|102|103"}));
    EXPECT_TRUE(scripted::traced(r.events, "APP: MOLTRA.APP. Proc: Contratos:Cli. Embed: ControlFac. Val_Contr_Facturado#: 1"));
}

// With the check off even 103, which has a voucher, and 104, which is too old, show 0, since the
// voucher query is never sent.
TEST_F(BillingCheck, WithTheCheckOffNoVoucherIsAskedAndNothingHoldsTheClose) {
    ASSERT_EQ(core::set_parameter("Val_Contr_Facturado", "0"), "");
    Outcome r = open(10, "snapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(column_of(r, 19), Shots{">0|0|0|0|0"});
    EXPECT_EQ(sent("FROM CBTES K"), 0);
    EXPECT_TRUE(messages(r).empty());
}

TEST_F(BillingCheck, AVoucherQueryThatFailsIsToldAndDoesNotHoldTheClose) {
    execute("DROP TABLE Cbtes");
    Outcome r = open(10, "snapshot\npress ?Salir");
    // The table comes back before the first ASSERT, because a failing ASSERT leaves the test at
    // once and would skip this line.
    datos::create_schema(db.connection());
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    // Only the beginning is compared, as the message may go on after it. Contract 100 has no
    // voucher that counts here, yet this is the only box: a failed query does not lead to the
    // demand to bill.
    EXPECT_EQ(messages(r)[0].rfind("No se pudo verificar la facturación de los contratos.", 0), 0u);
}

// An inactive contract keeps the same colours whatever its billing. Among active ones only 0,
// unbilled, is coloured; -1, not examined, looks the same as a billed contract such as 7.
TEST_F(ClientContracts, RowColoursFollowTheContractAndItsBilling) {
    using contracts::contract_row_colours;
    EXPECT_EQ(contract_row_colours(false, 0), (std::array<long, 4>{255, -1, -1, 8421631}));
    EXPECT_EQ(contract_row_colours(false, 7), (std::array<long, 4>{255, -1, -1, 8421631}));
    EXPECT_EQ(contract_row_colours(true, 0), (std::array<long, 4>{16711935, -1, -1, 16711935}));
    EXPECT_EQ(contract_row_colours(true, -1), (std::array<long, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(contract_row_colours(true, 7), (std::array<long, 4>{-1, -1, -1, -1}));
}

TEST_F(ClientContracts, AnInactiveClientTakesNoNewContractsWhenTheParametersSaySo) {
    ASSERT_EQ(core::set_parameter("Cont_Permit_CliInac", "0"), "");
    execute("UPDATE Clientes SET ACTIVO = 0 WHERE ID_CLIENTE = 10");
    const std::string refused =
        "La configuración de los Parametros del Sistema NO PERMITE CARGAR CONTRATOS a CLIENTES INACTIVOS.";
    // Client 0 stands for opening the window without a client, and the refusal applies there too.
    // Its list is empty, so ?Cambiar is examined for client 10 only, whose existing contracts can
    // still be changed.
    for (std::int32_t client : {10, 0}) {
        SCOPED_TRACE(client);
        Outcome r = open(client, "snapshot\npress ?Salir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{refused}) << "once, as the window opens";
        EXPECT_TRUE(shown(r, "?Agregar")["disabled"].get<bool>());
        if (client != 0) {
            EXPECT_FALSE(shown(r, "?Cambiar")["disabled"].get<bool>());
        }
    }
}

TEST_F(ClientContracts, AUserWithoutRight278SeesNoUpdateButtonsButMayViewAContract) {
    // Replaces the current user before the window opens, since the buttons are already hidden in
    // the first snapshot.
    SSEC::set_current_user(7);
    Outcome r = open(10, "snapshot\npress ?Ver\nsnapshot\npress ?Aceptar\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 2u);
    for (const char* b : {"?Agregar", "?Cambiar", "?Borrar"}) EXPECT_TRUE(scripted::control(shots[0], b)["hidden"].get<bool>()) << b;
    EXPECT_FALSE(scripted::control(shots[0], "?Ver")["hidden"].get<bool>());
    // The contract form shows the highlighted contract, nothing of it editable.
    EXPECT_EQ(shots[1]["title"].get<std::string>(), "Ficha del Contrato");
    // The default of false makes a control that lacks the attribute fail the expectation instead
    // of throwing.
    EXPECT_TRUE(scripted::control(shots[1], "?CONT:ID_TIPO_CON").value("read_only", false));
    EXPECT_EQ(messages(r), Shots{}) << "no box";
}

TEST_F(ClientContracts, TheButtonsOnTheHighlightedContractRefuseAnEmptyList) {
    // Client 0 gives the empty list. "answer 1" closes the box, after which the script can leave
    // the window.
    for (const char* button : {"?Facturar", "?Imprimir", "?CambiarPeriodo", "?SP1", "?Ver"}) {
        SCOPED_TRACE(button);
        Outcome empty = open(0, std::string("press ") + button + "\nanswer 1\npress ?Salir");
        ASSERT_EQ(empty.failure, "");
        EXPECT_EQ(messages(empty), Shots{"No hay ningun contrato seleccionado"});
    }
    const struct {
        const char* button;
        const char* procedure;
    } calls[] = {{"?Imprimir", "Contrato:Rpt"}};
    for (const auto& c : calls) {
        SCOPED_TRACE(c.button);
        Outcome r = open(10, std::string("press ") + c.button + "\nanswer 1\npress ?Salir");
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(messages(r), Shots{std::string("Procedimiento no disponible: ") + c.procedure});
    }
    // "Agregar" opens the contract form on a new contract of the client.
    Outcome added = open(10, "press ?Agregar\nsnapshot\npress ?Cancelar\npress ?Salir");
    ASSERT_EQ(added.failure, "");
    EXPECT_EQ(GLO.ID_CLIENTE.get(), 10) << "the new contract's client";
    const auto shots = scripted::of_kind(added.events, "snapshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(rt::Value(scripted::control(shots[0], "?CONT:ID_CLIENTE")["text"].get<std::string>()).integer(), 10);
    EXPECT_TRUE(scripted::control(shots[0], "?Group:Cliente")["disabled"].get<bool>());
    // "Facturar" opens the billing of the highlighted contract, which refuses one that is not active.
    Outcome billing = open(10, "press ?Facturar\nanswer 1\npress ?Salir");
    ASSERT_EQ(billing.failure, "");
    EXPECT_EQ(messages(billing),
              Shots{"El contrato seleccionado no se encuentra activo.|No se pueder porcesar su solicitud."});
}

// Making 101 the only contract of type 2 lets the type tab single it out. On the description tab
// "titular" finds "Cuota titular" in the middle of the text, while "Titular" finds nothing, so the
// match is case-sensitive. Contract 100 is of type 1, so its return shows that the chosen type no
// longer applies on that tab.
TEST_F(ClientContracts, TheTypeAndDescriptionTabsNarrowTheList) {
    execute("UPDATE Contratos SET ID_TIPO_CON = 2 WHERE ID_CONTRATO = 101");
    Outcome r = open(10, "tab ?CurrentTab 2\npress ?ElegirTipo\nselect ?List 2\npress \"&Elegir\"\nsnapshot\n"
                         "tab ?CurrentTab 4\ntype ?CONT:DESCRIPCION \"titular\"\nsnapshot\n"
                         "type ?CONT:DESCRIPCION \"Titular\"\nsnapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(ids(r), (Shots{">101", ">100", ""})) << "the type chosen (Curso), then the description as typed";
    const core::Json first = scripted::of_kind(r.events, "snapshot").front();
    EXPECT_EQ(std::string(rt::clip(scripted::control(first, "?CONTIP:DESCRIPCION")["text"].get<std::string>())), "Curso");
}

TEST_F(ClientContracts, OpenedToViewItConnectsNoUpdateAndVerOpensNothing) {
    // Neither press may open a form: the snapshot must show this window's own list, unchanged, and
    // ?Salir must close it.
    Outcome r = open(10, "press ?Ver\npress ?Agregar\nsnapshot\npress ?Salir", ViewRecord);
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    EXPECT_EQ(ids(r), Shots{">101|100"});
}

TEST_F(ClientContracts, TheServerActionsSayWhatTheyDidAndTheListFollows) {
    // Row 2 is contract 100. The copy gets 104, the number after the highest in use, and takes its
    // place at the end of the list, with the highlight back on the first row. The second action
    // only reports that it is not configured, so the table ends with four contracts plus one.
    Outcome r = open(10, "select ?List 2\npress ?SP1\nanswer 1\nsnapshot\npress ?SP2\nanswer 1\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), (Shots{"Se generó el contrato Nro.: 104", "El procedimiento 2 no está configurado."}));
    const auto boxes = scripted::of_kind(r.events, "message");
    EXPECT_EQ(boxes[0]["caption"], "Contrato copiado");
    EXPECT_EQ(boxes[1]["caption"], "PROCESO NO EJECUTADO");
    EXPECT_EQ(ids(r), Shots{">101|100|104"});
    EXPECT_EQ(count("Contratos"), 5);
}

TEST_F(ClientContracts, AppointmentsAreBookedOnlyWhenSwitchedOnWithTheRangeAsJson) {
    Outcome off = open(10, "press ?Salir");
    ASSERT_EQ(off.failure, "");
    EXPECT_TRUE(messages(off).empty());
    ASSERT_EQ(core::set_parameter("Generar_CRM_Turnos", "1"), "");
    // The range is set beforehand in the GLO buffer and the script confirms it unchanged, so these
    // two dates must come out in the JSON as 20250301 and 20250331.
    GLO.FECHA_DESDE = rt::date_of(2025, 3, 1);
    GLO.FECHA_HASTA = rt::date_of(2025, 3, 31);
    SSEC::set_current_user(datos::kUnrestrictedUser);
    Outcome on = open(10, "select ?List 2\npress ?GenerarTurnos\nanswer \"Sí\"\npress ?OKBUTTON\nanswer 1\npress ?Salir");
    ASSERT_EQ(on.failure, "");
    EXPECT_EQ(messages(on), (Shots{"Desea reservar turnos?", "Proceso finalizado con éxito"}));
    bool sent_json = false;
    // Every parameter of every statement logged on this thread is searched, so the test does not
    // depend on when the call was sent. Id_Contrato is 100 because row 2 was selected.
    for (const db::LoggedStatement& s : db::thread_statement_log())
        for (const std::string& p : s.params)
            if (p == "'{\"FlagUsarTrans\":\"0\",\"ModoDebug\":\"0\",\"Id_Usuario\":\"-1\",\"Fecha_Desde\":\"20250301\","
                     "\"Fecha_Hasta\":\"20250331\",\"Id_Contrato\":\"100\"}'")
                sent_json = true;
    EXPECT_TRUE(sent_json);
    EXPECT_EQ(GLO.FECHA_DESDE.get(), rt::date_of(2025, 3, 1)) << "the range stays";
}

// The value is used for one opening and then reset to 0, found or not. Contract 102 belongs to
// client 11 and the group check is off, so it is not listed and the highlight stays on the first
// row.
TEST_F(ClientContracts, AContractJustAddedIsHighlightedOnceAndTheClientComesBackAsItWasRead) {
    GLO.ID_CONTRATO = 100;
    Outcome r = open(10, "snapshot\npress ?Salir");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(ids(r), Shots{"101|>100"});
    EXPECT_EQ(GLO.ID_CONTRATO.get(), 0);
    GLO.ID_CONTRATO = 102;   // not in the list: the first row
    Outcome hidden = open(10, "snapshot\npress ?Salir");
    EXPECT_EQ(ids(hidden), Shots{">101|100"});
    EXPECT_EQ(GLO.ID_CONTRATO.get(), 0);
    // After closing, the shared client buffer must hold client 10 with its name, because callers
    // may go on reading it.
    EXPECT_EQ(static_cast<std::int32_t>(CLI.ID_CLIENTE), 10);
    EXPECT_EQ(std::string(rt::clip(CLI.RAZON_SOCIAL.get().text())), "Titular");
}

}  // namespace
