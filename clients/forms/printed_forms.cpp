// The printed forms of one client: the form types for clients marked in tag set 703, the printings
// of the highlighted type below, and "Imprimir", which prints every marked type for the client.
#include "clients/forms/printed_forms.h"

#include <string>
#include <vector>

#include "clients/calls.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/client_links.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"

namespace resources {

using namespace rt;

// The three columns of "?LIST" are date, time and note, and show_printings must push its strings
// in that order. "?BROWSE:1" has three columns too, but kFormularios names fields for only two,
// code and description; the first is the tag mark.
const rt::Lazy<WindowDecl> CLIENTE_FORMULARIOS([] { return WindowDecl{
    .label = "CLIENTE$FORMULARIOS",
    .title = "Formularios",
    .icon = {},
    .width = 420,
    .height = 300,
    .controls = {
        control(ctl::Panel, "?Panel").at(4, 4, 412, 22).with({
            string_ctl("?CLI:ID_CLIENTE", "").with_use("CLI:ID_CLIENTE").with_picture("@n14").at(10, 10, 50, 10),
            string_ctl("?CLI:RAZON_SOCIAL", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s100").at(64, 10, 250, 10),
            string_ctl("?CLI:ID_CLIENTE_EXTERNO", "").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14").at(320, 10, 90, 10),
        }),
        list("?BROWSE:1")
            .with_format("16L(2)|_MI~Tag~C(0)@s10@40L(2)|_M~Código~C(0)@s10@150L(2)|_M~Descripción~C(0)@s100@")
            .at(4, 44, 330, 140),
        button("?IMPRIMIR", "Imprimir").with_icon("Impresora.ico").at(340, 44, 74, 18),
        list("?LIST").with_format("[56R(2)|_M@d6@32R(2)|_M@t4@]|M~Impreso~1020L(2)|_M~Nota~C(0)@s255@").at(4, 190, 410, 84),
        button("?CLOSE", "Salir").with_icon("salir.ico").at(364, 280, 50, 16),
        pickers::tag_button("?TAGONE", "&Marcar", "Tag this item").with_icon("~TAGONE.ICO").at(340, 80, 74, 14),
        pickers::tag_button("?UNTAGONE", "&Demarcar", "Untag this item").with_icon("~UNTAGONE.ICO").at(340, 96, 74, 14),
        pickers::tag_button("?TAGALL", "Marcar &Todos", "Tag all items").with_icon("~TAGALL.ICO").at(340, 112, 74, 14),
        pickers::tag_button("?UNTAGALL", "Desma&rcar Todos", "Untag all items").with_icon("~UNTAGALL.ICO").at(340, 128, 74, 14),
        entry("?FORT:DESCRIPCION").with_use("FORT:DESCRIPCION").with_picture("@s100").with_tip("Descripcion").at(4, 30, 330, 10),
    },
}; });

}  // namespace resources

namespace {

constexpr std::int32_t kSet = 703;

// The tab lists only types with Flag_Clientes = 1 and narrows them by text found anywhere in the
// description, ignoring case. The key is the form code, the same value print_marked hands to
// tags().marked, so the two must change together. Buttons left empty have no control in the
// window.
const rt::Lazy<reference::TagBrowseDesc> kFormularios([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Cliente:Formularios",
        .window = &resources::CLIENTE_FORMULARIOS,
        .table = &TAB_FORMULARIOS_TIPOS,
        .uses = {&Clientes, &Clientes_Form},
        .columns = {"FORT:ID_FORM", "FORT:DESCRIPCION"},
        .tabs = {reference::tab("Por Descripción").key(FORT_PORDESC).filter_locator("FORT:DESCRIPCION").contains()
                     .ignore_case().filter("(FORT:Flag_Clientes = 1)")},
        .list = "?BROWSE:1",
        .select = {},
        .close = "?CLOSE",
        .sheet = {},
    },
    .store = datos::TagStore::Posm,
    .set = kSet,
    .key = "FORT:ID_FORM",
    .buttons = {.tag_one = "?TAGONE", .untag_one = "?UNTAGONE", .flip_one = {}, .prev_tag = {}, .tag_all = "?TAGALL",
                .untag_all = "?UNTAGALL", .flip_all = {}, .next_tag = {}, .done = {}},
    .clear_question = "Desea borrar los registros seleccionados?",
    .untag_all_walks_list = true,
}; });

// Adds printing and the list of past printings to the tagging browse. Both work from shared
// records: CLI holds the client and FORT the type.
class Formularios final : public reference::TagBrowse {
public:
    using TagBrowse::TagBrowse;

    // The button test is stored before anything runs, since it is needed again after the base
    // class has handled the event. Printing leaves FORT on the last type printed, so Update comes
    // before show_printings, which reads the type from FORT.
    int TakeAccepted() override {
        const bool print = field() != 0 && field() == procedure_window().find("?IMPRIMIR")->number;
        if (print) print_marked();
        const int rc = TagBrowse::TakeAccepted();
        if (print) {
            Update();
            show_printings();
        }
        return rc;
    }
    // The base class goes first so that it has dealt with the event before FORT is read. Each
    // event of the list runs the query again, not just a change of row.
    int TakeFieldEvent() override {
        const int rc = TagBrowse::TakeFieldEvent();
        if (field() == list_control()) show_printings();
        return rc;
    }

protected:
    // Fills the lower list once at the start, before any list event has arrived.
    void BeforeRegistration() override {
        TagBrowse::BeforeRegistration();
        show_printings();
    }

private:
    // Every marked type, in the order the table gives them; a marked code no type has any more
    // is never met.
    void print_marked() {
        // Codes are collected first and printed afterwards because SQL_ is a single shared cursor:
        // a report that used it in mid-loop would disturb the reading. With A, B and C in the
        // table and A and C marked, two reports run. The table is read, not the browse, so a
        // marked type hidden by the locator still prints.
        std::vector<std::string> marked;
        SQL_.EXEC("SELECT ID_FORM FROM TAB_FORMULARIOS_TIPOS");
        while (SQL_.NEXT() == 0)
            if (const std::string code(rt::clip(SQL_.COL(1))); tags().marked(rt::Value(code))) marked.push_back(code);
        SQL_.CLOSE();
        for (const std::string& code : marked) {
            // The report gets no arguments, so the type has to be loaded into FORT before each
            // call.
            FORT.clear();
            FORT.ID_FORM = code;
            Access_TAB_FORMULARIOS_TIPOS.Fetch(FORT_PORID);
            clients::call("CLIENTE:FORM:RPT@F");
        }
        // Reached even when nothing was marked.
        procedure_window().close();
    }

    // The printings of the highlighted type for this client, oldest first.
    void show_printings() {
        rt::Control* list = procedure_window().find("?LIST");
        if (!list) return;
        // Cleared before the query, so a type without printings shows an empty list and not the
        // previous type's rows.
        list->rows.clear();
        SQL_.EXEC("SELECT FECHA, NOTA FROM Clientes_Form WHERE ID_CLIENTE = ? AND ID_FORM = ? ORDER BY FECHA",
                  {std::int64_t{static_cast<std::int32_t>(CLI.ID_CLIENTE)}, std::string(rt::clip(std::string_view(FORT.ID_FORM)))});
        while (SQL_.NEXT() == 0) {
            // Reset for each row so that no date or time carries over from the row before. FECHA
            // holds both in one value, which is split here into the first two columns.
            rt::Date d = 0;
            rt::Time t = 0;
            rt::datetime_from_iso(SQL_.COL(1), d, t);
            list->rows.push_back({std::string(rt::trim_left(rt::format(rt::Value(static_cast<long long>(d)), "@d6"))),
                                  std::string(rt::trim_left(rt::format(rt::Value(static_cast<long long>(t)), "@t4"))),
                                  std::string(rt::clip(SQL_.COL(2)))});
        }
        SQL_.CLOSE();
        procedure_window().refresh();
    }
};

}  // namespace

// The client is not a parameter: CLI must already hold it when this is called.
void Cliente_Formularios() { core::run_window_procedure<Formularios>(kFormularios); }
