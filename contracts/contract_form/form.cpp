// The contract record form: its description, its opening, the rules it keeps on every event, its
// look-ups and the tabs of the automatic debit, the programmes and the programmed end.
#include "contracts/contract_form/form.h"

#include <array>
#include <stdexcept>

#include "client_selection/pickers/tabbed_picker.h"
#include "clients/calls.h"
#include "clients/pickers/reference_pickers.h"
#include "contracts/contract_form/lines.h"
#include "contracts/lookup_pickers.h"
#include "contracts/payment_means.h"
#include "contracts/pricing.h"
#include "contracts/pickers.h"
#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "core/services/calendar.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/client_services.h"
#include "outside/datos/gcol.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/staff.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/transactions.h"
#include "outside/datos/xresp.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "products/pickers/price_lists.h"
#include "products/pickers/products.h"
#include "products/services/formulas.h"
#include "treasury/card_numbers.h"
#include "treasury/pickers/banks.h"
#include "treasury/pickers/cards.h"
#include "treasury/pickers/client_accounts.h"
#include "vouchers/pickers/payment_conditions.h"
#include "vouchers/pickers/voucher_types.h"

namespace contracts::form {

namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;
using reference::lookup;

// The contract's keys as the 32-bit values that the procedures and queries here take; the field
// itself yields a wider integer.
std::int32_t id32(const datos::Field& f) { return static_cast<std::int32_t>(f.get().integer()); }

// The date entries whose calendar button F3 presses, with the button.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kCalendars{{
    {"?CONT:FECHA_DESDE_D", "?Cal:Desde"},
    {"?CONT:FECHA_COB_HASTA_D", "?Cal:CobHasta"},
    {"?CONT:FECHA_PRECIO_FIJO_HASTA_D", "?Cal:PrecioFijo"},
    {"?CONT:FECHA_ALTA_D", "?Cal:Alta"},
    {"?CONT:FECHA_BAJA_D", "?Cal:Baja"},
    {"?CONT:TAR_FECHA_VENCE_D", "?Cal:Vence"},
    {"?CONT:FECHA_BAJA_PROG_D", "?Cal:BajaProg"},
}};

// The whole form as data: the window, the tables, the look-ups, the key of a new record and the
// lines as its only child. A look-up joins an entry, its button and the key it reads by, and copy
// pairs the contract's field with the looked-up table's. The reason and the voucher type appear on
// two controls each, so each has two entries that share a picker number. The constructor hands the
// result to the base class.
const rt::Lazy<reference::MasterDetailDesc> kDesc([] { return reference::MasterDetailDesc{
    .form = {.procedure = kProcedure,
             .window = &resources::CONTRATOS_FICHA,
             .table = &Contratos,
             .more_tables = {&Contratos_Prod, &Contratos_Prod_Horarios, &Prod_Familias_Horarios, &PRODUCTOS2, &Prod_Familias,
                             &PROD_FAMILIAS_SALAS, &PRODUCTOS_TASAIVA, &CONTRATOS_TIPOS_PROD},
             .ditto_record = reference::ditto_record<Contratos_Record>,
             .lookups = {
                 lookup("?CONT:ID_TIPO_CON", "?Lookup:Tipo", CONTIP_PORID).copy("CONT:ID_TIPO_CON", "CONTIP:ID_TIPO_CON")
                     .picker(1, [](reference::RecordForm&) { Contratos_Tipos_Elegir(); }),
                 lookup("?CONT:ID_CLIENTE", "?Lookup:Cliente", CLI_PORID).copy("CONT:ID_CLIENTE", "CLI:ID_CLIENTE")
                     .picker(2, [](reference::RecordForm&) { CLIENTES_ELEGIR(); }),
                 // The client's type, shown in the client's group: no control of its own, read
                 // after the client so that it follows the client's row.
                 lookup("", "", CLIT_PORID).copy("CLI:ID_TIPO_CLI", "CLIT:ID_TIPO_CLI"),
                 lookup("?CONT:ID_GRUPO_CONT", "?Lookup:Grupo", CONTG_PORID).copy("CONT:ID_GRUPO_CONT", "CONTG:ID_GRUPO_CONT")
                     .picker(3, [](reference::RecordForm&) {
                         // The groups offered depend on the contract's type, and the subgroups
                         // below on the group, so the value is read when the picker opens and not
                         // when the description is built.
                         Cont_Tipos_Grupos_ElegirFiltrado(static_cast<std::int16_t>(CONT.ID_TIPO_CON));
                     }),
                 lookup("?CONT:ID_SUBGRUPO_CONT", "?Lookup:SubGrupo", CONTSG_PORID)
                     .copy("CONT:ID_SUBGRUPO_CONT", "CONTSG:ID_SUBGRUPO_CONT")
                     .picker(4, [](reference::RecordForm&) {
                         Cont_Tipos_SubGrupos_ElegirFiltrado(rt::clip(CONT.ID_GRUPO_CONT.get().text()));
                     }),
                 lookup("?CONT:ID_LISTA_PRECIO", "?Lookup:Lista", PROLP_PORID).copy("CONT:ID_LISTA_PRECIO", "PROLP:ID_LISTA_PRECIO")
                     .picker(5, [](reference::RecordForm&) { Prod_Listas_Precios_Elegir(); }),
                 lookup("?CONT:ID_TIEMPO", "?Lookup:Tiempo", TUNIT_PORUNI_TIEMPO).copy("CONT:ID_TIEMPO", "TUNIT:ID_TIEMPO")
                     .picker(6, [](reference::RecordForm&) { Tab_Uni_Tiempo_Elegir(); }),
                 lookup("?CONT:ID_MOTIVO_EST", "?Lookup:Motivo", TME_PORID).copy("CONT:ID_MOTIVO_EST", "TME:ID_MOTIVO_EST")
                     .picker(7, [](reference::RecordForm&) { Tab_Motivos_Est_Elegir(); }),
                 lookup("?CONT:ID_MOTIVO_EST:2", "?Lookup:Motivo:2", TME_PORID).copy("CONT:ID_MOTIVO_EST", "TME:ID_MOTIVO_EST")
                     .picker(7, [](reference::RecordForm&) { Tab_Motivos_Est_Elegir(); }),
                 lookup("?CONT:ID_COND_PAGO", "?Lookup:CondPago", CBTCP_PORID).copy("CONT:ID_COND_PAGO", "CBTCP:ID_COND_PAGO")
                     .picker(8, [](reference::RecordForm&) { Cbtes_Cond_Pago_Elegir(); }),
                 lookup("?CONT:ID_TIPO_CBTE", "?Lookup:TipoCbte", CBTT_PORID).copy("CONT:ID_TIPO_CBTE", "CBTT:ID_TIPO_CBTE")
                     .picker(9, [](reference::RecordForm&) {
                         Cbtes_Tipos_ElegirConFiltro(0, "Compromete_Factura = 1 OR Compromete_Factura = -1");
                     }),
                 lookup("?CONT:ID_TIPO_CBTE:2", "?Lookup:TipoCbte:2", CBTT_PORID).copy("CONT:ID_TIPO_CBTE", "CBTT:ID_TIPO_CBTE")
                     .picker(9, [](reference::RecordForm&) {}),
                 lookup("?CONT:ID_EMPLEADO", "?Lookup:Profesor", EMPL_PORID).copy("CONT:ID_EMPLEADO", "EMPL:ID_EMPLEADO")
                     .picker(10, [](reference::RecordForm&) { Profesores_Elegir(); }),
                 lookup("?CONT:ID_TARJETA", "?Lookup:Tarjeta", TAR_PORID).copy("CONT:ID_TARJETA", "TAR:ID_TARJETA")
                     .picker(11, [](reference::RecordForm&) { Valores_Tarjetas_Debitos_Elegir(); }),
                 lookup("?CONT:ID_BANCO", "?Lookup:Banco", BAN_PORID).copy("CONT:ID_BANCO", "BAN:ID_BANCO")
                     .picker(12, [](reference::RecordForm&) { Bancos_Elegir(); }),
                 lookup("?CONT:ID_CTA_BANCO", "?Lookup:Cuenta", BCTA_PORID).copy("CONT:ID_CTA_BANCO", "BCTA:ID_CTA_BANCO")
                     .picker(13, [](reference::RecordForm&) { Bancos_Ctas_CLI_Elegir(static_cast<std::int32_t>(CONT.ID_CLIENTE)); }),
             },
             .new_key = reference::NewKey{"CONT:ID_CONTRATO", "SELECT MAX(Id_Contrato) FROM Contratos"},
             .actions = {.view = "Ver Registro", .insert = "Agregando un Registro", .change = "Cambiando un Registro",
                         .remove = "Borrando un Registro"},
             .confirm_cancel = true},
    .pickers = {{.number = kPickLineProduct, .call = [] { Productos_Elegir(); }}},
    .history = {"?CONT:DESCRIPCION", "?CONT:SERIE", "?CONT:NOTA1", "?CONT:NOTA2", "?CONT:ID_TIPO_CON", "?CONT:ID_TIEMPO"},
    .children = {lines_desc()},
}; });

}  // namespace

// Days count from 0 for Sunday to 6 for Saturday, so 3 gives Miercoles. A number outside that
// range gives an empty name instead of reading past the table.
std::string day_name(int day) {
    static const std::array<std::string_view, 7> names{"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
    return day >= 0 && day < 7 ? std::string(names[static_cast<std::size_t>(day)]) : std::string();
}

// Builds a timetable from a row by position: id, day, start, end, quota, description. The queries
// in load_timetables and choose_timetables both select in this order, and a change to one has to
// be made in all three places.
Timetable timetable_of(const db::Row& row) {
    Timetable t;
    t.ID_PROD_FAMILIA_HORARIO = static_cast<std::int32_t>(row.at(0).integer());
    t.DIA = static_cast<std::int16_t>(row.at(1).integer());
    // DESCRIPCION is the weekday's name, worked out here, while the timetable's own text goes to
    // DESCRIPCIONHORARIO.
    t.DESCRIPCION = day_name(t.DIA);
    rt::Date d = 0;
    // The columns hold a date with the time. The date part lands in d and is dropped, since a
    // weekly timetable needs only the time of day.
    rt::datetime_from_iso(row.at(2).text(), d, t.HORA_DESDE);
    rt::datetime_from_iso(row.at(3).text(), d, t.HORA_HASTA);
    t.CUPO = static_cast<std::int16_t>(row.at(4).integer());
    t.DESCRIPCIONHORARIO = row.at(5).text();
    return t;
}

// Data is how the save functions in the contracts namespace reach the form: it carries the window,
// the request and three callbacks. The callbacks hold this, so Data must not be used after the
// form is gone.
ContractForm::ContractForm() : MasterDetailForm(*kDesc) {
    EnterAsTabOn = true;
    bind_locals();
    Data.window = &procedure_window();
    Data.age_accepted = [this] {
        // The age is computed afresh before it is judged, because the client or the room may have
        // changed since the last time.
        compute_age();
        return check_age();
    };
    // True here means refused, whereas the age callback above returns true for accepted.
    Data.quota_refused = [this] { return check_quota(); };
    Data.lines_changed = [this] { compute_totals(); };
}

// Data holds copies of the two requests, not references. The opening checks, the save and the
// delete each refresh them first, so the save functions never work with an outdated request.
void ContractForm::keep_requests() {
    Data.request = Request;
    Data.original_request = OriginalRequest;
}

ContractForm::~ContractForm() = default;

// Ties the form's members to the LOC: names under which the window's controls know them. A control
// for a new local value needs its member added here.
void ContractForm::bind_locals() {
    bind_local("LOC:ID_PRODUCTO", ID_PRODUCTO);
    bind_local("LOC:PRODUCTO_DESCRIPCION", PRODUCTO_DESCRIPCION);
    bind_local("LOC:ID_PROD_FAMILIA_SALA", ID_PROD_FAMILIA_SALA);
    bind_local("LOC:SALADESCRIPCION", SALADESCRIPCION);
    bind_local("LOC:OBSERVA_FACT", OBSERVA_FACT);
    bind_local("LOC:PRECIOCONIVA", PRECIOCONIVA);
    bind_local("LOC:PRECIO", PRECIO);
    bind_local("LOC:CANT_HORARIOS", CANT_HORARIOS);
    bind_local("LOC:PRECIO_DIGITADO", PRECIO_DIGITADO);
    bind_local("LOC:EDAD", EDAD);
    bind_local("LOC:HORARIOS_OPCIONAL", HORARIOS_OPCIONAL);
    bind_local("LOC:TOTALCONIVA", TOTALCONIVA);
    bind_local("LOC:TOTALCONDESC", TOTALCONDESC);
}

// As the window finds it: a control found before is taken again while it still has the label.
rt::Control* ContractForm::control_of(std::string_view label) {
    rt::Window& w = procedure_window();
    for (const auto& [name, number] : found_controls_) {
        if (name != label) continue;
        // A remembered number is trusted only while the control under it still carries the label.
        // Otherwise the entry is dropped and the window searched again.
        if (rt::Control* c = w.control(number); c && rt::compare_nocase(c->label, label) == 0) return c;
        break;
    }
    rt::Control* c = w.find(label);
    // The old entry goes before the new one is added, which keeps at most one per label. A label
    // that is not found is not remembered, so the next call searches again and sees a control
    // created meanwhile.
    std::erase_if(found_controls_, [&](const auto& f) { return f.first == label; });
    if (c) found_controls_.emplace_back(std::string(label), c->number);
    return c;
}

// Gives 0 when the window has no such control. TakeEvent therefore also tests that the event names
// a control, or an event without one would match a missing entry.
int ContractForm::control(std::string_view label) {
    const rt::Control* c = control_of(label);
    return c ? c->number : 0;
}

// Like enable below, does nothing when the label is not on the window, so callers need no test of
// their own.
void ContractForm::show(std::string_view label, bool shown) {
    if (rt::Control* c = control_of(label)) c->hidden = !shown;
}

void ContractForm::enable(std::string_view label, bool enabled) {
    if (rt::Control* c = control_of(label)) c->disabled = !enabled;
}

// The cast is unchecked. It holds because the description lists lines_desc as the first and only
// child; another child placed before it would make this wrong.
LinesList& ContractForm::lines() const { return static_cast<LinesList&>(child(0)); }

// Puts the same prefix on the trace lines of both source files, with the name of the step that
// wrote them.
void ContractForm::trace(std::string_view embed, std::string_view text) const {
    Dbg_Traza("APP: MOLTRA.APP. Proc: Contratos:Ficha. Embed: " + std::string(embed) + ". " + std::string(text));
}

// ---- Opening ----

int ContractForm::OwnInit() {
    FORMULAS_BINDEAR();
    // Records that the formula names are bound, so that Kill releases them once and only if this
    // step was reached.
    bound_ = true;
    // Keeps the request the form was opened with, before the base class starts its own opening.
    // keep_requests then copies both values to Data, so it has to follow this line.
    OriginalRequest = static_cast<std::uint8_t>(Request);
    CurrentUser = Security_.CurrentUser();
    keep_requests();
    trace("Init(4)", "Ingreso a procedimiento");
    return MasterDetailForm::OwnInit();
}

// A new contract: today, active, for the caller's client.
void ContractForm::PrimeFields() {
    CONT.FECHA_ALTA_D = rt::today();
    CONT.FECHA_ALTA_T = 0;
    CONT.FECHA_DESDE_D = rt::today();
    CONT.FECHA_BAJA_T = 0;
    CONT.ACTIVO = 1;
    // The caller leaves the client in GLO.ID_CLIENTE. When it is not zero, opening_steps also
    // disables the client group, so a contract opened from a client stays with that client.
    CONT.ID_CLIENTE = static_cast<std::int32_t>(GLO.ID_CLIENTE);
    MasterDetailForm::PrimeFields();
}

// Gets the lines ready before the base class reads the record: they need the currency, and Data
// needs to point at them. For a stored contract the lines are read ahead, and what was read is
// dropped once the base class is done, whether it succeeded or not.
int ContractForm::PrepareRecord() {
    lines().currency = std::string(rt::clip(XPARAM.Get("Moneda_Nacional").text()));
    Data.lines = &lines();
    if (Request != InsertRecord) lines().read_ahead();
    const int rc = MasterDetailForm::PrepareRecord();
    lines().forget_read_ahead();
    return rc;
}

// A new contract of a client who owes needs the supervisor's word, or the form closes.
int ContractForm::OpeningChecks() {
    keep_requests();
    // The order of the tests matters: the debt question is put only for a new contract, never when
    // one is viewed, changed or deleted.
    if (Request == InsertRecord && !contracts::client_debt_allows(Data)) return kLevelNotify;
    return kLevelBenign;
}

// ---- The save (contracts/contract_save.h) ----

int ContractForm::SaveChecks() {
    // The values on the screen go into the record first, because the checks read the record.
    // prepare_save runs only when the checks pass, and a failure in either one stops the save and
    // leaves the form open.
    Update();
    keep_requests();
    if (contracts::run_checks(Data).level != 0) return kLevelNotify;
    return contracts::prepare_save(Data) ? 0 : kLevelNotify;
}

int ContractForm::DeleteAction() {
    // With the request in Data a delete goes through the same run_checks as a save, and it is
    // refused before the base class removes anything.
    keep_requests();
    if (contracts::run_checks(Data).level != 0) return kLevelNotify;
    return MasterDetailForm::DeleteAction();
}

// The first part of one sequence that SaveMore continues: the writes before the header, the header
// itself, the writes after it, the lines, and the writes after the lines. A non-zero result stops
// the steps that follow.
int ContractForm::BeforeWrite(int request) { return contracts::write_before_header(Data, request); }

// A delete's lines went before the header; the lines of an add or a change after it.
int ContractForm::SaveMore(int request) {
    // Each step runs only if the one before returned 0, and the first error is what the caller
    // gets.
    int rc = contracts::write_after_header(Data, request);
    if (rc == 0 && request != DeleteRecord) rc = MasterDetailForm::SaveMore(request);
    if (rc == 0) rc = contracts::write_after_lines(Data, request);
    return rc;
}

// Returns nothing, so a problem at this point can no longer refuse the save.
void ContractForm::AfterCommit(int request) { contracts::after_commit(Data, request); }

// The order counts. The base class goes first, then view mode is applied, then opening_steps fills
// the defaults and loads the tabs. keep_record_shown comes last, so that it sees the record with
// those defaults in it.
void ContractForm::BeforeRegistration() {
    MasterDetailForm::BeforeRegistration();
    if (Request == ViewRecord) show_as_view();
    opening_steps();
    keep_record_shown();
}

void ContractForm::opening_steps() {
    rt::Window& w = procedure_window();
    if (Request == InsertRecord) {
        // A new contract starts without an end date. An end can come later from the product's
        // period, the price list or the user, or from the contract being made inactive.
        CONT.FECHA_HASTA_D = 0;
        CONT.FECHA_HASTA_T = 0;
        enable("?AgregarHorarios", false);
        if (CONT.ID_CLIENTE != 0) enable("?Group:Cliente", false);
        CONT.ID_USUARIO = CurrentUser;
    }
    // Registers F3 on the date entries so that the key reaches TakeEvent as an alert, which then
    // presses the calendar button paired with the entry.
    for (const auto& [entry, button] : kCalendars)
        if (rt::Control* c = control_of(entry)) c->alerts.insert(rt::F3Key);
    XCAMPOS_CARGAR(Request, "CONTRATO", id32(CONT.ID_CONTRATO), static_cast<std::int16_t>(CONT.ID_TIPO_CON));
    show("?Tab:Producto", false);
    show("?Tab:Programacion", false);
    if (Request == InsertRecord) {
        enable("?AgregarHorarios", !lines().Q.empty());
        // When the form is opened to sell one product, the caller's product becomes the first line
        // straight away. type_rules tests the same event to reprice the lines.
        if (GLO.EVENTO == kEventOneProduct) {
            const std::string product(rt::clip(GLO.ID_PRODUCTO.get()));
            if (!product.empty()) lines().add_line_of(product);
        }
    }
    load_timetables();
    // Must come before the quota can be checked, because it restores the family of a stored
    // activity.
    if (Request != InsertRecord) load_single_product();
    if (Request == ChangeRecord && CONT.FLAG_SISTEMA != 0) system_record();
    load_type_products();
    load_programmes();
    Reset(true);
    // With no client there is no birth date to work from. The age is only shown here and nothing
    // is refused on opening.
    if (CONT.ID_CLIENTE != 0) compute_age();
    if (Request == ChangeRecord && CONT.ID_CONTRATO != 0) quota_lock();
    // Near the end on purpose: by now the lines have been loaded or added, so the totals on the
    // first display are complete.
    compute_totals();
    w.display();
}

// The contract's saved timetables, each as its activity timetable says now.
void ContractForm::load_timetables() {
    // A new contract has no saved timetables and skips the query. For a stored one the day, times
    // and quota come from the activity's table by the join, in the contract's item order. The
    // result is also what choose_timetables tags when the picker opens.
    Horarios.clear();
    if (Request != InsertRecord) {
        try {
            auto cur = db::thread_connection().query(
                "SELECT H.ID_PROD_FAMILIA_HORARIO, H.DIA, H.HORA_DESDE, H.HORA_HASTA, H.CUPO, H.DESCRIPCION "
                "FROM Contratos_Prod_Horarios C INNER JOIN Prod_Familias_Horarios H "
                "ON H.ID_PROD_FAMILIA_HORARIO = C.ID_PROD_FAMILIA_HORARIO WHERE C.ID_CONTRATO = ? ORDER BY C.ITEM",
                {std::int64_t{id32(CONT.ID_CONTRATO)}});
            while (cur->next()) Horarios.push_back(timetable_of(cur->row()));
        } catch (const db::Error& e) {
            rt::message(std::string("No se pudieron leer los horarios del contrato.|") + e.what(), "Error", rt::Icon::Stop);
        }
    }
    show_timetables();
}

// Rebuilds the list from Horarios, which stays the real data; the control holds only text. Call it
// after any change to Horarios.
void ContractForm::show_timetables() {
    rt::Control* list = control_of("?HORARIOS");
    if (!list) return;
    list->rows.clear();
    for (const Timetable& t : Horarios)
        list->rows.push_back({t.DESCRIPCION, t.DESCRIPCION, t.DESCRIPCIONHORARIO, std::to_string(t.CUPO),
                              rt::format(rt::Value(static_cast<long long>(t.HORA_DESDE)), "@t1"),
                              rt::format(rt::Value(static_cast<long long>(t.HORA_HASTA)), "@t1"),
                              std::to_string(t.ID_PROD_FAMILIA_HORARIO)});
    // Keeps the highlight inside the list, counting from 1. With row 3 selected, a list cut to two
    // rows selects 2 and an empty one selects 0. A list with rows but no selection gets the first.
    if (list->selected > static_cast<int>(Horarios.size())) list->selected = static_cast<int>(Horarios.size());
    if (list->selected < 1 && !Horarios.empty()) list->selected = 1;
    procedure_window().refresh();
}

// The activity of a stored single-product contract, from its first line.
void ContractForm::load_single_product() {
    // The inner joins need a matching product and room, so a line without either is not found and
    // the tab keeps its empty values.
    if (XRESP("SELECT Top 1 c.ID_PRODUCTO,c.Id_Prod_Familia_Sala,c.Precio,P.DESCRIPCION_DETALLADA,S.Descripcion,P.Cant_Horarios, "
              "C.Observa_Fact,P.Id_Familia FROM CONTRATOS_PROD C, PRODUCTOS P, PROD_FAMILIAS_SALAS S  "
              "WHERE c.Id_Prod_Familia_Sala = S.Id_Prod_Familia_Sala AND C.ID_PRODUCTO = P. ID_PRODUCTO AND C.ID_CONTRATO = ?",
              {std::int64_t{id32(CONT.ID_CONTRATO)}}) != 0)
        return;
    // A query that succeeds but finds no row is told by an empty product code, and the fields are
    // left as they were.
    if (rt::clip(XR.COL1.get().text()).empty()) return;
    ID_PRODUCTO = std::string(rt::clip(XR.COL1.get().text()));
    ID_PROD_FAMILIA_SALA = static_cast<std::int32_t>(rt::Value(XR.COL2.get().text()).integer());
    // The stored price goes to the typed price, rounded to two decimals; the list price is not
    // worked out here.
    PRECIO_DIGITADO = rt::Value(std::string(rt::clip(XR.COL3.get().text()))).decimal().rounded(2);
    PRODUCTO_DESCRIPCION = std::string(rt::clip(XR.COL4.get().text()));
    SALADESCRIPCION = std::string(rt::clip(XR.COL5.get().text()));
    CANT_HORARIOS = static_cast<std::int16_t>(rt::Value(XR.COL6.get().text()).integer());
    OBSERVA_FACT = std::string(rt::clip(XR.COL7.get().text()));
    // check_quota validates nothing while the family is 0, so without this line a stored activity
    // could be changed without its quota being looked at.
    Id_Familia = static_cast<std::int32_t>(rt::Value(std::string(rt::clip(XR.COL8.get().text()))).integer());
    trace("Init(4)", "Loc:Id_Familia: " + std::to_string(Id_Familia));
}

void ContractForm::system_record() {
    // Runs only when a system contract is opened for change. The tabs are disabled, not hidden, so
    // the user can still see that they exist.
    rt::display().beep();
    rt::message("Solo esta permitido modificar el débito automático y campos adicionales por ser un registro de sistema.",
                "Operación restringida", rt::Icon::Exclamation);
    for (std::string_view tab : {"?Tab:Productos", "?Tab:Observaciones", "?Tab:Programacion", "?Tab:General", "?Tab:Producto"})
        enable(tab, false);
    if (rt::Control* sheet = control_of("?CurrentTab")) sheet->choice = 5;
}

// A product of a family that validates quota keeps its lines and activity as they are.
void ContractForm::quota_lock() {
    // One line whose product belongs to a validating family is enough to lock the whole set. A
    // failed query or an empty answer locks nothing.
    if (XRESP("SELECT TOP 1 ISNULL(F.Flag_Valida_Cupo,0) FROM Prod_Familias F, Productos P , Contratos_Prod O  "
              "WHERE O.Id_Producto = P.Id_Producto  AND F.Id_Familia = P.Id_Familia  AND ISNULL(F.Flag_Valida_Cupo,0) <> 0  "
              "AND O.Id_Contrato = ?",
              {std::int64_t{id32(CONT.ID_CONTRATO)}}) != 0)
        return;
    if (rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer() == 0) return;
    lines().lock();
    // Read-only entries still show their values normally, which is why they are not disabled. The
    // product's button is disabled as well, since a picker writes the field without going through
    // the entry.
    for (std::string_view label : {"?LOC:ID_PRODUCTO", "?LOC:ID_PROD_FAMILIA_SALA", "?LOC:OBSERVA_FACT", "?CONT:ID_EMPLEADO",
                                   "?LOC:PRECIO_DIGITADO"})
        if (rt::Control* c = control_of(label)) c->read_only = true;
    enable("?Lookup:Producto", false);
    rt::display().beep();
    rt::message("Se detecto que el servicio elegido valida cupo.|En caso de querer modificar el servicio debe dar de baja el "
                "contrato y cargar uno nuevo.",
                "Atención", rt::Icon::Exclamation);
}

// The products the contract's type includes, read-only.
// The list follows the type: read again when the type changes, and after a read that failed.
void ContractForm::load_type_products() {
    rt::Control* list = control_of("?LIST");
    if (!list) return;
    const auto type = static_cast<std::int16_t>(CONT.ID_TIPO_CON);
    // The event rules of a type change may call this repeatedly; an unchanged type costs no query
    // and leaves the highlight alone.
    if (listed_type_ == type) return;
    // Forgotten before the query and set again only after the last row. A read that breaks off
    // halfway therefore does not pass for a complete list.
    listed_type_.reset();
    list->rows.clear();
    try {
        auto cur = db::thread_connection().query(
            "SELECT T.ID_PRODUCTO, P.DESCRIPCION_DETALLADA FROM CONTRATOS_TIPOS_PROD T LEFT JOIN Productos P "
            "ON P.ID_PRODUCTO = T.ID_PRODUCTO WHERE T.ID_TIPO_CON = ? ORDER BY T.ID_TIPO_CON, T.ID_PRODUCTO",
            {std::int64_t{type}});
        while (cur->next()) list->rows.push_back({std::string(rt::clip(cur->column(0).text())), cur->column(1).text()});
        listed_type_ = type;
    } catch (const db::Error& e) {
        rt::message(std::string("No se pudieron leer los productos del tipo de contrato.|") + e.what(), "Error", rt::Icon::Stop);
    }
    list->selected = list->rows.empty() ? 0 : 1;
    procedure_window().refresh();
}

// The programmes of the contract and the timetable rows of the highlighted one.
void ContractForm::load_programmes() {
    rt::Control* programmes = control_of("?ListProgramas");
    rt::Control* rows = control_of("?ListHorariosProg");
    if (!programmes || !rows) return;
    programmes->rows.clear();
    rows->rows.clear();
    // The ids run parallel to the rows of the list: row 1 has ids[0]. They are not shown, and
    // change_programmes and delete_programme use them to turn the highlighted row into a record.
    std::vector<std::int64_t> ids;
    try {
        db::Connection& c = db::thread_connection();
        auto cur = c.query("SELECT G.ID_CPP, G.ID_CONTRATO, G.ID_PRODUCTO, G.ITEM, P.DESCRIPCION_DETALLADA, G.TIPO, "
                           "G.CANT_SERVICIOS, G.DURACION, G.NOTA FROM Contratos_Prod_Programas G LEFT JOIN Productos P "
                           "ON P.ID_PRODUCTO = G.ID_PRODUCTO WHERE G.ID_CONTRATO = ? ORDER BY G.ID_CONTRATO, G.ID_PRODUCTO, G.ITEM",
                           {std::int64_t{id32(CONT.ID_CONTRATO)}});
        while (cur->next()) {
            ids.push_back(cur->column(0).integer());
            std::vector<std::string> r;
            // Column 0 is the id kept in the vector above, so the visible columns start at 1.
            for (int i = 1; i < 9; ++i) r.push_back(std::string(rt::clip(cur->column(i).text())));
            programmes->rows.push_back(std::move(r));
        }
        // The highlight survives a reload if it is still in range; otherwise the first row takes
        // it. This is what lets a click on the list call this method again just to refresh the
        // rows of the programme chosen.
        if (programmes->selected < 1 || programmes->selected > static_cast<int>(ids.size()))
            programmes->selected = ids.empty() ? 0 : 1;
        if (programmes->selected > 0) {
            auto hor = c.query("SELECT H.ITEM, H.ID_VENDEDOR, V.DESCRIPCION, H.LUNES, H.MARTES, H.MIERCOLES, H.JUEVES, "
                               "H.VIERNES, H.SABADO, H.DOMINGO, H.DESDE, H.HASTA, H.ID_MES_TRAMO, T.DESCRIPCION, H.NOTA "
                               "FROM Contratos_Prod_Programas_Hor H LEFT JOIN VENDEDORES V ON V.ID_VENDEDOR = H.ID_VENDEDOR "
                               "LEFT JOIN TAB_MES_TRAMOS T ON T.ID_MES_TRAMO = H.ID_MES_TRAMO WHERE H.ID_CPP = ? "
                               "ORDER BY H.ID_CPP, H.ITEM",
                               {ids[static_cast<std::size_t>(programmes->selected - 1)]});
            while (hor->next()) {
                std::vector<std::string> r;
                for (int i = 0; i < 15; ++i) r.push_back(std::string(rt::clip(hor->column(i).text())));
                rows->rows.push_back(std::move(r));
            }
        }
    } catch (const db::Error& e) {
        rt::message(std::string("No se pudieron leer las programaciones del contrato.|") + e.what(), "Error", rt::Icon::Stop);
    }
    // Stored after an error as well, so that the ids always match the rows that reached the list
    // before it broke off.
    programme_ids_ = std::move(ids);
    procedure_window().refresh();
}

// ---- Events ----

int ContractForm::TakeEvent() {
    // The event is copied first, because the base class may move on to other events or close the
    // window while it handles this one.
    const rt::Event e = procedure_window().current();
    if (e.event == rt::event::AlertKey && e.keycode == rt::F3Key)
        for (const auto& [entry, button] : kCalendars)
            if (e.control != 0 && e.control == control(entry)) {
                // F3 does not open the calendar itself. It posts the press of the button, so key
                // and mouse share the one path through TakeAccepted to take_calendar.
                procedure_window().post(rt::event::Accepted, control(button));
                return kLevelNotify;
            }
    const int rc = MasterDetailForm::TakeEvent();
    // The rules run after the event has been handled, so they see its result. A closed window is
    // skipped because they touch its controls, and view mode because they write to the record.
    if (!viewing_only() && procedure_window().is_open()) every_event_rules();
    return rc;
}

void ContractForm::every_event_rules() {
    // Runs after every event the form handles while it is not just viewing, so it has to be cheap
    // and repeatable. The fields it sets directly follow their source all the time; those that it
    // only fills when empty remain the user's.
    rt::Window& w = procedure_window();
    const bool active = CONT.ACTIVO != 0;
    // An inactive contract must have an end date and a reason. The flag is set both ways, so
    // making the contract active again lifts the requirement.
    for (std::string_view label : {"?CONT:FECHA_BAJA_D", "?CONT:ID_MOTIVO_EST"})
        if (rt::Control* c = control_of(label)) c->required = !active;
    if (!active) {
        // Each default fills only a zero value: a date the user typed, or the user already
        // recorded as having ended the contract, is kept.
        if (CONT.FECHA_BAJA_D == 0) CONT.FECHA_BAJA_D = rt::today();
        if (CONT.FECHA_HASTA_D == 0) CONT.FECHA_HASTA_D = rt::today();
        if (CONT.ID_USUARIO_BAJA == 0) CONT.ID_USUARIO_BAJA = CurrentUser;
        CONT.FECHA_BAJA_T = 0;
        CONT.FECHA_HASTA_T = 0;
    }
    if (adding() && CONT.ID_TIPO_CON > 0) {
        // The type's row is read only when the buffer holds another one. A failed read empties the
        // buffer, so its id no longer matches and the next event tries again.
        if (CONTIP.ID_TIPO_CON != CONT.ID_TIPO_CON) {
            CONTIP.ID_TIPO_CON = static_cast<std::int16_t>(CONT.ID_TIPO_CON);
            if (Contratos_Tipos.access().TryFetch(CONTIP_PORID) != rt::kNoError) Contratos_Tipos.buffer().clear();
        }
        // Copied at each event while the contract is being added, so in that mode the type decides
        // and a value set by hand does not last.
        CONT.FLAG_FACT_TITULAR = static_cast<std::uint8_t>(CONTIP.FLAG_FACT_TITULAR);
    }
    // A price list with event dates imposes them on the contract at each event, over typed dates
    // and over the product's period, unless the contract's dates are flagged as blocked. A zero
    // date in the list leaves the contract's date and time for that end alone.
    if (CONT.FLAG_FECHA_BLOQUEADA == 0 && CONT.ID_LISTA_PRECIO != 0) {
        if (PROLP.ID_LISTA_PRECIO != CONT.ID_LISTA_PRECIO) {
            PROLP.ID_LISTA_PRECIO = static_cast<std::int16_t>(CONT.ID_LISTA_PRECIO);
            if (PROD_LISTAS_PRECIOS.access().TryFetch(PROLP_PORID) != rt::kNoError) PROD_LISTAS_PRECIOS.buffer().clear();
        }
        if (PROLP.EVENTO_DESDE_D != 0) {
            CONT.FECHA_DESDE_D = static_cast<rt::Date>(PROLP.EVENTO_DESDE_D);
            CONT.FECHA_DESDE_T = static_cast<rt::Time>(PROLP.EVENTO_DESDE_T);
        }
        if (PROLP.EVENTO_HASTA_D != 0) {
            CONT.FECHA_HASTA_D = static_cast<rt::Date>(PROLP.EVENTO_HASTA_D);
            CONT.FECHA_HASTA_T = static_cast<rt::Time>(PROLP.EVENTO_HASTA_T);
        }
    }
    compute_totals();
    w.display();
}

int ContractForm::TakeAccepted() {
    const int field = WindowManager::field();
    const rt::Control* c = procedure_window().control(field);
    // The label is copied before the base class handles the field, since by then the window may
    // have been closed.
    const std::string label = c ? c->label : std::string();
    // The activity's own look-ups are not the family's: their fields are the form's locals.
    if (label == "?LOC:ID_PRODUCTO") {
        ProcedureFrame::TakeAccepted();
        return take_product_entry();
    }
    if (label == "?LOC:ID_PROD_FAMILIA_SALA" || label == "?Lookup:Sala") {
        ProcedureFrame::TakeAccepted();
        return take_room(label == "?Lookup:Sala");
    }
    const int rc = MasterDetailForm::TakeAccepted();
    // A refused value or a closed window ends the handling: the rules below must work on accepted
    // values only.
    if (rc == kLevelNotify || !procedure_window().is_open()) return rc;
    if (viewing_only()) return rc;
    if (label == "?CONT:ACTIVO") {
        if (CONT.ACTIVO != 0) {
            // Clears what every_event_rules filled in when the contract was made inactive.
            // Otherwise an active contract would go on carrying an end date.
            CONT.FECHA_BAJA_D = 0;
            CONT.FECHA_BAJA_T = 0;
        }
    } else if (label == "?CONT:ID_TIPO_CON" || label == "?Lookup:Tipo") {
        take_type();
    } else if (label == "?CONT:ID_CLIENTE" || label == "?Lookup:Cliente") {
        // The client is part of the type's rules, because it decides the voucher type and may
        // bring a price list. The age depends on it as well.
        type_rules();
        compute_age();
    } else if (label == "?Rango:Hasta") {
        take_date_range();
    } else if (label.starts_with("?Cal:")) {
        // Finds the entry from its button, the reverse of the search TakeEvent makes for F3.
        for (const auto& [entry, button] : kCalendars)
            if (label == button) take_calendar(entry);
    } else if (label == "?CONT:ID_TARJETA" || label == "?Lookup:Tarjeta") {
        take_card();
    } else if (label == "?CONT:ID_CTA_BANCO" || label == "?Lookup:Cuenta") {
        take_account();
    } else if (label == "?MedioPago") {
        choose_payment_means();
    } else if (label == "?EditarNro") {
        edit_number();
    } else if (label == "?DatosAdicionales") {
        XCAMPOS_DATOS(Request, "CONTRATO", id32(CONT.ID_CONTRATO));
    } else if (label == "?AgregarHorarios") {
        change_programmes(InsertRecord);
    } else if (label == "?CambiarHorarios") {
        change_programmes(ChangeRecord);
    } else if (label == "?BorrarHorarios") {
        delete_programme();
    } else if (label == "?ListProgramas") {
        load_programmes();
    } else if (label == "?Lookup:Producto") {
        take_product_button();
    } else if (label == "?SelectHorarios") {
        choose_timetables();
    } else if (label == "?LOC:PRECIO_DIGITADO") {
        product_routine();
    }
    // The totals and the window follow in every_event_rules, which TakeEvent runs next.
    return rc;
}

int ContractForm::Run(int number, int request) { return MasterDetailForm::Run(number, request); }

void ContractForm::Reset(bool force) { MasterDetailForm::Reset(force); }

// In add mode the user must have the right to the type; then the type's rules.
void ContractForm::take_type() {
    // The right is asked for only in add mode and only for a real type. A refused type is set back
    // to 0 and its rules are not run, so no tab, voucher type or price list follows from it.
    if (Request == InsertRecord && CONT.ID_TIPO_CON != 0 && type_allowed() == 0) {
        rt::message("Usuario no autorizado para asignar este Tipo de Contrato.", "ATENCIÓN", rt::Icon::Stop);
        CONT.ID_TIPO_CON = 0;
        procedure_window().display();
        procedure_window().select(control("?CONT:ID_TIPO_CON"));
        return;
    }
    type_rules();
}

// A check that failed counts as a refusal, so a database problem does not let a type through. The
// type's code is put in the contract types buffer before the call.
int ContractForm::type_allowed() {
    CONTIP.ID_TIPO_CON = static_cast<std::int16_t>(CONT.ID_TIPO_CON);
    bool failed = false;
    return contracts::type_allowed(CurrentUser, failed) && !failed ? 1 : 0;
}

// Brings the contract in line with its type and client: default voucher type, visible product tab,
// price list, product list, prices and totals. It is run when either the type or the client is
// accepted.
void ContractForm::type_rules() {
    const std::int16_t type = static_cast<std::int16_t>(CONT.ID_TIPO_CON);
    // The type's row read in this step (its look-up's, as the type or the client was accepted)
    // serves again. A type that cannot be read leaves only its code in the buffer.
    CONTIP.ID_TIPO_CON = type;
    // Type 0 is treated as not found without a read. It then gets an empty buffer and no error
    // message, since having no type yet is not an error.
    const int read = type == 0 ? rt::kRecordNotFound : fetch_once_a_step(CONTIP_PORID);
    if (type == 0 || (read != rt::kNoError && read != rt::kRecordNotFound)) {
        Contratos_Tipos.buffer().clear();
        CONTIP.ID_TIPO_CON = type;
    }
    if (type != 0 && read != rt::kNoError) rt::message("Error al leer el tipo de contato", "Error", rt::Icon::Stop);
    trace("TakeEvent", "Cont:Id_Tipo_Con: " + std::to_string(type));
    const std::int32_t client = id32(CONT.ID_CLIENTE);
    // The client's VAT condition and price list are read below, so its row has to be the
    // contract's and not one left by another look-up.
    if (client != 0 && rt::Value(CLI.ID_CLIENTE.get()).integer() != client) {
        CLI.ID_CLIENTE = client;
        if (Clientes.access().TryFetch(CLI_PORID) != rt::kNoError) Clientes.buffer().clear();
    }
    if (type != 0 && client != 0 && rt::clip(CONT.ID_TIPO_CBTE.get().text()).empty()) {
        // Which of the type's two voucher types applies depends on whether the client's VAT
        // condition equals the one named in the parameter. It is only a default: a voucher type
        // already chosen is kept.
        const bool registered = rt::clip(CLI.ID_IVA.get().text()) == rt::clip(XPARAM.Get("Iva_RI").text());
        CONT.ID_TIPO_CBTE = std::string(rt::clip((registered ? CONTIP.ID_TIPO_CBTE_RI : CONTIP.ID_TIPO_CBTE_NO_RI).get().text()));
    }
    // The two product tabs exclude each other: a single-product type shows the activity tab and
    // the others show the lines.
    const bool single = CONTIP.FLAG_MONOPRODUCTO == 1;
    show("?Tab:Productos", !single);
    show("?Tab:Producto", single);
    // The client's list fills an empty one only. It must be set before the lines are repriced
    // further down.
    if (client != 0 && CLI.ID_LISTA_PRECIO != 0 && CONT.ID_LISTA_PRECIO == 0) CONT.ID_LISTA_PRECIO = static_cast<std::int16_t>(CLI.ID_LISTA_PRECIO);
    // Comes after the codes above have been filled in, so that the look-ups refresh with the
    // voucher type and list just assigned.
    Reset(true);
    load_type_products();
    if (adding() && GLO.EVENTO == kEventOneProduct) lines().reprice();
    compute_totals();
    procedure_window().display();
}

void ContractForm::compute_totals() {
    // The sum of the lines with VAT comes first, because the contract's percentage and fixed
    // discounts are applied to that total. The lines call this through Data whenever they change,
    // and every_event_rules calls it too.
    TOTALCONIVA = lines().total_with_vat();
    TOTALCONDESC = contracts::discounted_total(TOTALCONIVA, CONT.PORC_BONIF.value(), CONT.IMP_BONIF.value());
}

void ContractForm::take_date_range() {
    // The range window works on the two global dates. A date already there is offered as it is,
    // and only a zero one is filled from the contract.
    if (GLO.FECHA_DESDE == 0) GLO.FECHA_DESDE = static_cast<rt::Date>(CONT.FECHA_DESDE_D);
    if (GLO.FECHA_HASTA == 0) GLO.FECHA_HASTA = static_cast<rt::Date>(CONT.FECHA_HASTA_D);
    RangoDeFechas();
    CONT.FECHA_DESDE_D = static_cast<rt::Date>(GLO.FECHA_DESDE);
    CONT.FECHA_HASTA_D = static_cast<rt::Date>(GLO.FECHA_HASTA);
}

void ContractForm::take_calendar(std::string_view entry) {
    rt::Control* c = control_of(entry);
    // Reads and writes through the variable bound to the entry, so one method serves all the
    // calendar buttons. An entry that is missing or not bound is left alone.
    if (!c || !c->use) return;
    const rt::Date chosen = Calendario(static_cast<rt::Date>(c->use->get().integer()), "");
    c->use->set(rt::Value(static_cast<long long>(chosen)));
}

// ---- Automatic debit ----

void ContractForm::take_card() {
    // The bank account becomes compulsory when the card's type is B and optional for other types.
    // TAR holds the chosen card's row because the base class has run the look-up by the time
    // TakeAccepted calls this.
    if (rt::Control* c = control_of("?CONT:ID_CTA_BANCO")) c->required = rt::clip(TAR.TIPO.get().text()) == "B";
}

// Copies the account's number into the contract's card number field, which serves both kinds of
// debit. An account that cannot be read leaves the number as it was.
void ContractForm::bank_account_number() {
    BCTA.ID_CTA_BANCO = static_cast<std::int16_t>(CONT.ID_CTA_BANCO);
    if (BANCOS_CTAS.access().TryFetch(BCTA_PORID) == rt::kNoError) CONT.TAR_NRO = BCTA.CUENTA_NRO.get().text();
}

void ContractForm::take_account() {
    if (CONT.ID_CTA_BANCO >= 1) bank_account_number();
}

void ContractForm::choose_payment_means() {
    // Emptied first because that is how a cancelled pick is told: if the card is still blank
    // afterwards, nothing was chosen and the contract is not touched. Without it an earlier choice
    // would be applied again.
    GCOL.VALORES.ID_TARJETA.clear();
    MediosPagos_Elegir(id32(CONT.ID_CLIENTE));
    if (rt::clip(GCOL.VALORES.ID_TARJETA).empty()) return;
    CONT.ID_TARJETA = GCOL.VALORES.ID_TARJETA;
    CONT.TAR_NRO = GCOL.VALORES.TARJETA_NRO;
    CONT.ID_CTA_BANCO = static_cast<std::int32_t>(GLO.ID_CTA_BANCO);
    CONT.TAR_TITULAR = std::string(rt::first_chars(GCOL.VALORES.TITULAR, 50));
    // Must follow the copy of the card number: for a bank account the number of the account
    // replaces it.
    if (CONT.ID_CTA_BANCO > 0) bank_account_number();
    Reset(true);
}

void ContractForm::edit_number() {
    const std::string typed = Tarjeta_Nro_Editar(rt::clip(CONT.TAR_NRO.get().text()));
    // A cancelled edit keeps the old number, whatever the call returned.
    if (GlobalResponse != RequestCompleted) return;
    CONT.TAR_NRO = typed;
    procedure_window().display();
    procedure_window().select(control("?CONT:TAR_NRO"));
}

// ---- Programmes ----

void ContractForm::change_programmes(int request) {
    rt::Control* list = control_of("?ListProgramas");
    // For a change, the highlighted programme is loaded into the buffer before the window opens.
    // For an addition the buffer is emptied, so nothing of an earlier programme carries over. No
    // highlighted row, or one that can no longer be read, ends the request quietly.
    if (request == ChangeRecord) {
        if (!list || list->selected < 1 || list->selected > static_cast<int>(programme_ids_.size())) return;
        CONPP.ID_CPP = static_cast<std::int32_t>(programme_ids_[static_cast<std::size_t>(list->selected - 1)]);
        if (Contratos_Prod_Programas.access().TryFetch(CONPP_PORID) != rt::kNoError) return;
    } else {
        Contratos_Prod_Programas.buffer().clear();
    }
    // Set right before the call, after the read that may still give up, so an abandoned change
    // leaves no request behind. The contract's id goes as the only argument.
    GlobalRequest = static_cast<std::uint8_t>(request);
    clients::call("CONTRATOS_HORARIOS_ASIGNAR@Fl", {rt::Value(static_cast<long long>(id32(CONT.ID_CONTRATO)))});
    load_programmes();
}

void ContractForm::delete_programme() {
    rt::Control* list = control_of("?ListProgramas");
    if (!list || list->selected < 1 || list->selected > static_cast<int>(programme_ids_.size())) return;
    const std::int64_t id = programme_ids_[static_cast<std::size_t>(list->selected - 1)];
    // No is the default button, so pressing Enter by habit does not delete.
    if (rt::message("Esta seguro que desea anular el horario seleccionado", "Confirmación de Operación", rt::Icon::Question,
                    rt::kButtonYes | rt::kButtonNo, rt::kButtonNo) != rt::kButtonYes)
        return;
    // The namespace is needed: without it the name would be this method itself, which takes no id.
    contracts::delete_programme(static_cast<std::int32_t>(id));
    load_programmes();
}

int ContractForm::Kill() {
    // The base class closes first and the formula names are released after it. The flag makes a
    // second call, or one after an opening that never bound them, harmless.
    const int rc = MasterDetailForm::Kill();
    if (bound_) FORMULAS_DESBINDEAR();
    bound_ = false;
    return rc;
}

}  // namespace contracts::form

namespace {

using core::adapt::plain;

// The table is built by its own initialisation, which registers the form under its export name
// with a title and a module. No code refers to the variable, hence the attribute.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CONTRATOS:FICHA@F", plain<Contratos_Ficha>, "contracts", "Ficha del Contrato"}),
}; });

}  // namespace

// Takes no arguments: the caller passes the client, the product and the kind of event through the
// GLO globals, which PrimeFields and opening_steps read.
void Contratos_Ficha() { core::run_window_procedure<contracts::form::ContractForm>(); }
