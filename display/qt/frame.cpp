#include "display/qt/frame.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "display/qt/desktop_display.h"
#include "display/qt/look.h"

namespace desktop {
namespace {

// The rectangle moved, not resized, so that as much of it as fits lies in `room`, its top left
// corner always.
QRect moved_into(QRect r, const QRect& room) {
    r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width())));
    r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height())));
    return r;
}

// The visible part of the area, in the coordinates its child windows are placed in.
QRect room_of(const QMdiArea* area) { return area->viewport()->rect(); }

}  // namespace

void keep_inside(QWidget* top, QMdiArea* area) {
    if (!top || !area || !area->isVisible()) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top)) {
        if (sub->mdiArea() != area || sub->isMaximized()) return;
        sub->move(moved_into(sub->geometry(), room_of(area)).topLeft());
    } else if (top->isWindow()) {
        const QRect room(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        QRect r = top->frameGeometry();
        r.moveCenter(room.center());
        top->move(moved_into(r, room).topLeft());
    }
}

HostFrame::HostFrame(DesktopDisplay& display, const QString& title, std::vector<MenuEntry> entries)
    : display_(display), area_(new QMdiArea(this)), entries_(std::move(entries)) {
    setWindowTitle(title);
    setCentralWidget(area_);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QMenu* file = menuBar()->addMenu("&Archivo");
    file->addAction("&Salir", this, &QWidget::close);

    std::map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < entries_.size(); ++i) groups[entries_[i].group].push_back(i);
    QMenu* procedures = menuBar()->addMenu("&Procedimientos");
    procedures->setObjectName("procedures");
    for (auto& [group, members] : groups) {
        std::sort(members.begin(), members.end(),
                  [&](std::size_t a, std::size_t b) { return entries_[a].text < entries_[b].text; });
        QMenu* sub = procedures->addMenu(qt(group));
        for (std::size_t i : members)
            sub->addAction(qt(entries_[i].text), this, [this, i] {
                statusBar()->showMessage(qt(entries_[i].text));
                entries_[i].run();
            });
    }
    procedures->setEnabled(!entries_.empty());

    QMenu* windows = menuBar()->addMenu("&Ventana");
    windows->setObjectName("windows");
    windows->addAction("&Cascada", area_, &QMdiArea::cascadeSubWindows);
    windows->addAction("&Mosaico", this, &HostFrame::tile);
    windows->addSeparator();
    // The usual keys of a frame with child windows; they act wherever the focus is in the frame.
    // Ctrl+F4 is taken as a key by eventFilter.
    windows->addAction("&Cerrar\tCtrl+F4", area_, &QMdiArea::closeActiveSubWindow);
    QAction* next = windows->addAction("&Siguiente", area_, &QMdiArea::activateNextSubWindow);
    next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    QAction* previous = windows->addAction("&Anterior", area_, &QMdiArea::activatePreviousSubWindow);
    previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Backtab)});
    for (QAction* a : {next, previous}) a->setShortcutContext(Qt::WindowShortcut);
    windows->addAction("Cerrar &todas", area_, &QMdiArea::closeAllSubWindows);
    // The open windows, the active one checked, listed afresh each time the menu opens.
    windows->addSeparator();
    QObject::connect(windows, &QMenu::aboutToShow, this, [this, windows] {
        for (QAction* a : windows->actions())
            if (a->property("open-window").isValid()) delete a;
        const auto open = area_->subWindowList();
        for (int i = 0; i < open.size(); ++i) {
            QMdiSubWindow* sub = open[i];
            // The number is the entry's mnemonic; an "&" of the title is shown as written.
            QAction* a = windows->addAction(QString("&%1 %2").arg(i + 1).arg(QString(sub->windowTitle()).replace("&", "&&")), area_,
                                            [this, sub] { area_->setActiveSubWindow(sub); });
            a->setProperty("open-window", true);
            a->setCheckable(true);
            a->setChecked(sub == area_->activeSubWindow());
        }
    });

    statusBar()->showMessage("Listo");
    qApp->installEventFilter(this);
}

void HostFrame::tile() {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized()) shown << sub;
    if (shown.isEmpty()) return;
    const QRect room = room_of(area_);
    const int count = static_cast<int>(shown.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = shown[i];
        if (sub->isMaximized()) sub->showNormal();
        const int row = i / columns;
        // The last row shares the whole width among the windows it holds.
        const int across = row == rows - 1 ? count - row * columns : columns;
        const int column = i - row * columns;
        const int left = room.left() + column * room.width() / across;
        const int top = room.top() + row * room.height() / rows;
        const QRect cell(left, top, room.left() + (column + 1) * room.width() / across - left,
                         room.top() + (row + 1) * room.height() / rows - top);
        sub->setGeometry(cell);   // no smaller than the window's minimum size
        sub->move(moved_into(sub->geometry(), room).topLeft());
    }
}

bool HostFrame::eventFilter(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_F4)) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != this) return false;
    // Taken as a key, not left to shortcuts: whether a child window binds Ctrl+F4 itself depends
    // on the desktop's key scheme, and two bindings would silence each other.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    area_->closeActiveSubWindow();
    return true;
}

void HostFrame::end_program() {
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void HostFrame::closeEvent(QCloseEvent* e) {
    statusBar()->showMessage("Cerrando ventanas…");
    display_.close_all(kCloseGrace, kCloseLimit);
    e->accept();
}

}  // namespace desktop
