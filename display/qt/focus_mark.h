#pragma once
// The mark of the focused control for the controls the focus highlight leaves alone (buttons, tab
// headers, check and option boxes): a dotted frame in the highlight colour just outside it, so
// that the focus shows whether it came by the keyboard, the mouse or the procedure.
#include <QWidget>

class QTabWidget;

namespace desktop {

class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget* surface);
    // Frames `target` (a sheet: its current tab's header); hides the mark for null.
    void follow(QWidget* target);

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace desktop
