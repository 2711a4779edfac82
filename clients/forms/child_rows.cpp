/*
 * Edits one child row of a client, a collection timetable or a contact, in the row's own buffer
 * (CHC or CADE). Both descriptions set buffer_only, as the row goes back to the caller through
 * that buffer. The client has to be in CLI beforehand, because a new timetable takes its code and
 * a first contact takes its personal data. HorariosCob only fills in defaults at opening, while
 * Contacto also keeps the leaving date and reason in step with the Activo box after each event.
 */
#include "clients/forms/child_rows.h"

#include "clients/pickers/reference_pickers.h"
#include "core/services/calendar.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "reference/families/record_form.h"
#include "reference/pickers/personal_data.h"

namespace resources {

// The window has two accept buttons: the visible "?OK:2", which kHorarios names as its ok button,
// and a hidden "?OK". kHorarios also names "?CANCEL" and the lookup's entry and button, so those
// labels have to agree in both places.
const rt::Lazy<rt::WindowDecl> HORARIOS_COB([] { return rt::WindowDecl{
    .label = "CLIENTES_HORARIOS_COB$FICHA",
    .title = "Horarios de Cobranza",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 230,
    .height = 130,
    .controls = {
        rt::group("?Panel:Dias", "").at(4, 4, 222, 34).with({
            rt::check("?CHC:LUNES", "Lunes").with_use("CHC:LUNES").at(10, 10, 40, 10),
            rt::check("?CHC:MARTES", "Martes").with_use("CHC:MARTES").at(60, 10, 40, 10),
            rt::check("?CHC:MIERCOLES", "Miercoles").with_use("CHC:MIERCOLES").at(110, 10, 50, 10),
            rt::check("?CHC:JUEVES", "Jueves").with_use("CHC:JUEVES").at(170, 10, 40, 10),
            rt::check("?CHC:VIERNES", "Viernes").with_use("CHC:VIERNES").at(10, 22, 40, 10),
            rt::check("?CHC:SABADO", "Sábado").with_use("CHC:SABADO").at(60, 22, 40, 10),
            rt::check("?CHC:DOMINGO", "Domingo").with_use("CHC:DOMINGO").at(110, 22, 50, 10),
        }),
        rt::group("?Panel:Horas", "").at(4, 42, 222, 20).with({
            rt::prompt("?Prompt:Desde", "Desde:").at(10, 48, 30, 10),
            rt::entry("?CHC:DESDE_T").with_use("CHC:DESDE_T").with_picture("@t1").at(44, 48, 40, 10),
            rt::prompt("?Prompt:Hasta", "Hasta:").at(100, 48, 30, 10),
            rt::entry("?CHC:HASTA_T").with_use("CHC:HASTA_T").with_picture("@t1").at(134, 48, 40, 10),
        }),
        rt::prompt("?Prompt:Tramo", "Tramo Mes:").at(8, 70, 40, 10),
        rt::entry("?CHC:ID_MES_TRAMO").with_use("CHC:ID_MES_TRAMO").with_picture("@n3").at(52, 70, 20, 10),
        rt::button("?CALLLOOKUP", "").with_icon("lookup.ico").with_tip("Acceder a Tabla de ...").at(74, 69, 12, 12),
        rt::string_ctl("?TMT:DESCRIPCION", "").with_use("TMT:DESCRIPCION").with_picture("@s50").at(90, 70, 136, 10),
        rt::button("?OK:2", "&Aceptar").with_icon("aceptar.ico").as_default().at(120, 110, 50, 14),
        rt::button("?CANCEL", "&Cancelar").with_icon("cancelar.ico").at(174, 110, 50, 14),
        rt::button("?OK", "").as_hidden().at(4, 110, 10, 10),
    },
}; });

// The sex option stores the letter of the chosen radio: M, F or N. Contacto finds the calendar
// buttons, the first name, the Activo box and the leaving fields by label, and kContactos does the
// same for the three lookups, so a changed label also has to be changed there.
const rt::Lazy<rt::WindowDecl> FICHA_CONTACTOS([] { return rt::WindowDecl{
    .label = "CLIENTES_ADHERENTES$FICHA",
    .title = "Ficha de Contactos",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 330,
    .height = 250,
    .controls = {
        rt::group("?Panel:Datos", "").at(4, 4, 322, 104).with({
            rt::prompt("?Prompt:Nro", "Contacto Nro.:").at(8, 8, 60, 10),
            rt::entry("?CADE:ID_ADHERENTE").with_use("CADE:ID_ADHERENTE").with_picture("@n-14").at(72, 8, 50, 10),
            rt::prompt("?Prompt:Razon", "Razón Social:").at(8, 20, 60, 10),
            rt::entry("?CADE:RAZON_SOCIAL").with_use("CADE:RAZON_SOCIAL").with_picture("@s100").at(72, 20, 250, 10),
            rt::prompt("?Prompt:Apellido", "Apellido:").at(8, 32, 60, 10),
            rt::entry("?CADE:APELLIDO").with_use("CADE:APELLIDO").with_picture("@s50").at(72, 32, 200, 10),
            rt::prompt("?Prompt:Nombre", "Nombre:").at(8, 44, 60, 10),
            rt::entry("?CADE:NOMBRE").with_use("CADE:NOMBRE").with_picture("@s50").at(72, 44, 200, 10),
            rt::prompt("?Prompt:TipoDoc", "Tipo Doc.:").at(8, 56, 60, 10),
            rt::entry("?CADE:ID_TIPO_DOC").with_use("CADE:ID_TIPO_DOC").with_picture("@s3").at(72, 56, 20, 10),
            rt::button("?LookupTipoDoc", "").with_icon("lookup.ico").at(94, 55, 12, 12),
            rt::string_ctl("?DOCTIP2:DESCRIPCION", "").with_use("DOCTIP2:DESCRIPCION").with_picture("@s50").at(110, 56, 160, 10),
            rt::prompt("?Prompt:DocNro", "Doc. Nro.:").at(8, 68, 60, 10),
            rt::entry("?CADE:DOC_NRO").with_use("CADE:DOC_NRO").with_picture("@n-14").at(72, 68, 60, 10),
            rt::prompt("?Prompt:Email", "E-mail:").at(8, 80, 60, 10),
            rt::entry("?CADE:EMAIL").with_use("CADE:EMAIL").with_picture("@s254").at(72, 80, 250, 10),
            rt::prompt("?Prompt:Tel", "Tel:").at(8, 92, 60, 10),
            rt::control(rt::ctl::Text, "?CADE:TEL").with_use("CADE:TEL").at(72, 92, 250, 14),
        }),
        rt::group("?Panel:Mas", "").at(4, 110, 322, 116).with({
            rt::prompt("?Prompt:Cargo", "Cargo:").at(8, 114, 60, 10),
            rt::entry("?CADE:ID_CLI_RELAC").with_use("CADE:ID_CLI_RELAC").with_picture("@n-7").at(72, 114, 30, 10),
            rt::button("?LookupCargo", "").with_icon("lookup.ico").at(104, 113, 12, 12),
            rt::string_ctl("?CREL2:DESCRIPCION", "").with_use("CREL2:DESCRIPCION").with_picture("@s50").at(120, 114, 160, 10),
            rt::option("?CADE:SEXO", "Sexo:").with_use("CADE:SEXO").at(8, 126, 250, 12).with({
                rt::radio("?CADE:SEXO:Radio1", "Masculino").with_value("M").at(72, 126, 50, 10),
                rt::radio("?CADE:SEXO:Radio2", "Femenino").with_value("F").at(130, 126, 50, 10),
                rt::radio("?CADE:SEXO:Radio3", "No Especificado").with_value("N").at(188, 126, 70, 10),
            }),
            rt::prompt("?Prompt:FechaNac", "Fecha de Nacimiento:").at(8, 140, 70, 10),
            rt::entry("?CADE:FECHA_NAC_D").with_use("CADE:FECHA_NAC_D").with_picture("@d6").at(82, 140, 50, 10),
            rt::button("?CalendarNac", "...").at(134, 139, 12, 12),
            rt::prompt("?Prompt:Externo", "Código Externo (Socio):").at(8, 152, 70, 10),
            rt::entry("?CADE:ID_CLIENTE_EXTERNO").with_use("CADE:ID_CLIENTE_EXTERNO").with_picture("@s25").at(82, 152, 100, 10),
            rt::check("?CADE:ACTIVO", "Activo").with_use("CADE:ACTIVO").at(200, 152, 50, 10),
            rt::prompt("?Prompt:Alta", "Fecha de Alta:").at(8, 164, 70, 10),
            rt::entry("?CADE:FECHA_ALTA_D").with_use("CADE:FECHA_ALTA_D").with_picture("@d6").at(82, 164, 50, 10),
            rt::button("?CalendarAlta", "...").at(134, 163, 12, 12),
            rt::prompt("?Prompt:Baja", "Fecha de Baja:").at(160, 164, 60, 10),
            rt::entry("?CADE:FECHA_BAJA_D").with_use("CADE:FECHA_BAJA_D").with_picture("@d6").at(224, 164, 50, 10),
            rt::button("?CalendarBaja", "...").at(276, 163, 12, 12),
            rt::prompt("?Prompt:Motivo", "Motivo de Baja:").at(8, 176, 70, 10),
            rt::entry("?CADE:ID_MOTIVO_EST").with_use("CADE:ID_MOTIVO_EST").with_picture("@n-7").at(82, 176, 30, 10),
            rt::button("?LookupMotivo", "").with_icon("lookup.ico").at(114, 175, 12, 12),
            rt::string_ctl("?TME2:DESCRIPCION", "").with_use("TME2:DESCRIPCION").with_picture("@s50").at(130, 176, 160, 10),
            rt::prompt("?Prompt:Obs", "Observación:").at(8, 188, 70, 10),
            rt::control(rt::ctl::Text, "?CADE:OBSERVACION").with_use("CADE:OBSERVACION").at(82, 188, 240, 34),
        }),
        rt::button("?Aceptar", "Aceptar").with_icon("aceptar.ico").as_default().at(220, 232, 50, 14),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(274, 232, 50, 14),
    },
}; });

}  // namespace resources

namespace {

using reference::lookup;

// Contacto adds this to the tips and messages of its date entries and calendar buttons.
constexpr std::string_view kCalendarHint = "Presione F3 para ver el calendario.";

// ---- Collection timetable ----

const rt::Lazy<reference::RecordFormDesc> kHorarios([] { return reference::RecordFormDesc{
    .procedure = "Clientes_Horarios_Cob:Ficha",
    .window = &resources::HORARIOS_COB,
    .table = &CLIENTES_HORARIOS_COB,
    .lookups = {
        lookup("?CHC:ID_MES_TRAMO", "?CALLLOOKUP", TMT_PORID)
            .copy("CHC:ID_MES_TRAMO", "TMT:ID_MES_TRAMO")
            .picker(1, [](reference::RecordForm&) { Tab_Mes_Tramos_Elegir(); }),
    },
    .actions = {.view = "View Record", .insert = "Record will be Added", .change = "Record will be Changed",
                .zone = 2},
    .prime_fields = [](reference::RecordForm&) { CHC.LUNES = 1; },
    .buffer_only = true,
    .ok = "?OK:2",
    .cancel = "?CANCEL",
}; });

// Fills an empty timetable when the window opens; the rest of the form's work is left to the base
// class and kHorarios.
class HorariosCob : public reference::RecordForm {
public:
    using RecordForm::RecordForm;

protected:
    // A new timetable: Monday to Friday, both times at midnight on 1-1-1950, for the client shown.
    void BeforeRegistration() override {
        RecordForm::BeforeRegistration();
        // A start date of 0 marks a row that has not been filled yet. Since the defaults set that
        // date to 1950, a row filled once keeps the user's days and times when it is opened again.
        if (rt::Date(CHC.DESDE_D) != 0) return;
        const rt::Date start = rt::date_of(1950, 1, 1);
        CHC.DESDE_D = start;
        CHC.HASTA_D = start;
        // Times count from 1 at midnight, so 1 is a real time of 00:00 and not an empty field.
        CHC.DESDE_T = 1;
        CHC.HASTA_T = 1;
        // Ties the row to the client on the calling form, so CLI must still hold that client here.
        CHC.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE);
        // Saturday and Sunday are not touched and keep what the buffer holds. The pointers let one
        // loop set five separate fields.
        for (datos::Byte* day : {&CHC.LUNES, &CHC.MARTES, &CHC.MIERCOLES, &CHC.JUEVES, &CHC.VIERNES}) *day = 1;
        procedure_window().display();
    }
};

// ---- Contact ----

// The name shown for the contact, from surname and first name, when none was typed.
void arm_razon_social() {
    // A name already present wins, so a later change of surname or first name does not alter it.
    // With the surname "Rey" and the first name "Ana" an empty name becomes "Rey Ana"; both parts
    // lose their trailing blanks first, so one space stands between them.
    if (!rt::clip(std::string(CADE.RAZON_SOCIAL)).empty()) return;
    CADE.RAZON_SOCIAL = std::string(rt::clip(std::string(CADE.APELLIDO))) + " " +
                        std::string(rt::clip(std::string(CADE.NOMBRE)));
}

// One of the two names is enough. An empty answer passes the check; a text is the reason for
// refusing the contact.
std::string contact_named() {
    if (rt::clip(std::string(CADE.RAZON_SOCIAL)).empty() && rt::clip(std::string(CADE.APELLIDO)).empty())
        return "Debe ingresar un apellido o razón social.";
    return {};
}

// Describes the contact form: three code fields with their pickers, and contact_named() as the
// check on accepting. Clientes is opened along with the contacts' table because a first contact is
// filled from the client's buffer. The action texts are left empty on purpose here, unlike those
// of kHorarios.
const rt::Lazy<reference::RecordFormDesc> kContactos([] { return reference::RecordFormDesc{
    .procedure = "Clientes_Adherentes:Ficha",
    .window = &resources::FICHA_CONTACTOS,
    .table = &CLIENTES_ADHERENTES,
    .more_tables = {&Clientes},
    .lookups = {
        lookup("?CADE:ID_TIPO_DOC", "?LookupTipoDoc", DOCTIP2_PORID)
            .copy("CADE:ID_TIPO_DOC", "DOCTIP2:ID_TIPO_DOC")
            .picker(1, [](reference::RecordForm&) { Documentos_Tipos2_Elegir(); }),
        lookup("?CADE:ID_CLI_RELAC", "?LookupCargo", CREL2_PORID)
            .copy("CADE:ID_CLI_RELAC", "CREL2:ID_CLI_RELAC")
            .picker(2, [](reference::RecordForm&) { Clientes_Relaciones2_Elegir(); }),
        lookup("?CADE:ID_MOTIVO_EST", "?LookupMotivo", TME2_PORID)
            .copy("CADE:ID_MOTIVO_EST", "TME2:ID_MOTIVO_EST")
            .picker(3, [](reference::RecordForm&) { Tab_Motivos_Est2_Elegir(); }),
    },
    .actions = {.view = "", .insert = "", .change = "", .zone = 2},
    .checks = {[](reference::RecordForm&) { return contact_named(); }},
    .buffer_only = true,
}; });

// Works directly on CADE and keeps only the number of contacts the caller already has. Its
// overrides call the base class first, so that they act on the state it leaves behind.
class Contacto : public reference::RecordForm {
public:
    Contacto(const reference::RecordFormDesc& desc, std::int32_t count) : RecordForm(desc), count_(count) {}

    // The Activo box is followed after each event, not just when it is accepted, so the required
    // marks and the leaving date are also right after opening and after other fields change. The
    // base class's answer is passed on unchanged.
    int TakeEvent() override {
        const int rc = RecordForm::TakeEvent();
        follow_activo();
        return rc;
    }

    int TakeAccepted() override {
        // The control is noted before the base class handles the event, so that nothing done there
        // can change which control the tests below look at.
        const int control = WindowManager::field();
        const int rc = RecordForm::TakeAccepted();
        // If the base class did not take the entry as good, the follow-up steps are skipped.
        if (rc != classlib::kLevelBenign) return rc;
        rt::Window& w = procedure_window();
        if (control == named("?CADE:NOMBRE")) {
            arm_razon_social();
            w.display();
        } else if (control == named("?CADE:ACTIVO")) {
            // Only ticking the box is handled here. When it is cleared, follow_activo() sets
            // today's date at the end of the same TakeEvent().
            if (CADE.ACTIVO != 0) clear_leaving();
            Reset(false);
        } else if (datos::Date* date = calendar_of(control)) {
            // Update() runs before the date is read, so the calendar starts from the buffer's
            // current value; the chosen day goes back through the pointer and display() then shows
            // it.
            Update();
            *date = Calendario(*date, "Calendario");
            w.display();
        }
        return rc;
    }

protected:
    // Prepares the window in a fixed order: the base class, the leaving date of an active contact,
    // the hints, and for an insert the new contact's values. The new contact comes late because it
    // clears the whole buffer.
    void BeforeRegistration() override {
        RecordForm::BeforeRegistration();
        if (CADE.ACTIVO != 0) clear_leaving();
        rt::Window& w = procedure_window();
        for (const char* label : {"?CADE:FECHA_NAC_D", "?CalendarNac", "?CADE:FECHA_ALTA_D", "?CalendarAlta",
                                  "?CADE:FECHA_BAJA_D", "?CalendarBaja"}) {
            // A label that the window does not have is passed over.
            if (rt::Control* c = w.find(label)) {
                // The hint is joined to a text already there: "Alta" becomes "Alta - " followed by
                // the hint, while an empty text becomes the hint alone.
                for (std::string* text : {&c->tip, &c->msg})
                    *text = text->empty() ? std::string(kCalendarHint) : *text + " - " + std::string(kCalendarHint);
            }
        }
        if (Request == InsertRecord) start_new_contact();
        w.display();
    }

private:
    // Date and time go together, so that an active contact does not keep half of its leaving
    // moment. The reason code is left alone.
    void clear_leaving() {
        CADE.FECHA_BAJA_D = 0;
        CADE.FECHA_BAJA_T = 0;
    }

    // A contact that has left needs its leaving date and reason; the date starts as today.
    void follow_activo() {
        rt::Window& w = procedure_window();
        // An Activo of 0 means the contact has left; both the required marks and the default date
        // hang on this value.
        const bool left = CADE.ACTIVO == 0;
        for (const char* label : {"?CADE:FECHA_BAJA_D", "?CADE:ID_MOTIVO_EST"})
            if (rt::Control* c = w.find(label); c && c->required != left) {
                // Reached only when the mark really changes. This runs after each event, so
                // without that test the window would be refreshed each time.
                c->required = left;
                w.refresh();
            }
        // Only an empty date is filled, so one the user typed stays. If the user empties it while
        // the contact is inactive, today's date returns with the next event.
        if (left && rt::Date(CADE.FECHA_BAJA_D) == 0) {
            CADE.FECHA_BAJA_D = rt::today();
            CADE.FECHA_BAJA_T = 1;
            w.display();
        }
    }

    // The first contact of a client starts as a copy of the client.
    void start_new_contact() {
        // Clearing comes first, so that nothing from the row edited before is carried into the new
        // contact.
        CADE.clear();
        // The number follows the caller's count: with 2 contacts in the list the new one is 3,
        // with none it is 1.
        CADE.ID_ADHERENTE = count_ + 1;
        CADE.FECHA_ALTA_D = rt::today();
        CADE.ACTIVO = 1;
        // Only contact number 1 goes on to the copy below. Later ones start with their number,
        // today's entry date and the Activo mark.
        if (count_ + 1 != 1) return;
        CADE.RAZON_SOCIAL = std::string(CLI.RAZON_SOCIAL);
        CADE.APELLIDO = std::string(CLI.APELLIDO);
        CADE.NOMBRE = std::string(CLI.NOMBRE);
        CADE.ID_TIPO_DOC = std::string(CLI.ID_TIPO_DOC);
        CADE.FECHA_NAC_D = rt::Date(CLI.FECHA_NAC_D);
        CADE.SEXO = std::string(CLI.SEXO);
        CADE.ID_CLI_RELAC = static_cast<std::int16_t>(CLI.ID_CLI_RELAC);
        // The client's document number goes through a decimal cut to a whole number, so that
        // 30123456.0 arrives as 30123456.
        CADE.DOC_NRO = rt::Value(static_cast<double>(CLI.DOC_NRO)).decimal().truncated();
    }

    // A label the window lacks gives -1, a value meant to match no control in the comparisons of
    // TakeAccepted() and calendar_of().
    int named(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        return c ? c->number : -1;
    }

    // The answer points into CADE, so the caller reads and writes the contact's date through it.
    // Null means that the control is no calendar button.
    datos::Date* calendar_of(int control) {
        if (control == named("?CalendarNac")) return &CADE.FECHA_NAC_D;
        if (control == named("?CalendarAlta")) return &CADE.FECHA_ALTA_D;
        if (control == named("?CalendarBaja")) return &CADE.FECHA_BAJA_D;
        return nullptr;
    }

    // Contacts the caller's list held at opening; it is not changed while the form is open.
    std::int32_t count_;
};

}  // namespace

void Clientes_Horarios_Cob_Ficha() { core::run_window_procedure<HorariosCob>(kHorarios); }

// An omitted count becomes 0, so an inserted contact is then treated as the client's first: it
// gets number 1 and a copy of the client's data.
void Clientes_Adherentes_Ficha(std::optional<std::int32_t> count) {
    core::run_window_procedure<Contacto>(kContactos, count.value_or(0));
}
