// Mnemonics on the desktop: Alt with a letter goes to the window, which acts on the one control
// that has it or moves the focus round those that share it, as on the headless display; the
// client form's Alt+E no longer chooses "Embarcación" behind the person's back.
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QRadioButton>
#include <QTabWidget>

#include <atomic>
#include <memory>

#include "core/exports/exports.h"
#include "display/headless/headless.h"
#include "display/qt/frame.h"
#include "display/qt/tests/support.h"
#include "host/seed.h"
#include "outside/runtime/thread.h"
#include "testing/event_log.h"
#include "testing/mnemonic_window.h"
#include "testing/temp_db.h"

namespace {

class MnemonicsOnTheDesktop : public deskwin::DesktopTest {
protected:
    bool play(std::string_view script) {
        std::string why;
        bool played = deskwin::Player(*display).play(script, why);
        EXPECT_TRUE(played) << why;
        return played && rest();
    }
    QWidget* widget(desktop::WindowView* v, const char* label) { return v->widget(deskwin::find_control(v->shown(), label)); }
    bool focused(desktop::WindowView* v, const char* label) {
        return deskwin::spin_until([&] { return QApplication::focusWidget() == widget(v, label); }, std::chrono::seconds(3));
    }
};

struct MnemonicRun {
    std::atomic<bool> done{false};
    mnemwin::Seen seen;
};

std::shared_ptr<MnemonicRun> start_window() {
    auto run = std::make_shared<MnemonicRun>();
    rt::start([run] {
        run->seen = mnemwin::run_window();
        run->done = true;
    });
    return run;
}

TEST_F(MnemonicsOnTheDesktop, SharedLettersGoRoundAndUniqueOnesActAsOnTheHeadlessDisplay) {
    const char* script = "key Alt+E\nkey Alt+E\nkey Alt+E\nkey Alt+G\nkey Alt+M\nkey Alt+N\nkey Alt+J\nkey Alt+C\n";
    mnemwin::Seen headless_seen;
    {
        display.reset();
        std::string error;
        auto steps = headless::parse_script(script, error);
        ASSERT_TRUE(steps) << error;
        headless::HeadlessDisplay headless(*steps);
        auto run = start_window();
        ASSERT_TRUE(deskwin::spin_until([&] { return run->done.load(); }));
        EXPECT_EQ(headless.finish(), "");
        headless_seen = run->seen;
    }
    display = std::make_unique<desktop::DesktopDisplay>();

    auto run = start_window();
    desktop::WindowView* v = view("Mnemónicos");
    ASSERT_NE(v, nullptr);
    auto* sheet = qobject_cast<QTabWidget*>(widget(v, "?Sheet"));
    auto* boat = qobject_cast<QRadioButton*>(widget(v, "?Radio:E"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(boat, nullptr);
    // "E" is the tab's, the button's on it and the radio's: each press the next, none pressed.
    ASSERT_TRUE(play("key Alt+E"));
    EXPECT_EQ(sheet->currentIndex(), 1);
    ASSERT_TRUE(play("key Alt+E"));
    EXPECT_TRUE(focused(v, "?Enviar"));
    ASSERT_TRUE(play("key Alt+E"));
    EXPECT_TRUE(focused(v, "?Radio:E"));
    EXPECT_FALSE(boat->isChecked());
    // Unique letters: a tab shows, a check toggles, a prompt's field and a radio take the focus.
    ASSERT_TRUE(play("key Alt+G\nkey Alt+M"));
    EXPECT_EQ(sheet->currentIndex(), 0);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(widget(v, "?LOC:Marca"))->isChecked());
    ASSERT_TRUE(play("key Alt+N"));
    EXPECT_TRUE(focused(v, "?LOC:Nombre"));
    ASSERT_TRUE(play("key Alt+J"));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(v, "?Radio:J"))->isChecked());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("key Alt+C", why)) << why;
    ASSERT_TRUE(deskwin::spin_until([&] { return run->done.load(); }));

    EXPECT_EQ(run->seen.tipo, "J");
    EXPECT_EQ(run->seen.marca, 1);
    EXPECT_EQ(deskwin::shared_events(run->seen.log), headless_seen.log) << joined(run->seen.log);
    EXPECT_EQ(run->seen.tipo, headless_seen.tipo);
}

TEST_F(MnemonicsOnTheDesktop, AltEOnTheClientFormReachesTheEmailsTabAndChoosesNoPersonType) {
    TempDb db{host::create_demo_database};
    auto done = deskwin::open_client_form(1);
    ASSERT_NE(done, nullptr);
    desktop::WindowView* v = view("Ficha de Cliente González, María Laura");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(play("tab ?CurrentTab 4"));
    auto* tabs = qobject_cast<QTabWidget*>(widget(v, "?SHEET:TELMAILS"));
    auto* boat = qobject_cast<QRadioButton*>(widget(v, "?CLI:TIPO_PERSONA:Radio3"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(boat, nullptr);
    ASSERT_EQ(tabs->currentIndex(), 0);
    // The radio comes first after the focus: it takes the focus and stays off; then the tab shows.
    ASSERT_TRUE(play("key Alt+E"));
    EXPECT_TRUE(focused(v, "?CLI:TIPO_PERSONA:Radio3"));
    ASSERT_TRUE(play("key Alt+E"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(boat->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(v, "?CLI:TIPO_PERSONA:Radio2"))->isChecked());
    deskwin::save_screenshot(v->top(), "client-form-alt-e");
    ASSERT_TRUE(play("press ?Cancel"));
    ASSERT_TRUE(deskwin::spin_until([&] { return done->load(); }));
    EXPECT_EQ(db.connection().first_row("SELECT TIPO_PERSONA FROM Clientes WHERE ID_CLIENTE = 1")[0].text(), "F");
}

TEST_F(MnemonicsOnTheDesktop, TheWindowMenuGoesRoundItsTwoCsWithoutActing) {
    desktop::HostFrame frame(*display, "MOLTRA", {});
    display->set_frame(frame.area(), &frame);
    frame.show();
    deskwin::Run child;
    child.title = "Pérez & Cía";
    child.mdi = true;
    auto run = deskwin::start(child);
    ASSERT_NE(view("Pérez & Cía"), nullptr);
    QMenu* windows = frame.findChild<QMenu*>("windows");
    ASSERT_NE(windows, nullptr);
    frame.menuBar()->setActiveAction(windows->menuAction());
    ASSERT_TRUE(deskwin::spin_until([&] { return windows->isVisible(); }));
    // "&Cascada" and "&Cerrar" share the C: each press highlights the next, neither acts.
    const QString expected[] = {"&Cascada", "&Cerrar\tCtrl+F4", "&Cascada"};
    for (const QString& text : expected) {
        QTest::keyClick(windows, Qt::Key_C);
        ASSERT_NE(windows->activeAction(), nullptr);
        EXPECT_EQ(windows->activeAction()->text(), text);
    }
    EXPECT_FALSE(run->done) << "the child stays open";
    // The open window is listed by its number's mnemonic and its title as written.
    QStringList listed;
    for (QAction* a : windows->actions())
        if (a->property("open-window").isValid()) listed << a->text();
    EXPECT_EQ(listed, QStringList{QString::fromUtf8("&1 Pérez && Cía")});
    QTest::keyClick(windows, Qt::Key_Escape);
    frame.close();
    ASSERT_TRUE(finished(run));
    display->set_frame(nullptr, nullptr);
}

}  // namespace
