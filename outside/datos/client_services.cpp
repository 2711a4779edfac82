/*
 * Supports the client forms with checks, lookups and small dialogs that answer plain codes or
 * texts. The database functions use the calling thread's connection and turn exceptions into the
 * error state, so callers look at the result instead of catching. The extra fields share one store
 * per thread: XCAMPOS_CARGAR fills it, XCAMPOS_DATOS edits it, XCAMPOS_VALIDAR checks it and
 * XCAMPOS_GUARDAR writes it out, so these calls for one record belong on the same thread. The two
 * dialogs build their window in code and run its event loop until it closes.
 */
#include "outside/datos/client_services.h"

#include <algorithm>
#include <filesystem>

#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/files.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The tax authority's check digit: weights 5 4 3 2 7 6 5 4 3 2 over the first ten digits, eleven
// less the remainder by 11; 11 gives 0 and 10 admits none (-1).
int cuit_check_digit(std::string_view ten) {
    // For 20-12345678 the products add up to 10+0+3+4+21+24+25+24+21+16 = 148; 148 mod 11 is 5,
    // and 11 - 5 gives the check digit 6.
    static const int weights[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    // Needs at least ten characters, all digits; CUIT_VALIDAR makes sure of both and passes
    // eleven, of which the last is not read.
    for (int i = 0; i < 10; ++i) sum += (ten[static_cast<std::size_t>(i)] - '0') * weights[i];
    const int digit = 11 - sum % 11;
    if (digit == 11) return 0;
    return digit == 10 ? -1 : digit;
}

// One address: a local part and a domain of at least two labels, of the characters mail allows.
bool valid_address(std::string_view a) {
    const std::size_t at = a.find('@');
    // Exactly one "@" is accepted, and not as the first character, so the local part is not empty
    // when front() and back() are called on it below.
    if (at == std::string_view::npos || at == 0 || a.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = a.substr(0, at), domain = a.substr(at + 1);
    if (local.size() > 64 || domain.size() > 253 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos)
        return false;
    for (char c : local) {
        // isalnum is undefined for negative values, which a plain char can hold for accented
        // letters, hence the cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || std::string_view("!#$%&'*+/=?^_`{|}~.-").find(c) != std::string_view::npos))
            return false;
    }
    std::size_t labels = 0, start = 0;
    // The loop also runs when start equals the size, so an empty domain or one ending in a dot
    // yields an empty label and is refused. "a.com" gives the labels "a" and "com", then start
    // becomes 6, past the size 5, and the loop ends.
    while (start <= domain.size()) {
        std::size_t dot = domain.find('.', start);
        if (dot == std::string_view::npos) dot = domain.size();
        const std::string_view label = domain.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
        ++labels;
        start = dot + 1;
    }
    return labels >= 2;
}

// The letter of the postal code of each province, by its INDEC code.
char province_letter(std::string_view indec) {
    static const std::pair<std::string_view, char> letters[] = {
        {"02", 'C'}, {"06", 'B'}, {"10", 'K'}, {"14", 'X'}, {"18", 'W'}, {"22", 'H'}, {"26", 'U'}, {"30", 'E'},
        {"34", 'P'}, {"38", 'Y'}, {"42", 'L'}, {"46", 'F'}, {"50", 'M'}, {"54", 'N'}, {"58", 'Q'}, {"62", 'R'},
        {"66", 'A'}, {"70", 'J'}, {"74", 'D'}, {"78", 'Z'}, {"82", 'S'}, {"86", 'G'}, {"90", 'T'}, {"94", 'V'}};
    for (const auto& [code, letter] : letters)
        if (code == indec) return letter;
    // Zero stands for a code that is not in the table; CP then leaves the letter out.
    return 0;
}

// The extra fields of the entity loaded on this thread.
struct ExtraStore {
    // The entity and id say whose values the fields are; XCAMPOS_DATOS compares them with its
    // arguments to decide whether to read again.
    std::string entity;
    std::int32_t id = 0;
    std::vector<datos::ExtraField> fields;
};
// One store per thread, so forms open on different threads do not overwrite each other's fields.
thread_local ExtraStore extra_store;

}  // namespace

std::string CUIT_VALIDAR(std::string_view cuit) {
    std::string digits;
    for (char c : cuit) {
        if (is_digit(c)) digits += c;
        else if (c != '-' && c != ' ') return {};
    }
    if (digits.size() != 11) return {};
    const int check = cuit_check_digit(digits);
    if (check < 0) return {};
    // Starts from the caller's own text to keep its dashes: "20-12345678-0" comes back as
    // "20-12345678-6". The caller finds a wrong number by comparing the answer with what it
    // passed.
    std::string written(rt::clip(cuit));
    written.back() = static_cast<char>('0' + check);   // the last character is the last digit
    return written;
}

std::string same_cuit_condition(std::string_view cuit, db::Params& params) {
    // The text as given is searched in any case, so the list has at least one entry and "IN ()"
    // cannot arise.
    std::vector<std::string> spellings{std::string(rt::clip(rt::trim_left(cuit)))};
    std::string digits;
    for (char c : cuit) {
        if (is_digit(c)) digits += c;
        else if (c != '-' && c != ' ') digits = "not a CUIT";
    }
    // Adds the bare and the dashed form unless already present: for "20123456786" only
    // "20-12345678-6" is new, and the condition ends with two placeholders.
    if (digits.size() == 11)
        for (std::string s : {digits, digits.substr(0, 2) + "-" + digits.substr(2, 8) + "-" + digits.substr(10)})
            if (std::find(spellings.begin(), spellings.end(), s) == spellings.end()) spellings.push_back(std::move(s));
    std::string condition = "Cuit IN (";
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        condition += i == 0 ? "?" : ", ?";
        // Values are appended in the order of their question marks, so in the full statement this
        // condition must come after the placeholders whose values are already in params.
        params.emplace_back(std::move(spellings[i]));
    }
    return condition + ")";
}

std::uint8_t EMAILS_VALIDAR(std::string_view address, int single) {
    const std::string_view text = rt::clip(rt::trim_left(address));
    if (text.empty()) return 0;
    if (single) return valid_address(text) ? 0 : 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(";,", start);
        if (end == std::string_view::npos) end = text.size();
        if (!valid_address(rt::clip(rt::trim_left(text.substr(start, end - start))))) return 1;
        start = end + 1;
    }
    return 0;
}

std::string FORMULA_EDAD(rt::Date birth, rt::Date at) {
    // Must come before the comparison below, or a birth date would count as later than a zero
    // `at`.
    if (!at) at = rt::today();
    if (!birth || birth > at) return "0";
    const rt::Ymd b = rt::ymd_of(birth), a = rt::ymd_of(at);
    int years = a.year - b.year;
    // Takes a year off while this year's birthday is still ahead: born 15 August 2000, the age on
    // 14 August 2020 is 19 and a day later 20. Someone born on 29 February turns a year older on 1
    // March in common years.
    if (a.month < b.month || (a.month == b.month && a.day < b.day)) --years;
    return std::to_string(years);
}

// Only the street decides the result; the number and apartment are accepted but not used.
std::string CP(std::int32_t street, std::int32_t, std::string_view) {
    if (street == 0) return {};
    try {
        const db::Row row = db::thread_connection().first_row(
            "SELECT Id_Provincia, Id_Localidad FROM Tab_Calles WHERE Id_Calle = ?", {std::int64_t{street}});
        if (row.empty()) return {};
        // Province "06" with locality "123" gives "B0123": the letter from the table, then the
        // locality filled with zeros on the left to four characters. Without a known province the
        // locality stands alone.
        const char letter = province_letter(rt::clip(row[0].text()));
        std::string locality = row[1].text();
        while (locality.size() < 4) locality.insert(locality.begin(), '0');
        return letter ? std::string(1, letter) + locality : locality;
    } catch (const std::exception& e) {
        // The caller gets the same empty text as for an unknown street; only the error state tells
        // the two apart.
        datos::set_db_error(e, "Tab_Calles");
        return {};
    }
}

int FILETOBLOB(std::string_view path, std::string& blob) {
    return rt::read_file(path, blob, rt::Links::Refuse);
}

int FILETOBLOB(std::string_view path, datos::Blob& field) {
    // Reads into a local text first, which also selects the other overload, and moves it into the
    // field only on success, so a failed read leaves the record's field unchanged.
    std::string bytes;
    const int rc = FILETOBLOB(path, bytes);
    if (rc == 0) field = std::move(bytes);
    return rc;
}

int CREATEDIRECTORY(std::string_view path) {
    std::error_code ec;
    const std::filesystem::path folder{std::string(path)};
    std::filesystem::create_directories(folder, ec);
    // Success is judged by the folder being there and not by the error code, so an already
    // existing folder passes. The code only serves to describe a failure.
    if (std::filesystem::is_directory(folder)) return 0;
    rt::set_error(rt::kFileSystemError, std::to_string(ec.value()), ec.message(), std::string(path));
    return rt::kFileSystemError;
}

int CLIENTES_TIPOS_VERIFICAR_USU(std::int16_t client_type, std::string_view letter) {
    if (datos::current_user() == datos::kUnrestrictedUser) return 0;   // no login: the library's own runs
    // The column name is chosen from these four literals and the caller's letter never reaches the
    // SQL text; column names cannot be bound as parameters.
    const char* flag = "FLAG_VER";
    if (letter == "A") flag = "FLAG_ALTA";
    else if (letter == "C") flag = "FLAG_CAMBIO";
    else if (letter == "B") flag = "FLAG_BAJA";
    try {
        db::Connection& c = db::thread_connection();
        const db::Params type{std::int64_t{client_type}};
        // Separates a type nobody has restricted, which is open, from one that has rows but none
        // for this user, which the next query refuses.
        if (c.first_row("SELECT COUNT(*) FROM CLIENTES_TIPOS_USU WHERE ID_TIPO_CLI = ?", type)[0].integer() == 0)
            return 0;
        const db::Row row = c.first_row(std::string("SELECT ") + flag +
                                            " FROM CLIENTES_TIPOS_USU WHERE ID_TIPO_CLI = ? AND ID_USUARIO = ?",
                                        {std::int64_t{client_type}, std::int64_t{datos::current_user()}});
        // The user needs a row of their own with a non-zero flag for this operation.
        return !row.empty() && row[0].integer() != 0 ? 0 : 1;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "CLIENTES_TIPOS_USU");
        return 1;
    }
}

int CLAVE(std::string_view title, std::string_view expected) {
    rt::WindowDecl decl;
    decl.label = "CLAVE$WINDOW";
    decl.title = std::string(title);
    decl.mdi = false;
    decl.resizable = false;
    decl.width = 180;
    decl.height = 50;
    decl.controls = {
        rt::prompt("?Prompt:Clave", "Clave:").at(6, 8, 30, 10),
        rt::entry("?Clave").with_picture("@s30").as_password().at(40, 8, 134, 10),
        rt::button("?Aceptar", "&Aceptar").as_default().at(70, 30, 50, 14),
        rt::button("?Cancelar", "&Cancelar").at(124, 30, 50, 14),
    };
    rt::Window window(decl, "CLAVE");
    rt::Control* typed = window.find("?Clave");
    const int ok = window.find("?Aceptar")->number, cancel = window.find("?Cancelar")->number;
    // Starts as refused, so cancelling or closing the box by other means counts as a wrong
    // password.
    int answer = 1;
    window.open();
    while (window.accept()) {
        const rt::Event& ev = window.current();
        if (ev.event != rt::event::Accepted) continue;
        if (ev.control == ok) {
            // An empty expected password matches nothing, not even an empty entry. Either outcome
            // closes the box, so each call allows one try and repeating is up to the caller.
            answer = rt::clip(typed->screen) == rt::clip(expected) && !rt::clip(expected).empty() ? 0 : 1;
            if (answer) rt::message("Clave incorrecta.", "Error", rt::Icon::Exclamation);
            window.close();
        } else if (ev.control == cancel) {
            window.close();
        }
    }
    // Overwrites the typed password in the control with blanks of the same length once it has been
    // compared.
    typed->screen.assign(typed->screen.size(), ' ');
    return answer;
}

namespace datos {
// Hands out the store itself and not a copy: changes made through the reference are what
// XCAMPOS_VALIDAR checks and XCAMPOS_GUARDAR writes. The next load replaces the contents.
std::vector<ExtraField>& extra_fields() { return extra_store.fields; }
}  // namespace datos

int XCAMPOS_CARGAR(int, std::string_view entity, std::int32_t id, std::int16_t client_type) {
    // Replaces the whole store, so values of the previously loaded record that were not saved are
    // dropped here.
    extra_store = {std::string(rt::clip(entity)), id, {}};
    try {
        // The LEFT JOIN keeps fields that have no value yet for this record, so the form can offer
        // them. A field with client type 0 belongs to every type. The id is bound first because
        // its question mark stands in the join, ahead of the WHERE clause.
        auto cursor = db::thread_connection().query(
            "SELECT F.ID_CAMPO, F.DESCRIPCION, F.REQUERIDO, V.VALOR FROM XCAMPOS F "
            "LEFT JOIN XCAMPOS_VALORES V ON V.ENTIDAD = F.ENTIDAD AND V.ID_CAMPO = F.ID_CAMPO AND V.ID_ENTIDAD = ? "
            "WHERE F.ENTIDAD = ? AND (F.ID_TIPO_CLI = 0 OR F.ID_TIPO_CLI = ?) ORDER BY F.ID_CAMPO",
            {std::int64_t{id}, extra_store.entity, std::int64_t{client_type}});
        while (cursor->next())
            extra_store.fields.push_back({static_cast<std::int16_t>(cursor->column(0).integer()),
                                          cursor->column(1).text(), cursor->column(2).integer() != 0,
                                          cursor->column(3).text()});
        return 0;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "XCAMPOS");
        return rt::error_code();
    }
}

int XCAMPOS_VALIDAR(int request) {
    if (request == 6) return 0;
    for (const datos::ExtraField& f : extra_store.fields)
        if (f.required && rt::clip(f.value).empty()) return 1;
    return 0;
}

int XCAMPOS_GUARDAR(int request, std::string_view entity, std::int32_t id) {
    if (request == 6) return 0;
    try {
        db::Connection& c = db::thread_connection();
        const std::string kind(rt::clip(entity));
        // Stored values are replaced as a whole: all of the record's rows go, then one is inserted
        // per field in the store. The right record must therefore be loaded before saving, as a
        // value absent from the store is not written back.
        c.execute("DELETE FROM XCAMPOS_VALORES WHERE ENTIDAD = ? AND ID_ENTIDAD = ?", {kind, std::int64_t{id}});
        // A deleted record takes its values with it.
        if (request == 3) return 0;
        for (const datos::ExtraField& f : extra_store.fields)
            c.execute("INSERT INTO XCAMPOS_VALORES (ENTIDAD, ID_ENTIDAD, ID_CAMPO, VALOR) VALUES (?, ?, ?, ?)",
                      {kind, std::int64_t{id}, std::int64_t{f.id}, f.value});
        // The store now belongs to the id just saved. If the fields were loaded under id 0 and
        // saved under 57, XCAMPOS_DATOS for 57 finds them current and does not read them again.
        extra_store.entity = kind;
        extra_store.id = id;
        return 0;
    } catch (const std::exception& e) {
        datos::set_db_error(e, "XCAMPOS_VALORES");
        return rt::error_code();
    }
}

int XCAMPOS_DATOS(int request, std::string_view entity, std::int32_t id) {
    if (rt::clip(entity) != extra_store.entity || id != extra_store.id) {
        // No client type is passed, so it defaults to 0 and this reload brings only the fields
        // common to all types. To edit the fields of one type, call XCAMPOS_CARGAR with that type
        // first.
        if (const int failed = XCAMPOS_CARGAR(request, entity, id)) return failed;
    }
    rt::WindowDecl decl;
    decl.label = "XCAMPOS$DATOS";
    decl.title = "Datos Adicionales";
    decl.mdi = false;
    decl.width = 260;
    decl.height = 150;
    decl.controls = {
        rt::list("?Campos").with_format("120L(2)|M~Campo~@s100@120L(2)|M~Valor~@s255@").at(4, 4, 252, 100),
        rt::prompt("?Prompt:Valor", "Valor:").at(4, 110, 30, 10),
        rt::entry("?Valor").with_picture("@s255").at(36, 110, 160, 10),
        rt::button("?Cambiar", "C&ambiar").at(200, 108, 56, 14),
        rt::button("?Aceptar", "&Aceptar").at(144, 130, 54, 14),
        rt::button("?Cancelar", "&Cancelar").at(202, 130, 54, 14),
    };
    rt::Window window(decl, "XCAMPOS:DATOS");
    rt::Control* list = window.find("?Campos");
    rt::Control* value = window.find("?Valor");
    const int change = window.find("?Cambiar")->number, ok = window.find("?Aceptar")->number,
              cancel = window.find("?Cancelar")->number;
    // The dialog works on a copy, and only accepting writes it back, so cancelling leaves the
    // store as it was.
    std::vector<datos::ExtraField> edited = extra_store.fields;
    // Rebuilds the list in the order of the copy; the change button relies on list row n being
    // element n - 1.
    auto show = [&] {
        list->rows.clear();
        for (const datos::ExtraField& f : edited) list->rows.push_back({f.description, f.value});
    };
    show();
    // In view mode the value cannot be typed or changed, and accepting leaves the store alone.
    if (request == 6) {
        value->read_only = true;
        window.find("?Cambiar")->disabled = true;
    }
    // Stays 2 unless the accept button is pressed, so closing the window counts as cancelling.
    int answer = 2;
    window.open();
    while (window.accept()) {
        const rt::Event& ev = window.current();
        if (ev.event != rt::event::Accepted) continue;
        const int row = list->selected;
        // Rows count from 1; the range check ignores the button while no row is selected or the
        // list is empty.
        if (ev.control == change && row >= 1 && row <= static_cast<int>(edited.size())) {
            edited[static_cast<std::size_t>(row - 1)].value = std::string(rt::clip(value->screen));
            show();
        } else if (ev.control == ok) {
            if (request != 6) extra_store.fields = edited;
            answer = 1;
            window.close();
        } else if (ev.control == cancel) {
            window.close();
        }
    }
    return answer;
}

int CLIENTE_VERIFLISTANEGRA(std::int32_t client) {
    try {
        db::Connection& c = db::thread_connection();
        const db::Row who = c.first_row("SELECT CUIT, DOC_NRO FROM Clientes WHERE ID_CLIENTE = ?", {std::int64_t{client}});
        if (who.empty()) return 0;
        const std::string cuit(rt::clip(who[0].text()));
        const double doc = who[1].is_null() ? 0 : who[1].real();
        // An empty tax id or a document number of 0 switches its half of the condition off;
        // otherwise a client lacking one would match list rows that lack it too. Each value is
        // bound twice, once for that test and once for the comparison.
        const db::Row hit = c.first_row(
            "SELECT MOTIVO FROM CLIENTES_LISTA_NEGRA WHERE (? <> '' AND CUIT = ?) OR (? <> 0 AND DOC_NRO = ?)",
            {cuit, cuit, doc, doc});
        if (hit.empty()) return 0;
        std::string text = "El cliente " + std::to_string(client) + " figura en la lista negra.";
        if (!rt::clip(hit[0].text()).empty()) text += "|Motivo: " + std::string(rt::clip(hit[0].text()));
        rt::message(text, "Lista Negra", rt::Icon::Exclamation);
        return 1;
    } catch (const std::exception& e) {
        // Has to run before the message, which shows the text it leaves in the error state.
        datos::set_db_error(e, "CLIENTES_LISTA_NEGRA");
        rt::message("Error al verificar la lista negra: " + rt::error_state().file_text, "Error", rt::Icon::Stop);
        return rt::error_code();
    }
}
