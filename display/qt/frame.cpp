#include "display/qt/frame.h"

#include <algorithm>
#include <map>

#include <QCloseEvent>
#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "display/qt/desktop_display.h"
#include "display/qt/look.h"

namespace desktop {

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
    windows->addAction("&Mosaico", area_, &QMdiArea::tileSubWindows);
    windows->addSeparator();
    // The usual keys of a frame with child windows; they act wherever the focus is in the frame.
    // Ctrl+F4 is each child window's own close key: a second shortcut for it would silence both.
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
            QAction* a = windows->addAction(QString("&%1 %2").arg(i + 1).arg(sub->windowTitle()), area_,
                                            [this, sub] { area_->setActiveSubWindow(sub); });
            a->setProperty("open-window", true);
            a->setCheckable(true);
            a->setChecked(sub == area_->activeSubWindow());
        }
    });

    statusBar()->showMessage("Listo");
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
