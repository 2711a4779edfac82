// Clientes:Ficha:Red, the reduced client form, and CLIENTES:FICHA:RED:NUEVO.
#include "clients/forms/reduced_client_form.h"
#include "clients/forms/reduced_forms.h"
#include "clients/pickers/reference_pickers.h"
#include "core/frame/frame.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"
#include "reference/pickers/personal_data.h"
#include "reference/pickers/places.h"

namespace resources {

namespace {

using rt::button;
using rt::entry;
using rt::prompt;
using rt::string_ctl;

rt::ControlDecl look_up(const char* label, int x, int y) { return button(label, "...").with_icon("lookup.ico").at(x, y, 12, 12); }
rt::ControlDecl text_box(const char* label, int x, int y, int w, int h) {
    return rt::control(rt::ctl::Text, label).with_use(std::string_view(label).substr(1)).at(x, y, w, h);
}

}  // namespace

const rt::WindowDecl CLIENTES_FICHA_RED{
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
                look_up("?LookupTipo", 128, 67),
                string_ctl("?CLIT:DESCRIPCION", "").with_use("CLIT:DESCRIPCION").with_picture("@s50").at(144, 68, 200, 10),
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
                    rt::option("?CLI:SEXO", "Sexo:").with_use("CLI:SEXO").at(14, 160, 340, 14).with({
                        rt::radio("?Radio:Masculino", "Masculino").with_value("M").at(96, 162, 60, 10),
                        rt::radio("?Radio:Femenino", "Femenino").with_value("F").at(160, 162, 60, 10),
                        rt::radio("?Radio:NoEspecificado", "No Especificado").with_value("N").at(224, 162, 80, 10),
                    }),
                    prompt("?Prompt:TipoDoc", "Tipo de Documento:").at(14, 178, 80, 10),
                    entry("?CLI:ID_TIPO_DOC").with_use("CLI:ID_TIPO_DOC").with_picture("@s3").at(96, 178, 24, 10),
                    look_up("?LookupDoc", 122, 177),
                    string_ctl("?DOCTIP:DESCRIPCION", "").with_use("DOCTIP:DESCRIPCION").with_picture("@s50").at(138, 178, 200, 10),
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
                look_up("?LookupPais", 122, 81),
                string_ctl("?PAI:DESCRIPCION", "").with_use("PAI:DESCRIPCION").with_picture("@s50").at(138, 82, 200, 10),
                prompt("?Prompt:Provincia", "Provincia:").at(10, 96, 80, 10),
                entry("?CLI:ID_PROVINCIA").with_use("CLI:ID_PROVINCIA").with_picture("@s3").at(96, 96, 24, 10),
                look_up("?LookupProv", 122, 95),
                string_ctl("?PROV:DESCRIPCION", "").with_use("PROV:DESCRIPCION").with_picture("@s50").at(138, 96, 200, 10),
                prompt("?Prompt:Localidad", "Localidad:").at(10, 110, 80, 10),
                entry("?CLI:ID_LOCALIDAD").with_use("CLI:ID_LOCALIDAD").with_picture("@n5").at(96, 110, 30, 10),
                look_up("?LookupLoc", 128, 109),
                string_ctl("?LOC:DESCRIPCION", "").with_use("LOC:DESCRIPCION").with_picture("@s50").at(144, 110, 200, 10),
                prompt("?Prompt:Cp", "Cp:").at(10, 124, 80, 10),
                entry("?CLI:CP").with_use("CLI:CP").with_picture("@s10").at(96, 124, 50, 10),
                prompt("?Prompt:Plano", "Plano Nro.:").at(10, 138, 80, 10),
                entry("?CLI:PLANO_NRO").with_use("CLI:PLANO_NRO").with_picture("@s10").at(96, 138, 50, 10),
                prompt("?Prompt:Matriz", "Matriz:").at(156, 138, 30, 10),
                entry("?CLI:PLANO_MATRIZ").with_use("CLI:PLANO_MATRIZ").with_picture("@s10").at(190, 138, 50, 10),
                look_up("?Plano", 242, 137),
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
                rt::group("?Group:Emails", "Emails").at(8, 36, 360, 182).with({
                    prompt("?Prompt:Email", "Email por Defecto:").at(14, 48, 70, 10),
                    entry("?CLI:EMAIL").with_use("CLI:EMAIL").with_picture("@s255").at(88, 48, 270, 10),
                    rt::list("?ListEmails").with_format("238L(2)|M~Email~@s100@").at(14, 64, 250, 140),
                    button("?Agregar", "Agregar").at(270, 64, 50, 14),
                    button("?Cambiar", "Cambiar").at(270, 82, 50, 14),
                    button("?Borrar", "Borrar").at(270, 100, 50, 14),
                }),
            }),
            rt::tab("?Tab:Observaciones", "&5) Observaciones").with({
                text_box("?CLI:OBSERVACION", 10, 40, 356, 176),
            }),
        }),
        button("?EnviarMail", "&Enviar Mail").at(8, 230, 60, 14),
        button("?Aceptar", "Aceptar").with_icon("aceptar.ico").with_tip("Aceptar Operación").as_default().at(262, 230, 54, 14),
        button("?Cancelar", "Cancelar").with_icon("cancelar.ico").with_tip("Cancelar Operación").at(320, 230, 54, 14),
    },
};

}  // namespace resources

namespace {

using reference::lookup;

template <void (*Picker)()>
void pick(reference::RecordForm&) {
    Picker();
}

const reference::MasterDetailDesc kFichaRed{
    .form = {.procedure = "Clientes:Ficha:Red",
             .window = &resources::CLIENTES_FICHA_RED,
             .table = &Clientes,
             .more_tables = clients::reduced_form_tables(),
             .ditto_record = reference::ditto_record<Clientes_Record>,
             .lookups = {lookup("?CLI:ID_TIPO_CLI", "?LookupTipo", CLIT_PORID)
                             .copy("CLI:ID_TIPO_CLI", "CLIT:ID_TIPO_CLI")
                             .picker(1, pick<Clientes_Tipos_Elegir>),
                         lookup("?CLI:ID_TIPO_DOC", "?LookupDoc", DOCTIP_PORID)
                             .copy("CLI:ID_TIPO_DOC", "DOCTIP:ID_TIPO_DOC")
                             .picker(2, pick<Documentos_Tipos_Elegir>),
                         lookup("?CLI:ID_PAIS", "?LookupPais", PAI_PORID).copy("CLI:ID_PAIS", "PAI:ID_PAIS").picker(3, pick<Tab_Paises_Elegir>),
                         lookup("?CLI:ID_PROVINCIA", "?LookupProv", PROV_PORID)
                             .copy("CLI:ID_PAIS", "PROV:ID_PAIS")
                             .copy("CLI:ID_PROVINCIA", "PROV:ID_PROVINCIA")
                             .picker(4, pick<Tab_Provincias_Elegir>),
                         lookup("?CLI:ID_LOCALIDAD", "?LookupLoc", LOC_PORID)
                             .copy("CLI:ID_LOCALIDAD", "LOC:ID_LOCALIDAD")
                             .picker(5, pick<Tab_Localidades_Elegir>)},
             .new_key = reference::NewKey{"CLI:ID_CLIENTE", "SELECT MAX(Id_Cliente) FROM Clientes "},
             .actions = {.view = "View Record", .insert = "Agregando un Registro a Clientes",
                         .change = "Cambiando un Registro de Clientes", .zone = 1},
             .first_field = "?CLI:RAZON_SOCIAL"},
    .history = {"?CLI:RAZON_SOCIAL", "?CLI:NOMBRE_FANTASIA", "?CLI:ID_TIPO_CLI", "?CLI:TIPO_PERSONA", "?CLI:APELLIDO",
                "?CLI:NOMBRE", "?CLI:FECHA_NAC_D", "?CLI:SEXO", "?CLI:ID_TIPO_DOC", "?CLI:DOC_NRO", "?CLI:DIRECCION",
                "?CLI:ENTRE_CALLE_1", "?CLI:ENTRE_CALLE_2", "?CLI:ID_PAIS", "?CLI:ID_PROVINCIA", "?CLI:ID_LOCALIDAD",
                "?CLI:CP", "?CLI:PLANO_NRO", "?CLI:PLANO_MATRIZ", "?CLI:TELEFONO", "?CLI:FAX", "?CLI:WEB",
                "?CLI:TEL_MOVIL", "?CLI:EMAIL", "?CLI:OBSERVACION", "?CLI:ID_CLIENTE", "?CLI:ID_CLIENTE_EXTERNO"},
    .children = {clients::email_list()},
};

class FichaRed : public clients::ReducedClientForm {
public:
    FichaRed() : ReducedClientForm(kFichaRed, {}) {}
};

}  // namespace

void Clientes_Ficha_Red() { core::run_window_procedure<FichaRed>(); }

void CLIENTES_FICHA_RED_NUEVO() {
    core::SourceProcedure frame;
    CLI.clear();
    GlobalRequest = InsertRecord;
    Clientes_Ficha_Red();
}
