#pragma once
// What shows windows to a person or a script. One display serves the whole process; every call
// comes from the thread that owns the window concerned.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/runtime/message.h"
#include "outside/runtime/window.h"

namespace rt {

struct FileDialog {
    std::string title;
    std::string file;          // proposed file name
    std::string filter;        // "Texto|*.txt|Todos|*.*"
    bool save = false;
};

// One page printed straight to a printer: a picture at its top left (a file; empty for none),
// then its lines from the top, a rule drawn across the page where a line says so.
struct PrintedLine {
    std::string text;
    bool rule = false;
};
struct PrintedPage {
    std::string title;   // the job's name
    std::string image;
    std::vector<PrintedLine> lines;
};

class Display {
public:
    virtual ~Display() = default;
    virtual void open(Window& w) = 0;
    virtual void update(Window& w) = 0;      // properties or rows changed
    virtual void close(Window& w) = 0;
    // The next input for a window whose event loop has nothing else to do; blocks until there is
    // one. Input::Stop ends the run (the script holds no input for this window).
    virtual Input next_input(Window& w) = 0;
    virtual int message(const Message& m) = 0;
    virtual std::optional<std::string> file_dialog(const FileDialog& d) = 0;
    virtual bool printer_dialog(std::string& printer) = 0;
    // Prints the page on the printer the printer dialog named; false, with why in `error`, when
    // it could not.
    virtual bool print(const std::string& printer, const PrintedPage& page, std::string& error) {
        (void)printer, (void)page;
        error = "this display prints nothing";
        return false;
    }
    // A popup menu at the mouse: the items ("-" a separator, "~" prefix disabled); answers the
    // chosen item's number from 1, or 0 when dismissed.
    virtual int popup(Window& w, const std::vector<std::string>& items) = 0;
    virtual void beep() {}
    // Opens a web address with the desktop's handler (rt::open_web_address has checked it); false
    // when it could not.
    virtual bool open_address(const std::string& address) { (void)address; return false; }
    virtual std::string name() const = 0;
};

// The display in force. Until one is installed: no input (every wait stops), boxes answer their
// default button.
Display& display();
void install_display(Display* d);

// The calling thread's waits on the person so far: a window's next input, a box, a dialog, a
// popup. What was read before the last one may have changed by the time the person answered;
// what was read since, within the same step, has not been waited on.
std::uint64_t input_waits();
void count_input_wait();
// The display's file and printer dialogs, counted as waits.
std::optional<std::string> ask_file(const FileDialog& d);
bool ask_printer(std::string& printer);

}  // namespace rt
