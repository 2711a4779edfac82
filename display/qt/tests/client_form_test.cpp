// The full client form on the desktop over the demo database: a client opened by id, every tab
// shown and photographed, and a change a person types saved; in a frame on a 1366 by 768 screen,
// every control within reach, the window's size followed, the keys a person moves with and the
// focus a refusing check leaves.
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QTableWidget>
#include <QMessageBox>
#include <QTest>

#include "core/exports/exports.h"
#include "core/services/parameters.h"
#include "display/qt/frame.h"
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
        ASSERT_TRUE(rest());
    }
};

TEST_F(ClientFormOnTheDesktop, AClientOpensByIdShowsEveryTabAndSavesAChange) {
    auto done = deskwin::open_client_form(1);
    ASSERT_NE(done, nullptr);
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

// The form as a person opens it: a child window of a frame that fills the screen.
class ClientFormInTheFrame : public ClientFormOnTheDesktop {
protected:
    void SetUp() override {
        ClientFormOnTheDesktop::SetUp();
        frame = std::make_unique<desktop::HostFrame>(*display, "MOLTRA", std::vector<desktop::MenuEntry>{});
        display->set_frame(frame->area(), frame.get());
        frame->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        frame->show();
    }
    void TearDown() override {
        ClientFormOnTheDesktop::TearDown();
        frame.reset();
    }

    desktop::WindowView* open_client(int id) {
        if (!deskwin::open_client_form(id)) return nullptr;
        return view("Ficha de Cliente González, María Laura");
    }
    QWidget* widget(desktop::WindowView* v, std::string_view label) {
        return v->widget(deskwin::find_control(v->shown(), label));
    }
    std::string focused(desktop::WindowView* v) {
        const rt::Control* c = v->shown().control(v->shown().focus);
        return c ? c->label : std::string();
    }
    // The visible part of the widget within the window's scrolled surface.
    static bool in_view(QScrollArea* scroll, QWidget* w) {
        return scroll->viewport()->rect().contains(QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size()));
    }
    void settle() { QTest::qWait(700); }   // a window reports its sizes once it has settled

    std::unique_ptr<desktop::HostFrame> frame;
};

TEST_F(ClientFormInTheFrame, StaysInTheFrameScrollsToAceptarAndFollowsItsSize) {
    desktop::WindowView* v = open_client(1);
    ASSERT_NE(v, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(v->top());
    ASSERT_NE(sub, nullptr);
    const int designed = v->shown().width;
    EXPECT_TRUE(frame->area()->viewport()->rect().contains(sub->geometry())) << "the form is inside the frame";
    auto* scroll = sub->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* ok = widget(v, "?OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(in_view(scroll, ok)) << "the form is taller than the room on this screen";
    scroll->ensureWidgetVisible(ok);
    EXPECT_TRUE(in_view(scroll, ok));
    EXPECT_FALSE(deskwin::save_screenshot(frame.get(), "client-form-in-the-frame-scrolled").empty());
    scroll->verticalScrollBar()->setValue(0);
    // The keyboard reaches it too: the focus brings what it is on into view.
    play("tab ?CurrentTab 9");
    QTest::mouseClick(widget(v, "?CLI:IMP_APORTE"), Qt::LeftButton);
    for (int i = 0; i < 8 && focused(v) != "?DATOSADIC"; ++i) play("key Tab");
    ASSERT_EQ(focused(v), "?DATOSADIC");
    EXPECT_TRUE(deskwin::spin_until([&] { return in_view(scroll, widget(v, "?DATOSADIC")); }));

    // Maximised, the controls spread over the frame's width; the height the frame lacks scrolls.
    settle();
    const int ok_x = ok->x();
    sub->showMaximized();
    ASSERT_TRUE(deskwin::spin_until([&] { return rest() && v->shown().width > designed; })) << v->shown().width;
    EXPECT_EQ(sub->geometry(), frame->area()->viewport()->rect());
    EXPECT_GT(ok->x(), ok_x);
    EXPECT_FALSE(deskwin::save_screenshot(frame.get(), "client-form-maximised").empty());
    sub->showNormal();
    ASSERT_TRUE(deskwin::spin_until([&] { return rest() && v->shown().width <= designed + 2; }))
        << v->shown().width << " " << designed << " " << sub->width() << " " << sub->isMaximized();

    // Dragged smaller it stops at its least size, the designed one, and what the frame lacks
    // scrolls; dragged larger its controls follow.
    settle();
    sub->resize(700, 400);
    QTest::qWait(300);
    ASSERT_TRUE(rest());
    EXPECT_GT(sub->width(), 700);
    EXPECT_LE(std::abs(v->shown().width - designed), 2) << "the form keeps its least size";
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    sub->resize(1300, 600);
    ASSERT_TRUE(deskwin::spin_until([&] { return rest() && v->shown().width > designed; })) << v->shown().width;
    EXPECT_GT(ok->x(), ok_x);
}

TEST_F(ClientFormInTheFrame, TabOnTheThirdTabReachesCuitAndCtrlTabMovesBetweenTabs) {
    desktop::WindowView* v = open_client(1);
    ASSERT_NE(v, nullptr);
    auto* sheet = qobject_cast<QTabWidget*>(widget(v, "?CurrentTab"));
    ASSERT_NE(sheet, nullptr);
    play("tab ?CurrentTab 3");
    // The person clicks into the first entry and moves on with Tab.
    QTest::mouseClick(widget(v, "?CLI:ID_IVA"), Qt::LeftButton);
    ASSERT_TRUE(rest());
    EXPECT_EQ(focused(v), "?CLI:ID_IVA");
    std::vector<std::string> stops;
    for (int i = 0; i < 2; ++i) {
        play("key Tab");
        stops.push_back(focused(v));
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"?CALLLOOKUP:8", "?CLI:CUIT"}));
    EXPECT_EQ(QApplication::focusWidget(), widget(v, "?CLI:CUIT"));
    EXPECT_EQ(sheet->currentIndex(), 2);

    // Ctrl+Tab and Ctrl+PgDn go to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp back; the focus
    // goes to the first stop of the page.
    const struct {
        const char* key;
        int tab;
        const char* focus;
    } moves[] = {
        {"Ctrl+Tab", 4, "?SHEET:TELMAILS"},
        {"Ctrl+PgDn", 4, "?SHEET:TELMAILS"},
        {"Ctrl+PgUp", 2, "?CLI:DIRECCION"},
        {"Ctrl+Shift+Tab", 2, "?CLI:DIRECCION"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.key);
        play("tab ?CurrentTab 3");
        QTest::mouseClick(widget(v, "?CLI:CUIT"), Qt::LeftButton);
        ASSERT_TRUE(rest());
        play(std::string("key ") + m.key);
        EXPECT_EQ(sheet->currentIndex(), m.tab - 1);
        EXPECT_EQ(v->shown().control(deskwin::find_control(v->shown(), "?CurrentTab"))->choice, m.tab);
        EXPECT_EQ(focused(v), m.focus);
    }
}

TEST_F(ClientFormInTheFrame, AfterACheckRefusesTheFocusIsOnTheControlItNames) {
    ASSERT_EQ(core::set_parameter("Tipo_Juri_Cuit_Req", "1"), "");
    desktop::WindowView* v = open_client(1);
    ASSERT_NE(v, nullptr);
    play("press ?CLI:TIPO_PERSONA:Radio1\ntab ?CurrentTab 3");
    QWidget* cuit = widget(v, "?CLI:CUIT");
    QTest::mouseClick(cuit, Qt::LeftButton);
    QTest::keyClick(cuit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(cuit, Qt::Key_Delete);
    QTest::keyClick(cuit, Qt::Key_Tab);
    play("tab ?CurrentTab 1");
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?OK", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([] { return deskwin::shown_box() != nullptr; }));
    EXPECT_EQ(deskwin::shown_box()->text().toStdString(), "Atención: debe completar el CUIT/CUIL.");
    ASSERT_TRUE(deskwin::Player(*display).play("answer 1", why)) << why;
    frame->activateWindow();   // as the desktop gives the frame back its activation
    deskwin::spin_until([&] { return display->at_rest() || deskwin::shown_box(); });
    ASSERT_EQ(deskwin::shown_box(), nullptr) << deskwin::shown_box()->text().toStdString();
    EXPECT_EQ(focused(v), "?CLI:CUIT");
    auto* sheet = qobject_cast<QTabWidget*>(widget(v, "?CurrentTab"));
    EXPECT_EQ(sheet->currentIndex(), 2) << "the tab of the control comes forward";
    EXPECT_TRUE(deskwin::spin_until([&] { return QApplication::focusWidget() == cuit; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

}  // namespace

namespace {

// The prompts, radios, checks and fixed strings of the window that show less than their text.
std::vector<std::string> cut_texts(desktop::WindowView* v) {
    std::vector<std::string> cut;
    for (const rt::Control& c : v->shown().controls) {
        QWidget* w = v->widget(c.number);
        if (!w || !w->isVisible() || c.width <= 0) continue;
        const bool texts = c.type == rt::ctl::Prompt || c.type == rt::ctl::Radio || c.type == rt::ctl::Check ||
                           (c.type == rt::ctl::String && c.use_name.empty());
        if (!texts || c.text.empty()) continue;
        if (w->sizeHint().width() > w->width())
            cut.push_back(c.label + " \"" + c.text + "\" " + std::to_string(w->sizeHint().width()) + ">" +
                          std::to_string(w->width()));
    }
    return cut;
}

TEST_F(ClientFormInTheFrame, NoTextOfTheFormIsCutOff) {
    desktop::WindowView* v = open_client(1);
    ASSERT_NE(v, nullptr);
    std::vector<std::string> cut;
    for (int tab = 1; tab <= 13; ++tab) {
        play("tab ?CurrentTab " + std::to_string(tab));
        for (const std::string& c : cut_texts(v)) cut.push_back("tab " + std::to_string(tab) + ": " + c);
        // Column headers show whole too.
        for (QTableWidget* list : v->top()->findChildren<QTableWidget*>()) {
            if (!list->isVisible()) continue;
            QHeaderView* header = list->horizontalHeader();
            for (int i = 0; i + 1 < header->count(); ++i)
                if (header->sectionSize(i) > 0 &&
                    header->fontMetrics().horizontalAdvance(list->horizontalHeaderItem(i)->text()) +
                            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) > header->sectionSize(i))
                    cut.push_back("tab " + std::to_string(tab) + ": header " +
                                  list->horizontalHeaderItem(i)->text().toStdString());
        }
        // And tab titles.
        for (QTabBar* bar : v->top()->findChildren<QTabBar*>()) {
            if (!bar->isVisible()) continue;
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i) && bar->fontMetrics().horizontalAdvance(QString(bar->tabText(i)).remove('&')) >
                                                bar->tabRect(i).width())
                    cut.push_back("tab " + std::to_string(tab) + ": tab title " + bar->tabText(i).toStdString());
        }
        EXPECT_FALSE(deskwin::save_screenshot(v->top(), "client-form-texts-tab-" + std::to_string(tab)).empty());
    }
    std::string all;
    for (const std::string& c : cut) all += c + "\n";
    EXPECT_TRUE(cut.empty()) << all;
}

}  // namespace
