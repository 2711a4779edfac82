/*
 * Turns the runtime's requests for boxes, dialogs, popups and printing into Qt widgets. The show
 * functions create their widget on the heap, mark it to delete itself on close, hook the callback
 * to its signals and return at once. The result therefore comes later from the event loop, and
 * whatever the callback needs must be captured by value. Printing differs: it paints the page
 * before it returns and reports failure through its result and the error text.
 */
#include "display/qt/dialogs.h"

#include <map>
#include <memory>

#include <QAbstractButton>
#include <QPushButton>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include "display/qt/look.h"

namespace desktop {
namespace {

// Ties one bit of the runtime's button mask to Qt's button and the text shown on it.
struct BoxButton {
    int button;
    QMessageBox::StandardButton standard;
    const char* text;
};

// show_message adds buttons in this order; where they stand in the box is left to QMessageBox.
constexpr BoxButton kBoxButtons[] = {
    {rt::kButtonOk, QMessageBox::Ok, "Aceptar"},
    {rt::kButtonYes, QMessageBox::Yes, "&Sí"},
    {rt::kButtonNo, QMessageBox::No, "&No"},
    {rt::kButtonAbort, QMessageBox::Abort, "&Anular"},
    {rt::kButtonRetry, QMessageBox::Retry, "&Reintentar"},
    {rt::kButtonIgnore, QMessageBox::Ignore, "&Omitir"},
    {rt::kButtonCancel, QMessageBox::Cancel, "Cancelar"},
    {rt::kButtonHelp, QMessageBox::Help, "Ayuda"},
};

// Without a default case the compiler can warn when a new icon is not handled; None and unlisted
// values end as NoIcon.
QMessageBox::Icon box_icon(rt::Icon icon) {
    switch (icon) {
        case rt::Icon::Stop: return QMessageBox::Critical;
        case rt::Icon::Question: return QMessageBox::Question;
        case rt::Icon::Exclamation: return QMessageBox::Warning;
        case rt::Icon::Information: return QMessageBox::Information;
        case rt::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// Takes a single button bit, not a combined mask. The text keeps its "&" mnemonic mark, and a
// value not in the table gives an empty text.
const char* button_text(int button) {
    for (const BoxButton& b : kBoxButtons)
        if (b.button == button) return b.text;
    return "";
}

QString qt_filter(std::string_view filter) {
    QStringList parts = qt(filter).split('|');
    QStringList out;
    // Parts are taken in pairs of label and patterns, so a last label without patterns is dropped.
    // "Datos|*.txt;*.csv" becomes "Datos (*.txt *.csv)", because Qt separates patterns by spaces.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}

void show_message(const rt::Message& m, QWidget* parent, std::function<void(int)> answer) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(qt(m.caption));
    box->setText(qt(m.text).replace('|', '\n'));
    box->setIcon(box_icon(m.icon));
    // Maps each button to the number to answer. It is shared because the box finishes long after
    // this function has returned; the buttons themselves belong to the box.
    auto buttons = std::make_shared<std::map<QAbstractButton*, int>>();
    // The message's own texts answer by position, one bit each: the first gives 1, the second 2,
    // the third 4. The default button is given in the same bits.
    for (std::size_t i = 0; i < m.texts.size(); ++i) {
        QAbstractButton* button = box->addButton(qt(m.texts[i]), QMessageBox::ActionRole);
        (*buttons)[button] = 1 << i;
        if ((1 << i) == m.default_button) box->setDefaultButton(static_cast<QPushButton*>(button));
    }
    for (const BoxButton& b : kBoxButtons) {
        // Own texts replace the standard buttons altogether, whatever the button mask says.
        if (!m.texts.empty() || !(m.buttons & b.button)) continue;
        QAbstractButton* button = box->addButton(b.standard);
        // Set explicitly, so that the text does not depend on the translations Qt has loaded.
        button->setText(QString::fromUtf8(b.text));
        (*buttons)[button] = b.button;
        if (b.button == m.default_button) box->setDefaultButton(b.standard);
    }
    const int fallback = m.default_button;
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer, fallback](int) {
        auto it = buttons->find(box->clickedButton());
        // If the box ends without a clicked button, the lookup finds nothing and the default
        // button's number is answered.
        answer(it != buttons->end() ? it->second : fallback);
    });
    // With a parent only that window and those above it are blocked; without one, the whole
    // application's input is.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}

void show_file_dialog(const rt::FileDialog& d, QWidget* parent, std::function<void(std::optional<std::string>)> answer) {
    auto* dialog = new QFileDialog(parent, qt(d.title), QString(), qt_filter(d.filter));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(d.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet, while opening requires one that does.
    dialog->setFileMode(d.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!d.file.empty()) dialog->selectFile(qt(d.file));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        QStringList files = dialog->selectedFiles();
        // Cancelling also emits finished, so the result decides, not the selection alone.
        if (result == QDialog::Accepted && !files.isEmpty()) answer(std_text(files.first()));
        else answer(std::nullopt);
    });
    dialog->open();
}

void show_printer_dialog(const std::string& printer, QWidget* parent,
                         std::function<void(std::optional<std::string>)> answer) {
    // The dialog only borrows the printer object. The lambda's shared pointer keeps it alive as
    // long as the connection, and so until the dialog is gone.
    auto device = std::make_shared<QPrinter>();
    // An empty name leaves the printer QPrinter chose by itself.
    if (!printer.empty()) device->setPrinterName(qt(printer));
    auto* dialog = new QPrintDialog(device.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [device, answer](int result) {
        if (result == QDialog::Accepted) answer(std_text(device->printerName()));
        else answer(std::nullopt);
    });
    dialog->open();
}

bool print_page(const std::string& printer, const rt::PrintedPage& page, std::string& error) {
    QPrinter device;
    device.setPrinterName(qt(printer));
    device.setDocName(qt(page.title));
    // Declared after the device so that it is destroyed first, also on an early return.
    QPainter painter;
    if (!painter.begin(&device)) {
        error = "no se pudo abrir la impresora \"" + printer + "\"";
        return false;
    }
    // Positions are in printer dots: at 600 dots per inch the image is 600 by 600 and the text
    // starts at 675.
    const int inch = device.resolution();
    int y = 0;
    if (!page.image.empty()) {
        // About an inch square at the top left, the text under it.
        const QImage image(qt(page.image));
        if (!image.isNull()) painter.drawImage(QRect(0, 0, inch, inch), image);
        // The room is kept even if the image could not be loaded, so the text starts at the same
        // height.
        y = inch + inch / 8;
    }
    const QFont font("Arial", 10);
    painter.setFont(font);
    // Measured for the printer, not the screen; otherwise the line spacing would not match the
    // dots painted.
    const QFontMetrics metrics(font, &device);
    const int width = painter.viewport().width();
    for (const rt::PrintedLine& line : page.lines) {
        // A rule takes a full line's height and runs through its middle. Text is placed by its
        // baseline, hence the ascent.
        if (line.rule) painter.drawLine(0, y + metrics.lineSpacing() / 2, width, y + metrics.lineSpacing() / 2);
        else painter.drawText(0, y + metrics.ascent(), qt(line.text));
        y += metrics.lineSpacing();
    }
    // Ending explicitly lets a failure at this point still be reported.
    if (!painter.end()) {
        error = "la impresora \"" + printer + "\" no recibió la página";
        return false;
    }
    return true;
}

void show_popup(const std::vector<std::string>& items, QWidget* parent, std::function<void(int)> answer) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (item == "-") {
            menu->addSeparator();
            continue;
        }
        bool disabled = item.starts_with('~');
        QAction* action = menu->addAction(qt(disabled ? std::string_view(item).substr(1) : std::string_view(item)));
        action->setEnabled(!disabled);
        // Separators and disabled items count too: in "Abrir", "-", "Borrar" the last one answers
        // 3. Starting from 1 leaves 0 free for a dismissal.
        action->setData(static_cast<int>(i) + 1);
    }
    // Hiding posts a 0 after a choice as well, so the receiver gets the chosen number first and
    // must not let the later 0 replace it.
    QObject::connect(menu, &QMenu::triggered, menu, [answer](QAction* a) { answer(a->data().toInt()); });
    // The menu hides before it tells what was chosen: the dismissal answers only after that.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [answer] { QTimer::singleShot(0, [answer] { answer(0); }); });
    menu->popup(QCursor::pos());
}

}  // namespace desktop
