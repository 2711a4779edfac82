// The voucher operations on the desktop over the demo database: each opens on a demo voucher,
// leaves a screenshot of itself in the artefacts and closes; the deletion refuses a voucher that is
// not annulled with its box and writes nothing; the voucher applications window takes a transaction
// dropped on it.
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/datos/tags.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace {

using VoucherOperationsOnTheDesktop = deskwin::DemoPickersTest;

// The export started on a thread of its own, on the transaction when it takes one.
std::shared_ptr<std::atomic<int>> open_on(const core::ExportEntry& e, const std::string& id, bool takes_id) {
    // Stays -1 until the export has returned, then holds GlobalResponse; the tests below wait for
    // 0 or more.
    auto done = std::make_shared<std::atomic<int>>(-1);
    // The id is copied because the caller's string may go before the thread reads it. The entry is
    // held by reference, so it has to outlive the thread.
    rt::start([&e, id, takes_id, done] {
        // Not a pick, which is why the close button is expected to answer 1 here and not the 2 of
        // a cancelled picker.
        GlobalRequest = 0;
        std::vector<rt::Value> args;
        // Without the argument the window opens with no transaction, and the test types it into
        // ?LOC:ID_TRANS.
        if (takes_id) args.emplace_back(id);
        core::run_export(e, args);
        *done = GlobalResponse;
    });
    return done;
}

TEST_F(VoucherOperationsOnTheDesktop, EachOperationOpensOnADemoVoucherAndCloses) {
    NEWTAG_PTRM(300);
    // MIN yields one row even when no voucher matches, so first[0] can be read. State 3 is left
    // out so that the deletion below meets a voucher it refuses.
    const db::Row first = db.connection().first_row("SELECT MIN(ID_TRANS) FROM Cbtes WHERE ID_ESTADO_CBTE <> 3");
    const std::string id = first[0].text();
    ASSERT_FALSE(id.empty()) << "the demo database has vouchers";
    // takes_id decides whether the transaction is handed over or typed; applied picks another
    // voucher, since undoing applications needs one that has some.
    const struct {
        const char* export_name;
        const char* title;
        const char* shot;
        const char* script;   // then the close button
        bool takes_id = true;
        bool applied = false;   // on a voucher that others were applied to
    } windows[] = {
        {"CBTE:CAMBIARNRO@FOlOUcOl", "Cambiar la Numeración / Fechas de un Comprobante", "operation-voucher-renumber", ""},
        {"CBTE:BORRAR@FOsb", "Borrado de Comprobantes", "operation-voucher-delete",
         "press ?BORRAR\nanswer 1\nanswer 1\n"},   // refused: the demo voucher is not annulled
        {"CBTE:CAMBIARESTADO@FOsb", "Cambio de Estado de Comprobantes", "operation-voucher-state", ""},
        {"CBTE:DESAPLICAR@FOsb", "Desaplicación de Comprobantes", "operation-voucher-unapply", "", true, true},
        {"CBTE:CAMBIARCLI@F", "Cambiar el Cliente de un Comprobante", "operation-voucher-client", "", false},
        {"CBTE:REGENERAR_SA@F", "Regenerar Saldo Anterior", "operation-voucher-previous-balance", "", false},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.export_name);
        const core::ExportEntry* e = core::find_export(w.export_name);
        ASSERT_NE(e, nullptr);
        // ID_TRANS_D is the voucher an application goes to, so the smallest one found here has at
        // least one transaction applied to it. The other windows share the voucher chosen above.
        const std::string on =
            w.applied ? db.connection().first_row("SELECT MIN(A.ID_TRANS_D) FROM Cbtes_Aplica A WHERE A.ID_TRANS <> 0")[0].text() : id;
        ASSERT_FALSE(on.empty());
        auto done = open_on(*e, on, w.takes_id);
        desktop::WindowView* v = view(w.title);
        ASSERT_NE(v, nullptr);
        auto* entry = static_cast<QLineEdit*>(v->widget(deskwin::find_control(v->shown(), "?LOC:ID_TRANS")));
        ASSERT_NE(entry, nullptr);
        std::string why;
        // The same transaction reaches the window either way: as the export's argument, or typed
        // here with real key events into the entry.
        if (!w.takes_id) {
            ASSERT_TRUE(deskwin::Player(*display).play("type ?LOC:ID_TRANS \"" + id + "\"", why)) << why;
        }
        // Checks both directions: the entry is disabled when the transaction came as an argument
        // and enabled when the user has to type it.
        EXPECT_EQ(entry->isEnabled(), !w.takes_id) << "a transaction handed over cannot be changed";
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), w.shot).empty());
        // The closing step is appended directly, so a script that is not empty must end in a
        // newline. The deletion plays "press ?BORRAR", "answer 1", "answer 1" and then "press
        // ?CLOSE".
        ASSERT_TRUE(deskwin::Player(*display).play(std::string(w.script) + "press ?CLOSE", why)) << why;
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
        EXPECT_EQ(done->load(), 1) << "closed by its close button outside a pick";
    }
    // Counted after all the windows have closed: the voucher whose deletion was refused must still
    // be there exactly once.
    EXPECT_EQ(db.connection().first_row("SELECT COUNT(*) FROM Cbtes WHERE ID_TRANS = ?", {std::int64_t{std::stoll(id)}})[0].integer(), 1);
}

// Both windows get the transaction as an argument. Only their opening and ending is tested: the
// loop waits for an answer without comparing its value.
TEST_F(VoucherOperationsOnTheDesktop, TheCollectorChangeAndTheCarriersVouchersOpenAndClose) {
    NEWTAG_PTRM(300);
    const std::string id = db.connection().first_row("SELECT MIN(ID_TRANS) FROM Cbtes")[0].text();
    ASSERT_FALSE(id.empty());
    // The closing button's label differs between the two windows, so it is part of the table.
    const struct {
        const char* export_name;
        const char* title;
        const char* shot;
        const char* close;
    } windows[] = {
        {"CBTE:CAMBIARCOBRADOR@Fl", "Cambio de Cobrador / Vendedor", "operation-voucher-collector", "?CANCELBUTTON"},
        {"CBTES3:PORTRANSPORTE:ELEGIRCONTAG@Fl", "Selección de Comprobantes por Transporte", "operation-voucher-carrier",
         "?Cancelar"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.export_name);
        const core::ExportEntry* e = core::find_export(w.export_name);
        ASSERT_NE(e, nullptr);
        auto done = open_on(*e, id, true);
        desktop::WindowView* v = view(w.title);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), w.shot).empty());
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(std::string("press ") + w.close, why)) << why;
        ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
    }
}

TEST_F(VoucherOperationsOnTheDesktop, TheVoucherApplicationsWindowTakesADroppedTransaction) {
    // The destination must still exist in Cbtes, so that the window can find the voucher dropped
    // on it and show its total. The ORDER BY makes the chosen pair the same on each run.
    const db::Row pair = db.connection().first_row("SELECT ID_TRANS, ID_TRANS_D FROM Cbtes_Aplica A WHERE A.ID_TRANS <> 0 "
                                                   "AND EXISTS (SELECT 1 FROM Cbtes C WHERE C.ID_TRANS = A.ID_TRANS_D) "
                                                   "ORDER BY ID_TRANS, ID_TRANS_D");
    const std::string origin = pair[0].text(), destination = pair[1].text();
    ASSERT_FALSE(destination.empty()) << "the demo database has applications";
    const core::ExportEntry* e = core::find_export("CBTES_APLICA@Fsb");
    ASSERT_NE(e, nullptr);
    auto done = open_on(*e, origin, true);
    desktop::WindowView* v = view("Aplicación");
    ASSERT_NE(v, nullptr);
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("type ?LOC:ORIGEN \"" + origin + "\"", why)) << why;
    // Dragged from another window of the suite: its drag id and the transaction as text.
    const int to = deskwin::find_control(v->shown(), "?LOC:DESTINO");
    // The drag events keep only a pointer to this data, so it has to live until both have been
    // handled.
    QMimeData data;
    // The view leaves alone a drag without this format. With it, the id decides whether the
    // control under the pointer takes the drop.
    data.setData(desktop::kDragIdFormat, "Drag_Trans");
    data.setText(QString::fromStdString(destination));
    // Through the view's own handling of its widgets' events: a drop outside a drag that Qt itself
    // runs reaches no widget.
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(v->filter(v->widget(to), &enter));
    // filter() also returns true for a drag that the control refuses, so only the event's accepted
    // flag tells that this one was taken.
    EXPECT_TRUE(enter.isAccepted());
    // Entering only accepts the drag; it is the drop that sends the transaction's text to the
    // procedure.
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(v->filter(v->widget(to), &drop));
    // Reads a control's shown text without its padding, looking the control up afresh because each
    // new snapshot replaces the last. For "  42" the first non-blank is at 2, giving "42". For an
    // all-blank text find_first_not_of gives npos, which min() cuts to the length, so substr
    // returns an empty string and does not throw.
    const auto screen = [v](const char* label) {
        const rt::Control* c = v->shown().control(deskwin::find_control(v->shown(), label));
        return c ? std::string(rt::clip(c->screen.substr(std::min(c->screen.find_first_not_of(' '), c->screen.size())))) : std::string();
    };
    // The procedure handles the drop on its own thread and the result arrives with a later
    // snapshot. Waiting for the total as well as the number means the voucher has been looked up,
    // not just entered.
    ASSERT_TRUE(deskwin::spin_until([&] { return screen("?LOC:DESTINO") == destination && screen("?CBT2:IMP_TOTAL") != ".00"; }));
    // Points into the view's current snapshot, so it is fetched after the wait and used before
    // more events are run.
    const rt::Control* applications = v->shown().control(deskwin::find_control(v->shown(), "?LISTAPLICA"));
    ASSERT_NE(applications, nullptr);
    EXPECT_FALSE(applications->rows.empty()) << "filtered by the dropped destination";
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "operation-voucher-applications").empty());
    // Asks the window itself to close instead of pressing one of its buttons.
    ASSERT_TRUE(deskwin::Player(*display).play("close", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load() >= 0; }));
}

}  // namespace
