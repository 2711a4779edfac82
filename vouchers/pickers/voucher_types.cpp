/*
 * Builds and runs the pickers of voucher types, on the table and on its aliases, with single
 * choice or marks. Windows are declared first; descriptions then tie each to a table, columns,
 * tabs and a filter, and the functions at the end run them. A caller's arguments travel with the
 * window object and are read back by position in the filter callback, which writes the SQL with a
 * parameter for each value and adds a caller's condition as text. Single pickers check the user's
 * rights as a row is chosen, except the list of kind 'E', which leaves refused types out of its
 * rows.
 */
#include "vouchers/pickers/voucher_types.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/frame/frame.h"
#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/view_manager.h"
#include "outside/datos/voucher_services.h"
#include "outside/db/connection.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/families/select_browse.h"
#include "reference/families/tag_browse.h"
#include "reference/families/tag_file_browse.h"
#include "reference/pickers/quick_window.h"

namespace resources {

namespace {

using pickers::field;
using pickers::on;
using pickers::tag_button;

constexpr char kCodeTip[] = "Nro de Tipo de Comprobante";
constexpr char kLetterToNumbering[] = "24C(2)|_M~Letra~C(0)@s1@";
constexpr char kCommits[] = "[25R(2)|_M~Stock~C(0)@n3@30R(2)|_M~Factura~C(0)@n3@](147)|_M~Compromete~";
constexpr char kKind[] = "20C(2)|_M~Tipo~C(0)@s3@";

// The description tabs of a voucher-type window, then its code tab when `by_code`.
std::vector<pickers::Tab> type_tabs(std::string_view prefix, std::string_view first, std::string_view second,
                                    std::string_view third, bool prompts) {
    // The field names are built from the prefix, so the same tabs serve the table and its aliases,
    // each bound to its own buffer.
    const std::string_view description = field(prefix, "DESCRIPCION");
    pickers::Tab a = on(first), b = on(second);
    if (prompts) {
        a.prompt("Búsqueda Rápida :");
        b.prompt("Búsqueda Rápida :");
    }
    a.entry(description, "@s100");
    b.entry(description, "@s100");
    // The builder calls above change a and b in place, so they are copied into the vector only
    // once they are complete.
    std::vector<pickers::Tab> tabs{a, b};
    // An empty `third` gives a window of two tabs. The browse descriptions further down name the
    // same tabs in the same order, so a tab added here needs its partner there.
    if (!third.empty()) tabs.push_back(on(third).entry(field(prefix, "ID_TIPO_CBTE"), "@s4", kCodeTip));
    return tabs;
}

}  // namespace

// The format's columns follow full_columns: code, description, letter, next number, numbering,
// stock, invoice, kind. The constants joined at the end supply the last three, so their order
// matters as much as the text before them.
const rt::Lazy<rt::WindowDecl> CBTT_ELEGIR_WINDOW([] { return pickers::quick_window({
    .label = "CBTT$ELEGIR",
    .title = "Elegir Tipos de Comprobantes  ",
    .format = std::string("[22C(2)|_M@s4@100L(2)|_M@s100@](168)|_M~Tipo Comprobante~") + kLetterToNumbering +
              "45R(2)|_M~Próximo Nro~C(0)@n-14@45C(2)|_M~Numeración~C(0)@s3@" + kCommits + kKind,
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = type_tabs("CBTT", "Por Descripción", "(+)", {}, true),
}); });

// The code shows as text: the codes are letters as often as digits.
const rt::Lazy<rt::WindowDecl> CBTT_EGRELEGIR_WINDOW([] { return pickers::quick_window({
    .label = "CBTT$EGRELEGIR",
    .title = "Tipos de Comprobantes     Empresa ",
    .format = std::string("[20R(2)|_M@s4@80L(2)|_M@s100@]|_M~Tipo Comprobante~") + kLetterToNumbering +
              "50R(2)|_M~Próximo Nro~C(0)@n-14@64R(2)|_M~Tipo Numeracion~C(0)@s3@" + kCommits + kKind,
    .close_text = "Salir",
    .tabs = type_tabs("CBTT", "Por Descripción", "(+)", {}, true),
}); });

// This is the one filtered window with a code tab; kConFiltro adds the matching third tab to its
// description. "Suc. Nro." stands fourth, where `filtered` puts the branch's number.
const rt::Lazy<rt::WindowDecl> CBTT_CONFILTRO_WINDOW([] { return pickers::quick_window({
    .label = "CBTT$CONFILTRO",
    .title = "Elegir un Tipo de Comprobante",
    .format = "[20C(2)|_M@s4@100L(2)|_M@s100@](148)|_M~Tipo Comprobante~23C(2)|_M~Letra~C(0)@s1@"
              "29R(2)|_M~Suc. Nro.~C(0)@n_14@40R(2)|_M~Próximo Nro~C(0)@n-14@36C(2)|_M~Numeración~C(0)@s3@"
              "16C(2)|_M~Tipo~C(0)@s3@",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = type_tabs("CBTT", "Por Descripción", "(*)", "Por Código", false),
}); });

namespace {

// The alias pickers' windows: the filtered ones (the branch column on alias 2 only) and the plain.
rt::WindowDecl alias_filtered(std::string_view prefix, bool branch_column) {
    // The branch column must be asked for here and in the picker's FilteredTwin alike. With it the
    // list has seven columns, without it six; if the two disagreed, the values from the fourth
    // column on would stand under the wrong headings.
    return pickers::quick_window({
        .label = std::string(prefix) + "$CONFILTRO",
        .title = "Elegir un Tipo de Comprobante",
        .format = std::string("[20C(2)|_M@s4@100L(2)|_M@s100@]|_M~Tipo Comprobante~20C(2)|_M~Letra~C(0)@s1@") +
                  (branch_column ? "29R(2)|_M~Suc. Nro.~C(0)@n_14@" : "") +
                  "40R(2)|_M~Próximo Nro~C(0)@n-14@36C(2)|_M~Numeración~C(0)@s3@16C(2)|_M~Tipo~C(0)@s3@",
        .select_icon = "select.ico",
        .close_text = "&Cancelar",
        .close_icon = "Cancelar.ico",
        .tabs = type_tabs(prefix, "Por Descripción", "(*)", {}, false),
    });
}

// The tab texts carry their own numbers and hot keys, and `plain` repeats them letter for letter.
// The format again has the eight columns of full_columns.
rt::WindowDecl alias_plain(std::string_view prefix) {
    return pickers::quick_window({
        .label = std::string(prefix) + "$ELEGIR",
        .title = "Elegir un Tipo de Comprobante",
        .format = std::string("[20C(2)|_M@s4@80L(2)|_M@s100@]|_M~Tipo Comprobante~") + kLetterToNumbering +
                  "50R(2)|_M~Próximo Nro~C(0)@n-14@64C(2)|_M~Tipo Numeracion~C(0)@s3@" + kCommits + kKind,
        .select_icon = "select.ico",
        .tabs = type_tabs(prefix, "&1) Por Descripción", "&2) (*)", "&3) Por Código", false),
    });
}

}  // namespace

const rt::Lazy<rt::WindowDecl> CBTT2_CONFILTRO_WINDOW([] { return alias_filtered("CBTT2", true); });
const rt::Lazy<rt::WindowDecl> CBTT3_CONFILTRO_WINDOW([] { return alias_filtered("CBTT3", false); });
const rt::Lazy<rt::WindowDecl> CBTT4_CONFILTRO_WINDOW([] { return alias_filtered("CBTT4", false); });
const rt::Lazy<rt::WindowDecl> CBTT5_CONFILTRO_WINDOW([] { return alias_filtered("CBTT5", false); });
const rt::Lazy<rt::WindowDecl> CBTT2_ELEGIR_WINDOW([] { return alias_plain("CBTT2"); });
const rt::Lazy<rt::WindowDecl> CBTT3_ELEGIR_WINDOW([] { return alias_plain("CBTT3"); });
const rt::Lazy<rt::WindowDecl> CBTT4_ELEGIR_WINDOW([] { return alias_plain("CBTT4"); });

// Ties "Continuar" to the window's width: x is 556 - 104 = 452 and the button, 48 wide, ends at
// 500. Widening the window moves the button along.
constexpr int kTagWidth = 556;

// The first column shows the mark and the other eight follow full_columns. There are buttons to
// mark and unmark but none to invert, which is why kTags blanks the flip buttons.
const rt::Lazy<rt::WindowDecl> CBTT_TAG_WINDOW([] { return pickers::quick_window({
    .label = "CBTT$TAGWINDOW",
    .title = "Seleccionar los tipos de Comprobantes",
    .format = "13C|_MI@s10@[20C(2)|_M@s4@100L(2)|_M@s100@](207)|_M~Tipo Comprobante~20C(2)|_M~Letra~C(0)@s1@"
              "40R(2)|_M~Próximo Nro~C(0)@n-14@36C(2)|_M~Numeración~C(0)@s3@"
              "[21R(2)|_M~Stock~C(0)@n3@28R(2)|_M~Factura~C(0)@n3@](49)|_M~Compromete~16C(2)|_M~Tipo~C(0)@s3@",
    .select_text = {},
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = type_tabs("CBTT", "Por Descripción", "(+)", "Por Código", false),
    .side = {
        tag_button("?TagOne", "&Marcar", "Tag this item"),
        tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        tag_button("?UntagAll", "De&smarcar Todos", "Untag all items"),
    },
    .before_select = {rt::button("?Continuar", "&Continuar").with_icon("Aceptar.ico").at(kTagWidth - 104, 186, 48, 14)},
    .width = kTagWidth,
}); });

}  // namespace resources

namespace {

using pickers::field;
using reference::FilteredSelectBrowse;
using reference::SelectBrowse;
using reference::SqlCondition;
using reference::tab;

// ---- What the members share ----

// A caller's condition as SQL: in brackets, so that an OR in it stays inside; empty when blank.
std::string bracketed(std::string_view condition) {
    const std::string_view c = rt::clip(condition);
    // Blanks at the end are cut first, so a condition made only of spaces adds nothing; an empty
    // pair of brackets would not be valid SQL. The text itself is passed on as it came, so it has
    // to be a complete SQL condition.
    return c.empty() ? std::string() : "(" + std::string(c) + ")";
}

// The code of the row that stands in the buffer of the picker's table.
std::string code_in_buffer(const SelectBrowse& b, std::string_view prefix) {
    // The field is found by name in whichever table the description points to, so one function
    // serves the aliases too. The row must already be in the buffer; a table without that field
    // gives an empty code.
    const datos::Field* f = b.description().table->buffer().find(field(prefix, "ID_TIPO_CBTE"));
    return f ? std::string(rt::clip(f->get().text())) : std::string();
}

// Refuses the highlighted type when the current user may not use it; the check says why.
reference::ChoiceVeto rights_veto(std::string_view prefix, bool traced = false) {
    // The prefix is captured as a view and read each time a row is chosen, long after this
    // function has returned, so it must point to lasting text; the callers pass literals.
    return {.refuses = [prefix, traced](SelectBrowse& b) {
                // Brings the highlighted row into the table's buffer first. Without this the check
                // would run on whatever record was last left there and not on the row the user
                // sees.
                b.BrowseList.UpdateViewRecord();
                if (traced) Dbg_Traza("antes de validar");
                // Any answer other than 0 refuses the choice. Text and caption stay empty so that
                // the picker adds no second message to the one the check gives.
                const bool refused = CBTES_TIPOS_VERIFICAR_USU(code_in_buffer(b, prefix), 1) != 0;
                if (traced) Dbg_Traza(refused ? "Despues de validar dentro del if" : "Despues de validar fuera del if");
                return refused;
            },
            .text = {},
            .caption = {}};
}

// The fields every voucher-type list shows or hands back, under the alias's prefix.
std::vector<std::string_view> fields(std::string_view prefix, std::initializer_list<std::string_view> names) {
    // The result holds views and not copies, so the names returned by `field` must live as long as
    // the description that receives them.
    std::vector<std::string_view> out;
    for (std::string_view n : names) out.push_back(field(prefix, n));
    return out;
}

// The columns of the lists that show what a type commits, and what they read without showing it.
std::vector<std::string_view> full_columns(std::string_view prefix) {
    // The order is that of the columns in the window formats; moving a name here means moving its
    // column there.
    return fields(prefix, {"ID_TIPO_CBTE", "DESCRIPCION", "LETRA", "PROX_NRO", "TIPO_NUMERACION", "COMPROMETE_STOCK",
                           "COMPROMETE_FACTURA", "TIPO"});
}
std::vector<std::string_view> unshown_fields(std::string_view prefix) {
    return fields(prefix, {"USO", "ID_SUCURSAL", "UTILIZA_ORIGEN"});
}

// "A.ACTIVO = 1", the branch's clause when it is not 0 and the caller's condition in brackets.
SqlCondition active_of_branch(std::string_view active, std::int64_t branch, std::string_view condition) {
    // With branch 3 and the condition "A.LETRA = 'A'" the result is "(A.ACTIVO = 1 AND
    // A.Id_Sucursal = ? AND (A.LETRA = 'A'))" with the one parameter 3. With branch 0 and a blank
    // condition it is plain "A.ACTIVO = 1" and no parameters.
    SqlCondition c{std::string(active), {}};
    if (branch != 0) {
        c.text += " AND A.Id_Sucursal = ?";
        // Parameters are matched to the question marks by position, so each is added together with
        // its piece of text.
        c.params.push_back(branch);
    }
    if (const std::string cond = bracketed(condition); !cond.empty()) c.text = "(" + c.text + " AND " + cond + ")";
    return c;
}

// The working business unit's clause: types without a unit, of the unit or of a unit it includes.
// Nothing when no unit is set or its record is not found.
void append_unit(SqlCondition& c) {
    // The text added below starts with " AND ", so the condition passed in must not be empty;
    // active_of_branch always gives at least its first term.
    const std::string unit(rt::clip(GLO.ID_UNID_NEGOCIO.get()));
    if (unit.empty()) return;
    db::Row row;
    try {
        // An error while reading is traced and not passed on. The condition is then left as it
        // was, as for a unit whose record is missing, and the window still opens.
        row = db::thread_connection().first_row(
            "SELECT ID_UNID_NEGOCIO_INC FROM EMPRESAS_UNID_NEGOCIOS WHERE ID_UNID_NEGOCIO = ?", {unit});
    } catch (const std::exception& e) {
        Dbg_Traza(std::string("Cbtes_Tipos:ElegirConFiltro: unidad de negocio no leída: ") + e.what());
        return;
    }
    if (row.empty()) return;
    // Two brackets are opened here and closed by the last line of the function. They keep the OR
    // terms together, so that a match on the unit cannot bypass the branch or the caller's
    // condition.
    std::string clause = " AND (A.ACTIVO = 1 AND (A.Id_Unid_Negocio IS NULL OR A.Id_Unid_Negocio = '' OR "
                         "A.Id_Unid_Negocio = ?";
    // Added after any branch parameter and before the included codes, which is the order of their
    // question marks in the text.
    c.params.push_back(unit);
    std::string included;
    // The column holds codes separated by commas, with or without quotes. From "'N1', 'N2'" the
    // loop takes N1 and N2, builds "?, ?" and adds both as parameters, so the clause ends in "OR
    // A.Id_Unid_Negocio IN (?, ?)".
    const std::string text = row[0].text();
    std::size_t start = 0;
    // The comparison includes the end of the text so that the last code, which no comma follows,
    // is handled like the rest: the end stands in for the comma and the next start is past it. An
    // empty text makes one pass and adds nothing.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string code(rt::clip(text.substr(start, comma - start)));
        while (!code.empty() && (code.front() == ' ' || code.front() == '\'')) code.erase(0, 1);
        while (!code.empty() && (code.back() == ' ' || code.back() == '\'')) code.pop_back();
        // Skips what a doubled or trailing comma leaves behind, so no empty code becomes a
        // parameter.
        if (!code.empty()) {
            included += included.empty() ? "?" : ", ?";
            c.params.push_back(code);
        }
        start = comma + 1;
    }
    // Left out when there are no codes, since "IN ()" is not valid SQL.
    if (!included.empty()) clause += " OR A.Id_Unid_Negocio IN (" + included + ")";
    c.text += clause + "))";
}

// Shows the working company in the title: "Tipos de Comprobantes   Empresa " and its name.
void company_title(core::ProcedureFrame& w) {
    // The shared EMP buffer is cleared before its key is set, so nothing of an earlier record
    // remains, and it keeps the company read here afterwards. If the fetch fails it is cleared
    // again: the user gets the message and the title ends without a name.
    EMP.clear();
    EMP.ID_EMPRESA = GLO.ID_EMPRESA.get();
    if (Access_EMPRESAS.TryFetch(EMP_PORID) != rt::kNoError) {
        EMP.clear();
        rt::message("Error al intentar leer la Empresa.", "", rt::Icon::None, rt::kButtonOk);
    }
    w.procedure_window().title = "Tipos de Comprobantes   Empresa " + std::string(rt::clip(EMP.RAZON_SOCIAL.text()));
    // The title is changed on a window that already exists, so it is redrawn here to show the new
    // text.
    w.procedure_window().refresh();
}

// Wraps a picker family and replaces the title declared for the window. It is used over
// FilteredSelectBrowse for Cbtes_Tipos_Elegir and over SelectBrowse for EgrElegir; the
// descriptions of both name EMPRESAS in `uses`, the table the title is read from.
template <class Family>
class CompanyTitled : public Family {
public:
    using Family::Family;

protected:
    // The family's step runs first, and only then is the title put in.
    void BeforeRegistration() override {
        Family::BeforeRegistration();
        company_title(*this);
    }
};

// ---- Cbtes_Tipos:Elegir ----

const rt::Lazy<reference::FilteredSelectBrowseDesc> kElegir([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Cbtes_Tipos:Elegir",
        .window = &resources::CBTT_ELEGIR_WINDOW,
        .table = &Cbtes_Tipos,
        .uses = {&EMPRESAS},
        .columns = full_columns("CBTT"),
        .hot_fields = unshown_fields("CBTT"),
        .tabs = {
            tab("Por Descripción").key(CBTT_PORDESC).filter_locator("CBTT:DESCRIPCION").filter("(CBTT:Activo = 1)"),
            tab("(+)").key(CBTT_PORDESC).filter_locator("CBTT:DESCRIPCION").contains(),
        },
        .select = "?Elegir",
        .close = "?Cancelar",
        // The arguments do not change while the window is open: the filter is set as the view opens.
        .sql_filter = {reference::SqlFilter::Open,
                       [](SelectBrowse& b) {
                           // Positions are those of the vector built in Cbtes_Tipos_Elegir: 0
                           // kind, 1 branch, 2 stock, 3 use, 4 origin. For kind "F", branch 2,
                           // stock 1, a blank use and origin 0 the parameters are 2, "F", 1, ""
                           // and 0; with branch 0 the first one and its term are both left out.
                           const FilteredSelectBrowse& f = FilteredSelectBrowse::of(b);
                           SqlCondition c;
                           if (const std::int64_t branch = f.argument(1).integer(); branch != 0) {
                               c.text = "A.Id_Sucursal = ? AND ";
                               c.params.push_back(branch);
                           }
                           // ISNULL turns a missing kind or use into '', so a blank argument finds
                           // the types that have none; a plain comparison with NULL would never
                           // match. The test on activo also covers the "(+)" tab, which has no
                           // filter of its own.
                           c.text += "ISNULL(A.Tipo, '') = ? AND A.activo = 1 AND A.Compromete_Stock = ? AND "
                                     "ISNULL(A.Uso, '') = ? AND A.Utiliza_Origen = ?";
                           c.params.emplace_back(std::string(rt::clip(f.argument(0).text())));
                           c.params.emplace_back(static_cast<std::int64_t>(f.argument(2).integer()));
                           c.params.emplace_back(std::string(rt::clip(f.argument(3).text())));
                           c.params.emplace_back(static_cast<std::int64_t>(f.argument(4).integer()));
                           return c;
                       }},
        .veto = rights_veto("CBTT"),
    },
}; });

// ---- Cbtes_Tipos:EgrElegir ----

// The user's rights read once as the window opens; each row is then a look-up.
class EgrElegir : public CompanyTitled<SelectBrowse> {
public:
    using CompanyTitled::CompanyTitled;
    // Answers true even when the rights could not be read, so that the row check stays in force
    // and `refused` can turn the rows away.
    bool read_rights() {
        refused_ = datos::voucher_types_refused(true);
        return true;
    }
    // Codes are compared without trailing blanks and in upper case, so "fa  " is looked up as
    // "FA". The entries of the set have to be in that form as well.
    bool refused(std::string_view code) const {
        return !refused_ || refused_->count(rt::upper(rt::clip(code))) > 0;
    }

private:
    std::optional<std::set<std::string>> refused_;   // nullopt: unreadable, every type refused
};

// The two row callbacks cast the browse to EgrElegir without a check, so this description may only
// be run with that class, as Cbtes_Tipos_EgrElegir does.
const rt::Lazy<reference::SelectBrowseDesc> kEgrElegir([] { return reference::SelectBrowseDesc{
    .procedure = "Cbtes_Tipos:EgrElegir",
    .window = &resources::CBTT_EGRELEGIR_WINDOW,
    .table = &Cbtes_Tipos,
    .uses = {&EMPRESAS},
    .columns = full_columns("CBTT"),
    .tabs = {
        tab("Por Descripción").key(CBTT_PORDESC).filter_locator("CBTT:DESCRIPCION").filter("(CBTT:Tipo = 'E')"),
        tab("(+)").key(CBTT_PORDESC).filter_locator("CBTT:DESCRIPCION").contains().filter("(CBTT:Tipo = 'E')"),
    },
    .close = "?Salir",
    .row_check = {.applies = [](SelectBrowse& b) { return static_cast<EgrElegir&>(b).read_rights(); },
                  .verdict = [](SelectBrowse& b) {
                      // Judges the row standing in the CBTT buffer. The code is listed in `fields`
                      // below because this check depends on it; a refused row is reported as
                      // filtered and so does not reach the list.
                      return static_cast<EgrElegir&>(b).refused(CBTT.ID_TIPO_CBTE.text()) ? datos::kRecordFiltered
                                                                                          : datos::kRecordOK;
                  },
                  .fields = {"CBTT:ID_TIPO_CBTE"}},
}; });

// ---- The filtered pickers ----

struct FilteredTwin {
    std::string_view procedure;
    rt::LazyPtr<rt::WindowDecl> window;
    // Held by reference, and `filtered` keeps its address in the description, so it must be one of
    // the lasting table definitions and not a temporary.
    const datos::TableDef& table;
    std::string_view prefix;
    const datos::Key& by_description;
    // Read by `filtered` only when first_tab_unsorted is set; otherwise both tabs sort by
    // description.
    const datos::Key& by_id;
    // Written for the query, where the table is called A, while bound_active names the field with
    // the alias's prefix. The two are applied separately, so a change to one does not alter the
    // other.
    std::string_view active;            // the SQL filter's first term
    std::string_view bound_active;      // the orders' own filter; empty: none
    bool branch_column = false;         // joined to the branch, for "Suc. Nro."
    bool first_tab_unsorted = false;    // the first tab neither sorts by description nor searches
    // Names without a prefix; they are read with each row but get no column.
    std::vector<std::string_view> more_fields{};
};

reference::FilteredSelectBrowseDesc filtered(const FilteredTwin& t) {
    std::vector<std::string_view> columns = fields(t.prefix, {"ID_TIPO_CBTE", "DESCRIPCION", "LETRA"});
    // Goes between the letter and the next number, the place "Suc. Nro." has in the window's
    // format. It comes from the joined branch table, hence the SUC prefix whatever the alias.
    if (t.branch_column) columns.push_back("SUC:SUCURSAL_NRO");
    for (std::string_view n : {"PROX_NRO", "TIPO_NUMERACION", "TIPO"}) columns.push_back(field(t.prefix, n));
    std::vector<std::string_view> hot = fields(t.prefix, {"COMPROMETE_STOCK", "USO", "ID_SUCURSAL", "UTILIZA_ORIGEN"});
    for (std::string_view n : t.more_fields) hot.push_back(field(t.prefix, n));
    if (t.branch_column) hot.push_back("SUC:ID_SUCURSAL");
    const std::string_view description = field(t.prefix, "DESCRIPCION");
    reference::TabDesc first = tab("Por Descripción");
    // In the unsorted case the tab follows the code's key and has no search entry; the second tab
    // still searches by description.
    if (t.first_tab_unsorted) {
        first.key(t.by_id).without_entry();
    } else {
        first.key(t.by_description).filter_locator(description);
    }
    reference::TabDesc second = tab("(*)");
    second.key(t.by_description).filter_locator(description).contains();
    // With an empty bound_active the tabs get no filter, and the SQL condition alone keeps
    // inactive types out.
    if (!t.bound_active.empty()) {
        first.filter(t.bound_active);
        second.filter(t.bound_active);
    }
    // Copied out of `t` because the callback runs when the view opens, and by then the
    // FilteredTwin, a temporary of the caller, is gone. What is copied is a view of a literal,
    // which stays valid.
    const std::string_view active = t.active;
    return {.browse = {
        .procedure = t.procedure,
        .window = t.window,
        .table = &t.table,
        .joins = t.branch_column ? std::vector<const datos::TableDef*>{&Empresas_Suc} : std::vector<const datos::TableDef*>{},
        .columns = std::move(columns),
        .hot_fields = std::move(hot),
        .tabs = {first, second},
        .select = "?Elegir",
        .close = "?Cancelar",
        .sql_filter = {reference::SqlFilter::Open,
                       [active](SelectBrowse& b) {
                           const FilteredSelectBrowse& f = FilteredSelectBrowse::of(b);
                           // Argument 0 is the branch and 1 the caller's condition, in the order
                           // run_filtered passes them.
                           return active_of_branch(active, f.argument(0).integer(), f.argument(1).text());
                       }},
        .veto = rights_veto(t.prefix),
        .first_focus_on_row_one = true,
    }};
}

const rt::Lazy<reference::FilteredSelectBrowseDesc> kConFiltro([] {
    // Takes the shared description and then adds to it or replaces parts of it, so whatever is
    // changed in `filtered` must be checked against the lines below.
    reference::FilteredSelectBrowseDesc d = filtered({
        .procedure = "Cbtes_Tipos:ElegirConFiltro",
        .window = &resources::CBTT_CONFILTRO_WINDOW,
        .table = Cbtes_Tipos,
        .prefix = "CBTT",
        .by_description = CBTT_PORDESC,
        .by_id = CBTT_PORID,
        .active = "A.ACTIVO = 1",
        .bound_active = "(CBTT:Activo =1)",
        .branch_column = true,
    });
    // Partner of the window's third tab. Its filter is written out here because the one given in
    // the twin reaches only the first two tabs.
    d.browse.tabs.push_back(tab("Por Código").key(CBTT_PORID).incremental_locator("CBTT:ID_TIPO_CBTE").filter("(CBTT:Activo =1)"));
    d.browse.remember_tab = true;
    // Replaces the veto set by `filtered` with the same check, this time with trace lines before
    // and after it.
    d.browse.veto = rights_veto("CBTT", true);
    // Takes the place of the callback from `filtered`, so the active term and both arguments are
    // worked in again before the unit's clause is added. For branch 0, a blank condition and a
    // unit that includes no others, the text is "A.ACTIVO = 1" followed by the unit's clause, with
    // the unit as sole parameter.
    d.browse.sql_filter.condition = [](SelectBrowse& b) {
        const FilteredSelectBrowse& f = FilteredSelectBrowse::of(b);
        SqlCondition c = active_of_branch("A.ACTIVO = 1", f.argument(0).integer(), f.argument(1).text());
        append_unit(c);
        // Writes the text with its question marks; the parameter values do not appear in the
        // trace.
        Dbg_Traza(c.text);
        return c;
    };
    return d;
});

// Shows the branch column, as its window does, and leaves the active test to the SQL condition.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kConFiltro2([] { return filtered({
    .procedure = "Cbtes_Tipos2:ElegirConFiltro", .window = &resources::CBTT2_CONFILTRO_WINDOW, .table = CBTES_TIPOS2,
    .prefix = "CBTT2", .by_description = CBTT2_PORDESC, .by_id = CBTT2_PORID, .active = "A.ACTIVO = 1", .bound_active = {},
    .branch_column = true,
}); });
// The one twin whose first tab runs by code and has no search. It has no branch column, so the
// branch table is not joined, though the branch argument still filters on the type's own field.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kConFiltro3([] { return filtered({
    .procedure = "Cbtes_Tipos3:ElegirConFiltro", .window = &resources::CBTT3_CONFILTRO_WINDOW, .table = CBTES_TIPOS3,
    .prefix = "CBTT3", .by_description = CBTT3_PORDESC, .by_id = CBTT3_PORID, .active = "A.Activo = 1", .bound_active = "(CBTT3:Activo =1)",
    .first_tab_unsorted = true, .more_fields = {"COMPROMETE_REMITOS"},
}); });
// Differs from the twin on alias 3 in its sorted, searchable first tab and in also reading what
// the type commits on invoices.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kConFiltro4([] { return filtered({
    .procedure = "Cbtes_Tipos4:ElegirConFiltro", .window = &resources::CBTT4_CONFILTRO_WINDOW, .table = CBTES_TIPOS4,
    .prefix = "CBTT4", .by_description = CBTT4_PORDESC, .by_id = CBTT4_PORID, .active = "A.Activo = 1", .bound_active = "(CBTT4:Activo =1)",
    .more_fields = {"COMPROMETE_REMITOS", "COMPROMETE_FACTURA"},
}); });
const rt::Lazy<reference::FilteredSelectBrowseDesc> kConFiltro5([] { return filtered({
    .procedure = "Cbtes_Tipos5:ElegirConFiltro", .window = &resources::CBTT5_CONFILTRO_WINDOW, .table = CBTES_TIPOS5,
    .prefix = "CBTT5", .by_description = CBTT5_PORDESC, .by_id = CBTT5_PORID, .active = "A.Activo = 1", .bound_active = "(CBTT5:Activo =1)",
    .more_fields = {"COMPROMETE_REMITOS", "COMPROMETE_FACTURA"},
}); });

// ---- The plain alias pickers ----

reference::SelectBrowseDesc plain(std::string_view procedure, rt::LazyPtr<rt::WindowDecl> window,
                                  const datos::TableDef& table, std::string_view prefix, const datos::Key& by_description,
                                  const datos::Key& by_id) {
    // Neither the tabs nor the description set a filter, so active and inactive types are both
    // offered. The rights check on choosing still applies.
    const std::string_view description = field(prefix, "DESCRIPCION");
    return {
        .procedure = procedure,
        .window = window,
        .table = &table,
        .columns = full_columns(prefix),
        .tabs = {
            tab("&1) Por Descripción").key(by_description).filter_locator(description),
            tab("&2) (*)").key(by_description).filter_locator(description).contains(),
            tab("&3) Por Código").key(by_id).entry_locator(field(prefix, "ID_TIPO_CBTE")),
        },
        .veto = rights_veto(prefix),
    };
}

const rt::Lazy<reference::SelectBrowseDesc> kElegir2([] {
    return plain("Cbtes_Tipos2:Elegir", &resources::CBTT2_ELEGIR_WINDOW, CBTES_TIPOS2, "CBTT2", CBTT2_PORDESC, CBTT2_PORID);
});
const rt::Lazy<reference::SelectBrowseDesc> kElegir3([] {
    return plain("Cbtes_Tipos3:Elegir", &resources::CBTT3_ELEGIR_WINDOW, CBTES_TIPOS3, "CBTT3", CBTT3_PORDESC, CBTT3_PORID);
});
const rt::Lazy<reference::SelectBrowseDesc> kElegir4([] {
    reference::SelectBrowseDesc d =
        plain("Cbtes_Tipos4:Elegir", &resources::CBTT4_ELEGIR_WINDOW, CBTES_TIPOS4, "CBTT4", CBTT4_PORDESC, CBTT4_PORID);
    // The one setting in which this picker departs from those on aliases 2 and 3.
    d.enter_as_tab = true;
    return d;
});

// ---- The multi-selects of set 120 ----

// The caller's condition, kept for the life of the window.
class CallerCondition {
public:
    // Brackets and copies the condition once, so the filter does not depend on the caller's text
    // remaining in place.
    explicit CallerCondition(std::string_view condition) : condition_(bracketed(condition)) {}
    virtual ~CallerCondition() = default;
    const std::string& condition() const { return condition_; }

private:
    std::string condition_;
};

// Joins the condition to a tag family. The filter callback is given only a SelectBrowse, and this
// second base is how it reaches the text belonging to that very window.
template <class Family>
class TypeTags : public Family, public CallerCondition {
public:
    // The family is built before the condition, so nothing in the family's constructor may ask for
    // it. The filter is read later, as the view opens, when both are ready.
    TypeTags(const reference::TagBrowseDesc& desc, std::string_view condition)
        : Family(desc), CallerCondition(condition) {}
};

// The marks go into set 120 under the type's code, and `hand_back` returns them as a list in
// FILTRO, not in FILTRO2 as the payment conditions do. The blanked buttons are ones the window
// does not declare.
const rt::Lazy<reference::TagBrowseDesc> kTags([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Cbtes_Tipos:ElegirConTag",
        .window = &resources::CBTT_TAG_WINDOW,
        .table = &Cbtes_Tipos,
        .uses = {&EMPRESAS},
        .columns = full_columns("CBTT"),
        .hot_fields = unshown_fields("CBTT"),
        .tabs = {
            tab("Por Descripción").key(CBTT_PORDESC).filter_locator("CBTT:DESCRIPCION"),
            tab("(+)").key(CBTT_PORDESC).filter_locator("CBTT:DESCRIPCION").contains(),
            tab("Por Código").key(CBTT_PORID).entry_locator("CBTT:ID_TIPO_CBTE"),
        },
        .select = {},
        .sql_filter = {reference::SqlFilter::Open,
                       [](SelectBrowse& b) {
                           // Crosses from the browse to the window's other base, so the
                           // description must be run as a TypeTags; with any other class the cast
                           // throws std::bad_cast. The caller's condition is the whole filter
                           // here: no active or branch term is added, and a blank one gives empty
                           // text.
                           return SqlCondition{dynamic_cast<const CallerCondition&>(b).condition(), {}};
                       }},
    },
    .store = datos::TagStore::Posm,
    .set = 120,
    .key = "CBTT:ID_TIPO_CBTE",
    .buttons = {.flip_one = {}, .prev_tag = {}, .flip_all = {}, .next_tag = {}},
    .clear_question = "¿Limpiar la selección anterior?",
    .needs_mark = "Debe marcar por lo menos un tipo de comprobante !",
    .hand_back = reference::TagHandBack::InListFiltro,
}; });

// Made from kTags under its own procedure name, so the tabs, the filter and the set are edited in
// one place. It is run with TagFileBrowse instead of TagBrowse.
const rt::Lazy<reference::TagBrowseDesc> kTagFile(
    [] { return reference::table_twin(kTags, "Cbtes_Tipos:ElegirConTagFile"); });

}  // namespace

// Only `branch` has a value, 0, that switches its test off. The other arguments are compared as
// given, so a blank kind or use asks for types without one and not for all types.
void Cbtes_Tipos_Elegir(std::string_view kind, std::int16_t branch, std::int16_t stock, std::string_view use,
                        std::uint8_t origin) {
    // The order of these values is what the filter in kElegir reads by number; a new argument
    // belongs at the end unless the numbers there are changed too.
    core::run_window_procedure<CompanyTitled<FilteredSelectBrowse>>(
        *kElegir, std::vector<rt::Value>{rt::Value(std::string(kind)), rt::Value(static_cast<long long>(branch)),
                                         rt::Value(static_cast<long long>(stock)), rt::Value(std::string(use)),
                                         rt::Value(static_cast<long long>(origin))});
}

void Cbtes_Tipos_EgrElegir() { core::run_window_procedure<EgrElegir>(*kEgrElegir); }

namespace {
// Shared by the five filtered pickers. The condition is copied into a value of its own, and the
// order, branch and then condition, is the one their filter callbacks expect.
void run_filtered(const reference::FilteredSelectBrowseDesc& desc, std::int16_t branch, std::string_view condition) {
    reference::run_filtered_select_browse(
        desc, {rt::Value(static_cast<long long>(branch)), rt::Value(std::string(condition))});
}
}  // namespace

void Cbtes_Tipos_ElegirConFiltro(std::int16_t branch, std::string_view condition) { run_filtered(kConFiltro, branch, condition); }
void Cbtes_Tipos2_ElegirConFiltro(std::int16_t branch, std::string_view condition) { run_filtered(kConFiltro2, branch, condition); }
void Cbtes_Tipos3_ElegirConFiltro(std::int16_t branch, std::string_view condition) { run_filtered(kConFiltro3, branch, condition); }
void Cbtes_Tipos4_ElegirConFiltro(std::int16_t branch, std::string_view condition) { run_filtered(kConFiltro4, branch, condition); }
void Cbtes_Tipos5_ElegirConFiltro(std::int16_t branch, std::string_view condition) { run_filtered(kConFiltro5, branch, condition); }

void Cbtes_Tipos2_Elegir() { reference::run_select_browse(kElegir2); }
void Cbtes_Tipos3_Elegir() { reference::run_select_browse(kElegir3); }
void Cbtes_Tipos4_Elegir() { reference::run_select_browse(kElegir4); }

void Cbtes_Tipos_ElegirConTag(std::string_view condition) {
    // The condition goes to the TypeTags constructor and not into an argument list, since the tag
    // families are built from a description alone.
    core::run_window_procedure<TypeTags<reference::TagBrowse>>(*kTags, condition);
}
void Cbtes_Tipos_ElegirConTagFile(std::string_view condition) {
    core::run_window_procedure<TypeTags<reference::TagFileBrowse>>(*kTagFile, condition);
}
