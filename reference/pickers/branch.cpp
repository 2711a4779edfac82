/*
 * Settles which branch the program works in, at start and later through the picker, by filling the
 * SUC buffer and copying from it into the GLO globals. The start routine tries the remembered
 * branch first and otherwise goes by the number of branches: a single one is taken directly,
 * several open the picker. A choice in the picker also moves the working business unit. The user's
 * fixed branch limits both the picker's rows and the remembered branch. Query results travel in
 * XR.COL1, so each must be read before the next XRESP call.
 */
#include "reference/pickers/branch.h"

#include <string>

#include "core/frame/frame.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/xresp.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/events.h"
#include "outside/runtime/ini.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace pickers {

// Keeps a missing user row apart from a failed read. The first counts as having no fixed branch;
// the second gives nullopt, so that callers refuse instead of treating the user as free to work
// anywhere.
std::optional<std::int16_t> user_fixed_branch() {
    const std::int32_t user = Security_.CurrentUser(1);
    if (user == datos::kUnrestrictedUser) return std::int16_t{0};
    SSEC::Access_USER.Open();
    SSEC::SUSER_.clear();
    SSEC::SUSER_.USERNO = user;
    const int rc = SSEC::Access_USER.TryFetch(SSEC::SUSER_NOKEY);
    // Taken before Close, so the text describes the fetch and not the closing.
    const std::string why = rt::error_text();
    SSEC::Access_USER.Close();
    if (rc == rt::kRecordNotFound) return std::int16_t{0};
    if (rc != 0) {
        rt::message("No se pudo leer la sucursal fija del usuario.\n" + why, "Error", rt::Icon::Stop, rt::kButtonOk);
        return std::nullopt;
    }
    return static_cast<std::int16_t>(SSEC::SUSER_.ID_SUCURSAL);
}

}  // namespace pickers

namespace resources {

// The eight columns of the format follow the order of kSucursales' columns, and the four tabs have
// the same captions in the same order as its tabs. A change to either list has to be made in both
// places.
const rt::Lazy<rt::WindowDecl> EMPRESAS_SUC_ELEGIR([] { return pickers::quick_window({
    .label = "EMPRESAS_SUC$ELEGIR",
    .title = "Elegir un Sucursal / Punto de Venta",
    .mdi = false,
    .format = "[20R(1)|_M@n_5@80L(1)|_M@s50@]|M~Sucursal~[90L(2)|_M~Calle~C@s30@20R(1)|_M~Nro~C(2)@n_5@"
              "50R(2)|_M~Cod. Postal~C(0)@s20@80L(1)|_M~Localidad~C(0)@s80@80L(1)|_M~Provincia~C(0)@s50@"
              "80L(1)|_M~Pais~C(0)@s50@]|_M~Domicilio~",
    .select_icon = "ELEGIR.ico",
    .tabs = {
        pickers::on("Por Descripción").entry("SUC:DESCRIPCION", "@s50"),
        pickers::on("(+)").entry("SUC:DESCRIPCION", "@s50"),
        pickers::on("Por Nro. Sucursal").entry("SUC:SUCURSAL_NRO", "@n14"),
        pickers::on("Por Código").entry("SUC:ID_SUCURSAL", "@n5"),
    },
}); });

}  // namespace resources

namespace {

using reference::tab;

// The section and key serve both the read in take_remembered_branch and the write in
// choose_branch; renaming either would orphan the values already stored.
constexpr std::string_view kRememberSection = "Seteos_Pc";
constexpr std::string_view kRememberKey = "Sucursal_Ult";
// Used by the two description tabs only; the tabs by number and by code carry no such filter and
// can list inactive branches too.
constexpr std::string_view kActiveBranches = "(Suc:Id_Sucursal > 0 and Suc:Activo = 1)";

// A user with a fixed branch sees that branch alone, on every tab; one whose fixed branch cannot
// be read sees none.
reference::SqlCondition fixed_branch_condition(reference::SelectBrowse&) {
    const std::optional<std::int16_t> fixed = pickers::user_fixed_branch();
    // A condition that is never true empties the list after a failed read, where an empty
    // condition would show every branch. With a fixed branch of 3, the last return binds 3 to the
    // parameter instead.
    if (!fixed) return {"+ 1 = 0", {}};
    if (*fixed == 0) return {};
    return {"+ A.Id_Sucursal = ?", {std::int64_t{*fixed}}};
}


const std::string kEmbed = "APP: MOLTRA.APP. Proc: Empresas_Suc:Elegir. Embed: Elegir(Accepted). ";

std::string clipped(std::string_view text) { return std::string(rt::clip(text)); }

// The branch in the buffer becomes the working branch; a branch of another unit makes that unit
// the working one. A unit that cannot be fetched changes none of the unit's globals.
void change_working_branch() {
    Dbg_Traza(kEmbed + "Ingreso a Procedimiento");
    Dbg_Traza(kEmbed + "SUC:Id_Sucursal: " + std::to_string(SUC.ID_SUCURSAL));
    GLO.ID_SUCURSAL = static_cast<std::int16_t>(SUC.ID_SUCURSAL);
    // The unit code is neither a column nor a hot field of the picker, so the row is fetched by
    // its code before the units are compared.
    Access_Empresas_Suc.TryFetch(SUC_PORID);
    const std::string working = clipped(GLO.ID_UNID_NEGOCIO.get());
    // Only the first ten characters of the branch's unit take part in the comparison, and that
    // shortened code is also the one looked up.
    const std::string branch_unit = clipped(rt::sub(clipped(SUC.ID_UNID_NEGOCIO), 1, 10));
    Dbg_Traza(kEmbed + "GLO:Id_Unid_Negocio: " + working + ". SUC:Id_Unid_Negocio: " + clipped(SUC.ID_UNID_NEGOCIO));
    // A branch of the same unit skips all of this: the unit globals and the period stay as they
    // are, and no event is posted from here.
    if (working != branch_unit) {
        UN.clear();
        UN.ID_UNID_NEGOCIO = branch_unit;
        if (Access_EMPRESAS_UNID_NEGOCIOS.TryFetch(UN_PORID) == 0) {
            GLO.ID_UNID_NEGOCIO = clipped(UN.ID_UNID_NEGOCIO);
            GLO.ID_UNID_NEGOCIO_INC = clipped(UN.ID_UNID_NEGOCIO_INC);
            // The period is reset only once the new unit has been read, together with the two unit
            // codes, so the three never mix values of two units.
            GLO.ID_PERIODO_CAJA = 0;
            rt::post(rt::event::Notify, 0, 1);
        } else {
            Dbg_Traza(kEmbed + "No se pudo leer la unidad de negocio " + branch_unit + ": " + rt::error_text());
            // A branch with no unit code is only traced, as the box would have no code to name.
            if (!branch_unit.empty())
                rt::message("No se pudo leer la unidad de negocio \"" + branch_unit +
                                "\" de la sucursal; la unidad de negocio de trabajo no cambia.",
                            "Atención", rt::Icon::Exclamation, rt::kButtonOk);
        }
    }
    Dbg_Traza(kEmbed + "GLO:Id_Unid_Negocio: " + clipped(GLO.ID_UNID_NEGOCIO.get()) +
              ". GLO:Id_Sucursal: " + std::to_string(GLO.ID_SUCURSAL.get()) +
              ". GLO:Id_Unid_Negocio_Inc: " + clipped(GLO.ID_UNID_NEGOCIO_INC.get()) +
              ". GLO:Id_Periodo_Caja: " + std::to_string(GLO.ID_PERIODO_CAJA.get()));
}

// SUC:ID_SUCURSAL and SUC:FLAG_IMP_FISCAL appear in no column but must stay among the hot fields:
// the code that runs after a choice takes them from the buffer. The tables under uses aren't
// joined to the list; they are the ones read by change_working_branch and user_fixed_branch.
const rt::Lazy<reference::SelectBrowseDesc> kSucursales([] { return reference::SelectBrowseDesc{
    .procedure = "Empresas_Suc:Elegir",
    .window = &resources::EMPRESAS_SUC_ELEGIR,
    .table = &Empresas_Suc,
    .joins = {&TAB_LOCALIDADES, &TAB_PROVINCIAS, &TAB_PAISES},
    .uses = {&EMPRESAS_UNID_NEGOCIOS, &SSEC::USER},
    .columns = {"SUC:SUCURSAL_NRO", "SUC:DESCRIPCION", "SUC:DOMICILIO", "SUC:DOMICILIO_NRO", "SUC:COD_POSTAL",
                "LOC:DESCRIPCION", "PROV:DESCRIPCION", "PAI:DESCRIPCION"},
    .hot_fields = {"SUC:ID_SUCURSAL", "SUC:FLAG_IMP_FISCAL", "LOC:ID_PAIS", "LOC:ID_PROVINCIA", "LOC:ID_LOCALIDAD",
                   "PROV:ID_PAIS", "PROV:ID_PROVINCIA", "PAI:ID_PAIS"},
    .tabs = {
        tab("Por Descripción").key(SUC_PORDESCRIP).incremental_locator("SUC:DESCRIPCION").filter(kActiveBranches),
        tab("(+)").key(SUC_PORDESCRIP).filter_locator("SUC:DESCRIPCION").filter(kActiveBranches),
        tab("Por Nro. Sucursal").key(SUC_PORNRO_SUC).entry_locator("SUC:SUCURSAL_NRO"),
        tab("Por Código").key(SUC_PORID).entry_locator("SUC:ID_SUCURSAL"),
    },
    .hide_select_when_not_picking = true,
    .sql_filter = {reference::SqlFilter::Open, fixed_branch_condition},
    .on_choice = [](reference::SelectBrowse&) { change_working_branch(); },
}; });

// Empty and "0" mean no; anything else means yes, so "1" and "N" count alike.
bool remember_branch() {
    const std::string value = clipped(XPARAM.Get("Recordar_Suc").text());
    return !value.empty() && value != "0";
}

rt::IniFile settings() { return rt::IniFile(rt::window_settings_path()); }

// SUC must already hold the chosen row. The unit globals aren't touched here; only a choice in the
// picker moves them.
void take_branch_in_buffer() {
    GLO.ID_SUCURSAL = static_cast<std::int16_t>(SUC.ID_SUCURSAL);
    GLO.FLAG_IMP_FISCAL = static_cast<std::uint8_t>(SUC.FLAG_IMP_FISCAL);
}

// The remembered branch, when it exists and the user may work in it.
bool take_remembered_branch() {
    const std::int16_t before = GLO.ID_SUCURSAL.get();
    // The default "0" and text without a leading number both end as 0, which the test below takes
    // as nothing remembered.
    GLO.ID_SUCURSAL = static_cast<std::int16_t>(std::atoi(settings().get(kRememberSection, kRememberKey, "0").c_str()));
    Dbg_Traza("Leyo sucursarl " + std::to_string(GLO.ID_SUCURSAL.get()));
    if (GLO.ID_SUCURSAL.get() == 0) return false;
    SUC.clear();
    SUC.ID_SUCURSAL = GLO.ID_SUCURSAL.get();
    if (Access_Empresas_Suc.TryFetch(SUC_PORID) != 0) {
        Dbg_Traza("Error al leer la sucursal");
        return false;
    }
    const std::optional<std::int16_t> fixed = pickers::user_fixed_branch();
    // With a fixed branch of 3, a remembered 5 is refused and a remembered 3 accepted; a fixed
    // value of 0 accepts either. A fixed branch that couldn't be read refuses them all.
    if (!fixed || (*fixed != 0 && *fixed != SUC.ID_SUCURSAL)) {
        Dbg_Traza("La sucursal recordada no es la del usuario");
        // The global already holds the remembered number, so a refusal has to put back the value
        // from entry.
        GLO.ID_SUCURSAL = before;
        return false;
    }
    take_branch_in_buffer();
    return true;
}

// Whether the branch picker has any branch to offer the current user.
bool user_has_branches() {
    const std::optional<std::int16_t> fixed = pickers::user_fixed_branch();
    if (!fixed) return false;
    // Nothing is counted for a user without a fixed branch, since choose_branch gets this far only
    // with a branch count other than zero.
    if (*fixed == 0) return true;
    // The order matters: XR.COL1 holds this count only once XRESP has returned 0.
    return XRESP("SELECT COUNT(*) FROM Empresas_Suc WHERE Id_Sucursal = ?", {std::int64_t{*fixed}}) == 0 &&
           std::atoi(clipped(XR.COL1).c_str()) > 0;
}

// Expects XR.COL1 to hold the branch count from the caller's query and reads it first, because the
// queries further down reuse that field.
void choose_branch(bool remember) {
    const int count = std::atoi(clipped(XR.COL1).c_str());
    if (count == 0) {
        rt::message("No hay ninguna sucursal / punto de venta cargada.", "Error", rt::Icon::Exclamation, rt::kButtonOk);
        return;
    }
    if (count == 1) {
        // Needs no WHERE, as the count has just shown a single row.
        if (XRESP("SELECT Id_Sucursal FROM Empresas_Suc") != 0) {
            rt::message("Error al leer la sucursal / Punto de Venta\n" + rt::error_text(), "Error", rt::Icon::Stop,
                        rt::kButtonOk);
            return;
        }
        SUC.clear();
        SUC.ID_SUCURSAL = static_cast<std::int16_t>(std::atoi(clipped(XR.COL1).c_str()));
        if (Access_Empresas_Suc.TryFetch(SUC_PORID) != 0) {
            rt::message("Error al leer la sucursal / Punto de Venta");
            return;
        }
        take_branch_in_buffer();
        return;
    }
    for (;;) {
        // Set on every pass, so the picker opens to pick again after a cancelled round.
        GlobalRequest = SelectRecord;
        Empresas_Suc_Elegir();
        if (GlobalResponse == RequestCompleted) break;
        // A picker with nothing to offer would ask for ever.
        if (!user_has_branches()) {
            rt::message("No hay ninguna sucursal / punto de venta que pueda elegir.", "Error", rt::Icon::Exclamation,
                        rt::kButtonOk);
            return;
        }
        rt::display().beep();
        rt::message("Debe elegir una sucursal / punto de venta.", "Error", rt::Icon::Exclamation, rt::kButtonOk);
    }
    // The picker has already set GLO.ID_SUCURSAL through its on_choice hook; this call adds the
    // FLAG_IMP_FISCAL of the same row.
    take_branch_in_buffer();
    // Only a branch picked by the user is stored; a single branch taken directly returns earlier
    // and is never written.
    if (remember) settings().put(kRememberSection, kRememberKey, std::to_string(SUC.ID_SUCURSAL));
}

}  // namespace

void Empresas_Suc_Elegir() { reference::run_select_browse(kSucursales); }

void SUC_ELEGIR_GLOBAL() {
    core::SourceProcedure frame({&EMPRESAS, &XRESPUESTA, &Empresas_Suc});
    frame.OpenFiles();
    Access_Empresas_Suc.UseFile(2);
    const bool remember = remember_branch();
    bool chosen = false;
    if (remember) chosen = take_remembered_branch();
    else Dbg_Traza("No se recuerda sucursal");
    if (!chosen) {
        // A successful count stays in XR.COL1 for choose_branch, so no other query may come
        // between the two.
        if (XRESP("SELECT COUNT(*) FROM Empresas_Suc") != 0)
            rt::message("No se pudieron contar las sucursales.\n" + rt::error_text(), "Error", rt::Icon::Stop,
                        rt::kButtonOk);
        else
            choose_branch(remember);
    }
    frame.CloseFiles();
    // Posted on every path, even when no branch was chosen, and only after the files are closed.
    rt::post(rt::event::Notify, 0, 1);
}
