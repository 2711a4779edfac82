/*
 * Reads a text file with one client per line and marks or unmarks those clients in the clients
 * set, either in memory or in the tag table. mark_clients_from_file decodes the text, splits it
 * into lines and resolves them against Clientes: numeric ids in batches, external codes one query
 * at a time. It hands back a count of clients taken, a count of lines skipped and an error code
 * with its text. FileMarker is the window around it, and one boolean given at construction selects
 * its layout, its tag store and whether external codes are offered.
 */
#include "client_selection/mass/text_marking.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "client_selection/multi_selects/client_multi_select.h"
#include "core/frame/frame.h"
#include "core/services/trace.h"
#include "core/services/user_vars.h"
#include "outside/datos/tables/clients.h"
#include "outside/db/connection.h"
#include "reference/families/query_list_window.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace client_selection {

namespace {

constexpr std::size_t kLineChars = 80;      // the text-file table's record
constexpr std::size_t kExternalChars = 14;  // CLI:ID_CLIENTE_EXTERNO

// The lead byte gives the sequence length, and the bytes after it must have the form 10xxxxxx.
// This tells the two encodings apart: a Latin-1 "ño" is F1 6F, F1 announces four bytes, and 6F is
// no continuation byte, so the text is refused. A sequence cut off by the end of the text is
// refused too.
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The file's text in UTF-8: its byte-order mark dropped, or read as Latin-1 when it is not UTF-8.
std::string as_utf8(std::string bytes) {
    // Left in place, the mark would stick to the first line and its id would no longer be all
    // digits.
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (valid_utf8(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    // The loop variable is unsigned so that bytes from 0x80 up keep their Latin-1 value, which is
    // also their code point, instead of turning negative.
    for (unsigned char c : bytes) rt::append_utf8(out, c);
    return out;
}

// A client id: digits, blanks around them allowed, within a LONG.
bool read_id(std::string_view text, std::int32_t& id) {
    // Expects text already trimmed by the caller. An empty text, a zero, trailing characters or a
    // number above 2147483647 all give false, while leading zeros pass: "0012" reads as 12. On
    // false, id may still have been written, so use it only after true.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size() && id > 0 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// The same path serves marking and unmarking; only the final tag calls differ. A non-zero rc comes
// with an error text, and the counts are then not a result to show. An empty file is no error: it
// gives zero counted and zero skipped.
FileMarking mark_clients_from_file(const std::string& path, LineKey by, datos::TagStore store, bool mark,
                                   void (*progress)(std::string_view, void*), void* data) {
    FileMarking out;
    if (rt::clip(path).empty()) {
        out.rc = 1;
        out.error = "Debe indicar el archivo.";
        return out;
    }
    // Binary mode leaves the bytes as stored, so the carriage return of a Windows line end is
    // removed by hand in the line loop.
    std::ifstream in(std::string(rt::clip(path)), std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        out.rc = 1;
        out.error = "No se pudo leer el archivo " + std::string(rt::clip(path)) + ": " + std::strerror(errno);
        return out;
    }
    const std::string text = as_utf8(std::move(bytes));

    // Ids are looked up a batch of lines at a time, and a batch's table marks go in one
    // statement; lines keep their order, and each line still counts once, found or skipped.
    constexpr std::size_t kBatchLines = 500;
    std::vector<std::int32_t> ids;   // the memory set takes them once the whole file is read
    std::vector<std::int32_t> batch;
    datos::TagRun run;
    try {
        db::Connection& c = db::thread_connection();
        // Both lookup paths pass through here for each client found, so progress, the count and
        // the pending memory ids stay in step.
        auto take = [&](std::int32_t found, std::string_view name) {
            if (progress) progress(rt::clip(name), data);
            if (store == datos::TagStore::Ptrm) ids.push_back(found);
            ++out.counted;
        };
        // Resolves the waiting ids with one query, then empties the batch. The result is false
        // only when the table marks could not be written; an empty batch is a success.
        auto flush = [&] {
            if (batch.empty()) return true;
            db::Params keys;
            keys.reserve(batch.size());
            for (std::int32_t id : batch) keys.emplace_back(std::in_place_type<std::int64_t>, id);
            const std::string in = " WHERE ID_CLIENTE IN (" + reference::placeholders(keys.size()) + ")";
            std::unordered_map<std::int32_t, std::string> names;
            auto rows = c.query("SELECT ID_CLIENTE, RAZON_SOCIAL FROM Clientes" + in, keys);
            while (rows->next()) names.emplace(static_cast<std::int32_t>(rows->column(0).integer()), rows->column(1).text());
            db::Params marked;
            // Walks the batch rather than the query's rows, because the rows come in no set order
            // and hold a repeated id once. An id listed twice in the file is therefore counted
            // twice.
            for (std::int32_t id : batch) {
                const auto it = names.find(id);
                if (it == names.end()) {
                    ++out.skipped;
                    continue;
                }
                take(id, it->second);
                marked.emplace_back(std::in_place_type<std::int64_t>, id);
            }
            batch.clear();
            if (store == datos::TagStore::Ptrm || marked.empty()) return true;
            return datos::mark_selected(datos::TagStore::File, kClientsSet,
                                        "SELECT ID_CLIENTE FROM Clientes WHERE ID_CLIENTE IN (" +
                                            reference::placeholders(marked.size()) + ")",
                                        "ID_CLIENTE", marked, mark) == 0;
        };
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string_view line(text.data() + pos, end - pos);
            // When the last line has no newline, end is the text size and pos goes one past it,
            // which ends the loop.
            pos = end + 1;
            if (line.ends_with('\r')) line.remove_suffix(1);
            const std::string_view value = rt::clip(rt::trim_left(line));
            if (value.empty()) continue;   // a blank line names nothing: not a skipped client
            std::int32_t id = 0;
            // A line too long for its record, or one that is no code, is never cut into another code.
            const bool fits = rt::char_count(line) <= kLineChars;
            // The length is measured on the line before trimming, so blanks count towards the
            // limit. "123;Name" is not all digits and falls through to be skipped.
            if (by == LineKey::Id && fits && read_id(value, id)) {
                if (mark) Dbg_Traza(std::to_string(id));
                batch.push_back(id);
                // With 1200 valid ids, this flushes after 500 and after 1000, and the last 200
                // wait for the flush after the loop.
                if (batch.size() == kBatchLines && !flush()) break;
                continue;
            }
            // In id mode, whatever gets this far was not a usable id, so it is skipped without a
            // query.
            if (by != LineKey::ExternalCode || !fits || rt::char_count(value) > kExternalChars) {
                ++out.skipped;
                continue;
            }
            // External codes compare as the server's collation does: looked up one by one.
            auto row = c.query("SELECT ID_CLIENTE, RAZON_SOCIAL FROM Clientes WHERE ID_CLIENTE_EXTERNO = ?",
                               {std::string(value)});
            // Only the first row is read, so one line never takes more than one client.
            if (!row->next()) {
                ++out.skipped;
                continue;
            }
            const auto found = static_cast<std::int32_t>(row->column(0).integer());
            take(found, row->column(1).text());
            if (store == datos::TagStore::Ptrm) continue;
            if (mark) SETTAG_(kClientsSet, found, std::to_string(found));
            else CLRTAG_(kClientsSet, found);
        }
        // Sends the last partial batch. After a failed flush the batch is already empty, so
        // nothing is sent again.
        flush();
    } catch (const std::exception& e) {
        out.rc = 1;
        out.error = std::string("No se pudieron leer los clientes: ") + e.what();
        return out;
    }
    if (run.end() != 0) {
        out.rc = 1;
        out.error = "No se pudieron guardar las marcas: " + rt::error_state().file_text;
        return out;
    }
    // ids is filled only for the memory store, so this does nothing for the table. Coming after
    // every error return, it leaves the memory set untouched when reading or lookup fails.
    for (std::int32_t id : ids) mark ? SETTAG_PTRM(kClientsSet, id) : CLRTAG_PTRM(kClientsSet, id);
    return out;
}

}  // namespace client_selection

namespace {

using client_selection::LineKey;

constexpr char kTagFileProcedure[] = "Clientes:Marcar_TagFile:Text";

rt::WindowDecl window(bool by_code_too) {
    rt::WindowDecl w;
    w.label = by_code_too ? "CLIENTES:MARCAR_TAGFILE:TEXT$WINDOW" : "CLIENTES:MARCAR:TEXT$WINDOW";
    w.title = "Marcar Clientes desde Archivo de Texto";
    w.width = 300;
    w.height = 110;
    w.controls = {
        rt::prompt("?LOC:ARCH:PROMPT", "Archivo:"),
        rt::entry("?LOC:ARCH").with_use("LOC:ARCH").with_picture("@s255"),
        rt::button("?LOOKUPFILE", "").with_icon("lookup.ico"),
        rt::string_ctl("?STRING1", by_code_too ? "Formato: una línea por cada cliente."
                                               : "Formato: una linea por cada codigo de cliente."),
    };
    // The second radio is the external code, which run() recognises as format 2.
    if (by_code_too)
        w.controls.push_back(rt::option("?LOC:FORMATO", "").with_use("LOC:Formato").with(
            {rt::radio("?LOC:FORMATO:RADIO1", "Cod. Cliente"), rt::radio("?LOC:FORMATO:RADIO2", "Cod. Cliente Externo")}));
    // Elements of a braced list are const, so each is copied into c and the copy is moved into the
    // window.
    for (rt::ControlDecl c : {rt::string_ctl("?MENSAJE", "").with_use("LOC:MENSAJE").with_picture("@s100"),
                              rt::button("?MARCAR", "Marcar"), rt::button("?DESMARCAR", "DesMarcar"),
                              rt::button("?CLOSE", "Salir")})
        w.controls.push_back(std::move(c));
    return w;
}

const rt::Lazy<rt::WindowDecl> kMemoryWindow([] { return window(false); });
const rt::Lazy<rt::WindowDecl> kTableWindow([] { return window(true); });

const rt::Lazy<core::FrameDesc> kMemory([] { return core::FrameDesc{
    .procedure = "Clientes:Marcar:Text", .window = &kMemoryWindow, .close_button = "?CLOSE",
    .first_field = "?LOC:ARCH", .tables = {&Clientes}, .enter_as_tab = true,
}; });
const rt::Lazy<core::FrameDesc> kTable([] { return core::FrameDesc{
    .procedure = kTagFileProcedure, .window = &kTableWindow, .close_button = "?CLOSE",
    .first_field = "?LOC:ARCH", .tables = {&Clientes}, .enter_as_tab = true,
}; });

class FileMarker final : public core::ProcedureFrame {
public:
    explicit FileMarker(bool table) : ProcedureFrame(table ? *kTable : *kMemory), table_(table) {}

    int TakeAccepted() override {
        // The base class handles the event first, and its result is returned whatever the buttons
        // do.
        const int rc = ProcedureFrame::TakeAccepted();
        const rt::Control* c = procedure_window().control(field());
        if (!c || field() == 0) return rc;
        if (c->label == "?LOOKUPFILE") choose_file();
        else if (c->label == "?MARCAR") run(true);
        else if (c->label == "?DESMARCAR") run(false);
        return rc;
    }

protected:
    int OwnInit() override {
        if (table_) {
            format_ = static_cast<int>(rt::Value(std::string(rt::clip(UsuarioVar_Leer(1, 0, kTagFileProcedure, "Loc:Formato")))).integer());
            // Anything but 2, including a variable never saved, falls back to the client id.
            if (format_ != 2) format_ = 1;
        }
        const int rc = ProcedureFrame::OwnInit();
        procedure_window().bind("LOC:ARCH", &arch_use_);
        procedure_window().bind("LOC:MENSAJE", &message_use_);
        // Only the table window has a control using LOC:Formato.
        if (table_) procedure_window().bind("LOC:Formato", &format_use_);
        return rc;
    }
    void BeforeKill() override {
        // Stores "1" or "2", which OwnInit reads back the next time the table window opens.
        if (table_) UsuarioVar_Grabar(1, 0, kTagFileProcedure, "Loc:Formato", std::to_string(format_));
    }

private:
    void choose_file() {
        Update();
        const auto chosen = rt::ask_file(
            {.title = "Elegir Archivo", .file = arch_, .filter = "Archivo de Texto|*.txt|Archivo CSV|*.csv|Todos los Archivos|*.*"});
        // With no file chosen, the path already entered stays.
        if (chosen) arch_ = *chosen;
        procedure_window().display();
    }

    // Static because the progress parameter is a plain function pointer; run() passes the object
    // itself as data.
    static void show(std::string_view name, void* self) {
        auto* w = static_cast<FileMarker*>(self);
        w->message_ = std::string(name);
        // Redrawn now and then: a file of many clients is not held up by its progress line.
        if (++w->shown_ % 256 == 1) w->procedure_window().display();
    }

    void run(bool mark) {
        Update();
        rt::Window& w = procedure_window();
        shown_ = 0;
        const client_selection::FileMarking r = client_selection::mark_clients_from_file(
            arch_, table_ && format_ == 2 ? LineKey::ExternalCode : LineKey::Id,
            table_ ? datos::TagStore::File : datos::TagStore::Ptrm, mark, &FileMarker::show, this);
        // Removes the last client name before the outcome is shown, on success and on error alike.
        message_.clear();
        w.display();
        if (r.rc != 0) {
            rt::message(r.error, "Error", rt::Icon::Stop, rt::kButtonOk);
            return;
        }
        std::string text = std::string(mark ? "Se marcaron " : "Se desmarcaron ") + std::to_string(r.counted) + " registros.";
        // Blank lines are in neither figure: with client 12 on record, the lines "12", "" and
        // "abc" report one marked and one skipped.
        if (r.skipped > 0) text += "|Líneas salteadas (sin cliente con ese código): " + std::to_string(r.skipped);
        rt::message(text, "Resultado");
    }

    // Fixed for the window's life: it must agree with the frame chosen in the constructor, since
    // binding, saving and the tag store all depend on it.
    bool table_;
    std::string arch_;
    rt::VarUse<std::string> arch_use_{arch_};
    std::string message_;
    rt::VarUse<std::string> message_use_{message_};
    int format_ = 1;
    rt::VarUse<int> format_use_{format_};
    long long shown_ = 0;
};

}  // namespace

void Clientes_Marcar_Text() { core::run_window_procedure<FileMarker>(false); }
void Clientes_Marcar_TagFile_Text() { core::run_window_procedure<FileMarker>(true); }
