/*
 * Runs the pick lists for VAT categories, product VAT rates, internal taxes, retention types and
 * the transport-document code lists. Each picker pairs a window declaration with a browse
 * description that points at it, and the functions at the end pass the description to the shared
 * runner. Where several tables share a layout, a small struct holds what differs and two builder
 * functions turn it into the window and the description. The tab labels and the column order are
 * stated on both sides and have to agree. Retention types also have a marking variant, which runs
 * through its own class so that it can handle a cancel button.
 */
#include "reference/pickers/fiscal.h"

#include "outside/datos/tables/fiscal.h"
#include "reference/families/select_browse.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::field;
using pickers::on;
using reference::tab;

// ---- VAT categories, product rates, internal taxes ----

const rt::Lazy<rt::WindowDecl> kIvasWindow([] { return pickers::quick_window({
    .label = "IVAS$ELEGIR",
    .title = "Selección del Tipo de Iva",
    .format = "16L(2)|_M~Iva~@s3@90L(2)|_M~Descripcion~@s35@",
    .close_text = "Salir",
    .close_icon = "salir.ico",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida :").entry("IVA:DESCRIPCION", "@s35"),
        on("Por Código").entry("IVA:ID_IVA", "@s3"),
    },
}); });

// Two tabs, each moving the list as keys are typed; no search inside descriptions.
const rt::Lazy<reference::SelectBrowseDesc> kIvas([] { return reference::SelectBrowseDesc{
    .procedure = "Ivas:Elegir",
    .window = &kIvasWindow,
    .table = &IVAS,
    .columns = {"IVA:ID_IVA", "IVA:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(IVA_PORDESC).incremental_locator("IVA:DESCRIPCION"),
        tab("Por Código").key(IVA_PORID).incremental_locator("IVA:ID_IVA"),
    },
    .hide_select_when_not_picking = true,
    .close = "?Salir",
    .resize_max = false,
}; });

// The third column's picture, n-9.4, shows four decimals and leaves room for a minus sign, so a
// rate of 21 appears as 21.0000. The format's column order, code, name, rate, is the order of the
// fields in the description below.
const rt::Lazy<rt::WindowDecl> kTasaIvaWindow([] { return pickers::quick_window({
    .label = "PRODUCTOS_TASAIVA$ELEGIR",
    .title = "Elegir Producto Tasa Iva",
    .format = "20C(2)|_M~Iva~@s3@80L(2)|_M~Descripcion~@s35@44R(2)|_M~Porcentaje~@n-9.4@",
    .select_text = "Elegir",
    .select_icon = "elegir.ico",
    .close_text = "Salir",
    .close_icon = "salir.ico",
    .tabs = {
        on("Por Descripción").entry("PIVA:DESCRIPCION", "@s35"),
        on("(+)").entry("PIVA:DESCRIPCION", "@s35"),
        on("Por Código").entry("PIVA:ID_IVA", "@s3"),
    },
}); });

// The first two tabs read the same key and differ in contains(): typing "reduc" on "(+)" can find
// "Tasa reducida", while "Por Descripción" looks for names that begin with the text. Unlike the
// VAT category picker, which moves through the full list, these locators narrow it.
const rt::Lazy<reference::SelectBrowseDesc> kTasaIva([] { return reference::SelectBrowseDesc{
    .procedure = "Productos_TasaIva:Elegir",
    .window = &kTasaIvaWindow,
    .table = &PRODUCTOS_TASAIVA,
    .columns = {"PIVA:ID_IVA", "PIVA:DESCRIPCION", "PIVA:Porc"},
    .tabs = {
        tab("Por Descripción").key(PIVA_PORDESC).filter_locator("PIVA:DESCRIPCION"),
        tab("(+)").key(PIVA_PORDESC).filter_locator("PIVA:DESCRIPCION").contains(),
        tab("Por Código").key(PIVA_PORID).filter_locator("PIVA:ID_IVA"),
    },
    .hide_select_when_not_picking = true,
    .close = "?Salir",
    .resize_max = false,
}; });

const rt::Lazy<rt::WindowDecl> kImpInternosWindow([] { return pickers::quick_window({
    .label = "IMP_INTERNOS$ELEGIR",
    .title = "Impuestos Internos",
    .format = "38L(2)|_M~Código~@s10@95L(2)|_M~Descripcion~@s50@36R(2)|_M~Porc~@n-12.8@",
    .select_icon = "elegir.ico",
    .close_text = "Salir",
    .close_icon = "cerrar.ico",
    .tabs = {
        on("Por Descripción").entry("IMP:DESCRIPCION", "@s50").labelled("?IMP:DESCRIPCION:2"),
        on("(+)").entry("IMP:DESCRIPCION", "@s50"),
        on("Por Código").entry("IMP:ID_IMP_INTERNO", "@s10"),
    },
}); });

// Both name tabs walk IMP_PORDESCRIP_IMP, so "(+)" keeps the alphabetical order while it matches
// inside the text. The code tab needs its own key, IMP_PORIMP_INTERNOS, because its locator works
// on the code field. As in the two pickers above, remember_tab is not set here.
const rt::Lazy<reference::SelectBrowseDesc> kImpInternos([] { return reference::SelectBrowseDesc{
    .procedure = "Imp_Internos:Elegir",
    .window = &kImpInternosWindow,
    .table = &IMP_INTERNOS,
    .columns = {"IMP:ID_IMP_INTERNO", "IMP:DESCRIPCION", "IMP:PORC"},
    .tabs = {
        tab("Por Descripción").key(IMP_PORDESCRIP_IMP).filter_locator("IMP:DESCRIPCION"),
        tab("(+)").key(IMP_PORDESCRIP_IMP).filter_locator("IMP:DESCRIPCION").contains(),
        tab("Por Código").key(IMP_PORIMP_INTERNOS).filter_locator("IMP:ID_IMP_INTERNO"),
    },
    .hide_select_when_not_picking = true,
    .close = "?Salir",
    .resize_max = false,
}; });

// ---- Retention types: the table and its alias share the window and the kind filter ----

struct Retenciones {
    // Instances are filled by position, and neighbouring members share a type, so two swapped
    // values would compile without a warning.
    const char* procedure;
    const char* prefix;
    // The table and keys are held by reference: the struct copies nothing, and the objects it
    // names have to outlive it.
    const datos::TableDef& table;
    // by_code comes before by_name in the initialisers. Exchanged, the code tab would sort by name
    // and the name tabs by code.
    const datos::Key& by_code;
    const datos::Key& by_name;
    // The filter is text that names the table's own field, so the alias needs its own wording:
    // CBTRetT:Tipo for one, CBTRetT2:Tipo for the other.
    const char* kind_filter;
};

// The kind's radios on "Por Tipo", the local they set kept per user.
rt::ControlDecl kind_option(std::vector<std::pair<const char*, const char*>> radios) {
    // The group is bound to LOC:TIPO, the same local that the filter texts compare with the row's
    // type and that user_locals lists. Renaming it means changing all three.
    rt::ControlDecl option = rt::option("?LOC:TIPO", "").with_use("LOC:TIPO").at(10, 150, 152, 24);
    // Each radio is 50 wide and x advances by 50, so three radios start at 14, 64 and 114 on one
    // row. A fourth would start at 164, beyond the group's right edge at 162.
    int x = 14;
    for (auto [text, value] : radios) {
        // The value, not the visible text, is what the filter compares: choosing "Retención" puts
        // R in LOC:TIPO. The order of the pairs therefore affects only the layout, and the marking
        // window can list "Percepción" first.
        option.children.push_back(rt::radio(pickers::button_label(text), text).with_value(value).at(x, 160, 50, 10));
        x += 50;
    }
    return option;
}

// Builds the window for the table or for its alias; the prefix alone makes them differ. It gives
// the labels CBTRETT$ELEGIR and CBTRETT2$ELEGIR, and binds the search entries to the fields of the
// matching alias. "Por Tipo" has no entry of its own, only the radios and the button that applies
// them.
rt::WindowDecl retenciones_window(const Retenciones& r) {
    return pickers::quick_window({
        .label = std::string(r.prefix) + "$ELEGIR",
        .title = "Elegir Tipos de Retenciones",
        .format = "45L(2)|_M~Código~C(2)@s10@99L(2)|_M~Descripción~C(2)S(2)@s50@"
                  "194L(2)|_M~Observaciones~C(2)S(400)@s255@4L(2)|_M~Tipo~C(0)S(400)@s1@",
        .close_text = "Salir",
        .close_icon = "salir.ico",
        .tabs = {
            on("Por Descripción").prompt("Búsqueda Rápida:").entry(field(r.prefix, "DESCRIPCION"), "@s50"),
            on("(+)").prompt("Búsqueda Rápida:").entry(field(r.prefix, "DESCRIPCION"), "@s50"),
            on("Por Código").entry(field(r.prefix, "ID_TIPO_RETEN"), "@s10"),
            on("Por Tipo")
                .control(kind_option({{"Retención", "R"}, {"Percepción", "P"}, {"Otro", "O"}}))
                .control(rt::button("?AplicarFiltro", "Aplicar Filtro").with_icon("filtro.ico").at(166, 154, 70, 14)),
        },
    });
}

// Every locator keeps case; "Por Tipo" searches with the first tab's text anywhere in the name.
reference::SelectBrowseDesc retenciones(const Retenciones& r, const rt::WindowDecl& window) {
    // Both names are kept as views and go on into the description, so the text behind field()'s
    // result has to live longer than this call. The same holds for the window, whose address is
    // stored below.
    const std::string_view name = field(r.prefix, "DESCRIPCION"), code = field(r.prefix, "ID_TIPO_RETEN");
    return {
        .procedure = r.procedure,
        .window = &window,
        .table = &r.table,
        .columns = {code, name, field(r.prefix, "OBSERVACIONES"), field(r.prefix, "TIPO")},
        .tabs = {
            tab("Por Descripción").key(r.by_name).filter_locator(name),
            tab("(+)").key(r.by_name).filter_locator(name).contains(),
            tab("Por Código").key(r.by_code).filter_locator(code),
            tab("Por Tipo").key(r.by_name).filter_locator(name).contains().filter(r.kind_filter),
        },
        .hide_select_when_not_picking = true,
        .close = "?Salir",
        .remember_tab = true,
        .user_locals = {{"LOC:TIPO", "?AplicarFiltro"}},
    };
}

// The prefix, table, keys and filter all have to belong to the same alias. Mixing them would
// search one record buffer while the list is read from the other.
const Retenciones kRetencionesOf{"Retenciones_Tipos:Elegir", "CBTRETT", CBTES_RETEN_TIPOS, CBTRETT_PORCODIGO,
                                 CBTRETT_PORDESC, "(LOC:TIPO = CBTRetT:Tipo)"};
// The alias gets a procedure name and record fields of its own, so a choice made here lands in
// CBTRETT2 and not in the fields of the first picker.
const Retenciones kRetenciones2Of{"Retenciones_Tipos2:Elegir", "CBTRETT2", CBTES_RETEN_TIPOS2, CBTRETT2_PORCODIGO,
                                  CBTRETT2_PORDESC, "(LOC:TIPO = CBTRetT2:Tipo)"};
// The struct goes in by reference and is read when the lambda runs; as a namespace-scope constant
// it is still there however late that is.
const rt::Lazy<rt::WindowDecl> kRetencionesWindow([] { return retenciones_window(kRetencionesOf); });
const rt::Lazy<rt::WindowDecl> kRetenciones2Window([] { return retenciones_window(kRetenciones2Of); });
// The window passed here has to be the one built from the same struct, since its entries and the
// description's locators must name the same fields. It is a lasting object, not a temporary,
// because the description keeps its address.
const rt::Lazy<reference::SelectBrowseDesc> kRetenciones([] { return retenciones(kRetencionesOf, kRetencionesWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kRetenciones2([] { return retenciones(kRetenciones2Of, kRetenciones2Window); });

// ---- Retention types marked in tag set 140 ----

const rt::Lazy<rt::WindowDecl> kRetencionesTagWindow([] { return pickers::quick_window({
    .label = "CBTES_RETEN_TIPOS$ELEGIRCONTAG",
    .title = "Elegir Tipos de Retenciones",
    .format = "13L(5)|_MI@s10@38L(2)|_M~Código~C(0)@s10@151L(2)|_M~Descripción~C(0)S(2)@s50@"
              "80L(2)|_M~Observaciones~C(0)S(400)@s255@",
    .select_text = {},
    .close_text = "Confirmar",
    .close_icon = "ok.ico",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida:").entry("CBTRETT:DESCRIPCION", "@s50"),
        on("(+)").prompt("Búsqueda Rápida:").entry("CBTRETT:DESCRIPCION", "@s50"),
        on("Por Código").entry("CBTRETT:ID_TIPO_RETEN", "@s10"),
        on("Por Tipo")
            .control(kind_option({{"Percepción", "P"}, {"Retención", "R"}, {"Otro", "O"}}))
            .control(rt::button("?AplicarFiltro", "Aplicar Filtro").with_icon("Filtro.ico").at(166, 154, 70, 14)),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?FlipOne", "&Invertir", "Flip the tag on this item"),
        pickers::tag_button("?PrevTag", "&Anterior", "Go to previous tagged item"),
        pickers::tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "Desmarcar T&odos", "Untag all items"),
        pickers::tag_button("?FlipAll", "I&nvertir Todos", "Flip the tags on all items"),
        pickers::tag_button("?NextTag", "&Próximo", "Go to next tagged item"),
    },
    .after_close = {rt::button("?CancelarMarcas", "Cancelar").with_icon("Anular.ico")},
}); });

// The window's format has four columns for the three fields listed here: the first, without a
// heading, carries the icon flag. CBTRETT:TIPO is not displayed, unlike in the plain picker, so it
// is named as a hot field for the "Por Tipo" filter to read. There is no select button;
// "?Confirmar" closes the window. Marks are stored in set 140 under the type's code, and because
// they outlast the window, a question about the previous selection is provided.
const rt::Lazy<reference::TagBrowseDesc> kRetencionesTag([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Retenciones_Tipos:ElegirConTag",
        .window = &kRetencionesTagWindow,
        .table = &CBTES_RETEN_TIPOS,
        .columns = {"CBTRETT:ID_TIPO_RETEN", "CBTRETT:DESCRIPCION", "CBTRETT:OBSERVACIONES"},
        .hot_fields = {"CBTRETT:TIPO"},
        .tabs = {
            tab("Por Descripción").key(CBTRETT_PORDESC).filter_locator("CBTRETT:DESCRIPCION"),
            tab("(+)").key(CBTRETT_PORDESC).filter_locator("CBTRETT:DESCRIPCION").contains(),
            tab("Por Código").key(CBTRETT_PORCODIGO).filter_locator("CBTRETT:ID_TIPO_RETEN"),
            tab("Por Tipo").key(CBTRETT_PORDESC).filter_locator("CBTRETT:DESCRIPCION").contains()
                .filter("(CBTRetT:Tipo = Loc:Tipo)"),
        },
        .select = {},
        .close = "?Confirmar",
        .remember_tab = true,
        .user_locals = {{"Loc:Tipo", "?AplicarFiltro"}},
    },
    .store = datos::TagStore::Posm,
    .set = 140,
    .key = "CBTRETT:ID_TIPO_RETEN",
    .buttons = {.done = {}},
    .button_icons = false,
    .clear_question = "Desea eliminar la selección anterior?",
    .untag_all_walks_list = true,
    .none_further = "No hay más registros marcados !",
}; });

// "Cancelar" closes with the answer 2 whatever the request; the marks stay in the set either way.
class RetencionesTags final : public reference::TagBrowse {
public:
    using TagBrowse::TagBrowse;
    // The base class handles the event first, and its return code is passed on unchanged even for
    // the cancel button. Only the response is altered here.
    int TakeAccepted() override {
        const int rc = TagBrowse::TakeAccepted();
        // Set after the base call, so that whatever response the base left is replaced. The test
        // against zero keeps an event that belongs to no control from being taken for the button.
        if (field() != 0 && field() == cancel_) SetResponse(RequestCancelled);
        return rc;
    }

private:
    // Looked up once, when the object is built, after the base part is constructed. The result of
    // find() is used without a check, so the label must match the button in the window's
    // after_close list.
    int cancel_ = procedure_window().find("?CancelarMarcas")->number;
};

// ---- The transport-document service's code lists: one layout for the four ----

struct CotCodes {
    // Filled by position like the retention struct. The first five members are all plain strings,
    // so their order is the only thing that tells them apart.
    const char* procedure;
    const char* title;
    const char* prefix;
    // The column name without its prefix; field() joins it with the prefix. It differs in each
    // table, whereas the description column is DESCRIPCION throughout.
    const char* code;
    // The picture of the search entry on "Por Código". It repeats the picture of the format's
    // first column, such as @s5 for address types, so that the entry accepts codes as long as the
    // list shows.
    const char* code_picture;
    const datos::TableDef& table;
    const datos::Key& by_code;
    const datos::Key& by_name;
    const char* format;
    // True adds LETRA as a third list column. It has to go together with a format that declares
    // three columns, as kCbtesOf does.
    bool letter = false;
};

// Everything that varies comes from the struct, so a change here reaches every list built from it.
// The label is made from the prefix: AACRDN gives AACRDN$ELEGIR.
rt::WindowDecl cot_window(const CotCodes& c) {
    return pickers::quick_window({
        .label = std::string(c.prefix) + "$ELEGIR",
        .title = c.title,
        .format = c.format,
        .close_text = "Salir",
        .close_icon = "salir.ico",
        .tabs = {
            on("Por Descripción").prompt("Búsqueda Rápida:").entry(field(c.prefix, "DESCRIPCION"), "@s100"),
            on("(+)").prompt("Búsqueda Rápida:").entry(field(c.prefix, "DESCRIPCION"), "@s100"),
            on("Por Código").entry(field(c.prefix, c.code), c.code_picture),
        },
    });
}

// Every tab filters as the user types, the code tab too, and no locator ignores case.
reference::SelectBrowseDesc cot_codes(const CotCodes& c, const rt::WindowDecl& window) {
    // As with the retention types, the names are views that the description keeps using after this
    // function has returned.
    const std::string_view name = field(c.prefix, "DESCRIPCION"), code = field(c.prefix, c.code);
    reference::SelectBrowseDesc s{
        .procedure = c.procedure,
        .window = &window,
        .table = &c.table,
        .columns = {code, name},
        .tabs = {
            tab("Por Descripción").key(c.by_name).filter_locator(name),
            tab("(+)").key(c.by_name).filter_locator(name).contains(),
            tab("Por Código").key(c.by_code).filter_locator(code),
        },
        .hide_select_when_not_picking = true,
        .close = "?Salir",
        .remember_tab = true,
    };
    // Appended last because the format declares the letter after code and name. The search tabs
    // are unaffected: LETRA is displayed, but no locator works on it.
    if (c.letter) s.columns.push_back(field(c.prefix, "LETRA"));
    return s;
}

// Codes here take up to five characters, against two in the document and voucher lists, so both
// the entry picture and the first format column say @s5.
const CotCodes kTipoDomicilioOf{"Tipo_Domicilio_COT_ARBA:Elegir", "Tipos de Domicilios COT ARBA", "AACRDN",
                                "ID_AR_ARBA_COT_TIPO_DOM_NRO", "@s5", AR_ARBA_COT_TIPO_DOMICILIO_NRO, AACRDN_PORID,
                                AACRDN_PORDESC, "33C(2)|_M~Cód.~C(0)@s5@200L(2)|_M~Descripción~C(0)@s100@"};
// The #1# and #2# marks in the format tie each list column to a field number, which matches the
// order code, then name, in the description.
const CotCodes kDocumentosOf{"Documentos_Tipos_COT_ARBA:Elegir", "Elegir Tipo Documento COT ARBA", "AACDOCT",
                             "ID_AR_ARBA_COT_TIPO_DOC", "@s2", AR_ARBA_COT_DOCUMENTOS_TIPOS, AACDOCT_PORID,
                             AACDOCT_PORDESC, "25C(2)|_M~Código~C(0)@s2@#1#200L(2)|_M~Descripción~C(0)@s100@#2#"};
// The only entry that sets letter. Its format has a third column, 12 wide, headed "Letra", to
// receive the field.
const CotCodes kCbtesOf{"Cbtes_Tipos_COT_ARBA:Elegir", "Elegir Tipo Cbte COT ABA", "AACPCBTT", "ID_AR_ARBA_COT_CBTETIPO",
                        "@s2", AR_ARBA_COT_CBTES_TIPOS, AACPCBTT_PORID, AACPCBTT_PORDESC,
                        "26C(1)|_M~Código~C(0)S(17)@s2@179L(1)|_M~Descripción~C(0)S(17)@s100@"
                        "12L(1)|_M~Letra~C(0)S(17)@s3@",
                        true};
// Each window is built from the struct that its description also uses; the pairing is made by hand
// here and in the three descriptions that follow.
const rt::Lazy<rt::WindowDecl> kTipoDomicilioWindow([] { return cot_window(kTipoDomicilioOf); });
const rt::Lazy<rt::WindowDecl> kDocumentosWindow([] { return cot_window(kDocumentosOf); });
const rt::Lazy<rt::WindowDecl> kCbtesWindow([] { return cot_window(kCbtesOf); });
const rt::Lazy<reference::SelectBrowseDesc> kTipoDomicilio([] { return cot_codes(kTipoDomicilioOf, kTipoDomicilioWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kDocumentos([] { return cot_codes(kDocumentosOf, kDocumentosWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kCbtes([] { return cot_codes(kCbtesOf, kCbtesWindow); });

}  // namespace

// The plain pickers differ only in the description they pass; behaviour common to them belongs in
// run_select_browse or in the builders above.
void Ivas_Elegir() { reference::run_select_browse(kIvas); }
void Productos_TasaIva_Elegir() { reference::run_select_browse(kTasaIva); }
void Imp_Internos_Elegir() { reference::run_select_browse(kImpInternos); }
void Retenciones_Tipos_Elegir() { reference::run_select_browse(kRetenciones); }
void Retenciones_Tipos2_Elegir() { reference::run_select_browse(kRetenciones2); }
// Runs through the class instead of run_select_browse, because the cancel button is handled in the
// TakeAccepted override. The response tells a confirmed close from a cancelled one; the marks
// alone do not.
void Retenciones_Tipos_ElegirConTag() { core::run_window_procedure<RetencionesTags>(kRetencionesTag); }
void Tipo_Domicilio_COT_ARBA_Elegir() { reference::run_select_browse(kTipoDomicilio); }
void Documentos_Tipos_COT_ARBA_Elegir() { reference::run_select_browse(kDocumentos); }
void Cbtes_Tipos_COT_ARBA_Elegir() { reference::run_select_browse(kCbtes); }
