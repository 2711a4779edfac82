/*
 * Decides whether windows can be shown and holds the Qt application, the display and the host
 * frame together while they are in use. available() belongs before the making of a Session, since
 * constructing the application on an unusable platform would end the process. run_frame lends its
 * local frame to the display for the length of the event loop, while end_program and show_status
 * reach that frame through calls queued to the GUI thread.
 */
#include "display/qt/desktop.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QStatusBar>
#include <QTranslator>

#include "core/exports/program.h"
#include "display/qt/desktop_display.h"
#include "display/qt/frame.h"
#include "display/qt/look.h"

namespace desktop {
namespace {

// A variable that is set but empty counts as not set.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Platforms that draw into memory: a window there is seen by nobody and waits forever.
bool invisible_platform(std::string_view platform) {
    // Options after a colon are ignored: "offscreen:abc" becomes "offscreen". Without a colon,
    // find gives npos and substr keeps the whole name.
    std::string_view name = platform.substr(0, platform.find(':'));
    return name == "offscreen" || name == "minimal" || name == "minimalegl";
}

// Qt ends the process when its platform cannot connect, so a child tries it first. A child that
// has not connected in a few seconds (a server that does not answer) counts as a failure.
bool platform_connects() {
    ::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only the exit status matters, so what Qt prints about a failed connection is discarded.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDERR_FILENO);
        int argc = 1;
        char name[] = "moltra";
        char* argv[] = {name, nullptr};
        // Construction is the whole test: on failure Qt aborts here and the exit with status 0 is
        // not reached.
        QGuiApplication probe(argc, argv);
        ::_exit(0);
    }
    using namespace std::chrono;
    const auto until = steady_clock::now() + seconds(5);
    int status = 0;
    // waitpid gives 0 while the child runs, so this polls every 10 ms for about 5 s. A child past
    // that is killed and then reaped, so that no zombie remains.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `moltra call` asks for a display it can finish; the desktop one is already in force.
class DesktopCall final : public core::CallDisplay {
public:
    std::string finish() override { return {}; }
};

}  // namespace

bool available(std::string* why) {
    // Neither refusal here touches `why`: with no usable display named, there is none to complain
    // about.
    if (set("QT_QPA_PLATFORM") && invisible_platform(std::getenv("QT_QPA_PLATFORM"))) return false;
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) return false;
    if (platform_connects()) return true;
    if (why) {
        // The last branch needs no test, because one of the three variables is known to be set by
        // now.
        std::string named = set("QT_QPA_PLATFORM") ? std::string("QT_QPA_PLATFORM=") + std::getenv("QT_QPA_PLATFORM")
                            : set("WAYLAND_DISPLAY") ? std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY")
                                                     : std::string("DISPLAY=") + std::getenv("DISPLAY");
        *why = "the display " + named + " cannot be used; running without windows";
    }
    return false;
}

struct Session::Impl {
    Impl(int& argc, char** argv) : app(argc, argv) {
        QApplication::setApplicationName("moltra");
        QApplication::setWindowIcon(application_icon());
        // Qt's own dialogs speak the system's language when the translation is installed.
        if (qt_texts.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&qt_texts);
        display = std::make_unique<DesktopDisplay>();
    }

    // Declared first and so destroyed last: the display's destructor still removes its event
    // filter from the application.
    QApplication app;
    QTranslator qt_texts;
    std::unique_ptr<DesktopDisplay> display;
    QPointer<HostFrame> frame;
};

Session::Session(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

Session::~Session() = default;

void Session::serve_calls() {
    core::set_call_display_maker([](std::string_view, std::string&) -> std::unique_ptr<core::CallDisplay> {
        return std::make_unique<DesktopCall>();
    });
}

int Session::run_frame(const std::string& title, std::vector<MenuEntry> entries) {
    HostFrame frame(*impl_->display, qt(title), std::move(entries));
    impl_->frame = &frame;
    impl_->display->set_frame(frame.area(), &frame);
    frame.resize(1024, 720);
    frame.show();
    int status = QApplication::exec();
    // The frame is a local, so the display must let go of it before it is destroyed on return.
    impl_->display->set_frame(nullptr, nullptr);
    impl_->frame = nullptr;
    return status;
}

void Session::end_program() {
    QMetaObject::invokeMethod(
        &impl_->app,
        [this] {
            // The frame is looked up when the call runs, not when it is queued, so a request that
            // arrives after the frame has gone does nothing.
            if (impl_->frame) impl_->frame->end_program();
        },
        Qt::QueuedConnection);
}

void Session::show_status(const std::string& text) {
    // The lambda owns this copy, since the caller's text may be gone by the time it runs.
    QString copy = qt(text);
    QMetaObject::invokeMethod(
        &impl_->app,
        [this, copy] {
            if (impl_->frame) impl_->frame->statusBar()->showMessage(copy);
        },
        Qt::QueuedConnection);
}

}  // namespace desktop
