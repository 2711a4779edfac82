// The window of the contract record form: seven tabs, the totals and the buttons below them.
#include "contracts/contract_form/form.h"

#include <initializer_list>

#include "core/controls/placement.h"

namespace {

using rt::ControlDecl;
using namespace core::decl;

// A code with its picker button and the descriptions looked up beside it.
Controls lookup(std::string_view prompt, ControlDecl code, std::string_view button, std::initializer_list<ControlDecl> shown_beside) {
    // The controls come in the order prompt, entry, button, descriptions. Only the code is typed;
    // the descriptions are for display and depend on the record the code points to.
    Controls out = labelled(prompt, std::move(code));
    out.push_back(lookup_button(button));
    out.insert(out.end(), shown_beside);
    return out;
}

// A date with its calendar button; F3 on the entry presses the button.
Controls dated(std::string_view prompt, std::string_view use, std::string_view button, std::string_view label = {}) {
    // The entry and its button carry the same tip, kCalendarTip, and stand next to each other. The
    // label is handed on to field(); the tabs below leave it empty, as none of them has a second
    // entry for the same date.
    Controls out = labelled(prompt, field(use, "@d6", label).with_tip(contracts::form::kCalendarTip));
    out.push_back(calendar_button(button, contracts::form::kCalendarTip));
    return out;
}

// The contract's own data. join() makes one list out of the groups, in the order written here. The
// end of the period is not made with dated(), because its button, ?Rango:Hasta, has its own text
// for a range of dates. The document type, the reason for leaving and the "Facturar al titular"
// check appear again on later tabs with ":2" in their labels; both controls of a pair use one
// variable, so they edit the same value of the contract.
ControlDecl tab_general() {
    // The ampersand marks the access key of a tab: "&1) General" answers to Alt+1, while the tabs
    // numbered 3 and 7 have none.
    return rt::tab("?Tab:General", "&1) General").with(join({
        labelled("Código:", field("CONT:ID_CONTRATO", "@n-14").as_read_only()),
        {rt::check("?CONT:ACTIVO", "Activ&o").with_use("CONT:ACTIVO"),
         rt::check("?CONT:FLAG_RENOV_AUTO", "&Renovación Automática").with_use("CONT:FLAG_RENOV_AUTO"),
         rt::check("?CONT:FLAG_RENOV_MES_COMP", "Renueva &Mes Completo").with_use("CONT:FLAG_RENOV_MES_COMP"),
         rt::check("?CONT:FLAG_SISTEMA", "Registro de Sistema").with_use("CONT:FLAG_SISTEMA")},
        lookup("Tipo:", field("CONT:ID_TIPO_CON", "@n_5").as_required(), "?Lookup:Tipo", {shown("CONTIP:DESCRIPCION", "@s50")}),
        dated("Período Desde:", "CONT:FECHA_DESDE_D", "?Cal:Desde"),
        labelled("Hasta:", field("CONT:FECHA_HASTA_D", "@d6")),
        {calendar_button("?Rango:Hasta", "Rango de Fechas"),
         rt::check("?CONT:FLAG_FECHA_BLOQUEADA", "Fecha Bloqueada").with_use("CONT:FLAG_FECHA_BLOQUEADA")},
        {rt::group("?Group:Cliente", "Cliente").with(
            lookup("Cliente:", field("CONT:ID_CLIENTE", "@n_9").as_required(), "?Lookup:Cliente",
                   {shown("CLI:RAZON_SOCIAL", "@s100"), shown("CLIT:DESCRIPCION", "@s50"),
                    shown("CLI:ID_CLIENTE_EXTERNO", "@s14")}))},
        lookup("Grupo:", field("CONT:ID_GRUPO_CONT", "@s10"), "?Lookup:Grupo", {shown("CONTG:DESCRIPCION", "@s50")}),
        lookup("SubGrupo:", field("CONT:ID_SUBGRUPO_CONT", "@s10"), "?Lookup:SubGrupo", {shown("CONTSG:DESCRIPCION", "@s50")}),
        labelled("N° de Serie:", field("CONT:SERIE", "@s100")),
        labelled("Nota 1.......................:", field("CONT:NOTA1", "@s100")),
        labelled("Nota 2.......................:", field("CONT:NOTA2", "@s100")),
        lookup("Lista de Precios:", field("CONT:ID_LISTA_PRECIO", "@n_5"), "?Lookup:Lista", {shown("PROLP:DESCRIPCION", "@s50")}),
        dated("Cobrado Hasta:", "CONT:FECHA_COB_HASTA_D", "?Cal:CobHasta"),
        labelled("Importe de Bonificación:", field("CONT:IMP_BONIF", "@n-14.2")),
        labelled("Porc. de Bonificación:", field("CONT:PORC_BONIF", "@n-7.2")),
        {rt::string_ctl("?Nota:Bonif", "El campo porcentaje tiene prioridad sobre campo importe.")},
        dated("Mantener el preico hasta:", "CONT:FECHA_PRECIO_FIJO_HASTA_D", "?Cal:PrecioFijo"),
        lookup("Tipo de Cbte. a Generar:", field("CONT:ID_TIPO_CBTE", "@s4"), "?Lookup:TipoCbte", {shown("CBTT:DESCRIPCION", "@s50")}),
        lookup("Perioricidad:", field("CONT:ID_TIEMPO", "@s3"), "?Lookup:Tiempo", {shown("TUNIT:DESCRIPCION", "@s50")}),
        dated("Fecha de Alta:", "CONT:FECHA_ALTA_D", "?Cal:Alta"),
        dated("Fecha de Baja:", "CONT:FECHA_BAJA_D", "?Cal:Baja"),
        lookup("Motivo de Baja:", field("CONT:ID_MOTIVO_EST", "@n_5"), "?Lookup:Motivo", {shown("TME:DESCRIPCION", "@s50")}),
        labelled("Descripción:", field("CONT:DESCRIPCION", "@s200")),
        lookup("Cond Pago:", field("CONT:ID_COND_PAGO", "@n_5"), "?Lookup:CondPago", {shown("CBTCP:DESCRIPCION", "@s50")}),
        {rt::check("?CONT:FLAG_FACT_TITULAR", "Facturar al titular").with_use("CONT:FLAG_FACT_TITULAR")},
    }));
}

// The fifteen columns of the lines, then the icon of "No Bonif." (its field follows the column's).
constexpr const char* kLinesFormat =
    "56L(2)|M~Producto~@s14@"
    "24R(2)|M~Item~@n4@"
    "120L(2)|M~Descripción~@s150@"
    "36R(2)|M~Facturable~@n1b@"
    "36C(2)|MI~No Bonif.~@n1b@"
    "[36R(2)|M~de Cuotas~@n_5b@40R(2)|M~a Facturar~@n-14.4b@40R(2)|M~Incluida~@n-14.4b@](116)|M~Cantidad~"
    "[48R(2)|M~del Producto~@n-15.4b@48R(2)|M~Digitado~@n-15.4b@48R(2)|M~Asignado~@n-15.4@"
    "52R(2)|M~Precio C/Iva~@n-15.4@](196)|M~Precio~"
    "[80L(2)|M~del Precio~@s255@](80)|M~Fórmula~"
    "36R(2)|M~Porc. Iva~@n-8.4@"
    "120L(2)|M~Observación Factura~@s255@";

// The upper list shows the products the contract type includes, the lower one the contract's
// lines, which LinesList runs. The name ?CHILDLIST must be the one in lines_desc(), and ?Formula
// the one that TakeEvent and lock() look for; with another name the button would neither open the
// edit nor be disabled.
ControlDecl tab_productos() {
    // The columns of kLinesFormat follow those of lines_desc() one for one, so a column added to
    // one goes into the other at the same place. The number after a bracketed group is the sum of
    // its columns: 36 + 40 + 40 gives the 116 of "Cantidad", and 48 + 48 + 48 + 52 the 196 of
    // "Precio".
    return rt::tab("?Tab:Productos", "&2) Productos").with({
        rt::list("?LIST").with_format("56L(2)|M~Producto~@s14@200L(2)|M~Productos incluidos por el tipo de contrato~@s150@"),
        rt::list("?CHILDLIST").with_format(kLinesFormat),
        rt::button("?Agregar", "&Agregar"),
        rt::button("?Cambiar", "&Cambiar"),
        rt::button("?Borrar", "&Borrar"),
        rt::button("?Formula", "&Fórmula / Obs. Factura"),
    });
}

// Product, room, note and typed price are entered in LOC variables and not in the fields of a
// contract line, so typing here changes no line by itself. The teacher is different:
// CONT:ID_EMPLEADO is a field of the contract.
ControlDecl tab_producto() {
    // The price list and client descriptions already stand on the General tab. A search by label
    // needs a different label for each control, so these copies end in ":2" while their variables
    // stay the same. The check for optional timetables starts disabled: it shows the setting and
    // cannot be ticked unless it is enabled later.
    return rt::tab("?Tab:Producto", "3) Producto").with(join({
        lookup("Producto:", field("LOC:ID_PRODUCTO", "@s20"), "?Lookup:Producto", {shown("LOC:PRODUCTO_DESCRIPCION", "@s150")}),
        lookup("Sala:", field("LOC:ID_PROD_FAMILIA_SALA", "@n_9"), "?Lookup:Sala", {shown("LOC:SALADESCRIPCION", "@s50")}),
        {rt::button("?SelectHorarios", "Selección Horarios"),
         rt::list("?HORARIOS").with_format(
             "40L(2)|M~Día~@s20@60L(2)|M~Descripción~@s20@120L(2)|M~Descrip.Horario~@s200@28R(2)|M~Cupo~@n_5@"
             "30R(2)|M~Desde~@t1@30R(2)|M~Hasta~@t1@40R(2)|M~Código de Horario ~@n_9@")},
        labelled("Obs. para la Factura:", rt::control(rt::ctl::Text, "?LOC:OBSERVA_FACT").with_use("LOC:OBSERVA_FACT")),
        labelled("Precio Con Iva:", shown("LOC:PRECIOCONIVA", "@n-15.4")),
        labelled("Precio:", shown("LOC:PRECIO", "@n-15.4")),
        labelled("Cant Horarios:", shown("LOC:CANT_HORARIOS", "@n_5")),
        lookup("Profesor:", field("CONT:ID_EMPLEADO", "@n_9", "?CONT:ID_EMPLEADO"), "?Lookup:Profesor",
               {shown("EMPL:APELLIDO_NOMBRE", "@s100")}),
        labelled("Precio Digitado:", field("LOC:PRECIO_DIGITADO", "@n-14.2")),
        {shown("PROLP:DESCRIPCION", "@s50", "?PROLP:DESCRIPCION:2"), shown("CLI:RAZON_SOCIAL", "@s100", "?CLI:RAZON_SOCIAL:2"),
         shown("CLIT:DESCRIPCION", "@s50", "?CLIT:DESCRIPCION:2"), shown("CLI:ID_CLIENTE_EXTERNO", "@s14", "?CLI:ID_CLIENTE_EXTERNO:2")},
        labelled("Edad:", shown("LOC:EDAD", "@n_3")),
        {rt::check("?LOC:HORARIOS_OPCIONAL", "Horarios Opcionales").with_use("LOC:HORARIOS_OPCIONAL").as_disabled()},
    }));
}

// CONT:OBSERVA_FACT is the invoice note of the whole contract. A line has its own in
// CONTP:OBSERVA_FACT, reached through the formula button of the lines tab, and a change to one
// does not touch the other. Both entries here are text boxes without a picture, which is why they
// are made with rt::control and not with field().
ControlDecl tab_observaciones() {
    return rt::tab("?Tab:Observaciones", "&4) Observaciones").with(join({
        labelled("&Observación:", rt::control(rt::ctl::Text, "?CONT:OBSERVACION").with_use("CONT:OBSERVACION")),
        labelled("O&bservación para la Factura / Remito:",
                 rt::control(rt::ctl::Text, "?CONT:OBSERVA_FACT").with_use("CONT:OBSERVA_FACT")),
    }));
}

// Card, bank and account are codes with their descriptions beside them. The number after
// "Dígitos:" belongs to the card's record, so it changes with the card chosen and cannot be typed
// here.
ControlDecl tab_debito() {
    // The whole group of the document type takes the ":2" suffix, its button and description
    // included: ?Lookup:TipoCbte:2 and ?Lookup:TipoCbte are separate buttons, and code that
    // handles one has to handle the other.
    return rt::tab("?Tab:Debito", "&5) Débito Automático").with(join({
        lookup("Tarjeta:", field("CONT:ID_TARJETA", "@s10"), "?Lookup:Tarjeta", {shown("TAR:DESCRIPCION", "@s50")}),
        labelled("Dígitos:", shown("TAR:FLAG_VALIDA_LONG", "@n_3")),
        lookup("Banco:", field("CONT:ID_BANCO", "@n_9"), "?Lookup:Banco", {shown("BAN:DESCRIPCION", "@s50")}),
        labelled("Tarjeta N° / CBU:", field("CONT:TAR_NRO", "@s25")),
        labelled("Nombre y Apellido del Titular:", field("CONT:TAR_TITULAR", "@s50")),
        dated("Fecha Vencimiento:", "CONT:TAR_FECHA_VENCE_D", "?Cal:Vence"),
        lookup("Cuenta Personal:", field("CONT:ID_CTA_BANCO", "@n_9"), "?Lookup:Cuenta",
               {shown("BCTA:CUENTA_NRO", "@s25"), shown("BCTA:DESCRIPCION", "@s50")}),
        {rt::button("?MedioPago", "Selección Medio de Pago existente"),
         rt::check("?CONT:FLAG_FACT_TITULAR:2", "Facturar al titular").with_use("CONT:FLAG_FACT_TITULAR")},
        lookup("Tipo de Cbte. a Generar:", field("CONT:ID_TIPO_CBTE", "@s4", "?CONT:ID_TIPO_CBTE:2"), "?Lookup:TipoCbte:2",
               {shown("CBTT:DESCRIPCION", "@s50", "?CBTT:DESCRIPCION:2")}),
        {rt::button("?EditarNro", "Editar N°")},
    }));
}

// The three buttons for adding, changing and deleting stand after the list of timetables in the
// declaration and name it in their labels. The controls are given directly, without join(),
// because none of them comes as a group with a prompt.
ControlDecl tab_programacion() {
    // Group widths are sums here too: seven days of 12 give 84, two times of 30 give 60, and 20 +
    // 80 gives 100. The two times have no heading of their own and stand under "Horario", the
    // heading of their group.
    return rt::tab("?Tab:Programacion", "&6) Programación").with({
        rt::list("?ListProgramas").with_format(
            "40R(2)|M~Contrato~@n_9@56L(2)|M~Código~@s14@24R(2)|M~Item~@n_4@120L(2)|M~Descripcion~@s150@"
            "20L(2)|M~Tipo~@s1@28R(2)|M~Cant.~@n_5@36R(2)|M~Duración~@n_7@120L(2)|M~Observación~@s255@"),
        rt::list("?ListHorariosProg").with_format(
            "24R(2)|M~Item~@n_4@40L(2)|M~Recurso~@s10@80L(2)|M@s50@"
            "[12C|M~L~@n1b@12C|M~M~@n1b@12C|M~X~@n1b@12C|M~J~@n1b@12C|M~V~@n1b@12C|M~S~@n1b@12C|M~D~@n1b@](84)|M~Dias de Preferencia~"
            "[30R(2)|M@t1@30R(2)|M@t1@](60)|M~Horario~[20R(2)|M@n3@80L(2)|M@s50@](100)|M~Tramo del Mes~"
            "120L(2)|M~Nota~@s255@"),
        rt::button("?AgregarHorarios", "Agregar Horarios"),
        rt::button("?CambiarHorarios", "Cambiar Horarios"),
        rt::button("?BorrarHorarios", "Borrar Horarios"),
        rt::list("?ListProgramados").with_format("56L(2)|M~Producto~@s14@120L(2)|M@s150@40C(2)|M~Programado~@s2@"),
    });
}

// prepare_save treats the two leaving dates differently. CONT:FECHA_BAJA_D, on the General tab,
// makes the contract inactive at the save; CONT:FECHA_BAJA_PROG_D, entered here, leaves ACTIVO
// alone and on a change records the current user, if no user is recorded yet. The reason is the
// same field as on the General tab, so choosing one here replaces the one there.
ControlDecl tab_baja() {
    return rt::tab("?Tab:Baja", "7) Programación de Baja").with(join({
        {rt::string_ctl("?Texto:Baja", "Esta fecha permite programar la baja del Cliente a partir de la fecha seleccionada.")},
        dated("Fecha Baja Programada:", "CONT:FECHA_BAJA_PROG_D", "?Cal:BajaProg"),
        lookup("Motivo de Baja:", field("CONT:ID_MOTIVO_EST", "@n_5", "?CONT:ID_MOTIVO_EST:2"), "?Lookup:Motivo:2",
               {shown("TME:DESCRIPCION", "@s50", "?TME:DESCRIPCION:2")}),
    }));
}

}  // namespace

namespace resources {

// The lambda builds the declaration when the window is first needed, not at program start. The
// totals and buttons stand outside the sheet, so they stay in view whichever tab is open. Aceptar
// is the default button, the one Enter presses.
const rt::Lazy<rt::WindowDecl> CONTRATOS_FICHA([] { return core::placed_form("CONTRATOS$FICHA", "Ficha del Contrato", join({
        {rt::sheet("?CurrentTab").with({tab_general(), tab_productos(), tab_producto(), tab_observaciones(), tab_debito(),
                                        tab_programacion(), tab_baja()})},
        labelled("Total C/Iva:", shown("LOC:TOTALCONIVA", "@n-15.2")),
        labelled("Total C/Desc.:", shown("LOC:TOTALCONDESC", "@n-15.2")),
        {rt::button("?DatosAdicionales", "Datos Adicionales"),
         rt::button("?Aceptar", "Aceptar").with_icon("aceptar.ico").as_default(),
         rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico")},
    }), 640); });

}  // namespace resources
