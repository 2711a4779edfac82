// The single-product tab: the activity (product), its room, its weekly timetables, the client's
// age against the room, the room's sex and the activity's quota.
#include <nlohmann/json.hpp>

#include <string>

#include "clients/calls.h"
#include "contracts/contract_form/form.h"
#include "contracts/price_picker.h"
#include "contracts/pricing.h"
#include "contracts/slot_tags.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tags.h"
#include "outside/datos/xresp.h"
#include "outside/db/connection.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "products/pickers/families.h"

namespace contracts::form {

namespace {

// The tag set through which choose_timetables and the timetable picker exchange the selection: the
// form's current rows are tagged before the picker opens, and the tags are read back when it
// returns.
constexpr std::int32_t kTimetableSet = 704;
// Bounds the loop in choose_timetables, so that a picker that keeps completing with a selection
// the rules reject cannot hold the form for ever.
constexpr int kMostRounds = 1000;

// Eight digits without separators, zero-padded: 5 March 2024 gives 20240305. compute_age sends the
// birth date to the server in this shape. Both callers test for a zero date first and use an empty
// string instead.
std::string yyyymmdd(rt::Date d) {
    const rt::Ymd ymd = rt::ymd_of(d);
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d%02d", ymd.year, ymd.month, ymd.day);
    return out;
}

// For trace text only; nothing reads the result back.
std::string slashed(rt::Date d) {
    const rt::Ymd ymd = rt::ymd_of(d);
    char out[16];
    std::snprintf(out, sizeof out, "%04d/%02d/%02d", ymd.year, ymd.month, ymd.day);
    return out;
}

// Turns a runtime time into hours and minutes for the quota refusal, through the same picture the
// timetable list uses.
std::string hhmm(rt::Time t) { return rt::format(rt::Value(static_cast<long long>(t)), "@t1"); }

// The parameter decides who works out the age. With 1, compute_age asks a database function and
// sends it the room's school-age flag and limits, and age_accepted then leaves out its own
// school-year rule. With another value both steps are done here. The two methods must agree, so
// both ask through this function.
bool server_age() { return XPARAM.Get("Calc_Edad_Func").integer() == 1; }

// The contract's client in its buffer.
void fetch_client() {
    const std::int64_t client = CONT.ID_CLIENTE.get().integer();
    // A client already in the buffer is not read again. Zero is excluded because a cleared buffer
    // also holds 0: without that test a contract with no client would count as loaded instead of
    // going on to the clear below.
    if (CLI.ID_CLIENTE.get().integer() == client && client != 0) return;
    Clientes.buffer().clear();
    CLI.ID_CLIENTE = static_cast<std::int32_t>(client);
    // After a failed read the buffer is emptied, so the age and sex checks see no birth date and
    // no sex rather than those of the client read before.
    if (client == 0 || Clientes.access().TryFetch(CLI_PORID) != rt::kNoError) Clientes.buffer().clear();
}

// Reads the room on each call, with no shortcut for one already in the buffer. Id 0 fails without
// a query. On false the buffer is empty, and compute_age and take_room rely on that when they read
// the room's fields without stopping on the failure.
bool fetch_room(std::int32_t room) {
    PROD_FAMILIAS_SALAS.buffer().clear();
    PFSAL.ID_PROD_FAMILIA_SALA = room;
    if (room != 0 && PROD_FAMILIAS_SALAS.access().TryFetch(PFSAL_PORID) == rt::kNoError) return true;
    PROD_FAMILIAS_SALAS.buffer().clear();
    return false;
}

// The same contract as fetch_room, for a product code: trailing blanks are dropped, a blank code
// fails without a query, and a false answer leaves PRO2 empty. It moves the shared product buffer,
// so fields of an earlier product must be copied out before the call.
bool fetch_product(std::string_view code) {
    PRODUCTOS2.buffer().clear();
    PRO2.ID_PRODUCTO = std::string(rt::clip(code));
    if (!rt::clip(code).empty() && PRODUCTOS2.access().TryFetch(PRO2_PORID) == rt::kNoError) return true;
    PRODUCTOS2.buffer().clear();
    return false;
}

}  // namespace

// Decides from its arguments alone, with no buffers or messages, so check_age must hand it current
// values. Two zero limits mean the room sets no age, and age 0 means the age is not known; both
// are accepted. Otherwise the limits are inclusive: with 6 and 12, ages 6 and 12 pass and 13 does
// not.
bool age_accepted(int age, rt::Date birth, int year, int minimum, int maximum, bool school_age, bool server) {
    if ((minimum == 0 && maximum == 0) || age == 0) return true;
    if (school_age && !server) {
        // School age goes by birth date, with the cut at 30 June, and not by the age in years. For
        // 2024 with limits 6 and 6, the latest birth is 30 June 2018 and the earliest 1 July 2017,
        // exactly one school year. The extra year taken off for the earliest date is what makes
        // equal limits span twelve months.
        const rt::Date latest = rt::date_of(year - minimum, 6, 30);
        const rt::Date earliest = rt::date_of(year - maximum - 1, 7, 1);
        return earliest <= birth && birth <= latest;
    }
    return minimum <= age && age <= maximum;
}

// ---- The product ----

int ContractForm::take_product_entry() {
    // TakeAccepted sends the product entry here before its own view-mode test, so the test is made
    // here. take_room and take_product_button do the same.
    if (viewing_only()) return classlib::kLevelBenign;
    if (rt::clip(ID_PRODUCTO).empty()) return classlib::kLevelBenign;
    if (!fetch_product(ID_PRODUCTO)) {
        // An unknown code opens the picker. That path fetches and prices the product itself, so
        // this one returns without running product_routine a second time.
        take_product_button();
        return classlib::kLevelBenign;
    }
    procedure_window().display();
    product_routine();
    return classlib::kLevelBenign;
}

// The product-and-price picker leaves its choice in GLO:ID_PRODUCTO; a cancelled one keeps the
// product the tab had.
void ContractForm::take_product_button() {
    if (viewing_only()) return;
    Update();
    // The request goes in GlobalRequest before the call and the outcome comes back in
    // GlobalResponse. The room and timetable pickers follow the same protocol, so nothing that
    // could overwrite either global may come between the call and the test.
    GlobalRequest = SelectRecord;
    clients::call("PRECIOS_CONTRATOS:ELEGIR@F");
    if (GlobalResponse == RequestCompleted && !rt::clip(GLO.ID_PRODUCTO.get()).empty()) {
        ID_PRODUCTO = std::string(rt::clip(GLO.ID_PRODUCTO.get()));
        // The price row chosen there names the contract's list, which then prices the product.
        const rt::Decimal chosen = Lista_Precios_Elegida.get();
        // A zero list means the picker named none, and the contract keeps the list it has.
        if (!chosen.is_zero()) {
            CONT.ID_LISTA_PRECIO = static_cast<std::int16_t>(chosen.to_integer());
            // The list's row is loaded along with its code. every_event_rules compares the two ids
            // and takes the event dates from this buffer, so a matching row saves it a second
            // read.
            PROLP.ID_LISTA_PRECIO = static_cast<std::int16_t>(CONT.ID_LISTA_PRECIO);
            if (PROD_LISTAS_PRECIOS.access().TryFetch(PROLP_PORID) != rt::kNoError) PROD_LISTAS_PRECIOS.buffer().clear();
        }
    }
    procedure_window().display();
    // This also runs after a cancelled pick: the product kept on the tab is fetched and priced
    // again. A blank entry leaves quietly, and only a code that cannot be found gets the message.
    if (!fetch_product(ID_PRODUCTO)) {
        if (!rt::clip(ID_PRODUCTO).empty()) rt::message("Producto inexistente", "ERROR", rt::Icon::Stop);
        return;
    }
    product_routine();
}

// Fills the tab from the product: description, family, number of timetables, VAT rate, price and
// period. The price depends on the contract's client and price list, so both must be in CONT
// before the call. A product that cannot be fetched returns before the tab's fields are touched,
// and they keep their earlier values.
void ContractForm::product_routine() {
    trace("CALCULAR_PRECIO_MONOPRODUCTO", "Ingreso a Procedimiento");
    if (!fetch_product(ID_PRODUCTO)) return;
    PRODUCTO_DESCRIPCION = std::string(rt::first_chars(rt::clip(PRO2.DESCRIPCION_DETALLADA.get().text()), 200));
    // The product holds its family as text, while check_quota and the room picker take a number. A
    // family of 0 makes check_quota skip the validation, and the period below is then not taken
    // from a family either.
    Id_Familia = static_cast<std::int32_t>(rt::Value(std::string(rt::clip(PRO2.ID_FAMILIA.get().text()))).integer());
    trace("CALCULAR_PRECIO_MONOPRODUCTO", "Loc:Id_Familia: " + std::to_string(Id_Familia));
    CANT_HORARIOS = static_cast<std::int16_t>(PRO2.CANT_HORARIOS);
    HORARIOS_OPCIONAL = static_cast<std::uint8_t>(PRO2.FLAG_HORARIOS_OPCIONAL);
    PRODUCTOS_TASAIVA.buffer().clear();
    PIVA.ID_IVA = std::string(rt::clip(PRO2.ID_IVA.get().text()));
    // Without a rate row the buffer is emptied, so the price is worked out with no rate instead of
    // the one left by an earlier product.
    if (PRODUCTOS_TASAIVA.access().TryFetch(PIVA_PORID) != rt::kNoError) PRODUCTOS_TASAIVA.buffer().clear();
    const std::string code(rt::clip(PRO2.ID_PRODUCTO.get().text()));
    const std::string formula = PRO2.PRECIO_FORMULA.get().text();
    const std::string currency(rt::clip(XPARAM.Get("Moneda_Nacional").text()));
    const LinePrice price = price_line({.product = code,
                                        .product_formula = PRO2.FLAG_PRECIO_FOR != 0,
                                        .formula = formula,
                                        .typed = rt::Decimal(),
                                        .line_formula = {},
                                        .vat_rate = PIVA.PORC1.value(),
                                        .client = static_cast<std::int32_t>(CONT.ID_CLIENTE),
                                        .list = static_cast<std::int32_t>(CONT.ID_LISTA_PRECIO),
                                        .currency = currency});
    tell_price_error(price);
    // The net price is kept to four decimals, so 12.34567 becomes 12.3457. The price with VAT is
    // the one price_line returned and is not worked out again from the rounded net.
    PrecioProducto = price.product.rounded(4);
    PRECIO = PrecioProducto;
    PRECIOCONIVA = price.with_vat;
    // The period: the family's, then the product's own when it has a fixed one.
    Prod_Familias.buffer().clear();
    PROFAM.ID_FAMILIA = Id_Familia;
    if (Id_Familia != 0 && Prod_Familias.access().TryFetch(PROFAM_PORID) == rt::kNoError) {
        // A zero date in the family leaves the contract's own date alone, so a family may fix just
        // one end of the period.
        if (PROFAM.PERIODO_DESDE_D != 0) CONT.FECHA_DESDE_D = static_cast<rt::Date>(PROFAM.PERIODO_DESDE_D);
        if (PROFAM.PERIODO_HASTA_D != 0) CONT.FECHA_HASTA_D = static_cast<rt::Date>(PROFAM.PERIODO_HASTA_D);
    }
    // Must come after the family's dates, because a fixed period of the product wins over them.
    // Both dates are copied without the zero test used above. The price list's event dates can
    // still replace them when every_event_rules runs after the event.
    if (rt::clip(PRO2.TIPO_PERIODO.get().text()) == "F") {
        CONT.FECHA_DESDE_D = static_cast<rt::Date>(PRO2.PERIODO_DESDE_D);
        CONT.FECHA_HASTA_D = static_cast<rt::Date>(PRO2.PERIODO_HASTA_D);
    }
    trace("CALCULAR_PRECIO_MONOPRODUCTO", "Cont:Fecha_Desde_D :" + slashed(static_cast<rt::Date>(CONT.FECHA_DESDE_D)));
    trace("CALCULAR_PRECIO_MONOPRODUCTO", "Cont:Fecha_Hasta_D :" + slashed(static_cast<rt::Date>(CONT.FECHA_HASTA_D)));
    procedure_window().display();
}

// ---- The room ----

int ContractForm::take_room(bool from_button) {
    if (viewing_only()) return classlib::kLevelBenign;
    // The order of the tests matters. The button opens the picker at once; a typed room opens it
    // only when it is not zero and cannot be read. Typing a valid room therefore goes straight to
    // the checks, and clearing the entry opens nothing.
    if (from_button || (ID_PROD_FAMILIA_SALA != 0 && !fetch_room(ID_PROD_FAMILIA_SALA))) {
        Update();
        GlobalRequest = SelectRecord;
        Prod_Familias_Salas_Elegir(Id_Familia, rt::clip(ID_PRODUCTO));
        if (GlobalResponse != RequestCompleted) {
            // After a cancelled pick a typed room is still one that could not be read, so the
            // cursor goes back to the entry. From the button nothing has changed, and the cancel
            // is simply accepted.
            if (!from_button) {
                procedure_window().select(control("?LOC:ID_PROD_FAMILIA_SALA"));
                return classlib::kLevelNotify;
            }
            return classlib::kLevelBenign;
        }
        // The picker leaves its choice in the room buffer. The id is copied out first because
        // fetch_room clears that buffer before reading.
        ID_PROD_FAMILIA_SALA = static_cast<std::int32_t>(PFSAL.ID_PROD_FAMILIA_SALA);
    }
    if (ID_PROD_FAMILIA_SALA == 0) return classlib::kLevelBenign;
    fetch_room(ID_PROD_FAMILIA_SALA);
    SALADESCRIPCION = std::string(rt::first_chars(rt::clip(PFSAL.DESCRIPCION.get().text()), 50));
    fetch_client();
    const std::string sex(rt::clip(PFSAL.SEXO.get().text()));
    // An empty sex or N in the room admits everyone, and case does not count. A mismatch only
    // warns: the room stays and the age check still runs.
    if (!sex.empty() && rt::upper(sex) != "N" && rt::upper(sex) != rt::upper(rt::clip(CLI.SEXO.get().text())))
        rt::message("La sala no corresponde al sexo requerido.", "Atención", rt::Icon::Exclamation);
    // check_age judges the stored EDAD, so the age is computed first. The room must already be set
    // as well, because the server's version of the age takes the room's limits.
    compute_age();
    const bool accepted = check_age();
    procedure_window().display();
    // A refused age does not clear the room. The cursor returns to the entry and the caller is
    // told to stop.
    if (!accepted) {
        procedure_window().select(control("?LOC:ID_PROD_FAMILIA_SALA"));
        return classlib::kLevelNotify;
    }
    return classlib::kLevelBenign;
}

// ---- Age ----

void ContractForm::compute_age() {
    // Puts the client's age in EDAD by one of two routes, the local formula or the database
    // function. It judges nothing; check_age does that afterwards with the value left here.
    fetch_client();
    const rt::Date birth = static_cast<rt::Date>(CLI.FECHA_NAC_D);
    Dbg_Traza("Entro Edad rutina Loc:Edad: " + std::to_string(EDAD) + "    CLI:Fecha_Nac_D: " + std::to_string(birth) +
              "  Cont:Id_Cliente: " + std::to_string(CONT.ID_CLIENTE.get().integer()) +
              "    CLI:Id_Cliente: " + std::to_string(CLI.ID_CLIENTE.get().integer()));
    if (!server_age()) {
        // Without a birth date the age is 0, which age_accepted reads as not known and lets
        // through.
        EDAD = birth == 0 ? 0 : static_cast<std::int32_t>(rt::Value(FORMULA_EDAD(birth)).integer());
        procedure_window().display();
        Dbg_Traza("Salgo Edad rutina Loc:Edad: " + std::to_string(EDAD));
        return;
    }
    // With no room the buffer is left empty, so the request below still goes out, with the school
    // flag, the limits and the family blank or zero.
    const bool room = fetch_room(ID_PROD_FAMILIA_SALA);
    // The ordered type keeps the keys in the order they are added. The numbers go as strings too,
    // so the database function receives text in every field.
    nlohmann::ordered_json j;
    j["Fecha_Nac"] = birth == 0 ? std::string() : yyyymmdd(birth);
    j["Flag_Valida_Edad_Escolar"] = std::to_string(room ? static_cast<int>(PFSAL.FLAG_EDAD_ESCOLAR) : 0);
    j["Edad_Min"] = std::to_string(static_cast<int>(PFSAL.EDAD_MIN));
    j["Edad_Max"] = std::to_string(static_cast<int>(PFSAL.EDAD_MAX));
    j["Id_Familia"] = std::string(rt::clip(PFSAL.ID_FAMILIA.get().text()));
    const std::string text = j.dump();
    Dbg_Traza("LOC:JSon_A_Enviar: " + text);
    const std::string sql = "SELECT dbo.CFJ_Contrato_Cli_Edad(?)";
    Dbg_Traza("LOC:SqlStr: " + sql);
    // Zero means the query ran. On a failure EDAD keeps its previous value.
    if (XRESP(sql, {text}) == 0) {
        EDAD = static_cast<std::int32_t>(rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer());
        Dbg_Traza("Loc:Edad " + std::to_string(EDAD));
    }
    procedure_window().display();
}

// Tells whether the room accepts the client's age and keeps the answer in EdadAceptada. It does
// not compute the age, so compute_age has to run before it. An inactive contract, or one whose
// room is unset or unreadable, is accepted without a check.
bool ContractForm::check_age() {
    Dbg_Traza("Valido Edad");
    EdadAceptada = true;
    if (CONT.ACTIVO == 0 || !fetch_room(ID_PROD_FAMILIA_SALA)) return true;
    fetch_client();
    const int minimum = PFSAL.EDAD_MIN, maximum = PFSAL.EDAD_MAX;
    const rt::Date birth = static_cast<rt::Date>(CLI.FECHA_NAC_D);
    Dbg_Traza("PFSAL:Edad_Min: " + std::to_string(minimum) + "   PFSAL:Edad_Max :" + std::to_string(maximum) +
              "   LOC:Edad " + std::to_string(EDAD) + "   CLI:Fecha_Nac format = " + (birth ? yyyymmdd(birth) : std::string()));
    // The school-year rule counts from today's year, not from the contract's start date.
    EdadAceptada = age_accepted(EDAD, birth, rt::ymd_of(rt::today()).year, minimum, maximum, PFSAL.FLAG_EDAD_ESCOLAR != 0,
                                server_age());
    if (!EdadAceptada) rt::message("Verifique la edad para la actividad seleccionada", "ATENCION", rt::Icon::Stop);
    return EdadAceptada;
}

// ---- Timetables ----

void ContractForm::choose_timetables() {
    // Lets the user pick timetables until their number suits the product, then validates the quota
    // for the result. Horarios is both the starting selection and the outcome.
    NEWTAG_PTRM(kTimetableSet);
    // Tagging the current rows lets the picker open with the present choice marked, so the user
    // adjusts it instead of starting again.
    for (const Timetable& t : Horarios) SETTAG_PTRM(kTimetableSet, t.ID_PROD_FAMILIA_HORARIO);
    if (viewing_only()) return;
    trace("SelectHorarios(Accepted)", "Ingreso a Procedimiento");
    // A product without timetables skips the picker and goes straight to the quota check.
    if (CANT_HORARIOS > 0) {
        for (int round = 0; round < kMostRounds; ++round) {
            GlobalRequest = SelectRecord;
            Prod_Familias_Horarios_ElegirConTag(rt::clip(ID_PRODUCTO));
            if (GlobalResponse != RequestCompleted) break;
            Horarios.clear();
            if (CNTTAG_PTRM(kTimetableSet) > 0) {
                try {
                    // Reads the active timetables and keeps the tagged ones, so the list comes out
                    // in id order and not in the order of tagging, and a tagged timetable that is
                    // no longer active drops out. The columns must stay in the order timetable_of
                    // expects.
                    auto cur = db::thread_connection().query(
                        "SELECT ID_PROD_FAMILIA_HORARIO, DIA, HORA_DESDE, HORA_HASTA, CUPO, DESCRIPCION "
                        "FROM Prod_Familias_Horarios WHERE Activo=1 ORDER BY ID_PROD_FAMILIA_HORARIO");
                    while (cur->next())
                        if (GETTAG_PTRM(kTimetableSet, static_cast<std::int32_t>(cur->column(0).integer())) != 0)
                            Horarios.push_back(timetable_of(cur->row()));
                } catch (const db::Error& e) {
                    rt::message(std::string("No se pudieron leer los horarios de la actividad.|") + e.what(), "Error",
                                rt::Icon::Stop);
                    break;
                }
                const auto chosen = static_cast<int>(Horarios.size());
                const std::string wanted = std::to_string(CANT_HORARIOS);
                // With two timetables for the product, a compulsory choice must have exactly two,
                // while an optional one may have one or two. Three is refused either way, and the
                // picker opens again after the message.
                if (HORARIOS_OPCIONAL == 0 && chosen == CANT_HORARIOS) break;
                if (HORARIOS_OPCIONAL != 0 && chosen <= CANT_HORARIOS) break;
                if (HORARIOS_OPCIONAL != 0)
                    rt::message("Ha Superado la cantidad de Horarios correspndientes a la actividad, corresponde: " + wanted,
                                "ATENCION", rt::Icon::Stop);
                else
                    rt::message("Debe seleccionar la cantidad de Horarios correspndientes a la actividad, corresponde: " + wanted,
                                "ATENCION", rt::Icon::Stop);
            } else if (HORARIOS_OPCIONAL != 0) {
                break;
            }
            show_timetables();
            if (rt::Control* list = control_of("?HORARIOS")) list->selected = Horarios.empty() ? 0 : 1;
        }
        show_timetables();
    }
    CupoRechazado = false;
    check_quota();
    // Puts the tab's product back in the shared buffer, whatever the picker and the quota check
    // left there.
    fetch_product(ID_PRODUCTO);
    procedure_window().display();
}

// ---- Quota ----

bool ContractForm::check_quota() {
    // Returns true when the contract is refused, the opposite sense of check_age. The answer also
    // stays in CupoRechazado; choose_timetables relies on that and ignores the return value.
    trace("Validar_Cupo", "Ingreso a Procedimiento");
    CupoRechazado = false;
    // A changed contract sends its own id with the count, as the one to leave out, so that it does
    // not compete with itself for a place. A new one sends 0.
    const std::int64_t left_out = Request == InsertRecord ? 0 : CONT.ID_CONTRATO.get().integer();
    // Only an active contract of a known family, being added or changed, is validated. In the
    // other cases, and when the family cannot be read, nothing is refused.
    if (Id_Familia == 0 || (Request != InsertRecord && Request != ChangeRecord) || CONT.ACTIVO != 1) return false;
    Prod_Familias.buffer().clear();
    PROFAM.ID_FAMILIA = Id_Familia;
    if (Prod_Familias.access().TryFetch(PROFAM_PORID) != rt::kNoError) return false;
    const int flag = PROFAM.FLAG_VALIDA_CUPO;
    trace("Validar_Cupo", "ProFam:Flag_Valida_Cupo: " + std::to_string(flag));
    if (flag == 0) return false;
    const rt::Date from = static_cast<rt::Date>(CONT.FECHA_DESDE_D), to = static_cast<rt::Date>(CONT.FECHA_HASTA_D);
    // A missing date refuses by itself. From here on CupoRechazado is only ever set to true, so a
    // favourable count further down cannot undo the refusal. Each date has its own message.
    if (from == 0) {
        rt::display().beep();
        rt::message("Debe completar la Fecha desde del contrato.", "", rt::Icon::Stop);
        CupoRechazado = true;
    }
    if (to == 0) {
        rt::display().beep();
        rt::message("Debe completar la Fecha hasta del contrato.", "", rt::Icon::Stop);
        CupoRechazado = true;
    }
    const std::string product(rt::clip(ID_PRODUCTO));
    const std::string family = PROFAM.DESCRIPCION.get().text();
    // A statement that fails keeps the previous answer: 0 and 0 at first, which refuses.
    long long quota = 0, taken = 0;
    auto ask = [&](std::int64_t timetable) {
        // Both functions take the family, room, timetable and product in that order; the count
        // adds the two dates and the contract to leave out. The answers are stored outside the
        // lambda because refuse prints them.
        if (XRESP("SELECT dbo.CF_Prod_Familias_Cupo(?, ?, ?, ?), dbo.CF_Contratos_Cupos_Contar_Rangos(?, ?, ?, ?, ?, ?, ?)",
                  {std::int64_t{Id_Familia}, std::int64_t{ID_PROD_FAMILIA_SALA}, timetable, product, std::int64_t{Id_Familia},
                   std::int64_t{ID_PROD_FAMILIA_SALA}, timetable, product, db::DateParam{from}, db::DateParam{to}, left_out}) == 0) {
            quota = rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer();
            taken = rt::Value(std::string(rt::clip(XR.COL2.get().text()))).integer();
        }
        // Full means no place is left for this contract: with a quota of 20, 19 taken passes and
        // 20 refuses. A quota of 0 refuses even when nothing is taken.
        return taken >= quota;
    };
    // Must follow a call of ask, whose figures it shows. The vertical bar is the message box's
    // line break, so a double one leaves a blank line after the description.
    auto refuse = [&](const std::string& what, std::string_view bar) {
        rt::display().beep();
        rt::message("Cupo no disponible para " + what + std::string(bar) + "El cupo establecido es de " + std::to_string(quota) +
                        "|La ocupación actual es de " + std::to_string(taken) + "|Actividad sin cupo disponible",
                    "Atención: Actividad sin cupo disponible.", rt::Icon::Stop);
        CupoRechazado = true;
    };
    // These flag values validate timetable by timetable and stop at the first full one, so the
    // user gets a single refusal. With no timetables chosen the loop asks nothing. Other non-zero
    // values ask once for the activity as a whole, with timetable 0.
    if (flag == 2 || flag == 4 || flag == 5 || flag == 6) {
        for (const Timetable& t : Horarios) {
            if (!ask(t.ID_PROD_FAMILIA_HORARIO)) continue;
            refuse(family + " sala " + std::to_string(ID_PROD_FAMILIA_SALA) + " horario " + t.DESCRIPCION + " " +
                   t.DESCRIPCIONHORARIO + " " + hhmm(t.HORA_DESDE) + " a " + hhmm(t.HORA_HASTA) + " (" +
                   std::to_string(t.ID_PROD_FAMILIA_HORARIO) + ")",
                   "||");
            break;
        }
    } else if (ask(0)) {
        refuse(family, "|");
    }
    return CupoRechazado;
}

}  // namespace contracts::form
