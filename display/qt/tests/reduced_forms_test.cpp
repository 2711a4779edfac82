// The reduced client forms on the desktop over the demo database: the form opens on a client,
// its e-mail list takes a line edited in place, and each leaves a screenshot in the artefacts.
#include <QTableWidget>

#include "clients/forms/reduced_forms.h"
#include "core/tests/rows_text.h"
#include "display/qt/tests/support.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

// The base TearDown closes every window before db is destroyed, so a form left open by a failed
// assertion keeps its database until then.
class ReducedFormsOnTheDesktop : public deskwin::DesktopTest {
protected:
    TempDb db{host::create_demo_database};

    // The form on its own runtime thread, on the client fetched there as a caller does.
    std::shared_ptr<std::atomic<int>> start(void (*form)(), int client, std::uint8_t request) {
        // A value of -1 means that the form is still running. The tests take any value from 0 up
        // as its end, so the response is stored only after the form returns.
        auto done = std::make_shared<std::atomic<int>>(-1);
        // The lambda holds copies and a shared pointer because start returns at once, while the
        // form is still running on the other thread.
        rt::start([form, client, request, done] {
            CLI.clear();
            CLI.ID_CLIENTE = client;
            // If the table does not open, the form is still called, with just the client's number
            // in the buffer.
            if (Access_Clientes.Open() == 0) {
                Access_Clientes.Fetch(CLI_PORID);
                Access_Clientes.Close();
            }
            GlobalRequest = request;
            form();
            *done = GlobalResponse;
        });
        return done;
    }
    void play(const std::string& steps) {
        std::string why;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its next check.
        ASSERT_TRUE(deskwin::Player(*display).play(steps, why)) << why;
    }
    QTableWidget* table(desktop::WindowView* v, const char* label) {
        return qobject_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), label)));
    }
    static std::string title_of(int client) {
        return "Ficha del Cliente " + rows_text("SELECT RAZON_SOCIAL FROM Clientes WHERE ID_CLIENTE = ?", {std::int64_t{client}});
    }
};

TEST_F(ReducedFormsOnTheDesktop, TheReducedFormAddsAnEmailLineInPlace) {
    const std::string before = rows_text("SELECT COUNT(*) FROM Clientes_Mails WHERE ID_CLIENTE = 1");
    auto done = start(Clientes_Ficha_Red, 1, ChangeRecord);
    desktop::WindowView* v = view(title_of(1));
    ASSERT_NE(v, nullptr);
    play("tab ?Sheet 4\npress ?Agregar");
    // play returns when the click has been sent, not when the procedure has acted on it, so the
    // in-place entry has to be waited for.
    ASSERT_TRUE(deskwin::spin_until([&] { return deskwin::find_control(v->shown(), "?EIP:1") != 0; }));
    ASSERT_TRUE(rest());
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "reduced-client-form-new-line").empty());
    play("type ?EIP:1 \"cobranzas@ejemplo.com.ar\"");
    // The view builds its widgets again when the line's entry goes: the list is looked up each time.
    ASSERT_TRUE(deskwin::spin_until([&] {
        QTableWidget* list = table(v, "?ListEmails");
        // The row count is tested before the last row is read, since an empty list has no item
        // there to ask for its text. The entry control must also be gone, which shows that the
        // line was taken.
        return list && list->rowCount() > 0 && deskwin::find_control(v->shown(), "?EIP:1") == 0 &&
               list->item(list->rowCount() - 1, 0)->text() == "cobranzas@ejemplo.com.ar";
    }));
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "reduced-client-form-emails").empty());
    play("press ?Aceptar");
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), RequestCompleted);
    // The new address must be stored exactly once, and the client's total must differ from the
    // count taken before the form opened.
    EXPECT_EQ(rows_text("SELECT COUNT(*) FROM Clientes_Mails WHERE ID_CLIENTE = 1 AND EMAIL = 'cobranzas@ejemplo.com.ar'"), "1");
    EXPECT_NE(rows_text("SELECT COUNT(*) FROM Clientes_Mails WHERE ID_CLIENTE = 1"), before);
}

TEST_F(ReducedFormsOnTheDesktop, TheStreetFormListsTheHomonymsOfTheTypedSurname) {
    const std::string surname = rows_text("SELECT APELLIDO FROM Clientes WHERE ID_CLIENTE = 1");
    const std::string homonyms = rows_text("SELECT COUNT(*) FROM Clientes WHERE APELLIDO LIKE ?", {surname + "%"});
    // An empty surname would turn the pattern into a bare "%", which matches every surname. With
    // "Gil" the pattern "Gil%" counts Gil and also Gilardi.
    ASSERT_FALSE(surname.empty());
    auto done = start(Clientes_Ficha_BaseDatos, 0, InsertRecord);
    desktop::WindowView* v = view("Ficha del Cliente ");
    ASSERT_NE(v, nullptr);
    // The type step ends with Tab, so the surname is handed over before the button is pressed.
    // Here ?F4 is the label of a control, not a key.
    play("type ?CLI:APELLIDO \"" + surname + "\"\npress ?F4");
    ASSERT_TRUE(deskwin::spin_until([&] {
        QTableWidget* list = table(v, "?ListBusqueda");
        return list && list->rowCount() > 0;
    }));
    EXPECT_EQ(std::to_string(table(v, "?ListBusqueda")->rowCount()), homonyms);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "street-client-form-homonyms").empty());
    // The answer step waits for the message box that cancelling brings up; until it is answered
    // the form does not return.
    play("press ?Cancelar\nanswer \"Sí\"");
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), RequestCancelled);
}

}  // namespace
