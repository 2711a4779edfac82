#pragma once
// Message boxes, file and printer dialogs and popup menus, on the GUI thread. Each shows itself
// without blocking and calls `answer` once with what the user chose.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "outside/runtime/display.h"

class QWidget;

namespace desktop {

// The box's buttons carry the system's texts ("Aceptar", "&Sí", "Cancelar" …).
void show_message(const rt::Message& m, QWidget* parent, std::function<void(int)> answer);
void show_file_dialog(const rt::FileDialog& d, QWidget* parent,
                      std::function<void(std::optional<std::string>)> answer);
// Answers the printer chosen, or nothing when the dialog was cancelled.
void show_printer_dialog(const std::string& printer, QWidget* parent,
                         std::function<void(std::optional<std::string>)> answer);
// Prints the page on that printer (GUI thread); false with why when the printer cannot be opened.
bool print_page(const std::string& printer, const rt::PrintedPage& page, std::string& error);
// Items as rt::Display::popup takes them; answers the item's number from 1, or 0.
void show_popup(const std::vector<std::string>& items, QWidget* parent, std::function<void(int)> answer);

const char* button_text(int button);
// "Texto|*.txt|Todos|*.*" as Qt writes it: "Texto (*.txt);;Todos (*.*)".
QString qt_filter(std::string_view filter);

}  // namespace desktop
