/*
 * Shows a window in which the user picks either a sellable product with one of its price lists, or
 * a free place for a period, and hands the choice back through globals. Highlighting a product
 * loads its record into PRO, from which the prices list is ranged; highlighting a site does the
 * same for the sectors through ESE. Choosing a product fills GLO.ID_PRODUCTO and
 * Lista_Precios_Elegida while the window is still open. Choosing a place fills a ChosenPlace,
 * which is turned into globals after the window has closed. Places come from the last successful
 * search and keep its dates.
 */
#include "contracts/price_picker.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "contracts/availability.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "core/services/calendar.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/classlib/locators.h"
#include "outside/datos/globals.h"
#include "outside/datos/record.h"
#include "outside/datos/table.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/view_manager.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "products/pickers/families.h"
#include "products/pickers/presentations.h"
#include "products/pickers/price_lists.h"
#include "reference/families/select_browse.h"

// Number of the price list chosen along with the product. BeforeInit sets it to zero, and zero
// also comes back when the prices list was empty or a place was chosen instead of a product, so
// callers must read zero as no list.
rt::Shared<rt::Decimal> Lista_Precios_Elegida{"Lista_Precios_Elegida"};

namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;
using reference::tab;
using rt::button;
using rt::entry;
using rt::prompt;
using rt::string_ctl;

constexpr std::string_view kProcedure = "Precios_Contratos:Elegir";
// The sellable rule in the tabs' own filter language. product_condition states the same rule again
// in SQL over the alias A, so a change to one needs the same change in the other.
constexpr std::string_view kSellable = "(Pro:Vendible = 1 AND PRO:Activo = 1)";

// Eleven columns, matched by position with the .columns of kDesc: a column added or moved here
// must be added or moved there too.
constexpr const char* kProductsFormat =
    "56L(2)|M~Código~C(0)@s14@160L(2)|M~Descripción Producto~C(0)@s255@"
    "[56R(2)|M~S/Iva~C(0)@n-16.4@56R(2)|M~C/Iva~C(0)@n-16.4@]|M~    Precios~"
    "20L(2)|M~U.M.~C(0)@s4@80L(2)|M~Familia~C(0)@s35@60L(2)|M~Código Externo~C(0)@s20@"
    "100L(2)|M~Descripción Reducida~C(0)@s60@"
    "[40L(2)|M~Código~C(0)@s10@80L(2)|M~Descripción~C(0)@s50@]|M~Presentación~"
    "100L(2)|M~Foto Grande~C(0)@s255@";
// These eleven columns take the first eleven fields that InitBrowse adds to prices_, in that
// order; the fields added after them have no column.
constexpr const char* kPricesFormat =
    "100L(2)|M~Lista~C(0)@s45@"
    "[56R(2)|M~ en $~C(0)@n-16.4@20L(2)|M~Mon.~C(0)@s3@56R(2)|M~Unit.Mon.Orig~C(0)@n-16.4@]|M~Precios~"
    "56R(2)|M~en $  Bonif~C(0)@n-13.4@48R(2)|M~Cotiz ~C(0)@n-12.4@40R(2)|M~F.Ult.Act.~C(0)@d6@"
    "30R(2)|M~Cant Cuotas~C(0)@n-7@30R(2)|M~Id Usuario~C(0)@n-7@20R(2)|M~Flag Permitir Usu~C(0)@n3@"
    "20R(2)|M~Loc : Usu Permitido~C(0)@n3@";
constexpr const char* kSitesFormat = "30R(2)|M~Código~C(0)@n_5@150L(2)|M~Sede~C(0)@s50@";
constexpr const char* kSectorsFormat = "30R(2)|M~Código~C(0)@n_5@120L(2)|M~Sector~C(0)@s50@30R(2)|M~Sede~C(0)@n-7@";
// No browse stands behind this list: search() writes code, description and seat straight into the
// control's rows.
constexpr const char* kPlacesFormat = "60L(2)|M~Codigo~C(0)@s14@160L(2)|M~Descripcion~C(0)@s100@30L(2)|M~Nro~C(0)@s5@";

// Shows a locator's field as read-only text. The position is fixed because the tabs of ?CURRENTTAB
// show theirs in the same spot, one tab at a time.
rt::ControlDecl located(std::string_view label, std::string_view use, std::string_view picture) {
    return string_ctl(label, "").with_use(use).with_picture(picture).at(120, 318, 200, 10);
}

// The labels double as lookup keys: control_of finds controls by them, and kDesc names its list,
// buttons, sheet and locator controls by them. A label changed here alone makes control_of answer
// 0, and the branch of TakeAccepted that waits for it silently stops running.
const rt::Lazy<rt::WindowDecl> kWindow([] { return rt::WindowDecl{
    .label = "PRECIOS_CONTRATOS$ELEGIR",
    .title = "Elegir un Producto",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 560,
    .height = 380,
    .controls = {
        rt::sheet("?STIPO").at(4, 4, 552, 352).with({
            rt::tab("?TABTABLA", "Busqueda x Tabla").with({
                rt::list("?BROWSE:1").with_format(kProductsFormat).at(10, 22, 540, 120),
                rt::sheet("?SHEET2").at(10, 146, 400, 120).with({
                    rt::tab("?TAB6", "Precios").with({
                        rt::list("?LIST").with_format(kPricesFormat).at(14, 162, 392, 100),
                    }),
                    rt::tab("?TAB7", "Especificaciones").with({
                        rt::control(rt::ctl::Text, "?PRO:OBSERVACIONES").with_use("PRO:OBSERVACIONES").as_read_only()
                            .at(14, 162, 392, 80),
                        prompt("?Prompt:Present", "Presentación:").at(14, 248, 50, 10),
                        string_ctl("?PRO:ID_PRESENT", "").with_use("PRO:ID_PRESENT").with_picture("@s10").at(66, 248, 50, 10),
                        string_ctl("?PPRE:DESCRIPCION", "").with_use("PPRE:DESCRIPCION").with_picture("@s50").at(120, 248, 200, 10),
                    }),
                    rt::tab("?TAB8", "Fotos").with({
                        rt::control(rt::ctl::Image, "?FOTO").at(14, 162, 300, 100),
                        button("?VERFOTO", "Ver").at(320, 162, 40, 14),
                    }),
                    rt::tab("?TAB11", "Depósito").with({
                        prompt("?Prompt:Calle", "Calle:").at(14, 164, 60, 10),
                        string_ctl("?PRO:CALLE", "").with_use("PRO:CALLE").at(80, 164, 80, 10),
                        prompt("?Prompt:Columna", "Columna:").at(14, 178, 60, 10),
                        string_ctl("?PRO:COLUMNA", "").with_use("PRO:COLUMNA").at(80, 178, 80, 10),
                        prompt("?Prompt:Fila", "Fila:").at(14, 192, 60, 10),
                        string_ctl("?PRO:FILA", "").with_use("PRO:FILA").at(80, 192, 80, 10),
                        prompt("?Prompt:NroUbic", "Nro Ubicación.:").at(14, 206, 60, 10),
                        string_ctl("?PRO:NRO_UBIC", "").with_use("PRO:NRO_UBIC").with_tip("Nro. de Ubicación en el Depósito")
                            .at(80, 206, 80, 10),
                        prompt("?Prompt:Datos1", "Datos Part 1:").at(14, 220, 60, 10),
                        string_ctl("?PRO:DATOS_PART1", "").with_use("PRO:DATOS_PART1").at(80, 220, 200, 10),
                        prompt("?Prompt:Datos2", "Datos Part 2:").at(14, 234, 60, 10),
                        string_ctl("?PRO:DATOS_PART2", "").with_use("PRO:DATOS_PART2").at(80, 234, 200, 10),
                    }),
                }),
                rt::check("?LOC:INCLUIR_IVA_PRECIOS", "Incluir Iva en los Precios").with_use("LOC:INCLUIR_IVA_PRECIOS")
                    .at(416, 150, 130, 10),
                prompt("?Prompt:Bonif", "% Bonificación:").at(416, 166, 60, 10),
                entry("?LOC:BONIF_FACTURA").with_use("LOC:BONIF_FACTURA").with_picture("@n-10.2").at(480, 166, 60, 10),
                string_ctl("?PRO:DESCRIPCION_RESUMIDA", "").with_use("PRO:DESCRIPCION_RESUMIDA").with_picture("@s60")
                    .at(416, 182, 130, 30),
                rt::sheet("?CURRENTTAB").at(10, 270, 540, 62).with({
                    rt::tab("?Tab:1", "&1) Por Descripcion").with({
                        located("?PRO:DESCRIPCION_DETALLADA", "PRO:DESCRIPCION_DETALLADA", "@s100")}),
                    rt::tab("?Tab:2", "&2) (+)").with({
                        located("?PRO:DESCRIPCION_DETALLADA:3", "PRO:DESCRIPCION_DETALLADA", "@s100")}),
                    rt::tab("?Tab:3", "&3) Por Código").with({
                        entry("?PRO:ID_PRODUCTO").with_use("PRO:ID_PRODUCTO").with_picture("@s14").with_tip("Nro de Producto")
                            .at(120, 318, 80, 10)}),
                    rt::tab("?Tab:4", "&4) Por Código Externo").with({
                        located("?PRO:ID_PRODUCTO_EXTERNO", "PRO:ID_PRODUCTO_EXTERNO", "@s20")}),
                    rt::tab("?Tab:5", "&5) Por Familia").with({
                        button("?BFAM", "Elegir Familia").at(16, 316, 70, 14),
                        string_ctl("?PROFAM:DESCRIPCION", "").with_use("PROFAM:DESCRIPCION").with_picture("@s35")
                            .at(120, 318, 200, 10)}),
                    rt::tab("?Tab:6", "&6) Por Presentación").with({
                        button("?BPRE", "Por Presentación").at(16, 316, 70, 14),
                        string_ctl("?PPRE:DESCRIPCION:2", "").with_use("PPRE:DESCRIPCION").with_picture("@s50")
                            .at(120, 318, 200, 10)}),
                }),
                prompt("?Prompt:Filtro", "Filtro Descripción:").at(10, 338, 70, 10),
                entry("?LOC:FILTRODESC").with_use("LOC:FILTRODESC").with_picture("@s100").at(84, 338, 220, 10),
                button("?APLLYFIL", "Aplicar Filtro").at(310, 336, 60, 14),
                button("?BCLEAR", "Limpiar Filtro").at(374, 336, 60, 14),
            }),
            rt::tab("?TABDISP", "Busqueda x Disponibilidad").with({
                prompt("?Prompt:Desde", "Desde:").at(10, 24, 30, 10),
                entry("?LOC:FECHA_DESDE").with_use("LOC:FECHA_DESDE").with_picture("@D6").at(42, 24, 50, 10),
                prompt("?Prompt:Hasta", "Hasta:").at(100, 24, 30, 10),
                entry("?LOC:FECHA_HASTA").with_use("LOC:FECHA_HASTA").with_picture("@d6").at(132, 24, 50, 10),
                button("?RANGODEFECHAS", "Rango de Fechas").at(190, 22, 70, 14),
                rt::list("?LIST:2").with_format(kSitesFormat).at(10, 42, 260, 100),
                rt::list("?LIST:4").with_format(kSectorsFormat).at(280, 42, 266, 100),
                button("?VERDISP", "Ver Disponibildad").at(10, 146, 80, 14),
                rt::list("?COMODIDADES").with_format(kPlacesFormat).at(10, 164, 440, 160),
                button("?ELEGIRUBIC", "Elegir").at(456, 164, 50, 14),
                prompt("?Prompt:Total", "Cantidad Total:").at(10, 330, 60, 10),
                string_ctl("?LOC:CANTIDADCOMODIDADES", "").with_use("LOC:CANTIDADCOMODIDADES").with_picture("@n-14")
                    .at(74, 330, 60, 10),
                prompt("?Prompt:Disponible", "Cantidad Disponible:").at(150, 330, 70, 10),
                string_ctl("?LOC:CANTIDADDISPONIBLE", "").with_use("LOC:CANTIDADDISPONIBLE").with_picture("@n-14")
                    .at(224, 330, 60, 10),
            }),
        }),
        button("?SELECT", "&Elegir").with_icon("elegir.ico").at(440, 360, 56, 16),
        button("?CLOSE", "&Cancelar").with_icon("cancelar.ico").at(500, 360, 56, 16),
    },
}; });

class PricePicker;

// Declared ahead because kDesc takes its address, while its body needs the complete PricePicker.
reference::SqlCondition product_condition(reference::SelectBrowse& picker);

// The tabs stand in the same order as those of ?CURRENTTAB in kWindow, and product_condition
// switches on their number: 5 is the family and 6 the presentation. A tab inserted before them
// means renumbering those cases. The join uses PROD_FAMILIAS2, so list rows fill PROFAM2 and leave
// alone the PROFAM record, from which the chosen family is read.
const rt::Lazy<reference::SelectBrowseDesc> kDesc([] {
    auto sellable = [](reference::TabDesc t) { return t.filter(kSellable); };
    return reference::SelectBrowseDesc{
        .procedure = kProcedure,
        .window = &kWindow,
        .table = &Productos,
        .joins = {&PROD_FAMILIAS2, &PRODUCTOS_TASAIVA, &PROD_PRESENT},
        .uses = {&Prod_Listas_Precios_Items, &PROD_LISTAS_PRECIOS, &VALORES_MONEDAS, &PROD_LISTAS_PRECIOS_USUARIOS,
                 &Prod_Familias, &EMPRESAS_SEDES, &EMPRESAS_SEDES_SECTORES},
        .columns = {"PRO:ID_PRODUCTO", "PRO:DESCRIPCION_DETALLADA", "PRO:PRECIO_GRAVADO", "PRO:PRECIO_FINAL",
                    "PRO:ID_UNIDAD_MEDIDA", "PROFAM2:DESCRIPCION", "PRO:ID_PRODUCTO_EXTERNO", "PRO:DESCRIPCION_RESUMIDA",
                    "PRO:ID_PRESENT", "PPRE:DESCRIPCION", "PRO:FOTO_GRANDE"},
        .hot_fields = {"PRO:PRECIO_EXENTO", "PRO:ID_IMP_INTERNOS", "PRO:ID_IVA", "PRO:ID_ALIAS_CTA_CONT", "PRO:ID_MONEDA_P",
                       "PRO:VENDIBLE", "PRO:ID_FAMILIA", "PRO:OBSERVACIONES", "PIVA:PORC1", "PRO:MANEJA_STOCK",
                       "PRO:CALLE", "PRO:COLUMNA", "PRO:FILA", "PRO:NRO_UBIC", "PRO:DATOS_PART1", "PRO:DATOS_PART2",
                       "PROFAM2:ID_FAMILIA", "PIVA:ID_IVA", "PPRE:ID_PRESENT", "PRO:ACTIVO"},
        .tabs = {
            sellable(tab("&1) Por Descripcion").key(PRO_PORDESCRIP).incremental_locator("PRO:DESCRIPCION_DETALLADA")
                         .ignore_case().bound_to("?PRO:DESCRIPCION_DETALLADA")),
            sellable(tab("&2) (+)").key(PRO_PORDESCRIP).filter_locator("PRO:DESCRIPCION_DETALLADA").ignore_case().contains()
                         .bound_to("?PRO:DESCRIPCION_DETALLADA:3")),
            sellable(tab("&3) Por Código").key(PRO_PORID).incremental_locator("PRO:ID_PRODUCTO").bound_to("?PRO:ID_PRODUCTO")),
            sellable(tab("&4) Por Código Externo").key(PRO_PORPRODEXT).filter_locator("PRO:ID_PRODUCTO_EXTERNO")
                         .bound_to("?PRO:ID_PRODUCTO_EXTERNO")),
            sellable(tab("&5) Por Familia").key(PRO_PORFAMILIA).step_locator("PRO:ID_FAMILIA").without_entry()),
            sellable(tab("&6) Por Presentación").key(PRO_PORPREID).step_locator("PRO:ID_PRESENT").without_entry()),
        },
        .hide_select_when_not_picking = true,
        .list = "?BROWSE:1",
        .select = "?SELECT",
        .close = "?CLOSE",
        .sheet = "?CURRENTTAB",
        .remember_tab = true,
        .sql_filter = {.when = reference::SqlFilter::Open,
                       .condition = product_condition},
        .user_locals = {
            {.name = "LOC:INCLUIR_IVA_PRECIOS", .refresh = {},
             .from = [] { return rt::Value(XPARAM.Get("Incl_Iva_Cons_Pcios").integer()); }},
            {.name = "LOC:BONIF_FACTURA", .refresh = {},
             .from = [] { return rt::Value(GLO.BONIF_FACTURA.get()); }},
            {.name = "LOC:FILTRODESC", .refresh = {}, .from = [] { return rt::Value(std::string()); }},
            {.name = "LOC:FECHA_DESDE", .refresh = {}, .from = [] { return rt::Value(rt::today()); }},
            {.name = "LOC:FECHA_HASTA", .refresh = {}, .from = [] { return rt::Value(rt::today() + 30); }},
            {.name = "LOC:CANTIDADCOMODIDADES", .refresh = {}, .from = [] { return rt::Value(0LL); }},
            {.name = "LOC:CANTIDADDISPONIBLE", .refresh = {}, .from = [] { return rt::Value(0LL); }},
        },
    };
});

// The prices of the highlighted product per price list, in national currency for all the list's
// instalments, with and without the bonification, optionally with VAT; lists the user may not use
// are left out.
class PricesBrowse : public classlib::BrowseClass {
public:
    // The picker is kept by reference for the user, the national currency, the bonification and
    // the VAT switch, which are read anew for the rows being built.
    explicit PricesBrowse(PricePicker& picker) : picker_(picker) {}
    int ValidateRecord() override;
    void SetQueueRecord() override;

    // Working figures of the row being built: SetQueueRecord fills them and the lambdas added in
    // InitBrowse read them. They describe one row at a time, so code outside the row building must
    // read the queue instead.
    rt::Decimal precio1, bonificado, unitario;
    rt::Value cuotas, usuario;
    // Set by ValidateRecord for the record just read, then used by SetQueueRecord for that same
    // record.
    bool permitido = false;

private:
    PricePicker& picker_;
};

// A list whose showing is followed by another's (the sectors follow the highlighted site).
class FollowedBrowse : public classlib::BrowseClass {
public:
    // Runs after the base has refreshed the list, so it sees the new highlight. It may be left
    // empty.
    std::function<void()> shown;
    void UpdateWindow() override {
        BrowseClass::UpdateWindow();
        if (shown) shown();
    }
};

// A place chosen on the availability tab, handed back once the window has closed.
struct ChosenPlace {
    // Stays false when the window is cancelled or a product is chosen; the other members count
    // only when it is true.
    bool chosen = false;
    std::string code;
    rt::Date from = 0, to = 0;
};

// Links three further browses to the frame's products list. The dependent ones take their range
// from global record buffers, prices from PRO and sectors from ESE, so the buffer must be loaded
// before the dependent list is reset; follow_product and follow_site keep that order.
class PricePicker : public reference::SelectBrowse {
public:
    // The place belongs to the caller and is held by reference, so it must outlive the picker.
    explicit PricePicker(ChosenPlace& place) : SelectBrowse(*kDesc), place_(place) {}

    int TakeAccepted() override;
    int TakeEvent() override;
    int TakeNewSelection() override;

    // What the price rows read.
    std::string national;
    std::int32_t user = -1;
    // Code of the chosen presentation, empty until one is chosen. It is copied out of PPRE because
    // the products list joins PROD_PRESENT and its rows load that same record.
    std::string presentation;
    bool availability = false;   // from the first search until the window closes

    // A percentage to take off, so 10 leaves 90 % of the price.
    rt::Decimal bonification() { return local("LOC:BONIF_FACTURA")->decimal(); }
    bool with_vat() { return local("LOC:INCLUIR_IVA_PRECIOS")->integer() != 0; }
    // Trailing blanks are cut, so a filter of blanks counts as no filter.
    std::string description_filter() { return std::string(rt::clip(local("LOC:FILTRODESC")->text())); }

protected:
    void BeforeInit() override;
    void InitBrowse() override;
    void BeforeRegistration() override;
    void AfterListShown() override { follow_product(); }
    void BeforeKill() override;

private:
    // Answers 0 for a label the window does not have. TakeAccepted leaves early when the accepted
    // control is 0, so a missing label cannot match there by accident.
    int control_of(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        return c ? c->number : 0;
    }
    void rebuild_condition();
    void follow_product();
    void show_photo();
    void choose_product();
    void follow_site();
    void search();
    void clear_places();
    void choose_place();
    void pick_dates();

    // In each group the view and the rows are declared before the browse that Init ties to them,
    // so they are destroyed after it. Keep that order when adding a list.
    datos::ViewManager prices_view_{Prod_Listas_Precios_Items};
    classlib::BrowseQueue prices_rows_;
    PricesBrowse prices_{*this};
    classlib::StepLocatorClass prices_locator_;
    datos::ViewManager sites_view_{EMPRESAS_SEDES};
    classlib::BrowseQueue sites_rows_;
    FollowedBrowse sites_;
    classlib::FilterLocatorClass sites_locator_;
    datos::ViewManager sectors_view_{EMPRESAS_SEDES_SECTORES};
    classlib::BrowseQueue sectors_rows_;
    classlib::BrowseClass sectors_;
    classlib::FilterLocatorClass sectors_locator_;

    ChosenPlace& place_;
    // Same order and length as the rows of ?COMODIDADES: row n on screen is element n - 1.
    // Whatever changes one must change the other.
    std::vector<contracts::Place> places_;
    // The period for which places_ was found free; both are zero when no search result is held.
    // choose_place uses these and not the dates now in the entries.
    rt::Date searched_from_ = 0, searched_to_ = 0;
    // Starts at a code no product has, so the first call of follow_product acts even when the list
    // is empty and the code is an empty string.
    std::string prices_of_ = "\x01";   // the product whose prices are shown
    // Starts at -2 because follow_site uses -1 for no site: the first call then differs from both
    // a real site and none.
    long long sectors_of_ = -2;        // the site whose sectors are shown
    int tab_sheet_ = 0, list_ = 0, places_list_ = 0;
};

// The cast holds because kDesc, which names this function, is used to build PricePicker alone.
// Values travel as parameters, in the order of their question marks: on tab 5 with family 12,
// filter mesa and unit 3 they are 12, %mesa% and 3. A new clause must append its text and its
// parameter together.
reference::SqlCondition product_condition(reference::SelectBrowse& browse) {
    PricePicker& p = static_cast<PricePicker&>(browse);
    reference::SqlCondition c;
    switch (p.current_tab()) {
        case 5:
            // Without a leading plus sign the text takes the place of the tab's own condition, so
            // it has to carry the sellable rule itself. The default case starts with one and is
            // added beside the tab's condition.
            c.text = "A.Vendible = 1 AND A.Activo = 1 And A.Id_Familia = ?";
            c.params.emplace_back(std::string(rt::clip(PROFAM.ID_FAMILIA.get().text())));
            break;
        case 6:
            c.text = "A.Vendible = 1 AND A.Activo = 1 And A.Id_Present = ?";
            c.params.emplace_back(p.presentation);
            break;
        default: c.text = "+A.Vendible = 1 AND A.Activo = 1"; break;
    }
    if (const std::string filter = p.description_filter(); !filter.empty()) {
        c.text += " AND A.Descripcion_Detallada LIKE ?";
        c.params.emplace_back("%" + filter + "%");
    }
    // With a unit set, products of other units drop out, while those whose unit is null or empty
    // stay in. The parentheses keep the Or parts from undoing the conditions before them.
    if (const std::string unit(rt::clip(GLO.ID_UNID_NEGOCIO.get())); !unit.empty()) {
        c.text += " And (A.Id_Unid_Negocio = ? Or A.Id_Unid_Negocio is Null  Or A.Id_Unid_Negocio = '')";
        c.params.emplace_back(unit);
    }
    return c;
}

// ---- Prices ----

int PricesBrowse::ValidateRecord() {
    // The base verdict comes first, so a record it already refuses costs no rights lookup.
    const int verdict = BrowseClass::ValidateRecord();
    if (verdict != datos::kRecordOK) return verdict;
    // PROLP holds the price list joined to this price, so its number and its flag belong to the
    // same record. The answer is kept for SetQueueRecord.
    permitido = products::price_list_permitted(PROLP.ID_LISTA_PRECIO, PROLP.FLAG_PERMITIR_USU, picker_.user);
    return permitido ? datos::kRecordOK : datos::kRecordFiltered;
}

// Each step stores its result at its field's places and the next starts from the stored value.
void PricesBrowse::SetQueueRecord() {
    // A list with no instalments counts as one; multiplying by zero would otherwise wipe out the
    // total. The column shows the 1 as well.
    std::int64_t instalments = PROLP.CANT_CUOTAS.get().integer();
    if (instalments == 0) instalments = 1;
    cuotas = rt::Value(static_cast<long long>(instalments));
    const rt::Decimal price = PROLPI.PRECIO.get().decimal();
    rt::Decimal base = price;
    // A price in the national currency needs no rate. The codes are compared without trailing
    // blanks or case, so a difference in either does not trigger a conversion.
    if (rt::compare_nocase(rt::clip(PROLPI.ID_MONEDA.get().text()), picker_.national) != 0) {
        VMON.clear();
        VMON.ID_MONEDA.set(PROLPI.ID_MONEDA.get());
        // A currency that cannot be found leaves a cleared record and so a rate of zero: both
        // national figures of the row become zero, while the unit price in its own currency stays.
        if (Access_VALORES_MONEDAS.TryFetch(VMON_PORID) != rt::kNoError) VMON.clear();
        base = price * VMON.COTIZACION.get().decimal();
    }
    // The rounding order shows in the result. A price of 10.3333 in 3 instalments gives 30.9999,
    // stored as 31.000; a 10 % bonification then gives 27.9000, where the unrounded total would
    // have given 27.8999.
    precio1 = (base * rt::Decimal(instalments)).rounded(3);
    bonificado = ((rt::Decimal(100) - picker_.bonification()) * precio1 / rt::Decimal(100)).rounded(4);
    // Stays in the price's own currency and for a single instalment, unlike the two figures above.
    unitario = price.rounded(4);
    // VAT is applied last, to the three rounded figures. With a price of 100, 3 instalments, 10 %
    // bonification and 21 % VAT, 300 becomes 363, 270 becomes 326.70 and 100 becomes 121. PIVA
    // comes from the products list's join, so the rate is that of the highlighted product.
    if (picker_.with_vat()) {
        const rt::Decimal factor = rt::Decimal(1) + PIVA.PORC1.get().decimal() / rt::Decimal(100);
        precio1 = (precio1 * factor).rounded(3);
        bonificado = (bonificado * factor).rounded(4);
        unitario = (unitario * factor).rounded(4);
    }
    usuario = PROLPU.ID_USUARIO.get();
    // ValidateRecord filters these rows out already; should one still be built, it carries zeros
    // and not the prices.
    if (!permitido) precio1 = bonificado = unitario = rt::Decimal();
    // Comes last because the row takes its values through the lambdas that read the members set
    // above; called earlier, it would store the figures of the previous row.
    BrowseClass::SetQueueRecord();
}

// ---- Opening and closing ----

void PricePicker::BeforeInit() {
    SelectBrowse::BeforeInit();
    national = std::string(rt::clip(XPARAM.Get("Moneda_Nacional").text()));
    user = Security_.CurrentUser(1);
    // Both results are emptied at opening, so a cancelled window hands back no product and no list
    // instead of an earlier choice.
    GLO.ID_PRODUCTO = std::string();
    Lista_Precios_Elegida = rt::Decimal();
}

void PricePicker::InitBrowse() {
    SelectBrowse::InitBrowse();
    // The joined records supply the list's name, flag and instalments, the PROLP:Activo tested by
    // the filter, and the rate shown in the row.
    prices_view_.Join(VALORES_MONEDAS);
    prices_view_.Join(PROD_LISTAS_PRECIOS);
    prices_.Init(control_of("?LIST"), prices_view_, prices_rows_, Prod_Listas_Precios_Items.relate(), *this);
    prices_.AddSortOrder(nullptr, PROLPI_PORPROD);
    // Ties the rows to the product in PRO through the relation of both tables. The list shows the
    // prices of whatever product PRO holds when it is reset, which is why follow_product loads PRO
    // first.
    prices_.AddRange(PROLPI.ID_PRODUCTO, Prod_Listas_Precios_Items.relate(), Productos.relate());
    prices_.SetFilter("(PROLPI:Precio <> 0 And Prolp:Activo = 1)");
    prices_.AddLocator(prices_locator_);
    prices_locator_.Init(0, PROLPI.ID_LISTA_PRECIO, false, prices_);
    prices_.AddField(PROLP.DESCRIPCION);
    // Computed columns read the members that SetQueueRecord has just filled, not a table field.
    // The captured picker owns prices_, so the lambdas cannot outlive what they read.
    prices_.AddField("Loc:Precio1", [this] { return rt::Value(prices_.precio1); });
    prices_.AddField(PROLPI.ID_MONEDA);
    prices_.AddField("PROLPI:PRECIO", [this] { return rt::Value(prices_.unitario); });
    prices_.AddField("Loc:Pcio_SIva_Bonif", [this] { return rt::Value(prices_.bonificado); });
    prices_.AddField(VMON.COTIZACION);
    prices_.AddField(PROLPI.FECHA_DESDE_D);
    prices_.AddField("PROLP:CANT_CUOTAS", [this] { return prices_.cuotas; });
    prices_.AddField("PROLPU:ID_USUARIO", [this] { return prices_.usuario; });
    prices_.AddField(PROLP.FLAG_PERMITIR_USU);
    prices_.AddField("Loc:Usu_Permitido", [this] { return rt::Value(static_cast<long long>(prices_.permitido)); });
    // Fields kept in the row without a column. PROLP.ID_LISTA_PRECIO comes last, as field 17 after
    // eleven shown and five hidden ones, and choose_product reads it by that number: a field added
    // or removed before it shifts the number. The casts give the differently typed fields one
    // pointer type for the loop.
    for (const datos::Field* f : {static_cast<const datos::Field*>(&PROLPI.FECHA_HASTA_D), static_cast<const datos::Field*>(&PROLP.ACTIVO),
                                  static_cast<const datos::Field*>(&PROLPI.ID_LISTA_PRECIO), static_cast<const datos::Field*>(&PROLPI.ID_PRODUCTO),
                                  static_cast<const datos::Field*>(&VMON.ID_MONEDA), static_cast<const datos::Field*>(&PROLP.ID_LISTA_PRECIO)})
        prices_.AddField(*f);

    // Set before Init, so that the sectors follow the sites from the first showing on.
    sites_.shown = [this] { follow_site(); };
    sites_.Init(control_of("?LIST:2"), sites_view_, sites_rows_, EMPRESAS_SEDES.relate(), *this);
    sites_.AddSortOrder(nullptr, ESE_PORDESCRIP);
    sites_.SetFilter("(ESE:Id_Sede <> 0)");
    // The locator matches the typed text anywhere in the description, not just at its start.
    sites_locator_.Contains = true;
    sites_.AddLocator(sites_locator_);
    sites_locator_.Init(0, ESE.DESCRIPCION, true, sites_);
    sites_.AddField(ESE.ID_SEDE);
    sites_.AddField(ESE.DESCRIPCION);

    sectors_.Init(control_of("?LIST:4"), sectors_view_, sectors_rows_, EMPRESAS_SEDES_SECTORES.relate(), *this);
    sectors_.AddSortOrder(nullptr, ESS_PORSEDE);
    // The sectors are those of the site in ESE at the time of the reset; follow_site prepares that
    // record.
    sectors_.AddRange(ESS.ID_SEDE, EMPRESAS_SEDES_SECTORES.relate(), EMPRESAS_SEDES.relate());
    sectors_locator_.Contains = true;
    sectors_.AddLocator(sectors_locator_);
    sectors_locator_.Init(0, ESS.DESCRIPCION, true, sectors_);
    sectors_.AddField(ESS.ID_SECTOR);
    sectors_.AddField(ESS.DESCRIPCION);
    sectors_.AddField(ESS.ID_SEDE);
}

// Runs once the browses have been set up, because it reads their ListControl numbers. The control
// numbers kept here serve the event methods, which compare them with the control of each event.
void PricePicker::BeforeRegistration() {
    SelectBrowse::BeforeRegistration();
    rt::Window& w = procedure_window();
    tab_sheet_ = control_of("?CURRENTTAB");
    list_ = list_control();
    places_list_ = control_of("?COMODIDADES");
    if (Request != SelectRecord) w.title = "Consulta de Precios";
    // The frame's row height and colour on every list of the window.
    const rt::Control* products = w.control(list_);
    // A number without a control yields null and is skipped. The places list is included by its
    // own number, since no browse manages it.
    for (int n : {prices_.ListControl, sites_.ListControl, sectors_.ListControl, places_list_})
        if (rt::Control* c = w.control(n)) {
            c->row_height = products->row_height;
            c->background = products->background;
        }
    rebuild_condition();
    w.refresh();
}

void PricePicker::BeforeKill() { SelectBrowse::BeforeKill(); }

// ---- Products and their prices ----

void PricePicker::rebuild_condition() {
    reference::SqlCondition c = product_condition(*this);
    // Built before the parameters are moved into the view, which leaves c.params unusable. Text
    // parameters are traced in brackets after the condition and other kinds are passed over.
    std::string traced = c.text;
    for (const db::Param& v : c.params)
        if (const auto* text = std::get_if<std::string>(&v)) traced += " [" + *text + "]";
    Dbg_Traza("filtro en productos: " + traced);
    BrowseList.ViewOf().SetSQLFilter(c.text, std::move(c.params));
    BrowseList.ResetQueue(classlib::kResetDone);
}

// The highlighted product's prices and photo follow it.
void PricePicker::follow_product() {
    const int at = procedure_window().control(list_)->selected;
    // Rows count from 1 and a selection of 0 means none. Field 1 is the product code, the first of
    // the .columns; an empty list gives an empty code.
    const std::string code = Queue.Records() > 0 && at > 0 ? Queue.Get(at).get(1).text() : std::string();
    if (code == prices_of_) return;
    prices_of_ = code;
    if (!code.empty()) {
        BrowseList.UpdateViewRecord();
    } else {
        PRO.clear();
        PRO.ID_PRODUCTO.set("\x01");   // no product has it: no prices
    }
    prices_.ResetQueue(classlib::kResetDone);
    show_photo();
}

void PricePicker::show_photo() {
    // The image control takes the photo's file name as its text, without the field's trailing
    // blanks. An empty name leaves no photo.
    if (rt::Control* c = procedure_window().control(control_of("?FOTO"))) c->text = std::string(rt::clip(PRO.FOTO_GRANDE.get().text()));
    procedure_window().refresh();
}

// Expects PRO to hold the highlighted product, which TakeAccepted ensures just before the call.
void PricePicker::choose_product() {
    GLO.ID_PRODUCTO = std::string(rt::clip(PRO.ID_PRODUCTO.get().text()));
    // An empty prices list hands back no list, never one the rights left out.
    const int at = procedure_window().control(prices_.ListControl)->selected;
    // Field 17 is PROLP.ID_LISTA_PRECIO, the last field added to prices_ in InitBrowse.
    Lista_Precios_Elegida = prices_rows_.Records() > 0 && at > 0 ? prices_rows_.Get(at).get(17).decimal() : rt::Decimal();
}

int PricePicker::TakeNewSelection() {
    const int control = field();
    const int rc = SelectBrowse::TakeNewSelection();
    // The rebuild waits for the base to handle the tab change, since product_condition asks
    // current_tab() which clauses to use.
    if (control == tab_sheet_) rebuild_condition();
    return rc;
}

int PricePicker::TakeEvent() {
    // A double-click on a place chooses it.
    const rt::Event& e = event();
    // Caught ahead of the base because the places list has no browse to handle its clicks. A
    // single click also arrives as Accepted, so the key code tells the two apart.
    if (e.event == rt::event::Accepted && e.control == places_list_ && e.keycode == rt::MouseLeft2) {
        choose_place();
        return kLevelNotify;
    }
    return SelectBrowse::TakeEvent();
}

int PricePicker::TakeAccepted() {
    const int control = field();
    rt::Window& w = procedure_window();
    // The choice is recorded before the base handles the button, while the window and the selected
    // price row still exist. With no products listed, the results stay as BeforeInit emptied them.
    if (control != 0 && control == BrowseList.SelectControl && Queue.Records() > 0) {
        Update();
        BrowseList.UpdateViewRecord();
        choose_product();
    }
    const int rc = SelectBrowse::TakeAccepted();
    // control_of answers 0 for a missing label, so going on with control 0 could match the wrong
    // branch below.
    if (control == 0) return rc;
    if (control == control_of("?BFAM")) {
        Update();
        // Tells the picker called next that it is to select a record, not to browse.
        GlobalRequest = SelectRecord;
        // The family picked is not copied: product_condition reads it from PROFAM when the
        // condition is rebuilt.
        Prod_Familias_Elegir();
        Reset(true);
        rebuild_condition();
    } else if (control == control_of("?BPRE")) {
        GlobalRequest = SelectRecord;
        Prod_Present_Elegir();
        // A cancelled picker keeps the former presentation, so the list stays as it was.
        if (GlobalResponse == RequestCompleted) presentation = std::string(rt::clip(PPRE.ID_PRESENT.get().text()));
        rebuild_condition();
    } else if (control == control_of("?APLLYFIL")) {
        Update();
        rebuild_condition();
    } else if (control == control_of("?BCLEAR")) {
        *local("LOC:FILTRODESC") = rt::Value(std::string());
        // Brings the emptied variable to the screen; otherwise the entry would still show a filter
        // that no longer applies.
        w.display();
        rebuild_condition();
    } else if (control == control_of("?VERFOTO")) {
        show_photo();
    } else if (control == control_of("?LOC:BONIF_FACTURA") || control == control_of("?LOC:INCLUIR_IVA_PRECIOS")) {
        Update();
        // The product has not changed, so follow_product would do nothing; the list is reset
        // directly to compute its figures again with the new percentage or VAT switch.
        prices_.ResetQueue(classlib::kResetQueue);
    } else if (control == control_of("?RANGODEFECHAS")) {
        pick_dates();
    } else if (control == control_of("?LOC:FECHA_DESDE") || control == control_of("?LOC:FECHA_HASTA")) {
        Update();
        // Places are free for the searched period alone, so another period on screen discards
        // them. Returning to the same dates without a change keeps them.
        if (local("LOC:FECHA_DESDE")->integer() != searched_from_ || local("LOC:FECHA_HASTA")->integer() != searched_to_)
            clear_places();
    } else if (control == control_of("?VERDISP")) {
        search();
    } else if (control == control_of("?ELEGIRUBIC")) {
        choose_place();
    }
    return rc;
}

// ---- Availability ----

void PricePicker::follow_site() {
    const int at = procedure_window().control(sites_.ListControl)->selected;
    // Field 1 of a site row is its id; -1 stands for an empty list or no highlight.
    const long long id = sites_rows_.Records() > 0 && at > 0 ? sites_rows_.Get(at).get(1).integer() : -1;
    if (id == sectors_of_) return;
    sectors_of_ = id;
    if (id >= 0) {
        // Loads ESE from the highlighted row, because the sectors' range reads it in the reset
        // below.
        sites_.UpdateViewRecord();
    } else {
        ESE.ID_SEDE = -1;   // no site: no sectors
    }
    sectors_.ResetQueue(classlib::kResetDone);
}

// Empties places_, the rows, both counts and the searched period together, so that no row is left
// without its place and no period without its result.
void PricePicker::clear_places() {
    places_.clear();
    *local("LOC:CANTIDADCOMODIDADES") = rt::Value(0LL);
    *local("LOC:CANTIDADDISPONIBLE") = rt::Value(0LL);
    searched_from_ = searched_to_ = 0;
    rt::Window& w = procedure_window();
    if (rt::Control* c = w.control(places_list_)) {
        c->rows.clear();
        c->selected = 0;
    }
    w.display();
}

void PricePicker::pick_dates() {
    Update();
    // RangoDeFechas works on the global dates. A global date of zero is first filled from the
    // window; one already set stays and is the one offered.
    if (GLO.FECHA_DESDE == 0) GLO.FECHA_DESDE = static_cast<rt::Date>(local("LOC:FECHA_DESDE")->integer());
    if (GLO.FECHA_HASTA == 0) GLO.FECHA_HASTA = static_cast<rt::Date>(local("LOC:FECHA_HASTA")->integer());
    RangoDeFechas();
    *local("LOC:FECHA_DESDE") = rt::Value(GLO.FECHA_DESDE.get());
    *local("LOC:FECHA_HASTA") = rt::Value(GLO.FECHA_HASTA.get());
    // Tested after the copy back, so results survive when the dates come back equal to the
    // searched ones and are dropped otherwise.
    if (GLO.FECHA_DESDE.get() != searched_from_ || GLO.FECHA_HASTA.get() != searched_to_) clear_places();
    Reset(true);
}

// Update comes first so that dates still being typed are read. The old result is cleared before
// the new search, so a failed one leaves an empty list and zero counts, not the places of an
// earlier period.
void PricePicker::search() {
    Update();
    availability = true;
    clear_places();
    rt::Window& w = procedure_window();
    const int at = w.control(sectors_.ListControl)->selected;
    // The search takes its sector from the ESS record, so the highlighted row is loaded into it
    // first.
    if (sectors_rows_.Records() > 0 && at > 0) sectors_.UpdateViewRecord();
    const rt::Date from = static_cast<rt::Date>(local("LOC:FECHA_DESDE")->integer());
    const rt::Date to = static_cast<rt::Date>(local("LOC:FECHA_HASTA")->integer());
    BrowseList.DoShowWaitCursor(true);
    const contracts::PlaceSearch found = contracts::search_places(ESS.ID_SECTOR, from, to);
    // Switched off before the result is examined, so the error box does not appear under a wait
    // cursor.
    BrowseList.DoShowWaitCursor(false);
    if (found.failed) {
        rt::message("No se pudo buscar la disponibilidad del sector.|" + rt::error_text(), "Error", rt::Icon::Stop, rt::kButtonOk);
        return;
    }
    places_ = found.free;
    // Set only after success and from the same values the search received, so choose_place checks
    // and hands back exactly the period that was searched.
    searched_from_ = from;
    searched_to_ = to;
    *local("LOC:CANTIDADCOMODIDADES") = rt::Value(static_cast<long long>(found.total));
    *local("LOC:CANTIDADDISPONIBLE") = rt::Value(static_cast<long long>(places_.size()));
    if (rt::Control* c = w.control(places_list_)) {
        for (const contracts::Place& p : places_) c->rows.push_back({p.code, p.description, p.seat});
        // The first row is highlighted, so the choose button works at once; with no places the
        // selection is 0, which choose_place refuses.
        c->selected = places_.empty() ? 0 : 1;
    }
    w.display();
    w.select(places_list_);
}

// The place is asked again for the period it was found free in: one taken meanwhile stays in
// the list no more and the window stays open.
void PricePicker::choose_place() {
    Update();
    rt::Window& w = procedure_window();
    rt::Control* list = w.control(places_list_);
    const int at = list ? list->selected : 0;
    // Covers an absent control, no highlight and a row beyond places_, so the index below is
    // always in range.
    if (at < 1 || at > static_cast<int>(places_.size())) return;
    const contracts::Place place = places_[static_cast<std::size_t>(at - 1)];
    if (!contracts::place_still_free(place.code, searched_from_, searched_to_)) {
        rt::message("La ubicación " + place.code + " ya no está disponible en el período elegido.", "Atención",
                    rt::Icon::Exclamation, rt::kButtonOk);
        places_.erase(places_.begin() + (at - 1));
        list->rows.erase(list->rows.begin() + (at - 1));
        // The highlight moves to the row that took the removed one's position, or to the new last
        // row: removing row 3 of 5 keeps 3, removing row 5 of 5 gives 4, and removing a lone row
        // gives 0.
        list->selected = std::min(at, static_cast<int>(places_.size()));
        *local("LOC:CANTIDADDISPONIBLE") = rt::Value(static_cast<long long>(places_.size()));
        w.display();
        return;
    }
    // Goes into the caller's structure and not into the globals, because the closing of the window
    // still changes the PRO record; hand_back writes them afterwards.
    place_ = {true, place.code, searched_from_, searched_to_};
    Response = RequestCompleted;
    w.close();
}

// After the frame's closing steps, which leave the products list's row in the buffer.
void hand_back(const ChosenPlace& place) {
    // The period goes back through the CBTI dates, and the place's code travels as a product code,
    // in GLO.ID_PRODUCTO and in PRO.
    CBTI.FECHA_QA_D = place.from;
    CBTI.FECHA_VENC_D = place.to;
    GLO.ID_PRODUCTO = place.code;
    // Cleared before the key is set, so nothing of the last listed product mixes with the place's
    // code.
    PRO.clear();
    PRO.ID_PRODUCTO.set(place.code);
    if (Access_Productos.Open() == 0) {
        // A code without a product leaves PRO empty, yet GLO.ID_PRODUCTO keeps the code and the
        // answer is still completed. If the table does not open, PRO holds the code alone.
        if (Access_Productos.TryFetch(PRO_PORID) != rt::kNoError) PRO.clear();
        Access_Productos.Close();
    }
    // A place has no price list, so zero is handed back.
    Lista_Precios_Elegida = rt::Decimal();
    GlobalResponse = RequestCompleted;
}

using core::adapt::plain;

// The variable is never read; constructing it registers the procedure under the quoted name.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"PRECIOS_CONTRATOS:ELEGIR@F", plain<Precios_Contratos_Elegir>, "contracts", "Elegir un Producto"}),
}; });

}  // namespace

// The place lives here so that it survives the picker, which exists only inside
// run_window_procedure. A product choice has already set its globals by then, and a cancelled
// window leaves them empty; only a place needs the extra step.
void Precios_Contratos_Elegir() {
    ChosenPlace place;
    core::run_window_procedure<PricePicker>(place);
    if (place.chosen) hand_back(place);
}
