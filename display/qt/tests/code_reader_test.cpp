// The traceability-code reader on the desktop: it opens on the port its user saved, a reading the
// reader sends reaches the list, a screenshot of it goes to the artefacts and "&Aceptar" closes it.
#include <QTableWidget>

#include "core/exports/exports.h"
#include "core/services/serial_port.h"
#include "core/services/user_vars.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"
#include "products/services/traceability.h"
#include "testing/pty.h"

namespace {

using CodeReaderOnTheDesktop = deskwin::DemoPickersTest;

TEST_F(CodeReaderOnTheDesktop, AReadingFromThePortReachesTheListAndAcceptKeepsIt) {
    Pty pty;
    ASSERT_FALSE(pty.name().empty());
    // MIN yields one row even when no product is active, and its value is then null. That is why
    // the check below looks at the value as well as at the row.
    const db::Row product = db.connection().first_row("SELECT MIN(ID_PRODUCTO) FROM Productos WHERE ACTIVO = 1");
    ASSERT_FALSE(product.empty() || product[0].is_null());
    const std::string code(rt::clip(product[0].text()));
    // The braced list needs one type for its pairs, so the literals are wrapped in std::string to
    // match pty.name(). The values are stored before the procedure starts, so its window opens on
    // the pseudo-terminal.
    for (auto [name, value] : {std::pair{"LOC:SerialPort", pty.name()}, std::pair{"LOC:BaudRate", std::string("9600")},
                               std::pair{"LOC:DataBits", std::string("8")}, std::pair{"Loc:Formato", std::string("2")}})
        UsuarioVar_Grabar(1, 0, "DataMatrix:LeerCom", name, value);
    const core::ExportEntry* e = core::find_export("DATAMATRIX:LEERCOM@FOsbOd");
    ASSERT_NE(e, nullptr);
    // -1 stands for still running. The thread shares ownership of the flag, so an assertion that
    // leaves the test early does not leave the thread writing to a dead variable.
    auto done = std::make_shared<std::atomic<int>>(-1);
    rt::start([e, done] {
        std::vector<rt::Value> args;
        core::run_export(*e, args);
        *done = GlobalResponse;
    });
    desktop::WindowView* v = view("Captura con Lector");
    ASSERT_NE(v, nullptr);
    // The wait comes before the send, so the reading is written with the port already open at the
    // other end.
    ASSERT_TRUE(deskwin::spin_until([] { return core::serial_open_count() == 1; })) << "the saved port opened";
    pty.send(code + ",L-2027-04,SERIE\r\n");
    auto* list = qobject_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), "?LIST")));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(deskwin::spin_until([&] { return list->rowCount() == 1; }));
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "code-reader").empty());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?ACPETAR", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    EXPECT_EQ(done->load(), 1);
    // The reading had three fields separated by commas, and the item kept must carry the first of
    // them as its id.
    ASSERT_EQ(products::traced_items().size(), 1u);
    EXPECT_EQ(products::traced_items()[0].id, code);
    EXPECT_EQ(core::serial_open_count(), 0u);
}

}  // namespace
