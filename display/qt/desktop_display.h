#pragma once
// The desktop display: every window of the toolkit model as a real window on Qt Widgets.
//
// The display's calls come on the thread that owns the window concerned. The GUI thread never
// waits for a procedure's thread, and a procedure's thread never touches a widget: open, update
// and close hand a snapshot of the window to the GUI thread; next_input waits on the window's own
// queue, which the GUI thread fills from the widgets; message boxes, dialogs, popups and the
// clipboard wait for the GUI thread's answer. A window of the GUI thread itself waits in a nested
// event loop instead.
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "outside/runtime/display.h"

class QMdiArea;
class QWidget;

namespace desktop {

class WindowView;

class DesktopDisplay final : public rt::Display {
public:
    // On the GUI thread, once the QApplication exists. In force while it lives, and the desktop's
    // clipboard with it; the windows it serves must have closed before it goes.
    DesktopDisplay();
    ~DesktopDisplay() override;
    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    // GUI thread. Child windows of the host frame go into its MDI area, independent ones stay
    // above its window; without a frame every window is independent.
    void set_frame(QMdiArea* area, QWidget* owner);

    void open(rt::Window& w) override;
    void update(rt::Window& w) override;
    void close(rt::Window& w) override;
    rt::Input next_input(rt::Window& w) override;
    int message(const rt::Message& m) override;
    std::optional<std::string> file_dialog(const rt::FileDialog& d) override;
    bool printer_dialog(std::string& printer) override;
    bool print(const std::string& printer, const rt::PrintedPage& page, std::string& error) override;
    int popup(rt::Window& w, const std::vector<std::string>& items) override;
    void beep() override;
    bool open_address(const std::string& address) override;
    std::string name() const override { return "desktop"; }

    // GUI thread: the windows shown, in opening order, and the newest one with a title.
    std::vector<WindowView*> views() const;
    WindowView* view_titled(std::string_view title) const;
    // GUI thread: every window waits for input with nothing queued for it and shows its latest
    // state, no closed window still shows, and no box or dialog waits for an answer.
    bool at_rest() const;
    // GUI thread, processing events meanwhile: asks every window to close and gives them `grace`;
    // then windows still open stop waiting (their loops end) and boxes take their defaults. True
    // when every runtime thread has ended within `limit`.
    bool close_all(std::chrono::milliseconds grace, std::chrono::milliseconds limit);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
