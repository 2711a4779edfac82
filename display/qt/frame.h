#pragma once
// The host frame: the program's main window with its menu, the MDI area that holds the child
// windows of procedures, and a status bar.
#include <chrono>
#include <vector>

#include <QMainWindow>

#include "display/qt/desktop.h"

class QMdiArea;
class QWidget;

namespace desktop {

class DesktopDisplay;

class HostFrame final : public QMainWindow {
public:
    // The entries go into the "Procedimientos" menu, one submenu per group, both in name order.
    HostFrame(DesktopDisplay& display, const QString& title, std::vector<MenuEntry> entries);
    QMdiArea* area() const { return area_; }
    // The person ended the program at a stop box: the frame closes as if they had closed it. From
    // any thread.
    void end_program();
    // "Mosaico": the child windows side by side in a grid that fits the visible part of the area;
    // one that cannot shrink to its cell still lies inside the area.
    void tile();

protected:
    // Closing the frame closes the procedures' windows first.
    void closeEvent(QCloseEvent* e) override;
    // Ctrl+F4 closes the active child window wherever the focus is in the frame.
    bool eventFilter(QObject* receiver, QEvent* e) override;

private:
    DesktopDisplay& display_;
    QMdiArea* area_;
    std::vector<MenuEntry> entries_;
};

// Puts a window that has just opened inside the visible part of the frame's area: a child window
// within the area, an independent one over the area's middle. One larger than the area keeps its
// top left corner there.
void keep_inside(QWidget* top, QMdiArea* area);

// How long the frame gives the procedures' windows to close, and to end at all.
inline constexpr std::chrono::milliseconds kCloseGrace{3000};
inline constexpr std::chrono::milliseconds kCloseLimit{6000};

}  // namespace desktop
