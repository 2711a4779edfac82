#pragma once
// How the model's measures, colours, fonts and icons look on Qt widgets.
#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <Qt>

#include "outside/runtime/window.h"

class QWidget;

namespace desktop {

// Dialog units of the window's font: a horizontal unit is a quarter of the average width of its
// letters, a vertical one an eighth of the line height.
struct Units {
    double h = 2.0, v = 2.0;
    explicit Units(const QFont& font);
    Units() = default;
    int x(int du) const { return static_cast<int>(du * h + 0.5); }
    int y(int du) const { return static_cast<int>(du * v + 0.5); }
    int from_x(int px) const { return static_cast<int>(px / h + 0.5); }
    int from_y(int px) const { return static_cast<int>(px / v + 0.5); }
};

// 00BBGGRR; an invalid colour for -1 (the display's default).
QColor colour(long bgr);

// The control's background and text colours, or the widget's defaults again.
void apply_colours(QWidget& w, long background, long font_color);
// The control's font name, size and style (weight, with italic 0x1000, underline 0x2000 and
// strike-out 0x4000 over it); the window's font for what the control leaves unset.
QFont control_font(const QFont& base, const rt::Control& c);

Qt::Alignment alignment(char justify);

// An icon named by a resource: a file when there is one, else the standard icon its name suggests
// ("Cancelar.ico", "select.ico", "~Print.ico"); a null icon otherwise.
// The program's own icon: windows without one of their own carry it.
QIcon application_icon();
QIcon named_icon(std::string_view name);

// The text without its "&" mnemonic marks ("&&" stays one "&").
std::string without_mnemonic(std::string_view text);

QString qt(std::string_view text);
std::string std_text(const QString& text);

}  // namespace desktop
