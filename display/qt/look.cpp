/*
 * Converts the runtime's description of appearance into Qt's terms: dialog units, colours, fonts,
 * alignment, icons and text. The functions keep no state of their own; they work from their
 * arguments, the application's style and, for icons, the file system. Runtime strings are UTF-8
 * and pass through the two text conversions at the end, which the display's other code uses too.
 */
#include "display/qt/look.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include "outside/runtime/text.h"

namespace desktop {
namespace {

// A font style packs the weight into its low twelve bits and the flags above them: 0x12BC is
// weight 700 (0x2BC) in italics.
constexpr int kItalic = 0x1000, kUnderline = 0x2000, kStrikeOut = 0x4000, kWeightMask = 0x0FFF;

// Words in an icon's name and the standard icon they stand for, first match wins.
struct IconWord {
    // Must be in lower case, as the name is lowered before the search.
    const char* word;
    QStyle::StandardPixmap pixmap;
};
// Stems stand for whole families of words: "busc" finds "Buscar" and "buscador". Order matters
// where a name holds several: "SelectOk" gets the icon of "select". Short words such as "ok" match
// inside longer ones too.
constexpr IconWord kIconWords[] = {
    {"cancel", QStyle::SP_DialogCancelButton}, {"select", QStyle::SP_DialogApplyButton},
    {"elegir", QStyle::SP_DialogApplyButton},  {"acept", QStyle::SP_DialogOkButton},
    {"ok", QStyle::SP_DialogOkButton},         {"insert", QStyle::SP_FileDialogNewFolder},
    {"agreg", QStyle::SP_FileDialogNewFolder}, {"nuevo", QStyle::SP_FileDialogNewFolder},
    {"delete", QStyle::SP_TrashIcon},          {"borr", QStyle::SP_TrashIcon},
    {"elimin", QStyle::SP_TrashIcon},          {"change", QStyle::SP_FileDialogDetailedView},
    {"modif", QStyle::SP_FileDialogDetailedView}, {"edit", QStyle::SP_FileDialogDetailedView},
    {"save", QStyle::SP_DialogSaveButton},     {"guard", QStyle::SP_DialogSaveButton},
    {"help", QStyle::SP_DialogHelpButton},     {"ayuda", QStyle::SP_DialogHelpButton},
    {"close", QStyle::SP_DialogCloseButton},   {"cerrar", QStyle::SP_DialogCloseButton},
    {"salir", QStyle::SP_DialogCloseButton},   {"exit", QStyle::SP_DialogCloseButton},
    {"find", QStyle::SP_FileDialogContentsView}, {"busc", QStyle::SP_FileDialogContentsView},
    {"print", QStyle::SP_FileDialogListView},  {"impr", QStyle::SP_FileDialogListView},
    {"vcrback", QStyle::SP_ArrowBack},         {"vcrnext", QStyle::SP_ArrowForward},
};

}  // namespace

// One horizontal unit is a quarter of the average letter width, one vertical unit an eighth of the
// font's height. If the 52 letters measure 364 and the height is 16, h is 1.75 and v is 2. Both
// stay fractional, so rounding is left to whoever multiplies them.
Units::Units(const QFont& font) {
    QFontMetricsF fm(font);
    // The average width as dialog units have always measured it: over the 52 letters, capitals
    // included, so that texts fit the room their resources give them.
    h = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0 / 4.0;
    v = fm.height() / 8.0;
}

// Red is in the lowest byte, the reverse of the usual RRGGBB: 0xFF8000 gives red 0, green 128,
// blue 255. A negative value means no colour and gives an invalid QColor, which apply_colours
// tests for.
QColor colour(long bgr) {
    if (bgr < 0) return {};
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Replaces the widget's whole palette, so a negative colour also undoes one set by an earlier
// call.
void apply_colours(QWidget& w, long background, long font_color) {
    QPalette p;   // an empty palette: the widget inherits again what is not set below
    if (QColor back = colour(background); back.isValid()) {
        // Entry fields, plain surfaces and buttons paint from different roles; setting all three
        // lets one call serve each kind of widget.
        for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) p.setColor(role, back);
    }
    if (QColor text = colour(font_color); text.isValid()) {
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) p.setColor(role, text);
    }
    w.setPalette(p);
    // Labels and frames paint a background only when asked to.
    w.setAutoFillBackground(background >= 0);
}

// Family, size and weight fall back to the base font when the control leaves them empty or zero.
// Italics, underline and strike-out are set either way, so a base font's own flags do not carry
// over.
QFont control_font(const QFont& base, const rt::Control& c) {
    QFont f = base;
    if (!c.font_name.empty()) f.setFamily(qt(c.font_name));
    if (c.font_size > 0) f.setPointSize(c.font_size);
    int weight = c.font_style & kWeightMask;
    // Keeps the weight within Qt's named range, from Thin to Black.
    if (weight > 0) f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    f.setItalic(c.font_style & kItalic);
    f.setUnderline(c.font_style & kUnderline);
    f.setStrikeOut(c.font_style & kStrikeOut);
    return f;
}

// The letter's case matters; anything unlisted aligns left.
Qt::Alignment alignment(char justify) {
    switch (justify) {
        case 'R': case 'D': return Qt::AlignRight | Qt::AlignVCenter;
        case 'C': return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Painted in code, so it needs no image file, but the QApplication must exist before a pixmap can
// be made.
QIcon application_icon() {
    QPixmap square(32, 32);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x5f, 0x9f));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(Qt::white);
    QFont bold = p.font();
    bold.setBold(true);
    // In pixels, so the letter fits the 32-pixel square whatever the screen's resolution.
    bold.setPixelSize(20);
    p.setFont(bold);
    p.drawText(square.rect(), Qt::AlignCenter, "M");
    return QIcon(square);
}

// A file that exists wins over the word table, and a name matching neither gives a null icon.
// "~Guardar" skips the file check and gets the save icon through "guard".
QIcon named_icon(std::string_view name) {
    // "~Name" names an icon built into the program rather than a file.
    std::string_view plain = name.starts_with('~') ? name.substr(1) : name;
    if (plain.empty()) return {};
    if (!name.starts_with('~') && QFileInfo::exists(qt(plain))) return QIcon(qt(plain));
    QString lower = qt(plain).toLower();
    for (const IconWord& w : kIconWords)
        if (lower.contains(QLatin1String(w.word))) return QApplication::style()->standardIcon(w.pixmap);
    return {};
}

std::string without_mnemonic(std::string_view text) { return rt::without_mnemonic(text); }

// The length is passed along because a string_view need not end in a zero byte.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Gives UTF-8, the counterpart of qt().
std::string std_text(const QString& text) { return text.toStdString(); }

}  // namespace desktop
