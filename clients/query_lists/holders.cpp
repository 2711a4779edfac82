// The holders of a boat or property: the list that adds, ends and opens them, and the form that
// adds one.
#include <string>

#include "clients/calls.h"
#include "clients/query_lists/client_rows.h"
#include "clients/query_lists/query_lists.h"
#include "core/services/trace.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/client_links.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/xresp.h"
#include "outside/kits/security.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/query_list_window.h"
#include "reference/families/record_form.h"

namespace resources {

using namespace rt;

// The reference text has no bound variable; Prepare writes it at each load. The #n# numbers point
// into the row layout of rows::kFields, so %Particip. at #11# shows P.Porc, the eleventh column of
// the statement.
const rt::Lazy<WindowDecl> TITULARES([] { return WindowDecl{
    .label = "EMBARCACIONES_TITUALRES$WINDOW",
    .title = "Consulta de Titulares de Embarcaciones",
    .icon = {},
    .width = 560,
    .height = 250,
    .controls = {
        button("?Salir", "&Salir").with_icon("salir.ico").at(504, 230, 50, 14),
        list("?Q:CLIENTES")
            .with_format("40R(2)|_M~Cód.~C(0)@n-14@#1#50L(2)|_M~Cod. Anterior~C(0)@s14@#2#"
                         "120L(2)|_M~Razón Social~C(0)@s100@#3#70L(2)|_M~Tipo / Categoría~C(0)@s50@#8#"
                         "60L(2)|_M~Relación~C(0)@s50@#4#24R(2)|_M~Activo~C(0)@n3B@#5#"
                         "44R(2)|_M~Alta~C(0)@d6b@#6#44R(2)|_M~Baja~C(0)@d6B@#7#24L(2)|_M~Zona~C(0)@s4@#10#"
                         "48R(2)|_M~%Particip.~C(0)@n-12.2@#11#")
            .at(4, 24, 552, 200),
        button("?CargarTitulares", "Cargar Titulares").with_icon("refrescar.ico").at(4, 4, 70, 16),
        string_ctl("?CLIENTEREFERENCIADO", "").at(130, 8, 300, 10),
        prompt("?Prompt:Referencia", "Referencia:").at(84, 8, 44, 10),
        button("?CambiarTitular", "Cambiar Datos Titulares").with_icon("cambiar.ico").at(4, 228, 90, 16),
        button("?CambiarDatos", "Cambiar Datos").with_icon("cambiar.ico").at(98, 228, 70, 16),
        button("?AgregarTitular", "Agregar Titulares").with_icon("agregar.ico").at(172, 228, 80, 16),
        button("?AnularTitular", "Anular Titular").with_icon("borrar.ico").at(256, 228, 70, 16),
    },
}; });

// Two client records meet in this form: the CLI2 fields show the boat or property, read once at
// opening, and CLI:RAZON_SOCIAL shows the holder found by the lookup. Only the CTIT fields belong
// to the row being saved.
const rt::Lazy<WindowDecl> AGREGAR_PROPIETARIOS([] { return WindowDecl{
    .label = "CLIENTES_TITULARES$FICHA",
    .title = "Agregar Propietarios",
    .icon = {},
    .width = 300,
    .height = 210,
    .controls = {
        control(ctl::Panel, "?Panel").at(4, 4, 292, 180),
        prompt("?Prompt:Codigo", "Código:").at(10, 10, 60, 10),
        entry("?CTIT:ID_CLIENTE").with_use("CTIT:ID_CLIENTE").with_picture("@n_9").with_tip("Nro de Cliente de la Empresa")
            .at(74, 10, 44, 10),
        check("?CTIT:ACTIVO", "Activo").with_use("CTIT:ACTIVO").with_tip("Si la Empresa esta Activa").at(130, 10, 40, 10),
        prompt("?Prompt:Nombre", "Nombre:").at(10, 24, 60, 10),
        entry("?CLI2:RAZON_SOCIAL").with_use("CLI2:RAZON_SOCIAL").with_picture("@s100").with_tip("Nombre del Cliente")
            .at(74, 24, 216, 10),
        prompt("?Prompt:Matricula", "Nro.Matrícula:").at(10, 38, 60, 10),
        entry("?CLI2:NOMBRE_FANTASIA").with_use("CLI2:NOMBRE_FANTASIA").with_picture("@s100").at(74, 38, 216, 10),
        prompt("?Prompt:Rey", "R.E.Y.:").at(10, 52, 60, 10),
        entry("?CLI2:APELLIDO").with_use("CLI2:APELLIDO").with_picture("@s100").with_tip("Apellido del Cliente Proveedor")
            .at(74, 52, 216, 10),
        prompt("?Prompt:Titular", "Titular:").at(10, 66, 60, 10),
        entry("?CTIT:ID_CLIENTE_TIT").with_use("CTIT:ID_CLIENTE_TIT").with_picture("@n_9").at(74, 66, 44, 10),
        button("?LookupTitular", "").with_icon("lookup.ico").at(120, 65, 12, 12),
        option("?CTIT:TIPO", "").with_use("CTIT:TIPO").at(74, 80, 150, 14).with({
            radio("?CTIT:TIPO:Propietario", "Propietario").with_value("P").at(78, 82, 60, 10),
            radio("?CTIT:TIPO:Autorizado", "Autorizado").with_value("A").at(140, 82, 60, 10),
        }),
        prompt("?Prompt:Porc", "%Participación:").at(10, 98, 60, 10),
        entry("?CTIT:PORC").with_use("CTIT:PORC").with_picture("@n-10.2").at(74, 98, 44, 10),
        prompt("?Prompt:Alta", "Fecha Alta:").at(10, 112, 60, 10),
        entry("?CTIT:FECHA_ALTA_D").with_use("CTIT:FECHA_ALTA_D").with_picture("@d6").at(74, 112, 50, 10),
        prompt("?Prompt:Observaciones", "Observaciones:").at(10, 126, 60, 10),
        control(ctl::Text, "?CTIT:OBSERVACION").with_use("CTIT:OBSERVACION").at(74, 126, 216, 40),
        button("?Aceptar", "&Aceptar").with_icon("aceptar.ico").with_tip("Aceptar Operación").as_default().at(190, 190, 50, 14),
        button("?Cancelar", "&Cancelar").with_icon("cancelar.ico").with_tip("Cancelar Operación").at(244, 190, 50, 14),
        string_ctl("?CLI:RAZON_SOCIAL", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s100").at(136, 66, 154, 10),
    },
}; });

}  // namespace resources

namespace {

using reference::QueryQueue;
using reference::Statement;
namespace rows = clients::rows;

// The fields come from the layout shared through client_rows.h, whose constants FillRow,
// selected_holder and end_holder use as indexes.
const rt::Lazy<reference::QueryListDesc> kTitulares([] { return reference::QueryListDesc{
    .procedure = "Embarcaciones_Titualres",
    .window = &resources::TITULARES,
    .close_button = "?Salir",
    .close_answers = false,
    .tables = {&Clientes, &XRESPUESTA, &Clientes_Titulares, &CLIENTES2},
    .resizer = false,
    .lists = {{.list = "?Q:CLIENTES", .load_button = "?CargarTitulares", .fields = rows::kFields}},
}; });

constexpr std::string_view kNoRight = "No tiene permisos para esta operación con este tipo de cliente / categoría.";

// The boat or property arrives in the global CLI record, not as an argument: Guard tests it,
// Prepare copies its id to boat_ and Build searches by that. Whatever moves CLI to another client
// while the window is open must put it back before the next load.
class Titulares : public reference::QueryListWindow {
public:
    explicit Titulares(std::uint8_t show_change) : QueryListWindow(kTitulares), show_change_(show_change) {}

    // The pressed control is noted first, so the later tests do not depend on what the base class
    // does in between. The base class's result is returned whichever button was pressed.
    int TakeAccepted() override {
        const int f = field();
        // The boat or property opens beside this window before the class library sees the button.
        if (f == control_of("?CambiarDatos")) clients::start("CLIENTES:CAMBIAR@Fsb", {std::to_string(boat_)});
        const int rc = QueryListWindow::TakeAccepted();
        if (f == control_of("?CambiarTitular")) {
            Update();
            // With no row selected the id is 0 and nothing opens. The focus goes back to the list
            // in both cases.
            if (const std::int32_t holder = selected_holder()) clients::start("CLIENTES:CAMBIAR@Fsb", {std::to_string(holder)});
            procedure_window().select(control_of("?Q:CLIENTES"));
        } else if (f == control_of("?AgregarTitular")) {
            Update();
            // The form finds its mode in GlobalRequest, where 1 asks for an insert, and works on
            // the global CTIT record, which is therefore emptied before the call.
            GlobalRequest = 1;
            CTIT.clear();
            Clientes_Titulares_Ficha(std::to_string(boat_));
            // Choosing a holder in the form uses the CLI record for its lookup. The boat or
            // property is fetched again by its id, because the reload posted next takes its
            // subject from CLI and would otherwise list the holders of the person just chosen.
            CLI.clear();
            CLI.ID_CLIENTE = boat_;
            Access_Clientes.Fetch(CLI_PORID);
            procedure_window().post(rt::event::Accepted, control_of("?CargarTitulares"));
        } else if (f == control_of("?AnularTitular")) {
            Update();
            end_holder();
        }
        return rc;
    }

protected:
    // With show_change at 0 the two buttons that open a client's data are hidden; loading, adding
    // and ending holders stay available. A button missing from the window is passed over.
    void BeforeRegistration() override {
        if (show_change_ == 0)
            for (const char* b : {"?CambiarTitular", "?CambiarDatos"})
                if (rt::Control* c = procedure_window().find(b)) c->hidden = true;
        QueryListWindow::BeforeRegistration();
    }
    // Without a client in CLI there is no boat or property to search for, so no load takes place.
    bool Guard(std::size_t) override { return static_cast<std::int32_t>(CLI.ID_CLIENTE) != 0; }
    // Old rows leave the screen before the new ones are read. The id and the heading are taken
    // from CLI at each load, so the heading always names the record whose holders are being
    // searched.
    void Prepare(std::size_t) override {
        queue().clear();
        ShowQueue();
        boat_ = CLI.ID_CLIENTE;
        if (rt::Control* c = procedure_window().find("?CLIENTEREFERENCIADO"))
            c->text = rows::head_text(CLI.ID_CLIENTE, CLI.ID_CLIENTE_EXTERNO, CLI.RAZON_SOCIAL);
    }
    // In Clientes_Titulares, ID_CLIENTE is the boat or property and ID_CLIENTE_TIT the holder. The
    // join runs on the holder, so the c columns describe the person, not the boat. There is no
    // condition on activo: ended holders are listed too, with their end date. A holder without a
    // matching relation or type row is left out by the inner joins.
    Statement Build(std::size_t) override {
        return {"SELECT c.Id_Cliente,c.Id_Cliente_Externo,c.Razon_Social,r.Descripcion,P.activo,P.Fecha_alta,"
                "P.Fecha_Baja,T.Descripcion,c.Fecha_Nac,c.id_cobrador,P.Porc FROM Clientes c "
                "INNER JOIN Clientes_Relaciones r ON c.Id_Cli_Relac = r.Id_Cli_Relac "
                "INNER JOIN Clientes_Tipos T ON c.id_Tipo_Cli = T.id_Tipo_Cli "
                "INNER JOIN Clientes_Titulares P ON c.ID_CLIENTE = P.ID_CLIENTE_TIT WHERE P.Id_Cliente = ?",
                {std::int64_t{boat_}}};
    }
    // A field and its column share one number, f + 1, so the SELECT list must keep the order of
    // the shared row layout. Fields not named here, such as the one for Fecha_Nac, are not filled.
    void FillRow(std::size_t, const SQLODBCClass& sql, QueryQueue::Row& row) override {
        for (int f : {rows::ID_CLIENTE, rows::ID_CLIENTE_EXTERNO, rows::RAZON_SOCIAL, rows::RELACION, rows::ACTIVO,
                      rows::FECHAALTA, rows::FECHABAJA, rows::CATEG, rows::ID_PROVEEDOR, rows::CUOTA})
            row[f] = queue().convert(f + 1, sql.COL(f + 1));
    }
    void Sort(std::size_t) override { rows::sort_by_name(queue()); }

private:
    // Returns 0 when no row is selected, which callers take as nothing to do.
    std::int32_t selected_holder() {
        const int r = SelectedRow();
        return r < 0 ? 0 : static_cast<std::int32_t>(queue().row(static_cast<std::size_t>(r))[rows::ID_CLIENTE].integer());
    }

    // The baja of every row of the selected holder on this boat or property; rows stay.
    void end_holder() {
        // The question comes before the checks on the selection and the right, so a user who
        // answers yes with no row selected sees nothing change.
        if (rt::message("Esta seguro que desea dar de baja al propietario?", "Confirme el proceso", rt::Icon::Question,
                        rt::kButtonYes | rt::kButtonNo) == rt::kButtonYes) {
            if (const std::int32_t holder = selected_holder()) {
                // Ending a holder changes the boat or property: the user needs that right on its type.
                if (CLIENTES_TIPOS_VERIFICAR_USU(static_cast<std::int16_t>(CLI.ID_TIPO_CLI), "C") != 0) {
                    rt::message(kNoRight, "Error", rt::Icon::Exclamation);
                } else if (SQL_.EXEC("UPDATE Clientes_Titulares SET ACTIVO = 0, FECHA_BAJA = GETDATE() "
                                     "WHERE ID_CLIENTE_TIT = ? AND ID_CLIENTE = ?",
                                     {std::int64_t{holder}, std::int64_t{static_cast<std::int32_t>(CLI.ID_CLIENTE)}}) != 0) {
                    // The message prefers the file error text, which is the more specific one, and
                    // falls back to the general text when that is empty. The bar in the string
                    // starts a new line in the message box.
                    const rt::ErrorState& e = rt::error_state();
                    rt::message("No se pudo dar de baja al propietario.|" + (e.file_text.empty() ? e.text : e.file_text),
                                "Error", rt::Icon::Exclamation);
                } else {
                    // The selected row is brought up to date in memory, so the list shows the
                    // change without another query. Its date is from rt::today, while the stored
                    // one is the database server's GETDATE(); the next load shows the stored date.
                    QueryQueue::Row& row = queue().row(static_cast<std::size_t>(SelectedRow()));
                    row[rows::ACTIVO] = 0;
                    row[rows::FECHABAJA] = static_cast<long long>(rt::today());
                    ShowQueue();
                }
                // Reached after a refusal, a failed update and a good one alike, so each way out
                // leaves the cursor closed.
                SQL_.CLOSE();
            }
        }
        // Runs after a "no" as well, to return the user to the list.
        procedure_window().display();
        procedure_window().select(control_of("?Q:CLIENTES"));
    }

    std::uint8_t show_change_;
    // Stays 0 until the first load; from then on it is the id of the last boat or property loaded.
    std::int32_t boat_ = 0;
};

// ---- The holder form ----

class TitularFicha : public reference::RecordForm {
public:
    // The id comes as text and is turned into a number only in BeforeRegistration.
    TitularFicha(const reference::RecordFormDesc& desc, std::string_view boat) : RecordForm(desc), boat_(boat) {}

    // A delete request is turned away before the base class can start on it: the window closes and
    // nothing is removed. The other requests get their text in the status bar and go on to the
    // normal dialogue.
    void Ask() override {
        if (Request == DeleteRecord) {
            // A holder is ended from the list, never deleted.
            rt::message("Este formulario no borra titulares.", "Error", rt::Icon::Stop);
            procedure_window().close();
            return;
        }
        procedure_window().status[2] = Request == ViewRecord ? "Ver Registros"
                                       : Request == InsertRecord ? "Agregando Registros"
                                                                 : "Esta modificando el registro";
        RecordForm::Ask();
    }
    // The item number is worked out at saving, not at opening, and has to be set before the base
    // class writes the row. A boat with items 0, 1 and 2 gets 3. With no rows MAX yields NULL,
    // whose empty text atoi reads as 0. If the query fails, ITEM keeps the value it had.
    int InsertAction() override {
        // The first holder of a boat or property is item 0.
        if (XRESP("SELECT MAX(Item)+1 FROM CLIENTES_TITULARES WHERE ID_CLIENTE = ?",
                  {std::int64_t{static_cast<std::int32_t>(CTIT.ID_CLIENTE)}}) == 0)
            CTIT.ITEM = static_cast<std::int16_t>(std::atoi(std::string(rt::clip(std::string_view(XR.COL1))).c_str()));
        CTIT.ID_USUARIO = Security_.CurrentUser();
        return RecordForm::InsertAction();
    }
    // Records who made the latest change; the item number stays as it was, since it was given at
    // the insert.
    int ChangeAction() override {
        CTIT.ID_USUARIO = Security_.CurrentUser();
        return RecordForm::ChangeAction();
    }

protected:
    // Ctrl+H brings a field's value back from the record saved before; the ditto table of the
    // descriptor says which fields take part.
    int OwnInit() override {
        const int rc = RecordForm::OwnInit();
        HistoryKey = rt::CtrlH;
        return rc;
    }
    void BeforeRegistration() override {
        RecordForm::BeforeRegistration();
        // The id given by the caller overrides whatever CTIT held, for every kind of request. Text
        // that does not start with a number gives 0.
        CTIT.ID_CLIENTE = std::atoi(std::string(rt::clip(boat_)).c_str());
        // The boat or property is read into CLI2, a second view of the clients, so that the CLI
        // record stays free for the holder. The key field must be set after the clear and before
        // the fetch.
        CLI2.clear();
        CLI2.ID_CLIENTE = static_cast<std::int32_t>(CTIT.ID_CLIENTE);
        Access_CLIENTES2.Fetch(CLI2_PORID);
        // A new holder starts active and from today; the user can change both before saving. When
        // an existing row is opened, its own values are kept.
        if (Request == InsertRecord) {
            CTIT.ACTIVO = 1;
            CTIT.FECHA_ALTA_D = rt::today();
        }
        rt::Window& w = procedure_window();
        // Entry fields turn read-only, so their text stays legible and can be selected. The lookup
        // button has to be disabled separately, or it could still bring another holder into the
        // field.
        if (Request == ViewRecord) {
            for (const char* e : {"?CTIT:ID_CLIENTE", "?CLI2:RAZON_SOCIAL", "?CLI2:NOMBRE_FANTASIA", "?CLI2:APELLIDO",
                                  "?CTIT:ID_CLIENTE_TIT", "?CTIT:PORC", "?CTIT:FECHA_ALTA_D"})
                if (rt::Control* c = w.find(e)) c->read_only = true;
            if (rt::Control* b = w.find("?LookupTitular")) b->disabled = true;
        }
        w.display();
    }

private:
    std::string boat_;
};

// The numbers in ditto are field positions in the Clientes_Titulares record and must follow any
// change in its layout. The lookup checks the typed holder against the clients by id; the button
// opens the client picker, and the id chosen is copied from CLI to CTIT:ID_CLIENTE_TIT.
const rt::Lazy<reference::RecordFormDesc> kTitularFicha([] { return reference::RecordFormDesc{
    .procedure = "Clientes_Titulares:Ficha",
    .window = &resources::AGREGAR_PROPIETARIOS,
    .table = &Clientes_Titulares,
    .more_tables = {&Clientes, &Clientes_Tipos, &CLIENTES2},
    .ditto_record = reference::ditto_record<Clientes_Titulares_Record>,
    .ditto = {{"?CTIT:ID_CLIENTE", 1}, {"?CTIT:ACTIVO", 5}, {"?CTIT:ID_CLIENTE_TIT", 3}, {"?CTIT:TIPO", 4},
              {"?CTIT:PORC", 6}, {"?CTIT:FECHA_ALTA_D", 9}, {"?CTIT:OBSERVACION", 16}},
    .lookups = {reference::lookup("?CTIT:ID_CLIENTE_TIT", "?LookupTitular", CLI_PORID)
                    .copy("CTIT:ID_CLIENTE_TIT", "CLI:ID_CLIENTE")
                    .picker(1, [](reference::RecordForm&) { clients::call("CLIENTES:ELEGIR@F"); })},
    .first_field = "?CTIT:ID_CLIENTE_TIT",
    .resize_strategy = classlib::kResizeSpread,
}; });

}  // namespace

// The caller must have the boat or property in the CLI record before this call, as only the flag
// for the buttons is passed.
void Embarcaciones_Titualres(std::uint8_t show_change_buttons) {
    core::run_window_procedure<Titulares>(show_change_buttons);
}

// Besides the id, the form relies on GlobalRequest and the CTIT record being set by the caller, as
// the add button of the list does.
void Clientes_Titulares_Ficha(std::string_view boat_or_property) {
    core::run_window_procedure<TitularFicha>(kTitularFicha, boat_or_property);
}
