// The window of the client record form: the header, thirteen tabs (four identity tabs on the
// first), the nine lists and the buttons below the sheet, in the order the handlers number them.
#include "clients/client_form/form.h"

#include "core/controls/placement.h"

#include <initializer_list>

namespace {

using rt::ControlDecl;
using namespace core::decl;

// A code with its picker button and the looked-up description beside it.
Controls lookup(std::string_view prompt, std::string_view use, std::string_view picture, std::string_view button,
                std::string_view description, std::string_view entry_label = {}, std::string_view shown_label = {}) {
    // The prompt's label is made from the entry's. With no entry_label, CLI:ID_COBRADOR gives
    // ?Prompt:CLI:ID_COBRADOR; with one, its leading "?" is dropped so that it does not end up in
    // the middle. The controls join the window in the order prompt, entry, button, description. A
    // shown_label is needed where the same description variable is placed a second time.
    return {rt::prompt("?Prompt:" + std::string(entry_label.empty() ? use : entry_label.substr(1)), prompt),
            field(use, picture, entry_label), lookup_button(button), shown(description, "@s50", shown_label)};
}

// An empty label leaves the naming to field(), which goes by the variable, so CLI:CUIT is reached
// as ?CLI:CUIT. A date that is placed again elsewhere needs a label of its own.
ControlDecl date_field(std::string_view use, std::string_view label = {}) { return field(use, "@d6", label); }

// The document type and number of one identity tab: the number entry and the passport entry
// share the place, one of them hidden by the type's alphanumeric flag.
Controls document(int copy, std::string_view button) {
    // Copy 1 keeps the plain labels and copy 3 gets ":3" on each of them, so the four tabs hold
    // distinct controls over the same variables. The number passed must be one that no other copy
    // uses.
    const std::string n = copy == 1 ? "" : ":" + std::to_string(copy);
    // Typing on one tab changes what the other copies are bound to, since they share the CLI and
    // DOCTIP variables. The alphanumeric check is disabled, so the person sees the flag of the
    // type but cannot change it here. The number entry starts visible and the passport entry
    // hidden. Keep those two together and in this order: placed() recognises the pair by DOC_NRO
    // coming before PASAP_NRO.
    return {rt::prompt("?Prompt:TipoDoc" + n, "Tipo Doc.:"),
            field("CLI:ID_TIPO_DOC", "@s3", "?CLI:ID_TIPO_DOC" + n),
            lookup_button(button),
            shown("DOCTIP:DESCRIPCION", "@s50", "?DOCTIP:DESCRIPCION" + n),
            rt::check("?DOCTIP:FLAG_ALFA" + n, "Alfanumérico").with_use("DOCTIP:FLAG_ALFA").as_disabled(),
            rt::prompt("?Prompt:DocNro" + n, "Nro. Doc.:"),
            field("CLI:DOC_NRO", "@n_11", "?CLI:DOC_NRO" + n),
            field("CLI:PASAP_NRO", "@s50", "?CLI:PASAP_NRO" + n).as_hidden()};
}

// Called with copies 1, 3 and 4. Number 2 is taken: tab_persona() declares ?CLI:APELLIDO:2 and
// ?CLI:NOMBRE:2 by itself, without this group, and the import tests look the names up under those
// labels.
Controls main_contact(int copy) {
    const std::string n = copy == 1 ? "" : ":" + std::to_string(copy);
    return {rt::group("?Group:Contacto" + n, "Contacto Principal").with({
        rt::prompt("?Prompt:Apellido" + n, "Apellido:"), field("CLI:APELLIDO", "@s100", "?CLI:APELLIDO" + n),
        rt::prompt("?Prompt:Nombre" + n, "Nombre:"), field("CLI:NOMBRE", "@s100", "?CLI:NOMBRE" + n)})};
}

// The stored letters M, F, X and N do not depend on short_texts, which changes only the wording,
// so both copies read and write CLI:SEXO alike. The suffix goes after the radio's own number: the
// first radio of copy 2 is ?CLI:SEXO:Radio1:2.
ControlDecl sex_option(int copy, bool short_texts) {
    const std::string n = copy == 1 ? "" : ":" + std::to_string(copy);
    return rt::option("?CLI:SEXO" + n, short_texts ? "Sexo:" : "Sexo").with_use("CLI:SEXO").with({
        rt::radio("?CLI:SEXO:Radio1" + n, short_texts ? "Masc." : "Masculino").with_value("M"),
        rt::radio("?CLI:SEXO:Radio2" + n, short_texts ? "Fem." : "Femenino").with_value("F"),
        rt::radio("?CLI:SEXO:Radio3" + n, "No Binario").with_value("X"),
        rt::radio("?CLI:SEXO:Radio4" + n, short_texts ? "No Especif" : "No Especif.").with_value("N")});
}

ControlDecl tab_empresa() {
    // join() strings lists of controls together. labelled(), main_contact() and document() already
    // return lists; a single control, such as the sex option or the market option, has to be
    // wrapped in braces to become a list of one.
    return rt::tab("?TAB:EMPRESA", "Datos de &Empresa").with(join({
        labelled("Razón Social:", field("CLI:RAZON_SOCIAL", "@s100")),
        labelled("Nom. Fantasía:", field("CLI:NOMBRE_FANTASIA", "@s100")),
        main_contact(1),
        {sex_option(1, false)},
        document(1, "?ELEGIRDOCEMP"),
        {rt::option("?CLI:MERCADO", "Mercado:").with_use("CLI:MERCADO").with({
            rt::radio("?CLI:MERCADO:Radio1", "Interno").with_value("I"),
            rt::radio("?CLI:MERCADO:Radio2", "Externo").with_value("E"),
            rt::radio("?CLI:MERCADO:Radio3", "Ambos").with_value("A")})},
    }));
}

// A person's data goes into the same record fields as a company's: CLI:RAZON_SOCIAL is
// Nombre.Mostrar here and Razón Social on the company tab, and CLI:NOMBRE_FANTASIA serves as
// Apodo. A change to the handling of either field therefore reaches all the identity tabs. The age
// comes from LOC:EDAD and is placed with shown(), unlike the birth date beside it, which is an
// entry with a calendar button.
ControlDecl tab_persona() {
    return rt::tab("?TAB:PERSONA", "Datos de &Persona").with(join({
        labelled("Apellido:", field("CLI:APELLIDO", "@s100", "?CLI:APELLIDO:2")),
        labelled("Nombre:", field("CLI:NOMBRE", "@s100", "?CLI:NOMBRE:2")),
        labelled("Nombre.Mostrar:", field("CLI:RAZON_SOCIAL", "@s100", "?CLI:RAZON_SOCIAL:2")),
        labelled("Apodo:", field("CLI:NOMBRE_FANTASIA", "@s100", "?CLI:NOMBRE_FANTASIA:2")),
        labelled("Edad:", shown("LOC:EDAD", "@n3", "?LOC:EDAD")),
        labelled("Fecha Nac.:", date_field("CLI:FECHA_NAC_D")),
        {calendar_button("?CALE:FNACI")},
        {sex_option(2, true)},
        document(2, "?CALLLOOKUP:DOC"),
        lookup("Nacionalidad:", "CLI:ID_NACIONALIDAD", "@s3", "?CALLLOOKUP:26", "NAC:DESCRIPCION"),
        lookup("Relación:", "CLI:ID_CLI_RELAC", "@n_5", "?CALLLOOKUP:27", "CREL:DESCRIPCION"),
        {rt::option("?CLI:ESTADO_CIVIL", "Estado Civil").with_use("CLI:ESTADO_CIVIL").with({
            rt::radio("?CLI:ESTADO_CIVIL:Radio1", "Soltero").with_value("S"),
            rt::radio("?CLI:ESTADO_CIVIL:Radio2", "Casado").with_value("C"),
            rt::radio("?CLI:ESTADO_CIVIL:Radio3", "Divorciado").with_value("D"),
            rt::radio("?CLI:ESTADO_CIVIL:Radio4", "Viudo").with_value("V"),
            rt::radio("?CLI:ESTADO_CIVIL:Radio5", "Union de Hecho").with_value("U"),
            rt::radio("?CLI:ESTADO_CIVIL:Radio6", "No Especificado").with_value("")})},
    }));
}

// The number in a label counts the appearances of that field, not the position of the tab.
// RAZON_SOCIAL is at its third here, but ID_CLIENTE_EXTERNO is only at its second, after the one
// in the window's header, and FECHA_APORTE_D is at its first and keeps the plain label.
ControlDecl tab_embarcacion() {
    return rt::tab("?TAB:EMBARCACION", "Datos de la Embarcacion ").with(join({
        labelled("Nombre:", field("CLI:RAZON_SOCIAL", "@s100", "?CLI:RAZON_SOCIAL:3")),
        labelled("Rey:", field("CLI:ID_CLIENTE_EXTERNO", "@s14", "?CLI:ID_CLIENTE_EXTERNO:2")),
        labelled("Matrícula:", field("CLI:NOMBRE_FANTASIA", "@s100", "?CLI:NOMBRE_FANTASIA:3")),
        labelled("Fecha Mat.:", date_field("CLI:FECHA_APORTE_D")),
        {calendar_button("?CALENDARIO:5")},
        main_contact(3),
        document(3, "?ELEGIRDOCEMB"),
    }));
}

// Mirrors the vessel tab entry by entry, with the next number for each field: RAZON_SOCIAL:4,
// ID_CLIENTE_EXTERNO:3 and FECHA_APORTE_D:2. When a field is added to both tabs, look for its next
// free number across the whole window, header included, rather than copying the number of its
// neighbour.
ControlDecl tab_inmueble() {
    return rt::tab("?TAB:INMUEBLE", "Datos del Inmueble").with(join({
        labelled("Nombre:", field("CLI:RAZON_SOCIAL", "@s100", "?CLI:RAZON_SOCIAL:4")),
        labelled("Lote/Pertida:", field("CLI:ID_CLIENTE_EXTERNO", "@s14", "?CLI:ID_CLIENTE_EXTERNO:3")),
        labelled("Matrícula:", field("CLI:NOMBRE_FANTASIA", "@s100", "?CLI:NOMBRE_FANTASIA:4")),
        labelled("Fecha Mat.:", date_field("CLI:FECHA_APORTE_D", "?CLI:FECHA_APORTE_D:2")),
        {calendar_button("?CALENDARIO:INM")},
        main_contact(4),
        document(4, "?ELEGIRDOCINM"),
    }));
}

// The identity tabs sit in a sheet of their own inside this tab, in the same order as the four
// TIPO_PERSONA radios of the header: J, F, E and I. The pictures of the reference and group
// entries, @n-11, are the same, as both hold the code of another client.
ControlDecl tab_general() {
    // Names of other clients come through separate prefixes, CLI2 for the reference client and
    // CLI3 for the group client. Reading either through CLI would put it over the client being
    // edited. The strings about the credential and the fingerprint start hidden. The leaving-date
    // group needs a join() of its own because it mixes single controls with the list that lookup()
    // returns.
    return rt::tab("?TAB:GENERAL", "&1 - General").with(join({
        {rt::sheet("?SHEET:IDENTIDAD").with({tab_empresa(), tab_persona(), tab_embarcacion(), tab_inmueble()})},
        {rt::prompt("?Prompt:CLI:ID_CLIENTE_REF", "Cliente de Referencia:"),
         field("CLI:ID_CLIENTE_REF", "@n-11"), lookup_button("?CALLLOOKUP:CLIREF"),
         shown("CLI2:RAZON_SOCIAL", "@s100"), shown("CLI2:ID_CLIENTE_EXTERNO", "@s14")},
        {rt::group("?GROUP:ALTA", "Fecha Alta:").with({
            date_field("CLI:FECHA_ALTA_D"), field("CLI:FECHA_ALTA_T", "@t4"), calendar_button("?CALENDARIO:2")})},
        {rt::group("?GROUP:BAJA", "F. Baja:").with(join({
            {date_field("CLI:FECHA_BAJA_D"), field("CLI:FECHA_BAJA_T", "@t4"), calendar_button("?CALENDARIO:3")},
            lookup("Motivo Baja:", "CLI:ID_MOTIVO_EST", "@n_5", "?CALLLOOKUP:MOT_EST", "TME:DESCRIPCION")}))},
        {rt::control(rt::ctl::Image, "?FOTOIMAGE"),
         rt::button("?AMPLIARFOTO", "Ampliar Foto"),
         rt::button("?TOMARFOTO", "Tomar / Editar Foto"),
         field("CLI:FOTO", "@s254"),
         rt::button("?BOTON:BIOMETRICOS", "Datos Biométricos"),
         rt::prompt("?Prompt:TomadaEl", "Tomada el:"), shown("CLIFOT:FECHA_D", "@d6"),
         rt::string_ctl("?CREDENCIAL", "Credencial Registrada").as_hidden(),
         rt::string_ctl("?HUELLA", "Huella Dactilar").as_hidden(),
         rt::button("?COPIARDATOS", "Copiar Datos del Cliente de Referencia")
             .with_tip("Copia datos de: Vendedor, Zona, Transporte, Promotor, Cond. de Vta. Cta. Contable, Concepto "
                       "de Caja, Condición de Pago, Telefonos, Fax, Tel. Móvil y Email."),
         rt::button("?BCONTRATOS", "C&ontratos"),
         rt::button("?VENTASHIST", "Historial de Ventas"),
         rt::button("?CUOTASHIST", "Historial de Cuotas / Abonos"),
         rt::button("?DOCSCAN", "&Escanear Documento"),
         rt::button("?ELIMINARCLIREF", "Eliminar Cliente Referencia")},
        {rt::group("?GROUP:GRUPO", "Cliente Grupo:").with({
            field("CLI:ID_CLIENTE_GRUPO", "@n-11"), lookup_button("?CALLLOOKUP:CLIGRUPO"),
            shown("CLI3:RAZON_SOCIAL", "@s100"), shown("CLI3:ID_CLIENTE_EXTERNO", "@s14")})},
    }));
}

// The main or the collection address; `cob` names the collection set of fields and buttons.
Controls address(bool cob) {
    const std::string s = cob ? "_COB" : "";
    // f("NRO") gives CLI:NRO for the main address and CLI:NRO_COB for the collection one. It
    // returns a string by value where lookup() takes a view; that temporary lasts until the end of
    // the whole return statement, so the view is still good while the control is being built.
    auto f = [&](std::string_view name) { return "CLI:" + std::string(name) + s; };
    // Names that do not follow the suffix rule are spelled out for both sets:
    // CLI:CALLE_COB_DESCRIP has it in the middle, the picker buttons have names of their own, and
    // for the matriz entry it is the main one that is labelled ":2". The descriptions use
    // different prefixes, such as LOC and LOC2 or PAI and PAI2, so the two addresses can show
    // different places at once. The street group starts hidden, directly after Dirección, whose
    // place it takes under the rules of placed().
    return join({
        labelled("Dirección:", field(f("DIRECCION"), "@s100")),
        {rt::group(cob ? "?GROUP:CALLE_COB" : "?GROUP:CALLE", "").as_hidden().with({
            rt::prompt(cob ? "?Prompt:CalleCob" : "?Prompt:Calle", "Calle:"),
            field(cob ? "CLI:CALLE_COB_DESCRIP" : "CLI:CALLE_DESCRIP", "@s100"),
            rt::prompt(cob ? "?Prompt:NroCob" : "?Prompt:Nro", "N°.:"), field(f("NRO"), "@n_7"),
            rt::prompt(cob ? "?Prompt:DeptoCob" : "?Prompt:Depto", "Depto.:"), field(f("DEPTO"), "@s10")})},
        lookup("Localidad:", f("ID_LOCALIDAD"), "@n_7", cob ? "?ELELOCCOB" : "?CALLLOOKUP:4",
               cob ? "LOC2:DESCRIPCION" : "LOC:DESCRIPCION"),
        lookup("Provincia:", f("ID_PROVINCIA"), "@s3", cob ? "?ELEPROCOB" : "?CALLLOOKUP:3",
               cob ? "TPROV2:DESCRIPCION" : "PROV:DESCRIPCION"),
        lookup("País:", f("ID_PAIS"), "@s3", cob ? "?ELEPAICOB" : "?CALLLOOKUP:2",
               cob ? "PAI2:DESCRIPCION" : "PAI:DESCRIPCION"),
        labelled("Cp:", field(f("CP"), "@s10")),
        {rt::button(cob ? "?BCP:2" : "?BCP", "").with_icon("web.ico")},
        labelled("Plano Nro.:", field(f("PLANO_NRO"), "@s10")),
        labelled("Matriz:", field(cob ? "CLI:PLANO_MATRIZ_COB" : "CLI:PLANO_MATRIZ", "@s10",
                                  cob ? "?CLI:PLANO_MATRIZ_COB" : "?CLI:PLANO_MATRIZ:2")),
        {lookup_button(cob ? "?ELEGIRPLANOCOB" : "?ELEGIRPLANO")},
        labelled("Entre Calle:", field(f("ENTRE_CALLE_1"), "@s35")),
        {field(f("ENTRE_CALLE_2"), "@s35")},
    });
}

ControlDecl tab_domicilios() {
    // Both sets of address controls stand on this tab together, so a control added to address()
    // must get a label that depends on cob; a fixed label would appear twice in the window.
    return rt::tab("?TAB:DOMICILIOS", "&2) Domicilios").with(join({
        {rt::group("?GROUP:DOMICILIO", "Domicilio Principal").with(address(false))},
        {rt::group("?GROUP:DOMICILIO_COB", "Domicilio de Cobranza").with(address(true))},
        {rt::button("?COPIARDOM", "Copiar Datos del Domicilio por Defecto del Cliente de Referencia"),
         rt::button("?COPIARDOMSUC", "Copiar Datos de las Sucursales del Cliente de Referencia")},
        lookup("Tipo Dom Nro COT ARBA:", "CLI:ID_AR_ARBA_COT_TIPO_DOM_NRO", "@s5", "?CALLLOOKUP:COTARBA",
               "AACRDN:DESCRIPCION"),
        {rt::check("?CLI:FLAG_FAC_DIR_CLI", "Emitir la factura siempre a la dirección principal ")
             .with_use("CLI:FLAG_FAC_DIR_CLI")},
    }));
}

// The CUIT picture holds eleven digits in groups of two, eight and one: a stored 20123456786 shows
// as 20-12345678-6, and typing it with the dashes stores the digits alone. A stored value that
// already has dashes is kept as it is while untouched. window_test.cpp checks these cases.
ControlDecl tab_configuracion() {
    // Both price lookups show PROLP:DESCRIPCION, so the second one passes ?PROLP:DESCRIPCION:2;
    // the empty braces before it leave the entry's label at its default. The two account lines are
    // written out because lookup() gives exactly one description, at @s50: the first account shows
    // a number and a name, the second a number at @s30. Their prompts carry the labels lookup()
    // would have made.
    return rt::tab("?TAB:CONFIGURACION", "&3 - Configuración").with(join({
        {rt::group("?GROUP:IMPOSITIVO", "Datos Impositivos").with(join({
            lookup("Categoria de Iva:", "CLI:ID_IVA", "@s3", "?CALLLOOKUP:8", "IVA:DESCRIPCION"),
            labelled("CUIT / CUIL:", field("CLI:CUIT", "@P##-########-#P")),
            labelled("Fecha Vto. Tributario:", date_field("CLI:FECHA_VEN_TRIB_D")),
            {calendar_button("?CALENDARIO:4")},
            labelled("Cód. de Autorización Tributaria:", field("CLI:COD_AUTORIZ_TRIB", "@s30")),
            labelled("Ingresos Brutos:", field("CLI:INGRESOS_BRUTOS", "@s20")),
            labelled("Cód.Tributario Externo:", field("CLI:CTE", "@s50")),
            {rt::check("?CLI:FLAG_ANMAT", "Inscripto en ANMAT").with_use("CLI:FLAG_ANMAT")},
            labelled("GLN / N°. Inscripción ANMAT:", field("CLI:NRO_ANMAT", "@s25")),
            labelled("Código de Evento ANMAT:", field("CLI:ID_ANMAT", "@n_5")),
            lookup("Unidad de Negocio:", "CLI:ID_UNID_NEGOCIO", "@s10", "?CALLLOOKUP:28", "UN:DESCRIPCION"),
            {rt::button("?BUTTON1", "Actualizar el Nro. de Cuit en Cbtes.")},
        }))},
        {rt::group("?GROUP:VENTAS", "Datos de Venta").with(join({
            lookup("Vendedor:", "CLI:ID_VENDEDOR", "@s10", "?CALLLOOKUP:5", "VEN:DESCRIPCION"),
            lookup("Lista de Precio:", "CLI:ID_LISTA_PRECIO", "@n_5", "?CALLLOOKUP:11", "PROLP:DESCRIPCION"),
            lookup("Lista Pcio Especiales:", "CLI:ID_PRECIO_ESPECIAL", "@n_5", "?CALLLOOKUP:PRECIO_ESPECIAL",
                   "PROLP:DESCRIPCION", {}, "?PROLP:DESCRIPCION:2"),
            lookup("Zona:", "CLI:ID_ZONA", "@s5", "?CALLLOOKUP:9", "TZON:DESCRIPCION"),
            lookup("Tipo de Cliente:", "CLI:ID_TIPO_CLI", "@n_5", "?CALLLOOKUP:15", "CLIT:DESCRIPCION"),
            lookup("Estado:", "CLI:ID_ESTADO_CLIENTE", "@n_5", "?CALLLOOKUP:6", "CLIEST:DESCRIPCION"),
            lookup("Transporte:", "CLI:ID_TRANSPORTE", "@n_9", "?CALLLOOKUP:12", "PROVE:RAZON_SOCIAL"),
            lookup("Promotor / Promo.:", "CLI:ID_PROMOTOR", "@s10", "?CALLLOOKUP:23", "CLIPR:DESCRIPCION"),
            lookup("Condición de Venta:", "CLI:ID_COND_VTA", "@s10", "?CALLLOOKUP:24", "CBTCV:DESCRIPCION"),
            lookup("Puerto:", "CLI:ID_PUERTO", "@s3", "?CALLLOOKUP:25", "TTP:DESCRIPCION"),
        }))},
        {rt::group("?GROUP:CUENTAS", "Cuentas").with(join({
            lookup("Cuenta Bancaria:", "CLI:ID_CTA_BANCO", "@n_5", "?CALLLOOKUP:10", "BCTA:DESCRIPCION"),
            {rt::prompt("?Prompt:CLI:ID_ALIAS_CTA_CONT_VENTA", "Cta.Contable (Activo):"),
             field("CLI:ID_ALIAS_CTA_CONT_VENTA", "@s20"), lookup_button("?ELEGIRCTA"),
             shown("CTACONT:NRO_CTA_CONTABLE", "@s30"), shown("CTACONT:DESCRIPCION", "@s50")},
            {rt::prompt("?Prompt:CLI:ID_ALIAS_CTA_CONT_VENTA_DOL", "Cta.Cont.Mon.Extranj.:"),
             field("CLI:ID_ALIAS_CTA_CONT_VENTA_DOL", "@s20"), lookup_button("?BUTTON58"),
             shown("CTACONT2:NRO_CTA_CONTABLE", "@s30")},
            lookup("Concepto Caja:", "CLI:ID_CONCEPTO", "@n_5", "?CALLLOOKUP:7", "CON:DESCRIPCION"),
            lookup("Condición Pago:", "CLI:ID_COND_PAGO", "@n_5", "?CALLLOOKUP:14", "CBTCP:DESCRIPCION"),
            lookup("Centro Costo / Benef.:", "CLI:ID_CENTRO_COSTO", "@s10", "?CALLLOOKUP:22", "CCOS:DESCRIPCION"),
            labelled("Bonificación:", field("CLI:BONIF", "@n-7.2")),
            {rt::prompt("?Prompt:Porcentaje", "%")},
            lookup("Depósito Físico:", "CLI:ID_DEP_FISICO", "@s3", "?CALLLOOKUP:17", "DEPFIS:DESCRIPCION"),
            lookup("Depósito Lógico:", "CLI:ID_DEP_LOGICO", "@s3", "?CALLLOOKUP:18", "DEPLOG:DESCRIPCION"),
        }))},
        {rt::group("?GROUP:CREDITO", "Límite de Crédito:").with(join({
            labelled("En Cuenta Corriente.:", field("CLI:CRED_CTACTE", "@n-17.2")),
            labelled("En Cheques Propios:", field("CLI:CRED_CHEPRO", "@n-17.2")),
            labelled("En Cheques de Terceros:", field("CLI:CRED_CHETER", "@n-17.2")),
        }))},
    }));
}

// A child list with its three buttons.
Controls child_list(std::string_view list, std::string_view format, std::string_view insert,
                    std::string_view change, std::string_view remove, std::string_view insert_text = "&Agregar",
                    std::string_view change_text = "&Cambiar", std::string_view remove_text = "&Borrar") {
    // The three button labels are passed in full, not derived from the list's, because their
    // numbers need not agree. Mind the order insert, change, remove: all the parameters are plain
    // string views, so two swapped labels would still build and leave a button with the text of
    // another. The "&" in the default texts marks the access key.
    return {rt::list(list).with_format(format), rt::button(insert, insert_text), rt::button(change, change_text),
            rt::button(remove, remove_text)};
}

ControlDecl tab_telefonos() {
    // The mobile picture does not force one shape: window_test.cpp stores and gets back
    // +5491155550000, 1155550000 and the spaced +54 9 11 2222 22222 unchanged. The last of these
    // is the example in the ?FORMATOMOVIL hint, which the test types as a person would, so hint
    // and test belong together.
    const ControlDecl telefonos = rt::tab("?TAB:TELEFONOS", "&Telefonos").with(join({
        labelled("Teléfono Móvil:", field("CLI:TEL_MOVIL", "@P+xxxxxxxxxxxxxxxPB")),
        {rt::check("?CLI:FLAG_TEL_MOVIL_VERIF", "Tel. Móvil Verificado").with_use("CLI:FLAG_TEL_MOVIL_VERIF"),
         rt::check("?CLI:FLAG_COMUNIC_SMS", "Desea Recibir Comunicaciones vía SMS/WAPP").with_use("CLI:FLAG_COMUNIC_SMS"),
         rt::string_ctl("?FORMATOMOVIL",
                        "Formato: +Pais 9 área (n° movil sin el 15) ej.  +54 9 11 2222 22222 (donde 11 es el cod. de "
                        "área y  2222 22222 es el nro de celular sin el 15)")},
        labelled("Otros Teléfonos:", rt::control(rt::ctl::Text, "?CLI:TELEFONO").with_use("CLI:TELEFONO").with_picture("@s900")),
        labelled("Números de Fax:", rt::control(rt::ctl::Text, "?CLI:FAX").with_use("CLI:FAX").with_picture("@s500")),
        {rt::button("?VERIFICARMOVILSMS", " Verificar N° de Móvil x SMS"),
         rt::button("?VERIFICARMOVILWAPP", " Verificar N° de Móvil x WhatsApp"),
         rt::button("?SMSENVIAR", "Enviar SMS"), rt::button("?WAPPENVIAR", "Enviar WhatsApp"),
         rt::group("?PANEL:APP", "").with({rt::prompt("?Prompt:FechaApp", "App Instalada el:"),
                                           shown("CLI:FECHA_APP_D", "@d6"), shown("CLI:FECHA_APP_T", "@t4"),
                                           rt::button("?NOTIFENVIAR", "Enviar Notificación")})},
    }));
    // CLI:EMAIL_COB has its plain label here and appears again on the Cobranza tab as
    // ?CLI:EMAIL_COB:2; both entries edit one field. The list of further addresses passes its own
    // button texts, which leave out the "&" of the defaults.
    const ControlDecl emails = rt::tab("?TAB:EMAILS", "&Emails").with(join({
        labelled("Email Principal:", field("CLI:EMAIL", "@s255")),
        labelled("Email para Reclamo Pagos:", field("CLI:EMAIL_COB", "@s254")),
        labelled("Email para Acceso Web:", field("CLI:EMAIL_WEB", "@s254")),
        {rt::check("?CLI:FLAG_COMUNIC_EMAIL", "Desea Recibir Comunicaciones vía Email").with_use("CLI:FLAG_COMUNIC_EMAIL"),
         rt::check("?CLI:FLAG_FACT_NO_MAIL", "No desea Recibir la Factura por Mail (*)").with_use("CLI:FLAG_FACT_NO_MAIL"),
         rt::check("?CLI:FLAG_FACT_NO_IMPRIMIR", "No desea Recibir la Factura Impresa (*)")
             .with_use("CLI:FLAG_FACT_NO_IMPRIMIR"),
         rt::string_ctl("?NOTAFACTURACION", "(*)  En Proceso Faturación por Lotes"),
         rt::group("?GROUP:OTROSEMAILS", "Otros Emails").with(
             child_list("?CHILDLIST", "200L(2)|M~Email~@s100@", "?INSERTCHILDBUTTON", "?CHANGECHILDBUTTON",
                        "?DELETECHILDBUTTON", "Agregar", "Cambiar", "Borrar"))},
        labelled("Página Web:", field("CLI:WEB", "@s253")),
    }));
    // Filled from pairs of prompt text and variable, in the order they show on the tab, so a
    // further network is one more pair. The list that labelled() returns lives for the whole inner
    // loop, which is why its controls can be moved out one by one instead of being copied.
    Controls social;
    for (const auto& [text, name] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"Facebook:", "CLI:ID_FACEBOOK"}, {"Instagram:", "CLI:ID_INSTAGRAM"}, {"Twitter:", "CLI:ID_TWITTER"},
             {"Linkedin:", "CLI:ID_LINKEDIN"}, {"Google", "CLI:ID_GOOGLE"}, {"Microsoft", "CLI:ID_MICROSOFT"}})
        for (ControlDecl& c : labelled(text, field(name, "@s255"))) social.push_back(std::move(c));
    // The move leaves social without its controls, so nothing after this line may count on them.
    const ControlDecl redes = rt::tab("?TAB:REDES", "&Redes Sociales").with(std::move(social));
    return rt::tab("?TAB:TELMAILS", "&4 - Tel. / E-mails").with({rt::sheet("?SHEET:TELMAILS").with({telefonos, emails, redes})});
}

// CLI:TAR_CUIT uses the same picture as CLI:CUIT but is a separate field: a typed 30712345671
// shows as 30-71234567-1 and is stored as the eleven digits. Twelve digits, as in 201234567860, do
// not fit and show just as they are stored.
ControlDecl tab_cobranza() {
    // In a list format a column is its width and alignment, a heading between "~" and a picture
    // between "@". The hours list has seven day columns, L to D, then Desde, Hasta, Tramo and
    // Tramos del Mes. Neighbouring literals are joined with nothing between them, so a format may
    // be split anywhere as long as no character is lost or added at the break.
    return rt::tab("?TAB:COBRANZA", "&5 - Cobranza").with(join({
        lookup("Cobrador:", "CLI:ID_COBRADOR", "@s10", "?CALLLOOKUP:19", "VEN2:DESCRIPCION"),
        labelled("Orden de Recorrido:", field("CLI:RECORRIDO_COB", "@n_9")),
        labelled("E-mail Cobranzas:", field("CLI:EMAIL_COB", "@s254", "?CLI:EMAIL_COB:2")),
        {rt::group("?GROUP:DEBITO", "Débito Automático:").with(join({
            lookup("Tarjeta / Bco Debito:", "CLI:ID_TARJETA", "@s10", "?CALLLOOKUP:20", "TAR:DESCRIPCION"),
            lookup("Banco Emisor Tarj.:", "CLI:ID_BANCO", "@n_5", "?CALLLOOKUP:30", "BAN:DESCRIPCION"),
            labelled("Nombre del Titular:", field("CLI:TAR_TITULAR", "@s50")),
            labelled("Tarjeta Nro / CBU:", field("CLI:TAR_NRO", "@s25")),
            labelled("Fecha Vencimiento:", date_field("CLI:TAR_FECHA_VENCE_D")),
            labelled("Cuit del CBU:", field("CLI:TAR_CUIT", "@P##-########-#P")),
            labelled("Alta del Débito", date_field("CLI:TAR_FECHA_ALTA_D")),
            labelled("Baja:", date_field("CLI:TAR_FECHA_BAJA_D")),
            {rt::button("?EDITARTARJETA", "Editar N°")},
        }))},
        {rt::group("?GROUP:HORARIOS", "Horarios de Cobranza").with(
            child_list("?CHILDLIST:5",
                       "12C|M~L~@n1B@12C|M~M~@n1B@12C|M~M~@n1B@12C|M~J~@n1B@12C|M~V~@n1B@12C|M~S~@n1B@12C|M~D~@n1B@"
                       "30C|M~Desde~@t1@30C|M~Hasta~@t1@20R|M~Tramo~@n3B@120L(2)|M~Tramos del Mes~@s50@",
                       "?AGRHOR", "?CHILDWINDOWBUTTON:2", "?DELETECHILDBUTTON:5"))},
    }));
}

// The numbers in the labels do not run in parallel: the exclusions are ?CHILDLIST:7 with insert
// and change buttons numbered 5 and a delete button numbered 7. Renumbering the list to 5 would
// clash with the hours list of the Cobranza tab, which already has ?CHILDLIST:5 and
// ?DELETECHILDBUTTON:5.
ControlDecl tab_percepciones() {
    return rt::tab("?TAB:PERCEPCIONES", "&6 - Percepciones/Retenciones").with(join({
        child_list("?CHILDLIST:3",
                   "44L(2)|M~Código~@s10@160L(2)|M~Descripción~@s50@40R(2)|M~%~@n-10.4@50R(2)|M~Coeficiente CM~@n-12.5@",
                   "?INSERTCHILDBUTTON:3", "?CHANGECHILDBUTTON:3", "?DELETECHILDBUTTON:3"),
        {rt::group("?GROUP:EXCLUSIONES", "Exclusiones").with(child_list(
            "?CHILDLIST:7",
            "44L(2)|M~Código~@s10@160L(2)|M~Retención / Percepción~@s50@44R(2)|M~Desde~@d6@44R(2)|M~Hasta~@d6@"
            "200L(2)|M~Nota~@s255@",
            "?INSERTCHILDBUTTON:5", "?CHANGECHILDBUTTON:5", "?DELETECHILDBUTTON:7"))},
        {rt::button("?AGRPERCEP", "Validar Percepciones")},
    }));
}

// Same layout as child_list(), the list and then its three buttons, but followed by a search: the
// entry is bound to LOC:LOCATOR rather than to a CLI field, so what is typed there is not part of
// the client's data.
ControlDecl tab_sucursales() {
    // Two columns are headed Nro: the one at @n_5 after Cliente, and the one at @s10 after
    // Dirección. Go by position and picture, not by heading, when changing one of them.
    return rt::tab("?TAB:SUCURSALES", "&7 - Sucursales / Dir. de Entrega").with({
        rt::list("?LIST:2").with_format(
            "16C|M~Act~@n1@36R(2)|M~Cliente~@n_9@24R(2)|M~Nro~@n_5@120L(2)|M~Descripción~@s100@80L(2)|M~Teléfono~@s50@"
            "60L(2)|M~Fax~@s50@120L(2)|M~Dirección~@s100@30R(2)|M~Nro~@s10@24L(2)|M~Piso~@s5@24L(2)|M~Dto~@s5@"
            "80L(2)|M~Barrio~@s50@36L(2)|M~Cp~@s10@100L(2)|M~Localidad~@s50@100L(2)|M~Provincia ~@s50@"
            "24L(2)|M~Pais~@s3@"),
        rt::button("?INSERT", "Agregar"), rt::button("?CHANGE", "Cambiar"), rt::button("?DELETE", "Borrar"),
        rt::prompt("?Prompt:Locator", "Buscar por Descripción"),
        rt::entry("?LOC:LOCATOR").with_use("LOC:LOCATOR").with_picture("@s200"),
        rt::string_ctl("?NOTAORDEN", "(*) Orden dinámico de columnas activado."),
    });
}

// child_list() already returns the tab's whole content, so no join() is needed. The column after
// Documento has no heading: it holds a number at @n_11 beside a type at @s3, the pictures that
// document() uses for the same pair, so one heading serves both.
ControlDecl tab_contactos() {
    return rt::tab("?TAB:CONTACTOS", "&8 - Contactos").with(child_list(
        "?CHILDLIST:4",
        "30R(2)|M~Nro.~@n_9@160L(2)|M~Apellido, Nombre / Razón Social~@s100@120L(2)|M~E-mail~@s254@"
        "120L(2)|M~Observación~@s255@44R(2)|M~Fecha Nac.~@d6@20L(2)|M~Documento~@s3@44R(2)|M@n_11@"
        "16C|M~Sexo~@s1@60L(2)|M~Código Externo~@s25@16C|M~Activo~@n1@44R(2)|M~Alta~@d6@44R(2)|M~Baja~@d6@"
        "24R(2)|M~Id Motivo~@n_5@100L(2)|M~Motivo Baja~@s50@",
        "?AGRE_ADHE", "?CHILDWINDOWBUTTON", "?DELETECHILDBUTTON:4", "Agregar", "&Cambiar", "&Borrar"));
}

ControlDecl tab_observaciones() {
    // CLI:FECHA_APORTE_D is placed here for the third time. The vessel and property tabs show this
    // same field as Fecha Mat., so a date entered there is also the one that appears under Último
    // Aporte. The long texts state their sizes in the picture, 64000 and 5000 characters, apart
    // from each other because the second one is copied to the invoice.
    return rt::tab("?TAB:OBSERVACIONES", "&9 - Observaciones").with(join({
        labelled("Observación:", rt::control(rt::ctl::Text, "?CLI:OBSERVACION").with_use("CLI:OBSERVACION").with_picture("@s64000")),
        labelled("Observación a copiar en la Factura:",
                 rt::control(rt::ctl::Text, "?CLI:OBSERVA_FACT").with_use("CLI:OBSERVA_FACT").with_picture("@s5000")),
        {rt::group("?GROUP:APORTE", "Último Aporte").with(join({
            labelled("Fecha:", date_field("CLI:FECHA_APORTE_D", "?CLI:FECHA_APORTE_D:3")),
            {calendar_button("?CALENDARIO:6")},
            labelled("Importe:", field("CLI:IMP_APORTE", "@n-17.2")),
        }))},
    }));
}

// Not made with child_list(), which would bring buttons to add and remove: this list offers only a
// change button, and a separate button above it to load the referred clients.
ControlDecl tab_referenciados() {
    return rt::tab("?TAB:REFERENCIADOS", "&R - Clientes Referenciados").with({
        rt::button("?CLIREF", "Cargar Clientes Referenciados"),
        rt::prompt("?Prompt:Referencia", "Referencia:"),
        rt::string_ctl("?CLIENTEREFERENCIADO", ""),
        rt::list("?Q:CLIENTES").with_format(
            "36R(2)|M~Cód.~@n_9@50L(2)|M~Cod. Anterior~@s14@140L(2)|M~Razón Social~@s100@80L(2)|M~Tipo / Categoría~@s50@"
            "70L(2)|M~Relación~@s50@16C|M~Activo~@n1@44R(2)|M~Alta~@d6@44R(2)|M~Baja~@d6@30L(2)|M~Edad~@s20@"
            "40L(2)|M~Zona~@s20@"),
        rt::button("?CLIREFCAMBIAR", "Cambiar"),
    });
}

ControlDecl tab_otros() {
    // The delivery time has no prompt of its own. It is a bare entry in braces right after the
    // date, so the two must remain neighbours for "Entregada el:" to cover both. The button beside
    // the documents folder depends on its position in the same way.
    return rt::tab("?TAB:OTROS", "&O) Otros").with(join({
        labelled("Credencial Nro:", field("CLI:CREDENCIAL_NRO", "@s30")),
        labelled("Credencial Banda 1:", field("CLI:CREDENCIAL_BANDA1", "@s100")),
        labelled("Credencial Banda 2:", field("CLI:CREDENCIAL_BANDA2", "@s100")),
        labelled("Credencial Impresiones:", field("CLI:CREDENCIAL_IMP", "@n_5")),
        labelled("Entregada el:", date_field("CLI:CREDENCIAL_ENTREGA_D")),
        {field("CLI:CREDENCIAL_ENTREGA_T", "@t4")},
        labelled("Carpeta donde se guardan los documentos:", field("CLI:CARPETA", "@s255")),
        {lookup_button("?LOOKUPFILE")},
    }));
}


// The builders above give labels, pictures and order but no coordinates; core::placed_form works
// those out from the order of the controls and the two rules set here. The rules go by label, so a
// control they concern cannot be renamed without changing the rule as well, or it would no longer
// share its place.
rt::WindowDecl placed(std::string label, std::string title, Controls controls) {
    core::PlacementRules rules;
    // The street of an address stands where the free address does: one of them shows.
    rules.one_row_group = [](const ControlDecl& c) { return c.label.starts_with("?GROUP:CALLE"); };
    // The passport number shares the place of the document number: one of them shows.
    rules.shares_place = [](const ControlDecl& before, const ControlDecl& c) {
        // Prefixes are compared, not whole labels, so the numbered copies match too:
        // ?CLI:PASAP_NRO:3 after ?CLI:DOC_NRO:3 gives true. In the same way ?GROUP:CALLE in the
        // rule above also covers ?GROUP:CALLE_COB.
        return c.label.starts_with("?CLI:PASAP_NRO") && before.label.starts_with("?CLI:DOC_NRO");
    };
    return core::placed_form(std::move(label), std::move(title), std::move(controls), 620, rules);
}

}  // namespace

namespace resources {

// The controls before ?CurrentTab belong to the window itself, not to a tab, and the plain
// ?CLI:ID_CLIENTE_EXTERNO is used up here, which is why the tabs number theirs from 2. Labels are
// also what scripts and tests go by: they press ?OK, ?Cancel and ?XMLIMPORT and read
// ?CLI:APELLIDO:2, so a rename has to be carried over to them. The last paid instalment starts
// hidden, both its prompt and its date.
const rt::Lazy<rt::WindowDecl> CLIENTES_FICHA([] { return placed("CLIENTES$FICHA", "Ficha del Cliente", join({
        labelled("Código:", field("CLI:ID_CLIENTE", "@n_9").with_tip("Nro de Cliente de la Empresa")),
        labelled("Código Anterior:", field("CLI:ID_CLIENTE_EXTERNO", "@s14")),
        {rt::option("?CLI:TIPO_PERSONA", "Tipo de Persona:").with_use("CLI:TIPO_PERSONA").with({
             rt::radio("?CLI:TIPO_PERSONA:Radio1", "&Jurídica").with_value("J"),
             rt::radio("?CLI:TIPO_PERSONA:Radio2", "&Humana").with_value("F"),
             rt::radio("?CLI:TIPO_PERSONA:Radio3", "&Embarcación").with_value("E"),
             rt::radio("?CLI:TIPO_PERSONA:Radio4", "&Inmueble").with_value("I")}),
         rt::check("?CLI:ACTIVO", "Ac&tivo").with_use("CLI:ACTIVO").with_tip("Si la Empresa esta Activa"),
         rt::sheet("?CurrentTab").with({
             tab_general(), tab_domicilios(), tab_configuracion(), tab_telefonos(), tab_cobranza(),
             tab_percepciones(), tab_sucursales(), tab_contactos(), tab_observaciones(), tab_referenciados(),
             tab_otros(),
             rt::tab("?TAB:VENDEDORES", "&V) Vendedores").with(child_list(
                 "?CHILDLIST:6", "44L(2)|M~Vendedores~@s10@200L(2)|M@s100@", "?INSERTCHILDBUTTON:4",
                 "?CHANGECHILDBUTTON:4", "?DELETECHILDBUTTON:6")),
             rt::tab("?TAB:HISTORIAL", "&H) Historial Cambios").with({rt::list("?LIST").with_format(
                 "30R(2)|M~Item~@n_9@44R(2)|M~Fecha del Cambio~@d6@30R(2)|M@t4@40R(2)|M~Tipo / Categoría~@n_5@"
                 "50L(2)|M~Código Anterior~@s14@40L(2)|M~Cobrador~@s10@44R(2)|M~Fecha Alta~@d6@30R(2)|M~Motivo~@n_5@"
                 "44R(2)|M~Fecha Baja~@d6@40R(2)|M~Cliente Ref.~@n_9@30R(2)|M~Relación~@n_5@"
                 "40L(2)|M~Cod.~@s10@80L(2)|M~Nro.~@s25@44R(2)|M~Alta~@d6@44R(2)|M~Baja~@d6@30R(2)|M~Operador~@n_9@")}),
         }),
         rt::button("?DATOSADIC", "Datos Adicionales"),
         rt::button("?CLIENTE:PORTAL", "Portal de Autogestión"),
         rt::button("?XMLIMPORT", "Importar XML"),
         rt::group("?PANEL:ULTCUOTA", "").with({rt::prompt("?ULTCUOTA", "Últ. Cuota Paga:").as_hidden(),
                                               shown("CLI:ULT_CUOTA_PAGA_D", "@D14B").as_hidden()}),
         rt::button("?OK", "Aceptar").with_icon("aceptar.ico").as_default(),
         rt::button("?Cancel", "Cancelar").with_icon("cancelar.ico")},
    })); });

// A notice with a single text and no button to close it. Its size is written out here instead of
// being worked out by placed(), as there is nothing to arrange. Designated initialisers must keep
// the order in which WindowDecl declares its members, so a new one cannot be added at just any
// point.
const rt::Lazy<rt::WindowDecl> CLIENTES_FICHA_FOTO([] { return rt::WindowDecl{
    .label = "CLIENTES$FICHA$FOTO",
    .title = "Foto",
    .icon = {},
    .mdi = false,
    .resizable = false,
    .width = 120,
    .height = 30,
    .controls = {rt::string_ctl("?RECUPERANDO", "Recuperando la Foto ...")},
}; });

}  // namespace resources
