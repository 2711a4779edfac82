// The contracts' windows on the desktop over the demo database: each opens with its rows and leaves
// a screenshot of itself in the artefacts.
#include <QMessageBox>
#include <QTableWidget>

#include <atomic>
#include <functional>
#include <memory>

#include "contracts/billing/window.h"
#include "contracts/card_batches.h"
#include "contracts/client_contracts.h"
#include "contracts/contract_form/form.h"
#include "contracts/lookup_pickers.h"
#include "contracts/payment_means.h"
#include "contracts/period_change.h"
#include "contracts/pickers.h"
#include "contracts/price_picker.h"
#include "contracts/programme_form.h"
#include "contracts/schedule_row_form.h"
#include "contracts/slot_tags.h"
#include "contracts/tests/stored_contract.h"
#include "core/exports/exports.h"
#include "core/services/parameters.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/runtime/thread.h"
#include "testing/insert_rows.h"

namespace {

// Adds one helper to the shared fixture for windows that need nothing but opening, a screenshot
// and cancelling. Tests that count rows, answer a box or change tabs run their own thread instead.
class ContractsOnTheDesktop : public deskwin::DemoPickersTest {
protected:
    // The window the procedure opens on a thread of its own, shot and closed with "Cancelar".
    void shoot_and_cancel(std::function<void()> procedure, const char* title, const char* shot,
                          const char* cancel = "?Cancelar") {
        // The response starts at -1, which the wait below reads as not finished. It is shared with
        // the thread because a failed assertion returns from here while the procedure may still be
        // running.
        auto done = std::make_shared<std::atomic<int>>(-1);
        // The procedure is captured by value, as the caller's temporary may be gone before the
        // thread ends. The response is stored after the procedure returns, so a value of zero or
        // more also means that its window has closed.
        rt::start([done, procedure] {
            procedure();
            *done = GlobalResponse;
        });
        desktop::WindowView* v = view(title);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), shot).empty());
        std::string why;
        // These assertions leave this helper alone and not the test that called it, so a test with
        // steps after the call would still run them.
        ASSERT_TRUE(deskwin::Player(*display).play(std::string("press ") + cancel, why)) << why;
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
        EXPECT_EQ(done->load(), RequestCancelled);
    }
};

// Gives -1 when the window has no such control, so a check for more than zero rows fails for a
// missing list just as for an empty one. The cast is unchecked: the label has to name a table.
int rows_of(desktop::WindowView* v, const char* list) {
    auto* table = static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), list)));
    return table ? table->rowCount() : -1;
}

TEST_F(ContractsOnTheDesktop, EachPickerOpensOnTheDemoRowsAndCloses) {
    // Each entry holds the exported name, the window's title, the button that closes it and the
    // name of its screenshot. Two pairs share a title, so the screenshot's name is what tells
    // those entries apart.
    const Picker pickers[] = {
        {"UNIDADES_TIEMPO:ELEGIR@F", "Unidades de Tiempo", "?Salir", "picker-time-units"},
        {"CONTRATOS_TIPOS:ELEGIR@F", "Elegir un Tipo de Contrato", "?Cancelar", "picker-contract-types"},
        {"CONTRATOS_TIPOS_GRUPOS:ELEGIR@F", "Grupos de Tipos de Contratos", "?Cancelar", "picker-contract-type-groups"},
        {"CONTRATOS_TIPOS:ELEGIRCONTAG@F", "Elegir un Tipo de Contrato", "?Cancelar", "multi-select-contract-types"},
        {"CONT_TIPOS_SUBGRUPOS:ELEGIR@F", "Elegir un SubGrupo", "?Cancelar", "picker-contract-sub-groups-all"},
        {"CONT_TIPOS_SUBGRUPOS2:ELEGIR@F", "Elegir un SubGrupo", "?Cancelar", "picker-contract-sub-groups-second-set"},
        {"PROFESORES:ELEGIR@F", "Elección de Profesores", "?Cancelar", "picker-teachers"},
        {"TAB_UNI_TIEMPO:ELEGIR@F", "Elegir una Unidad de Tiempo", "?Cancelar", "picker-time-units-with-kind"},
        {"RECURSOS:ELEGIR@F", "Elegir un Recurso", "?Cancelar", "picker-resources"},
    };
    for (const auto& p : pickers) pick_and_close(p);
}

TEST_F(ContractsOnTheDesktop, TheFilteredPickersListTheRowsOfWhatTheyAreGiven) {
    // These pickers take an argument, so they are called directly and not through an exported
    // name. The filter of the last one is a piece of SQL condition that leaves out contract type
    // 2.
    const struct {
        std::function<void()> picker;
        const char* title;
        const char* close;
        const char* shot;
    } pickers[] = {
        {[] { Cont_Tipos_SubGrupos_ElegirFiltrado("DEP"); }, "Contratos SubGrupos Elegir", "?Cancelar", "picker-contract-sub-groups"},
        {[] { Cont_Tipos_Grupos_ElegirFiltrado(2); }, "Elegir un Grupo", "?Salir", "picker-groups-of-a-contract-type"},
        {[] { Contratos_Tipos_ElegirConFiltro("+ A.ID_TIPO_CON <> 2"); }, "Elegir un Tipo de Contrato", "?Cancelar",
         "picker-contract-types-filtered"},
    };
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.shot);
        auto done = std::make_shared<std::atomic<int>>(-1);
        // The request is set on the thread that runs the picker, just before the call. The
        // init-capture copies the function, so the thread holds no reference to the table of
        // cases.
        rt::start([done, f = p.picker] {
            GlobalRequest = SelectRecord;
            f();
            *done = GlobalResponse;
        });
        desktop::WindowView* v = view(p.title);
        ASSERT_NE(v, nullptr);
        EXPECT_GT(rows_of(v, "?List"), 0);
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), p.shot).empty());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(std::string("press ") + p.close, why)) << why;
        // A response of zero or more is enough here, because the point is that the picker
        // returned. The next entry starts after that, so two of these windows are not open
        // together.
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    }
}

TEST_F(ContractsOnTheDesktop, TheContractsOfAClientShowItsContractsLinesAndSummary) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    rt::start([done] {
        GlobalRequest = 0;
        Contratos_Cli(1);
        *done = true;
    });
    // Until the products' prices are built, their look-up says it is not available, once.
    deskwin::spin_until([] { return deskwin::shown_box() != nullptr; }, std::chrono::seconds(3));
    std::string why;
    // The result of the wait above is not checked, since the box depends on whether the prices are
    // built. When it comes it is answered before the window is looked for; when it does not, the
    // test goes on after the three seconds.
    if (deskwin::shown_box()) {
        ASSERT_TRUE(deskwin::Player(*display).play("answer 1", why)) << why;
    }
    desktop::WindowView* v = view("Contratos del Cliente");
    ASSERT_NE(v, nullptr);
    // The lines are those of the contract the list stands on, so both tables having rows shows
    // that the second was filled without a selection made by the test.
    EXPECT_GT(rows_of(v, "?List"), 0);
    EXPECT_GT(rows_of(v, "?Lineas"), 0);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "client-contracts").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Salir", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
}

// The small windows the contracts of a client and the suite's modules open on one record.
TEST_F(ContractsOnTheDesktop, ThePeriodChangePaymentMeansAndCardBatchItemsOpenOnTheirRecord) {
    // The batch goes in before its item, and both carry batch number 1, the one passed to
    // Lotes_Tarjetas_Socios below. The item belongs to client 1.
    insert_rows(db.connection(), "VAL_TARJETAS_LOTES", {"ID_TAR_LOTE", "ID_TARJETA"}, {{"1", "VI"}}, true);
    insert_rows(db.connection(), "VAL_TARJETAS_LOTES_ITEMS",
                {"ID_TAR_LOTE", "ITEM", "ID_CLIENTE", "ID_TRANS", "DESCRIPCION", "IMPORTE", "ESTADO"},
                {{"1", "1", "1", "1", "Cuota social", "1000", "A"}}, true);
    // A null list marks a window without rows to count. The loop then goes straight to the
    // screenshot, so the same steps serve the period change and the two windows with lists.
    const struct {
        std::function<void()> procedure;
        const char* title;
        const char* list;
        const char* close;
        const char* shot;
    } windows[] = {
        {[] { CambiarPeriodoContrato(1); }, "Cambiar Periodo del Contrato", nullptr, "?Cancelar", "contract-period-change"},
        {[] { MediosPagos_Elegir(1); }, "Medios de Pago", "?List", "?Salir", "contract-payment-means"},
        {[] { Lotes_Tarjetas_Socios(1); }, "Detalles de Envío de  Lotes de Tarjetas de Crédito", "?List", "?Salir",
         "member-card-batch-items"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.shot);
        auto done = std::make_shared<std::atomic<int>>(-1);
        rt::start([done, f = w.procedure] {
            GlobalRequest = 0;
            f();
            *done = GlobalResponse;
        });
        desktop::WindowView* v = view(w.title);
        ASSERT_NE(v, nullptr);
        if (w.list) {
            EXPECT_GT(rows_of(v, w.list), 0);
        }
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), w.shot).empty());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(std::string("press ") + w.close, why)) << why;
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    }
}

TEST_F(ContractsOnTheDesktop, TheScheduleRowFormOpensOnANewRowOfAProgramme) {
    // The record buffer is cleared so that nothing from an earlier use shows in the new row, then
    // ID_CPP ties the row to programme 1. This has to come before the form opens, as it is called
    // without arguments.
    shoot_and_cancel([] {
        CPH.clear();
        CPH.ID_CPP = 1;
        GlobalRequest = InsertRecord;
        Contratos_Programas_Horarios_Ficha();
    }, "Programación Horarios de Contratos", "form-programme-schedule-row");
}

TEST_F(ContractsOnTheDesktop, TheSlotMultiSelectOpensOnTheSlotsOfEveryFamily) {
    shoot_and_cancel([] {
        GlobalRequest = SelectRecord;
        Prod_Familias_Horarios_ElegirConTag("");
    }, "Selección de Horarios", "multi-select-time-slots");
}

TEST_F(ContractsOnTheDesktop, TheProgrammeFormOpensOnAProgrammeWithItsLines) {
    // ID_CPP 1 links this line of contract 1 to the two schedule rows below and is the key the
    // procedure fetches by.
    insert_rows(db.connection(), "Contratos_Prod_Programas", {"ID_CPP", "ID_CONTRATO", "ID_PRODUCTO", "ITEM", "TIPO", "DURACION"},
                {{"1", "1", "AJE", "1", "S", "60"}}, true);
    // The two rows differ on purpose: item 1 sets LUNES and MIERCOLES from 09:00 to 10:00, item 2
    // only MIERCOLES from 18:00 to 19:30, with another ID_VENDEDOR and ID_MES_TRAMO. A screenshot
    // thus shows whether each row keeps its own values.
    insert_rows(db.connection(), "Contratos_Prod_Programas_Hor",
                {"ID_CPP", "ITEM", "LUNES", "MIERCOLES", "DESDE", "HASTA", "ID_VENDEDOR", "ID_MES_TRAMO", "NOTA"},
                {{"1", "1", "1", "1", "2026-01-01 09:00:00", "2026-12-31 10:00:00", "V01", "1", "Clase de la mañana"},
                 {"1", "2", "0", "1", "2026-01-01 18:00:00", "2026-12-31 19:30:00", "V02", "2", "Clase de la tarde"}},
                true);
    // The form changes an existing record, so the buffer is loaded first: cleared, given its key,
    // then filled by the fetch through CONPP_PORID. The table is open just for that fetch and
    // closed again before the form starts.
    shoot_and_cancel([] {
        CONPP.clear();
        CONPP.ID_CPP = 1;
        Access_Contratos_Prod_Programas.Open();
        Access_Contratos_Prod_Programas.TryFetch(CONPP_PORID);
        Access_Contratos_Prod_Programas.Close();
        GlobalRequest = ChangeRecord;
        Contratos_Horarios_Asignar(1);
    }, "Ficha de Tipos de Agenda", "form-contract-product-programme", "?CANCEL");
}

TEST_F(ContractsOnTheDesktop, TheProductAndPricePickerOpensOnTheDemoProducts) {
    // The button here is "?CLOSE" and not the helper's default, yet the helper still expects
    // RequestCancelled: closing without a choice counts as cancelling.
    shoot_and_cancel([] {
        GlobalRequest = SelectRecord;
        Precios_Contratos_Elegir();
    }, "Elegir un Producto", "picker-contract-products-and-prices", "?CLOSE");
}

// The contract form on a demo contract: each tab it shows, and the activity tab once a
// single-product type is chosen.
TEST_F(ContractsOnTheDesktop, TheContractFormShowsEachOfItsTabs) {
    // Type 90 is flagged FLAG_MONOPRODUCTO, which the activity tab depends on. It is inserted
    // before the form opens so that it can be typed there as a valid type.
    insert_rows(db.connection(), "Contratos_Tipos", {"ID_TIPO_CON", "DESCRIPCION", "ACTIVO", "FLAG_MONOPRODUCTO"},
                {{"90", "Natación", "1", "1"}}, true);
    auto done = std::make_shared<std::atomic<int>>(-1);
    rt::start([done] {
        contracts_test::open_contract_form(1, ChangeRecord);
        *done = GlobalResponse;
    });
    desktop::WindowView* v = view("Ficha del Contrato");
    ASSERT_NE(v, nullptr);
    std::string why;
    // Tab 3 is left out because it waits for the type chosen further down. The numbers count from
    // 1, and each also goes into the name of its screenshot.
    for (int tab : {1, 2, 4, 5, 7}) {
        ASSERT_TRUE(deskwin::Player(*display).play("tab ?CurrentTab " + std::to_string(tab), why)) << why;
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), "contract-form-tab-" + std::to_string(tab)).empty()) << tab;
    }
    // The loop ended on tab 7, so the script goes back to tab 1, where the type is entered, before
    // typing. Only then does it turn to tab 3.
    ASSERT_TRUE(deskwin::Player(*display).play("tab ?CurrentTab 1\ntype ?CONT:ID_TIPO_CON \"90\"\ntab ?CurrentTab 3", why)) << why;
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "contract-form-tab-3").empty());
    // The contract now has a changed type, so cancelling brings up a box first. The procedure
    // returns once that is answered, which is why the wait for the box stands between the button
    // and the wait for the response.
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([] { return deskwin::shown_box() != nullptr; }));
    ASSERT_TRUE(deskwin::Player(*display).play("answer 1", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), RequestCancelled);
}

}  // namespace

// The billing window bills a demo member's contract: the result tab lists the invoice made and the
// tab of the items shows the rows the run built.
TEST_F(ContractsOnTheDesktop, TheBillingWindowBillsAContractAndShowsTheItemsItBuilt) {
    // Only the first entry spells out std::pair: the type of the list is deduced from it, and the
    // plain braces convert to that type. The parameters are stored before the thread starts, so
    // the billing run finds them in place.
    for (auto [name, value] :
         {std::pair{"Fac_Lote_x_Store", "0"}, {"Tasa_Iva_1", "21"}, {"Tasa_Iva_2", "10.5"}, {"Tasa_Iva_3", "27"},
          {"Lote_Bonif_Prod", ""}, {"Lote_COND_PAGO", "0"}, {"Cond_Pago_Lotes_Cont", "0"}, {"Asig_Vend_Usuario", "0"},
          {"Text_Deb_Auto", "Debito automatico"}, {"Cant_Per_Imp_Tar", "0"}, {"Lote_Desc_Redon", ""}, {"Cont_Prod_Rec", ""},
          {"Cont_Prod_Red", ""}, {"Cta_Cont_Ventas", "4101"}, {"Iva_Debito_Fiscal", "2101"}, {"Desg_Iva_Deb_Fiscal", ""},
          {"Iva_Deb_Fiscal_T1", ""}, {"Iva_Deb_Fiscal_T2", ""}, {"Iva_Deb_Fiscal_T3", ""}, {"ASIENTO_VTAS_PTOS", "0"},
          {"Asi_CC_Req_Resul", ""}, {"Fac_Acum_Deuda", "0"}, {"Cod_Baja_Auto", "9"}})
        ASSERT_EQ(core::set_parameter(name, value), "");
    auto done = std::make_shared<std::atomic<bool>>(false);
    rt::start([done] {
        GlobalRequest = 0;
        Contrato_Facturar(1, 0, 1, "");
        *done = true;
    });
    desktop::WindowView* v = view("Facturar Contrato");
    ASSERT_NE(v, nullptr);
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Procesar", why)) << why;
    // A box at this point means the billing refused or failed, and its text becomes the test's
    // message. The expected outcome is that none comes, so a good run spends the full two seconds
    // here.
    if (deskwin::spin_until([] { return deskwin::shown_box() != nullptr; }, std::chrono::seconds(2)))
        FAIL() << deskwin::shown_box()->text().toStdString();
    ASSERT_TRUE(rest());
    // One contract is billed, so exactly one invoice is expected. The items are only checked to be
    // there, as their number follows from the contract's products in the demo data.
    EXPECT_EQ(rows_of(v, "?List"), 1) << "the invoice made";
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "contract-billing-result").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("tab ?Sheet2 4", why)) << why;
    ASSERT_TRUE(rest());
    EXPECT_GT(rows_of(v, "?ListItems"), 0);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "contract-billing-items").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
}
