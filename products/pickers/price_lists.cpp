#include "products/pickers/price_lists.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/view_manager.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace products {

bool price_list_permitted(std::int16_t list, int mode, std::int32_t user) {
    if (user == datos::kUnrestrictedUser) return true;
    if (mode != 0 && mode != 1) return true;
    PROLPU.ID_LISTA_PRECIO = list;
    PROLPU.ID_USUARIO = static_cast<std::int16_t>(user);
    const bool found = Access_PROD_LISTAS_PRECIOS_USUARIOS.TryFetch(PROLPU_PORLISTAUSUARIO) == 0;
    return mode == 1 ? found : !found;
}

}  // namespace products

namespace {

using pickers::on;
using reference::tab;

// The user is read once, as the list is set up: a change of user while the window is open is not seen.
thread_local std::int32_t window_user = datos::kUnrestrictedUser;
thread_local int usu_permitido = 0;   // Loc:Usu_Permitido of the row being shown

bool permitted(const PROD_LISTAS_PRECIOS_Record& r) {
    return products::price_list_permitted(r.ID_LISTA_PRECIO, r.FLAG_PERMITIR_USU, window_user);
}

// The buffers are the calling thread's, looked up at each row (the description is the process's).
const PROD_LISTAS_PRECIOS_Record& lists_buffer(bool second) { return second ? PROLP2 : PROLP; }

reference::RowCheck rights(bool second) {
    const std::string_view prefix = second ? "PROLP2" : "PROLP";
    return {
        .applies = [](reference::SelectBrowse&) {
            window_user = datos::current_user();
            return true;
        },
        .verdict = [second](reference::SelectBrowse&) {
            return permitted(lists_buffer(second)) ? datos::kRecordOK : datos::kRecordFiltered;
        },
        .fields = {pickers::field(prefix, "ID_LISTA_PRECIO"), pickers::field(prefix, "FLAG_PERMITIR_USU")},
    };
}

const rt::Lazy<rt::WindowDecl> kListasWindow([] { return pickers::quick_window({
    .label = "P1$QUICKWINDOW",
    .title = "Elegir una Lista de Precios",
    .format = "30R(2)|_M~Código~C(0)@n_5@279L(2)|_M~Descripcion~C(0)@s45@81R(2)|_M~Usuario~C(0)@n-7@"
              "67R(2)|_M~Permitir Usuario~C(0)@n3@12R(2)|_M~Permitido~C(0)@n3@",
    .select_icon = "Elegir.ico",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("&1) Por Descripción").entry("PROLP:DESCRIPCION", "@s45"),
        on("&2) (*)").entry("PROLP:DESCRIPCION", "@s45"),
        on("&3) Por Código").entry("PROLP:ID_LISTA_PRECIO", "@n_5"),
    },
}); });

constexpr std::string_view kActive = "(PROLP:Activo = 1)";

// Before a row is shown its verdict is worked out again, leaving the users buffer as the look-up does.
const rt::Lazy<reference::SelectBrowseDesc> kListas([] { return reference::SelectBrowseDesc{
    .procedure = "Prod_Listas_Precios:Elegir",
    .window = &kListasWindow,
    .table = &PROD_LISTAS_PRECIOS,
    .uses = {&PROD_LISTAS_PRECIOS_USUARIOS},
    .columns = {"PROLP:ID_LISTA_PRECIO", "PROLP:DESCRIPCION"},
    .hot_fields = {"PROLP:ACTIVO", "PROLP:FLAG_PERMITIR_USU"},
    .tabs = {
        tab("&1) Por Descripción").key(PROLP_PORDESCRIP).filter_locator("PROLP:DESCRIPCION").filter(kActive),
        tab("&2) (*)").key(PROLP_PORDESCRIP).filter_locator("PROLP:DESCRIPCION").contains()
            .bound_to("?PROLP:DESCRIPCION:2").filter(kActive),
        tab("&3) Por Código").key(PROLP_PORID).entry_locator("PROLP:ID_LISTA_PRECIO").filter(kActive),
    },
    .row_check = rights(false),
    .computed = {
        {"Loc:Usuario", [](reference::SelectBrowse&) {
             usu_permitido = permitted(PROLP) ? 1 : 0;
             return rt::Value(PROLPU.ID_USUARIO.get().integer());
         }},
        {"Loc:Permitir_Usu", [](reference::SelectBrowse&) {
             return rt::Value(PROLP.FLAG_PERMITIR_USU.get().integer());
         }},
        {"Loc:Usu_Permitido", [](reference::SelectBrowse&) { return rt::Value(static_cast<long long>(usu_permitido)); }},
    },
}; });

const rt::Lazy<rt::WindowDecl> kListas2Window([] { return pickers::quick_window({
    .label = "P86$QUICKWINDOW",
    .title = "Elegir una Lista de Precios",
    .format = "30R(2)|_M~Código~C(0)@n_5@80L(2)|_M~Descripcion~C(0)@s45@",
    .select_icon = "Elegir.ico",
    .close_icon = "cancelar.ico",
    .tabs = {
        on("Por Descripción").entry("PROLP2:DESCRIPCION", "@s45"),
        on("PorCódigo").entry("PROLP2:ID_LISTA_PRECIO", "@n_5"),
        on("(*)").entry("PROLP2:DESCRIPCION", "@s45"),
    },
}); });

constexpr std::string_view kActive2 = "(PROLP2:Activo = 1)";

const rt::Lazy<reference::SelectBrowseDesc> kListas2([] { return reference::SelectBrowseDesc{
    .procedure = "Prod_Listas_Precios2:Elegir",
    .window = &kListas2Window,
    .table = &PROD_LISTAS_PRECIOS2,
    .uses = {&PROD_LISTAS_PRECIOS_USUARIOS},
    .columns = {"PROLP2:ID_LISTA_PRECIO", "PROLP2:DESCRIPCION"},
    .hot_fields = {"PROLP2:ACTIVO"},
    .tabs = {
        tab("Por Descripción").key(PROLP2_PORDESCRIP).filter_locator("PROLP2:DESCRIPCION").filter(kActive2),
        tab("PorCódigo").key(PROLP2_PORID).entry_locator("PROLP2:ID_LISTA_PRECIO").filter(kActive2),
        tab("(*)").key(PROLP2_PORDESCRIP).filter_locator("PROLP2:DESCRIPCION").contains()
            .bound_to("?PROLP2:DESCRIPCION:2").filter(kActive2),
    },
    .row_check = rights(true),
}; });

// ---- The three event kinds: one layout ----

struct EventKind {
    const char* procedure;
    const char* label;
    const char* filter;
};

rt::WindowDecl event_window(const EventKind& k) {
    return pickers::quick_window({
        .label = k.label,
        .title = "Elegir un Evento",
        .format = "30R(2)|_M~Código~C(0)@n_5@195L(2)|_M~Descripcion~C(0)@s45@"
                  "[40L(2)|_M~Desde~C(0)@d6@40L(2)|_M~Hasta~C(0)@d6@]|_M~Fecha~",
        .select_icon = "Elegir.ico",
        .close_icon = "Cancelar.ico",
        .tabs = {
            on("Por Descripción").entry("PROLP:DESCRIPCION", "@s45"),
            on("(*)"),
            on("PorCódigo").entry("PROLP:ID_LISTA_PRECIO", "@n_5"),
        },
    });
}

reference::SelectBrowseDesc event_picker(const EventKind& k, const rt::WindowDecl& window) {
    return {
        .procedure = k.procedure,
        .window = &window,
        .table = &PROD_LISTAS_PRECIOS,
        .uses = {&PROD_LISTAS_PRECIOS_USUARIOS},
        .columns = {"PROLP:ID_LISTA_PRECIO", "PROLP:DESCRIPCION", "PROLP:EVENTO_DESDE_D", "PROLP:EVENTO_HASTA_D"},
        .hot_fields = {"PROLP:ACTIVO", "PROLP:FLAG_LOCALIDADES"},
        .tabs = {
            tab("Por Descripción").key(PROLP_PORDESCRIP).filter_locator("PROLP:DESCRIPCION").filter(k.filter),
            tab("(*)").key(PROLP_PORDESCRIP).filter_locator("PROLP:DESCRIPCION").contains().filter(k.filter),
            tab("PorCódigo").key(PROLP_PORID).entry_locator("PROLP:ID_LISTA_PRECIO").filter(k.filter),
        },
        .row_check = rights(false),
    };
}

const EventKind kEvento{"Prod_Listas_Precios:Elegir:Evento", "P27$QUICKWINDOW",
                        "(PROLP:Flag_Localidades = 1 AND PROLP:Activo = 1)"};
const EventKind kEspec{"Prod_Listas_Precios:Elegir:Espec", "P41$QUICKWINDOW",
                       "(PROLP:Flag_Localidades = 2 AND PROLP:Activo = 1)"};
const EventKind kPadron{"Prod_Listas_Precios:Elegir:Padron", "P109$QUICKWINDOW",
                        "(PROLP:Flag_Localidades = 3 AND PROLP:Activo = 1)"};
const rt::Lazy<rt::WindowDecl> kEventoWindow([] { return event_window(kEvento); });
const rt::Lazy<rt::WindowDecl> kEspecWindow([] { return event_window(kEspec); });
const rt::Lazy<rt::WindowDecl> kPadronWindow([] { return event_window(kPadron); });
const rt::Lazy<reference::SelectBrowseDesc> kEventoPicker([] { return event_picker(kEvento, kEventoWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kEspecPicker([] { return event_picker(kEspec, kEspecWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kPadronPicker([] { return event_picker(kPadron, kPadronWindow); });

}  // namespace

void Prod_Listas_Precios_Elegir() { reference::run_select_browse(kListas); }
void Prod_Listas_Precios2_Elegir() { reference::run_select_browse(kListas2); }
void Prod_Listas_Precios_Elegir_Evento() { reference::run_select_browse(kEventoPicker); }
void Prod_Listas_Precios_Elegir_Espec() { reference::run_select_browse(kEspecPicker); }
void Prod_Listas_Precios_Elegir_Padron() { reference::run_select_browse(kPadronPicker); }
