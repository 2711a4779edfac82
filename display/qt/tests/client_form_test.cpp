// The full client form on the desktop over the demo database: a client opened by id, every tab
// shown and photographed, and a change a person types saved.
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QMessageBox>
#include <QTest>

#include "core/exports/exports.h"
#include "display/qt/tests/support.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

class ClientFormOnTheDesktop : public deskwin::DesktopTest {
protected:
    TempDb db{host::create_demo_database};

    void play(const std::string& steps) {
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play(steps, why)) << why;
    }
};

TEST_F(ClientFormOnTheDesktop, AClientOpensByIdShowsEveryTabAndSavesAChange) {
    const core::ExportEntry* e = core::find_export("CLIENTES:CAMBIAR@Fsb");
    ASSERT_NE(e, nullptr);
    auto done = std::make_shared<std::atomic<bool>>(false);
    rt::start([e, done] {
        std::vector<rt::Value> args{rt::Value(std::string("1"))};
        core::run_export(*e, args);
        *done = true;
    });
    desktop::WindowView* v = view("Ficha de Cliente González, María Laura");
    ASSERT_NE(v, nullptr);
    for (int tab = 1; tab <= 13; ++tab) {
        play("tab ?CurrentTab " + std::to_string(tab));
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), "client-form-tab-" + std::to_string(tab)).empty()) << tab;
    }
    // A click on a header of the branches orders them by that column, and the header says so.
    play("tab ?CurrentTab 7");
    auto* branches = static_cast<QTableWidget*>(v->widget(deskwin::find_control(v->shown(), "?LIST:2")));
    ASSERT_NE(branches, nullptr);
    QHeaderView* header = branches->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    EXPECT_TRUE(deskwin::spin_until([&] {
        return branches->horizontalHeaderItem(3) && branches->horizontalHeaderItem(3)->text().contains("[+]");
    }));
    play("tab ?CurrentTab 1\ntype ?CLI:NOMBRE_FANTASIA:2 \"Marilú\"\npress ?OK");
    deskwin::spin_until([&] { return done->load() || deskwin::shown_box() != nullptr; });
    if (QMessageBox* box = deskwin::shown_box()) {
        deskwin::save_screenshot(box, "client-form-box");
        ADD_FAILURE() << box->text().toStdString();
    }
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
    EXPECT_EQ(db.connection()
                  .first_row("SELECT NOMBRE_FANTASIA FROM Clientes WHERE ID_CLIENTE = 1")[0]
                  .text(),
              "Marilú");
}

}  // namespace
