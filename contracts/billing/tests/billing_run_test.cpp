// Whole billing runs: built, posted and committed as one transaction, or nothing of them kept.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "contracts/billing/process.h"
#include "contracts/billing/server_run.h"
#include "contracts/billing/tests/billing_fixture.h"
#include "contracts/billing/tests/invariants.h"
#include "clients/client_form/form.h"
#include "clients/client_form/tests/client_form_fixture.h"
#include "contracts/billing/window.h"
#include "contracts/client_contracts.h"
#include "outside/db/server/routines.h"
#include "outside/kits/security.h"
#include "testing/failing_write.h"
#include "testing/shell_run.h"
#include "vouchers/csv/tests/csv_read_back.h"
#include "vouchers/operations/operations.h"
#include "vouchers/windows/windows.h"

namespace {

using contracts::billing::Procesar;

// What the contract type's procedure before billing does in these tests: it writes a row, so that
// a rollback must take it back too.
std::atomic<bool> g_previous_fails{false};
// The initialiser runs while the program's globals are set up, so the procedure is known by name
// before a test starts. The bool exists to hold that call and is never read, hence maybe_unused.
// The same holds for registered_cash.
[[maybe_unused]] const bool registered = db::server::add_procedure(
    {"CP_Test_Previo", {"RESULTADO"}, [](db::Connection& c, const std::vector<db::Cell>& args) {
         // Thrown before the insert, so in the failing case the procedure itself writes nothing,
         // and the text ends up behind the run's own error prefix.
         if (g_previous_fails) throw std::runtime_error("el proceso previo falló");
         // The id is fixed at 9000 and the description is the first argument, or empty when the
         // run passes none.
         c.execute("INSERT INTO Transacciones (ID_TRANS, DESCRIPCION) VALUES (9000, ?)",
                   {args.empty() ? std::string() : args[0].text()});
         return db::server::ProcedureResult{{db::Cell(std::int64_t{0})}};
     }});

// The voucher type's procedure after posting takes a cash sale in: it writes the voucher's cash
// movement, which then follows the voucher.
[[maybe_unused]] const bool registered_cash = db::server::add_procedure(
    {"CP_Test_Caja", {"RESULTADO"}, [](db::Connection& c, const std::vector<db::Cell>& args) {
         // The movement starts with the description 'Cobro' and state 0. Both differ from what the
         // failure test expects at the end (the transaction's description and state 1), so a run
         // that never updated the movement could not pass by chance.
         c.execute("INSERT INTO Cajas_Mov (ID_TRANS, ITEM, DESCRIPCION, ID_ESTADO_MOV_CAJA) VALUES (?, 1, 'Cobro', 0)",
                   {args.empty() ? std::int64_t{0} : args[0].integer()});
         return db::server::ProcedureResult{{db::Cell(std::int64_t{0})}};
     }});

// The ground shared by the tests: sales and VAT accounts, the numbering starting at 1, and a
// contract whose two lines come to 292. Tests change this with plain SQL before they run the
// billing, so the ids and amounts they expect depend on what SetUp leaves.
class WholeRun : public BillingTest {
protected:
    // Works on its own copy and takes out the space character, inside the text as well as around
    // it; tabs and line breaks stay. Formatted list cells can then be compared whatever their
    // padding.
    static std::string without_blanks(std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    }
    // The base goes first because the statements below need its database. A fatal assertion here
    // ends SetUp, and GoogleTest then skips the test body.
    void SetUp() override {
        BillingTest::SetUp();
        // The flag is global to the process and the test of the failing procedure leaves it true,
        // so without this reset a later test using CP_Test_Previo would fail.
        g_previous_fails = false;
        // The first entry spells out std::pair so that the element type can be deduced; the others
        // are then plain braces. set_parameter answers with an error text, and an empty one means
        // the value was stored.
        for (auto [name, value] : {std::pair{"Cta_Cont_Ventas", "4190"}, {"Iva_Debito_Fiscal", "2101"},
                                   {"Desg_Iva_Deb_Fiscal", ""}, {"Iva_Deb_Fiscal_T1", ""}, {"Iva_Deb_Fiscal_T2", ""}, {"Iva_Deb_Fiscal_T3", ""}, {"ASIENTO_VTAS_PTOS", "0"}, {"Asi_CC_Req_Resul", ""},
                                   {"Fac_Acum_Deuda", "0"}, {"Cod_Baja_Auto", "9"}, {"Fac_Lote_x_Store", "0"}})
            ASSERT_EQ(core::set_parameter(name, value), "");
        // Parameters and clients name an account by its alias, while ledger rows carry its id:
        // 4190 is account 49, 2101 is 21 and 1101 is 11. The tests' ledger queries use the ids.
        insert("PLAN_CTAS_CUENTAS_CONTABLES", {"ID_CTA_CONTABLE", "ID_ALIAS", "FLAG_CC_REQ", "TIPO"},
               {{"11", "1101", "0", "A"}, {"21", "2101", "0", "P"}, {"49", "4190", "0", "P"}});
        // There is no WHERE, so the clients already in the table share this account, which takes
        // the debit of the ledger entry.
        execute("UPDATE Clientes SET ID_ALIAS_CTA_CONT_VENTA = '1101'");
        // The first voucher posted in a test gets number 1, and the expected numbers are counted
        // from there.
        execute("UPDATE Cbtes_Tipos SET PROX_NRO = 1");
        // Product, quantity and price. CUOTA gives 2 × 100 = 200 plus 21 % or 42, EXENTO gives 50
        // without VAT, hence the 292 that many checks look for.
        lines({{"CUOTA", "2", "100"}, {"EXENTO", "1", "50"}});
    }

    // The tables a run writes, as text, in key order.
    std::map<std::string, std::vector<std::string>> dump() { return dump_tables(db.connection(), billing_tests::kRunTables); }
    // Both helpers read the first column of the first row, so the query has to put the value to
    // compare there. amount reads it as a decimal with two places, so that 292 and 292.00 do not
    // differ as text would.
    std::string text(const std::string& sql) { return db.connection().first_row(sql)[0].text(); }
    rt::Decimal amount(const std::string& sql) { return db.connection().first_row(sql)[0].decimal(2); }
    // The result of parse is dereferenced without a check, so the argument has to be a well-formed
    // number; the tests pass literals or the totals of their own tables.
    static rt::Decimal money(const char* t) { return *rt::Decimal::parse(t); }

    // An earlier unpaid voucher of the client, its items in the month before: the run annuls it and
    // bills its items again.
    void unpaid_voucher() {
        // The limit is one unpaid period, which the single voucher below reaches.
        execute("UPDATE Contratos_Tipos SET CANT_PER_IMPAGOS = 1");
        execute("INSERT INTO Transacciones (ID_TRANS) VALUES (50)");
        // 100 net and 21 VAT make 121, and the balance is the same 121, so nothing of it has been
        // paid. It starts in state 1; the failure test expects state 3 once the run has annulled
        // it.
        execute("INSERT INTO Cbtes (ID_TRANS, ID_SUCURSAL, ID_TIPO_CBTE, COMPROBANTE_NRO, ID_CLIENTE, ID_CONTRATO, "
                "ID_ESTADO_CBTE, FECHA, IMP_GRAVADO, IMP_IVA, IMP_TOTAL, SALDO) VALUES (50, 2, 'FC', 0, 10, 100, 1, ?, "
                "100, 21, 121, 121)",
                {db::DateTimeParam{rt::date_of(2026, 10, 20), 0}});
        // The item date of 1 October 2026 places it a month before the November items that other
        // tests bill. Its amounts repeat those of the voucher's header, so header and items agree.
        execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, ID_CLIENTE, CANTIDAD, PRECIO_GRAV, IMP_GRAVADO, "
                "IMP_IVA, IMP_FINAL, PORC_IVA, FECHA_QA) VALUES (50, 1, 'CUOTA', 10, 1, 100, 100, 21, 121, 21, ?)",
                {db::DateTimeParam{rt::date_of(2026, 10, 1), 0}});
        // The current-account row carries the same total, balance and state as the voucher, so the
        // two agree before the run starts.
        execute("INSERT INTO Clientes_CtaCte (ID_TRANS, NRO_CUOTA, ID_CLIENTE, IMPORTE, SALDO, ID_ESTADO_CBTE) "
                "VALUES (50, 1, 10, 121, 121, 1)");
    }
};

// The plain path through Procesar without any window. It checks the result in the Run object first
// and then in the tables, and runs the same object again to see ids and numbers go on.
TEST_F(WholeRun, AContractIsBilledPostedNumberedAndCommittedWithEveryInvariantKept) {
    Run run;
    prepare(run);
    run.closing = {};   // the posting side's own closing steps
    Procesar(run);
    // Fatal, because the queries below read the rows of transaction 1 and would say nothing useful
    // if the run had failed.
    ASSERT_FALSE(run.failed()) << run.TransError;
    ASSERT_EQ(run.Trans_Generadas, std::vector<std::int32_t>{1}) << "id 1 on an empty table";
    // The ids of the run turned into an SQL condition, ready to select the vouchers it made.
    EXPECT_EQ(run.generated_filter(), "Id_Trans IN (1)");
    // 2 × 100 at 21 % and 50 exempt: 200 + 42 + 50.
    EXPECT_EQ(amount("SELECT IMP_TOTAL FROM Cbtes WHERE ID_TRANS = 1"), money("292"));
    EXPECT_EQ(text("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = 1"), "1");
    EXPECT_EQ(text("SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = 1"), "1");
    // The description is built from the voucher's type and its number padded to eight digits, so
    // number 1 reads 00000001. The current account and the transaction carry the same text.
    EXPECT_EQ(text("SELECT DESCRIPCION FROM Clientes_CtaCte WHERE ID_TRANS = 1"), "FC 00000001");
    EXPECT_EQ(text("SELECT DESCRIPCION FROM Transacciones WHERE ID_TRANS = 1"), "FC 00000001");
    // One row for each account touched: the client's debit of 292, the VAT credit of 42 and the
    // sales credit of 250.
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Ctas_Contables WHERE ID_TRANS = 1"), "3");
    // Net and exempt sales share the account: 200 + 50 = 250.
    EXPECT_EQ(amount("SELECT HABER FROM Cbtes_Ctas_Contables WHERE ID_TRANS = 1 AND ID_CTA_CONTABLE = 49"), money("250"));
    // The helper returns one text for each rule that does not hold, so comparing with an empty
    // list also prints which ones broke.
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
    // A second run in the same window: the next id and number.
    run.LOC.RefacturarContrato = true;
    // The Run object is used again as it stands. The list of ids is expected to hold just 2, so
    // Procesar has to start it afresh instead of adding to the first run's.
    Procesar(run);
    ASSERT_FALSE(run.failed()) << run.TransError;
    EXPECT_EQ(run.Trans_Generadas, std::vector<std::int32_t>{2});
    EXPECT_EQ(text("SELECT COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = 2"), "2");
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

// Each round refuses one write further on, until a round has no such write and goes through. If a
// run made 20 writes, rounds 1 to 20 would fail and round 21 would commit, leaving failures and
// writes both at 20. The setup switches on the optional steps so that their writes are covered
// too.
TEST_F(WholeRun, AFailureAtAnyWriteKeepsNothingOfTheRunAndARetryBillsWithTheDiscount) {
    unpaid_voucher();
    execute("UPDATE Contratos_Tipos SET PROC_PREVIO = 'CP_Test_Previo'");
    execute("UPDATE Cbtes_Tipos SET PROC_POSTERIOR = 'CP_Test_Caja'");
    // Names the product under which the discount is billed; the 10 % set on the contract below
    // then has to appear as one BONIF item.
    ASSERT_EQ(core::set_parameter("Lote_Bonif_Prod", "BONIF"), "");
    execute("UPDATE Contratos SET PORC_BONIF = 10 WHERE ID_CONTRATO = 100");
    int writes = 0, failures = 0;
    for (int nth = 1;; ++nth) {
        // Taken anew in each round, before the run, so that it is the state a failed run has to
        // leave behind.
        const auto before = dump();
        Run run;
        prepare(run);
        run.closing = {};
        {
            // The inner block ends the refusals before the checks below touch the database. The
            // count has to be read inside it, while the object still exists.
            FailingWrite failing(nth, {"INSERT", "UPDATE", "DELETE"});
            Procesar(run);
            writes = failing.writes();
        }
        // The round that goes through leaves the loop with its rows committed; the checks after
        // the loop read them.
        if (!run.failed()) break;
        ++failures;
        // The error has to name this very write. A run failing for another reason would otherwise
        // count as an injected failure and hide the cause.
        EXPECT_NE(run.TransError.find("refused by the test at write " + std::to_string(nth)), std::string::npos)
            << run.TransError;
        EXPECT_TRUE(run.Trans_Generadas.empty());
        EXPECT_EQ(dump(), before) << "write " << nth << ": " << run.TransError;
        EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{}) << nth;
        // A stop for a run that fails whatever the round: the loop has no other bound and would
        // never end.
        ASSERT_LT(nth, 80);
    }
    EXPECT_GE(writes, 14) << "the procedure before, the annulment, each row posted, the cash movement and its update";
    EXPECT_EQ(failures, writes) << "a failure injected at every write of the run";
    // The cash movement the procedure after posting wrote follows its voucher.
    const std::string posted = text("SELECT MAX(ID_TRANS) FROM Cbtes");
    // The transaction was looked up in Cbtes and not in Transacciones, where the procedure before
    // billing has left its own row 9000.
    EXPECT_EQ(text("SELECT ID_ESTADO_MOV_CAJA FROM Cajas_Mov WHERE ID_TRANS = " + posted), "1");
    EXPECT_EQ(text("SELECT DESCRIPCION FROM Cajas_Mov WHERE ID_TRANS = " + posted),
              text("SELECT DESCRIPCION FROM Transacciones WHERE ID_TRANS = " + posted));
    // The run that went through billed the earlier voucher's item again and the discount.
    EXPECT_EQ(text("SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = 50"), "3");
    // Voucher 50 is left out, so the discount is counted on the new voucher alone, and exactly one
    // such item is expected.
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Items I INNER JOIN Cbtes C ON C.ID_TRANS = I.ID_TRANS WHERE "
                   "C.ID_TRANS <> 50 AND I.ID_PRODUCTO = 'BONIF'"),
              "1");
    EXPECT_EQ(amount("SELECT PORC_BONIF FROM Contratos WHERE ID_CONTRATO = 100"), money("10")) << "the stored discount stays";
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

// The two ways the procedure can go wrong: its name is not registered, or it throws while running.
// Both have to end the run with an error and leave the tables as they were.
TEST_F(WholeRun, AnUnknownOrFailingProcedureBeforeBillingFailsTheRunAndKeepsNothing) {
    const struct {
        const char* procedure;
        bool fails;
        const char* error;
    } cases[] = {
        {"CP_No_Existe", false, "El procedimiento CP_No_Existe no existe en la base de datos."},
        {"CP_Test_Previo", true, "Error al ejecutar el procedimiento CP_Test_Previo: "},
    };
    for (const auto& c : cases) {
        execute("UPDATE Contratos_Tipos SET PROC_PREVIO = ?", {std::string(c.procedure)});
        g_previous_fails = c.fails;
        const auto before = dump();
        Run run;
        prepare(run);
        run.closing = {};
        Procesar(run);
        EXPECT_TRUE(run.failed()) << c.procedure;
        // rfind with position 0 asks whether the error begins with the text. The second case needs
        // this, since the message of the exception follows the prefix.
        EXPECT_EQ(run.TransError.rfind(c.error, 0), 0u) << run.TransError;
        EXPECT_EQ(dump(), before) << c.procedure;
    }
}

// Drives the billing window by script, first to a failure and then to a success, and compares the
// same buttons after each. The first run must leave nothing behind, for the second to list
// transaction 1.
TEST_F(WholeRun, TheWindowShowsThePostedVouchersOrTheFailureOnceAndStaysOpenAfterAFailure) {
    execute("UPDATE Contratos SET FECHA_DESDE = '2020-01-01'");
    // A missing sales parameter fails the ledger entry: the message once, the window still open.
    ASSERT_EQ(core::set_parameter("Cta_Cont_Ventas", ""), "");
    // The answer closes the one message the failure shows, and the snapshot after it catches the
    // window as the user finds it then.
    scripted::Outcome failed = scripted::run(0, "press ?Procesar\nanswer 1\nsnapshot\npress ?Cancelar",
                                             [] { Contrato_Facturar(100, 0, 0, ""); });
    ASSERT_EQ(failed.failure, "");
    // A message is listed as its title, a bar and its text. Comparing the whole list also proves
    // that it was shown once.
    EXPECT_EQ(messages(failed),
              std::vector<std::string>{"Proceso Finalizado con Errores|Error al agregar en la cola asientos. Debe "
                                       "configurar el parametro, codigo: Cta_Cont_Ventas.: 0"});
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes"), "0");
    // The button stays visible after a failure, so the user can correct the setting and try again;
    // after a success it is hidden and the other button reads as the way out.
    EXPECT_FALSE(shown(failed, "?Procesar")["hidden"].get<bool>());
    // Set, the run posts and the result tab lists the voucher made.
    ASSERT_EQ(core::set_parameter("Cta_Cont_Ventas", "4190"), "");
    // No answer step this time: a run that goes through here shows no message, as the empty list
    // below confirms.
    scripted::Outcome ok = scripted::run(0, "press ?Procesar\nsnapshot\npress ?Cancelar",
                                         [] { Contrato_Facturar(100, 0, 0, ""); });
    ASSERT_EQ(ok.failure, "");
    EXPECT_EQ(messages(ok), std::vector<std::string>{});
    EXPECT_TRUE(shown(ok, "?Procesar")["hidden"].get<bool>());
    EXPECT_EQ(shown(ok, "?Cancelar")["text"].get<std::string>(), "&Salir");
    const core::Json shot = last_snapshot(ok);
    // A column comes back with its rows joined by bars and one row marked with a greater-than
    // sign, so this means a single row with id 1.
    EXPECT_EQ(without_blanks(scripted::column(shot, 0, "?List")), ">1");
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

// The five tabs show the rows the run built, one list per table; the queue rows keep their local
// transaction number.
TEST_F(WholeRun, AfterARunItsTabsListTheTransactionVoucherItemsCurrentAccountAndLedgerRowsItBuilt) {
    execute("UPDATE Contratos SET FECHA_DESDE = '2020-01-01'");
    const scripted::Outcome r = scripted::run(0, "press ?Procesar\nsnapshot\npress ?Cancelar",
                                              [] { Contrato_Facturar(100, 0, 0, ""); });
    ASSERT_EQ(r.failure, "");
    const core::Json shot = last_snapshot(r);
    // Takes the list first and the column second, the other way round from scripted::column, and
    // strips the padding of the cells.
    const auto col = [&](const char* list, std::size_t c) { return without_blanks(scripted::column(shot, c, list)); };
    EXPECT_EQ(col("?ListTrans", 0), ">1");
    EXPECT_EQ(col("?ListTrans", 4), ">-1") << "the user signed in";
    EXPECT_EQ(col("?ListCbtes", 1), ">FC");
    // 2 × 100 at 21 % and 50 exempt: 200 net, 50 exempt, 42 VAT, 292 in all.
    EXPECT_EQ(col("?ListCbtes", 7) + col("?ListCbtes", 8) + col("?ListCbtes", 9) + col("?ListCbtes", 10),
              ">200.00>50.00>42.00>292.00");
    EXPECT_EQ(col("?ListItems", 2), ">CUOTA|EXENTO");
    EXPECT_EQ(col("?ListItems", 5), ">2.0000|1.0000");
    // Line totals with VAT: 200 + 42 = 242 for CUOTA, and 50 for the exempt line.
    EXPECT_EQ(col("?ListItems", 12), ">242.00|50.00");
    EXPECT_EQ(col("?ListCtaCte", 6), ">292.00");
    // The client's debit and the two credits, sales and VAT.
    EXPECT_EQ(col("?ListAsientos", 2), ">11|21|49");
    // Debits and credits are separate columns in the same row order, accounts 11, 21 and 49. Read
    // together the entry balances: 292 = 42 + 250.
    EXPECT_EQ(col("?ListAsientos", 4), ">292.00|0.00|0.00");
    EXPECT_EQ(col("?ListAsientos", 5), ">0.00|42.00|250.00");
}

// The month as a person walks it: a new client with a card for automatic debit through the client
// form, its contract of two lines from its contracts window, the month billed there, the invoice
// with its items, current account and ledger entry, its state changed and changed back, the
// month's vouchers exported to a spreadsheet file and read back, and every invariant kept.
TEST_F(WholeRun, AMonthOfWorkFromANewClientToTheExportedVouchersKeepsEveryInvariant) {
    // Sixteen digits, matching the 16 in the VISA row below. The last four, 5678, are what the
    // voucher's observation may show later.
    static constexpr const char* kCard = "4509123412345678";
    client_form_parameters();
    quiet_save_parameters();
    // With this set, the form is expected to ask after saving whether to load a contract; the
    // script answers that question with Yes.
    ASSERT_EQ(core::set_parameter("Cli_Pregunt_Cont", "1"), "");
    for (const char* closing : {"Fecha_Cierre_Iva", "Fecha_Cierre_Cont"}) ASSERT_EQ(core::set_parameter(closing, ""), "");
    // The state change further down goes from 1 to 2 and back, and needs these rows to exist.
    execute("INSERT INTO Cbtes_Estados (ID_ESTADO_CBTE, DESCRIPCION) VALUES (1, 'Pendiente'), (2, 'Entregado'), "
            "(3, 'Anulado')");
    // Payment condition 2, the one the script picks for the client, becomes a card condition.
    execute("UPDATE CBTES_COND_PAGO SET FLAG_TARJETA = 1 WHERE ID_COND_PAGO = 2");
    insert("VALORES_TARJETAS_CRED", {"ID_TARJETA", "DESCRIPCION", "FLAG_VALIDA_LONG"}, {{"VISA", "Visa", "16"}});
    insert("BANCOS", {"ID_BANCO", "DESCRIPCION"}, {{"7", "Banco del Sur"}});

    // The client, saved; the form then offers its contracts.
    CLI.clear();
    // One script walks through several windows, each opened from the one before, so the order of
    // the steps is the order in which the windows open and close. Its four snapshots are read by
    // position below: client form, contract form, contracts list, billing window. Another snapshot
    // step in between would shift those positions.
    const scripted::Outcome client = scripted::run(InsertRecord,
                                                   "type ?CLI:APELLIDO:2 \"Gómez\"\n"
                                                   "type ?CLI:NOMBRE:2 \"Luis\"\n"
                                                   "press ?CLI:SEXO:Radio1:2\n"
                                                   "tab ?CurrentTab 3\n"
                                                   "type ?CLI:ID_IVA \"RI\"\n"
                                                   "type ?CLI:ID_COND_PAGO \"2\"\n"
                                                   "type ?CLI:ID_ALIAS_CTA_CONT_VENTA \"1101\"\n"
                                                   "tab ?CurrentTab 5\n"
                                                   "type ?CLI:ID_TARJETA \"VISA\"\n"
                                                   "type ?CLI:ID_BANCO \"7\"\n"
                                                   "type ?CLI:TAR_TITULAR \"Luis Gómez\"\n"
                                                   "press ?EDITARTARJETA\n"
                                                   "type ?LOC:NUMERO \"" + std::string(kCard) + "\"\n"
                                                   "press ?Aceptar\n"
                                                   "type ?CLI:TAR_FECHA_VENCE_D \"31/12/2029\"\n"
                                                   "snapshot\n"
                                                   "press ?OK\n"
                                                   "answer \"Yes\"\n"
                                                   // Its contracts: a new one of two lines, then billed.
                                                   "press ?Agregar\n"
                                                   "type ?CONT:ID_TIPO_CON \"1\"\n"
                                                   "type ?CONT:DESCRIPCION \"Cuota de Luis\"\n"
                                                   "type ?CONT:ID_TIPO_CBTE \"FC\"\n"
                                                   "tab ?CurrentTab 2\n"
                                                   "press ?Agregar\n"
                                                   "type ?EIP:1 \"CUOTA\"\n"
                                                   "type ?EIP:7 \"2\"\n"
                                                   "type ?EIP:10 \"100\"\n"
                                                   "key Enter\n"
                                                   "press ?Agregar\n"
                                                   "type ?EIP:1 \"EXENTO\"\n"
                                                   "type ?EIP:10 \"50\"\n"
                                                   "key Enter\n"
                                                   "snapshot\n"
                                                   "press ?Aceptar\n"
                                                   "snapshot\n"
                                                   "select ?List 1\n"
                                                   "press ?Facturar\n"
                                                   "press ?Procesar\n"
                                                   "snapshot\n"
                                                   "press ?Cancelar\n"
                                                   "press ?Salir\n",
                                                   Clientes_Ficha);
    ASSERT_EQ(client.failure, "");
    EXPECT_EQ(messages(client), std::vector<std::string>{"¿Desea cargar un contrato al cliente?"});
    // The client took the next number and the card, never stored as typed.
    EXPECT_EQ(text("SELECT RAZON_SOCIAL || '|' || ID_IVA || '|' || ID_COND_PAGO || '|' || ID_TARJETA || '|' || ID_BANCO "
                   "FROM Clientes WHERE ID_CLIENTE = 13"),
              "Gómez Luis|RI|2|VISA|7");
    // Proves that the stored value differs from the typed one; how it is stored is left open here.
    EXPECT_NE(text("SELECT TAR_NRO FROM Clientes WHERE ID_CLIENTE = 13"), kCard);
    // The contract form listed both lines priced as typed before it saved them.
    const std::vector<core::Json> shots = scripted::of_kind(client.events, "snapshot");
    // Fatal, because the checks below index the snapshots up to 3.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(scripted::column(shots[1], 0, "?CHILDLIST"), "CUOTA|>EXENTO");
    // This column is the unit price with VAT and not the line total: 100 × 1.21 = 121, while the
    // exempt 50 stays as it is. The quantity of 2 enters in the total of 292 below.
    EXPECT_EQ(without_blanks(scripted::column(shots[1], 11, "?CHILDLIST")), "121.0000|>50.0000");
    EXPECT_EQ(without_blanks(scripted::control(shots[1], "?LOC:TOTALCONIVA")["text"].get<std::string>()), "292.00");
    EXPECT_EQ(text("SELECT ID_CLIENTE FROM Contratos WHERE ID_CONTRATO = 101"), "13");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Contratos_Prod WHERE ID_CONTRATO = 101"), "2");
    EXPECT_EQ(without_blanks(scripted::column(shots[2], 1, "?List")), ">101");
    // The billing window's tabs show the invoice it made: its items, its current-account row and
    // its ledger entry, the client's debit against sales and VAT.
    const auto billed = [&](const char* list, std::size_t c) { return without_blanks(scripted::column(shots[3], c, list)); };
    EXPECT_EQ(billed("?List", 0), ">1");
    EXPECT_EQ(billed("?ListItems", 2), ">CUOTA|EXENTO");
    EXPECT_EQ(billed("?ListItems", 12), ">242.00|50.00");
    EXPECT_EQ(billed("?ListCtaCte", 6), ">292.00");
    EXPECT_EQ(billed("?ListAsientos", 2), ">11|21|49");
    // The two columns are joined without a separator; the second greater-than sign shows where the
    // credits begin.
    EXPECT_EQ(billed("?ListAsientos", 4) + billed("?ListAsientos", 5), ">292.00|0.00|0.00>0.00|42.00|250.00");

    // The member's contract of the fixture billed the same way from its own contracts window.
    const scripted::Outcome member = scripted::run(0, "select ?List 1\npress ?Facturar\npress ?Procesar\nsnapshot\n"
                                                      "press ?Cancelar\npress ?Salir",
                                                   [] { Contratos_Cli(10); });
    ASSERT_EQ(member.failure, "");
    EXPECT_EQ(messages(member), std::vector<std::string>{});
    // Transaction 2, as the new client's invoice took 1 in the same database. The export below
    // relies on these two ids.
    EXPECT_EQ(without_blanks(scripted::column(last_snapshot(member), 0, "?List")), ">2");

    // The invoice: both lines as items, the debit's card line without its number, the account
    // owes the total, the entry balances.
    EXPECT_EQ(text("SELECT ID_CLIENTE || '|' || ID_CONTRATO || '|' || COMPROBANTE_NRO FROM Cbtes WHERE ID_TRANS = 1"),
              "13|101|1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Items WHERE ID_TRANS = 1"), "2");
    EXPECT_EQ(amount("SELECT IMP_TOTAL FROM Cbtes WHERE ID_TRANS = 1"), money("292"));
    // The card is shown by its name and last four digits, so the text can be printed without
    // giving the number away.
    EXPECT_EQ(text("SELECT OBSERVACION FROM Cbtes WHERE ID_TRANS = 1"), "Debito automatico Visa ****5678");
    EXPECT_EQ(amount("SELECT IMPORTE FROM Clientes_CtaCte WHERE ID_TRANS = 1 AND ID_CLIENTE = 13"), money("292"));
    EXPECT_EQ(amount("SELECT SUM(DEBE) - SUM(HABER) FROM Cbtes_Ctas_Contables WHERE ID_TRANS = 1"), money("0"));
    // The balance above would also come out at zero for an entry of wrong amounts, so the client's
    // debit is checked by its value too.
    EXPECT_EQ(amount("SELECT DEBE FROM Cbtes_Ctas_Contables WHERE ID_TRANS = 1 AND ID_CTA_CONTABLE = 11"), money("292"));
    // Its linked vouchers and its payment: none yet, told as an empty list, not as a failure.
    const scripted::Outcome links = scripted::run(0, "snapshot\npress ?CLOSE", [] { Cbte_Aplicaciones(1); });
    ASSERT_EQ(links.failure, "");
    EXPECT_EQ(messages(links), std::vector<std::string>{});
    EXPECT_TRUE(shown(links, "?LIST1")["rows"].empty());
    const scripted::Outcome paid = scripted::run(0, "snapshot\npress ?CANCELAR", [] { Detalle_Items_Pago(1); });
    ASSERT_EQ(paid.failure, "");
    EXPECT_EQ(messages(paid), std::vector<std::string>{});
    EXPECT_EQ(without_blanks(shown(paid, "?CBT2:ID_TIPO_CBTE")["text"].get<std::string>()), "FC");
    // Read as a number, so padding or leading zeros in the field do not matter.
    EXPECT_EQ(rt::Value(shown(paid, "?CBT2:COMPROBANTE_NRO")["text"].get<std::string>()).integer(), 1);
    EXPECT_TRUE(shown(paid, "?VENTAS")["rows"].empty());

    // Opens the window anew on each call, enters transaction 1 and the state, confirms the
    // question and closes. It returns the outcome and leaves the checks to the caller.
    const auto change_to = [](const char* state) {
        return scripted::run(0, std::string("type ?LOC:ID_TRANS \"1\"\ntype ?LOC:ID_ESTADO_CBTE \"") + state +
                                    "\"\npress ?CAMBIAR\nanswer \"Yes\"\npress ?CLOSE",
                             [] { Cbte_CambiarEstado(""); });
    };
    // State 2 first and then 1, so the voucher ends as it began and the export and the invariants
    // below see it unchanged.
    for (const char* state : {"2", "1"}) {
        const scripted::Outcome r = change_to(state);
        ASSERT_EQ(r.failure, "") << state;
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma between the two texts would split the macro's argument.
        EXPECT_EQ(messages(r), (std::vector<std::string>{"Esta seguro que desea cambiar el estado del/los comprobante/s?",
                                                         "Cambio Satisfactorio"}))
            << state;
        EXPECT_EQ(text("SELECT ID_ESTADO_CBTE FROM Cbtes WHERE ID_TRANS = 1"), state);
        // The current account keeps its own copy of the state, which has to move together with the
        // voucher's.
        EXPECT_EQ(text("SELECT ID_ESTADO_CBTE FROM Clientes_CtaCte WHERE ID_TRANS = 1"), state);
    }

    // The month's two vouchers exported in one window, under one header, and read back.
    const csv_test::ExportFolder folder(db.dir());
    // Both exports happen before the window closes, and the second has to add to the file instead
    // of replacing it. The last answer is for the question that comes up on closing.
    const scripted::Outcome exported =
        scripted::run(0, "type ?LOC:ID_TRANS \"1\"\npress ?EXPORTAR\ntype ?LOC:ID_TRANS \"2\"\npress ?EXPORTAR\n"
                         "press ?CLOSE\nanswer \"Cancelar\"",
                      [] { Cbte_Exportar(); });
    ASSERT_EQ(exported.failure, "");
    const csv_test::Rows rows = csv_test::read_back(folder.file("Cbte.csv"));
    // Fatal, because the header and the loop below index into these rows.
    ASSERT_EQ(rows.size(), 5u) << "the header and two items of each voucher";
    // Pins the heading of column 10, which the loop reads by its position; if the export's columns
    // moved, this would tell.
    EXPECT_EQ(rows[0][10], "Cod. Producto");
    std::vector<std::string> lines;
    // Starts at 1 to leave the header out. The columns picked give transaction, client, product
    // and line total; the file writes decimals with a comma, so 242 reads 242,0000.
    for (std::size_t n = 1; n < rows.size(); ++n)
        lines.push_back(without_blanks(rows[n][0]) + "|" + without_blanks(rows[n][7]) + "|" + rows[n][10] + "|" +
                        without_blanks(rows[n][23]));
    EXPECT_EQ(lines, (std::vector<std::string>{"1,0000|13,0000|CUOTA|242,0000", "1,0000|13,0000|EXENTO|50,0000",
                                               "2,0000|10,0000|CUOTA|242,0000", "2,0000|10,0000|EXENTO|50,0000"}));

    EXPECT_EQ(billing_tests::broken_invariants(db.connection(), kCard), std::vector<std::string>{});
}

// The same window and contract as the local run, but with the switch that SetUp leaves at 0 set to
// 1. The result tab has to list the voucher just as it does after a local run.
TEST_F(WholeRun, ThroughTheServersProcedureTheSameEngineBillsAndTheWindowListsWhatItMade) {
    ASSERT_EQ(core::set_parameter("Fac_Lote_x_Store", "1"), "");
    // Unlike the local run, this way ends with a message on success, so the script needs an answer
    // step before the snapshot.
    scripted::Outcome r = scripted::run(0, "press ?Procesar\nanswer 1\nsnapshot\npress ?Cancelar",
                                        [] { Contrato_Facturar(100, 0, 0, ""); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), std::vector<std::string>{"Proceso finalizado con éxito"});
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes WHERE ID_CONTRATO = 100"), "1");
    EXPECT_EQ(without_blanks(scripted::column(last_snapshot(r), 0, "?List")), ">1");
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

// A monthly line billed for the period is not billed again: it is skipped and its product told, the
// rest of the contract is billed; another month, or "Refacturar Contrato", bills it.
TEST_F(WholeRun, AMonthlyLineBilledForThePeriodIsNotBilledTwice) {
    // Marks CUOTA as a monthly product; EXENTO is left alone and is therefore billed in every run
    // below.
    execute("UPDATE Productos SET FLAG_MES = 1 WHERE ID_PRODUCTO = 'CUOTA'");
    const struct {
        rt::Date items;
        bool rebill;
        const char* total;   // 2 × 100 at 21 % and 50 exempt, or the exempt line alone
        const char* notice;
    } runs[] = {
        {rt::date_of(2026, 11, 1), false, "292", ""},
        {rt::date_of(2026, 11, 1), false, "50", "Producto ya facturado: CUOTA  Transacción:1"},
        {rt::date_of(2026, 12, 1), false, "292", ""},
        {rt::date_of(2026, 11, 1), true, "292", ""},
    };
    // The id expected next. Each of the four runs commits one voucher, including the one with a
    // skipped line, so it goes up by one each time; the order of the table matters, as later runs
    // depend on what earlier ones billed.
    std::int32_t id = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(id + 1);
        // A new Run for each row, so that no notice or id is carried over from the run before.
        Run run;
        prepare(run);
        run.closing = {};
        // Set after prepare, so that the row's month and flag are the ones that count. In the
        // second row November meets the CUOTA of transaction 1, so 50 is billed; in the fourth the
        // same month with the flag gives 292 again.
        run.LOC.FechaItems = r.items;
        run.LOC.RefacturarContrato = r.rebill;
        Procesar(run);
        ASSERT_FALSE(run.failed()) << run.TransError;
        ASSERT_EQ(run.Trans_Generadas, std::vector<std::int32_t>{++id});
        EXPECT_EQ(amount("SELECT IMP_TOTAL FROM Cbtes WHERE ID_TRANS = " + std::to_string(id)), money(r.total));
        // The notices are joined into one text, so an empty expectation means that none was given,
        // and an extra one would show.
        std::string told;
        for (const contracts::billing::Notice& n : run.notices) told += n.text;
        EXPECT_EQ(told, r.notice);
    }
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

// What a run reads again of a row it read already (a product of the holder's line and of each
// referenced client's, its rate, the holder, the contract type's products, the price list) comes
// from its first read; the next run reads everything afresh.
TEST_F(WholeRun, RowsReadAgainInARunAreReadOnceAndTheNextRunReadsThemAfresh) {
    // Brings the contracts of the two referenced clients, 101 and 102 below, into the bill of
    // contract 100, so the run meets the same products three times.
    execute("UPDATE Contratos_Tipos SET FLAG_CLI_REF = 1");
    insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FECHA_DESDE", "ID_TIPO_CBTE",
                         "ID_COND_PAGO", "ID_LISTA_PRECIO"},
           {{"101", "11", "1", "Hijo", "1", "2026-01-01", "FC", "0", "0"},
            {"102", "12", "1", "Hija", "1", "2026-01-01", "FC", "0", "0"}});
    // One CUOTA for each contract of the type. Three contracts give three, and the holder's own
    // line makes the four items counted below.
    insert("CONTRATOS_TIPOS_PROD", {"ID_TIPO_CON", "ID_PRODUCTO", "CANTIDAD"}, {{"1", "CUOTA", "1"}});
    lines({{"REDUC", "1", "10"}}, 101);
    lines({{"REDUC", "1", "20"}}, 102);
    // Item 3 follows the two lines from SetUp. With it the holder also has a REDUC, at 30 besides
    // the 10 and 20 of the others, so one product is billed at three prices.
    execute("INSERT INTO Contratos_Prod (ID_CONTRATO, ITEM, ID_PRODUCTO, CANTIDAD, PRECIO, FLAG_FACTURABLE) "
            "VALUES (100, 3, 'REDUC', 1, 30, 1)");
    // How many statements of the run read with the text and the parameter (a literal of the log).
    const auto reads = [](const char* text, const char* param) {
        // Counts a statement when it contains the text and one of its parameters equals the
        // literal exactly. Texts are logged in quotes and numbers bare, hence 'REDUC' with quotes
        // and 10 without. The log belongs to the thread, so the run has to execute on this one.
        int n = 0;
        for (const db::LoggedStatement& s : db::thread_statement_log())
            if (s.sql.find(text) != std::string::npos && std::count(s.params.begin(), s.params.end(), param)) ++n;
        return n;
    };
    const auto run_once = [&](bool again) {
        // Cleared first, so that the counts below cover this run and not the setup or the run
        // before.
        db::thread_statement_log().clear();
        Run run;
        prepare(run);
        run.closing = {};
        run.LOC.RefacturarContrato = again;
        Procesar(run);
        // A fatal assertion leaves this lambda and not the test, which goes on with the queries
        // after the call.
        ASSERT_FALSE(run.failed()) << run.TransError;
        ASSERT_EQ(run.Trans_Generadas.size(), 1u);
        EXPECT_EQ(reads("FROM Productos WHERE ID_PRODUCTO", "'REDUC'"), 1) << "three lines, one product";
        EXPECT_EQ(reads("FROM Productos WHERE ID_PRODUCTO", "'CUOTA'"), 1) << "a line and the type's, on each contract";
        // REDUC has rate 2 in the first run and is moved to rate 1 before the second, so the
        // parameter to look for changes with it.
        EXPECT_EQ(reads("FROM PRODUCTOS_TASAIVA WHERE ID_IVA", again ? "'1'" : "'2'"), 1) << "REDUC's rate";
        EXPECT_EQ(reads("FROM CONTRATOS_TIPOS_PROD WHERE ID_TIPO_CON = ?", "1"), 1) << "three contracts, one type";
        EXPECT_EQ(reads("ID_CLIENTE_EXTERNO", "10"), 1) << "the holder's row, also as the billed client's";
        EXPECT_EQ(reads("FROM PROD_LISTAS_PRECIOS", "0"), 1);
        EXPECT_EQ(reads("Id_Alias_Cta_Cont", "'REDUC'"), 0) << "the ledger takes the product's accounts as read";
    };
    run_once(false);
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Items WHERE ID_PRODUCTO = 'REDUC' AND ID_TRANS = 1"), "3");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Items WHERE ID_PRODUCTO = 'CUOTA' AND ID_TRANS = 1"), "4");
    // Changed between the two runs. Rows kept from the first run would still give the old
    // description and rate, and the count of items with the new ones would not reach 3.
    execute("UPDATE Productos SET DESCRIPCION = 'Tasa nueva', ID_IVA = '1' WHERE ID_PRODUCTO = 'REDUC'");
    run_once(true);
    EXPECT_EQ(text("SELECT COUNT(*) FROM Cbtes_Items WHERE DESCRIPCION_PRODUCTO = 'Tasa nueva' AND PORC_IVA = 21 AND "
                   "ID_TRANS = 2"),
              "3");
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

// The server's procedure books the user its request names, once it has found him active and
// holding the right to change contracts; any other request is refused and nothing is written.
TEST_F(WholeRun, TheServersProcedureBooksTheUserItNamesOnlyWhenHeMayBill) {
    // Ana is active with right 278, Beto is active with another right, Ciro holds 278 but is
    // inactive, and Dora is an administrator with no right of her own listed.
    insert("SEG_USUARIOS", {"USERNO", "LOGIN", "NOMBRE", "ACTIVO", "ADMIN"},
           {{"7", "ana", "Ana", "1", "0"}, {"8", "beto", "Beto", "1", "0"}, {"9", "ciro", "Ciro", "0", "0"},
            {"10", "dora", "Dora", "1", "1"}});
    insert("SEG_USUARIOS_DERECHOS", {"ID_USUARIO", "ID_DERECHO"}, {{"7", "278"}, {"8", "277"}, {"9", "278"}});
    // Builds a valid request for user 0 and then swaps the user in the JSON text, which lets a
    // case send something that is not a number. The 16 is the length of the piece replaced, quotes
    // included. The procedure answers with one row: the code in column 0 and the error text in
    // column 5.
    const auto bill = [&](const std::string& user) {
        contracts::billing::ServerRunRequest r;
        r.voucher_date = rt::date_of(2026, 11, 20);
        r.contract = 100;
        r.items_date = rt::date_of(2026, 11, 1);
        r.user = 0;
        // Several cases bill contract 100 for the same month, so the request asks for it to be
        // billed again.
        r.rebill = true;
        r.voucher_type = "FC";
        std::string json = contracts::billing::server_run_json(r);
        json.replace(json.find("\"Id_Usuario\":\"0\""), 16, "\"Id_Usuario\":\"" + user + "\"");
        const db::Row row = db.connection().first_row("EXEC CPJ_Contrato_Facturar ?", {json});
        return std::pair{row[0].integer(), row[5].text()};
    };
    const struct {
        const char* user;
        std::int32_t signed_in;
        const char* error;   // empty: billed and booked to the user
    } cases[] = {
        {"7", -1, ""},
        {"10", 7, ""},       // an administrator holds every right
        {"8", -1, "El usuario 8 no tiene permiso para facturar contratos."},
        {"9", -1, "El usuario 9 no existe o no está activo."},
        {"77", -1, "El usuario 77 no existe o no está activo."},
        {"-1", 7, "El usuario -1 no existe."},
        {"-1", -1, ""},      // the unrestricted caller may name himself
        {"7 OR 1=1", -1, "Pedido de facturación inválido."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " signed in " + std::to_string(c.signed_in));
        // Signed-in user and named user are set apart on purpose: in the second case 7 is signed
        // in, but the voucher has to be booked to 10. The unrestricted user is put back before the
        // checks.
        SSEC::set_current_user(c.signed_in);
        const auto before = dump();
        const auto [code, error] = bill(c.user);
        SSEC::set_current_user(datos::kUnrestrictedUser);
        EXPECT_EQ(error, c.error);
        // True when the expected error is not empty. A refused request has to give code 1 and
        // leave the tables alone, and there is no voucher to look at, so the rest is skipped.
        if (*c.error) {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(dump(), before);
            continue;
        }
        EXPECT_EQ(code, 0);
        // Earlier cases have posted vouchers too, so the highest id is the one this case made.
        const std::string id = text("SELECT MAX(ID_TRANS) FROM Cbtes");
        // Wrapping the literal in std::string compares the text and not two pointers. The
        // unrestricted user is booked as an empty value, the others under their own number.
        EXPECT_EQ(text("SELECT ID_USUARIO FROM Cbtes WHERE ID_TRANS = " + id), c.user == std::string("-1") ? "" : c.user);
        EXPECT_EQ(text("SELECT ID_USUARIO FROM Transacciones WHERE ID_TRANS = " + id), c.user == std::string("-1") ? "" : c.user);
    }
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

// The script has no button to press: one answer to the message is enough, as the window ends by
// itself.
TEST_F(WholeRun, AnInactiveContractIsRefusedAndTheWindowClosesAtOnce) {
    execute("UPDATE Contratos SET ACTIVO = 0");
    scripted::Outcome r = scripted::run(0, "answer 1", [] { Contrato_Facturar(100, 0, 0, ""); });
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "El contrato seleccionado no se encuentra activo.|No se pueder porcesar su solicitud."});
}

// Two separate processes bill at the same time on one database file. Both have to succeed, with
// the ids and voucher numbers 1 and 2 shared out between them in either order.
TEST_F(WholeRun, TwoProgramsBillingTwoContractsAtOnceBothPostWithoutSharingAnIdOrANumber) {
    // Needs the built program, so without it the test is skipped and not failed.
    if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is not set";
    execute("UPDATE Contratos SET FECHA_DESDE = '2020-01-01'");
    // A second contract, of another client, so that the programs compete for ids and numbers and
    // not for the same contract.
    insert("Contratos", {"ID_CONTRATO", "ID_CLIENTE", "ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FECHA_DESDE", "ID_TIPO_CBTE",
                         "ID_COND_PAGO", "ID_LISTA_PRECIO"},
           {{"101", "11", "1", "Contrato", "1", "2020-01-01", "FC", "0", "0"}});
    lines({{"CUOTA", "1", "80"}}, 101);
    const std::string script = db.dir() + "/facturar.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before a program reads it.
    std::ofstream(script) << "press ?Procesar\nsnapshot\npress ?Cancelar\n";
    ShellRun runs[2];
    // The thread writes element 1 and this one writes element 0, so they need no lock. The results
    // are read after join.
    std::thread second([&] {
        runs[1] = run_moltra({"call", "CONTRATO:FACTURAR@FlUcUcsb", "101", "0", "0", "", "--db", db.path(), "--script", script});
    });
    runs[0] = run_moltra({"call", "CONTRATO:FACTURAR@FlUcUcsb", "100", "0", "0", "", "--db", db.path(), "--script", script});
    second.join();
    for (const ShellRun& r : runs) EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(text("SELECT COUNT(DISTINCT ID_CONTRATO) FROM Cbtes"), "2");
    // Packs two checks into one number: 12 comes from a lowest id of 1 and a highest of 2, while a
    // shared id 1 would give 11. The voucher numbers below are checked the same way.
    EXPECT_EQ(text("SELECT MIN(ID_TRANS) * 10 + MAX(ID_TRANS) FROM Cbtes"), "12");
    EXPECT_EQ(text("SELECT MIN(COMPROBANTE_NRO) * 10 + MAX(COMPROBANTE_NRO) FROM Cbtes"), "12");
    EXPECT_EQ(billing_tests::broken_invariants(db.connection()), std::vector<std::string>{});
}

}  // namespace
