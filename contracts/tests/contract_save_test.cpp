// The contract form's save: its chain of checks, each refusing once, and its writes in one
// transaction, on a small member of the master-detail family wired as the form is.
#include "contracts/contract_save.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "contracts/tests/contracts_fixture.h"
#include "core/tests/rows_text.h"
#include "core/tests/scripted_display.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/db/firebird_settings.h"
#include "outside/kits/invoice.h"
#include "outside/kits/security.h"
#include "reference/families/master_detail_form.h"
#include "testing/self_processes.h"

// The POSIX array of this process's environment strings, ended by a null pointer. The
// two-workstations test copies it so that its child processes start with the same variables plus
// their own.
extern char** environ;

namespace {

using contracts::ContractForm;
using contracts::ContractTimetable;

// The form's hooks of its activity tab, as each case sets them.
struct Tab {
    // The answer of the age hook. False makes the chain stop at step 6, with no box in these tests
    // because the hook shows none.
    bool age_ok = true;
    std::vector<bool> quota_refusals{};   // the answer of each call in turn; then none refuses
    // Calls so far, and so the index of the next answer in `quota_refusals`. It has to go back to
    // 0 together with the answers, or a later case would read them from the middle.
    std::size_t quota_calls = 0;
};
// The hooks capture nothing and read this variable when they are called, so a case may change it
// after the form has been wired. SetUp resets it for each test.
Tab tab;

// Declared ahead because `wiring` below is initialised with it.
void wire_hooks(ContractForm& f);
// How the member wires the hooks of its activity tab.
std::function<void(ContractForm&)> wiring = wire_hooks;

// Sets the hooks to answers held in `tab`. `sound_form` calls it directly, while the window member
// goes through `wiring`, which a test may point elsewhere.
void wire_hooks(ContractForm& f) {
    f.age_accepted = [] { return tab.age_ok; };
    f.quota_refused = [] {
        // The old count is the index and the call is counted even when no answer is left. With
        // {false, true} the first call finds a place, the second refuses, and a third finds one
        // again.
        const std::size_t call = tab.quota_calls++;
        return call < tab.quota_refusals.size() && tab.quota_refusals[call];
    };
}

// Rows and builders shared by the tests of the checks. The cases lean on how the rows fit
// together: which user may assign a type, which family a product belongs to, and what contract 40
// already holds.
class ContractSave : public ContractsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the parameters and rows below go into the database
        // it prepares.
        ContractsTest::SetUp();
        contract_parameters();
        // `tab` is a variable of the whole file, so without this a test would start with the
        // answers and the call count left by the one before.
        tab = Tab{};
        insert("Clientes", {"ID_CLIENTE", "RAZON_SOCIAL", "ACTIVO"}, {{"5", "Pérez Ana", "1"}, {"6", "Gómez Luis", "1"}});
        // Type 2 is the one with FLAG_MONOPRODUCTO set, and it is the type of contract 40. Its
        // description, "Natación", is what the checks copy into a contract without one.
        insert("Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FLAG_MONOPRODUCTO"},
               {{"1", "Cuota", "1", "0"}, {"2", "Natación", "1", "1"}, {"3", "Pileta", "1", "0"}});
        // Type 3 is given to user 8 alone, which is why user 9 is refused at step 2. Type 1 has no
        // row here, and user 8 passes that step with it.
        insert("CONTRATOS_TIPOS_USERS", {"ID_TIPO_CON", "ID_USUARIO"}, {{"3", "8"}});
        insert("CONTRATOS_TIPOS_GRUPOS", {"ID_GRUPO_CONT", "DESCRIPCION", "ACTIVO"}, {{"G1", "Grupo", "1"}});
        // NAT and NAT2 share family 3, so holding one makes the other a similar contract. CUOTA
        // has no family and can match by its own code but not by family.
        insert("Productos", {"ID_PRODUCTO", "DESCRIPCION", "DESCRIPCION_DETALLADA", "ID_FAMILIA"},
               {{"CUOTA", "Cuota", "Cuota social", ""}, {"NAT", "Natación", "Natación libre", "3"},
                {"NAT2", "Natación 2", "Natación dirigida", "3"}, {"GYM", "Gimnasio", "Gimnasio", "7"}});
        // Family 7 sells through user 9 and has the flag at 0 for user 8, so GYM on a line stops
        // user 8 at step 17.
        insert("Prod_Familias_Usuarios", {"ID_FAMILIA", "ID_USUARIO", "FLAG_VENTAS"}, {{"7", "9", "1"}, {"7", "8", "0"}});
        // Contract 40 of the client holds NAT through 2025.
        insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "ACTIVO", "FECHA_DESDE", "FECHA_HASTA"},
               {{"40", "5", "2", "1", "2025-01-01 00:00:00", "2025-12-31 00:00:00"}});
        insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD"}, {{"40", "1", "NAT", "1"}});
        // The table receives the hash while the cases type the plain password in the window, so
        // signing goes through the same hashing as a real login.
        insert("SEG_USUARIOS", {"USERNO", "LOGIN", "NOMBRE", "ACTIVO", "ADMIN", "ID_SUCURSAL", "CLAVE"},
               {{"8", "jefe", "Jefe", "1", "0", "0", SSEC::password_hash("s3creto")},
                {"9", "cajero", "Caja", "1", "0", "0", SSEC::password_hash("otra")}});
        // Only user 8 gets right 630. It is what separates "jefe", who can sign for a client in
        // debt, from "cajero", whose correct password is still refused.
        insert("SEG_USUARIOS_DERECHOS", {"ID_USUARIO", "ID_DERECHO"}, {{"8", "630"}});
        // The columns that the tests set on a row of `lines`, or read back from it, are declared
        // on the list first.
        lines.AddField(CONTP.ID_PRODUCTO);
        lines.AddField(CONTP.ITEM);
        lines.AddField(CONTP.ID_CONTRATO);
        lines.AddField(CONTP.ID_PROD_FAMILIA_SALA);
    }

    // The forms built by `sound_form` hold a pointer to this list, so they must not outlive the
    // fixture. A change made here is seen by the form at once.
    SINV::InvoiceClass lines;
    // Number of vouchers made so far in this test, from which `owe` derives ids that do not
    // repeat.
    int vouchers = 0;

    // A voucher of the client whose current-account row still has the balance.
    void owe(int client, const char* balance, const char* date = "2020-01-01 00:00:00", int state = 1) {
        // The counter goes up before it is used, so the first voucher is 101 and the second 102.
        // Both tables get the same id, which ties the balance to its voucher.
        const std::string trans = std::to_string(100 + ++vouchers), who = std::to_string(client);
        insert("Cbtes", {"ID_TRANS", "ID_CLIENTE", "ID_ESTADO_CBTE", "COTIZACION", "FECHA"},
               {{trans, who, std::to_string(state), "1", date}});
        insert("Clientes_CtaCte", {"ID_TRANS", "NRO_CUOTA", "ID_CLIENTE", "SALDO"}, {{trans, "1", who, balance}});
    }

    // A new contract that passes every check: a line of CUOTA, 2026.
    ContractForm sound_form(int request = 1) {
        // CONT is a record shared by the whole process. Clearing it drops whatever the previous
        // case left, such as an end date or a card code, before the sound values go in.
        CONT.clear();
        // One above contract 40, so the checks that look for other contracts of the client do not
        // take this one for the stored one.
        CONT.ID_CONTRATO = 41;
        CONT.ID_CLIENTE = 5;
        CONT.ID_TIPO_CON = 1;
        CONT.ACTIVO = 1;
        // The period of 2026 begins the day after contract 40 ends, so the sound contract does not
        // meet it. Cases that want a clash move the start back into 2025.
        CONT.FECHA_ALTA_D = *rt::date_from_iso("2026-01-01");
        CONT.FECHA_DESDE_D = *rt::date_from_iso("2026-01-01");
        CONT.FECHA_HASTA_D = *rt::date_from_iso("2026-12-31");
        CONT.DESCRIPCION = "Mi contrato";
        // The list belongs to the fixture and keeps its rows between forms, so it is emptied
        // before the single line is added.
        lines.Q.clear();
        add_line("CUOTA");
        // The extra fields are shared too. A required one left blank by an earlier case would stop
        // later contracts at step 13.
        datos::extra_fields().clear();
        ContractForm f;
        // 1 adds, 2 changes and 3 deletes. Both fields are set alike, and a case that alters the
        // request alters the two together.
        f.request = f.original_request = request;
        // The unrestricted user passes the checks of type and product family, so a case about
        // permissions has to name its own user.
        f.current_user = datos::kUnrestrictedUser;
        f.lines = &lines;
        // The final amount compared at step 22. ULT_IMP_FINAL was cleared above, and a contract
        // without an earlier amount takes this one with no question.
        f.TOTALCONDESC = rt::Decimal(1000);
        wire_hooks(f);
        return f;
    }
    // Only the product is set on the row. The item number stays unset, as the checks do not need
    // it in these cases.
    void add_line(const std::string& product) {
        SINV::Row row;
        lines.Set(row, CONTP.ID_PRODUCTO, rt::Value(product));
        lines.Q.push_back(row);
    }
};

// One way to spoil the sound contract and what the chain should say about it. A case changes as
// little as it can, so that the checks before the expected one still pass.
struct CheckCase {
    const char* what;
    // Runs after `sound_form`, on the finished form and the shared record. It is empty for the
    // sound contract.
    std::function<void(ContractForm&)> arrange;
    int step;                    // the check that keeps the form open; 0: the save goes on
    std::string message;         // the last box shown; empty: none
    std::vector<int> answers{};  // to the questions and windows, in turn
};

// Walks the chain in step order. Because the steps before the expected one have to let the
// contract through, the number returned proves the order of the checks as well as the refusal.
TEST_F(ContractSave, EachCheckRefusesInItsTurn) {
    // Makes an arranger that changes the user in both places, the security module and the form's
    // own copy, so that they agree whichever one a check reads.
    const auto user = [](std::int32_t id) {
        return [id](ContractForm& f) {
            SSEC::set_current_user(id);
            f.current_user = id;
        };
    };
    const std::vector<CheckCase> cases = {
        {"a sound contract", {}, 0, ""},
        {"a card code without its means", [](ContractForm&) { CONT.ID_TARJETA = "ZZ"; }, 1,
         "Error a leer el archivo de tarjetas. Código de Tarjeta: \"ZZ\""},
        {"a type the user may not assign", [&](ContractForm& f) { user(9)(f), CONT.ID_TIPO_CON = 3; }, 2,
         "No tiene permisos para asignar este tipo de contrato."},
        {"an activity without its timetables", [](ContractForm& f) { CONT.ID_TIPO_CON = 2, f.CANT_HORARIOS = 2; }, 4,
         "Debe seleccionar la cantidad de Horarios correspndientes a la actividad, corresponde: 2"},
        {"a programmed end not after today", [](ContractForm& f) { f.request = f.original_request = 2, CONT.FECHA_BAJA_PROG_D = rt::today(); }, 5,
         "La fecha de baja debe ser mayor a hoy."},
        {"an age the room does not take (its own box)", [](ContractForm&) { tab.age_ok = false; }, 6, ""},
        {"an activity without a free place", [](ContractForm&) { tab.quota_refusals = {true}; }, 8,
         "Verifique el cupo disponible para la actividad seleccionada"},
        {"the product already held in the period, not taken", [this](ContractForm&) { CONT.FECHA_DESDE_D = *rt::date_from_iso("2025-12-31"); lines.Q.clear(), add_line("NAT"); }, 9,
         "ATENCIÓN: Ya posee un contrato (Cód: 40)  que contiene el producto: NAT en el periodo deseado. ¿Igual desea cargar este contrato?"},
        {"a contract of the family in the period, not taken",
         [this](ContractForm& f) {
             // From June 2025 the period overlaps contract 40, which runs to the end of that year.
             CONT.FECHA_DESDE_D = *rt::date_from_iso("2025-06-01");
             // NAT2 itself is not held, so step 9 lets it pass. It shares family 3 with the NAT of
             // contract 40, and that raises the question at step 10.
             lines.Q.clear(), add_line("NAT2");
             (void)f;
         },
         10, "ATENCIÓN: Ya posee un contrato (Cód: 40)  que cumple una condicion similar.  ¿Igual desea cargar este contrato?"},
        {"a sub-group of no group", [](ContractForm&) { CONT.ID_SUBGRUPO_CONT = "S1"; }, 12,
         "Debe indicar el grupo del subgrupo de contratos."},
        {"a required extra field left blank (opens them)", [](ContractForm&) { datos::extra_fields().push_back({1, "Legajo", true, ""}); }, 13, ""},
        {"a system record deleted", [](ContractForm& f) { f.request = f.original_request = 3, CONT.FLAG_SISTEMA = 1; }, 15,
         "No es permitida la operación deseada por ser un registro de sistema."},
        {"a product whose family sells through other users", [&](ContractForm& f) { user(8)(f), lines.Q.clear(), add_line("GYM"); }, 17,
         "El usuario actual no está habilitado para el producto:||Gimnasio - GYM"},
        {"a client who owes, the supervisor's password refused",
         [this](ContractForm&) {
             // A number of days other than 0 switches the debt check on. With ten, a voucher of
             // 2020 is long past its grace.
             ASSERT_EQ(core::set_parameter("Val_Deuda_Dias_Grac", "10"), "");
             // No login is scripted for the signature, so nobody signs and the last box is the
             // denial, shown after the one that tells the debt.
             owe(5, "1500.50");
         },
         18, "Acceso Denegado"},
        {"a period that ends before it starts", [](ContractForm&) { CONT.FECHA_HASTA_D = *rt::date_from_iso("2025-12-01"); }, 20,
         "La fecha hasta no puede menor que la fecha desde."},
        {"an end before the start", [](ContractForm&) { CONT.FECHA_BAJA_D = *rt::date_from_iso("2025-12-01"); }, 21,
         "La fecha de baja no puede menor que la fecha de alta."},
        {"a final amount that differs, cancelled",
         [](ContractForm&) {
             // Differs from the 1000 of the form and is not zero, which is what makes the check
             // ask instead of filling the amount in.
             CONT.ULT_IMP_FINAL = rt::Decimal(900);
             // The question prints this date as 04/03/2025, day first.
             CONT.ULT_FECHA_IF_D = *rt::date_from_iso("2025-03-04");
         },
         22,
         "El importe final del contrato ( 1000.00 ) difiere del último cálculado ( 900.00 del 04/03/2025 ).||Este importe es "
         "almacenado con fines estadísticos al momento de generar las facturaciones por lotes.||¿Desea actualizar la información?",
         {rt::kButtonCancel}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works in a transaction of its own, so a voucher inserted by `owe` is gone
        // before the next case runs.
        db.connection().begin();
        ContractForm f = sound_form();
        ScriptedDisplay display;
        // Answers are queued before the chain runs, because a question takes the next one the
        // moment it is shown.
        for (int a : c.answers) display.answer(a);
        // The test for emptiness is needed: calling an empty std::function throws
        // std::bad_function_call, and the sound contract has no arranger.
        if (c.arrange) c.arrange(f);
        const auto out = contracts::run_checks(f);
        EXPECT_EQ(out.step, c.step);
        // A refusal has level 5 and a chain that runs to its end has level 0, so callers can test
        // the level without knowing the step.
        EXPECT_EQ(out.level, c.step == 0 ? 0 : 5);
        // Only the last box is compared. Step 18 shows the debt before the denial, while steps 6
        // and 13 show nothing here and compare as empty.
        EXPECT_EQ(display.messages.empty() ? std::string() : display.messages.back().text, c.message);
        db.connection().rollback();
        // The rollback does not undo the user set in the security module by `user`, so it is put
        // back by hand.
        SSEC::set_current_user(datos::kUnrestrictedUser);
        // Also brings the call count back to 0. Otherwise the case that refuses on its first quota
        // call would look at a later index and find no refusal.
        tab = Tab{};
    }
}

// ---- The server checks of many lines ----

// The server checks of many products asked in one statement answer as each product's own call.
TEST_F(ContractSave, TheServerChecksOfManyProductsAtOnceAnswerAsEachAlone) {
    // Contract 42 has no end, 43 is inactive, 44 belongs to client 6 and 45 ended in 2024.
    // Together with contract 40 they give every rule of the two functions a row that meets it or
    // just misses it.
    insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "ACTIVO", "FECHA_DESDE", "FECHA_HASTA"},
           {{"42", "5", "1", "1", "2026-01-01 00:00:00", ""},
            {"43", "5", "1", "0", "2026-01-01 00:00:00", "2026-12-31 00:00:00"},
            {"44", "6", "1", "1", "2026-03-01 00:00:00", "2026-06-30 00:00:00"},
            {"45", "5", "1", "1", "2024-01-01 00:00:00", "2024-12-31 00:00:00"}});
    // ZZZ is on a line of contract 42 but is not in the product table, and the functions answer 0
    // for it.
    insert("Contratos_Prod", {"ID_CONTRATO", "ITEM", "ID_PRODUCTO", "CANTIDAD"},
           {{"42", "1", "NAT", "1"}, {"42", "2", "GYM", "1"}, {"42", "3", "ZZZ", "1"}, {"43", "1", "CUOTA", "1"},
            {"44", "1", "NAT2", "1"}, {"44", "2", "CUOTA", "1"}, {"45", "1", "NAT", "1"}, {"45", "2", "CUOTA", "1"}});
    // The arguments of one call as texts, with dates as yyyymmdd and an empty text for no limit.
    // The answers are contract ids, "0" when none is found.
    struct Ask {
        const char *client, *product, *from, *to, *contract;
        // The two differ where only the family matches, as NAT2 in 2024 (0 and 45), and where the
        // product has no family, as CUOTA of client 6 (44 and 0).
        const char *same_product, *similar;   // the answers expected
    };
    // In the first ask June 2025 to June 2026 meets contract 40, which ends in December 2025, and
    // contract 42, which starts in January 2026. The lower id, 40, is the answer.
    const std::vector<Ask> asks = {
        {"5", "NAT", "20250601", "20260630", "41", "40", "40"},    // two meet: the lowest
        {"5", "NAT", "20260201", "20260301", "41", "42", "42"},    // one ended before
        {"5", "NAT", "20260201", "", "42", "0", "0"},              // the contract itself does not count
        {"5", "CUOTA", "20260101", "20261231", "41", "0", "0"},    // an inactive one does not
        {"5", "GYM", "20260501", "20260531", "41", "42", "42"},    // another line of an open end
        {"5", "ZZZ", "20260101", "20261231", "41", "0", "0"},      // a line of no product
        {"6", "CUOTA", "20260101", "20261231", "41", "44", "0"},   // another client; no family
        {"6", "NAT2", "20260701", "20261231", "41", "0", "0"},     // after its end
        {"5", "NAT", "", "", "41", "40", "40"},                    // no period: all of them
        {"5", "NAT2", "20240301", "20240331", "41", "0", "45"},    // its family's product
        {"5", "NAT", "20240301", "20240331", "41", "45", "45"},
    };
    std::vector<std::string> texts;
    for (const Ask& a : asks) {
        // An ordered object keeps the keys as inserted, which is the order the form itself uses in
        // the text it sends.
        nlohmann::ordered_json j;
        j["Id_Cliente"] = a.client;
        j["Id_Producto"] = a.product;
        j["Fecha_Desde"] = a.from;
        j["Fecha_Hasta"] = a.to;
        j["Id_Contrato"] = a.contract;
        texts.push_back(j.dump());
    }
    for (const std::string function : {"CFJ_Contratos_Periodo_Validar", "CFJU_Contratos_Validar"}) {
        SCOPED_TRACE(function);
        std::string sql = "SELECT ";
        db::Params params;
        for (const std::string& t : texts) {
            // `params` is still empty for the first text only, so the comma goes before each later
            // call. The eleven asks give one statement of eleven columns with one parameter each.
            sql += (params.empty() ? "dbo." : ", dbo.") + function + "(?)";
            params.emplace_back(t);
        }
        const db::Row together = db.connection().first_row(sql, params);
        // Has to stop the test when it fails, as the loop below indexes `together` by the position
        // of the ask.
        ASSERT_EQ(together.size(), asks.size());
        for (std::size_t k = 0; k < asks.size(); ++k) {
            SCOPED_TRACE(texts[k]);
            const db::Row alone = db.connection().first_row("SELECT dbo." + function + "(?)", {texts[k]});
            ASSERT_EQ(alone.size(), 1u);
            // The same text asked alone is the reference, so a mix-up of columns or parameters in
            // the joint statement would show here.
            EXPECT_EQ(together[k].text(), alone[0].text());
            // The name chooses the expected column: the CFJU function answers by family, the other
            // by the product itself.
            EXPECT_EQ(alone[0].text(), function.starts_with("CFJU") ? asks[k].similar : asks[k].same_product);
        }
    }
}

// The chain reads the contract's type once, and again after it asked the person something.
TEST_F(ContractSave, TheChecksReadTheTypeOnceUntilTheyAskSomething) {
    // Counts the reads of the type in the statement log, which is cleared right before each run so
    // that the count belongs to that run.
    const auto type_reads = [] { return sent("FROM Contratos_Tipos WHERE ID_TIPO_CON"); };
    ContractForm f = sound_form(2);
    ScriptedDisplay display;
    db::thread_statement_log().clear();
    EXPECT_EQ(contracts::run_checks(f).step, 0);
    EXPECT_EQ(type_reads(), 1);
    // The product held elsewhere, and the person goes on.
    f = sound_form(2);
    // Brings the period over contract 40, so that the NAT line added below raises the question of
    // step 9.
    CONT.FECHA_DESDE_D = *rt::date_from_iso("2025-06-01");
    lines.Q.clear();
    add_line("NAT");
    // Accepting the question lets the chain go on to its end, so the steps after it also run and
    // read the type again.
    display.answer(rt::kButtonYes);
    db::thread_statement_log().clear();
    EXPECT_EQ(contracts::run_checks(f).step, 0);
    // One read before the question and one after it. While the person was thinking another
    // workstation may have changed the type, so the earlier read is not reused.
    EXPECT_EQ(type_reads(), 2);
}

// The checks' argument as the server reads it: a JSON object whose keys hold texts.
TEST_F(ContractSave, TheServerChecksReadTheirTextAsAJsonObjectOfTexts) {
    struct Text {
        const char* json;
        const char* answer;   // "" when the call fails
    };
    // The valid texts ask for the NAT of client 5 in a period that meets contract 40. An answer of
    // "40" therefore shows that the keys were read past whatever else the text holds.
    const Text texts[] = {
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Fecha_Hasta":"20260630","Id_Contrato":"41"})", "40"},
        {R"({ "Id_Producto" : "CUOTA", "Id_Cliente":"5", "Id_Producto":"NAT", "Id_Contrato":"41", "Otro":[1,{"a":"b"}],
             "Fecha_Desde":"00000000", "Fecha_Hasta":"" })", "40"},   // the last of a key written twice
        {R"({"Id_Cliente":"5","Id_Producto":{"Id_Producto":"NAT"},"Id_Contrato":"41"})", "0"},   // no text: no product
        {R"({"Id_Cliente":5,"Id_Producto":"NAT","Id_Contrato":"41"})", ""},   // a number, not its text
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Id_Contrato":"41","Fecha_Desde":"2025"})", ""},
        {R"(["Id_Cliente","5"])", ""},
        {R"({"Id_Cliente":"5")", ""},
        {R"({"Id_Cliente":"5"} x)", ""},
        {"", ""},
        {"{}", ""},
        // Escapes, bytes beyond ASCII, numbers and words, and their faults.
        {R"({"Id_Cliente":"5","Id_Producto":"N\u0041T","Fecha_Desde":"20250601","Id_Contrato":"41"})", "40"},
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Id_Contrato":"41","Nota":"ñandú \"x\""})", "40"},
        {"{\t\"Id_Cliente\" :\"5\",\r\n\"Id_Producto\":\"NAT\", \"Fecha_Desde\":\"20250601\",\"Id_Contrato\":\"41\",\n"
         "\"N\":-1.5e3, \"M\":0, \"B\":true, \"F\":false, \"C\":null}\n", "40"},
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Id_Contrato":"41","N":-true})", ""},
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Id_Contrato":"41","N":01})", ""},
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Id_Contrato":"41","N":1.})", ""},
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Id_Contrato":"41",})", ""},
        {R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Id_Contrato":"41","T":tru})", ""},
        {"{\"Id_Cliente\":\"5\",\"Id_Producto\":\"NA\tT\",\"Id_Contrato\":\"41\"}", ""},   // a raw tab in a text
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.json);
        // Stays empty when the call throws, which is how a refused text is told from one that was
        // read and found nothing, "0".
        std::string answer;
        try {
            // The text is turned into a std::string so that it travels as a bound parameter, with
            // its quotes and backslashes untouched by SQL.
            answer = db.connection().first_row("SELECT dbo.CFJ_Contratos_Periodo_Validar(?)", {std::string(t.json)}).at(0).text();
        } catch (const db::Error&) {
        }
        EXPECT_EQ(answer, t.answer);
    }
}

// The lines are asked about many at a time and the answers taken in their order: the first line
// held elsewhere is the one told; a statement that fails is asked again line by line, and a line
// whose own check fails refuses, named.
TEST_F(ContractSave, TheSameProductCheckOfManyLinesTellsTheFirstLineHeldElsewhere) {
    // Applied to a form already built by `sound_form`, so it sets the request in both fields and
    // replaces the lines.
    const auto arrange = [this](ContractForm& f) {
        f.request = f.original_request = 2;
        CONT.FECHA_DESDE_D = *rt::date_from_iso("2025-06-01");
        lines.Q.clear();
        // Sixty lines are more than one statement takes. The NAT held by contract 40 is the 55th,
        // so it falls in the second statement and five lines follow it.
        for (int i = 1; i <= 60; ++i) add_line(i == 55 ? "NAT" : i == 58 ? "GYM" : "CUOTA");
    };
    const std::string held =
        "ATENCIÓN: Ya posee un contrato (Cód: 40)  que contiene el producto: NAT en el periodo deseado. ¿Igual desea cargar "
        "este contrato?";
    struct Case {
        const char* what;
        // Tells for each statement whether the listener should throw, which stands for an error of
        // the database.
        std::function<bool(const std::string&)> refused;   // the statements the database refuses
        std::string message;
        // Counts refused statements too, since the listener adds one before it throws.
        int asked;   // statements sent that call the check
    };
    // True for a statement of one line as well as of many. The text ", dbo." appears only where a
    // second call follows the first, and tells them apart.
    const auto calls = [](const std::string& sql) { return sql.find("CFJ_Contratos_Periodo_Validar") != std::string::npos; };
    // Sixty lines take 2 statements. When both fail, the lines are asked singly up to the 55th,
    // which is held, making 2 + 55. When single calls fail as well, the first statement and the
    // first line make 2, and the line named is CUOTA.
    const std::vector<Case> cases = {
        {"answered", [](const std::string&) { return false; }, held, 2},
        {"the statements of many refused", [&](const std::string& sql) { return calls(sql) && sql.find(", dbo.") != std::string::npos; },
         held, 2 + 55},
        {"every check refused", calls,
         "No se pudo verificar si el cliente ya tiene el producto CUOTA en el período.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        // The listener captures the counter and the case by reference, so it has to be removed
        // before this turn of the loop ends.
        const int id = db::add_statement_listener([&](const db::LoggedStatement& s) {
            if (calls(s.sql)) ++asked;
            if (c.refused(s.sql)) throw db::Error("refused by the test");
        });
        ContractForm f = sound_form();
        arrange(f);
        ScriptedDisplay display;
        const auto out = contracts::run_checks(f);
        db::remove_statement_listener(id);
        EXPECT_EQ(out.step, 9);
        ASSERT_FALSE(display.messages.empty());
        // Compares only the beginning, so that a message may carry further text, such as the error
        // of the database, after the expected part.
        EXPECT_EQ(display.messages.back().text.substr(0, c.message.size()), c.message);
        EXPECT_EQ(asked, c.asked);
        if (c.asked == 2 && c.message == held) {
            EXPECT_EQ(f.JSon_A_Enviar,
                      R"({"Id_Cliente":"5","Id_Producto":"NAT","Fecha_Desde":"20250601","Fecha_Hasta":"20261231","Id_Contrato":"41"})");
        }
    }
    // The text is JSON whatever the code holds.
    ContractForm f = sound_form(2);
    lines.Q.clear();
    // A quote and a backslash must be escaped in the text, while Ñ goes through as it is. A
    // product code that would break the JSON makes the server's function fail, and step 9 would
    // refuse.
    add_line("Ñ\"1\\");
    ScriptedDisplay display;
    // The code is in no product table, yet the chain ends without a refusal, because no contract
    // of the client holds it.
    EXPECT_EQ(contracts::run_checks(f).step, 0);
    EXPECT_EQ(f.JSon_A_Enviar,
              R"({"Id_Cliente":"5","Id_Producto":"Ñ\"1\\","Fecha_Desde":"20260101","Fecha_Hasta":"20261231","Id_Contrato":"41"})");
}

// ---- The save, on a member wired as the contract form is ----

const rt::WindowDecl kWindow = scripted::test_window("CONTRATO_TST", "Ficha del Contrato", {
    rt::entry("?CONT:ID_CONTRATO").with_use("CONT:ID_CONTRATO").with_picture("@n-7"),
    rt::entry("?CONT:FECHA_ALTA_D").with_use("CONT:FECHA_ALTA_D").with_picture("@d6"),
    rt::entry("?CONT:FECHA_DESDE_D").with_use("CONT:FECHA_DESDE_D").with_picture("@d6"),
    rt::list("?CHILDLIST").with_format("60L(2)|M~Producto~@s20@").at(10, 40, 140, 60),
    rt::button("?Agregar", "Agregar"),
    rt::button("?Cambiar", "Cambiar"),
    rt::button("?Borrar", "Borrar"),
    rt::button("?DatosAdicionales", "Datos Adicionales"),
    rt::button("?Aceptar", "Aceptar"),
    rt::button("?Cancelar", "Cancelar"),
});

// What the form holds as a case opens it.
std::vector<ContractTimetable> chosen;

// A new contract of the client, as the form primes it.
void new_contract() {
    CONT.ID_CLIENTE = 5;
    CONT.ID_TIPO_CON = 1;
    CONT.ACTIVO = 1;
    CONT.DESCRIPCION = "Nuevo";
    // 5 January 2026 is a Monday. With the end on the 18th the period has exactly two Mondays, the
    // 5th and the 12th, which the appointment counts rely on.
    CONT.FECHA_ALTA_D = *rt::date_from_iso("2026-01-05");
    CONT.FECHA_DESDE_D = *rt::date_from_iso("2026-01-05");
    CONT.FECHA_HASTA_D = *rt::date_from_iso("2026-01-18");
}

// The smallest description the save can run on: one header and one child list tied by the contract
// id. The new id is the highest stored plus one, so 41 after contract 40. The hidden columns are
// not shown but travel with the line, so the checks and the writes can set them.
const reference::MasterDetailDesc kForm{
    .form = {.procedure = "Tst:Contrato",
             .window = &kWindow,
             .table = &Contratos,
             .new_key = reference::NewKey{"CONT:ID_CONTRATO", "SELECT MAX(Id_Contrato) FROM Contratos"},
             .prime_fields = [](reference::RecordForm&) { new_contract(); }},
    .children = {{.list = "?CHILDLIST",
                  .table = &Contratos_Prod,
                  .order = &CONTP_PORID,
                  .parent = {{"CONTP:ID_CONTRATO", "CONT:ID_CONTRATO"}},
                  .columns = {reference::column("CONTP:ID_PRODUCTO")},
                  .hidden = {"CONTP:ITEM", "CONTP:ID_CONTRATO", "CONTP:ID_PROD_FAMILIA_SALA", "CONTP:CANTIDAD"}}},
};

// Places the steps of the save at the points where the master-detail form calls out: checks, last
// adjustments, before the header, around the lines and after the commit. They all work on the one
// `form_`, so what a check completes is what is later written.
class Contrato : public reference::MasterDetailForm {
public:
    Contrato() : MasterDetailForm(kForm) {}

protected:
    void BeforeRegistration() override {
        // The base goes first, as the code after it uses the child list and the window of the
        // procedure.
        MasterDetailForm::BeforeRegistration();
        form_.request = form_.original_request = Request;
        form_.current_user = Security_.CurrentUser(1);
        // Points at the list on screen, not at a copy. When the checks replace or complete a line,
        // the form saves that same line.
        form_.lines = &child(0);
        form_.window = &procedure_window();
        // Taken as the window opens, so a case has to fill `chosen` before it runs the procedure.
        form_.timetables = chosen;
        form_.TOTALCONDESC = rt::Decimal(1000);
        // Called through the variable so that a test can put in hooks of its own, as the
        // workstation processes do to wait for each other.
        wiring(form_);
        XCAMPOS_CARGAR(Request, "CONTRATO", CONT.ID_CONTRATO);
    }
    // Any level other than 0 becomes the notify level, which keeps the form open and nothing is
    // written.
    int SaveChecks() override { return contracts::run_checks(form_).level != 0 ? classlib::kLevelNotify : 0; }
    int DeleteAction() override {
        // The request is set first because the checks and the writes choose their work by it.
        form_.request = DeleteRecord;
        // A delete runs the checks and the preparation here itself, and goes on to the base only
        // when no check refuses.
        if (contracts::run_checks(form_).level != 0) return classlib::kLevelNotify;
        contracts::prepare_save(form_);
        return MasterDetailForm::DeleteAction();
    }
    void LastAdjustments() override { contracts::prepare_save(form_); }
    int BeforeWrite(int request) override { return contracts::write_before_header(form_, request); }
    // The order matters: the work after the header, then the lines through the base, then what
    // hangs on the lines, such as timetables. The first result other than 0 skips the rest and
    // goes back to the caller, which undoes the save.
    int SaveMore(int request) override {
        int rc = contracts::write_after_header(form_, request);
        // On a delete the base has no lines to save, so this step is left out and the other two
        // still run.
        if (rc == 0 && request != DeleteRecord) rc = MasterDetailForm::SaveMore(request);
        if (rc == 0) rc = contracts::write_after_lines(form_, request);
        return rc;
    }
    void AfterCommit(int request) override { contracts::after_commit(form_, request); }

private:
    ContractForm form_;
};

// The entry point handed to the scripted runs, which take a plain function.
void Tst_Contrato() { core::run_window_procedure<Contrato>(); }

// Adds what the whole save needs besides the checks: a timetable with its resource, an extra
// field, and for contract 40 one row in each table that hangs on a contract.
class ContractSaveForm : public ContractSave {
protected:
    void SetUp() override {
        ContractSave::SetUp();
        // Its first value, 31, is the id of the timetable inserted below. The two have to agree,
        // or the save would store a timetable that does not exist.
        chosen = {{31, 1, "Lunes", 0, 0, 10, "Mañana"}};
        ASSERT_EQ(core::set_parameter("Generar_CRM_Turnos", "1"), "");
        // Only the hour of the 1900 dates counts: an appointment takes its day from the contract's
        // period and its 08:00 from here.
        insert("Prod_Familias_Horarios", {"ID_PROD_FAMILIA_HORARIO", "ID_FAMILIA", "DESCRIPCION", "ACTIVO", "DIA", "CUPO",
                                          "HORA_DESDE", "HORA_HASTA"},
               {{"31", "3", "Mañana", "1", "1", "10", "1900-01-01 08:00:00", "1900-01-01 09:00:00"}});
        // Appointments are booked on resource 900. One of the cases sets ACTIVO to 0 here and then
        // no appointment is made.
        insert("Prod_Familias_Hor_Recursos", {"ID_PROD_FAMILIA_HORARIO", "ID_RECURSO", "ACTIVO"}, {{"31", "900", "1"}});
        insert("XCAMPOS", {"ENTIDAD", "ID_CAMPO", "DESCRIPCION", "REQUERIDO", "ID_TIPO_CLI"}, {{"CONTRATO", "1", "Legajo", "0", "0"}});
        // Contract 40 has its timetable, an appointment, a history row and an extra field.
        insert("Contratos_Prod_Horarios", {"ID_CONTRATO_PROD_HORARIO", "ID_CONTRATO", "ITEM", "ID_PROD_FAMILIA_HORARIO"},
               {{"1", "40", "1", "31"}});
        // 6 January 2025 lies outside the period that the changes below give the contract, so this
        // appointment stays as a count of 1 to which new ones add.
        insert("CRM_Turnos", {"ID_TURNO", "ID_CONTRATO", "ID_CLIENTE", "ID_RECURSO", "ID_PROD_FAMILIA_HORARIO", "FECHA_DESDE"},
               {{"1", "40", "5", "900", "31", "2025-01-06 08:00:00"}});
        insert("CLIENTES_HIST", {"ID_CLIENTE", "ITEM", "ID_CONTRATO"}, {{"5", "1", "40"}});
        insert("XCAMPOS_VALORES", {"ENTIDAD", "ID_ENTIDAD", "ID_CAMPO", "VALOR"}, {{"CONTRATO", "40", "1", "L-40"}});
    }
    void TearDown() override {
        // Both variables outlive the test, so they are put back before the base cleans up.
        chosen.clear();
        wiring = wire_hooks;
        ContractSave::TearDown();
    }
    // Every row the save may touch, as text.
    static std::string tables() {
        // One line of text for each of the six tables, empty when the table has no rows. Comparing
        // two results tells whether a save left anything behind, and six bare line ends mean that
        // all are empty.
        std::string out;
        for (const char* sql :
             {"SELECT ID_CONTRATO, ID_CLIENTE, ID_TIPO_CON, ACTIVO FROM Contratos ORDER BY ID_CONTRATO",
              "SELECT ID_CONTRATO, ITEM, ID_PRODUCTO FROM Contratos_Prod ORDER BY ID_CONTRATO, ITEM",
              "SELECT ID_CONTRATO_PROD_HORARIO, ID_CONTRATO, ITEM, ID_PROD_FAMILIA_HORARIO FROM Contratos_Prod_Horarios "
              "ORDER BY ID_CONTRATO_PROD_HORARIO",
              "SELECT ID_TURNO, ID_CONTRATO, FECHA_DESDE FROM CRM_Turnos ORDER BY ID_TURNO",
              "SELECT ID_CLIENTE, ITEM, ID_CONTRATO FROM CLIENTES_HIST ORDER BY ITEM",
              "SELECT ID_ENTIDAD, ID_CAMPO, VALOR FROM XCAMPOS_VALORES ORDER BY ID_ENTIDAD"})
            out += rows_text(sql) + "\n";
        return out;
    }
    // Adds one line through the list's own edit field, so the product gets into the form as typed
    // by a person.
    static constexpr const char* kAddLine = "press ?Agregar\ntype ?EIP:1 \"CUOTA\"\nkey Enter\n";
};

TEST_F(ContractSaveForm, AddingWritesTheContractItsLinesTimetablesExtraFieldsAndAppointmentsAtOnce) {
    // Starts from 0 so that the 41 found afterwards can only come from this save.
    GLO.ID_CONTRATO = 0;
    const auto r = run(InsertRecord, std::string(kAddLine) + "press ?Aceptar\n", Tst_Contrato);
    ASSERT_EQ(r.failure, "") << r.events.dump(1);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    EXPECT_EQ(GLO.ID_CONTRATO.get(), 41) << "the highest id plus one, handed back";
    EXPECT_EQ(rows_text("SELECT ID_CLIENTE, DESCRIPCION, ACTIVO FROM Contratos WHERE ID_CONTRATO = 41"), "5 Nuevo 1");
    EXPECT_EQ(rows_text("SELECT ITEM, ID_PRODUCTO FROM Contratos_Prod WHERE ID_CONTRATO = 41"), "1 CUOTA");
    EXPECT_EQ(rows_text("SELECT ID_CONTRATO_PROD_HORARIO, ITEM, ID_PROD_FAMILIA_HORARIO FROM Contratos_Prod_Horarios "
                        "WHERE ID_CONTRATO = 41"),
              "2 1 31");
    // The optional field was left blank and a row is stored for it all the same.
    EXPECT_EQ(rows_text("SELECT ID_CAMPO FROM XCAMPOS_VALORES WHERE ID_ENTIDAD = 41"), "1");
    EXPECT_EQ(rows_text("SELECT ID_RECURSO, FECHA_DESDE FROM CRM_Turnos WHERE ID_CONTRATO = 41 ORDER BY FECHA_DESDE"),
              "900 2026-01-05 08:00:00 | 900 2026-01-12 08:00:00")
        << "each Monday of the period, at the timetable's hour";
    EXPECT_EQ(messages(r).back(), "Proceso finalizado con éxito");
    // A depth of 0 shows that the save closed its transaction and left none open on this thread's
    // connection.
    EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
}

TEST_F(ContractSaveForm, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
    struct Case {
        int request;
        const char* trigger;
    };
    // One trigger for each kind of write in the add, the change and the delete. Stopping the last
    // write is as telling as the first, since by then the others have already been made and must
    // be undone.
    const Case cases[] = {
        {InsertRecord, "BEFORE INSERT ON Contratos"},
        {InsertRecord, "BEFORE INSERT ON XCAMPOS_VALORES"},
        {InsertRecord, "BEFORE INSERT ON Contratos_Prod"},
        {InsertRecord, "BEFORE INSERT ON Contratos_Prod_Horarios"},
        {InsertRecord, "BEFORE INSERT ON CRM_Turnos"},
        {ChangeRecord, "BEFORE UPDATE ON Contratos"},
        {ChangeRecord, "BEFORE DELETE ON XCAMPOS_VALORES"},
        {ChangeRecord, "BEFORE INSERT ON Contratos_Prod"},
        {ChangeRecord, "BEFORE DELETE ON Contratos_Prod_Horarios"},
        {ChangeRecord, "BEFORE INSERT ON CRM_Turnos"},
        {DeleteRecord, "BEFORE DELETE ON CLIENTES_HIST"},
        {DeleteRecord, "BEFORE DELETE ON Contratos_Prod_Horarios"},
        {DeleteRecord, "BEFORE DELETE ON Contratos_Prod"},
        {DeleteRecord, "BEFORE DELETE ON CRM_Turnos"},
        {DeleteRecord, "BEFORE DELETE ON Contratos"},
        {DeleteRecord, "BEFORE DELETE ON XCAMPOS_VALORES"},
    };
    // The change moves the period a week on, so that new appointments are booked.
    execute("UPDATE Contratos SET FECHA_DESDE = '2026-01-05 00:00:00', FECHA_HASTA = '2026-01-18 00:00:00', "
            "FECHA_ALTA = '2026-01-05 00:00:00' WHERE ID_CONTRATO = 40");
    // Taken after the update, so it is the state each case starts from and has to come back to.
    const std::string before = tables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        db.refuse_writes(c.trigger);
        std::string script;
        if (c.request == InsertRecord) {
            // The 1 closes the box that tells the failure. The form is then still open with its
            // data, so the script has to cancel it and confirm.
            script = std::string(kAddLine) + "press ?Aceptar\nanswer 1\npress ?Cancelar\nanswer \"Sí\"\n";
        } else if (c.request == ChangeRecord) {
            fetch_contract(40);
            // Adding a line makes the change insert in Contratos_Prod, without which that trigger
            // would not fire.
            script = std::string(kAddLine) + "press ?Aceptar\nanswer 1\npress ?Cancelar\nanswer \"Sí\"\n";
        } else {
            fetch_contract(40);
            // A delete first asks to be confirmed, then shows the failure. There is no form left
            // to cancel.
            script = "answer \"Sí\"\nanswer 1\n";
        }
        const auto r = run(static_cast<std::uint8_t>(c.request), script, Tst_Contrato);
        // Lifted before the assertions, because an ASSERT that fails leaves the test at once and
        // the trigger would remain.
        db.allow_writes();
        ASSERT_EQ(r.failure, "") << r.events.dump(1);
        EXPECT_EQ(GlobalResponse, RequestCancelled);
        EXPECT_TRUE(told(r, "No se pudo grabar el registro.") || told(r, "No se pudo borrar el registro."));
        // The box also carries the text of the database's error, so the person sees the cause
        // along with the general message.
        EXPECT_TRUE(told(r, "refused"));
        EXPECT_EQ(tables(), before);
        EXPECT_EQ(db::thread_connection().transaction_depth(), 0);
    }
}

TEST_F(ContractSaveForm, TheQuotaIsReadAgainInsideTheSaveAndAPlaceTakenMeanwhileRefusesIt) {
    tab.quota_refusals = {false, true};   // free at the check, taken by the time the save has the turn
    const std::string before = tables();
    // The refusal comes from inside the transaction after the checks have passed, so the script
    // goes on as for a failed write: close the box, cancel, confirm.
    const auto r = run(InsertRecord, std::string(kAddLine) + "press ?Aceptar\nanswer 1\npress ?Cancelar\nanswer \"Sí\"\n",
                       Tst_Contrato);
    ASSERT_EQ(r.failure, "") << r.events.dump(1);
    EXPECT_EQ(GlobalResponse, RequestCancelled);
    // One call from the chain and one from the save. A single call would mean that the place was
    // not looked at again.
    EXPECT_EQ(tab.quota_calls, 2u);
    EXPECT_TRUE(told(r, "Verifique el cupo disponible para la actividad seleccionada"));
    EXPECT_EQ(tables(), before);
}

TEST_F(ContractSaveForm, WhatTheSaveWritesBesidesFollowsTheContract) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string contract;       // ACTIVO of contract 40 after the save
        std::string timetables;     // its stored timetables
        std::string appointments;   // how many it has
    };
    // The first case ends with 3 appointments: the stored one of 2025 plus 5 and 12 January. In
    // the others nothing is booked and the stored one remains, which gives 1.
    const std::vector<Case> cases = {
        {"an end date makes the contract inactive", [] { CONT.FECHA_BAJA_D = *rt::date_from_iso("2026-01-10"); }, "0",
         "1 31", "3"},
        {"an empty timetable list leaves the stored ones", [] { chosen.clear(); }, "1", "1 31", "1"},
        {"no end of the period books no appointment", [] { CONT.FECHA_HASTA_D = 0; }, "1", "1 31", "1"},
        {"a timetable without an active resource books none",
         [] { db::thread_connection().execute("UPDATE Prod_Familias_Hor_Recursos SET ACTIVO = 0"); }, "1", "1 31", "1"},
        {"appointments switched off", [] { ASSERT_EQ(core::set_parameter("Generar_CRM_Turnos", "0"), ""); }, "1", "1 31",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.connection().begin();
        execute("UPDATE Contratos SET FECHA_DESDE = '2026-01-05 00:00:00', FECHA_HASTA = '2026-01-18 00:00:00', "
                "FECHA_ALTA = '2026-01-05 00:00:00' WHERE ID_CONTRATO = 40");
        fetch_contract(40);
        // After the fetch, which would otherwise overwrite the dates that a case puts in CONT.
        c.arrange();
        const auto r = run(ChangeRecord, "press ?Aceptar\n", Tst_Contrato);
        ASSERT_EQ(r.failure, "") << testing::PrintToString(messages(r));
        EXPECT_EQ(GlobalResponse, RequestCompleted);
        EXPECT_EQ(rows_text("SELECT ACTIVO FROM Contratos WHERE ID_CONTRATO = 40"), c.contract);
        EXPECT_EQ(rows_text("SELECT ITEM, ID_PROD_FAMILIA_HORARIO FROM Contratos_Prod_Horarios WHERE ID_CONTRATO = 40"),
                  c.timetables);
        EXPECT_EQ(rows_text("SELECT COUNT(*) FROM CRM_Turnos WHERE ID_CONTRATO = 40"), c.appointments);
        db.connection().rollback();
        // The list lives in memory and is not restored by the rollback, and one of the cases
        // empties it.
        chosen = {{31, 1, "Lunes", 0, 0, 10, "Mañana"}};
        // Set again for the next case, as the last one switches appointments off.
        ASSERT_EQ(core::set_parameter("Generar_CRM_Turnos", "1"), "");
    }
}

TEST_F(ContractSaveForm, DeletingTakesTheContractsRowsWithIt) {
    fetch_contract(40);
    const auto r = run(DeleteRecord, "answer \"Sí\"\n", Tst_Contrato);
    ASSERT_EQ(r.failure, "") << r.events.dump(1);
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Contract 40 was the only one, so each of the six tables gives an empty text followed by its
    // line end.
    EXPECT_EQ(tables(), "\n\n\n\n\n\n");
}

TEST_F(ContractSaveForm, ABorradoDeHorariosIsOneTransaction) {
    // Programme 3 with two timetable rows, shown by `programmes` as "1 2".
    insert("Contratos_Prod_Programas", {"ID_CPP", "ID_CONTRATO", "ID_PRODUCTO", "ITEM"}, {{"3", "40", "NAT", "1"}});
    insert("Contratos_Prod_Programas_Hor", {"ID_CPP", "ITEM"}, {{"3", "1"}, {"3", "2"}});
    const auto programmes = [] {
        return rows_text("SELECT COUNT(*) FROM Contratos_Prod_Programas") + " " +
               rows_text("SELECT COUNT(*) FROM Contratos_Prod_Programas_Hor");
    };
    ScriptedDisplay display;
    // Lets the timetable rows be deleted and stops the programme itself, so the failure comes when
    // part of the work is already done.
    db.refuse_writes("BEFORE DELETE ON Contratos_Prod_Programas");
    EXPECT_FALSE(contracts::delete_programme(3));
    db.allow_writes();
    EXPECT_EQ(programmes(), "1 2") << "the timetable rows come back with the programme";
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_NE(display.messages[0].text.find("No se pudo anular el horario seleccionado."), std::string::npos);
    // The same call works once the trigger is gone, which shows that the failed attempt left
    // nothing open or half deleted.
    EXPECT_TRUE(contracts::delete_programme(3));
    EXPECT_EQ(programmes(), "0 0");
}

TEST_F(ContractSave, TheChecksCompleteTheContractAndItsSingleLine) {
    ContractForm f = sound_form(2);
    // The type with FLAG_MONOPRODUCTO set. Its contract has a single line, which the checks build
    // from the fields of the activity below.
    CONT.ID_TIPO_CON = 2;
    CONT.DESCRIPCION = "";
    f.ID_PRODUCTO = "NAT";
    f.ID_PROD_FAMILIA_SALA = 12;
    f.OBSERVA_FACT = "Martes";
    f.PRECIO_DIGITADO = *rt::Decimal::parse("15.50");
    // The line starts as CUOTA with this column blank, so the NAT and the 12 read at the end can
    // only have come from the form's fields.
    lines.Set(lines.Q.front(), CONTP.ID_PROD_FAMILIA_SALA, rt::Value(std::string()));
    int changed = 0;
    // Lets the window redraw its list. One call is expected although several columns of the line
    // change.
    f.lines_changed = [&] { ++changed; };
    ScriptedDisplay display;
    ASSERT_EQ(contracts::run_checks(f).step, 0);
    EXPECT_TRUE(display.messages.empty());
    EXPECT_EQ(std::string(CONT.DESCRIPCION), "Natación") << "the type's";
    EXPECT_EQ(rt::Date(CONT.FECHA_PRECIO_FIJO_HASTA_D), rt::Date(CONT.FECHA_ALTA_D));
    // Nothing was stored before, so the amount of the form is taken without asking and dated
    // today.
    EXPECT_EQ(CONT.ULT_IMP_FINAL.value(), rt::Decimal(1000));
    EXPECT_EQ(rt::Date(CONT.ULT_FECHA_IF_D), rt::today());
    ASSERT_EQ(lines.Q.size(), 1u) << "the activity's line replaces the first";
    const SINV::Row& line = lines.Q.front();
    EXPECT_EQ(lines.Get(line, CONTP.ID_PRODUCTO).text(), "NAT");
    EXPECT_EQ(lines.Get(line, CONTP.ITEM).integer(), 1);
    EXPECT_EQ(lines.Get(line, CONTP.ID_PROD_FAMILIA_SALA).integer(), 12);
    EXPECT_EQ(changed, 1);
}

TEST_F(ContractSave, AFinalAmountThatDiffersIsStoredOnlyWhenThePersonSaysSo) {
    struct Case {
        const char* what;
        const char* last;
        int answer;            // 0: no question expected
        // The amount left in the record after the checks. Only yes replaces it; no and cancel both
        // keep 900, but no lets the save go on and cancel stops it at step 22.
        const char* stored;
        int step;
    };
    const Case cases[] = {
        {"equal: nothing asked", "1000", 0, "1000.00", 0},
        {"differs, yes: stored", "900", rt::kButtonYes, "1000.00", 0},
        {"differs, no: kept", "900", rt::kButtonNo, "900.00", 0},
        {"differs, cancel: refused", "900", rt::kButtonCancel, "900.00", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContractForm f = sound_form();
        CONT.ULT_IMP_FINAL = *rt::Decimal::parse(c.last);
        CONT.ULT_FECHA_IF_D = *rt::date_from_iso("2025-03-04");
        ScriptedDisplay display;
        // An answer is queued only where a question is expected, so that none is left over in the
        // case of equal amounts.
        if (c.answer) display.answer(c.answer);
        EXPECT_EQ(contracts::run_checks(f).step, c.step);
        EXPECT_EQ(display.messages.size(), c.answer ? 1u : 0u);
        EXPECT_EQ(CONT.ULT_IMP_FINAL.value().to_string(), c.stored);
    }
}

TEST_F(ContractSave, AClientWhoOwesNeedsTheSignatureOfAUserHoldingTheRight) {
    // Client 5 owes 1,500.50 since 2020; client 6 refers to 5 and owes 10.
    owe(5, "1500.50", "2020-01-01 00:00:00");
    owe(5, "999", "2020-01-01 00:00:00", 3);   // annulled: does not count
    owe(5, "777", "2999-01-01 00:00:00");      // inside the days of grace
    struct Case {
        const char* what;
        const char* grace;
        int request;
        // Empty when no window should open, and also for the case where it opens and nobody signs.
        // The boxes tell these two apart.
        std::vector<std::pair<std::string, std::string>> typed;   // login and password, when the window opens
        bool allowed;
        std::vector<std::string> boxes;
        // Left empty the debt counts from any date. With 2021-01-01 the voucher of 2020 drops out,
        // nothing is owed and no signature is asked.
        const char* from = "";   // "Val_Deuda_Desde"
    };
    const std::string owes = "¡ El cliente Pérez Ana código: 5 tiene una deuda de   1,500.50 !";
    const std::vector<Case> cases = {
        {"days of grace 0 switch the check off", "0", 1, {}, true, {}},
        {"a change is not checked", "10", 2, {}, true, {}},
        {"the supervisor signs", "10", 1, {{"jefe", "s3creto"}}, true, {owes}},
        {"a user without the right signs", "10", 1, {{"cajero", "otra"}}, false, {owes, "Acceso Denegado"}},
        {"a wrong password", "10", 1, {{"jefe", "otra"}}, false, {owes, "Acceso Denegado"}},
        {"nobody signs", "10", 1, {}, false, {owes, "Acceso Denegado"}},
        {"vouchers before the date the debt counts from", "10", 1, {}, true, {}, "2021-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(core::set_parameter("Val_Deuda_Dias_Grac", c.grace), "");
        // Set in each turn, also when empty, so that a date from one case does not reach the next.
        ASSERT_EQ(core::set_parameter("Val_Deuda_Desde", c.from), "");
        ContractForm f = sound_form(c.request);
        ScriptedDisplay display;
        // Queues login, password and the accept button for the signature window before the check
        // opens it.
        for (const auto& [login, password] : c.typed) display.type("?Usuario", login).type("?Clave", password).press("?Aceptar");
        EXPECT_EQ(contracts::client_debt_allows(f), c.allowed);
        // The result is also left in this global, 0 for allowed and 1 for refused, and the two
        // have to agree.
        EXPECT_EQ(GLO.TRANSERRORCODE.get(), c.allowed ? 0 : 1);
        std::vector<std::string> shown;
        for (const rt::Message& m : display.messages) shown.push_back(m.text);
        // The whole list is compared, so an extra box or a different order fails as well as a
        // wrong text.
        EXPECT_EQ(shown, c.boxes);
    }
    // A debt that cannot be read refuses too.
    ASSERT_EQ(core::set_parameter("Val_Deuda_Dias_Grac", "10"), "");
    // Makes the query of the debt fail. The check then refuses and says so, instead of taking an
    // unreadable debt for none.
    execute("DROP TABLE Clientes_CtaCte");
    ContractForm f = sound_form();
    ScriptedDisplay display;
    EXPECT_FALSE(contracts::client_debt_allows(f));
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_EQ(display.messages[0].text.rfind("No se pudo verificar la deuda del cliente.", 0), 0u) << display.messages[0].text;
}

TEST_F(ContractSave, TheDebtOfTheReferenceClientCountsWhenTheAccountsAreGrouped) {
    // Client 6 now refers to client 5, who has the only debt. Whether that debt counts for 6
    // depends on the parameter set further down.
    execute("UPDATE Clientes SET ID_CLIENTE_REF = 5 WHERE ID_CLIENTE = 6");
    owe(5, "10", "2020-01-01 00:00:00");
    ASSERT_EQ(core::set_parameter("Val_Deuda_Dias_Grac", "10"), "");
    ContractForm f = sound_form();
    CONT.ID_CLIENTE = 6;
    {
        ScriptedDisplay display;
        EXPECT_TRUE(contracts::client_debt_allows(f)) << "client 6 owes nothing of its own";
        EXPECT_TRUE(display.messages.empty());
    }
    // With the accounts grouped the same contract now needs the signature, though nothing in the
    // vouchers has changed.
    ASSERT_EQ(core::set_parameter("Cli_Ref_CtaCte_Agrup", "1"), "");
    ScriptedDisplay display;
    display.type("?Usuario", "jefe").type("?Clave", "s3creto").press("?Aceptar");
    EXPECT_TRUE(contracts::client_debt_allows(f));
    ASSERT_EQ(display.messages.size(), 1u);
    // The box names client 6, the one of the contract, although the 10.00 is owed by client 5.
    EXPECT_EQ(display.messages[0].text, "¡ El cliente Gómez Luis código: 6 tiene una deuda de      10.00 !");
}

// ---- Two workstations at the last free place of an activity ----

// The quota as the activity tab reads it: the active contracts that hold the timetable, this one
// left out, against the timetable's quota.
bool timetable_full() {
    // Leaving out the contract's own id keeps a change from counting itself as a place taken.
    const std::int64_t taken =
        db::thread_connection()
            .first_row("SELECT COUNT(*) FROM Contratos_Prod_Horarios H, Contratos C WHERE H.ID_CONTRATO = C.ID_CONTRATO "
                       "AND C.ACTIVO = 1 AND H.ID_PROD_FAMILIA_HORARIO = 31 AND C.ID_CONTRATO <> ?",
                       {std::int64_t{CONT.ID_CONTRATO}})
            .at(0)
            .integer();
    const std::int64_t quota =
        db::thread_connection().first_row("SELECT CUPO FROM Prod_Familias_Horarios WHERE ID_PROD_FAMILIA_HORARIO = 31").at(0).integer();
    // Full when equal, since one more would go over. With a quota of 2 and contract 40 holding
    // one, 1 >= 2 is false and the place is free; after one station saves, 2 >= 2 refuses the
    // other.
    return taken >= quota;
}

// Run by TwoWorkstationsAtTheLastPlaceOneSavesTheOtherIsRefused in each of its processes, never on
// its own: the checks find the place free in both before either saves.
TEST(ContractQuotaStation, DISABLED_SavesAtTheLastPlace) {
    // The parent test passes the database, the station number and a shared folder in the
    // environment, as the process is started as an ordinary run of this program.
    const char* database = std::getenv("MOLTRA_QUOTA_DB");
    const char* station = std::getenv("MOLTRA_QUOTA_STATION");
    const char* folder = std::getenv("MOLTRA_QUOTA_DIR");
    ASSERT_TRUE(database && station && folder);
    db::Settings s;
    // The parent gives either a Firebird address or the path of an SQLite file, and the backend is
    // chosen from its form.
    if (db::is_firebird_url(database)) {
        s = db::firebird_settings(database);
    } else {
        s.backend = db::Backend::Sqlite;
        s.sqlite_path = database;
    }
    db::configure(s);
    scripted::quiet_parameters();
    const std::filesystem::path dir(folder);
    // This test has no fixture, so it chooses the timetable itself, as the fixture of the form
    // does.
    chosen = {{31, 1, "Lunes", 0, 0, 10, "Mañana"}};
    wiring = [&](ContractForm& f) {
        // The hook keeps its own copies of the folder and the station, and needs `mutable` because
        // it changes its own `first`.
        f.quota_refused = [dir, station, first = true]() mutable {
            // Only the first call, the one of the checks, waits. The second comes inside the save,
            // where waiting for the other station could block both.
            if (first) {
                first = false;
                // The temporary stream closes at the end of the statement, so the marker exists
                // before the wait begins.
                std::ofstream(dir / ("ready_" + std::string(station))).put('1');
                // Waits until both markers are there, at most 400 times 50 ms, about 20 seconds. A
                // station whose partner never arrives then goes on instead of hanging.
                for (int i = 0; i < 400 && !(std::filesystem::exists(dir / "ready_1") && std::filesystem::exists(dir / "ready_2")); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return timetable_full();
        };
    };
    // Which station loses is not known beforehand, so both get the same script, which includes the
    // steps for closing a refused form.
    const auto r = scripted::run(InsertRecord,
                                 "press ?Agregar\ntype ?EIP:1 \"CUOTA\"\nkey Enter\npress ?Aceptar\nanswer 1\n"
                                 "press ?Cancelar\nanswer \"Sí\"\n",
                                 Tst_Contrato);
    // The result goes to the parent as text: the outcome, then each message after a bar, so that
    // the reason of a refusal can be checked there.
    std::string result = GlobalResponse == RequestCompleted ? "saved" : "refused";
    for (const core::Json& m : scripted::of_kind(r.events, "message")) result += "|" + m["text"].get<std::string>();
    std::ofstream(dir / ("result_" + std::string(station))) << result;
}

TEST_F(ContractSaveForm, TwoWorkstationsAtTheLastPlaceOneSavesTheOtherIsRefused) {
    ASSERT_EQ(core::set_parameter("Generar_CRM_Turnos", "0"), "");
    execute("UPDATE Prod_Familias_Horarios SET CUPO = 2 WHERE ID_PROD_FAMILIA_HORARIO = 31");   // contract 40 holds one
    const std::string path = db.path();
    // This process gives up its connection before the others start to work on the same database.
    db::close_thread_connection();
    std::vector<std::vector<std::string>> environments;
    for (int station = 1; station <= 2; ++station) {
        std::vector<std::string> env;
        // The child gets the whole environment of this process, and the three variables for the
        // station are added at the end.
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("MOLTRA_QUOTA_DB=" + path);
        env.push_back("MOLTRA_QUOTA_STATION=" + std::to_string(station));
        env.push_back("MOLTRA_QUOTA_DIR=" + db.dir());
        environments.push_back(std::move(env));
    }
    // Both stations have to run at the same time, since each waits for the marker of the other. A
    // status of 0 means that the child's own assertions held, whether it saved or was refused.
    for (int status : run_self_in_processes("ContractQuotaStation.DISABLED_SavesAtTheLastPlace", std::move(environments)))
        EXPECT_EQ(status, 0) << "a workstation failed";
    std::vector<std::string> results;
    for (int station = 1; station <= 2; ++station) {
        // A station that left no file gives an empty text, which counts as not saved and then
        // fails the search for the quota message.
        std::ifstream in(std::filesystem::path(db.dir()) / ("result_" + std::to_string(station)));
        results.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto saved = std::count_if(results.begin(), results.end(), [](const std::string& r) { return r.starts_with("saved"); });
    // Two would mean that the last place was given twice, and none that the stations shut each
    // other out.
    EXPECT_EQ(saved, 1) << testing::PrintToString(results);
    for (const std::string& r : results) {
        if (r.starts_with("saved")) continue;
        EXPECT_NE(r.find("Verifique el cupo disponible para la actividad seleccionada"), std::string::npos) << r;
    }
    // The row of contract 40 and that of the station that saved, which is the quota of 2.
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Contratos_Prod_Horarios WHERE ID_PROD_FAMILIA_HORARIO = 31"), "2");
    // The refused station leaves no header behind either: contract 40 and one new contract.
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Contratos"), "2");
}

}  // namespace
