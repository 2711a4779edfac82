/*
 * Runs a small window on the client in Clientes' buffer in which the category can be changed, and
 * decides whether the new category may stand. PrepareRecord() first notes the old category and the
 * client's age and asks for the user's rights. Ask() then turns away requests other than change
 * and view, and ChangeAction() lets the base class go on only when check() has no objection. The
 * steps share the buffers CLI (the client) and CLIT (the category), so check() reloads CLIT from
 * the category now in CLI before it relies on it.
 */
#include "clients/forms/category.h"

#include <cctype>

#include "clients/pickers/reference_pickers.h"
#include "clients/forms/client_checks.h"
#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "outside/datos/client_services.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/xresp.h"
#include "outside/db/server/routines.h"
#include "outside/runtime/display.h"
#include "reference/families/record_form.h"

namespace resources {

// Only the category entry and its button take input; the other client fields are read-only or
// disabled. The labels are also keys for the code below: "?LOC:EDAD" has no bound field and is
// filled by BeforeRegistration(), while "?CLI:ID_TIPO_CLI" and "?LookupTipo" are named in
// kCambiarTipo. A label renamed here has to be renamed there too.
const rt::Lazy<rt::WindowDecl> CAMBIAR_TIPO([] { return rt::WindowDecl{
    .label = "CLIENTES$FICHA$TIPO",
    .title = "Cambiar Tipo / Categoría de un Cliente",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 300,
    .height = 120,
    .controls = {
        rt::group("?Panel", "").at(4, 4, 292, 90).with({
            rt::prompt("?Prompt:Codigo", "Código:").at(10, 10, 60, 10),
            rt::entry("?CLI:ID_CLIENTE").with_use("CLI:ID_CLIENTE").with_picture("@n_9")
                .with_tip("Nro de Cliente de la Empresa").as_read_only().at(74, 10, 44, 10),
            rt::check("?CLI:ACTIVO", "Activo").with_use("CLI:ACTIVO").with_tip("Si la Empresa esta Activa")
                .as_disabled().at(130, 10, 40, 10),
            rt::prompt("?Prompt:Razon", "Razon Social:").at(10, 24, 60, 10),
            rt::entry("?CLI:RAZON_SOCIAL").with_use("CLI:RAZON_SOCIAL").with_picture("@s100")
                .with_tip("Nombre del Cliente").as_read_only().at(74, 24, 216, 10),
            rt::prompt("?Prompt:Anterior", "Código Anterior").at(10, 38, 60, 10),
            rt::entry("?CLI:ID_CLIENTE_EXTERNO").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14")
                .as_disabled().at(74, 38, 60, 10),
            rt::prompt("?Prompt:Edad", "Edad:").at(10, 52, 60, 10),
            rt::string_ctl("?LOC:EDAD", "0").at(74, 52, 30, 10),
            rt::prompt("?Prompt:Tipo", "Tipo / Categoría:").at(10, 66, 60, 10),
            rt::entry("?CLI:ID_TIPO_CLI").with_use("CLI:ID_TIPO_CLI").with_picture("@n-7").at(74, 66, 30, 10),
            rt::button("?LookupTipo", "").with_icon("lookup.ico").at(106, 65, 12, 12),
            rt::string_ctl("?CLIT:DESCRIPCION", "").with_use("CLIT:DESCRIPCION").with_picture("@s50").at(122, 66, 168, 10),
        }),
        rt::button("?Aceptar", "&Aceptar").with_icon("aceptar.ico").with_tip("Aceptar Operación").as_default()
            .at(190, 100, 50, 14),
        rt::button("?Cancelar", "&Cancelar").with_icon("cancelar.ico").with_tip("Cancelar Operación").at(244, 100, 50, 14),
    },
}; });

}  // namespace resources

namespace {

using reference::lookup;

using clients::operation_letter;

// Age from the text FORMULA_EDAD gives, which has to begin with a number for stoi. A client
// without a birth date counts as 0 years old, so a category from 18 to 99 refuses it.
std::int16_t age_of_client() {
    if (rt::Date(CLI.FECHA_NAC_D) == 0) return 0;
    return static_cast<std::int16_t>(std::stoi(FORMULA_EDAD(rt::Date(CLI.FECHA_NAC_D))));
}

// The installation's function may only be one the database layer provides, named as an identifier.
bool known_function(std::string_view name) {
    // A blank name means that no function is set up. It has to be caught here, as the loop below
    // finds nothing wrong in an empty string.
    if (name.empty()) return false;
    // The name becomes part of the statement's text in check(), since a function name cannot be
    // bound as a parameter. Only letters, digits and underscores pass: "calc_code" does, "calc
    // code" and "a.b" do not. The cast keeps isalnum defined for accented letters, whose char
    // value may be negative.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    // check() calls the function with two values, so a match in name alone is not enough: its args
    // must be 2 or -1.
    for (const db::server::Function& f : db::server::functions())
        if (rt::same(f.name, name) && (f.args == 2 || f.args == -1)) return true;
    return false;
}

// Keeps two values from the time the form opens, the old category and the age; check() uses both,
// so PrepareRecord() has to have run before a change is accepted.
class CambiarTipo : public reference::RecordForm {
public:
    using RecordForm::RecordForm;

    // Insert and delete end here with a message and a closed window, without reaching the base
    // class. View and change get their status text and go on.
    void Ask() override {
        if (Request == InsertRecord || Request == DeleteRecord) {
            rt::message(Request == InsertRecord ? "Este formulario no agrega clientes."
                                                : "Este formulario no borra clientes.",
                        "Error", rt::Icon::Stop);
            procedure_window().close();
            return;
        }
        procedure_window().status[2] = Request == ViewRecord ? "Ver Registros" : "Esta modificando el registro";
        RecordForm::Ask();
    }

protected:
    // The base class prepares the record first; any answer of its own other than kLevelBenign is
    // passed on and nothing below runs.
    int PrepareRecord() override {
        if (const int rc = RecordForm::PrepareRecord(); rc != classlib::kLevelBenign) return rc;
        // Taken before the user can edit the field, because check() compares against it to see
        // whether the category really changed.
        original_type_ = static_cast<std::int16_t>(CLI.ID_TIPO_CLI);
        age_ = age_of_client();
        // The order matters: a user without the right to this category is refused before the
        // password of change_authorised() is asked for.
        if (!clients::may_use_client_type(Request) || !clients::change_authorised(Request)) return classlib::kLevelNotify;
        return classlib::kLevelBenign;
    }

    // The age belongs to no buffer field, so its text is set by hand once the base class has done
    // its part, and refresh() follows.
    void BeforeRegistration() override {
        RecordForm::BeforeRegistration();
        if (Request == ViewRecord) show_as_view();
        if (rt::Control* c = procedure_window().find("?LOC:EDAD")) c->text = std::to_string(age_);
        procedure_window().refresh();
    }

    // A refusal beeps and shows its own box; the form stays open with the chosen category.
    int ChangeAction() override {
        // An empty text from check() means go ahead. By then check() may have put a new previous
        // code into CLI, so the base class's change starts from a buffer that already holds it.
        if (const std::string refused = check(); !refused.empty()) {
            clients::refuse(refused);
            return classlib::kLevelNotify;
        }
        return RecordForm::ChangeAction();
    }

private:
    // The checks of Aceptar, then the previous code from the installation's function.
    std::string check() {
        Clientes_Tipos_Record& t = CLIT;
        t.clear();
        t.ID_TIPO_CLI = static_cast<std::int16_t>(CLI.ID_TIPO_CLI);
        // A category that is not found, or whose FLAG_EDAD_SEXO is 0, skips the age and sex tests.
        // Both ends of the range belong to it: with 18 to 30, ages 18 and 30 pass and 31 is
        // refused. A category with a blank sex takes any client.
        if (Access_Clientes_Tipos.Fetch(CLIT_PORID) == 0 && t.FLAG_EDAD_SEXO != 0) {
            if (age_ < t.EDAD_DESDE || age_ > t.EDAD_HASTA) return "La edad esta fuera del rango del la categoría seleccionada.";
            if (!rt::clip(std::string_view(t.SEXO)).empty() && !rt::same(std::string_view(t.SEXO), std::string_view(CLI.SEXO)))
                return "El sexo no corresponde a la categoría seleccionada.";
        }
        // PrepareRecord() asked for the right to the category the client had; this asks for the
        // one just chosen.
        if (CLIENTES_TIPOS_VERIFICAR_USU(static_cast<std::int16_t>(CLI.ID_TIPO_CLI), operation_letter(Request)) != 0)
            return std::string(clients::kNoTypeRight);
        const std::string function(rt::clip(XPARAM.Get("Cli_Tipo_Camb_SP").text()));
        // The previous code is replaced only when the category differs from the one at opening and
        // the parameter names a function that known_function() accepts. Otherwise it stays as it
        // is.
        if (static_cast<std::int16_t>(CLI.ID_TIPO_CLI) != original_type_ && known_function(function)) {
            // The new category and the client's code are bound as the two parameters. A failing
            // statement or a blank answer keeps the old code and does not refuse the change; a
            // longer answer is cut to 14 characters, the width of the field's picture.
            if (XRESP("SELECT " + function + "(?, ?)",
                      {std::int64_t{static_cast<std::int16_t>(CLI.ID_TIPO_CLI)},
                       std::int64_t{static_cast<std::int32_t>(CLI.ID_CLIENTE)}}) == 0 &&
                !rt::clip(std::string_view(XR.COL1)).empty())
                CLI.ID_CLIENTE_EXTERNO = std::string(rt::first_chars(std::string_view(XR.COL1), 14));
            procedure_window().display();
        }
        return {};
    }

    std::int16_t original_type_ = 0;
    std::int16_t age_ = 0;
};

// Joins the category entry and its button to the key CLIT_PORID: the copy pairs the client's field
// with the category's code, and the picker opens the list of categories.
const rt::Lazy<reference::RecordFormDesc> kCambiarTipo([] { return reference::RecordFormDesc{
    .procedure = "Clientes:Ficha:Tipo",
    .window = &resources::CAMBIAR_TIPO,
    .table = &Clientes,
    .lookups = {
        lookup("?CLI:ID_TIPO_CLI", "?LookupTipo", CLIT_PORID)
            .copy("CLI:ID_TIPO_CLI", "CLIT:ID_TIPO_CLI")
            .picker(1, [](reference::RecordForm&) { Clientes_Tipos_Elegir(); }),
    },
}; });

}  // namespace

void Clientes_Ficha_Tipo() { core::run_window_procedure<CambiarTipo>(kCambiarTipo); }
