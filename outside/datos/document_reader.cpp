/*
 * Turns the text a document reader types into a surname, names, sex, number and birth date, and
 * runs the modal window that receives it. The parser splits the text at its separator, picks the
 * layout by whether the first field is empty, and hands the chosen fields to one shared check,
 * which accepts all five values or none. The window loop repeats until a code parses or the user
 * leaves, and it writes the caller's variables only after a complete parse.
 */
#include "outside/datos/document_reader.h"

#include <charconv>
#include <vector>

#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace datos {
namespace {

// Empty fields are kept, since the layouts go by position: "A@@B" gives three fields, and an empty
// code gives one empty field.
std::vector<std::string_view> fields_of(std::string_view code, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = code.find(separator, start);
        out.push_back(rt::clip(rt::trim_left(code.substr(start, at == std::string_view::npos ? at : at - start))));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// The whole text must be digits: "12.345.678" stops at the first dot and is refused. Eleven
// characters at most keep the number well inside what a double holds exactly.
std::optional<double> document_number(std::string_view text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    long long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n <= 0) return std::nullopt;
    return static_cast<double>(n);
}

// dd/mm/yyyy, a real day of the calendar.
std::optional<rt::Date> day_of(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t n) {
        // Stays -1 unless all the characters are consumed, so "1 " for a day fails the range
        // checks below.
        int v = -1;
        auto [end, ec] = std::from_chars(text.data() + from, text.data() + from + n, v);
        return ec == std::errc() && end == text.data() + from + n ? v : -1;
    };
    const int d = number(0, 2), m = number(3, 2), y = number(6, 4);
    if (d < 1 || m < 1 || m > 12 || y < 1801) return std::nullopt;
    const rt::Date date = rt::date_of(y, m, d);
    // Converting back catches a day its month lacks: 31/02/2000 cannot come back as day 31 of
    // month 2.
    const rt::Ymd back = rt::ymd_of(date);
    if (!date || back.day != d || back.month != m) return std::nullopt;
    return date;
}

bool is_sex(std::string_view s) { return s == "M" || s == "F" || s == "X"; }

std::optional<ScannedDocument> document_of(std::string_view surname, std::string_view name, std::string_view sex,
                                           std::string_view number, std::string_view birth) {
    auto n = document_number(number);
    auto b = day_of(birth);
    if (surname.empty() || name.empty() || !is_sex(sex) || !n || !b) return std::nullopt;
    return ScannedDocument{std::string(surname), std::string(name), std::string(sex), *n, *b};
}

}  // namespace

std::optional<ScannedDocument> parse_document_code(std::string_view code) {
    code = rt::clip(rt::trim_left(code));
    // One '@' anywhere decides it, and any '"' is then ordinary text within a field.
    const char separator = code.find('@') != std::string_view::npos ? '@' : '"';
    const auto f = fields_of(code, separator);
    if (!code.empty() && code.front() == separator) {
        // The older book: an empty first field, then number, copy, …, surname, names, nationality,
        // birth, sex.
        if (f.size() < 9) return std::nullopt;
        // "@123@A@1@PEREZ@JUAN@ARG@01/02/1980@M" splits into nine fields: f[0] is empty, f[1] the
        // number, f[4] and f[5] the surname and names, f[7] the birth date and f[8] the sex.
        return document_of(f[4], f[5], f[8], f[1], f[7]);
    }
    if (f.size() < 7) return std::nullopt;
    return document_of(f[1], f[2], f[3], f[4], f[6]);
}

}  // namespace datos

int DOC_LECTOR2D_DATOS(std::string& surname, std::string& name, std::string& sex, double& number,
                       rt::Date& birth) {
    rt::WindowDecl decl;
    decl.label = "DOC$LECTOR2D";
    decl.title = "Lector de Documentos";
    decl.mdi = false;
    decl.resizable = false;
    decl.width = 240;
    decl.height = 56;
    decl.controls = {
        rt::prompt("?Prompt:Lectura", "Pase el documento por el lector:").at(6, 6, 228, 10),
        // The code holds the document number: no display shows it, no transcript keeps it.
        rt::entry("?Lectura").with_picture("@s400").as_password().at(6, 18, 228, 10),
        rt::button("?Aceptar", "&Aceptar").as_default().at(126, 36, 52, 14),
        rt::button("?Cancelar", "&Cancelar").at(182, 36, 52, 14),
    };
    rt::Window window(decl, "DOC:LECTOR2D:DATOS");
    rt::Control* code = window.find("?Lectura");
    const int read = code->number, ok = window.find("?Aceptar")->number, cancel = window.find("?Cancelar")->number;
    // Assumes the user gave up; only a parsed code changes it, so every other way out of the loop
    // returns 1.
    int answer = 1;
    window.open();
    while (window.accept()) {
        const rt::Event& ev = window.current();
        if (ev.event != rt::event::Accepted || (ev.control != read && ev.control != ok && ev.control != cancel))
            continue;
        if (ev.control == cancel) {
            window.close();
            continue;
        }
        // The reader ends its code with Enter: the entry's own accept reads it.
        if (ev.control == read && rt::clip(code->screen).empty()) continue;
        // Accepting an empty entry with the button does reach this point: it yields a single
        // field, fails to parse and shows the message.
        if (auto doc = datos::parse_document_code(code->screen)) {
            surname = doc->surname;
            name = doc->name;
            sex = doc->sex;
            number = doc->number;
            birth = doc->birth;
            answer = 0;
            window.close();
        } else {
            rt::message("No se pudo leer el documento.|Vuelva a pasarlo por el lector.", "Lector de Documentos",
                        rt::Icon::Exclamation);
            // Emptied and selected again so that the next scan does not land behind the rejected
            // text.
            code->screen.clear();
            window.display(read);
            window.select(read);
        }
    }
    // Overwrites what the entry still holds with blanks. This uses the control after close(), so
    // the window object must still exist here.
    code->screen.assign(code->screen.size(), ' ');
    return answer;
}
