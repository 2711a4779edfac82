#pragma once
// The headless display: windows take their input from a script, message boxes their answers, and
// what the windows show goes into the run's transcript (core::Transcript): open, close, snapshot
// and error events.
//
// Each step goes to the window that waits for input at that moment. With windows on several
// runtime threads, that is the most recently opened window among those waiting, once every other
// thread of the run has come to rest (waits for input too, or has ended) — or after the settle
// time, so that a thread busy elsewhere cannot hold the run. Other windows keep waiting, and wake
// when events are posted to their thread.
//
// A window that waits when the script has no step left, or whose step it cannot take (a control
// it lacks, a hidden or disabled one, a row or tab it does not have), ends the run: an error event
// names it and every waiting window stops. Message boxes take `answer` steps; a box whose next step
// is not an answer answers OK by itself when OK is its only button, and otherwise ends the run the
// same way (answering Cancel, No or Abort, whichever it offers first, else its default).
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/exports/call.h"
#include "display/headless/script.h"
#include "outside/runtime/display.h"

namespace headless {

struct Options {
    std::chrono::milliseconds settle{2000};
};

// Installs itself as the display in force while it lives; the windows it serves must have closed
// (their threads ended) before it goes.
class HeadlessDisplay final : public rt::Display, public core::CallDisplay {
public:
    explicit HeadlessDisplay(std::vector<Step> script, Options options = {});
    ~HeadlessDisplay() override;
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // Steps left over count as an error too. The first error of the run; empty when it went as
    // scripted.
    std::string finish() override;
    std::string failure() const;

    void open(rt::Window& w) override;
    void update(rt::Window& w) override;
    void close(rt::Window& w) override;
    rt::Input next_input(rt::Window& w) override;
    int message(const rt::Message& m) override;
    // A "file" step answers the file dialog that comes up while it is next; without one the
    // dialog is cancelled. Either way a "file_dialog" event records it.
    std::optional<std::string> file_dialog(const rt::FileDialog& d) override;
    // A "printer" step answers the printer dialog that comes up while it is next; without one the
    // dialog is cancelled. Either way a "printer_dialog" event records it.
    bool printer_dialog(std::string& printer) override;
    // Prints nothing: a "print" event records the printer and the page. A printer the dialog's
    // step said fails (its second text) fails with that reason, and the event says so.
    bool print(const std::string& printer, const rt::PrintedPage& page, std::string& error) override;
    // Popups are dismissed: no step answers them.
    int popup(rt::Window& w, const std::vector<std::string>& items) override;
    // A beep is a "beep" event of the transcript.
    void beep() override;
    // Opens nothing: an "open_address" event records the address.
    bool open_address(const std::string& address) override;
    std::string name() const override { return "headless"; }

private:
    struct Shown {
        rt::Window* window;
        std::uint64_t order;   // opening order
    };

    rt::Window* target() const;
    bool at_rest() const;
    void fail(const std::string& text, core::Json about);
    void wake_waiting() const;
    void show(rt::Window& w);

    mutable std::mutex mutex_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    Options options_;
    std::vector<Shown> shown_;
    std::uint64_t opened_ = 0;
    std::map<int, rt::Window*> waiting_;   // by thread
    bool stopped_ = false;
    std::string failure_;
    std::optional<std::pair<std::string, std::string>> failing_printer_;   // (printer, why)
    rt::Display* previous_;
};

// A window's state as a snapshot records it: title, focus and each control in order.
core::Json snapshot_json(const rt::Window& w);

}  // namespace headless
