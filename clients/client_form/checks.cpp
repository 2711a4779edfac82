/*
 * Decides whether the client in the CLI buffer may be saved, by running a fixed table of steps
 * until one stops the save. A step returns a Finding and shows nothing itself; run_checks hands
 * each finding to core::show_finding, which displays it and tells whether to go on. Steps share
 * the thread's buffers, and some write to them: the first composes the business name and a late
 * one fills in the market, so a run changes CLI even when a later step stops it. No step is
 * filtered by request from outside; those that depend on adding, changing or deleting test it
 * themselves.
 */
#include "clients/client_form/checks.h"

#include <string>

#include "clients/client_form/routines.h"
#include "clients/forms/client_checks.h"
#include "clients/placeholders.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/client_services.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/events.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"
#include "treasury/card_numbers.h"

namespace clients::client_form {

namespace {

constexpr std::string_view kError = "Error";
constexpr std::string_view kAddError = "Atención, Error al Agregar";
constexpr std::string_view kStep8 = "APP: MOLTRA.APP. Proc: Clientes:Ficha. Embed: TakeCompleted(8). ";

std::string T(std::string_view text) { return Translator.Translate(text); }

// A default Finding is the passing one, so the default kind of core::CheckFinding carries meaning
// for nearly every step here.
Finding pass() { return {}; }

Finding refuse(std::string text, std::string_view caption, rt::Icon icon, std::string_view focus = {}) {
    return Finding{Finding::Refuse, std::move(text), caption, icon, focus, {}};
}

Finding ask(std::string text) {
    return Finding{Finding::Ask, std::move(text), kAddError, rt::Icon::Question, {}, {}};
}

// A parameter counts as set when its value read as a number is not zero, so "0" is off and "1" or
// "2" is on.
bool parameter_set(std::string_view name) { return XPARAM.Get(name).real() != 0; }

bool adding_or_changing(int request) { return request == 1 || request == 2; }

// How many other clients hold the same value; the client's own row never counts.
struct Count {
    // Stays false when the query failed, which keeps "no duplicates" (true, 0) apart from "not
    // known" (false, 0). Callers test it before n.
    bool ran = false;
    long long n = 0;
};

// The condition goes in front of the test on the client's own number, joined by AND, so a
// condition with an OR at its top level needs its own parentheses. Its placeholders come first in
// the text, which is why the client's number is appended last to a copy of the values.
Count count_others(std::string_view condition, const db::Params& values) {
    db::Params params = values;
    params.emplace_back(std::int64_t{CLI.ID_CLIENTE});
    const std::string n =
        SQL_.FETCH("SELECT COUNT(*) FROM Clientes WHERE " + std::string(condition) + " AND Id_Cliente <> ?", 1, params);
    // Read straight after the query, before another call can replace the error state.
    if (rt::error_code() != rt::kNoError) return {};
    return {true, rt::Value(n).integer()};
}

// A count that could not run does not let a duplicate through unseen: the save stays, saying why.
Finding count_failed() {
    const rt::ErrorState& e = rt::error_state();
    // The database's own text is preferred; the general error text serves only when there is none.
    return refuse("No se pudo verificar si el cliente ya existe en la Base de Datos.|" +
                      (e.file_text.empty() ? e.text : e.file_text),
                  kError, rt::Icon::Stop);
}

// ---- The steps ----

Finding business_name(const CheckInput&) {
    compose_business_name();
    return pass();
}

// Applies only to a change that leaves the client inactive, and it tests the value in the buffer,
// not whether it has just been altered. A contract is in force when it began today or earlier and
// ends today or later, or has no end: one ending today still blocks, one ending yesterday does
// not. Only contract types flagged Flag_Verif_Baja_Socios count, and the message names the type of
// the lowest Id_Contrato.
Finding running_contracts(const CheckInput& in) {
    if (in.request != 2 || CLI.ACTIVO != 0) return pass();
    static constexpr std::string_view sql =
        "SELECT TOP 1 T.Descripcion FROM Contratos C INNER JOIN Contratos_Tipos T ON T.Id_Tipo_Con = C.Id_Tipo_Con "
        "WHERE C.Id_Cliente = ? AND C.Activo = 1 AND DATEDIFF(day, C.Fecha_Desde, GETDATE()) >= 0 "
        "AND (C.Fecha_Hasta IS NULL OR DATEDIFF(day, GETDATE(), C.Fecha_Hasta) >= 0) "
        "AND T.Flag_Verif_Baja_Socios = 1 ORDER BY C.Id_Contrato";
    Dbg_Traza("Valido contratos a vigentes para dar de baja cliente");
    Dbg_Traza(sql);
    if (XRESP_ROWSET(sql, {std::int64_t{CLI.ID_CLIENTE}}) != 0) return pass();
    const std::string type(rt::clip(XR.COL1));
    if (type.empty()) return pass();
    return refuse(T("El cliente tiene un contrato tipo " + type + " que debe ser dado de baja para inactivar al socio."),
                  kError, rt::Icon::Stop);
}

// The reference client and the group holder are checked alike; these are the texts of each.
struct HolderCheck {
    // A pointer to member, so that the same field can be read from the client (CLI) and from the
    // holder it names (CLI2).
    datos::Long Clientes_Record::*holder;   // the client's field naming it; set on the holder, it belongs elsewhere
    std::string_view focus;
    std::string_view count_column;
    std::string_view itself, inactive, member, holds_others;
};

const HolderCheck kReference{
    &Clientes_Record::ID_CLIENTE_REF, "?CLI:ID_CLIENTE_REF", "Id_Cliente_Ref",
    "El cliente referenciado no puede ser él mismo.",
    "El cliente referenciado esta dado de baja.|No esta permitido referenciar a un cliente que este dado de baja.",
    "El cliente referenciado es integrante de otro grupo.|No esta permitido referenciar a un cliente que sea "
    "integrante en otro grupo.",
    "El cliente es titular de otros clientes.|No esta permitido ser integrante sin antes modificar su grupo.",
};

const HolderCheck kGroup{
    &Clientes_Record::ID_CLIENTE_GRUPO, "?CLI:ID_CLIENTE_GRUPO", "Id_Cliente_Grupo",
    "El cliente titular del grupo no puede ser él mismo.",
    "El cliente titular del grupo esta dado de baja.|No esta permitido agrupar a un cliente titular de grupo que "
    "este dado de baja.",
    "El cliente titular del grupo es integrante de otro grupo.|No esta permitido agrupar a un cliente que sea "
    "integrante en otro grupo.",
    "El cliente es titular de grupo de otros clientes.|No esta permitido ser integrante sin antes modificar su grupo.",
};

// A new client runs these checks too; while it has no number yet nobody can name it as holder,
// so only the tests that need its number are left out.
Finding holder(const CheckInput& in, const HolderCheck& c) {
    const std::int32_t named = CLI.*c.holder;
    const std::int32_t self = CLI.ID_CLIENTE;
    // Nothing is looked up unless a holder is named and Fac_Lote_Val_Cli is set; client number 1
    // is exempt.
    if (!adding_or_changing(in.request) || named == 0 || self == 1 || !parameter_set("Fac_Lote_Val_Cli"))
        return pass();
    // The holder is read into the second client buffer, because fetching it through CLI would
    // overwrite the record being saved.
    CLI2.clear();
    CLI2.ID_CLIENTE = named;
    // The table's own error tells the person that the holder is not there.
    if (Access_CLIENTES2.Fetch(CLI2_PORID) != datos::kLevelBenign) return Finding{Finding::Quiet};
    const auto stop = [&](std::string_view text) { return refuse(T(text), kError, rt::Icon::Stop, c.focus); };
    if (self != 0 && named == self) return stop(c.itself);
    // An inactive client may keep an inactive holder; only an active one is refused.
    if (CLI.ACTIVO != 0 && CLI2.ACTIVO == 0) return stop(c.inactive);
    if (CLI2.*c.holder != 0) return stop(c.member);
    if (self != 0) {
        const std::string sql = "SELECT COUNT(*) FROM Clientes WHERE " + std::string(c.count_column) + " = ?";
        // XRESP answers 0 when the query ran. A count that fails is written to the trace and does
        // not stop the save.
        if (XRESP(sql, {std::int64_t{self}}) == 0) {
            if (rt::Value(std::string(rt::clip(XR.COL1))).integer() != 0) return stop(c.holds_others);
        } else {
            Dbg_Traza(std::string(kStep8) + "No se pudo contar los integrantes: " + rt::error_state().file_text);
        }
    }
    return pass();
}

Finding reference_client(const CheckInput& in) { return holder(in, kReference); }
Finding group_holder(const CheckInput& in) { return holder(in, kGroup); }

Finding person_type(const CheckInput&) {
    if (!CLI.TIPO_PERSONA.is_blank()) return pass();
    return refuse(T("Atención: Debe especificar si es persona física o jurídica."), kError, rt::Icon::Stop,
                  "?CLI:TIPO_PERSONA");
}

Finding person_sex(const CheckInput&) {
    // "N" is treated like a blank, so a physical person needs some other value. The type itself
    // has already been required by the step before.
    if (!rt::same(CLI.TIPO_PERSONA, "F") || !(CLI.SEXO.is_blank() || rt::same(CLI.SEXO, "N"))) return pass();
    return refuse(T("Atención: debe ingresar el sexo de la Persona."), kError, rt::Icon::Stop, "?CLI:SEXO");
}

Finding legal_person_cuit(const CheckInput&) {
    if (!parameter_set("Tipo_Juri_Cuit_Req")) return pass();
    Dbg_Traza("CLI:Tipo_Persona: Tipo_Juri_Cuit_Req <> 0");
    if (!rt::same(CLI.TIPO_PERSONA, "J") || !CLI.CUIT.is_blank()) return pass();
    return refuse(T("Atención: debe completar el CUIT/CUIL."), kError, rt::Icon::Stop, "?CLI:CUIT");
}

Finding type_rights(const CheckInput& in) {
    // An answer of 0 means the user holds the right; the letter tells which operation is being
    // asked about.
    if (CLIENTES_TIPOS_VERIFICAR_USU(static_cast<std::int16_t>(CLI.ID_TIPO_CLI), rights_letter(in.request)) == 0)
        return pass();
    return refuse(T("No tiene permisos para esta operación con este tipo de cliente / categoría."), kError,
                  rt::Icon::Exclamation);
}

Finding extra_fields(const CheckInput& in) {
    if (XCAMPOS_VALIDAR(in.request) == 0) return pass();
    // No message here: the finding carries the control to which the runner posts an event, so it
    // needs a window to have that effect.
    return Finding{Finding::Post, {}, {}, rt::Icon::None, {}, "?DATOSADIC"};
}

Finding category_age_sex(const CheckInput& in) {
    if (CLI.ID_TIPO_CLI == 0) return pass();
    CLIT.clear();
    CLIT.ID_TIPO_CLI = static_cast<std::int16_t>(CLI.ID_TIPO_CLI);
    // A category that cannot be read, or that does not carry the age and sex flag, sets no limits.
    if (Access_Clientes_Tipos.TryFetch(CLIT_PORID) != rt::kNoError || CLIT.FLAG_EDAD_SEXO == 0) return pass();
    // Both ends are included: with limits 18 and 30, an age of 30 passes and 31 is refused.
    if (in.age < CLIT.EDAD_DESDE || in.age > CLIT.EDAD_HASTA)
        return refuse(T("La edad esta fuera del rango del la categoría seleccionada."), kError, rt::Icon::Exclamation);
    // A category with a blank sex accepts either.
    if (!CLIT.SEXO.is_blank() && !rt::same(CLIT.SEXO, CLI.SEXO))
        return refuse(T("El sexo no corresponde a la categoría seleccionada."), kError, rt::Icon::Exclamation);
    return pass();
}

// The tax id's digits as one number: the dashes of its picture do not end it.
long long cuit_as_number() {
    long long n = 0;
    for (char ch : std::string_view(CLI.CUIT)) {
        if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
        else if (ch != '-' && ch != ' ') break;
        // The caller only asks whether the number is above 100, so reading stops there and a long
        // run of digits cannot overflow: "20-12345678" gives 2, 20, then 201 and returns. The
        // result is therefore not the whole tax id.
        if (n > 100) return n;
    }
    return n;
}

Finding tax_id(const CheckInput&) {
    // The tax id is valid when CUIT_VALIDAR gives the same text back. One that is blank or all
    // zeros counts as not given and skips this test, but the document test below still runs.
    if (cuit_as_number() > 100 && !rt::same(CUIT_VALIDAR(CLI.CUIT), rt::clip(CLI.CUIT)))
        return refuse(std::string(kBadCuit), kBadCuitCaption, rt::Icon::Stop);
    if (!document_cuit_valid()) return refuse(std::string(kBadCuit), kBadCuitCaption, rt::Icon::Stop, "?CLI:DOC_NRO");
    return pass();
}

Finding emails(const CheckInput& in) {
    if (!adding_or_changing(in.request)) return pass();
    struct Address {
        const datos::CString& field;
        std::string_view text;
    };
    const Address addresses[] = {
        {CLI.EMAIL, "Se detecto un error en el campo email principal."},
        {CLI.EMAIL_COB, "Se detecto un error en el campo email de cobranzas."},
        {CLI.EMAIL_WEB, "Se detecto un error en el campo email web."},
    };
    // The first address with an error ends the step, so several bad ones are reported one save at
    // a time, in the order of the table.
    for (const Address& a : addresses)
        if (EMAILS_VALIDAR(a.field, 0) != 0) return refuse(std::string(a.text), kError, rt::Icon::Information);
    return pass();
}

Finding card_number(const CheckInput&) {
    if (CLI.ID_TARJETA.is_blank()) return pass();
    std::string message;
    // Tarjeta_Validar answers 0 for an acceptable number; otherwise the text it left in message is
    // what the person sees.
    if (Tarjeta_Validar(rt::clip(CLI.ID_TARJETA), rt::clip(CLI.TAR_NRO), message) == 0) return pass();
    return refuse(message, "Validación de N° de Tarjeta / CBU", rt::Icon::Exclamation);
}

Finding duplicates_begin(const CheckInput&) {
    Dbg_Traza(std::string(kStep8) + "Ingreso al Procedimiento.");
    return pass();
}

Finding duplicate_cuit(const CheckInput&) {
    if (CLI.CUIT.is_blank()) return pass();
    db::Params spellings;
    const std::string same = same_cuit_condition(std::string_view(CLI.CUIT), spellings);
    // Rows with an empty tax id are left out of the count. This duplicate only asks, so the person
    // may still save.
    const Count c = count_others(same + " AND LTRIM(RTRIM(Cuit)) <> ''", spellings);
    if (!c.ran) return count_failed();
    if (c.n == 0) return pass();
    return ask(T("El Nro de CUIT del Cliente que esta intentando ingresar|ya existe en la Base de Datos.|¿Desea "
                 "ingresarlo de todas formas?"));
}

// Document numbers stay out of the trace: only whether they are given.
std::string given(bool blank) { return blank ? "(vacío)" : "(informado)"; }

// Val_dupl_Doc_clte picks the behaviour: 0 or less switches the check off, exactly 1 refuses a
// duplicate, and any other positive value, such as 2, asks whether to go on.
Finding duplicate_document(const CheckInput&) {
    const rt::Value setting = XPARAM.Get("Val_dupl_Doc_clte");
    Dbg_Traza(std::string(kStep8) + "Val_dupl_Doc_clte$: " + setting.text());
    const double mode = setting.real();
    if (mode <= 0) return pass();
    const std::string type(rt::clip(CLI.ID_TIPO_DOC));
    Dbg_Traza(std::string(kStep8) + "CLI:Id_Tipo_Doc: " + type + ". CLI:Doc_Nro: " + given(CLI.DOC_NRO.is_blank()) +
              ". CLI:Pasap_Nro: " + given(CLI.PASAP_NRO.is_blank()));
    Dbg_Traza(std::string(kStep8) + "CLI:Id_Tipo_Doc: " + type);
    DOCTIP.clear();
    DOCTIP.ID_TIPO_DOC = type;
    if (Access_DOCUMENTOS_TIPOS.TryFetch(DOCTIP_PORID) != rt::kNoError) return pass();
    Dbg_Traza(std::string(kStep8) + "DOCTIP:Flag_Alfa: " + std::to_string(int{DOCTIP.FLAG_ALFA}));
    Count c;
    // The document type decides which field holds the number: the passport text for alphanumeric
    // types, the numeric document for the others. The type is part of the condition, so the same
    // number under another type is no duplicate.
    if (DOCTIP.FLAG_ALFA == 1) {
        if (CLI.PASAP_NRO.is_blank()) return pass();
        c = count_others("Pasap_Nro = ? AND Id_Tipo_Doc = ?", {std::string(rt::clip(CLI.PASAP_NRO)), type});
    } else {
        if (CLI.DOC_NRO.is_blank()) return pass();
        c = count_others("Doc_Nro = ? AND Id_Tipo_Doc = ?", {double{CLI.DOC_NRO}, type});
    }
    if (!c.ran) return count_failed();
    if (c.n == 0) return pass();
    if (mode == 1)
        return refuse(T("El Nro de Doc. del Cliente que esta intentando ingresar|ya existe en la Base de Datos. "
                        "Verifíquelo."),
                      kAddError, rt::Icon::Exclamation);
    return ask(T("El Nro de Doc. del Cliente que esta intentando ingresar|ya existe en la Base de Datos.|¿Desea "
                 "ingresarlo de todas formas?"));
}

Finding duplicate_external_code(const CheckInput&) {
    if (CLI.ID_CLIENTE_EXTERNO.is_blank()) return pass();
    const Count c = count_others("Id_Cliente_Externo = ?", {std::string(rt::clip(CLI.ID_CLIENTE_EXTERNO))});
    if (!c.ran) return count_failed();
    if (c.n == 0) return pass();
    return ask(T("El Cod.Anterior del Cliente que esta intentando ingresar|ya existe en la Base de Datos.|¿Desea "
                 "ingresarlo de todas formas?"));
}

// Never stops the save; it only fills CLI. A blank market becomes "A", and the expiry time is
// zeroed while the expiry date, which the next step tests, is left alone.
Finding market_and_expiry(const CheckInput&) {
    if (CLI.MERCADO.is_blank()) CLI.MERCADO = "A";
    CLI.TAR_FECHA_VENCE_T = 0;
    return pass();
}

// The payment condition is read again here, so that the check never rests on a row that an
// earlier look-up left in the buffer for another condition.
Finding card_data(const CheckInput&) {
    CBTCP.clear();
    CBTCP.ID_COND_PAGO = static_cast<std::int16_t>(CLI.ID_COND_PAGO);
    if (CLI.ID_COND_PAGO == 0 || Access_CBTES_COND_PAGO.TryFetch(CBTCP_PORID) != rt::kNoError) {
        // Leaves the buffer empty after a failed look-up too, so later readers do not take a
        // half-filled row for the client's condition.
        CBTCP.clear();
        return pass();
    }
    if (CBTCP.FLAG_TARJETA == 0) return pass();
    // All four are needed together: card, number, bank and expiry date.
    if (!CLI.ID_TARJETA.is_blank() && !CLI.TAR_NRO.is_blank() && CLI.ID_BANCO != 0 && rt::Date(CLI.TAR_FECHA_VENCE_D) != 0)
        return pass();
    return refuse("Debe configurar los datos de la tarjeta de crédito.", kAddError, rt::Icon::Exclamation);
}

// The control a check names may sit on an identity tab that is hidden: its copy on the tab shown
// ("?CLI:SEXO:2") takes the focus then.
const rt::Control* reachable(rt::Window& w, std::string_view label) {
    const auto in_reach = [&](const rt::Control* c) {
        // A control is out of reach when it or any parent up the chain is hidden or disabled, so a
        // visible field on a hidden tab is skipped.
        for (const rt::Control* p = c; p; p = p->parent ? w.control(p->parent) : nullptr)
            if (p->hidden || p->disabled) return false;
        return true;
    };
    const rt::Control* named = w.find(label);
    // The empty suffix tries the named control first, then its copies in order. If none is in
    // reach the named one is returned as it is, which is null when the window lacks it.
    for (const char* copy : {"", ":2", ":3", ":4"})
        if (const rt::Control* c = w.find(std::string(label) + copy); c && in_reach(c)) return c;
    return named;
}

}  // namespace

const char* rights_letter(int request) {
    switch (request) {
        case 1: return "A";
        case 2: return "C";
        case 3: return "B";
        default: return "V";
    }
}

// The order matters: the person type is required before the steps that depend on it, and the card
// data come last. The number is what CheckOutcome reports as the stopping step, so it has to be
// kept in line with the position when a step is inserted or moved.
const std::vector<CheckStep>& check_steps() {
    static const std::vector<CheckStep> steps{
        {1, "business name", business_name},
        {2, "running contracts of a leaving client", running_contracts},
        {3, "reference client", reference_client},
        {4, "group holder", group_holder},
        {5, "person type", person_type},
        {6, "sex of a person", person_sex},
        {7, "tax id of a legal person", legal_person_cuit},
        {8, "rights on the client type", type_rights},
        {9, "extra fields", extra_fields},
        {10, "age and sex of the category", category_age_sex},
        {11, "tax id", tax_id},
        {12, "e-mails", emails},
        {13, "card or bank debit number", card_number},
        {14, "start of the duplicate checks", duplicates_begin},
        {15, "duplicate tax id", duplicate_cuit},
        {16, "duplicate document", duplicate_document},
        {17, "duplicate previous code", duplicate_external_code},
        {18, "market and card expiry time", market_and_expiry},
        {19, "card data the payment condition asks for", card_data},
    };
    return steps;
}

CheckOutcome run_checks(const CheckInput& in, rt::Window* window) {
    const core::FindingDisplay how{.beep_before_question = true, .focus_target = reachable};
    // A false answer from show_finding ends the run at once with level 5, so later steps neither
    // run nor write to the buffers; a stop at the sex test returns {5, 6}.
    for (const CheckStep& step : check_steps())
        if (!core::show_finding(step.run(in), window, how)) return {5, step.number};
    return {};
}

}  // namespace clients::client_form
