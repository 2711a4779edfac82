#include "display/qt/desktop.h"

#include <cstdlib>

#include <QApplication>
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

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// `moltra call` asks for a display it can finish; the desktop one is already in force.
class DesktopCall final : public core::CallDisplay {
public:
    std::string finish() override { return {}; }
};

}  // namespace

bool available() { return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM"); }

struct Session::Impl {
    Impl(int& argc, char** argv) : app(argc, argv) {
        QApplication::setApplicationName("moltra");
        // Qt's own dialogs speak the system's language when the translation is installed.
        if (qt_texts.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&qt_texts);
        display = std::make_unique<DesktopDisplay>();
    }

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
    impl_->display->set_frame(nullptr, nullptr);
    impl_->frame = nullptr;
    return status;
}

void Session::show_status(const std::string& text) {
    QString copy = qt(text);
    QMetaObject::invokeMethod(
        &impl_->app,
        [this, copy] {
            if (impl_->frame) impl_->frame->statusBar()->showMessage(copy);
        },
        Qt::QueuedConnection);
}

}  // namespace desktop
