#pragma once
// The clipboard: one text for the process; a display may take it over (the desktop's clipboard).
#include <functional>
#include <string>
#include <string_view>

namespace rt {

void set_clipboard(std::string_view text);
std::string clipboard();

// A display that owns the real clipboard installs these; with none installed the text is kept here.
struct ClipboardHandler {
    std::function<void(std::string_view)> set;
    std::function<std::string()> get;
};
void install_clipboard_handler(ClipboardHandler handler);

// Listeners see every text put on the clipboard, from any thread (transcripts record them).
int add_clipboard_listener(std::function<void(std::string_view)> listener);
void remove_clipboard_listener(int id);

}  // namespace rt
