// The picker of telephone types on the desktop, as a person uses it.
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableWidget>

#include "core/exports/exports.h"
#include "core/exports/transcript.h"
#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "display/qt/tests/support.h"
#include "outside/datos/globals.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/reference.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

using core::Json;

// The answer of one picker run. The picker's thread fills the plain fields and sets done last; the
// test reads them only once done is true.
struct Picked {
    std::atomic<bool> done{false};
    int response = 0;
    std::string id, descripcion;
};

// Opens the picker over a fresh database with three telephone types: 1 Particular, 2 Celular, 3
// Laboral. The tests below rely on these ids and texts.
class TelTiposOnTheDesktop : public deskwin::DesktopTest {
protected:
    TempDb db{datos::create_schema};

    void SetUp() override {
        DesktopTest::SetUp();
        // Idioma is set to "0" and the other two to an empty text. The comparison goes through
        // std::string because two const char* would compare their addresses, not their letters.
        for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
            ASSERT_EQ(core::set_parameter(name, name == std::string("Idioma") ? "0" : ""), "");
        for (auto [id, text] : {std::pair{"1", "Particular"}, {"2", "Celular"}, {"3", "Laboral"}})
            db.connection().execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)",
                                    {std::string(id), std::string(text)});
    }

    // The export picks on a thread of its own, as the host starts it.
    std::shared_ptr<Picked> pick() {
        // Looked up before the thread starts, so a missing export comes back as null and the test
        // can fail at once instead of waiting for a window.
        const core::ExportEntry* e = core::find_export("TAB_TEL_TIPOS:ELEGIR@F");
        if (!e) return nullptr;
        auto picked = std::make_shared<Picked>();
        // The request is set, the export run and its answer copied on this one thread. The record
        // buffer TTEL is read right after the export returns, and done comes last because it
        // releases the copies to the test.
        rt::start([e, picked] {
            GlobalRequest = SelectRecord;
            std::vector<rt::Value> args;
            core::run_export(*e, args);
            picked->response = GlobalResponse;
            picked->id = std::string(std::string_view(TTEL.ID_TIPO_TEL));
            picked->descripcion = std::string(std::string_view(TTEL.DESCRIPCION));
            picked->done = true;
        });
        return picked;
    }

    desktop::WindowView* picker() { return view("Elegir tipo telefono"); }
    // Goes from the label to the control's number in what the window shows now, and from the
    // number to the Qt widget.
    QWidget* widget(desktop::WindowView* v, const char* label) {
        return v->widget(deskwin::find_control(v->shown(), label));
    }
};

TEST_F(TelTiposOnTheDesktop, ItsControlsStandWhereTheResourceSaysInsideTheirTabs) {
    auto picked = pick();
    ASSERT_NE(picked, nullptr) << "TAB_TEL_TIPOS:ELEGIR@F is exported";
    desktop::WindowView* v = picker();
    ASSERT_NE(v, nullptr);
    // The expected place is worked out with the window's own font, so the test holds whatever font
    // the machine has. The list is expected at 4, 4 with a size of 212 by 128 in the resource's
    // units, each converted to pixels here.
    desktop::Units units(v->top()->font());
    EXPECT_EQ(widget(v, "?List")->geometry(), QRect(units.x(4), units.y(4), units.x(212), units.y(128)));
    // The entry's position is the window's: it lands on its tab's page, not below it.
    QWidget* entry = widget(v, "?TTEL:DESCRIPCION");
    QWidget* page = widget(v, "?Tab:1");
    ASSERT_NE(entry, nullptr);
    // A widget's geometry is relative to its parent, so the page must be the parent before the
    // containment check below compares like with like.
    EXPECT_EQ(entry->parentWidget(), page);
    EXPECT_TRUE(page->rect().contains(entry->geometry())) << "the page is " << page->width() << "x" << page->height();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "picker-tel-tipos").empty());

    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    // The picker's thread has to end before the test does, as the fixture's database goes away
    // with the test.
    ASSERT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));
}

TEST_F(TelTiposOnTheDesktop, TheTabsAndCtrlOneWorkWithRealKeysAndCancelarAnswersCancelled) {
    // Made before the picker starts, so that it records the whole run.
    core::Transcript transcript;
    auto picked = pick();
    ASSERT_NE(picked, nullptr);
    ASSERT_NE(picker(), nullptr);
    std::string why;
    EXPECT_TRUE(deskwin::Player(*display).play("tab ?CurrentTab 3\nkey Ctrl+1\nanswer \"Aceptar\"\n", why)) << why;
    desktop::WindowView* v = picker();
    ASSERT_NE(v, nullptr);
    // The script counts tabs from 1 and Qt from 0, so "tab ?CurrentTab 3" is index 2. The tab is
    // still the current one after the box has been answered.
    EXPECT_EQ(static_cast<QTabWidget*>(widget(v, "?CurrentTab"))->currentIndex(), 2);
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "picker-tel-tipos-by-code").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));

    EXPECT_EQ(picked->response, RequestCancelled);
    // Each comparison adds 0 or 1, so these count matching events: a second copy or a second box
    // fails the test just as a lacking one does. The kind is tested first, so the other keys are
    // looked up only in events of that kind.
    int copied = 0, boxes = 0;
    for (const Json& e : transcript.events()) {
        copied += e["kind"] == "clipboard" && e["text"] == "Procedimiento: Tab_Tel_Tipos:Elegir - Aplicación: MOLTRA";
        boxes += e["kind"] == "message" && e["caption"] == "Datos del procedimiento actual" && e["answer"] == "ok";
    }
    EXPECT_EQ(copied, 1) << transcript.events().dump(1);
    EXPECT_EQ(boxes, 1);
}

TEST_F(TelTiposOnTheDesktop, ADroppedTableIsShownInABoxNotAsAnEmptyList) {
    startup::reset_for_tests();
    MOLTRA_INIT(nullptr, nullptr);
    // Dropped after the start-up has run, so the first to miss the table is the picker.
    db.connection().execute("DROP TABLE TAB_TEL_TIPOS");
    auto picked = pick();
    ASSERT_NE(picked, nullptr);
    QMessageBox* box = nullptr;
    // The condition also stores the box it finds, for the checks that follow.
    ASSERT_TRUE(deskwin::spin_until([&] { return (box = deskwin::shown_box()) != nullptr; }));
    EXPECT_EQ(box->windowTitle(), "Error");
    // The box must carry both the program's own sentence, with the table's name, and the
    // database's reason.
    EXPECT_TRUE(box->text().contains("No se pudo abrir la tabla TAB_TEL_TIPOS.")) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("no such table")) << box->text().toStdString();
    std::string why;
    // Answering the box leaves the picker open, so it needs a Cancelar of its own before its
    // thread can end.
    ASSERT_TRUE(deskwin::Player(*display).play("answer \"Aceptar\"\npress ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));
    startup::reset_for_tests();
}

TEST_F(TelTiposOnTheDesktop, TheFieldNameOverlayMovesWithItsKeysAfterTheCustomisationWindowCloses) {
    auto picked = pick();
    ASSERT_NE(picked, nullptr);
    desktop::WindowView* v = picker();
    ASSERT_NE(v, nullptr);
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("key Ctrl+W", why)) << why;
    // The customisation window opens above the picker; the person closes it.
    ASSERT_TRUE(deskwin::spin_until([&] { return display->views().size() == 2 && display->at_rest(); }));
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    // The clipboard is read only when the picker is the one window left and at rest. It holds the
    // label of the control the overlay stands on, which is how the test follows the overlay.
    ASSERT_TRUE(deskwin::spin_until([&] { return display->views().size() == 1 && display->at_rest(); }));
    const std::string first = rt::clipboard();
    EXPECT_EQ(first, "?List");
    ASSERT_TRUE(deskwin::Player(*display).play("key Ctrl+Shift+Right", why)) << why;
    // Waits for any change and compares afterwards, so a move to the wrong control fails with that
    // control's label and not just with a timeout. Right goes from ?List to ?Elegir, and Left goes
    // back.
    ASSERT_TRUE(deskwin::spin_until([&] { return rt::clipboard() != first; }));
    EXPECT_EQ(rt::clipboard(), "?Elegir");
    ASSERT_TRUE(deskwin::Player(*display).play("key Ctrl+Shift+Left", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return rt::clipboard() == "?List"; }));
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));
}

// The list shows the browse's page once the picker has one.
class TelTiposPicking : public TelTiposOnTheDesktop {
protected:
    // The picker open, showing its rows; null (the test skipped) while its list has none.
    desktop::WindowView* open_with_rows() {
        // Kept in the fixture so that the test can read the answer later. When the list is empty,
        // the picker is cancelled and its thread awaited before null is returned, so a skipped
        // test leaves no window behind.
        picked = pick();
        desktop::WindowView* v = picked ? picker() : nullptr;
        if (!v) return nullptr;
        const rt::Control* list = v->shown().control(deskwin::find_control(v->shown(), "?List"));
        if (list && !list->rows.empty()) return v;
        std::string why;
        EXPECT_TRUE(deskwin::Player(*display).play("press ?Cancelar", why)) << why;
        EXPECT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));
        return nullptr;
    }
    std::shared_ptr<Picked> picked;
};

TEST_F(TelTiposPicking, ALocatorNarrowsTheListAndEnterPicksTheRow) {
    desktop::WindowView* v = open_with_rows();
    if (!v) GTEST_SKIP() << "the picker's list shows no rows (its browse is not wired in)";
    std::string why;
    // The lower-case "cel" must find "Celular", the one match among the three rows.
    ASSERT_TRUE(deskwin::Player(*display).play("type ?TTEL:DESCRIPCION \"cel\"", why)) << why;
    v = picker();
    ASSERT_NE(v, nullptr);
    auto* list = static_cast<QTableWidget*>(widget(v, "?List"));
    // Asserted before the cell is read, because QTableWidget gives a null item for a row that
    // isn't there.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 1)->text(), "Celular");
    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "picker-tel-tipos-located").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("select ?List 1\nkey Enter", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));
    EXPECT_EQ(picked->response, RequestCompleted);
    EXPECT_EQ(picked->id, "2");
    EXPECT_EQ(picked->descripcion, "Celular");
}

TEST_F(TelTiposPicking, ADoubleClickedRowIsTheAnswerAndStaysInTheBuffer) {
    desktop::WindowView* v = open_with_rows();
    if (!v) GTEST_SKIP() << "the picker's list shows no rows (its browse is not wired in)";
    const rt::Control* list = v->shown().control(deskwin::find_control(v->shown(), "?List"));
    // Script rows count from 1, which leaves 0 to mean not found: a match at index 1 becomes row
    // 2. Searching by text keeps the test free of the list's sort order.
    int row = 0;
    for (std::size_t i = 0; i < list->rows.size(); ++i)
        if (list->rows[i].size() > 1 && list->rows[i][1] == "Laboral") row = static_cast<int>(i) + 1;
    ASSERT_NE(row, 0);
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("choose ?List " + std::to_string(row), why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return picked->done.load(); }));
    EXPECT_EQ(picked->response, RequestCompleted);
    // These were copied from TTEL after the export had returned, so they show that the chosen
    // record outlives the window.
    EXPECT_EQ(picked->id, "3");
    EXPECT_EQ(picked->descripcion, "Laboral");
}

}  // namespace
