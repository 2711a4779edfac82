/*
 * Opens real windows through the Qt display and compares what their widgets show with what the
 * windows' own threads recorded. A typical test starts a run, finds its view, plays steps on the
 * widgets and closes it; finished() has to hold before the run's Seen record is read, because the
 * window's thread fills it. Handlers given in Run::on_event share data with the test, so that data
 * is atomic or under a mutex. Tests that host windows in a frame take it off the display before it
 * goes out of scope. Two tests convert keys and file filters without a window.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <mutex>

#include "display/qt/dialogs.h"
#include "display/qt/frame.h"
#include "display/qt/keys.h"
#include "display/qt/look.h"
#include "display/qt/tests/support.h"
#include "outside/classlib/window_resize.h"
#include "outside/datos/globals.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/thread.h"
#include "outside/runtime/thread.h"
#include "testing/event_log.h"

namespace {

using deskwin::DesktopTest;

// True when `want` appears in `log` in this order, others between them allowed.
QString text_of(QWidget* w) {
    // The caption or content is read by kind of widget. QAbstractButton covers push buttons, check
    // boxes and radios in one cast. A kind not handled, such as a table, combo box or progress
    // bar, gives an empty string, and the layout test expects exactly that for them.
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return {};
}

// Reads the colour from the widget's palette and not from painted pixels, so the result does not
// depend on the style that draws it.
QColor role_colour(QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

TEST(DesktopKeys, QtKeysAndRuntimeCodesMeetBothWays) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        {Qt::Key_1, Qt::ControlModifier, rt::Ctrl1},
        {Qt::Key_W, Qt::ControlModifier, rt::CtrlW},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, rt::CtrlShiftRight},
        {Qt::Key_Apostrophe, Qt::ControlModifier, rt::CtrlQuote},
        {Qt::Key_Return, {}, rt::EnterKey},
        {Qt::Key_PageDown, {}, rt::PgDnKey},
        {Qt::Key_F4, Qt::AltModifier, rt::AltF4},
        {Qt::Key_Escape, {}, rt::EscKey},
        // A list's search types these.
        {Qt::Key_Period, {}, rt::PeriodKey},
        {Qt::Key_Comma, {}, rt::CommaKey},
        {Qt::Key_Minus, {}, rt::MinusKey},
    };
    // The way back is compared by code and not by Qt key, so qt_key may choose another key as long
    // as it leads to the same code.
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::key_name(c.code));
        EXPECT_EQ(desktop::runtime_key(c.key, c.modifiers), c.code);
        desktop::QtKey back = desktop::qt_key(c.code);
        EXPECT_EQ(desktop::runtime_key(back.key, back.modifiers), c.code);
    }
    // Shift+Tab comes as a key of its own; a lone modifier or a symbol has no code.
    EXPECT_EQ(desktop::runtime_key(Qt::Key_Backtab, Qt::ShiftModifier), rt::ShiftTab);
    // Zero is the answer for a key without a code, so a caller can tell it from a real one.
    EXPECT_EQ(desktop::runtime_key(Qt::Key_Control, Qt::ControlModifier), 0);
    EXPECT_EQ(desktop::runtime_key(Qt::Key_Exclam, Qt::ShiftModifier), 0);
}

TEST(DesktopDialogs, FileFiltersReadAsQtWritesThem) {
    // The source alternates descriptions and patterns, separated by bars. Each pair becomes
    // "description (pattern)" and the pairs are joined with two semicolons.
    EXPECT_EQ(desktop::qt_filter("Texto|*.txt|Todos|*.*"), "Texto (*.txt);;Todos (*.*)");
    // Several patterns of one description are separated by a semicolon in the source and by a
    // space for Qt.
    EXPECT_EQ(desktop::qt_filter("Planillas|*.csv;*.xls"), "Planillas (*.csv *.xls)");
    EXPECT_EQ(desktop::qt_filter(""), "");
}

TEST_F(DesktopTest, AWindowIsLaidOutFromItsResource) {
    auto run = deskwin::start();
    desktop::WindowView* v = view();
    ASSERT_NE(v, nullptr);
    // Goes from the label to the control's number in the snapshot now shown, and from the number
    // to its widget. The snapshot is read again at each call, so the lambda also serves after the
    // window has changed.
    auto widget = [&](const char* label) { return v->widget(deskwin::find_control(v->shown(), label)); };

    // The second column is the widget's exact class. It also backs the unchecked casts further
    // down: a control of another kind stops being a mere mismatch there. "?LOC:Orden" is an option
    // control, shown as a group box with its radios as separate controls.
    const struct {
        const char* label;
        const char* type;
        const char* text;
    } cases[] = {
        {"?Prompt:Nombre", "QLabel", "&Nombre:"},
        {"?LOC:Nombre", "QLineEdit", ""},
        {"?List", "QTableWidget", ""},
        {"?Sheet", "QTabWidget", ""},
        {"?Eco", "QLabel", "Eco"},
        {"?LOC:Tipo", "QComboBox", ""},
        {"?LOC:Marca", "QCheckBox", "&Marca"},
        {"?LOC:Nota", "QPlainTextEdit", ""},
        {"?Grupo", "QGroupBox", "Opciones"},
        {"?LOC:Orden", "QGroupBox", "Orden"},
        {"?Radio:Desc", "QRadioButton", "Descendente"},
        {"?Progreso", "QProgressBar", ""},
        {"?Cerrar", "QPushButton", "&Cerrar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = widget(c.label);
        ASSERT_NE(w, nullptr);
        // The name comes from the meta-object, so a subclass that declares its own would not match
        // even though a qobject_cast would accept it.
        EXPECT_STREQ(w->metaObject()->className(), c.type);
        EXPECT_EQ(text_of(w), QString::fromUtf8(c.text));
    }
    // The prompt's mnemonic reaches its entry; the entry holds what its picture holds.
    EXPECT_EQ(static_cast<QLabel*>(widget("?Prompt:Nombre"))->buddy(), widget("?LOC:Nombre"));
    EXPECT_EQ(static_cast<QLineEdit*>(widget("?LOC:Nombre"))->maxLength(), 20);
    EXPECT_TRUE(widget("?Oculto")->isHidden());
    EXPECT_FALSE(static_cast<QPushButton*>(widget("?Cerrar"))->icon().isNull());
    EXPECT_EQ(static_cast<QProgressBar*>(widget("?Progreso"))->value(), 40);
    EXPECT_EQ(static_cast<QComboBox*>(widget("?LOC:Tipo"))->count(), 3);

    // The list: its format's headers, widths in dialog units and alignment, and the rows it holds.
    auto* list = static_cast<QTableWidget*>(widget("?List"));
    // Widths in the resource are dialog units, which scale with the font. The expected pixels are
    // therefore worked out from the list's own font: 40 units are units.x(40), whatever font the
    // machine has.
    desktop::Units units(list->font());
    ASSERT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QString::fromUtf8("Código"));
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QString::fromUtf8("Descripción"));
    // The alignment value also carries vertical bits, and the mask drops them so that only the
    // horizontal part is compared.
    EXPECT_EQ(list->horizontalHeaderItem(0)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(list->columnWidth(0), units.x(40));
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(1, 1)->text(), "Celular");
    EXPECT_EQ(list->item(1, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    auto* tabs = static_cast<QTabWidget*>(widget("?Sheet"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Dos");
    // The page of the tab must be the very widget of the tab control, so that controls placed on
    // "?Tab:Dos" appear and disappear with it.
    EXPECT_EQ(tabs->widget(1), widget("?Tab:Dos"));

    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "window-laid-out").empty());
    std::string why;
    EXPECT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(finished(run));
    EXPECT_FALSE(run->seen.stopped);
}

TEST_F(DesktopTest, PropertyChangesOfTheModelShowAtOnce) {
    auto run = deskwin::start();
    ASSERT_NE(view(), nullptr);
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cambiar", why)) << why;
    // The window is looked up by its new title, so a view found here has already taken the change.
    // The widgets are read after that.
    desktop::WindowView* v = view("Prueba cambiada");
    ASSERT_NE(v, nullptr);
    auto widget = [&](const char* label) { return v->widget(deskwin::find_control(v->shown(), label)); };

    EXPECT_EQ(v->top()->windowTitle(), "Prueba cambiada");
    QWidget* nombre = widget("?LOC:Nombre");
    // In 00BBGGRR the lowest byte is red. 00E9FFE9 reads the same from both ends, so this line
    // would not notice swapped bytes; the next one does, as 000000FF has to come out as pure red.
    EXPECT_EQ(role_colour(nombre, QPalette::Base), QColor(0xE9, 0xFF, 0xE9)) << "00BBGGRR";
    EXPECT_EQ(role_colour(nombre, QPalette::Text), QColor(0xFF, 0x00, 0x00));
    EXPECT_FALSE(widget("?Oculto")->isHidden());
    EXPECT_FALSE(widget("?Preguntar")->isEnabled());
    EXPECT_EQ(text_of(widget("?Eco")), "Eco cambiado");
    auto* list = static_cast<QTableWidget*>(widget("?List"));
    EXPECT_EQ(list->rowCount(), 4);
    // Qt counts rows and tabs from 0, so row 3 is the fourth and index 1 is the second tab.
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_EQ(static_cast<QTabWidget*>(widget("?Sheet"))->currentIndex(), 1);
    // A control made at run time shows where the procedure put it.
    QWidget* created = widget("?Nuevo");
    ASSERT_NE(created, nullptr);
    desktop::Units units(created->font());
    EXPECT_EQ(text_of(created), "Nuevo");
    // Position and size are given in dialog units too: 4, 4, 40 by 10, turned into pixels with the
    // control's own font.
    EXPECT_EQ(created->geometry(), QRect(units.x(4), units.y(4), units.x(40), units.y(10)));
    EXPECT_EQ(role_colour(created, QPalette::Window), QColor(0xFF, 0xFF, 0x00));

    EXPECT_FALSE(deskwin::save_screenshot(v->top(), "window-changed").empty());
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(finished(run));
}

TEST_F(DesktopTest, WhatTheUserDoesReachesTheWindowsThread) {
    const struct {
        const char* script;
        std::vector<std::string> log;   // in this order
        // The empty default lets a case leave the check out when its log says enough; the loop
        // tests it before calling it.
        std::function<void(const deskwin::Seen&)> check{};
    } cases[] = {
        {"type ?LOC:Nombre \"Ana\"\npress ?Cerrar", {"accepted ?LOC:Nombre", "accepted ?Cerrar"},
         [](const deskwin::Seen& s) { EXPECT_EQ(s.nombre, "Ana"); }},
        {"press ?LOC:Marca\npress ?Cerrar", {"accepted ?LOC:Marca"}, [](const deskwin::Seen& s) { EXPECT_EQ(s.marca, 1); }},
        {"select ?List 2\npress ?Cerrar", {"newselection ?List", "accepted ?Cerrar"},
         [](const deskwin::Seen& s) { EXPECT_EQ(s.selected, 2); }},
        {"choose ?List 3\npress ?Cerrar", {"newselection ?List", "accepted ?List MouseLeft2"},
         [](const deskwin::Seen& s) { EXPECT_EQ(s.selected, 3); }},
        {"select ?List 1\nkey Enter\npress ?Cerrar", {"accepted ?List Enter"}},
        // The list alerts Down and PgDn, as a browse does: they go to the window, not to the table.
        {"select ?List 3\nkey Down\nkey PgDn\npress ?Cerrar", {"alertkey ?List Down", "alertkey ?List PgDn"}},
        {"tab ?Sheet 2\npress ?Cerrar", {"tabchanging ?Sheet", "newselection ?Sheet"},
         [](const deskwin::Seen& s) { EXPECT_EQ(s.tab, 2); }},
        {"tab ?Sheet 2\ntype ?LOC:Tipo \"Ce\"\npress ?Cerrar", {"accepted ?LOC:Tipo"},
         [](const deskwin::Seen& s) { EXPECT_EQ(s.tipo, "Celular"); }},
        {"type ?LOC:Nota \"Dos líneas\"\npress ?Cerrar", {"accepted ?LOC:Nota"},
         [](const deskwin::Seen& s) { EXPECT_EQ(s.nota, "Dos líneas"); }},
        {"press ?Radio:Desc\npress ?Cerrar", {"accepted ?Radio:Desc"}},
        {"key Ctrl+1\npress ?Cerrar", {"alertkey ?LOC:Nombre Ctrl+1"},
         [](const deskwin::Seen& s) { EXPECT_EQ(s.clipboard, "Procedimiento: Prueba:Escritorio"); }},
        // Tab leaves the entry for the next control that takes the focus, the list.
        {"key Tab\nkey Enter\npress ?Cerrar", {"accepted ?List Enter"}},
        {"key Esc", {"closewindow Esc"}},
        {"close", {"closewindow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Each script gets a fresh window, so a value typed or a tab chosen in one case does not
        // carry over to the next. The scripts end by closing the window, with the button, Esc or
        // the close step.
        auto run = deskwin::start();
        ASSERT_NE(view(), nullptr);
        std::string why;
        // This is an expectation and not an assertion, so a failed step is reported and the run is
        // still waited for.
        EXPECT_TRUE(deskwin::Player(*display).play(c.script, why)) << why;
        ASSERT_TRUE(finished(run));
        EXPECT_FALSE(run->seen.stopped);
        // The log may hold other events between the wanted ones; their order is what counts. It is
        // printed whole on failure, as the steps alone would not show which event was absent.
        EXPECT_TRUE(in_order(run->seen.log, c.log)) << joined(run->seen.log);
        if (c.check) c.check(run->seen);
    }
    // The text was copied by the Ctrl+1 case. It is read after the loop and from Qt itself, so it
    // also shows that the later cases left the clipboard as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Procedimiento: Prueba:Escritorio") << "the desktop's clipboard";
}

TEST_F(DesktopTest, HeaderClicksTellTheColumnAndBorderDoubleClicksTheZone) {
    // The handler below runs on the window's thread while the test owns the vector, so both sides
    // take the lock to use it.
    std::mutex mutex;
    std::vector<std::string> mouse;
    deskwin::Run r;
    r.on_event = [&](rt::Window& w, const rt::Event& e) {
        // Control 3 is "?List". A double click reaches the procedure as an alerted key only if the
        // list asks for it, so the alert is added as the window opens, before the mouse is used.
        if (e.event == rt::event::OpenWindow) w.control(3)->alerts.insert(rt::MouseLeft2);
        if (e.event != rt::event::AlertKey || e.keycode != rt::MouseLeft2) return;
        std::lock_guard lock(mutex);
        mouse.push_back("zone " + std::to_string(w.control(e.control)->mouse_zone) + " column " +
                        std::to_string(w.control(e.control)->mouse_column));
    };
    auto run = deskwin::start(r);
    desktop::WindowView* v = view();
    ASSERT_NE(v, nullptr);
    auto* list = static_cast<QTableWidget*>(v->widget(3));
    QHeaderView* header = list->horizontalHeader();
    // Five pixels into section 1 is well inside the second column. Qt counts it as 1 and the log
    // reports it as 2, since the runtime's columns start at 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_TRUE(rest());
    // The first column's right border; QTest's double click is the second click alone.
    QPoint border(header->sectionViewportPosition(0) + header->sectionSize(0) - 1, header->height() / 2);
    // The point is the last pixel of the first section: one that starts at 0 and is 80 wide gives
    // 79. A click goes first because a person's double click begins with one.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, border);
    ASSERT_TRUE(rest());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(finished(run));
    EXPECT_TRUE(in_order(run->seen.log, {"headerpressed ?List MouseLeft 2", "alertkey ?List MouseLeft2"})) << joined(run->seen.log);
    std::lock_guard lock(mutex);
    // The comparison is exact, so the single click on the border must not add an entry of its own:
    // one double click, one alerted key.
    EXPECT_EQ(mouse, std::vector<std::string>{"zone 1 column 1"});
}

TEST_F(DesktopTest, APagedListsThumbStepsWithTheScrollKeysAndDropsWhereItIsLeft) {
    // Atomic because the window's thread writes it. It starts at -1, which lies outside the range
    // accepted at the end, so a drag that is not reported fails the test.
    std::atomic<int> dropped{-1};
    deskwin::Run r;
    r.on_event = [&](rt::Window& w, const rt::Event& e) {
        if (e.event == rt::event::ScrollDrag) dropped = w.control(e.control)->choice;
    };
    auto run = deskwin::start(r);
    desktop::WindowView* v = view();
    ASSERT_NE(v, nullptr);
    auto* thumb = v->widget(3)->findChild<QScrollBar*>("thumb");
    ASSERT_NE(thumb, nullptr);
    ASSERT_TRUE(thumb->isVisible()) << "the list alerts the scroll keys";
    const int x = thumb->width() / 2;
    // Three pixels above the bottom edge lies on the arrow. It must arrive as the alerted Down key
    // and not move the thumb by itself, since the procedure pages the list.
    QTest::mouseClick(thumb, Qt::LeftButton, {}, QPoint(x, thumb->height() - 3));   // the down arrow
    ASSERT_TRUE(rest());
    // The arrow at the top is taken to be as tall as the bar is wide, so the press lands just
    // below it: on a bar 16 pixels wide, at y 20. The mouse then goes to half the height and is
    // released there.
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(x, thumb->width() + 4));     // the handle, at the top
    QTest::mouseMove(thumb, QPoint(x, thumb->height() / 2));
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(x, thumb->height() / 2));
    ASSERT_TRUE(rest());
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(finished(run));
    EXPECT_TRUE(in_order(run->seen.log, {"alertkey ?List Down", "scrolldrag ?List"})) << joined(run->seen.log);
    // Half the height should give a position near 50. The bounds of 20 and 80 leave room for the
    // arrows and the handle, whose sizes depend on the style.
    EXPECT_GT(dropped, 20);
    EXPECT_LT(dropped, 80);
}

TEST_F(DesktopTest, MessageBoxesShowTheSystemsCaptionIconButtonsAndDefault) {
    const struct {
        rt::Message box;
        const char* click;           // a button's text, or empty for the Esc key
        QMessageBox::Icon icon;
        std::vector<const char*> buttons;
        const char* default_text;
        int answer;
    } cases[] = {
        {{"¿Borra el registro?|No se puede deshacer", "Confirmar", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo,
          rt::kButtonNo},
         "Sí", QMessageBox::Question, {"&Sí", "&No"}, "&No", rt::kButtonYes},
        {{"Listo", "Aviso", rt::Icon::Information, rt::kButtonOk, rt::kButtonOk},
         "Aceptar", QMessageBox::Information, {"Aceptar"}, "Aceptar", rt::kButtonOk},
        {{"No hay conexión", "Error", rt::Icon::Stop, rt::kButtonAbort | rt::kButtonRetry | rt::kButtonIgnore,
          rt::kButtonRetry},
         "Omitir", QMessageBox::Critical, {"&Anular", "&Reintentar", "&Omitir"}, "&Reintentar", rt::kButtonIgnore},
        {{"¿Guarda los cambios?", "Atención", rt::Icon::Exclamation, rt::kButtonOk | rt::kButtonCancel, rt::kButtonOk},
         "", QMessageBox::Warning, {"Aceptar", "Cancelar"}, "Aceptar", rt::kButtonCancel},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.text);
        deskwin::Run r;
        r.box = c.box;
        auto run = deskwin::start(r);
        ASSERT_NE(view(), nullptr);
        std::string why;
        ASSERT_TRUE(deskwin::Player(*display).play("press ?Preguntar", why)) << why;
        QMessageBox* box = nullptr;
        ASSERT_TRUE(deskwin::spin_until([&] { return (box = deskwin::shown_box()) != nullptr; }));
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.box.caption.c_str()));
        // A bar in the runtime's text is a line break in the box, so the first case shows its
        // question on one line and the warning on the next.
        EXPECT_EQ(box->text(), QString::fromUtf8(c.box.text.c_str()).replace('|', '\n'));
        EXPECT_EQ(box->icon(), c.icon);
        std::vector<QString> texts, wanted;
        for (QAbstractButton* b : box->buttons()) texts.push_back(b->text());
        for (const char* t : c.buttons) wanted.push_back(QString::fromUtf8(t));
        // Qt orders the buttons by the platform's habits, so both lists are sorted and only the
        // set of captions is compared. The default button is checked on its own below.
        std::sort(texts.begin(), texts.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(texts, wanted);
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), QString::fromUtf8(c.default_text));
        if (first) {
            EXPECT_FALSE(deskwin::save_screenshot(box, "message-box").empty());
        }
        first = false;
        // The caption is given without its mnemonic mark, so "Sí" finds the button "&Sí". An empty
        // one means the box is left with Esc, which the last case expects to count as Cancelar.
        if (*c.click) {
            ASSERT_TRUE(deskwin::Player(*display).play(std::string("answer \"") + c.click + "\"", why)) << why;
        } else {
            QTest::keyClick(box, Qt::Key_Escape);
        }
        ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
        ASSERT_TRUE(finished(run));
        // The whole vector is compared, so the procedure must have received one answer and no more
        // from its box.
        EXPECT_EQ(run->seen.answers, std::vector<int>{c.answer});
    }
}

TEST_F(DesktopTest, EventsPostedToAWaitingWindowReachItInTheirOrder) {
    std::atomic<int> seen{0};
    deskwin::Run r;
    // Both posted events are counted, so the test can wait for the second before it presses
    // "?Cerrar". Closing sooner could end the window with an event still waiting.
    r.on_event = [&](rt::Window&, const rt::Event& e) {
        if (e.event == rt::event::User || e.event == rt::event::User + 1) ++seen;
    };
    auto run = deskwin::start(r);
    ASSERT_NE(view(), nullptr);
    // The window must be showing before its thread's number is used as the target, which the check
    // on view() above ensures.
    ASSERT_TRUE(rt::post(rt::event::User, 0, run->thread));
    ASSERT_TRUE(rt::post(rt::event::User + 1, 0, run->thread));
    ASSERT_TRUE(deskwin::spin_until([&] { return seen == 2; }));
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(finished(run));
    EXPECT_TRUE(in_order(run->seen.log, {"user", "user+1", "accepted ?Cerrar"})) << joined(run->seen.log);
}

TEST_F(DesktopTest, AWindowOfTheGuiThreadWaitsInANestedEventLoop) {
    // The GUI thread runs the window itself, so the steps come from a timer of its event loops.
    deskwin::Player player(*display);
    // One step to an entry, because the timer parses an entry and acts on the first step found in
    // it. A second step in the same string would be dropped.
    std::vector<std::string> steps{"type ?LOC:Nombre \"Bea\"", "select ?List 2", "press ?Cerrar"};
    std::size_t next = 0;
    std::string why;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Nothing is done while the display is still working or a box is open; the same step is
        // tried at the next tick. The index moves on only when the step is taken, and a failed one
        // leaves its reason in `why` and stops the rest.
        if (next == steps.size() || !display->at_rest() || deskwin::shown_box()) return;
        auto parsed = headless::parse_script(steps[next++], why);
        if (!parsed || !player.act(parsed->front(), why)) next = steps.size();
    });
    timer.start();
    // This call keeps the GUI thread until the window closes, so the timer has to be running
    // already. Its ticks are served by the event loop nested inside the call.
    deskwin::Seen seen = deskwin::run_window();
    timer.stop();
    EXPECT_EQ(why, "");
    EXPECT_FALSE(seen.stopped);
    // Equal thread numbers show that the window ran here and not on a thread made for it.
    EXPECT_EQ(seen.thread, rt::thread_number());
    EXPECT_EQ(seen.nombre, "Bea");
    EXPECT_EQ(seen.selected, 2);
    EXPECT_EQ(static_cast<int>(GlobalResponse), 1);
}

TEST_F(DesktopTest, ChildWindowsGoIntoTheFrameAndIndependentOnesAboveIt) {
    std::vector<std::shared_ptr<deskwin::Started>> runs;
    deskwin::Run child, independent;
    child.title = "Hija";
    child.mdi = true;
    independent.title = "Independiente";
    desktop::HostFrame frame(*display, "MOLTRA",
                             {{"prueba", "Hija", [&] { runs.push_back(deskwin::start(child)); }},
                              {"prueba", "Independiente", [&] { runs.push_back(deskwin::start(independent)); }}});
    // The frame is set before the menu entries are triggered, so the windows find the area or the
    // parent they belong to when they open.
    display->set_frame(frame.area(), &frame);
    frame.resize(900, 700);
    frame.show();
    for (QAction* a : frame.findChildren<QAction*>())
        if (a->text() == "Hija" || a->text() == "Independiente") a->trigger();
    // Triggering an action calls its function at once, on this thread, so both runs are in the
    // vector without a wait.
    ASSERT_EQ(runs.size(), 2u);

    desktop::WindowView* hija = view("Hija");
    desktop::WindowView* suelta = view("Independiente");
    ASSERT_NE(hija, nullptr);
    ASSERT_NE(suelta, nullptr);
    // For a child window top() is the subwindow that wraps it in the area. An independent window
    // stays a top-level window, but with the frame as its parent.
    auto* sub = qobject_cast<QMdiSubWindow*>(hija->top());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(frame.area()->subWindowList().contains(sub));
    EXPECT_TRUE(suelta->top()->isWindow());
    EXPECT_EQ(suelta->top()->parentWidget(), &frame);
    EXPECT_FALSE(deskwin::save_screenshot(&frame, "host-frame").empty());

    // Closing the frame closes the procedures' windows first.
    frame.close();
    for (auto& run : runs) {
        ASSERT_TRUE(finished(run));
        EXPECT_TRUE(in_order(run->seen.log, {"closewindow"})) << joined(run->seen.log);
        EXPECT_FALSE(run->seen.stopped) << "they closed as asked";
    }
    // The display outlives this function's frame, so its pointers to it are cleared before the
    // frame is destroyed.
    display->set_frame(nullptr, nullptr);
}

TEST_F(DesktopTest, AbortAtAStopBoxClosesTheFrameAndItsWindows) {
    deskwin::Run child;
    child.title = "Hija";
    child.mdi = true;
    child.on_event = [](rt::Window& w, const rt::Event& e) {
        // The stop is raised from the window's own event handling, as a failing procedure would do
        // it. Its box then has to be answered while that thread waits.
        if (e.event == rt::event::Accepted && w.control(e.control)->label == "?Cambiar") rt::stop("ERROR SERIO");
    };
    std::shared_ptr<deskwin::Started> run;
    desktop::HostFrame frame(*display, "MOLTRA", {{"prueba", "Hija", [&] { run = deskwin::start(child); }}});
    display->set_frame(frame.area(), &frame);
    // Answering "Anular" ends the program through this hook. Here it is pointed at the frame,
    // which closes its windows instead of ending the test's process.
    rt::set_program_end([&frame] { frame.end_program(); });
    frame.show();
    for (QAction* a : frame.findChildren<QAction*>())
        if (a->text() == "Hija") a->trigger();
    ASSERT_NE(view("Hija"), nullptr);
    std::string why;
    EXPECT_TRUE(deskwin::Player(*display).play("press ?Cambiar\nanswer \"Anular\"", why)) << why;
    ASSERT_TRUE(finished(run));
    // The window must get its ordinary closewindow after the stop, which shows that it was asked
    // to close and not simply torn down.
    EXPECT_TRUE(in_order(run->seen.log, {"accepted ?Cambiar", "closewindow"})) << joined(run->seen.log);
    EXPECT_TRUE(deskwin::spin_until([&] { return !frame.isVisible(); }));
    // The hook holds a reference to the local frame, so it is emptied before the frame goes.
    rt::set_program_end({});
    display->set_frame(nullptr, nullptr);
}

TEST_F(DesktopTest, TabStopsOnlyWhereAPersonCanSeeAndUseAControlAndTheFocusShows) {
    auto run = deskwin::start();
    desktop::WindowView* v = view();
    ASSERT_NE(v, nullptr);
    // May be null at this point, as the mark need not exist until a control that uses it takes the
    // focus. It is looked up again in that case below, and the other branch checks it only if it
    // was found.
    auto* mark = v->top()->findChild<QWidget*>("focus-mark");
    std::vector<std::string> stops;
    // Twelve presses go past the end of the tab order: nine different stops, then the first three
    // again. Focus starts on "?LOC:Nombre", which therefore comes ninth.
    for (int i = 0; i < 12; ++i) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QTest::keyClick(from, Qt::Key_Tab);
        ASSERT_TRUE(rest());
        const desktop::Snapshot& s = v->shown();
        const rt::Control* c = s.control(s.focus);
        ASSERT_NE(c, nullptr);
        stops.push_back(c->label);
        QWidget* w = v->widget(c->number);
        ASSERT_NE(w, nullptr) << c->label;
        EXPECT_TRUE(w->isVisible() && w->isEnabled()) << c->label;
        // A control made of several widgets may have the focus on an inner one, so an ancestor of
        // the focused widget is accepted as well.
        EXPECT_TRUE(w == QApplication::focusWidget() || w->isAncestorOf(QApplication::focusWidget())) << c->label;
        // Buttons, tab headers, checks and radios show the focus with the mark around them.
        if (c->type == rt::ctl::Button || c->type == rt::ctl::Check || c->type == rt::ctl::Radio ||
            c->type == rt::ctl::Sheet) {
            mark = v->top()->findChild<QWidget*>("focus-mark");
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->isVisible()) << c->label;
            // Both rectangles are mapped to the window's coordinates, since the mark and the
            // control may have different parents.
            QRect framed(mark->mapTo(v->top(), QPoint(0, 0)), mark->size());
            QPoint at = w->mapTo(v->top(), QPoint(0, 0));
            // On a sheet the mark goes round the headers and not round the pages, so it is not
            // expected to contain the whole widget.
            if (c->type != rt::ctl::Sheet) {
                EXPECT_TRUE(framed.contains(QRect(at, w->size()))) << c->label;
            }
            // The third stop is "?LOC:Marca", a check box, so the screenshot shows the mark around
            // a small control.
            if (i == 2) {
                EXPECT_FALSE(deskwin::save_screenshot(v->top(), "focus-mark").empty());
            }
        } else if (mark) {
            EXPECT_FALSE(mark->isVisible()) << c->label;
        }
    }
    // Never the drop list of the tab that is not showing, nor the hidden button; the option group
    // is one stop.
    EXPECT_EQ(stops, (std::vector<std::string>{"?List", "?Sheet", "?LOC:Marca", "?LOC:Nota", "?Radio:Asc",
                                               "?Preguntar", "?Cambiar", "?Cerrar", "?LOC:Nombre", "?List",
                                               "?Sheet", "?LOC:Marca"}));
    std::string why;
    ASSERT_TRUE(deskwin::Player(*display).play("press ?Cerrar", why)) << why;
    ASSERT_TRUE(finished(run));
}

// A window that follows its size as its resizer says: a list and a button where the resource puts
// them, in a window of 120 by 100 dialog units.
struct Resized {
    // Set by the window's thread once its event loop has ended. The test waits on it before it
    // starts the next case.
    std::atomic<bool> done{false};
};
std::shared_ptr<Resized> start_resized(int strategy, bool min_size, bool max_size) {
    auto r = std::make_shared<Resized>();
    rt::start([r, strategy, min_size, max_size] {
        rt::WindowDecl d;
        d.label = "TAMANIO";
        d.title = "Tamaño";
        d.width = 120;
        d.height = 100;
        d.controls = {rt::list("?Lista").with_format("40L~Uno~@s10@").at(4, 4, 100, 60),
                      rt::button("?Cerrar", "&Cerrar").at(4, 80, 40, 14)};
        rt::Window w(d, "Prueba:Tamanio");
        // The size is copied from the declaration before the window opens, so the resizer is
        // initialised with the design size of 120 by 100 to measure later changes against.
        w.width = d.width;
        w.height = d.height;
        w.open();
        classlib::WindowResizeClass resizer;
        resizer.Init(w, strategy, min_size, max_size);
        while (w.accept()) {
            // The resizer sees each event before the test for closing, including the sizes the
            // display reports. The loop goes on until accept() gives false after close().
            resizer.TakeEvent(w.current());
            if (w.current().event == rt::event::CloseWindow) w.close();
        }
        r->done = true;
    });
    return r;
}

TEST_F(DesktopTest, ResizingFollowsTheWindowsResizeClass) {
    const struct {
        const char* what;
        int strategy;
        bool max_size;
        // With the width doubled from 120 to 240, the surface case gives the list the 120 units
        // gained: 220 against 100 is a factor of 2.2, while the button stays at its y. Scaling
        // gives 2.0 for both, and spreading moves the button but keeps the list's width.
        double list_width, button_y;   // what the person's doubled window gives, as a factor
        bool grows;
    } cases[] = {
        {"resize: positions and sizes scale", classlib::kResizeResize, false, 2.0, 2.0, true},
        {"spread: positions scale, sizes stay", classlib::kResizeSpread, false, 1.0, 2.0, true},
        {"surface: the list takes the growth", classlib::kResizeSurface, false, 2.2, 1.0, true},
        {"maximum size set: the window does not grow", classlib::kResizeSpread, true, 1.0, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto run = start_resized(c.strategy, false, c.max_size);
        desktop::WindowView* v = view("Tamaño");
        ASSERT_NE(v, nullptr);
        QWidget* list = v->widget(deskwin::find_control(v->shown(), "?Lista"));
        QWidget* button = v->widget(deskwin::find_control(v->shown(), "?Cerrar"));
        ASSERT_TRUE(list && button);
        const QRect list_before = list->geometry(), button_before = button->geometry();
        const QSize before = v->top()->size();
        // The limit arrives from the window's thread after the view is shown. Resizing before that
        // would let the window grow, so the test waits for it; cases without a limit pass at once.
        ASSERT_TRUE(deskwin::spin_until([&] { return v->top()->maximumWidth() < QWIDGETSIZE_MAX || !c.max_size; }));
        QTest::qWait(700);   // the window reports sizes once it has settled
        v->top()->resize(before * 2);
        ASSERT_TRUE(deskwin::spin_until([&] {
            QTest::qWait(20);
            // Twice 120 units is 240, so 200 is far enough from the start to show that the new
            // size was reported back. For the limited window there is no change to wait for, and
            // the predicate returns true at its first try.
            return !c.grows || (rest() && v->shown().width >= 200);
        })) << v->shown().width << " top " << v->top()->width() << " before " << before.width();
        if (!c.grows) {
            EXPECT_EQ(v->top()->size(), before);
            // Maximised, it is not held to its largest size.
            v->top()->showMaximized();
            ASSERT_TRUE(deskwin::spin_until([&] {
                QTest::qWait(20);
                return rest() && v->shown().width > 200;
            })) << v->shown().width << " top " << v->top()->width();
        } else {
            // The tolerance is a quarter of the original size, for rounding and for the window's
            // borders. In the surface case a list 100 wide may end between 195 and 245, well away
            // from its old width.
            EXPECT_NEAR(list->width(), list_before.width() * c.list_width, list_before.width() * 0.25);
            EXPECT_NEAR(button->y(), button_before.y() * c.button_y, button_before.y() * 0.25);
        }
        v->top()->close();
        ASSERT_TRUE(deskwin::spin_until([&] { return run->done.load(); }));
    }
}

TEST_F(DesktopTest, TheFramesKeysMoveBetweenAndCloseItsChildWindowsAndItsMenuListsThem) {
    QApplication::setWindowIcon(desktop::application_icon());
    std::vector<std::shared_ptr<deskwin::Started>> runs;
    deskwin::Run uno, dos;
    uno.title = "Uno";
    dos.title = "Dos";
    uno.mdi = dos.mdi = true;
    desktop::HostFrame frame(*display, "MOLTRA", {});
    display->set_frame(frame.area(), &frame);
    frame.resize(900, 700);
    frame.show();
    runs.push_back(deskwin::start(uno));
    // The first window is awaited before the second starts, which fixes the order they are listed
    // in and leaves "Dos" as the active one.
    ASSERT_NE(view("Uno"), nullptr);
    runs.push_back(deskwin::start(dos));
    ASSERT_NE(view("Dos"), nullptr);
    QMdiArea* area = frame.area();
    ASSERT_TRUE(deskwin::spin_until([&] { return area->activeSubWindow() == view("Dos")->top(); }));
    // Child windows carry the program's icon, not the toolkit's.
    EXPECT_EQ(view("Uno")->top()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

    auto active_title = [&] { return area->activeSubWindow() ? area->activeSubWindow()->windowTitle() : QString(); };
    // The key goes to the focused widget, as a person's would, so the frame must catch it even
    // when a child window's control has the focus. The short wait lets the area activate the other
    // window.
    auto key = [&](QKeyCombination k) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frame, k.key(), k.keyboardModifiers());
        QTest::qWait(50);
    };
    // With two windows one move forward or back leads to the other, so Ctrl+F6 goes from "Dos" to
    // "Uno" and Ctrl+Tab returns to "Dos".
    key(Qt::CTRL | Qt::Key_F6);
    EXPECT_EQ(active_title(), "Uno");
    key(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(active_title(), "Dos");

    QMenu* windows = frame.findChild<QMenu*>("windows");
    ASSERT_NE(windows, nullptr);
    // The entries are made when the menu is about to open, so the signal is sent by hand and no
    // popup has to be shown.
    emit windows->aboutToShow();
    QStringList listed;
    for (QAction* a : windows->actions())
        if (a->property("open-window").isValid()) listed << a->text() + (a->isChecked() ? "*" : "");
    // The entries follow the order of opening and not of use, and the star added above marks the
    // checked one, the active "Dos".
    EXPECT_EQ(listed, (QStringList{"&1 Uno", "&2 Dos*"}));

    key(Qt::CTRL | Qt::Key_F4);   // closes "Dos", which its procedure allows
    ASSERT_TRUE(finished(runs[1]));
    EXPECT_TRUE(in_order(runs[1]->seen.log, {"closewindow"})) << joined(runs[1]->seen.log);
    // "Dos" is gone by now, so closing the frame has to close "Uno" and let its procedure finish.
    frame.close();
    ASSERT_TRUE(finished(runs[0]));
    display->set_frame(nullptr, nullptr);
}

}  // namespace
