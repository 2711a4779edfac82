#include "products/pickers/presentations.h"

#include "outside/datos/tables/products.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

const rt::Lazy<rt::WindowDecl> kPresentWindow([] { return pickers::quick_window({
    .label = "ELEGIR$PROD_PRESENT",
    .title = "Elegir una Forma de Presentacion",
    .format = "44L(2)|_M~Código~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripción").entry("PPRE:DESCRIPCION", "@s50"),
        on("(+)").entry("PPRE:DESCRIPCION", "@s50"),
        on("Por Codigo"),
    },
}); });

const rt::Lazy<reference::SelectBrowseDesc> kPresent([] { return reference::SelectBrowseDesc{
    .procedure = "Prod_Present:Elegir",
    .window = &kPresentWindow,
    .table = &PROD_PRESENT,
    .columns = {"PPRE:ID_PRESENT", "PPRE:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(PPRE_PORDESCRIP).filter_locator("PPRE:DESCRIPCION")
            .filter("(PPRE:Descripcion <> 'NO DEFINIDO')"),
        tab("(+)").key(PPRE_PORDESCRIP).filter_locator("PPRE:DESCRIPCION").contains().bound_to("?PPRE:DESCRIPCION"),
        tab("Por Codigo").key(PPRE_PORID).step_locator("PPRE:ID_PRESENT").without_entry(),
    },
}; });

}  // namespace

void Prod_Present_Elegir() { reference::run_select_browse(kPresent); }
