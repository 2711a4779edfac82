#include "display/qt/frame.h"

#include <algorithm>
#include <map>

#include <QCloseEvent>
#include <QMdiArea>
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
    windows->addAction("&Cascada", area_, &QMdiArea::cascadeSubWindows);
    windows->addAction("&Mosaico", area_, &QMdiArea::tileSubWindows);
    windows->addSeparator();
    windows->addAction("Cerrar &todas", area_, &QMdiArea::closeAllSubWindows);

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
