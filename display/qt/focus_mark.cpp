/*
 * Lays a transparent-to-mouse child widget over a surface and moves it around whichever control it
 * is told to follow. The position is computed only in that call, so it must be repeated when the
 * control moves or a sheet changes its tab.
 */
#include "display/qt/focus_mark.h"

#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

namespace desktop {
namespace {

constexpr int kMargin = 2;

}  // namespace

FocusMark::FocusMark(QWidget* surface) : QWidget(surface) {
    setObjectName("focus-mark");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusMark::follow(QWidget* target) {
    QWidget* surface = parentWidget();
    if (!target || !surface || !target->isVisible()) {
        hide();
        return;
    }
    // The target must lie inside the surface, since mapTo needs an ancestor.
    QRect r(target->mapTo(surface, QPoint(0, 0)), target->size());
    if (auto* tabs = qobject_cast<QTabWidget*>(target); tabs && tabs->currentIndex() >= 0) {
        QTabBar* bar = tabs->tabBar();
        QRect tab = bar->tabRect(tabs->currentIndex());
        r = QRect(bar->mapTo(surface, tab.topLeft()), tab.size());
    }
    setGeometry(r.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    show();
    raise();
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), kMargin, Qt::DotLine));
    // Inset by half the pen's width, so the line is not clipped.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

}  // namespace desktop
