/*
 * Lets the user mark several products in one list and then hand the choice on. A window
 * declaration gives the look of the list, its tabs and its buttons, and a browse declaration gives
 * each tab its key, locator, filter and, on some, a range. The two meet through the tab titles and
 * through control names such as "?ElegirFamilia", so a change to one usually needs the same change
 * in the other. The public function only runs the browse, and the marks are kept by product code
 * under one set number.
 */
#include "products/pickers/saleable.h"

#include "outside/datos/tables/company.h"
#include "outside/datos/tables/products.h"
#include "products/pickers/families.h"
#include "products/pickers/presentations.h"
#include "products/pickers/suppliers.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// The number is shared with whatever reads the marks afterwards, so changing it here alone would
// leave those readers looking at another set.
constexpr std::int32_t kProductsSet = 90;

// The tabs stand in the same order and under the same titles as in kSaleableDesc. The format has
// eight columns against the browse's seven: the leading s10 column has no field there, and the
// rest follow the browse's order, from product code to supplier number. The two family tabs need
// buttons of different names because each is tied to its own range. There is no select text, as
// "?Continuar" ends the marking instead.
const rt::Lazy<rt::WindowDecl> kSaleableWindow([] { return pickers::quick_window({
    .label = "PRODUCTOS$VEND$ELEGIRCONTAG",
    .title = "Selección los Productos",
    .format = "13L(1)|_MIS(17)@s10@[56L(2)|_M~Código~C(0)@s14@160L(2)|_M~Descripción Detallada~C(0)@s150@"
              "60L(2)|_M~Código Externo~C(0)@s40@56L(2)|_M~Producto Padre~C(0)@s14@]|_M~Producto~"
              "[40R(2)|_M~Código~C(0)@n_14@100L(2)|_M~Descripción~C(0)@s35@]|_M~Familia~"
              "30R(2)|_M~Proveedor~C(0)@n_5@",
    .select_text = {},
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripcion").prompt("Búsqueda Rápida :").entry("PRO:DESCRIPCION_DETALLADA", "@s150"),
        on("(+)").prompt("Búsqueda Rápida :").entry("PRO:DESCRIPCION_DETALLADA", "@s150"),
        on("Por Familia").button("?ElegirFamilia", "Elegir Familia").shows("PROFAM:DESCRIPCION", "@s35"),
        on("Por Código").entry("PRO:ID_PRODUCTO", "@s14", "Nro de Producto"),
        on("Por Flia/Prod.Padre").button("?ElegirFamilia2", "Elegir Familia").shows("PROFAM:DESCRIPCION", "@s35"),
        on("Por Prod.Externo").entry("PRO:ID_PRODUCTO_EXTERNO", "@s40"),
        on("Por Prod.Padre").entry("PRO:ID_PRODUCTO_PADRE", "@s14", "Nro de Producto"),
        on("Por Proveedor").button("?SeleccionProveedores", "Selección Proveedores").shows("PROVE:RAZON_SOCIAL", "@s100"),
        on("Por Presentación").button("?ElegirPresentacion", "Elegir Presentación").shows("PPRE:DESCRIPCION", "@s50"),
        on("Incluye Todo").prompt("Búsqueda Rápida :").entry("PRO:DESCRIPCION_DETALLADA", "@s150"),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?FlipOne", "&Invertir", "Flip the tag on this item"),
        pickers::tag_button("?PrevTag", "Ant&erior", "Go to previous tagged item"),
        pickers::tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "Desm&arcar Todos", "Untag all items"),
        pickers::tag_button("?FlipAll", "In&vertir Todos", "Flip the tags on all items"),
        pickers::tag_button("?NextTag", "Pró&ximo", "Go to next tagged item"),
    },
    .after_close = {rt::button("?Continuar", "C&ontinuar").with_icon("Aceptar.ico")},
}); });

constexpr std::string_view kSaleable = "(PRO:Activo = 1 AND PRO:Vendible = 1)";
// Tests the same two conditions as kSaleable; only a blank before the closing bracket differs.
constexpr std::string_view kSaleable6 = "(PRO:Activo = 1 AND PRO:Vendible = 1 )";
// CLIP drops trailing blanks, so a parent code stored as spaces counts as no parent. Vendible is
// not tested here: a product with Activo 1, Vendible 0 and a blank parent passes this filter but
// not kSaleable.
constexpr std::string_view kWithoutParent = "(PRO:Activo = 1 AND CLIP(PRO:ID_PRODUCTO_PADRE) = '')";
constexpr std::string_view kDesc = "PRO:DESCRIPCION_DETALLADA";

const rt::Lazy<reference::TagBrowseDesc> kSaleableDesc([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Productos:Vend:ElegirConTag",
        .window = &kSaleableWindow,
        .table = &Productos,
        .joins = {&Prod_Familias},
        .uses = {&PROVEEDORES, &PROD_PRESENT},
        .columns = {"PRO:ID_PRODUCTO", kDesc, "PRO:ID_PRODUCTO_EXTERNO", "PRO:ID_PRODUCTO_PADRE", "PROFAM:ID_FAMILIA",
                    "PROFAM:DESCRIPCION", "PRO:ID_PROVEEDOR"},
        .hot_fields = {"PRO:ID_FAMILIA", "PRO:ID_PRESENT", "PRO:ACTIVO", "PRO:VENDIBLE", "PRO:PRECIO_EXENTO",
                       "PRO:PRECIO_GRAVADO", "PRO:ID_IMP_INTERNOS", "PRO:ID_IVA"},
        .tabs = {
            tab("Por Descripcion").key(PRO_PORDESCRIP).incremental_locator(kDesc).filter(kSaleable),
            tab("(+)").key(PRO_PORDESCRIP).filter_locator(kDesc).contains().filter(kSaleable),
            tab("Por Familia").key(PRO_PORFAMILIA).step_locator(kDesc).without_entry().filter(kSaleable)
                .range("PRO:ID_FAMILIA", Prod_Familias, "?ElegirFamilia", Prod_Familias_Elegir),
            tab("Por Código").key(PRO_PORID).incremental_locator("PRO:ID_PRODUCTO").filter(kSaleable),
            tab("Por Flia/Prod.Padre").key(PRO_PORFAMILIA).step_locator(kDesc).without_entry().filter(kWithoutParent)
                .range("PRO:ID_FAMILIA", Prod_Familias, "?ElegirFamilia2", Prod_Familias_Elegir),
            tab("Por Prod.Externo").key(PRO_PORPRODEXT).filter_locator("PRO:ID_PRODUCTO_EXTERNO").filter(kSaleable6),
            tab("Por Prod.Padre").key(PRO_PORPADRE).filter_locator("PRO:ID_PRODUCTO_PADRE").filter(kWithoutParent),
            tab("Por Proveedor").key(PRO_PORPROVEEDOR_PRODUCTO).step_locator("PRO:ID_PRODUCTO").without_entry()
                .filter(kSaleable)
                .range("PRO:ID_PROVEEDOR", PROVEEDORES, "?SeleccionProveedores", Proveedores_Elegir),
            tab("Por Presentación").key(PRO_PORPREID).step_locator(kDesc).without_entry().filter(kSaleable)
                .range("PRO:ID_PRESENT", PROD_PRESENT, "?ElegirPresentacion", Prod_Present_Elegir),
            tab("Incluye Todo").key(PRO_PORDESCRIP).filter_locator(kDesc).contains(),
        },
        .select = {},
        .enter_as_tab = true,
        .remember_tab = true,
    },
    .store = datos::TagStore::Posm,
    .set = kProductsSet,
    .key = "PRO:ID_PRODUCTO",
    .clear_question = "Desea eliminar la selección anterior?",
    .none_further = "No existen registros seleccionados!",
    .needs_mark = "Debe marcar algún producto.",
    .hand_back = reference::TagHandBack::Order,
}; });

}  // namespace

void Productos_Vend_ElegirConTag() { reference::run_tag_browse(kSaleableDesc); }
