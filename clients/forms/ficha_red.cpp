// Clientes:Ficha:Red, the reduced client form, and CLIENTES:FICHA:RED:NUEVO.
#include "clients/forms/reduced_client_form.h"
#include "clients/forms/reduced_forms.h"
#include "clients/pickers/reference_pickers.h"
#include "core/frame/frame.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"

namespace resources {

namespace {

using rt::button;
using rt::entry;
using rt::prompt;

using clients::description;
using clients::look_up_button;
// Binds a multi-line box to the field its label names: the first character is dropped, so
// "?CLI:FAX" shows and edits "CLI:FAX". The label must therefore be "?" followed by the exact
// field name, and it may not be empty, because substr(1) throws on an empty view. The entries in
// the window pass label and field separately instead. No picture is set here, so unlike those
// entries a box carries no length of its own.
rt::ControlDecl text_box(const char* label, int x, int y, int w, int h) {
    return rt::control(rt::ctl::Text, label).with_use(std::string_view(label).substr(1)).at(x, y, w, h);
}

}  // namespace

// The labels are plain strings that kFichaRed repeats in its lookups, history and first_field, so
// a label renamed here has to be renamed there too; the compiler cannot notice a mismatch.
// Positions count from the window even inside the sheet and the group: the contact group covers y
// 106 to 218 and its last entry sits at 192, while the sheet ends at 224, just above the buttons
// at 230. Moving a container therefore means moving each control in it as well.
const rt::Lazy<rt::WindowDecl> CLIENTES_FICHA_RED([] { return rt::WindowDecl{
    .label = "CLIENTES_FICHA_RED",
    .title = "Ficha del Cliente",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 380,
    .height = 250,
    .controls = {
        prompt("?Prompt:Codigo", "Código:").at(8, 6, 40, 10),
        entry("?CLI:ID_CLIENTE").with_use("CLI:ID_CLIENTE").with_picture("@n-14").as_read_only().at(52, 6, 60, 10),
        prompt("?Prompt:CodigoAnt", "Código Anterior:").at(130, 6, 60, 10),
        entry("?CLI:ID_CLIENTE_EXTERNO").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14").at(194, 6, 64, 10),
        rt::sheet("?Sheet").at(4, 20, 372, 204).with({
            rt::tab("?Tab:General", "&1) General").with({
                prompt("?Prompt:Razon", "Razón Social:").at(10, 40, 80, 10),
                entry("?CLI:RAZON_SOCIAL").with_use("CLI:RAZON_SOCIAL").with_picture("@s100").at(96, 40, 270, 10),
                prompt("?Prompt:Fantasia", "Nombre de Fantasía:").at(10, 54, 80, 10),
                entry("?CLI:NOMBRE_FANTASIA").with_use("CLI:NOMBRE_FANTASIA").with_picture("@s100").at(96, 54, 270, 10),
                prompt("?Prompt:Tipo", "Tipo:").at(10, 68, 80, 10),
                entry("?CLI:ID_TIPO_CLI").with_use("CLI:ID_TIPO_CLI").with_picture("@n-7").at(96, 68, 30, 10),
                look_up_button("?LookupTipo", 128, 67),
                description("?CLIT:DESCRIPCION", 144, 68, 200),
                rt::option("?CLI:TIPO_PERSONA", "Tipo de Persona:").with_use("CLI:TIPO_PERSONA").at(10, 82, 200, 20).with({
                    rt::radio("?Radio:Humana", "&Humana").with_value("F").at(96, 88, 50, 10),
                    rt::radio("?Radio:Juridica", "&Jurídica").with_value("J").at(150, 88, 50, 10),
                }),
                rt::group("?Group:Contacto", "Contacto Principal:").at(8, 106, 360, 112).with({
                    prompt("?Prompt:Apellido", "Apellido:").at(14, 118, 80, 10),
                    entry("?CLI:APELLIDO").with_use("CLI:APELLIDO").with_picture("@s100").at(96, 118, 260, 10),
                    prompt("?Prompt:Nombre", "Nombre:").at(14, 132, 80, 10),
                    entry("?CLI:NOMBRE").with_use("CLI:NOMBRE").with_picture("@s100").at(96, 132, 260, 10),
                    prompt("?Prompt:FechaNac", "Fecha de Nacimiento:").at(14, 146, 80, 10),
                    entry("?CLI:FECHA_NAC_D").with_use("CLI:FECHA_NAC_D").with_picture("@d6").at(96, 146, 50, 10),
                    button("?Calendario", "...").with_icon("calendar.ico").at(148, 145, 12, 12),
                    clients::sex_option(14, 160, 340, 96, 64),
                    prompt("?Prompt:TipoDoc", "Tipo de Documento:").at(14, 178, 80, 10),
                    entry("?CLI:ID_TIPO_DOC").with_use("CLI:ID_TIPO_DOC").with_picture("@s3").at(96, 178, 24, 10),
                    look_up_button("?LookupDoc", 122, 177),
                    description("?DOCTIP:DESCRIPCION", 138, 178, 200),
                    prompt("?Prompt:DocNro", "Nro de Documento:").at(14, 192, 80, 10),
                    entry("?CLI:DOC_NRO").with_use("CLI:DOC_NRO").with_picture("@n-14").at(96, 192, 60, 10),
                }),
            }),
            rt::tab("?Tab:Direccion", "&2) Dirección").with({
                prompt("?Prompt:Direccion", "Direccion:").at(10, 40, 80, 10),
                entry("?CLI:DIRECCION").with_use("CLI:DIRECCION").with_picture("@s100").at(96, 40, 270, 10),
                prompt("?Prompt:Entre1", "Entre Calle 1:").at(10, 54, 80, 10),
                entry("?CLI:ENTRE_CALLE_1").with_use("CLI:ENTRE_CALLE_1").with_picture("@s35").at(96, 54, 140, 10),
                prompt("?Prompt:Entre2", "Entre Calle 2:").at(10, 68, 80, 10),
                entry("?CLI:ENTRE_CALLE_2").with_use("CLI:ENTRE_CALLE_2").with_picture("@s35").at(96, 68, 140, 10),
                prompt("?Prompt:Pais", "País:").at(10, 82, 80, 10),
                entry("?CLI:ID_PAIS").with_use("CLI:ID_PAIS").with_picture("@s3").at(96, 82, 24, 10),
                look_up_button("?LookupPais", 122, 81),
                description("?PAI:DESCRIPCION", 138, 82, 200),
                prompt("?Prompt:Provincia", "Provincia:").at(10, 96, 80, 10),
                entry("?CLI:ID_PROVINCIA").with_use("CLI:ID_PROVINCIA").with_picture("@s3").at(96, 96, 24, 10),
                look_up_button("?LookupProv", 122, 95),
                description("?PROV:DESCRIPCION", 138, 96, 200),
                prompt("?Prompt:Localidad", "Localidad:").at(10, 110, 80, 10),
                entry("?CLI:ID_LOCALIDAD").with_use("CLI:ID_LOCALIDAD").with_picture("@n5").at(96, 110, 30, 10),
                look_up_button("?LookupLoc", 128, 109),
                description("?LOC:DESCRIPCION", 144, 110, 200),
                prompt("?Prompt:Cp", "Cp:").at(10, 124, 80, 10),
                entry("?CLI:CP").with_use("CLI:CP").with_picture("@s10").at(96, 124, 50, 10),
                prompt("?Prompt:Plano", "Plano Nro.:").at(10, 138, 80, 10),
                entry("?CLI:PLANO_NRO").with_use("CLI:PLANO_NRO").with_picture("@s10").at(96, 138, 50, 10),
                prompt("?Prompt:Matriz", "Matriz:").at(156, 138, 30, 10),
                entry("?CLI:PLANO_MATRIZ").with_use("CLI:PLANO_MATRIZ").with_picture("@s10").at(190, 138, 50, 10),
                look_up_button("?Plano", 242, 137),
            }),
            rt::tab("?Tab:Telefonos", "&3) Tel / Fax / Web").with({
                prompt("?Prompt:Telefono", "Teléfono/s:").at(10, 40, 80, 10),
                text_box("?CLI:TELEFONO", 96, 40, 270, 40),
                prompt("?Prompt:Fax", "Fax/s:").at(10, 86, 80, 10),
                text_box("?CLI:FAX", 96, 86, 270, 30),
                prompt("?Prompt:Web", "Página Web:").at(10, 122, 80, 10),
                entry("?CLI:WEB").with_use("CLI:WEB").with_picture("@s253").at(96, 122, 270, 10),
                prompt("?Prompt:Movil", "Tel Movil:").at(10, 136, 80, 10),
                entry("?CLI:TEL_MOVIL").with_use("CLI:TEL_MOVIL").with_picture("@s20").at(96, 136, 90, 10),
            }),
            rt::tab("?Tab:Emails", "&4) E-mails").with({
                clients::email_group(8, 36, 360, 140),
            }),
            rt::tab("?Tab:Observaciones", "&5) Observaciones").with({
                text_box("?CLI:OBSERVACION", 10, 40, 356, 176),
            }),
        }),
        button("?EnviarMail", "&Enviar Mail").at(8, 230, 60, 14),
        button("?Aceptar", "Aceptar").with_icon("aceptar.ico").with_tip("Aceptar Operación").as_default().at(262, 230, 54, 14),
        button("?Cancelar", "Cancelar").with_icon("cancelar.ico").with_tip("Cancelar Operación").at(320, 230, 54, 14),
    },
}; });

}  // namespace resources

namespace {

using reference::lookup;

// Joins the window, the Clientes table and the shared client parts into the one description that
// FichaRed runs on. Key, actions, extra tables and the e-mail child list come from the clients
// helpers, so a change to those reaches this form as well; what is particular to this form is the
// window, the lookups, the first field and the history list. A new entry in the window also needs
// its label in history if it is to be handled like the others.
const rt::Lazy<reference::MasterDetailDesc> kFichaRed([] { return reference::MasterDetailDesc{
    .form = {.procedure = "Clientes:Ficha:Red",
             .window = &resources::CLIENTES_FICHA_RED,
             .table = &Clientes,
             .more_tables = clients::reduced_form_tables(),
             .ditto_record = reference::ditto_record<Clientes_Record>,
             .lookups = [] {
                 // This lambda is called where it stands, so lookups receives the finished vector
                 // and not a function. The vector starts with the client type and the document
                 // type. The numbers given to picker, document_lookup and place_lookups run 1, 2,
                 // 3 in list order; the last call takes one number for three buttons, so look at
                 // what it uses before numbering a further lookup.
                 std::vector<reference::LookupDesc> l{lookup("?CLI:ID_TIPO_CLI", "?LookupTipo", CLIT_PORID)
                                                          .copy("CLI:ID_TIPO_CLI", "CLIT:ID_TIPO_CLI")
                                                          .picker(1, clients::pick<Clientes_Tipos_Elegir>),
                                                      clients::document_lookup(2, "?LookupDoc")};
                 // The place lookups follow the first two entries in the order place_lookups gives
                 // them. The loop variable is a non-const reference so that std::move really moves
                 // each description; with a const one the same line would quietly copy.
                 for (reference::LookupDesc& p : clients::place_lookups(3, "?LookupPais", "?LookupProv", "?LookupLoc"))
                     l.push_back(std::move(p));
                 // Returned by value, so the description owns its lookups and nothing refers back
                 // to the lambda's local.
                 return l;
             }(),
             .new_key = clients::kNewClientKey,
             .actions = clients::kClientActions,
             .first_field = "?CLI:RAZON_SOCIAL"},
    .history = {"?CLI:RAZON_SOCIAL", "?CLI:NOMBRE_FANTASIA", "?CLI:ID_TIPO_CLI", "?CLI:TIPO_PERSONA", "?CLI:APELLIDO",
                "?CLI:NOMBRE", "?CLI:FECHA_NAC_D", "?CLI:SEXO", "?CLI:ID_TIPO_DOC", "?CLI:DOC_NRO", "?CLI:DIRECCION",
                "?CLI:ENTRE_CALLE_1", "?CLI:ENTRE_CALLE_2", "?CLI:ID_PAIS", "?CLI:ID_PROVINCIA", "?CLI:ID_LOCALIDAD",
                "?CLI:CP", "?CLI:PLANO_NRO", "?CLI:PLANO_MATRIZ", "?CLI:TELEFONO", "?CLI:FAX", "?CLI:WEB",
                "?CLI:TEL_MOVIL", "?CLI:EMAIL", "?CLI:OBSERVACION", "?CLI:ID_CLIENTE", "?CLI:ID_CLIENTE_EXTERNO"},
    .children = {clients::email_list()},
}; });

// Adds no behaviour to ReducedClientForm. It exists to tie that form to kFichaRed in a default
// constructor, which lets run_window_procedure create it by type alone, with no arguments.
class FichaRed : public clients::ReducedClientForm {
public:
    // The description lives at namespace scope and so outlasts each form built on it. The second
    // argument is left empty.
    FichaRed() : ReducedClientForm(kFichaRed, {}) {}
};

}  // namespace

// Takes no arguments and returns nothing: the client travels in the global CLI record and the
// wanted action in GlobalRequest. A caller sets both first, as CLIENTES_FICHA_RED_NUEVO does
// below.
void Clientes_Ficha_Red() { core::run_window_procedure<FichaRed>(); }

// Opens the same form to add a client. It only prepares the two globals and then hands over, so
// any change to the form itself serves both ways in.
void CLIENTES_FICHA_RED_NUEVO() {
    // Has to be a named local declared first: it then lasts until the form has returned, whereas
    // an unnamed object would end at its own semicolon.
    core::SourceProcedure frame;
    // Empties the shared client record, which may still hold the client last worked on; otherwise
    // those values could show up in the new one.
    CLI.clear();
    // Set directly before the call because Clientes_Ficha_Red sets no request itself and would run
    // with whatever value an earlier procedure left.
    GlobalRequest = InsertRecord;
    Clientes_Ficha_Red();
}
