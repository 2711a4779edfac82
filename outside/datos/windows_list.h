#pragma once
// The open-windows list VENTANASABIERTAS: every registered window of the process with its thread,
// kept by REGISTRARVENTANA / DESREGISTRARVENTANA and shown by the navigation bar.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datos {

struct OpenWindow {
    std::int32_t thread = 0;     // runtime thread number of the window
    std::string title;
    std::string procedure;
};

// Shared by all threads; every operation is atomic on its own. Readers walk it by position up to
// the count they took first, so an entry removed meanwhile reads as absent.
class OpenWindowsList {
public:
    std::size_t records() const;
    std::optional<OpenWindow> get(std::size_t position) const;   // from 1
    std::vector<OpenWindow> snapshot() const;

    // Entries are told apart by the id add() gives, as one thread may show several windows.
    std::uint64_t add(OpenWindow window);
    bool remove(std::uint64_t id);
    void clear();

private:
    struct Entry {
        std::uint64_t id;
        OpenWindow window;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t next_id_ = 1;
};

// The window the calling thread shows now; the frame sets it before registering the window.
void set_current_window(std::int32_t thread, std::string_view procedure, std::string_view title);
const OpenWindow& current_window();

}  // namespace datos

extern datos::OpenWindowsList VENTANASABIERTAS;

// Adds the calling thread's current window to VENTANASABIERTAS.
void REGISTRARVENTANA();
// Removes the window this thread registered last (nested windows unregister in reverse order).
void DESREGISTRARVENTANA();
