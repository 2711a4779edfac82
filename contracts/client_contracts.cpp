/*
 * Lists the contracts of one client, or of its whole group, and runs actions on the highlighted
 * one. The browse description hands the filter, the computed cells and the selection event to the
 * window object through of(b). Its methods share global record buffers, so the contract actions
 * started from TakeAccepted first reload the highlighted row's contract. Opening reads the client,
 * its group and the billing parameters before the first row is built, because the filter and the
 * billing column need them. Closing reads the billing results back from the queue and refuses
 * while an active contract that must be billed is not.
 */
#include "contracts/client_contracts.h"
#include "contracts/save_support.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <vector>
#include <string>

#include "clients/pickers/reference_pickers.h"
#include "contracts/billing/window.h"
#include "contracts/client_contracts_resource.h"
#include "contracts/client_contracts_window.h"
#include "contracts/pickers.h"
#include "contracts/period_change.h"
#include "contracts/contract_form/form.h"
#include "contracts/placeholders.h"
#include "core/services/calendar.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/xresp.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace contracts {

namespace {

using reference::tab;

constexpr std::string_view kProcedure = "Contratos:Cli";
// The right asked for by may_update; a user without it can neither add, change nor delete here.
constexpr std::int32_t kUpdateRight = 278;
constexpr std::string_view kNoContract = "No hay ningun contrato seleccionado";
constexpr std::string_view kTrace = "APP: MOLTRA.APP. Proc: Contratos:Cli. Embed: ControlFac. ";

rt::Value zero() { return rt::Value(0LL); }
rt::Value empty() { return rt::Value(std::string()); }

// A parameter as a number: an empty value reads as 0.
rt::Decimal number_parameter(std::string_view name) {
    // Tried in order: a value already decimal as it is, then its clipped text parsed, then the
    // value's integer reading when the text does not parse. A text of "1.5 " therefore keeps its
    // fraction.
    const rt::Value v = XPARAM.Get(name);
    if (v.is_decimal()) return v.decimal();
    return rt::Decimal::parse(rt::clip(v.text())).value_or(rt::Decimal(v.integer()));
}

bool parameter_set(std::string_view name) {
    // Compares text, not a number: "S" counts as set, while an empty text and "0" do not.
    // number_parameter is the one to use where the amount matters.
    const std::string text(rt::clip(XPARAM.Get(name).text()));
    return !text.empty() && text != "0";
}

std::string clipped(const datos::Field& f) { return std::string(rt::clip(f.get().text())); }

// Keep Loc:Facturado ahead of the colours in the computed list: billed() runs the query and leaves
// its answer in a member, and colour() only reads that member for the row being built.
const rt::Lazy<reference::SelectBrowseDesc> kContracts([] { return reference::SelectBrowseDesc{
    .procedure = kProcedure,
    .window = &CONTRATOS_CLI,
    .table = &Contratos,
    .joins = {&VALORES_TARJETAS_CRED, &TAB_MOTIVOS_EST, &Clientes, &Contratos_Tipos, &PROD_LISTAS_PRECIOS},
    .uses = {&CLIENTES2, &XRESPUESTA, &Contratos_Prod, &Productos, &PRODUCTOS_TASAIVA, &CONTRATOS_TIPOS_PROD, &Cbtes},
    .columns = {"CONT:ACTIVO", "CONT:ID_CONTRATO", "CONT:DESCRIPCION", "CONT:FECHA_DESDE_D", "CONT:FECHA_HASTA_D",
                "CONT:ID_CLIENTE", "CLI:RAZON_SOCIAL", "PROLP:ID_LISTA_PRECIO", "PROLP:DESCRIPCION", "CONTIP:ID_TIPO_CON",
                "CONTIP:DESCRIPCION", "TAR:DESCRIPCION", "CONT:ID_TARJETA", "CONT:FECHA_ALTA_D", "CONT:FECHA_BAJA_D",
                "CONT:ID_MOTIVO_EST", "TME:DESCRIPCION", "CLI:ID_CLIENTE_REF"},
    .hot_fields = {"CONT:ULT_IMP_FINAL", "CONT:ULT_FECHA_IF_D", "CONT:PORC_BONIF", "CONT:IMP_BONIF", "CONT:ID_TIPO_CON",
                   "CONT:FECHA_DESDE", "CONT:TAR_NRO", "CONT:ID_BANCO", "CONT:ID_LISTA_PRECIO", "TAR:ID_TARJETA",
                   "TME:ID_MOTIVO_EST", "CLI:ID_CLIENTE"},
    .tabs = {
        tab("&3) Por Vigencia").key(CONT_PORACTFECID).without_entry(),
        tab("4) Por Tipo")
            .key(CONT_PORTIP)
            .without_entry()
            .range("CONT:ID_TIPO_CON", Contratos_Tipos, "?ElegirTipo", Contratos_Tipos_Elegir),
        tab("&5) Por Estado")
            .key(CONT_PORMOT)
            .without_entry()
            .range("CONT:ID_MOTIVO_EST", TAB_MOTIVOS_EST, "?ElegirEstado", Tab_Motivos_Est_Elegir),
        tab("&6) Por Descripción").key(CONT_PORDESCRIPID).filter_locator("CONT:DESCRIPCION").contains(),
    },
    .select = {},
    .close = "?Salir",
    .resize_strategy = classlib::kResizeSpread,
    .sql_filter = {.when = reference::SqlFilter::Next,
                   .condition = [](reference::SelectBrowse& b) { return ClientContracts::of(b).list_filter(); }},
    .computed = {
        {"LOC:TAR_NRO", [](reference::SelectBrowse& b) { return ClientContracts::of(b).masked_card(); }},
        {"Loc:Facturado", [](reference::SelectBrowse& b) { return ClientContracts::of(b).billed(); }},
        {"LOC:COLOR1", [](reference::SelectBrowse& b) { return ClientContracts::of(b).colour(0); }},
        {"LOC:COLOR2", [](reference::SelectBrowse& b) { return ClientContracts::of(b).colour(1); }},
        {"LOC:COLOR3", [](reference::SelectBrowse& b) { return ClientContracts::of(b).colour(2); }},
        {"LOC:COLOR4", [](reference::SelectBrowse& b) { return ClientContracts::of(b).colour(3); }},
        {"LOC:ICONO", [](reference::SelectBrowse&) { return rt::Value(static_cast<long long>(CONT.ACTIVO == 1 ? 1 : 2)); }},
        {"LOC:SIN_CONTROL", [](reference::SelectBrowse& b) { return ClientContracts::of(b).unchecked(); }},
    },
    .on_new_selection = [](reference::SelectBrowse& b) { ClientContracts::of(b).selection_changed(); },
    .form = {.form = Contratos_Ficha, .insert = "?Agregar", .change = "?Cambiar", .remove = "?Borrar"},
    .user_locals = {
        {.name = "Loc:Agrupar_GF", .refresh = {}},
        {.name = "Loc:Orden", .refresh = {}},
        {.name = "Loc:FiltrarCuotaAguinaldo", .refresh = {}},
        {.name = "LOC:SOLOACTIVOS", .refresh = {}, .from = zero},
        {.name = "LOC:TOTAL", .refresh = {}, .from = zero},
        {.name = "LOC:TOTALCDESC", .refresh = {}, .from = zero},
        {.name = "LOC:IMP_TOTAL_GRUPO", .refresh = {}, .from = zero},
        {.name = "LOC:ID_TARJETA", .refresh = {}, .from = empty},
        {.name = "LOC:DESCRIPCION_TARJETA", .refresh = {}, .from = empty},
    },
}; });

}  // namespace

// Gives the values for LOC:COLOR1 to LOC:COLOR4. Inactive is tested first, so a cancelled contract
// looks the same whatever its billing. Any billed value but 0 gives the plain row, including the
// -1 of a contract exempt from the check; the two middle slots are -1 in each case.
std::array<long, 4> contract_row_colours(bool active, long long billed) {
    if (!active) return {255, -1, -1, 8421631};
    if (billed == 0) return {16711935, -1, -1, 16711935};
    return {-1, -1, -1, -1};
}

// Only the id is stored here; the client's record, its group and the parameters are read in
// InitBrowse.
ClientContracts::ClientContracts(std::int32_t client) : SelectBrowse(*kContracts), client_(client) {}

ClientContracts::~ClientContracts() = default;

// Returns 0 for a label the window does not have. TakeAccepted leaves early on field 0, so an
// absent button cannot match an event without a field.
int ClientContracts::control(std::string_view label) {
    const rt::Control* c = procedure_window().find(label);
    return c ? c->number : 0;
}

// The name must be one of the browse's locals, since the pointer is followed without a test. The
// reference lets a caller change the value in place.
rt::Value& ClientContracts::value(std::string_view name) { return *local(name); }

void ClientContracts::set_value(std::string_view name, const rt::Value& v) { *local(name) = v; }

// With no such control the rows are dropped, but the window is still redrawn.
void ClientContracts::show_list(std::string_view label, const std::vector<QueueRow>& rows) {
    if (rt::Control* c = procedure_window().control(control(label))) reference::show_rows(*c, rows);
    procedure_window().display();
    procedure_window().refresh();
}

// ---- Opening and closing ----

// The two remembered ticks are numbers (a check reads any text as ticked), the order its first
// character.
void ClientContracts::BeforeInit() {
    SelectBrowse::BeforeInit();
    // The stored text is clipped and read as a number, then reduced to 1 or 0: "1  " becomes 1, an
    // empty text becomes 0.
    for (std::string_view tick : {"Loc:Agrupar_GF", "Loc:FiltrarCuotaAguinaldo"})
        set_value(tick, rt::Value(rt::Value(std::string(rt::clip(value(tick).text()))).integer() != 0 ? 1LL : 0LL));
    set_value("Loc:Orden", rt::Value(std::string(rt::first_chars(rt::clip(value("Loc:Orden").text()), 1))));
}

void ClientContracts::InitBrowse() {
    // The client and its group before the list first reads its rows.
    CLI.clear();
    CLI.ID_CLIENTE = client_;
    Access_Clientes.Fetch(CLI_PORID);
    const std::int32_t ref = CLI.ID_CLIENTE_REF;
    // A reference of 0 or 1 means the client heads its own group. Client 120 with reference 45
    // gets group 45; with reference 0 or 1 it gets group 120.
    group_ = ref == 0 || ref == 1 ? client_ : ref;
    // Read once and before the base call, because billed() uses both values for the rows it
    // builds. The date is looked up only when the check is on.
    check_on_ = !number_parameter("Val_Contr_Facturado").is_zero();
    check_from_ = check_on_ ? date_parameter("Val_Deuda_Desde") : 0;
    SelectBrowse::InitBrowse();
    if (!may_update()) {
        // Takes the three update controls away from the browse itself; hide_updates deals with the
        // buttons on the window.
        BrowseList.InsertControl = 0;
        BrowseList.ChangeControl = 0;
        BrowseList.DeleteControl = 0;
    }
}

void ClientContracts::BeforeRegistration() {
    SelectBrowse::BeforeRegistration();
    rt::Window& w = procedure_window();
    for (std::string_view list : {"?Lineas", "?Resumen"})
        if (rt::Control* c = w.control(control(list))) c->row_height = w.control(list_control())->row_height;
    // The list in its order now, so that the lines and a highlighted new contract stand.
    BrowseList.ResetSort(false);
    // Brings the highlighted row's record into the buffers before the lines are loaded; an empty
    // list has no row to bring.
    if (Queue.Records() > 0) BrowseList.UpdateViewRecord();
    load_lines();
    // From here CLI is made to hold the window's client, so its present content is kept for
    // BeforeKill to put back.
    saved_client_.copy_from(CLI);
    CLI2.clear();
    CLI2.ID_CLIENTE = client_;
    // The client is read through the second buffer and copied over only when found. In a group
    // list the highlighted row may belong to another member, and the inactive test below must
    // judge the window's own client.
    if (Access_CLIENTES2.Fetch(CLI2_PORID) == 0) CLI.copy_from(CLI2);
    if (number_parameter("Cont_Permit_CliInac").is_zero() && CLI.ACTIVO == 0) {
        rt::message("La configuración de los Parametros del Sistema NO PERMITE CARGAR CONTRATOS a CLIENTES INACTIVOS.",
                    "ERROR", rt::Icon::Exclamation);
        add_refused_ = true;
        BrowseList.InsertControl = 0;
        if (rt::Control* c = w.control(control("?Agregar"))) c->disabled = true;
    }
    // Only greys the button; book_appointments tests the same parameter again before doing
    // anything.
    if (!parameter_set("Generar_CRM_Turnos"))
        if (rt::Control* c = w.control(control("?GenerarTurnos"))) c->disabled = true;
    load_summary();
    w.refresh();
}

void ClientContracts::BeforeKill() {
    SelectBrowse::BeforeKill();
    CLI.copy_from(saved_client_);
}

// ---- The list ----

namespace {

// The head and the clients that name it, or nothing when the group is too large to bind (or cannot
// be read: the list's own statement then says why).
std::optional<std::vector<std::int64_t>> group_clients(std::int32_t head) {
    // A group of exactly 500 is still bound; the 501st row gives up and list_filter turns to the
    // subquery. The filter adds the window's client as well, so its statement can carry 501 ids.
    constexpr std::size_t kMostBound = 500;
    std::vector<std::int64_t> ids;
    try {
        auto cur = db::thread_connection().query(
            "SELECT ID_CLIENTE FROM Clientes WHERE ID_CLIENTE_REF = ? OR ID_CLIENTE = ?", {std::int64_t{head}, std::int64_t{head}});
        while (cur->next()) {
            if (ids.size() == kMostBound) return std::nullopt;
            ids.push_back(cur->column(0).integer());
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return ids;
}

}  // namespace

// The leading "+" adds the text to the condition the browse generates instead of replacing it. The
// group's ids are read again on each call, so a changed group shows at the next reading of the
// list.
reference::SqlCondition ClientContracts::list_filter() {
    reference::SqlCondition c;
    if (rt::Value(std::string(rt::clip(value("Loc:Agrupar_GF").text()))).integer() == 0) {
        c.text = "+ A.Id_Cliente = ?";
        c.params = {std::int64_t{client_}};
    } else if (std::optional<std::vector<std::int64_t>> members = group_clients(group_)) {
        // The group's clients read first and bound: a server runs an IN (SELECT …) once for each
        // contract of the book, while a list of ids walks the contracts' client index.
        c.text = "+ A.Id_Cliente IN (?";
        // The window's client goes first, so the IN list is never empty even if the group query
        // finds nobody. Client 120 in group 45 with members 45 and 120 gives IN (?, ?, ?) bound to
        // 120, 45, 120; the repeated id lists no contract twice.
        c.params = {std::int64_t{client_}};
        for (std::int64_t id : *members) {
            c.text += ", ?";
            c.params.emplace_back(id);
        }
        c.text += ")";
    } else {
        // The outer parentheses hold the OR together; without them the active condition appended
        // below would bind to the subquery side only.
        c.text = "+ (A.Id_Cliente = ? OR A.ID_CLIENTE IN (SELECT CL.ID_CLIENTE FROM CLIENTES CL "
                 "WHERE CL.ID_CLIENTE_REF = ? OR CL.Id_Cliente = ?))";
        c.params = {std::int64_t{client_}, std::int64_t{group_}, std::int64_t{group_}};
    }
    if (rt::Value(std::string(rt::clip(value("LOC:SOLOACTIVOS").text()))).integer() == 1) c.text += " AND A.Activo = 1";
    return c;
}

rt::Value ClientContracts::masked_card() {
    const std::string stored = clipped(CONT.TAR_NRO);
    // A contract without a card shows an empty cell rather than bare asterisks.
    if (stored.empty()) return rt::Value(std::string());
    const std::string plain = Security_.EncryptPassword(stored, static_cast<int>(stored.size()));
    // A result ending in 1234 shows as ****1234; one of four characters or fewer follows the
    // asterisks whole.
    return rt::Value("****" + (plain.size() > 4 ? plain.substr(plain.size() - 4) : plain));
}

// Answers 0 for no voucher found or no check made, -1 for a contract older than the check, and
// otherwise the voucher's number. Both members are cleared first so that a row does not inherit
// the answer of the row built before it.
rt::Value ClientContracts::billed() {
    billed_ = 0;
    unchecked_ = 0;
    if (CONT.ACTIVO == 1 && check_on_) {
        // Contracts registered before the starting date are exempt; one registered on that very
        // day is checked. The -1 is not 0, so they are drawn like billed ones and do not hold the
        // close.
        if (check_from_ > CONT.FECHA_ALTA_D) {
            billed_ = -1;
        } else {
            // ORDER BY with TOP 1 picks the lowest Id_Trans of the contract. ISNULL lets vouchers
            // without a status count, since NULL <> 3 would drop them.
            GLO.QUERY = std::string(
                "SELECT TOP 1 K.Id_Trans FROM CBTES K INNER JOIN Contratos C ON C.Id_Contrato = K.Id_Contrato "
                "WHERE K.Id_Contrato = ? AND ISNULL(K.ID_ESTADO_CBTE, 0) <> 3 ORDER BY K.Id_Trans");
            const std::string query = GLO.QUERY.get();
            Dbg_Traza(query);
            if (XRESP(query, {std::int64_t{CONT.ID_CONTRATO}}) == 0) {
                billed_ = rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer();
            } else {
                // Unknown, not unbilled: the contract is drawn as unbilled but never holds the close.
                unchecked_ = 1;
                // This runs for each row built, so the flag keeps a lost connection from raising
                // one message per contract.
                if (!told_voucher_failure_) {
                    told_voucher_failure_ = true;
                    rt::message("No se pudo verificar la facturación de los contratos.\n" + rt::error_text(), "Error",
                                rt::Icon::Exclamation);
                }
            }
        }
    }
    return rt::Value(billed_);
}

rt::Value ClientContracts::colour(int which) {
    // The index goes into an array of four without a check, so callers pass 0 to 3.
    return rt::Value(static_cast<long long>(contract_row_colours(CONT.ACTIVO == 1, billed_)[static_cast<std::size_t>(which)]));
}

// The lines follow the highlighted contract; a selection of the row already shown reads nothing.
void ClientContracts::selection_changed() {
    // An empty list, or a contract number left in GLO.ID_CONTRATO, gets past this test and loads
    // the lines again even though the contract is the same.
    if (Queue.Records() > 0 && CONT.ID_CONTRATO == lines_of_ && GLO.ID_CONTRATO == 0) return;
    load_lines();
}

void ClientContracts::reload_list() {
    Reset(true);
    BrowseList.ResetQueue(classlib::kResetDone);
    procedure_window().select(list_control());
}

// The summary goes first because it may leave another contract in the buffer. The row's record is
// then brought back so that load_lines works on the highlighted contract.
void ClientContracts::checks_changed() {
    load_summary();
    BrowseList.ResetQueue(classlib::kResetDone);
    if (Queue.Records() > 0) BrowseList.UpdateViewRecord();
    load_lines();
    reload_list();
}

// ---- Rights ----

bool ClientContracts::may_update() const { return Security_.CheckRight(kUpdateRight) != 0; }

// Only ever hides, and does nothing for a user with the right. It runs before Ask and after Reset,
// so buttons shown again in between are hidden once more.
void ClientContracts::hide_updates() {
    if (may_update()) return;
    rt::Window& w = procedure_window();
    for (std::string_view b : {"?Agregar", "?Cambiar", "?Borrar"})
        if (rt::Control* c = w.control(control(b))) c->hidden = true;
    w.refresh();
}

void ClientContracts::Ask() {
    hide_updates();
    SelectBrowse::Ask();
}

void ClientContracts::Reset(bool force) {
    SelectBrowse::Reset(force);
    if (!accepting_all()) hide_updates();
}

// ---- Buttons ----

int ClientContracts::Run(int number, int request) {
    // The new contract is offered this window's client, not that of the highlighted row, which may
    // be another member of the group.
    if (request == InsertRecord) GLO.ID_CLIENTE = client_;
    return SelectBrowse::Run(number, request);
}

// The common gate of the contract actions: after true, CONT holds the highlighted contract freshly
// read. With no row it beeps and tells the user; the false for a contract number of 0 at the end
// has no message of its own.
bool ClientContracts::highlighted_contract() {
    if (Queue.Records() == 0 || procedure_window().control(list_control())->selected == 0) {
        rt::display().beep();
        rt::message(kNoContract, "Error", rt::Icon::Exclamation);
        return false;
    }
    Update();
    BrowseList.UpdateViewRecord();
    // The row's own contract as it stands now: the summary may have left another in the buffer.
    Access_Contratos.Fetch(CONT_PORID);
    return CONT.ID_CONTRATO != 0;
}

void ClientContracts::view_contract() {
    if (!highlighted_contract()) return;
    // A window that was itself opened for viewing answers as cancelled instead of opening the
    // form.
    if (Request == ViewRecord) {
        GlobalResponse = RequestCancelled;
        return;
    }
    // The form takes its mode from this global, so it is set right before the call, after the
    // contract has been read.
    GlobalRequest = ViewRecord;
    Contratos_Ficha();
}

int ClientContracts::TakeAccepted() {
    // Taken before the base call, which may run a whole form and leave another field current. The
    // tests below must refer to the button that was pressed.
    const int f = field();
    const bool updates = f != 0 && (f == control("?Agregar") || f == control("?Cambiar") || f == control("?Borrar"));
    const int rc = SelectBrowse::TakeAccepted();
    if (f == 0) return rc;
    if (updates) {
        // The base call has already run the form, so the lines are read again for whatever
        // contract is now highlighted.
        load_lines();
    } else if (f == control("?Ver")) {
        view_contract();
    } else if (f == control("?Facturar")) {
        if (highlighted_contract()) {
            Contrato_Facturar(CONT.ID_CONTRATO, 0, 0, "");
            reload_list();
        }
    } else if (f == control("?Imprimir")) {
        if (highlighted_contract()) {
            Contrato_Rpt();
            Reset(false);
        }
    } else if (f == control("?CambiarPeriodo")) {
        if (highlighted_contract()) {
            // Copied out because reload_list reads rows again and may leave a different contract
            // in the buffer.
            const std::int32_t id = CONT.ID_CONTRATO;
            reload_list();
            CambiarPeriodoContrato(id);
            Reset(true);
            reload_list();
        }
    } else if (f == control("?SP1")) {
        server_action("CP_Contratos_SP1");
    } else if (f == control("?SP2")) {
        server_action("CP_Contratos_SP2");
    } else if (f == control("?GenerarTurnos")) {
        book_appointments();
    } else if (f == control("?Actualizar")) {
        load_lines();
    } else if (f == control("?LOC:SOLOACTIVOS") || f == control("?Loc:Agrupar_GF")) {
        // Brings the ticks from the screen into their locals, which list_filter reads when the
        // list is loaded again.
        Update();
        checks_changed();
    } else if (f == control("?ActualizarResumen")) {
        Update();
        load_summary();
    } else if (f == control("?Aplicar")) {
        Update();
        order_summary();
    } else if (f == control("?Reporte")) {
        Update();
        Reporte_Cargos_RPT(summary_, CLI.ID_CLIENTE);
        Reset(false);
    }
    return rc;
}

// A failed statement or any answer but 0 is told with its text.
void ClientContracts::server_action(std::string_view procedure) {
    if (!highlighted_contract()) return;
    // A procedure name cannot be bound as a parameter, so it is joined into the text; the callers
    // pass fixed names. The contract number is bound.
    const std::string sql = "EXEC " + std::string(procedure) + " ?";
    if (XRESP_ROWSET(sql, {std::int64_t{CONT.ID_CONTRATO}}) != 0) {
        rt::message("No se pudo ejecutar " + std::string(procedure) + ".\n" + rt::error_text(), "PROCESO NO EJECUTADO",
                    rt::Icon::Stop);
    } else if (rt::Value(clipped(XR.COL1)).integer() == 0 && clipped(XR.COL1) == "0") {
        rt::message("Se generó el contrato Nro.: " + clipped(XR.COL5), clipped(XR.COL6));
    } else {
        rt::message(clipped(XR.COL6), "PROCESO NO EJECUTADO", rt::Icon::Stop);
    }
    // Reached after a failure as well, so the list shows what the server holds now in either case.
    BrowseList.ResetQueue(classlib::kResetDone);
    procedure_window().select(list_control());
}

void ClientContracts::book_appointments() {
    if (!parameter_set("Generar_CRM_Turnos")) return;
    if (!highlighted_contract()) return;
    if (rt::message("Desea reservar turnos?", "Confirme el proceso", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo) !=
        rt::kButtonYes)
        return;
    const rt::Date today = rt::today();
    const rt::Ymd now = rt::ymd_of(today);
    // Only missing dates are filled in, so a range already in the globals is offered again. With
    // both empty on 10 June the range is 10 to 30 June.
    if (GLO.FECHA_DESDE.get() == 0) GLO.FECHA_DESDE = today;
    if (GLO.FECHA_HASTA.get() == 0) GLO.FECHA_HASTA = rt::date_of(now.year, now.month, DiasDelMes(now.month, now.year));
    // Runs before the request is built, because the dates are taken from the globals only
    // afterwards.
    RangoDeFechas();
    // Pads month and day with zeros: 5 June 2024 becomes 20240605.
    auto yyyymmdd = [](rt::Date d) {
        const rt::Ymd x = rt::ymd_of(d);
        char out[16];
        std::snprintf(out, sizeof out, "%04d%02d%02d", x.year, x.month, x.day);
        return std::string(out);
    };
    // The ordered type keeps the fields in the order they are added. All values are sent as text,
    // numbers included, and the whole object travels as one bound parameter.
    nlohmann::ordered_json j;
    j["FlagUsarTrans"] = "0";
    j["ModoDebug"] = "0";
    j["Id_Usuario"] = std::to_string(Security_.CurrentUser(1));
    j["Fecha_Desde"] = yyyymmdd(GLO.FECHA_DESDE.get());
    j["Fecha_Hasta"] = yyyymmdd(GLO.FECHA_HASTA.get());
    j["Id_Contrato"] = std::to_string(static_cast<std::int32_t>(CONT.ID_CONTRATO));
    GLO.QUERY = std::string("EXEC [dbo].[CPJ_Turnos_Generar] ?");
    const std::string text = j.dump();
    // A nonzero return means the statement itself failed and is told with the runtime's error;
    // after 0 the procedure's own verdict is in COL1, with its text in COL2.
    if (XRESP_ROWSET(GLO.QUERY.get(), {text}) != 0) {
        rt::message("No se pudieron reservar los turnos.\n" + rt::error_text(), "Fin Proceso", rt::Icon::Stop);
    } else if (clipped(XR.COL1) == "0") {
        rt::message("Proceso finalizado con éxito", "Fin Proceso");
    } else {
        rt::message(clipped(XR.COL2), "Fin Proceso", rt::Icon::Stop);
    }
}

// ---- The billing check on closing ----

bool ClientContracts::control_fac() {
    // Returns true when closing must be refused. It runs no voucher query: it goes by the billing
    // values stored in the queue's rows, and only the rows in the queue are tested.
    Dbg_Traza(std::string(kTrace) + "Ingreso a Procedimiento");
    const rt::Decimal on = number_parameter("Val_Contr_Facturado");
    Dbg_Traza(std::string(kTrace) + "Val_Contr_Facturado#: " + on.to_string());
    if (on.is_zero()) return false;
    const rt::Date from = date_parameter("Val_Deuda_Desde");
    Dbg_Traza(std::string(kTrace) + "FechaDesde#: " + std::to_string(from));
    for (int i = 1; i <= Queue.Records(); ++i) {
        const classlib::BrowseRow& r = Queue.Get(i);
        Dbg_Traza(std::string(kTrace) + "Queue:Browse:1.Cont:Activo: " + r.get(row::ACTIVO).text());
        if (r.get(row::ACTIVO).integer() != 1) continue;
        const rt::Date alta = static_cast<rt::Date>(r.get(row::FECHA_ALTA).integer());
        Dbg_Traza(std::string(kTrace) + "Queue:Browse:1.Cont:Fecha_Alta_D: " + rt::format(rt::Value(static_cast<long long>(alta)), "@d06"));
        // The same bound as in billed(): the starting day itself is still subject to the check.
        if (alta < from) continue;
        Dbg_Traza(std::string(kTrace) + "Queue:Browse:1.Cont:Id_Tarjeta: " + std::string(rt::clip(r.get(row::ID_TARJETA).text())));
        // A contract charged to a card does not hold the close.
        if (!rt::clip(r.get(row::ID_TARJETA).text()).empty()) continue;
        Dbg_Traza(std::string(kTrace) + "Queue:Browse:1.Loc:Facturado: " + r.get(row::FACTURADO).text());
        // A voucher number such as 5012 or the exempt -1 passes, and so does a row whose query
        // failed. Only a 0 that was really checked goes on to the refusal.
        if (r.get(row::FACTURADO).integer() != 0 || r.get(row::UNCHECKED).integer() != 0) continue;
        rt::display().beep();
        rt::Window& w = procedure_window();
        // The offending row is highlighted and its lines loaded before the message, so the user
        // sees the contract it names. The search stops there; a further one shows up at the next
        // attempt to close.
        w.control(list_control())->selected = i;
        BrowseList.UpdateViewRecord();
        load_lines();
        w.display();
        w.refresh();
        rt::message("Debe facturar el contrato " + r.get(row::ID_CONTRATO).text() +
                        " para poder finalizar,| de lo contrario, deberá anular el contrato.",
                    "Proceso incompleto", rt::Icon::Stop);
        return true;
    }
    return false;
}

int ClientContracts::TakeCloseEvent() {
    // The base close is not reached, so the window stays open on the contract to be billed.
    if (control_fac()) return classlib::kLevelNotify;
    return SelectBrowse::TakeCloseEvent();
}

}  // namespace contracts

// The client id goes to the constructor.
void Contratos_Cli(std::int32_t client) { core::run_window_procedure<contracts::ClientContracts>(client); }
