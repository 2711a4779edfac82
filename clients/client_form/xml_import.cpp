#include "clients/client_form/xml_import.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>

#include <pugixml.hpp>

#include "clients/client_form/handler_support.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/files.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace clients::client_form {
namespace {

constexpr std::size_t kMaxFileName = 250;
// Our own code for an element whose text has not the form its field takes.
constexpr int kBadForm = 1;

// One element of the file: its name, the group field's and what its text must look like. An
// empty text is the field's empty value.
struct Column {
    std::string_view element;
    std::string_view field;
    // Sets the group's field from the text; false when the text has not its form.
    std::function<bool(XmlCliente&, std::string_view)> take;
};

std::function<bool(XmlCliente&, std::string_view)> text(std::string XmlCliente::*member, std::size_t width) {
    return [member, width](XmlCliente& x, std::string_view t) {
        x.*member = std::string(rt::first_chars(t, width));
        return true;
    };
}

bool digits(std::string_view t, std::size_t most) {
    return t.size() <= most && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// Year, month and day in eight digits, a day of the calendar.
bool birth_date(XmlCliente& x, std::string_view t) {
    if (t.empty()) return x.FECHA_NAC_D = 0, true;
    if (t.size() != 8 || !digits(t, 8)) return false;
    auto part = [&](std::size_t at, std::size_t n) {
        int v = 0;
        std::from_chars(t.data() + at, t.data() + at + n, v);
        return v;
    };
    const int y = part(0, 4), m = part(4, 2), d = part(6, 2);
    const rt::Date date = m >= 1 && m <= 12 && d >= 1 ? rt::date_of(y, m, d) : 0;
    const rt::Ymd back = rt::ymd_of(date);
    if (!date || back.month != m || back.day != d) return false;
    x.FECHA_NAC_D = date;
    return true;
}

bool document_number(XmlCliente& x, std::string_view t) {
    if (!digits(t, 11)) return false;
    x.DOC_NRO = 0;
    for (char c : t) x.DOC_NRO = x.DOC_NRO * 10 + (c - '0');
    return true;
}

bool client_type(XmlCliente& x, std::string_view t) {
    if (t.empty()) return x.ID_TIPO_CLI = 0, true;
    int v = 0;
    auto [end, ec] = std::from_chars(t.data() + (t.front() == '+' ? 1 : 0), t.data() + t.size(), v);
    if (t.size() > 7 || ec != std::errc() || end != t.data() + t.size() || v < -32768 || v > 32767) return false;
    x.ID_TIPO_CLI = static_cast<std::int16_t>(v);
    return true;
}

// The mobile number: digits, the international "+" in front allowed, 20 characters in all as the
// field holds them (a longer one would be cut).
bool mobile(XmlCliente& x, std::string_view t) {
    if (t.size() > 20 || !digits(t.substr(!t.empty() && t.front() == '+' ? 1 : 0), 20)) return false;
    x.TEL_MOVIL = std::string(t);
    return true;
}

const std::vector<Column>& columns() {
    static const std::vector<Column> table = {
        {"Razon_Social", "RAZON_SOCIAL", text(&XmlCliente::RAZON_SOCIAL, 100)},
        {"Apellido", "APELLIDO", text(&XmlCliente::APELLIDO, 100)},
        {"Nombre", "NOMBRE", text(&XmlCliente::NOMBRE, 100)},
        {"Fecha_Nac_D", "FECHA_NAC_D", birth_date},
        {"Sexo", "SEXO", text(&XmlCliente::SEXO, 1)},
        {"Doc_Nro", "DOC_NRO", document_number},
        {"Estado_Civil", "ESTADO_CIVIL", text(&XmlCliente::ESTADO_CIVIL, 1)},
        {"Direccion", "DIRECCION", text(&XmlCliente::DIRECCION, 100)},
        {"Entre_Calle_1", "ENTRE_CALLE_1", text(&XmlCliente::ENTRE_CALLE_1, 35)},
        {"Entre_Calle_2", "ENTRE_CALLE_2", text(&XmlCliente::ENTRE_CALLE_2, 35)},
        {"Localidad_Descrip", "LOCALIDAD_DESCRIP", text(&XmlCliente::LOCALIDAD_DESCRIP, 200)},
        {"Provincia_Descrip", "PROVINCIA_DESCRIP", text(&XmlCliente::PROVINCIA_DESCRIP, 200)},
        {"Id_Pais", "ID_PAIS", text(&XmlCliente::ID_PAIS, 3)},
        {"Id_Nacionalidad", "ID_NACIONALIDAD", text(&XmlCliente::ID_NACIONALIDAD, 3)},
        {"Cp", "CP", text(&XmlCliente::CP, 10)},
        {"Telefono", "TELEFONO", text(&XmlCliente::TELEFONO, 900)},
        {"Email", "EMAIL", text(&XmlCliente::EMAIL, 300)},
        {"Id_Tipo_Doc", "ID_TIPO_DOC", text(&XmlCliente::ID_TIPO_DOC, 3)},
        {"Legajo", "LEGAJO", text(&XmlCliente::LEGAJO, 30)},
        {"Id_Tipo_Cli", "ID_TIPO_CLI", client_type},
        {"Tel_Movil", "TEL_MOVIL", mobile},
    };
    return table;
}

bool holds_a_column(const pugi::xml_node& node) {
    for (const Column& c : columns())
        if (node.child(std::string(c.element).c_str())) return true;
    return false;
}

// The group's value of a field, as the client buffer takes it.
rt::Value value_of(const XmlCliente& x, std::string_view field) {
    if (field == "FECHA_NAC_D") return rt::Value(static_cast<long long>(x.FECHA_NAC_D));
    if (field == "DOC_NRO") return rt::Value(x.DOC_NRO);
    if (field == "ID_TIPO_CLI") return rt::Value(static_cast<long long>(x.ID_TIPO_CLI));
    static const std::pair<std::string_view, std::string XmlCliente::*> texts[] = {
        {"RAZON_SOCIAL", &XmlCliente::RAZON_SOCIAL}, {"APELLIDO", &XmlCliente::APELLIDO},
        {"NOMBRE", &XmlCliente::NOMBRE}, {"SEXO", &XmlCliente::SEXO}, {"ESTADO_CIVIL", &XmlCliente::ESTADO_CIVIL},
        {"DIRECCION", &XmlCliente::DIRECCION}, {"ENTRE_CALLE_1", &XmlCliente::ENTRE_CALLE_1},
        {"ENTRE_CALLE_2", &XmlCliente::ENTRE_CALLE_2}, {"LOCALIDAD_DESCRIP", &XmlCliente::LOCALIDAD_DESCRIP},
        {"PROVINCIA_DESCRIP", &XmlCliente::PROVINCIA_DESCRIP}, {"ID_PAIS", &XmlCliente::ID_PAIS},
        {"ID_NACIONALIDAD", &XmlCliente::ID_NACIONALIDAD}, {"CP", &XmlCliente::CP}, {"TELEFONO", &XmlCliente::TELEFONO},
        {"EMAIL", &XmlCliente::EMAIL}, {"ID_TIPO_DOC", &XmlCliente::ID_TIPO_DOC}, {"LEGAJO", &XmlCliente::LEGAJO},
        {"TEL_MOVIL", &XmlCliente::TEL_MOVIL}};
    for (const auto& [name, member] : texts)
        if (name == field) return rt::Value(x.*member);
    return {};
}


// The characters XML allows in a document.
bool xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string hex(unsigned long long v, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*llX", width, v);
    return buf;
}

// Why the file's bytes are not a text the form can take (empty when they are): not UTF-8, or a
// character XML does not allow.
std::string invalid_text(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t at = pos;
        const char32_t c = rt::next_char(bytes, pos);
        if (c > 0x10FFFF)
            return "el archivo no es texto UTF-8 válido: byte 0x" + hex(static_cast<unsigned char>(bytes[at]), 2) +
                   " en la posición " + std::to_string(at);
        if (!xml_char(c)) return "carácter no admitido U+" + hex(c, 4) + " en la posición " + std::to_string(at);
    }
    return {};
}

bool name_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == ':' || c == '.' || c == '-' || c >= 0x80; }

// Text as the file wrote it with XML's own five entities and character references replaced. A
// reference to any other entity, or to a character XML does not allow, is refused with why in
// `error`. An "&" that starts no reference stays as it is.
bool decode_references(std::string_view raw, std::string& out, std::string& error) {
    static const std::pair<std::string_view, char> own[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto next = i + 1 < raw.size() ? static_cast<unsigned char>(raw[i + 1]) : 0;
        if (raw[i] != '&' || !(next == '#' || name_char(next))) {
            out += raw[i];
            continue;
        }
        const std::size_t end = raw.find(';', i + 1);
        const std::string_view name = raw.substr(i + 1, end == std::string_view::npos ? 16 : end - i - 1);
        if (end == std::string_view::npos || !std::all_of(name.begin() + (name.front() == '#'), name.end(), name_char)) {
            error = "referencia sin terminar: \"" + std::string(rt::first_chars(raw.substr(i), 16)) + "\"";
            return false;
        }
        i = end;
        if (name.front() != '#') {
            const auto it = std::find_if(std::begin(own), std::end(own), [&](const auto& e) { return e.first == name; });
            if (it == std::end(own)) {
                error = "referencia a la entidad \"" + std::string(name) + "\"";
                return false;
            }
            out += it->second;
            continue;
        }
        const bool in_hex = name.size() > 1 && name[1] == 'x';
        const std::string_view number = name.substr(in_hex ? 2 : 1);
        unsigned long long c = 0;
        const auto [stop, ec] = std::from_chars(number.data(), number.data() + number.size(), c, in_hex ? 16 : 10);
        if (number.empty() || ec != std::errc() || stop != number.data() + number.size() || c > 0x10FFFF ||
            !xml_char(static_cast<char32_t>(c))) {
            error = "referencia a un carácter no admitido: \"&" + std::string(name) + ";\"";
            return false;
        }
        rt::append_utf8(out, static_cast<char32_t>(c));
    }
    return true;
}

// Why the document holds a reference the form does not take (empty when it holds none), in its
// texts and attributes.
std::string refused_reference(const pugi::xml_node& node) {
    std::string decoded, error;
    for (pugi::xml_attribute a : node.attributes())
        if (!decode_references(a.value(), decoded, error)) return error + " en " + node.name();
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata && !decode_references(child.value(), decoded, error))
            return error + (node.name()[0] ? std::string(" en ") + node.name() : std::string());
        if (std::string why = refused_reference(child); !why.empty()) return why;
    }
    return {};
}

// The element's text with its references read (they were checked when the file was read).
std::string text_of(const pugi::xml_node& element) {
    const pugi::xml_node data = element.text().data();
    std::string decoded, error;
    if (data.type() == pugi::node_pcdata) decode_references(data.value(), decoded, error);
    else decoded = data.value();
    return decoded;
}

}  // namespace

XmlReading read_client_xml(std::string_view path) {
    XmlReading out;
    auto fail = [&out](const char* step, int code, std::string reason) {
        out.failed_step = step;
        out.error = code;
        out.reason = std::move(reason);
        out.present.clear();
        return out;
    };
    if (path.size() > kMaxFileName)
        return fail("reading", pugi::status_file_not_found, "el nombre del archivo pasa de 250 caracteres");
    std::string bytes;
    if (const int rc = rt::read_file(path, bytes); rc != 0)
        return fail("reading", rc == rt::kFileNotFound ? pugi::status_file_not_found : pugi::status_io_error,
                    rt::error_state().file_text);
    if (std::string why = invalid_text(bytes); !why.empty()) return fail("reading", pugi::status_bad_pcdata, why);
    pugi::xml_document doc;
    // The DOCTYPE is kept as a node and references are left as written, so that the checks below
    // see both; the reader itself never loads a DTD nor expands an entity.
    const unsigned options = (pugi::parse_default | pugi::parse_doctype) & ~pugi::parse_escapes;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
    if (!parsed) return fail("reading", parsed.status, parsed.description());
    for (pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_doctype) return fail("reading", pugi::status_bad_doctype, "el archivo declara un DTD");
    if (std::string why = refused_reference(doc); !why.empty()) return fail("reading", pugi::status_bad_pcdata, why);
    pugi::xml_node record = doc.document_element();
    if (!holds_a_column(record)) {
        record = {};
        for (pugi::xml_node child : doc.document_element().children())
            if (child.type() == pugi::node_element && holds_a_column(child)) {
                record = child;
                break;
            }
    }
    if (!record) return fail("reading", pugi::status_no_document_element, "el archivo no tiene los datos de un cliente");
    for (const Column& c : columns()) {
        const pugi::xml_node element = record.child(std::string(c.element).c_str());
        if (!element) continue;
        const std::string value(rt::clip(rt::trim_left(text_of(element))));
        if (!c.take(out.client, value))
            return fail("converting", kBadForm, std::string(c.element) + ": \"" + value + "\"");
        out.present.push_back(c.element);
    }
    return out;
}

void copy_into_client(const XmlReading& reading) {
    if (!reading.failed_step.empty()) return;
    for (std::string_view element : reading.present)
        for (const Column& c : columns())
            if (c.element == element)
                if (datos::Field* f = CLI.find(c.field)) f->set(value_of(reading.client, c.field));
}

int import_client_xml(ClientForm& f) {
    commit(f);
    const std::optional<std::string> file =
        rt::ask_file({"Select file to import", "", "XML|*.XML", false});
    if (!file || rt::clip(*file).empty()) {
        rt::message("An input file is required", "XML Output", rt::Icon::Stop);
        return 0;
    }
    XmlReading reading = read_client_xml(*file);
    if (reading.failed_step == "reading") {
        rt::message("An Error Occurred while reading the XML file.  The error returned was: " +
                        std::to_string(reading.error) + " (" + reading.reason + ")",
                    "Error Converting XML Input", rt::Icon::Stop);
    } else if (reading.failed_step == "converting") {
        rt::message("An Error Occurred while Converting the XML Input.  The error returned was: " +
                        std::to_string(reading.error) + " (" + reading.reason + ")",
                    "Error Converting XML Output", rt::Icon::Stop);
    }
    // A file that could not be read whole changes nothing in the client.
    if (!reading.failed_step.empty()) return 0;
    f.Xml = reading.client;
    copy_into_client(reading);
    redisplay(f);
    f.Reset(true);
    return 0;
}

namespace {
[[maybe_unused]] const bool registered = add_handlers({{"?XMLIMPORT", rt::event::Accepted, import_client_xml}});
}  // namespace

}  // namespace clients::client_form
