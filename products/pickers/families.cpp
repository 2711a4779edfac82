#include "products/pickers/families.h"

#include <string>

#include "outside/datos/tables/company.h"
#include "outside/datos/tables/products.h"
#include "outside/runtime/text.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

const rt::Lazy<rt::WindowDecl> kFamiliasWindow([] { return pickers::quick_window({
    .label = "P131$QUICKWINDOW",
    .title = "Elegir una Familia de Producto",
    .format = "46R(2)|_M~Código~C(0)@n_10@80L(2)|_M~Descripción~C(0)@s35@",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Descripción").entry("PROFAM:DESCRIPCION", "@s35"),
        on("(+)").entry("PROFAM:DESCRIPCION", "@s35"),
        on("Por Codigo").entry("PROFAM:ID_FAMILIA", "@n_14"),
        on("(+) Incluye Inactivos").entry("PROFAM:DESCRIPCION", "@s35"),
    },
}); });

constexpr std::string_view kActive = "(PROFAM:Activo = 1 AND PROFAM:Id_Familia <> 0)";

const rt::Lazy<reference::SelectBrowseDesc> kFamilias([] { return reference::SelectBrowseDesc{
    .procedure = "Prod_Familias:Elegir",
    .window = &kFamiliasWindow,
    .table = &Prod_Familias,
    .uses = {&EMPRESAS},
    .columns = {"PROFAM:ID_FAMILIA", "PROFAM:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(PROFAM_PORDESCRIP).filter_locator("PROFAM:DESCRIPCION").ignore_case().filter(kActive),
        tab("(+)").key(PROFAM_PORDESCRIP).filter_locator("PROFAM:DESCRIPCION").ignore_case().contains().filter(kActive),
        tab("Por Codigo").key(PROFAM_PORID).incremental_locator("PROFAM:ID_FAMILIA").filter(kActive),
        tab("(+) Incluye Inactivos").key(PROFAM_PORDESCRIP).filter_locator("PROFAM:DESCRIPCION").ignore_case()
            .contains().bound_to("?PROFAM:DESCRIPCION:3").filter("(PROFAM:Id_Familia <> 0)"),
    },
}; });

// ---- Rooms ----

rt::WindowDecl salas_window() {
    return rt::WindowDecl{
        .label = "P1$WINDOW",
        .title = "Selección de Salas",
        .icon = {},
        .mdi = true,
        .resizable = true,
        .width = 300,
        .height = 190,
        .controls = {
            rt::button("?Cancelar", "Cancelar").with_icon("Cancelar.ico").at(248, 172, 48, 14),
            rt::list("?List")
                .with_format("23R(2)|_M~Activo~C(0)@n3@36R(2)|_M~Sala~C(0)@n-14@150L(2)|_M~Descripción~C(0)@s100@"
                             "32R(2)|_M~Cupo~C(0)@n-7@[19R(2)|_M~Min~C(0)@n3@22R(2)|_M~Max~C(0)@n3@]|_M~Edad~"
                             "4C(2)|_M~Sexo~C(0)@s1@")
                .with_msg("Recorriendo Registros")
                .at(4, 20, 292, 148),
            rt::button("?Elegir", "&Elegir").with_icon("Elegir.ico").at(196, 172, 48, 14),
            rt::string_ctl("?PROFAM:DESCRIPCION", "")
                .with_use("PROFAM:DESCRIPCION")
                .with_picture("@s35")
                .with_tip("Descripcion del Producto")
                .at(4, 6, 180, 10),
        },
    };
}
const rt::Lazy<rt::WindowDecl> kSalasWindow([] { return salas_window(); });

constexpr std::size_t kProductChars = 14;

// The family is read once, as the window opens: its flag decides whether the product's pairs
// restrict the rooms. Both values enter the statement bound.
reference::SqlCondition rooms_condition(reference::SelectBrowse& b) {
    const auto& fb = reference::FilteredSelectBrowse::of(b);
    const std::int64_t family = fb.argument(0).integer();
    const std::string product(rt::clip(fb.argument(1).text().substr(0, kProductChars)));
    PROFAM.clear();
    PROFAM.ID_FAMILIA = static_cast<std::int32_t>(family);
    Access_Prod_Familias.TryFetch(PROFAM_PORID);
    reference::SqlCondition c{"+A.Id_Familia = ?", {std::to_string(family)}};
    if (PROFAM.FLAG_TODAS_SALAS == 0) {
        c.text += " AND A.Id_Prod_Familia_Sala IN (SELECT S.Id_Prod_Familia_Sala FROM Prod_Salas S WHERE S.ID_PRODUCTO = ?)";
        c.params.push_back(product);
    }
    return c;
}

const rt::Lazy<reference::FilteredSelectBrowseDesc> kSalas([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Prod_Familias_Salas:Elegir",
        .window = &kSalasWindow,
        .table = &PROD_FAMILIAS_SALAS,
        .uses = {&Prod_Familias, &PROD_SALAS, &Prod_Familias_Horarios, &Prod_Horarios, &Productos},
        .columns = {"PFSAL:ACTIVO", "PFSAL:ID_PROD_FAMILIA_SALA", "PFSAL:DESCRIPCION", "PFSAL:CUPO", "PFSAL:EDAD_MIN",
                    "PFSAL:EDAD_MAX", "PFSAL:SEXO"},
        .hot_fields = {"PFSAL:ID_FAMILIA"},
        .tabs = {tab("").key(PFSAL_PORID_FAMILIA).step_locator("PFSAL:EDAD_MIN").filter("(PFSAL:Activo=1)")},
        .sheet = {},
        .sql_filter = {reference::SqlFilter::Open, rooms_condition},
    },
    .bound = {{.name = "Loc:Id_Familia", .width = 0, .argument = 0}},
}; });

class Salas final : public reference::FilteredSelectBrowse {
public:
    using FilteredSelectBrowse::FilteredSelectBrowse;
    int TakeAccepted() override {
        const int rc = FilteredSelectBrowse::TakeAccepted();
        if (field() != 0 && field() == cancel_) SetResponse(RequestCancelled);
        return rc;
    }

private:
    int cancel_ = procedure_window().find("?Cancelar")->number;
};

}  // namespace

void Prod_Familias_Elegir() { reference::run_select_browse(kFamilias); }

void Prod_Familias_Salas_Elegir(std::int32_t family, std::string_view product) {
    core::run_window_procedure<Salas>(*kSalas, std::vector<rt::Value>{rt::Value(static_cast<long long>(family)),
                                                                      rt::Value(std::string(product))});
}
