#include "clients/client_form/xml_import.h"

#include <charconv>
#include <functional>

#include <pugixml.hpp>

#include "clients/client_form/handler_support.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/display.h"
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

// The mobile number: up to 20 digits, the international "+" in front allowed.
bool mobile(XmlCliente& x, std::string_view t) {
    if (!digits(t.substr(!t.empty() && t.front() == '+' ? 1 : 0), 20)) return false;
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
    pugi::xml_document doc;
    // The default parse leaves the DOCTYPE unread: no DTD is loaded and no entity but XML's own
    // five and character references is expanded, so a file can make the reader fetch nothing.
    const pugi::xml_parse_result parsed = doc.load_file(std::string(path).c_str(), pugi::parse_default);
    if (!parsed) return fail("reading", parsed.status, parsed.description());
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
        const std::string value(rt::clip(rt::trim_left(element.text().get())));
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
        rt::display().file_dialog({"Select file to import", "", "XML|*.XML", false});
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
