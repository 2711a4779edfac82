// The host frame on a 1366×768 screen: Ctrl+F4 closes the active child window, new windows open
// where the person sees them and "Mosaico" tiles within the frame's area.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <set>

#include "display/qt/frame.h"
#include "display/qt/tests/support.h"
#include "testing/event_log.h"

namespace {

using deskwin::DesktopTest;

// Puts a host frame on the display and opens small test windows in it, each run by its own started
// task, to check closing, placement and tiling. The display must know the frame before any window
// opens, and must forget it before the frame is destroyed. Windows are looked up by title, so
// titles within a test have to differ, while their results are kept in opening order.
class HostFrameTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        frame = std::make_unique<desktop::HostFrame>(*display, "MOLTRA", std::vector<desktop::MenuEntry>{});
        display->set_frame(frame->area(), frame.get());
        // The offset from the screen's corner makes frame coordinates differ from screen
        // coordinates, so mixing up the two rectangles below would show.
        frame->setGeometry(QRect(40, 30, 1366, 768));
        frame->show();
    }
    void TearDown() override {
        // Closing the frame has to end whatever a test left open; the tiling test leaves all eight
        // of its windows to this step. The runs are awaited while the frame still exists.
        frame->close();
        for (auto& run : runs) EXPECT_TRUE(finished(run));
        display->set_frame(nullptr, nullptr);
        frame.reset();
        DesktopTest::TearDown();
    }

    // With mdi false the window is a loose one outside the frame's area, and sub() does not apply
    // to it.
    desktop::WindowView* open(const std::string& title, bool mdi = true) {
        deskwin::Run run;
        run.title = title;
        run.mdi = mdi;
        runs.push_back(deskwin::start(run));
        return view(title);
    }
    // In viewport coordinates, the same ones a child window's geometry() uses.
    QRect room() const { return frame->area()->viewport()->rect(); }
    // In screen coordinates, for loose windows, whose frameGeometry() is relative to the screen.
    QRect room_on_screen() const {
        QWidget* viewport = frame->area()->viewport();
        return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    }
    QMdiSubWindow* sub(const std::string& title) { return qobject_cast<QMdiSubWindow*>(view(title)->top()); }
    // Ampersands are dropped and only the start is compared, as a menu text can carry a mnemonic
    // and a shortcut; the first match wins.
    QAction* window_action(const QString& text) {
        QMenu* windows = frame->findChild<QMenu*>("windows");
        for (QAction* a : windows->actions())
            if (QString(a->text()).remove('&').startsWith(text)) return a;
        return nullptr;
    }

    std::unique_ptr<desktop::HostFrame> frame;
    std::vector<std::shared_ptr<deskwin::Started>> runs;
};

TEST_F(HostFrameTest, CtrlF4ClosesTheActiveChildWhetherOrNotTheChildBindsItToo) {
    ASSERT_NE(open("Uno"), nullptr);
    ASSERT_NE(open("Dos"), nullptr);
    QMdiArea* area = frame->area();
    // The key acts on the active child, so the test waits until "Dos" really is active.
    ASSERT_TRUE(deskwin::spin_until([&] { return area->activeSubWindow() == sub("Dos"); }));
    // Desktops whose key scheme gives a child window no Ctrl+F4 of its own.
    for (QAction* a : sub("Dos")->findChildren<QAction*>())
        if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) a->setShortcuts({});
    // The focus widget is looked up at each press, because the first press closes the window that
    // had it; the frame serves when nothing has the focus.
    auto ctrl_f4 = [&] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame.get(), Qt::Key_F4,
                        Qt::ControlModifier);
    };
    ctrl_f4();
    ASSERT_TRUE(finished(runs[1]));
    EXPECT_TRUE(in_order(runs[1]->seen.log, {"closewindow"})) << joined(runs[1]->seen.log);
    EXPECT_FALSE(runs[0]->done) << "only the active one closes";

    // "Uno" must have become active before the second press can reach it.
    ASSERT_TRUE(deskwin::spin_until([&] { return area->activeSubWindow() == sub("Uno"); }));
    ctrl_f4();   // where the child binds it as well
    ASSERT_TRUE(finished(runs[0]));
    EXPECT_TRUE(in_order(runs[0]->seen.log, {"closewindow"})) << joined(runs[0]->seen.log);
}

TEST_F(HostFrameTest, NewWindowsOpenInsideTheVisibleAreaAndMosaicoTilesWithinIt) {
    const std::vector<std::string> titles{"Uno", "Dos", "Tres", "Cuatro", "Cinco", "Seis", "Siete"};
    for (const std::string& t : titles) {
        ASSERT_NE(open(t), nullptr) << t;
        // Checked as each window opens, so a later one that falls outside is named by its title.
        EXPECT_TRUE(room().contains(sub(t)->geometry())) << t;
    }
    desktop::WindowView* loose = open("Suelta", false);
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(room_on_screen().contains(loose->top()->frameGeometry()));

    // One window the person dragged half out of sight and one that cannot shrink.
    sub("Uno")->move(room().right() - 50, room().bottom() - 40);
    sub("Dos")->setFixedSize(700, 500);
    QAction* mosaico = window_action("Mosaico");
    ASSERT_NE(mosaico, nullptr);
    mosaico->trigger();
    ASSERT_TRUE(rest());
    // Equal corners collapse into one entry, so seven entries for seven titles mean that no two
    // windows share a top-left corner; overlap is not tested.
    std::set<std::pair<int, int>> corners;
    for (const std::string& t : titles) {
        EXPECT_TRUE(room().contains(sub(t)->geometry())) << t;
        corners.insert({sub(t)->x(), sub(t)->y()});
    }
    EXPECT_EQ(corners.size(), titles.size()) << "each in a place of its own";
    EXPECT_FALSE(deskwin::save_screenshot(frame.get(), "host-frame-mosaico").empty());
}

}  // namespace
