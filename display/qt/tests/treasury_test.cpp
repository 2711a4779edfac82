// The treasury's windows on the desktop over the demo database: each picker opens with its rows,
// the card-number dialog shows a demo member's number, and each leaves a screenshot of itself.
#include <QTableWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/runtime/thread.h"
#include "treasury/card_numbers.h"
#include "treasury/pickers/account_tags.h"
#include "treasury/pickers/banks.h"
#include "treasury/pickers/cards.h"
#include "treasury/pickers/client_accounts.h"
#include "treasury/pickers/concepts.h"

namespace {

using TreasuryOnTheDesktop = deskwin::DemoPickersTest;

// Runs the procedure on a runtime thread of its own, because its window loop holds that thread
// until the window closes, while the test's thread has to run the GUI's events. The answer is -1
// until the procedure returns and GlobalResponse after that, so callers wait for 0 or more.
std::shared_ptr<std::atomic<int>> start(std::function<void()> procedure) {
    // Shared by the thread and the test: a test that leaves early on a failed ASSERT does not take
    // away the object the thread still writes to.
    auto done = std::make_shared<std::atomic<int>>(-1);
    rt::start([procedure, done] {
        GlobalRequest = SelectRecord;
        procedure();
        *done = GlobalResponse;
    });
    return done;
}

// Opens the pickers one after another, each ended before the next starts. Several share a title,
// such as "Elegir una Cuenta", and view() looks them up by title.
TEST_F(TreasuryOnTheDesktop, EachPickerOpensOnTheDemoRowsAndCloses) {
    // Procedures that take arguments are wrapped in lambdas, here for client 2. Where rows is
    // false only the row count goes unchecked; the window, its list and its answer are still
    // tested.
    const struct {
        std::function<void()> picker;
        const char* title;
        const char* shot;
        bool rows = true;   // the demo has rows for it
    } pickers[] = {
        {Valores_Tarjetas_Cred_elegir, "Tarjetas Crédito / Débito", "picker-cards"},
        {Valores_Tarjetas_Debitos_Elegir, "Medio de Pago para Débitos Automáticos", "picker-debit-means"},
        {Valores_Financieras_Elegir, "Tabla de Financieras", "picker-finance-companies"},
        {Valores_Cup_Descuentos_elegir, "Tipos de Cupones de Descuentos", "picker-coupon-types"},
        {[] { Valores_Tarjetas_Cred_ElegirconFiltro("'VI','MC'"); }, "Tarjetas Crédito / Débito", "picker-cards-listed"},
        {Valores_Tarjetas_Marcas_Elegir, "Elegir una Marca Agrupadora", "picker-card-brands"},
        {Bancos_Elegir, "Elegir un Banco", "picker-banks"},
        {Bancos2_Elegir, "Elegir un Banco", "picker-banks-second-set"},
        {Bancos_Ctas_Elegir, "Elegir una Cuentas Bancarias", "picker-company-accounts"},
        {Bancos_Ctas2_Elegir, "Elegir una Cuentas Bancarias", "picker-company-accounts-second-set"},
        {Bancos_Ctas_ElegirConFiltro, "Elegir un Cuenta Bancaria", "picker-company-accounts-all"},
        {[] { Bancos_Ctas_CLI_Elegir(2); }, "Elegir una Cuenta", "picker-client-accounts"},
        {[] { Bancos_Ctas_CLI2_Elegir(2, 0); }, "Elegir una Cuenta", "picker-client-accounts-second-set"},
        {[] { Bancos_Ctas_CLI3_Elegir(2, 0); }, "Elegir una Cuenta", "picker-client-accounts-third-set"},
        {Bancos_Ctas_Ahorro_Elegir, "Elegir una Cuenta", "picker-savings-accounts"},
        {[] { PrestamosActivos_CLI_Elegir(2); }, "Elegir una Cuenta", "picker-client-loans", false},
        {[] { PlazosFijosActivos_CLI_Elegir(2); }, "Elegir una Cuenta", "picker-client-deposits", false},
        {Conceptos_Elegir, "Elegir un Concepto", "picker-concepts"},
        {Conceptos2_Elegir, "Elegir un Concepto", "picker-parent-concepts"},
        {Valores_Tarjetas_Cred_ElegirConTag, "Marcar las Tarjetas Crédito / Débito", "multi-select-cards"},
        {Valores_Tarjetas_Cred_ElegirConTagFile, "Marcar las Tarjetas Crédito / Débito", "multi-select-cards-in-table"},
        {[] { Bancos_Ctas_CLI_ElegirConTag(2); }, "Elegir una Cuenta", "multi-select-accounts-of-a-type"},
        {Conceptos_ElegirConTag, "Marcar los Conceptos", "multi-select-concepts"},
    };
    for (const auto& p : pickers) {
        // The screenshot name is unique in the table where the title is not, so a failure names
        // its picker.
        SCOPED_TRACE(p.shot);
        auto done = start(p.picker);
        desktop::WindowView* v = view(p.title);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(rest());
        // find_control gives 0 for an unknown label and no widget has that number, so a missing
        // list fails the next assertion. The static cast holds because the view builds a
        // QTableWidget for a list control.
        auto* list = static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), "?List")));
        ASSERT_NE(list, nullptr);
        if (p.rows) {
            EXPECT_GT(list->rowCount(), 0) << "the demo database has rows for it";
        }
        // Taken before the cancel button is pressed, while the view still exists.
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), p.shot).empty());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
        // play() returns once the press is delivered; the procedure ends a little later on its own
        // thread, so the answer is awaited before it is compared.
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
        EXPECT_EQ(done->load(), RequestCancelled);
    }
}

TEST_F(TreasuryOnTheDesktop, TheCardNumberDialogShowsTheNumberAndAnswersItsStoredForm) {
    // The expected number is read from the database, so the test does not depend on particular
    // demo data.
    const std::string stored = db.connection().first_row("SELECT TAR_NRO FROM Contratos WHERE TAR_NRO <> ''")[0].text();
    // A plain string is enough: the thread writes it before storing to done, and the test reads it
    // only after seeing done at 0 or more, so the atomic orders the two.
    auto result = std::make_shared<std::string>();
    auto done = start([stored, result] { *result = Tarjeta_Nro_Editar(stored); });
    desktop::WindowView* v = view("Editar N° Tarjeta / CBU / Suscripción");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(rest());
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "card-number-dialog").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Aceptar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), RequestCompleted);
    EXPECT_EQ(*result, stored) << "the number shown, accepted unchanged, is stored as it was";
}

}  // namespace
