/*
 * Shows clients in a single list without tabs and narrows it by a typed text, a card or a document
 * reader. The ticks, kept per user, say which columns a typed text is looked for in and whether
 * active or inactive clients are listed. Function keys are turned into button presses,
 * TakeAccepted sends each button to its search, and the searches build an SQL condition with bound
 * parameters that show hands to the view. A typed search goes through restriction_and_activity and
 * apply, while the readers go through reader_filter and leave the activity ticks aside. The reader
 * functions can be replaced through set_client_readers.
 */
#include "client_selection/pickers/simple_picker.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>

#include "client_selection/restriction.h"
#include "clients/query_lists/query_lists.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/globals.h"
#include "outside/datos/readers.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/lazy.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"
#include "reference/families/select_browse.h"

namespace client_selection {

namespace {

constexpr std::string_view kProcedure = "Clientes:Elegir:Simple";
// credential_search appends the name of its embed to this prefix and puts the result before its
// trace lines.
constexpr std::string_view kReaderTrace = "APP: MOLTRA.APP. Proc: Clientes:Elegir:Simple. Embed: ";
// The document number is a DECIMAL(11,0).
constexpr std::size_t kDocumentDigits = 11;

// The ticks, in the window's order, each stored for the user under its own name.
struct Tick {
    // One name serves three ends: the stored user value, the variable behind the check box and,
    // with "?" in front, the control's label. search() and restriction_and_activity() repeat it as
    // a literal, so a renaming must reach them too.
    const char* name;
    const char* caption;
    // Set when the window opens and no tick at all is on.
    bool first_use;
};
constexpr std::array<Tick, 13> kTicks{{
    {"Loc:RazonSocial", "Razón Social", true},
    {"Loc:Activos", "Activos", true},
    {"Loc:TelMovil", "Tel. Móvil", false},
    {"Loc:Codigo", "Código", true},
    {"Loc:Email", "E-mail", false},
    {"Loc:NombreFant", "Nombre de Fantasía", true},
    {"Loc:InActivo", "No Activos", false},
    {"Loc:Tel", "Otros Telefonos", false},
    {"Loc:CodigoAnt", "Código Anterior", true},
    {"Loc:Cuit", "Cuit", false},
    {"Loc:Dir", "Dirección", false},
    {"Loc:DirCob", "Dirección Cobranza", false},
    {"Loc:NroDoc", "Nro. Documento", true},
}};

std::mutex readers_mutex;
ClientReaders readers;

// Hands out a copy, so that the lock is released before a reader runs; a long wait for a card then
// does not block set_client_readers.
ClientReaders current_readers() {
    std::lock_guard lock(readers_mutex);
    return readers;
}

rt::WindowDecl simple_window() {
    rt::WindowDecl d{.label = "CLIENTES$ELEGIR$SIMPLE", .title = "Elegir un Cliente", .icon = {}, .mdi = true,
                     .resizable = true, .width = 600, .height = 300, .controls = {}};
    auto& c = d.controls;
    c.push_back(rt::prompt("", "[F2] - Ingresar Dato a Buscar:").at(5, 6, 110, 10));
    c.push_back(rt::entry("?Loc:Dato").with_use("Loc:Dato").with_picture("@s255").at(118, 5, 300, 12));
    c.push_back(rt::button("?Buscar", "[F5] - Buscar").at(425, 4, 80, 14));
    c.push_back(rt::prompt("", "Buscar el Dato en:").at(5, 22, 110, 10));
    // Five ticks to a row. The last, index 12, falls in column 2 of row 2, at x 235 and y 58, and
    // ends at 68, just above the buttons at 74; a fourth row would overlap them.
    for (std::size_t i = 0; i < kTicks.size(); ++i) {
        const int col = static_cast<int>(i % 5), row = static_cast<int>(i / 5);
        c.push_back(rt::check(std::string("?") + kTicks[i].name, kTicks[i].caption)
                        .with_use(kTicks[i].name)
                        .at(5 + col * 115, 34 + row * 12, 110, 10));
    }
    c.push_back(rt::button("?BuscarCredencial", "[F3] - Buscar con Credencial").at(5, 74, 130, 14));
    c.push_back(rt::button("?Lector2D", "[F7] - Buscar con Lector 2D").at(140, 74, 130, 14));
    c.push_back(rt::button("?ChipCredencial", "[F11] - Buscar por Chip Credencial").at(275, 74, 140, 14));
    c.push_back(rt::prompt("", "[F8] - Clientes:").at(5, 94, 110, 10));
    c.push_back(rt::list("?List")
                    .with_format("25C(2)|_M~Activo~I@s1@40R(2)|_M~Código~C(0)@n-10@120L(2)|_M~Razón Social~@s100@"
                                 "100L(2)|_M~Nombre Fantasía~@s100@80L(2)|_M~Grupo~@s30@80L(2)|_M~Tipo Cliente~@s50@"
                                 "60L(2)|_M~Código Anterior~@s14@55L(2)|_M~Cuit~@s13@20L(2)|_M~Iva~@s3@"
                                 "100L(2)|_M~Direccion~@s100@60L(2)|_M~Telefono~@s40@70L(2)|_M~Documento~@s20@"
                                 "45L(2)|_M~Fecha Nac.~@d6b@60L(2)|_M~Tel. Móvil~@s30@")
                    .at(5, 106, 590, 168));
    c.push_back(rt::button("?VerReferenciados", "[F6] - Ver Clientes Referenciados").at(5, 280, 140, 14));
    c.push_back(rt::string_ctl("?UltimaCuota", "Última Cuota Paga:").at(155, 283, 150, 10));
    c.push_back(rt::button("?Elegir", " [F10] - &Elegir").at(420, 280, 85, 14));
    c.push_back(rt::button("?Cancelar", "[Esc] - Cancelar").at(510, 280, 85, 14));
    return d;
}

const rt::Lazy<rt::WindowDecl> kSimpleWindow([] { return simple_window(); });

// Accepts one leading minus, one point and at least one digit: "-5", "12." and ".5" are numbers,
// while "", "-", "." and "1.2.3" are not. search() chooses the columns by this answer.
bool is_number(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    bool digit = false, point = false;
    for (char ch : s) {
        if (ch >= '0' && ch <= '9') digit = true;
        else if (ch == '.' && !point) point = true;
        else return false;
    }
    return digit;
}

// The whole number the text reads as, when it has at most `digits` digits (and no fraction):
// a longer one is no id of anyone and must not wrap round to another.
std::optional<std::int64_t> whole_number(std::string_view s, std::size_t digits) {
    // Expects text that is_number has accepted, because the result of from_chars is not looked at.
    const bool minus = !s.empty() && s.front() == '-';
    if (minus) s.remove_prefix(1);
    if (const std::size_t point = s.find('.'); point != std::string_view::npos) {
        // A fraction of zeros is dropped, so "12.00" reads as 12, while "12.5" gives nothing.
        if (s.substr(point + 1).find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        s = s.substr(0, point);
    }
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    // Leading zeros are gone by now, so "0000000000012" counts as two digits. Text such as ".0"
    // has nothing left before the point and gives no number.
    if (s.empty() || s.size() > digits) return std::nullopt;
    std::int64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return minus ? -n : n;
}

std::optional<std::int64_t> client_id(std::string_view s) {
    const auto n = whole_number(s, 10);
    // Ten digits can still exceed the 32-bit id: 2147483647 passes, 2147483648 gives nothing.
    if (!n || *n > std::numeric_limits<std::int32_t>::max() || *n < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return n;
}

std::string without_dashes(std::string_view s) {
    std::string out;
    for (char ch : s)
        if (ch != '-') out += ch;
    return out;
}

// The CUIT as its picture shows it: two digits, dash, eight digits, dash, one digit.
std::string cuit_text(std::string_view stored) {
    // "20123456789" becomes "20-12345678-9". Dashes already stored are removed first, so both
    // forms of storage look the same; a value without exactly eleven characters left is shown as
    // stored.
    const std::string digits = without_dashes(rt::clip(stored));
    if (digits.size() != 11) return std::string(rt::clip(stored));
    return digits.substr(0, 2) + "-" + digits.substr(2, 8) + "-" + digits.substr(10);
}

// Parameters are appended in the same order as their "?" marks in the text, the order in which
// they are bound. The OR chain carries no parentheses of its own; apply adds them.
void add_or(reference::SqlCondition& to, std::string text, db::Params params) {
    if (!to.text.empty()) to.text += " OR ";
    to.text += text;
    to.params.insert(to.params.end(), params.begin(), params.end());
}

}  // namespace

// An empty function in any of the three places brings the built-in reader back for it.
void set_client_readers(ClientReaders r) {
    std::lock_guard lock(readers_mutex);
    readers = std::move(r);
}

std::string read_chip_card() {
    const ClientReaders r = current_readers();
    return r.chip ? r.chip() : CRENDECIAL_MIFARE_BUSCAR();
}

std::string read_credential() {
    const ClientReaders r = current_readers();
    return r.credential ? r.credential() : CREDENCIAL_LEER();
}

// Returns 0 when a number was read into the field; document_search takes any other value as
// nothing to look for.
std::uint8_t read_document(datos::Field& number) {
    const ClientReaders r = current_readers();
    return r.document ? r.document(number) : DOC_LECTOR2D(number);
}

namespace {

class SimplePicker final : public reference::SelectBrowse {
public:
    explicit SimplePicker(const reference::SelectBrowseDesc& desc) : SelectBrowse(desc) {}

    // The "Grupo" column of the row in the buffer.
    std::string group_text() {
        // Works on the CLI: buffer, so it is right only while the row's record is loaded there.
        const std::int32_t id = CLI.ID_CLIENTE;
        if (id == 0 || id == 1) return {};
        const long n = FORMULA_CANT_PER(rt::today());
        // A negative count means that the query failed; zero is a real answer, handled below.
        if (n < 0) {
            // Said once a window: the column stays empty on every row of a count that cannot run.
            if (!group_failed_)
                rt::message("No se pudo contar el grupo del cliente.\n" + rt::error_state().file_text, "Error",
                            rt::Icon::Stop, rt::kButtonOk);
            group_failed_ = true;
            return {};
        }
        // A client with a reference holder is an INTEGRANTE whatever the count. Without one, a
        // count of 1 gives "INDIVIDUAL", 3 gives "TITULAR (3)" and 0 gives "TITULAR (0) NO
        // ACTIVO/S".
        std::string text = CLI.ID_CLIENTE_REF != 0 ? "INTEGRANTE (" + std::to_string(n) + ")"
                           : n == 1                ? std::string("INDIVIDUAL")
                                                   : "TITULAR (" + std::to_string(n) + ")";
        if (n == 0) text = std::string(rt::clip(text)) + " NO ACTIVO/S";
        // The column's picture is @s30.
        return text.substr(0, 30);
    }

    // Runs on every new selection through on_new_selection in kSimple. A date in March 2024 reads
    // "03/2024"; a year of 0 means no date and leaves the caption without a value.
    void show_last_fee() {
        rt::Control* c = procedure_window().find("?UltimaCuota");
        if (!c) return;
        const rt::Ymd d = rt::ymd_of(CLI.ULT_CUOTA_PAGA_D);
        char when[16] = "";
        if (d.year) std::snprintf(when, sizeof when, "%02d/%04d", d.month, d.year);
        c->text = std::string("Última Cuota Paga: ") + when;
        procedure_window().refresh();
    }

protected:
    int OwnInit() override {
        const int rc = SelectBrowse::OwnInit();
        // Ties the entry to dato_ once the base has started well, so search() finds the typed text
        // there.
        if (rc == classlib::kLevelBenign) procedure_window().bind("Loc:Dato", &dato_use_);
        return rc;
    }

    // Brings the stored ticks to 1 or 0 and, if none is on, sets the six first-use ones. A user
    // whose stored ticks are all off therefore gets the defaults again, just like a new one.
    void BeforeInit() override {
        SelectBrowse::BeforeInit();
        bool any = false;
        for (const Tick& t : kTicks) {
            tick(t.name, ticked(t.name));   // stored as 1 or 0 from now on
            any = any || ticked(t.name);
        }
        if (!any)
            for (const Tick& t : kTicks)
                if (t.first_use) tick(t.name, true);
        Dbg_Traza("Cargo los tildes");
    }

    void ConfigureBrowse() override {
        BrowseList.Popup().SetTranslator(&Translator);
        BrowseList.AddSortOrder(nullptr, CLI_PORRAZON);
        // Fifteen fields feed fourteen columns: this empty text and the icon number after it both
        // belong to "Activo".
        BrowseList.AddField("Loc:ActivoTexto", [] { return rt::Value(std::string()); });
        // Icon 1 stands for ACTIVO equal to 1, icon 2 for any other value.
        BrowseList.AddField("Loc:Ico", [] { return rt::Value(CLI.ACTIVO == 1 ? 1LL : 2LL); });
        BrowseList.AddField(CLI.ID_CLIENTE);
        BrowseList.AddField(CLI.RAZON_SOCIAL);
        BrowseList.AddField(CLI.NOMBRE_FANTASIA);
        BrowseList.AddField("Loc:Titular", [this] { return rt::Value(group_text()); });
        BrowseList.AddField(CLIT.DESCRIPCION);
        BrowseList.AddField(CLI.ID_CLIENTE_EXTERNO);
        BrowseList.AddField("Loc:Cuit", [] { return rt::Value(cuit_text(CLI.CUIT.get().text())); });
        BrowseList.AddField(CLI.ID_IVA);
        BrowseList.AddField(CLI.DIRECCION);
        BrowseList.AddField(CLI.TELEFONO);
        BrowseList.AddField("Loc:Documento", [] {
            // A double holds every whole number of eleven digits exactly, so the cast below loses
            // nothing. A number of 0 shows the document type alone.
            const double n = CLI.DOC_NRO;
            return rt::Value(std::string(rt::clip(CLI.ID_TIPO_DOC.get().text())) + " " +
                             (n == 0 ? std::string() : std::to_string(static_cast<long long>(n))));
        });
        BrowseList.AddField(CLI.FECHA_NAC_D);
        BrowseList.AddField(CLI.TEL_MOVIL);
    }

    void AddToolbarTargets() override {
        SelectBrowse::AddToolbarTargets();
        rt::Window& w = procedure_window();
        for (int key : {rt::F2Key, rt::F3Key, rt::F5Key, rt::F6Key, rt::F7Key, rt::F8Key, rt::F10Key, rt::F11Key}) w.alert(key);
        // With the parameter at 0 the fee text is hidden but stays in the window, so show_last_fee
        // still finds it and writes to it.
        if (rt::Control* c = w.find("?UltimaCuota")) c->hidden = XPARAM.Get("Fam_CuotasSoc").integer() == 0;
        // The first filter of the list: restriction_ must be filled before apply reads it. With no
        // restriction and both activity states ticked, apply leaves the view untouched.
        restriction_and_activity();
        apply({});
    }

    int TakeWindowEvent() override {
        const rt::Event& e = event();
        if (e.event == rt::event::AlertKey) {
            rt::Window& w = procedure_window();
            // Gives 0 for a label that is not in the window; TakeAccepted does nothing of its own
            // for field 0.
            auto to = [&](std::string_view label) {
                if (const rt::Control* c = w.find(label)) return c->number;
                return 0;
            };
            switch (e.keycode) {
            case rt::F2Key: w.select(to("?Loc:Dato")); return classlib::kLevelNotify;
            case rt::F8Key: w.select(list_control()); return classlib::kLevelNotify;
            // Posting Accepted, here and for the keys below, sends the key down the same path as a
            // click on the button.
            case rt::F5Key: w.post(rt::event::Accepted, to("?Buscar")); return classlib::kLevelNotify;
            case rt::F3Key: w.post(rt::event::Accepted, to("?BuscarCredencial")); return classlib::kLevelNotify;
            case rt::F7Key: w.post(rt::event::Accepted, to("?Lector2D")); return classlib::kLevelNotify;
            case rt::F11Key: w.post(rt::event::Accepted, to("?ChipCredencial")); return classlib::kLevelNotify;
            case rt::F6Key: w.post(rt::event::Accepted, to("?VerReferenciados")); return classlib::kLevelNotify;
            case rt::F10Key: w.post(rt::event::Accepted, to("?Elegir")); return classlib::kLevelNotify;
            default: break;
            }
        }
        return SelectBrowse::TakeWindowEvent();
    }

    int TakeAccepted() override {
        // The base handles the event first, and its result is returned whatever the search then
        // does. "?Elegir" and "?Cancelar" have no branch here and are left to it.
        const int rc = SelectBrowse::TakeAccepted();
        const rt::Control* c = procedure_window().control(field());
        if (!c || field() == 0) return rc;
        const std::string label = rt::upper(c->label);
        if (label == "?BUSCAR") {
            Update();
            search();
        } else if (label == "?BUSCARCREDENCIAL") {
            Update();
            credential_search("Credencial(Accepted)", read_chip_card);
        } else if (label == "?CHIPCREDENCIAL") {
            Update();
            credential_search("btnLeerChipCredencial(Accepted)", read_credential);
        } else if (label == "?LECTOR2D") {
            Update();
            document_search();
        } else if (label == "?VERREFERENCIADOS") {
            Update();
            Clientes_GruposReferencia_Ver(0);
            procedure_window().display();
        }
        return rc;
    }

private:
    // Lets the entry read and write dato_ directly. The cut at 255 matches the entry's @s255
    // picture.
    class DatoUse final : public rt::Use {
    public:
        explicit DatoUse(std::string& s) : s_(s) {}
        rt::Value get() const override { return rt::Value(s_); }
        void set(const rt::Value& v) override { s_ = v.text().substr(0, 255); }

    private:
        std::string& s_;
    };

    // The stored value may be text with trailing blanks, so it is clipped before it is read as a
    // number. A name without a stored value counts as off.
    bool ticked(std::string_view name) {
        const rt::Value* v = local(name);
        return v && rt::Value(std::string(rt::clip(v->text()))).integer() != 0;
    }
    void tick(std::string_view name, bool on) {
        if (rt::Value* v = local(name)) *v = rt::Value(on ? 1LL : 0LL);
    }

    void restriction_and_activity() {
        Dbg_Traza("Ingreso a Filtro Inicial......");
        // Starts afresh on each call, so activity conditions from earlier searches do not pile up.
        restriction_ = RestriccionClientes("A");
        bool active = ticked("Loc:Activos"), inactive = ticked("Loc:InActivo");
        // With neither state ticked the list would have to be empty; both are ticked instead,
        // which means no condition on activity.
        if (!active && !inactive) {
            tick("Loc:Activos", true);
            tick("Loc:InActivo", true);
            active = inactive = true;
        }
        // One state alone needs a condition. ISNULL makes a client without a value count as
        // inactive, so each client falls under exactly one of the two ticks.
        if (active != inactive)
            join_condition(restriction_, {active ? "ISNULL(A.Activo,0) = 1" : "ISNULL(A.Activo,0) = 0", {}});
        Dbg_Traza("Fin de Filtro inicial, filtro: " + restriction_.text);
    }

    void search() {
        restriction_and_activity();
        Dbg_Traza("Incio de Filtrar ................");
        reference::SqlCondition conditions;
        const std::string text(rt::clip(dato_));
        if (text.empty()) {
            Dbg_Traza("Fin de Filtrar ......sin datos para filtrar..........");
            // An emptied search shows the restriction alone, or every client: never the last search.
            apply({}, true);
            return;
        }
        // Number or text decides which ticked columns are searched. With the first-use ticks,
        // "1234" gives "A.Id_Cliente_Externo LIKE ? OR A.Id_Cliente = ? OR A.Doc_Nro = ?", bound
        // to "%1234%", 1234 and 1234. A CUIT typed with dashes is no number here, which is why its
        // test below starts again from the bare digits.
        const bool number = is_number(text);
        const std::string pattern = "%" + text + "%";
        auto like = [&](const char* tick_name, bool when, std::initializer_list<const char*> columns) {
            if (!when || !ticked(tick_name)) return;
            for (const char* column : columns) add_or(conditions, std::string(column) + " LIKE ?", {pattern});
        };
        like("Loc:Email", !number, {"A.Email", "A.Email_Cob", "A.Email_Web"});
        like("Loc:RazonSocial", !number, {"A.Razon_Social"});
        like("Loc:NombreFant", !number, {"A.Nombre_Fantasia"});
        like("Loc:CodigoAnt", true, {"A.Id_Cliente_Externo"});
        like("Loc:Tel", number, {"A.Telefono"});
        like("Loc:Dir", !number, {"A.Direccion"});
        like("Loc:DirCob", !number, {"A.Direccion_Cob"});
        like("Loc:TelMovil", number, {"A.Tel_Movil"});
        // A CUIT is found as it is shown, with its dashes, or as its digits alone.
        if (const std::string digits = without_dashes(text); ticked("Loc:Cuit") && digits.find('-') == std::string::npos &&
                                                             is_number(digits) && digits.find('.') == std::string::npos)
            add_or(conditions, "REPLACE(A.Cuit,'-','') LIKE ?", {"%" + digits + "%"});
        // An id out of range adds no condition, and the other ticked columns still count.
        if (number && ticked("Loc:Codigo"))
            if (const auto id = client_id(text)) add_or(conditions, "A.Id_Cliente = ?", {*id});
        if (number && ticked("Loc:NroDoc"))
            if (const auto doc = whole_number(text, kDocumentDigits)) add_or(conditions, "A.Doc_Nro = ?", {*doc});
        Dbg_Traza("Fin de Filtrar ....." + conditions.text);
        apply(conditions);
    }

    // The list's whole SQL filter: the restriction and activity, then the search in parentheses.
    void apply(const reference::SqlCondition& conditions, bool cleared = false) {
        // The search is a chain of ORs, so without parentheses its later terms would escape the
        // restriction. filter_ starts as a copy, which keeps restriction_ free of search terms.
        if (!restriction_.text.empty() && !conditions.text.empty()) {
            filter_ = restriction_;
            join_condition(filter_, {"(" + conditions.text + ")", conditions.params});
        } else if (!restriction_.text.empty()) {
            filter_ = restriction_;
        } else if (!conditions.text.empty()) {
            filter_ = conditions;
        } else if (cleared) {
            filter_ = {};
        }
        Dbg_Traza("Filtro a aplicar: " + filter_.text);
        // An empty filter reaches the view only when cleared is set; that is how an emptied search
        // removes the previous condition.
        if (!filter_.text.empty() || cleared) show(filter_);
        focus_first_row();
    }

    void show(const reference::SqlCondition& condition) {
        // The filter has to be in place before the queue is reset, since the reset reloads the
        // rows under it.
        BrowseList.ViewOf().SetSQLFilter(condition.text, condition.params);
        BrowseList.ResetQueue(classlib::kResetDone);
    }

    void focus_first_row() {
        rt::Window& w = procedure_window();
        w.select(list_control());
        if (rt::Control* list = w.control(list_control()); list && !list->rows.empty()) {
            // The row is selected by code and not by the user, so the event is posted by hand to
            // refresh what depends on the selection, such as the last fee.
            list->selected = 1;
            w.post(rt::event::NewSelection, list_control());
        }
        w.display();
    }

    void reader_filter(const reference::SqlCondition& condition) {
        // Takes the restriction anew and not restriction_, which may carry an activity condition:
        // a client found by card or document is listed even when inactive and "No Activos" is off.
        filter_ = RestriccionClientes("A");
        join_condition(filter_, condition);
        show(filter_);
        focus_first_row();
    }

    template <typename Read>
    void credential_search(const std::string& embed, Read read) {
        const std::string trace = std::string(kReaderTrace) + embed + ". ";
        Dbg_Traza(trace + "Ingreso a Procedimiento");
        const std::string value = read().substr(0, 30);
        Dbg_Traza(trace + "Loc:Credencial_Nro: " + value);
        // Without a value the list and its filter stay as they were.
        if (value.empty()) return;
        credencial_ = value;
        reader_filter({"A.Credencial_Nro = ?", {credencial_}});
        Dbg_Traza(trace + "Loc:FiltroSql: " + filter_.text);
    }

    void document_search() {
        // The reader writes into the record buffer's own DOC_NRO, so the number is taken from
        // there afterwards.
        if (read_document(CLI.DOC_NRO) != 0) return;
        const auto number = static_cast<std::int64_t>(static_cast<double>(CLI.DOC_NRO));
        // Puts the number read into the search entry as well; focus_first_row redraws the window.
        dato_ = std::to_string(number);
        reader_filter({"A.Doc_Nro = ?", {number}});
        Dbg_Traza("Filtro: " + filter_.text);
    }

    std::string dato_;
    // Holds a reference to dato_, so the two must live and die together as members of the same
    // picker.
    DatoUse dato_use_{dato_};
    std::string credencial_;
    // Lasts as long as the picker, so a failing count is reported once and not for every row.
    bool group_failed_ = false;
    // The restriction plus the activity condition, as of the last call of
    // restriction_and_activity.
    reference::SqlCondition restriction_;
    // The last complete filter, from a typed search or from a reader.
    reference::SqlCondition filter_;
};

const rt::Lazy<reference::SelectBrowseDesc> kSimple([] {
    // The hot fields include values that the code reads but no column shows as such: ACTIVO for
    // the icon, ID_CLIENTE_REF for the group and ULT_CUOTA_PAGA for the last fee.
    reference::SelectBrowseDesc d{
        .procedure = kProcedure,
        .window = &kSimpleWindow,
        .table = &Clientes,
        .joins = {&Clientes_Tipos},
        .uses = {&XRESPUESTA},
        .columns = {"CLI:ID_CLIENTE", "CLI:RAZON_SOCIAL", "CLI:NOMBRE_FANTASIA", "CLIT:DESCRIPCION",
                    "CLI:ID_CLIENTE_EXTERNO", "CLI:CUIT", "CLI:ID_IVA", "CLI:DIRECCION", "CLI:TELEFONO",
                    "CLI:ID_TIPO_DOC", "CLI:DOC_NRO", "CLI:FECHA_NAC", "CLI:TEL_MOVIL"},
        .hot_fields = {"CLI:ACTIVO", "CLI:ID_CLIENTE_REF", "CLI:ID_ZONA", "CLI:ULT_CUOTA_PAGA", "CLI:EMAIL",
                       "CLI:EMAIL_COB", "CLI:EMAIL_WEB", "CLI:ID_TIPO_CLI"},
        .sheet = {},
        .enter_as_tab = true,
    };
    // The cast holds only because this description is run with SimplePicker; another class must
    // not share it.
    d.on_new_selection = [](reference::SelectBrowse& b) { static_cast<SimplePicker&>(b).show_last_fee(); };
    // Declares each tick as a user value, the one that ticked and tick look up by name.
    for (const Tick& t : kTicks) d.user_locals.push_back({.name = t.name, .refresh = {}});
    return d;
});

}  // namespace

}  // namespace client_selection

// What belongs to one opening, such as the text and the filters, lives in SimplePicker; the ticks
// outlast it as user values.
void Clientes_Elegir_Simple() {
    core::run_window_procedure<client_selection::SimplePicker>(*client_selection::kSimple);
}
