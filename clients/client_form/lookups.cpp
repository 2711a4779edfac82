// The codes of the client form looked up in other tables: the look-up entries with their
// pickers, the numbered procedures behind ThisWindow.Run, and the descriptions fetched on every
// reset. All three are tables; the family's engine and Reset below run them.
#include "clients/client_form/lookups.h"

#include "client_selection/pickers/alias_pickers.h"
#include "clients/calls.h"
#include "clients/client_form/form.h"
#include "clients/forms/child_rows.h"
#include "clients/pickers/reference_pickers.h"
#include "core/services/calendar.h"
#include "clients/placeholders.h"
#include "outside/datos/tables/client_children.h"
#include "outside/datos/tables/commercial.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/datos/tables/services.h"
#include "products/pickers/price_lists.h"
#include "reference/pickers/company.h"
#include "reference/pickers/fiscal.h"
#include "reference/pickers/personal_data.h"
#include "reference/pickers/places.h"
#include "reference/pickers/places_second_set.h"
#include "reference/pickers/streets_zones.h"
#include "reference/pickers/units.h"
#include "reference/pickers/warehouse_pickers.h"
#include "reference/pickers/warehouses.h"
#include "treasury/pickers/banks.h"
#include "treasury/pickers/cards.h"
#include "treasury/pickers/concepts.h"
#include "vouchers/pickers/conditions_states.h"
#include "vouchers/pickers/payment_conditions.h"

namespace clients::client_form {

namespace {

template <const char* Name>
void unavailable() {
    // The name reaches this call as a template argument, so each instance is a separate function
    // without parameters, which is the shape NumberedProcedure::procedure needs.
    not_available(Name);
}


// The table stores plain void (*)() pointers, so the contact form is reached through a function
// that takes nothing and returns nothing, like the accounting picker below.
void contact_form() { Clientes_Adherentes_Ficha(); }
// The accounting library's picker, through its export.
void cost_centres() { clients::call("CENTRO_COSTOS:ELEGIR@F"); }

}  // namespace

// The number in each row is its key, not its position: number 1 sits at index 0. The look-up
// entries in client_lookups refer to pickers by these numbers, so a renumbered row must be changed
// there too, or a button opens another table's picker. For example, the entry ?CLI:ID_LOCALIDAD
// carries 14, which is Tab_Localidades_Elegir here. Several numbers share one picker: 6, 7 and 10
// open Documentos_Tipos_Elegir, and 24 and 25 open Prod_Listas_Precios_Elegir, so a name does not
// identify a row.
const std::vector<NumberedProcedure>& numbered_procedures() {
    // Built once, on the first call, and const from then on. The vector never grows or moves,
    // which keeps the row pointers returned by numbered_procedure valid for the rest of the run.
    static const std::vector<NumberedProcedure> table{
        {1, "Retenciones_Tipos:Elegir", Retenciones_Tipos_Elegir},
        {2, "Vendedores3:Elegir", Vendedores3_Elegir},
        {3, "Retenciones_Tipos2:Elegir", Retenciones_Tipos2_Elegir},
        {4, "Clientes_Adherentes:Ficha", contact_form},
        {5, "Clientes_Horarios_Cob:Ficha", Clientes_Horarios_Cob_Ficha},
        {6, "Documentos_Tipos:Elegir", Documentos_Tipos_Elegir},
        {7, "Documentos_Tipos:Elegir", Documentos_Tipos_Elegir},
        {8, "Tab_Nacionalidades", Tab_Nacionalidades},
        {9, "Clientes_Relaciones:Elegir", Clientes_Relaciones_Elegir},
        {10, "Documentos_Tipos:Elegir", Documentos_Tipos_Elegir},
        {11, "Clientes_Titulares2:Elegir", Clientes_Titulares2_Elegir},
        {12, "Tab_Motivos_Est:Elegir", Tab_Motivos_Est_Elegir},
        {13, "Clientes3:Elegir", Clientes3_Elegir},
        {14, "Tab_Localidades:Elegir", Tab_Localidades_Elegir},
        {15, "Tab_Provincias:Elegir", Tab_Provincias_Elegir},
        {16, "Tab_Paises:Elegir", Tab_Paises_Elegir},
        {17, "Tab_Localidades2:Elegir", Tab_Localidades2_Elegir},
        {18, "Tab_Provincias2:Elegir", Tab_Provincias2_Elegir},
        {19, "Tab_Paises2:Elegir", Tab_Paises2_Elegir},
        {20, "Tipo_Domicilio_COT_ARBA:Elegir", Tipo_Domicilio_COT_ARBA_Elegir},
        {21, "Ivas:Elegir", Ivas_Elegir},
        {22, "Emp_Unid_Negocios:Elegir", Emp_Unid_Negocios_Elegir},
        {23, "Vendedores:Elegir", Vendedores_Elegir},
        {24, "Prod_Listas_Precios:Elegir", Prod_Listas_Precios_Elegir},
        {25, "Prod_Listas_Precios:Elegir", Prod_Listas_Precios_Elegir},
        {26, "Tab_Zonas", Tab_Zonas},
        {27, "Clientes_Tipos:Elegir", Clientes_Tipos_Elegir},
        {28, "Clientes_Estados:Elegir", Clientes_Estados_Elegir},
        {29, "Transportes:Elegir", Transportes_Elegir},
        {30, "Clientes_Promotores:Elegir", Clientes_Promotores_Elegir},
        {31, "Cbtes_Cond_Vtas:Elegir", Cbtes_Cond_Vtas_Elegir},
        {32, "Tab_Puertos:Elegir", Tab_Puertos_Elegir},
        {33, "Bancos_Ctas:Elegir", Bancos_Ctas_Elegir},
        {34, "Conceptos:Elegir", Conceptos_Elegir},
        {35, "Cbtes_Cond_Pago:Elegir", Cbtes_Cond_Pago_Elegir},
        {36, "CENTRO_COSTOS:ELEGIR", cost_centres},
        {37, "Dep_Fisico:Elegir", Dep_Fisico_Elegir},
        {38, "Dep_Logico:Elegir", Dep_Logico_Elegir},
        {39, "Vendedores2:Elegir", Vendedores2_Elegir},
        {40, "Valores_Tarjetas_Debitos:Elegir", Valores_Tarjetas_Debitos_Elegir},
        {41, "Bancos:Elegir", Bancos_Elegir},
    };
    return table;
}

// Walks the rows from the top and returns the address of the first whose number matches. Number 36
// gives the cost centre row; 0 or 42 matches none of the 41 rows and gives null, so a caller has
// to test the result before it calls through it.
const NumberedProcedure* numbered_procedure(int number) {
    for (const NumberedProcedure& p : numbered_procedures())
        if (p.number == number) return &p;
    return nullptr;
}

namespace {

using reference::lookup;
using reference::LookupDesc;

// A code looked up by a key of one field: the entry, its button, the key, the key's field and
// the picker's number.
LookupDesc code(std::string_view entry, std::string_view button, const datos::Key& key, std::string_view form_field,
                std::string_view key_field, int picker) {
    // The window is reset after every accepted code, an empty one too.
    return lookup(entry, button, key).copy(form_field, key_field).picker(picker, {}).reset_when_empty();
}

// Builds the entries by value; client_form_desc keeps the result. Most rows need one field to find
// their record, and code() covers those alone. Provinces and logical warehouses have keys of two
// fields, so code() copies the first and the chained copy() adds the second: with country 1 and
// province 5 in the form, PROV:ID_PAIS becomes 1 and PROV:ID_PROVINCIA becomes 5. Without the
// second copy, the province number would never reach the key. For the two province rows,
// button_takes names the province field alone, not the country.
std::vector<LookupDesc> client_lookups() {
    // The document type has four entries on different controls, all writing CLI:ID_TIPO_DOC and
    // using picker 6, so a change to one of these rows normally belongs in all four.
    // ID_LISTA_PRECIO and ID_PRECIO_ESPECIAL also share a key and picker 24, but feed different
    // client fields. Both go through the single PROLP buffer, which can hold only one price list
    // at a time; the row in reset_lookups fetches the one of ID_LISTA_PRECIO.
    return {
        code("?CLI:ID_TIPO_DOC", "", DOCTIP_PORID, "CLI:ID_TIPO_DOC", "DOCTIP:ID_TIPO_DOC", 6),
        code("?CLI:ID_TIPO_DOC:2", "?CALLLOOKUP:DOC", DOCTIP_PORID, "CLI:ID_TIPO_DOC", "DOCTIP:ID_TIPO_DOC", 6),
        code("?CLI:ID_TIPO_DOC:3", "", DOCTIP_PORID, "CLI:ID_TIPO_DOC", "DOCTIP:ID_TIPO_DOC", 6),
        code("?CLI:ID_TIPO_DOC:4", "", DOCTIP_PORID, "CLI:ID_TIPO_DOC", "DOCTIP:ID_TIPO_DOC", 6),
        code("?CLI:ID_NACIONALIDAD", "?CALLLOOKUP:26", NAC_PORID, "CLI:ID_NACIONALIDAD", "NAC:ID_PAIS", 8),
        code("?CLI:ID_CLI_RELAC", "?CALLLOOKUP:27", CREL_PORID, "CLI:ID_CLI_RELAC", "CREL:ID_CLI_RELAC", 9),
        code("?CLI:ID_CLIENTE_REF", "?CALLLOOKUP:CLIREF", CLI2_PORID, "CLI:ID_CLIENTE_REF", "CLI2:ID_CLIENTE", 11),
        code("?CLI:ID_MOTIVO_EST", "?CALLLOOKUP:MOT_EST", TME_PORID, "CLI:ID_MOTIVO_EST", "TME:ID_MOTIVO_EST", 12),
        code("?CLI:ID_CLIENTE_GRUPO", "?CALLLOOKUP:CLIGRUPO", CLI3_PORID, "CLI:ID_CLIENTE_GRUPO", "CLI3:ID_CLIENTE", 13),
        code("?CLI:ID_LOCALIDAD", "?CALLLOOKUP:4", LOC_PORID, "CLI:ID_LOCALIDAD", "LOC:ID_LOCALIDAD", 14),
        code("?CLI:ID_PROVINCIA", "?CALLLOOKUP:3", PROV_PORPAIS_ID, "CLI:ID_PAIS", "PROV:ID_PAIS", 15)
            .copy("CLI:ID_PROVINCIA", "PROV:ID_PROVINCIA").button_takes({"CLI:ID_PROVINCIA"}),
        code("?CLI:ID_PAIS", "?CALLLOOKUP:2", PAI_PORID, "CLI:ID_PAIS", "PAI:ID_PAIS", 16),
        code("?CLI:ID_LOCALIDAD_COB", "?ELELOCCOB", LOC2_PORID, "CLI:ID_LOCALIDAD_COB", "LOC2:ID_LOCALIDAD", 17),
        code("?CLI:ID_PROVINCIA_COB", "?ELEPROCOB", TPROV2_PORPAIS_ID, "CLI:ID_PAIS_COB", "TPROV2:ID_PAIS", 18)
            .copy("CLI:ID_PROVINCIA_COB", "TPROV2:ID_PROVINCIA").button_takes({"CLI:ID_PROVINCIA_COB"}),
        code("?CLI:ID_PAIS_COB", "?ELEPAICOB", PAI2_PORID, "CLI:ID_PAIS_COB", "PAI2:ID_PAIS", 19),
        code("?CLI:ID_AR_ARBA_COT_TIPO_DOM_NRO", "?CALLLOOKUP:COTARBA", AACRDN_PORID, "CLI:ID_AR_ARBA_COT_TIPO_DOM_NRO",
             "AACRDN:ID_AR_ARBA_COT_TIPO_DOM_NRO", 20),
        code("?CLI:ID_IVA", "?CALLLOOKUP:8", IVA_PORID, "CLI:ID_IVA", "IVA:ID_IVA", 21),
        code("?CLI:ID_UNID_NEGOCIO", "?CALLLOOKUP:28", UN_PORID, "CLI:ID_UNID_NEGOCIO", "UN:ID_UNID_NEGOCIO", 22),
        code("?CLI:ID_VENDEDOR", "?CALLLOOKUP:5", VEN_PORVENDEDOR, "CLI:ID_VENDEDOR", "VEN:ID_VENDEDOR", 23),
        code("?CLI:ID_LISTA_PRECIO", "?CALLLOOKUP:11", PROLP_PORID, "CLI:ID_LISTA_PRECIO", "PROLP:ID_LISTA_PRECIO", 24),
        code("?CLI:ID_PRECIO_ESPECIAL", "?CALLLOOKUP:PRECIO_ESPECIAL", PROLP_PORID, "CLI:ID_PRECIO_ESPECIAL",
             "PROLP:ID_LISTA_PRECIO", 24),
        code("?CLI:ID_ZONA", "?CALLLOOKUP:9", TZON_PORZONA, "CLI:ID_ZONA", "TZON:ID_ZONA", 26),
        code("?CLI:ID_TIPO_CLI", "?CALLLOOKUP:15", CLIT_PORID, "CLI:ID_TIPO_CLI", "CLIT:ID_TIPO_CLI", 27),
        code("?CLI:ID_ESTADO_CLIENTE", "?CALLLOOKUP:6", CLIEST_PORCODIGO, "CLI:ID_ESTADO_CLIENTE",
             "CLIEST:ID_ESTADO_CLIENTE", 28),
        code("?CLI:ID_TRANSPORTE", "?CALLLOOKUP:12", PROVE_PORID, "CLI:ID_TRANSPORTE", "PROVE:ID_PROVEEDOR", 29),
        code("?CLI:ID_PROMOTOR", "?CALLLOOKUP:23", CLIPR_PORID, "CLI:ID_PROMOTOR", "CLIPR:ID_PROMOTOR", 30),
        code("?CLI:ID_COND_VTA", "?CALLLOOKUP:24", CBTCV_PORID, "CLI:ID_COND_VTA", "CBTCV:ID_COND_VTA", 31),
        code("?CLI:ID_PUERTO", "?CALLLOOKUP:25", TTP_PORID, "CLI:ID_PUERTO", "TTP:ID_PUERTO", 32),
        code("?CLI:ID_CTA_BANCO", "?CALLLOOKUP:10", BCTA_PORID, "CLI:ID_CTA_BANCO", "BCTA:ID_CTA_BANCO", 33),
        code("?CLI:ID_CONCEPTO", "?CALLLOOKUP:7", CON_PORID, "CLI:ID_CONCEPTO", "CON:ID_CONCEPTO", 34),
        code("?CLI:ID_COND_PAGO", "?CALLLOOKUP:14", CBTCP_PORID, "CLI:ID_COND_PAGO", "CBTCP:ID_COND_PAGO", 35),
        code("?CLI:ID_CENTRO_COSTO", "?CALLLOOKUP:22", CCOS_PORID, "CLI:ID_CENTRO_COSTO", "CCOS:ID_CENTRO_COSTO", 36),
        code("?CLI:ID_DEP_FISICO", "?CALLLOOKUP:17", DEPFIS_PORID, "CLI:ID_DEP_FISICO", "DEPFIS:ID_DEPOSITO_FISICO", 37),
        code("?CLI:ID_DEP_LOGICO", "?CALLLOOKUP:18", DEPLOG_PORID, "CLI:ID_DEP_FISICO", "DEPLOG:ID_DEPOSITO_FISICO", 38)
            .copy("CLI:ID_DEP_LOGICO", "DEPLOG:ID_DEPOSITO_LOG"),
        code("?CLI:ID_COBRADOR", "?CALLLOOKUP:19", VEN2_PORVENDEDOR, "CLI:ID_COBRADOR", "VEN2:ID_VENDEDOR", 39),
        code("?CLI:ID_TARJETA", "?CALLLOOKUP:20", TAR_PORID, "CLI:ID_TARJETA", "TAR:ID_TARJETA", 40),
        code("?CLI:ID_BANCO", "?CALLLOOKUP:30", BAN_PORID, "CLI:ID_BANCO", "BAN:ID_BANCO", 41),
    };
}

}  // namespace

// One description serves every opening of the form, so nothing that depends on a client, a request
// or a thread belongs in it. The window and the tables are held by address and must outlive it.
const reference::RecordFormDesc& client_form_desc() {
    // The initialisation runs once, on the first call, and calls client_lookups at that moment;
    // later calls return the same object. Designated initialisers must follow the order in which
    // the members are declared, so a new member goes in at its declared place, not simply at the
    // end.
    static const reference::RecordFormDesc desc{
        .procedure = "Clientes:Ficha",
        .window = &resources::CLIENTES_FICHA,
        .table = &Clientes,
        .more_tables = {&AR_ARBA_COT_TIPO_DOMICILIO_NRO, &CLIENTES_FOTOS, &XRESPUESTA, &EMPRESAS_UNID_NEGOCIOS,
                        &CLIENTES_MAILS, &CLIENTES_RETEN, &CLIENTES_RETEN_EXCLUSIONES, &CLIENTES_ADHERENTES,
                        &CLIENTES_HORARIOS_COB, &CLIENTES_VEND, &CLIENTES_SUC, &CLIENTES_HIST, &CBTES_RETEN_TIPOS,
                        &CBTES_RETEN_TIPOS2, &VENDEDORES3, &TAB_MES_TRAMOS, &TAB_MOTIVOS_EST2, &TAB_LOCALIDADES2,
                        &TAB_PROVINCIAS2},
        .ditto_record = reference::ditto_record<Clientes_Record>,
        .lookups = client_lookups(),
        .actions = {.view = "Ver Registro", .insert = "Agregando un Registro", .change = "Cambiando un Registro"},
        .ok = "?OK",
        .cancel = "?Cancel",
        // The controls follow the window's size, which may grow past the designed one.
        .resize_strategy = classlib::kResizeResize,
        .resize_max = false,
    };
    return desc;
}

// Every field of a key has to be copied before its row can be found. A locality is fetched here by
// country, province and locality, while its entry in client_lookups uses the locality's id alone.
// With locality 20 stored under province 5 and the form showing province 6, the entry's key still
// finds the locality, but this one finds no row, so the description shown agrees with the whole
// address.
const std::vector<ResetLookup>& reset_lookups() {
    // Not every source is the client: the rows that read CLIV, CHC, CLIRET, CADE and CRE take the
    // code from other buffers, so their descriptions follow whatever record those buffers hold
    // when the reset runs. Numbered prefixes such as VEN, VEN2 and VEN3 are separate buffers. They
    // let the client's ID_VENDEDOR, its ID_COBRADOR and the CLIV row each keep a description at
    // the same time; pointing two of these rows at one buffer would leave only the last one
    // fetched.
    static const std::vector<ResetLookup> rows{
        {VEN3_PORVENDEDOR, {{"CLIV:ID_VENDEDOR", "VEN3:ID_VENDEDOR"}}},
        {CREL_PORID, {{"CLI:ID_CLI_RELAC", "CREL:ID_CLI_RELAC"}}},
        {NAC_PORID, {{"CLI:ID_NACIONALIDAD", "NAC:ID_PAIS"}}},
        {CBTCV_PORID, {{"CLI:ID_COND_VTA", "CBTCV:ID_COND_VTA"}}},
        {TTP_PORID, {{"CLI:ID_PUERTO", "TTP:ID_PUERTO"}}},
        {CLIPR_PORID, {{"CLI:ID_PROMOTOR", "CLIPR:ID_PROMOTOR"}}},
        {CCOS_PORID, {{"CLI:ID_CENTRO_COSTO", "CCOS:ID_CENTRO_COSTO"}}},
        {CLI2_PORID, {{"CLI:ID_CLIENTE_REF", "CLI2:ID_CLIENTE"}}},
        {PAI2_PORID, {{"CLI:ID_PAIS_COB", "PAI2:ID_PAIS"}}},
        {TPROV2_PORPAIS_ID, {{"CLI:ID_PAIS_COB", "TPROV2:ID_PAIS"}, {"CLI:ID_PROVINCIA_COB", "TPROV2:ID_PROVINCIA"}}},
        {LOC2_PORPAIS_PROV_ID,
         {{"CLI:ID_PAIS_COB", "LOC2:ID_PAIS"}, {"CLI:ID_PROVINCIA_COB", "LOC2:ID_PROVINCIA"},
          {"CLI:ID_LOCALIDAD_COB", "LOC2:ID_LOCALIDAD"}}},
        {TMT_PORID, {{"CHC:ID_MES_TRAMO", "TMT:ID_MES_TRAMO"}}},
        {BAN_PORID, {{"CLI:ID_BANCO", "BAN:ID_BANCO"}}},
        {TAR_PORID, {{"CLI:ID_TARJETA", "TAR:ID_TARJETA"}}},
        {DEPLOG_PORID, {{"CLI:ID_DEP_FISICO", "DEPLOG:ID_DEPOSITO_FISICO"}, {"CLI:ID_DEP_LOGICO", "DEPLOG:ID_DEPOSITO_LOG"}}},
        {DEPFIS_PORID, {{"CLI:ID_DEP_FISICO", "DEPFIS:ID_DEPOSITO_FISICO"}}},
        {TME_PORID, {{"CLI:ID_MOTIVO_EST", "TME:ID_MOTIVO_EST"}}},
        {CLIT_PORID, {{"CLI:ID_TIPO_CLI", "CLIT:ID_TIPO_CLI"}}},
        {VEN2_PORVENDEDOR, {{"CLI:ID_COBRADOR", "VEN2:ID_VENDEDOR"}}},
        {DOCTIP_PORID, {{"CLI:ID_TIPO_DOC", "DOCTIP:ID_TIPO_DOC"}}},
        {BCTA_PORID, {{"CLI:ID_CTA_BANCO", "BCTA:ID_CTA_BANCO"}}},
        {PROVE_PORID, {{"CLI:ID_TRANSPORTE", "PROVE:ID_PROVEEDOR"}}},
        {PROLP_PORID, {{"CLI:ID_LISTA_PRECIO", "PROLP:ID_LISTA_PRECIO"}}},
        {TZON_PORZONA, {{"CLI:ID_ZONA", "TZON:ID_ZONA"}}},
        {CON_PORID, {{"CLI:ID_CONCEPTO", "CON:ID_CONCEPTO"}}},
        {IVA_PORID, {{"CLI:ID_IVA", "IVA:ID_IVA"}}},
        {CBTRETT_PORCODIGO, {{"CLIRET:ID_TIPO_RETEN", "CBTRETT:ID_TIPO_RETEN"}}},
        {CBTCP_PORID, {{"CLI:ID_COND_PAGO", "CBTCP:ID_COND_PAGO"}}},
        {VEN_PORVENDEDOR, {{"CLI:ID_VENDEDOR", "VEN:ID_VENDEDOR"}}},
        {LOC_PORPAIS_PROV_ID,
         {{"CLI:ID_PAIS", "LOC:ID_PAIS"}, {"CLI:ID_PROVINCIA", "LOC:ID_PROVINCIA"}, {"CLI:ID_LOCALIDAD", "LOC:ID_LOCALIDAD"}}},
        {PROV_PORPAIS_ID, {{"CLI:ID_PAIS", "PROV:ID_PAIS"}, {"CLI:ID_PROVINCIA", "PROV:ID_PROVINCIA"}}},
        {PAI_PORID, {{"CLI:ID_PAIS", "PAI:ID_PAIS"}}},
        {CLIEST_PORCODIGO, {{"CLI:ID_ESTADO_CLIENTE", "CLIEST:ID_ESTADO_CLIENTE"}}},
        {TME2_PORID, {{"CADE:ID_MOTIVO_EST", "TME2:ID_MOTIVO_EST"}}},
        {CLI3_PORID, {{"CLI:ID_CLIENTE_GRUPO", "CLI3:ID_CLIENTE"}}},
        {CBTRETT2_PORCODIGO, {{"CRE:ID_TIPO_RETEN", "CBTRETT2:ID_TIPO_RETEN"}}},
    };
    // Returned by reference to the one shared table; each row in turn refers to its key object
    // instead of copying it.
    return rows;
}

}  // namespace clients::client_form

namespace clients::client_form {

namespace {

using classlib::kLevelBenign;

// A calendar button: the screen committed, the calendar on the field's date, the answer written.
template <datos::Date Clientes_Record::*Field>
int calendar(ClientForm& f) {
    // Must come first: the calendar starts from the value in the CLI buffer, and the display below
    // repaints from it. A date typed but not yet committed would otherwise be ignored by the
    // calendar and then painted over.
    f.Update();
    (CLI.*Field) = Calendario(CLI.*Field, "Calendario");
    // The answer was written to the buffer only, so the window has to be repainted before the user
    // can see it.
    f.procedure_window().display();
    // The template makes one such function for each date field, all with the signature the handler
    // table expects. The benign level lets the event carry on as usual.
    return kLevelBenign;
}

// The category shown and used by the save is always the client's current one.
int refetch_category(ClientForm&) {
    // The whole buffer is emptied before the key is set, so no field of the previously chosen
    // category remains beside the new id.
    CLIT.clear();
    // The cast narrows the client's value to the 16 bits of the category key; an id above 32767
    // would not survive it.
    CLIT.ID_TIPO_CLI = static_cast<std::int16_t>(CLI.ID_TIPO_CLI);
    // The result is not examined, so an id without a category does not stop the event.
    Clientes_Tipos.access().TryFetch(CLIT_PORID);
    return kLevelBenign;
}

// Initialising this constant is what registers the handlers, during static initialisation and
// before any form opens; the value itself is not read here. Three buttons share FECHA_APORTE_D,
// because that date has three entries on the window. The category is refetched both from its entry
// and from its look-up button, since either can change the id; a new control that sets ID_TIPO_CLI
// needs a row here as well.
const bool registered = add_handlers({
    {"?CALENDARIO:2", rt::event::Accepted, calendar<&Clientes_Record::FECHA_ALTA_D>},
    {"?CALENDARIO:3", rt::event::Accepted, calendar<&Clientes_Record::FECHA_BAJA_D>},
    {"?CALENDARIO:4", rt::event::Accepted, calendar<&Clientes_Record::FECHA_VEN_TRIB_D>},
    {"?CALENDARIO:5", rt::event::Accepted, calendar<&Clientes_Record::FECHA_APORTE_D>},
    {"?CALENDARIO:INM", rt::event::Accepted, calendar<&Clientes_Record::FECHA_APORTE_D>},
    {"?CALENDARIO:6", rt::event::Accepted, calendar<&Clientes_Record::FECHA_APORTE_D>},
    {"?CLI:ID_TIPO_CLI", rt::event::Accepted, refetch_category},
    {"?CALLLOOKUP:15", rt::event::Accepted, refetch_category},
});

}  // namespace

}  // namespace clients::client_form
