/*
 * Declares the edit windows of localities and provinces and the record-form descriptions that
 * drive them. A description refers to the window's controls by name, for its ditto numbers and its
 * lookups, so renaming a control means changing both places. Each lookup ties an entry and its
 * button to a key of another table; its picker leaves the chosen record in that table's buffer,
 * and the copy pairs link the form's fields with it. The pickers called from here can open these
 * same forms in turn: the province picker of the locality form has the province form as its update
 * form.
 */
#include "reference/pickers/place_forms.h"

#include <string>

#include "outside/datos/tables/reference.h"
#include "reference/families/record_form.h"
#include "reference/pickers/cot_arba.h"
#include "reference/pickers/places.h"

namespace resources {

// The number entry is read-only because the form's new_key supplies it: with 120 as the highest
// number, a new locality gets 121. Country and province each have a typed code, a lookup button
// and a text that shows the description from the PAI or PROV buffer. Each button starts 2 units
// after its entry, 64 + 24 + 2 = 90, and one unit higher, since it is 12 high against 10. The
// ditto numbers do not follow the screen order: description has 3 and province 4, though province
// is drawn above.
const rt::Lazy<rt::WindowDecl> FICHA_LOCALIDADES([] { return rt::WindowDecl{
    .label = "FICHA$LOCALIDADES",
    .title = "Ficha de Localidades",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 300,
    .height = 100,
    .controls = {
        rt::prompt("?Prompt:Localidad", "Localidad :").at(8, 8, 50, 10),
        rt::entry("?LOC:ID_LOCALIDAD")
            .with_use("LOC:ID_LOCALIDAD")
            .with_picture("@n_5")
            .with_tip("Nro Localidades")
            .as_read_only()
            .at(64, 8, 30, 10),
        rt::prompt("?Prompt:Pais", "País :").at(8, 22, 50, 10),
        rt::entry("?LOC:ID_PAIS").with_use("LOC:ID_PAIS").with_picture("@s3").with_tip("Nro Pais").at(64, 22, 24, 10),
        rt::button("?LookupPais", "").with_icon("Lookup.ico").at(90, 21, 12, 12),
        rt::prompt("?Prompt:Provincia", "Provincia :").at(8, 36, 50, 10),
        rt::entry("?LOC:ID_PROVINCIA")
            .with_use("LOC:ID_PROVINCIA")
            .with_picture("@s3")
            .with_tip("Nro Provincia")
            .at(64, 36, 24, 10),
        rt::button("?LookupProvincia", "").with_icon("lookup.ico").at(90, 35, 12, 12),
        rt::string_ctl("?PROV:DESCRIPCION", "").with_use("PROV:DESCRIPCION").with_picture("@s50").at(106, 36, 186, 10),
        rt::string_ctl("?PAI:DESCRIPCION", "").with_use("PAI:DESCRIPCION").with_picture("@s50").at(106, 22, 186, 10),
        rt::prompt("?Prompt:Descripcion", "Descripción :").at(8, 50, 50, 10),
        rt::entry("?LOC:DESCRIPCION")
            .with_use("LOC:DESCRIPCION")
            .with_picture("@s80")
            .with_tip("Descripcion Localidad")
            .at(64, 50, 228, 10),
        rt::button("?Aceptar", "Aceptar").with_icon("aceptar.ico").as_default().at(190, 76, 50, 14),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(244, 76, 50, 14),
    },
}; });

// The code entry can be edited here, unlike the locality's number, as this form has no new_key to
// fill it. The two rates take two decimals, such as 3.50, while the multilateral coefficient takes
// five, such as 0.12345, and carries no percent sign. The eight entries are the eight named in the
// form's ditto list, where the tax code has number 7 although it is drawn between the two rates,
// which have 4 and 5. The COT ARBA row is declared after the two buttons but drawn above them, at
// y 106 against 128.
const rt::Lazy<rt::WindowDecl> FICHA_PROVINCIAS([] { return rt::WindowDecl{
    .label = "FICHA$PROVINCIAS",
    .title = "Ficha de Provincias",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 320,
    .height = 150,
    .controls = {
        rt::prompt("?Prompt:Codigo", "Código:").at(8, 8, 60, 10),
        rt::entry("?PROV:ID_PROVINCIA")
            .with_use("PROV:ID_PROVINCIA")
            .with_picture("@s3")
            .with_tip("Nro Provincia")
            .at(124, 8, 24, 10),
        rt::prompt("?Prompt:Descripcion", "Descripción:").at(8, 22, 60, 10),
        rt::entry("?PROV:DESCRIPCION")
            .with_use("PROV:DESCRIPCION")
            .with_picture("@s50")
            .with_tip("Descripcion Provincia")
            .at(124, 22, 188, 10),
        rt::prompt("?Prompt:Pais", "Pais:").at(8, 36, 60, 10),
        rt::entry("?PROV:ID_PAIS").with_use("PROV:ID_PAIS").with_picture("@s3").with_tip("Nro Pais").at(124, 36, 24, 10),
        rt::button("?LookupPais", "").with_icon("Lookup.ico").at(150, 35, 12, 12),
        rt::string_ctl("?PAI:DESCRIPCION", "").with_use("PAI:DESCRIPCION").with_picture("@s50").at(166, 36, 146, 10),
        rt::prompt("?Prompt:Alicuota1", "Alicuota 1:").at(8, 50, 60, 10),
        rt::entry("?PROV:PORC_IB").with_use("PROV:PORC_IB").with_picture("@n-7.2").at(124, 50, 36, 10),
        rt::string_ctl("?Porc1", "%").at(162, 50, 8, 10),
        rt::prompt("?Prompt:Tributario", "Código Tributario:").at(8, 64, 80, 10),
        rt::entry("?PROV:ID_TRIBUTARIO").with_use("PROV:ID_TRIBUTARIO").with_picture("@s5").at(124, 64, 30, 10),
        rt::prompt("?Prompt:Alicuota2", "Alicuota 2:").at(8, 78, 60, 10),
        rt::entry("?PROV:PORC_IB2").with_use("PROV:PORC_IB2").with_picture("@n-7.2").at(124, 78, 36, 10),
        rt::string_ctl("?Porc2", "%").at(162, 78, 8, 10),
        rt::prompt("?Prompt:Convenio", "Coeficiente Convenio Multilateral:").at(8, 92, 114, 10),
        rt::entry("?PROV:ALICUOTA_CM").with_use("PROV:ALICUOTA_CM").with_picture("@n-10.5").at(124, 92, 44, 10),
        rt::button("?Aceptar", "Aceptar").with_icon("aceptar.ico").as_default().at(208, 128, 50, 14),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(262, 128, 50, 14),
        rt::prompt("?Prompt:Cot", "Cod. COT ARBA:").at(8, 106, 60, 10),
        rt::entry("?PROV:ID_AR_ARBA_COT_TPROV")
            .with_use("PROV:ID_AR_ARBA_COT_TPROV")
            .with_picture("@s2")
            .at(124, 106, 20, 10),
        rt::button("?LookupCot", "").with_icon("lookup.ico").at(146, 105, 12, 12),
        rt::string_ctl("?AACPROV:DESCRIPCION", "")
            .with_use("AACPROV:DESCRIPCION")
            .with_picture("@s100")
            .at(162, 106, 150, 10),
    },
}; });

}  // namespace resources

namespace {

using reference::lookup;

// Adapts the country picker to the callback type that lookups expect. The form argument is unused
// because the choice comes back through the country buffer: the locality form pairs PAI:ID_PAIS
// with LOC:ID_PAIS, the province form with PROV:ID_PAIS. The province lookup of a locality needs
// its own callback instead, since it must pass the form's current country to the picker.
void pick_country(reference::RecordForm&) { Tab_Paises_Elegir(); }

// A locality: its id is the highest one plus 1, its country and province are looked up.
const rt::Lazy<reference::RecordFormDesc> kLocalidad([] { return reference::RecordFormDesc{
    .procedure = "Tab_Localidades:Ficha",
    .window = &resources::FICHA_LOCALIDADES,
    .table = &TAB_LOCALIDADES,
    .right = 2,
    .ditto_record = reference::ditto_record<TAB_LOCALIDADES_Record>,
    .ditto = {{"?LOC:ID_LOCALIDAD", 1}, {"?LOC:ID_PAIS", 2}, {"?LOC:ID_PROVINCIA", 4}, {"?LOC:DESCRIPCION", 3}},
    .lookups = {
        lookup("?LOC:ID_PAIS", "?LookupPais", PAI_PORID).copy("LOC:ID_PAIS", "PAI:ID_PAIS").picker(1, pick_country),
        // Not through Run: the province picker opens in view mode too. Picked from the entry it
        // also sets the country; from the button only the province.
        lookup("?LOC:ID_PROVINCIA", "?LookupProvincia", PROV_PORPAIS_ID)
            .copy("LOC:ID_PAIS", "PROV:ID_PAIS")
            .copy("LOC:ID_PROVINCIA", "PROV:ID_PROVINCIA")
            .picker(0, [](reference::RecordForm&) { Tab_Provincias_ElegirConPais(std::string(LOC.ID_PAIS)); })
            .button_takes({"LOC:ID_PROVINCIA"}),
    },
    .new_key = reference::NewKey{"LOC:ID_LOCALIDAD", "SELECT MAX(Id_Localidad) FROM Tab_Localidades"},
    .actions = {.zone = 2},
}; });

// A province: the user types its code; the table's key refuses a code its country already has.
const rt::Lazy<reference::RecordFormDesc> kProvincia([] { return reference::RecordFormDesc{
    .procedure = "Tab_Provincias:Ficha",
    .window = &resources::FICHA_PROVINCIAS,
    .table = &TAB_PROVINCIAS,
    .right = 6,
    .ditto_record = reference::ditto_record<TAB_PROVINCIAS_Record>,
    .ditto = {{"?PROV:ID_PROVINCIA", 1}, {"?PROV:DESCRIPCION", 2}, {"?PROV:ID_PAIS", 3}, {"?PROV:PORC_IB", 4},
              {"?PROV:PORC_IB2", 5}, {"?PROV:ALICUOTA_CM", 6}, {"?PROV:ID_TRIBUTARIO", 7},
              {"?PROV:ID_AR_ARBA_COT_TPROV", 8}},
    .lookups = {
        lookup("?PROV:ID_PAIS", "?LookupPais", PAI_PORID).copy("PROV:ID_PAIS", "PAI:ID_PAIS").picker(1, pick_country),
        lookup("?PROV:ID_AR_ARBA_COT_TPROV", "?LookupCot", AACPROV_PORID)
            .copy("PROV:ID_AR_ARBA_COT_TPROV", "AACPROV:ID_AR_ARBA_COT_TPROV")
            .picker(2, [](reference::RecordForm&) { Provincias_COT_ARBA_Elegir(); })
            .entry_reset_forced()
            .reset_when_empty(),
    },
    .actions = {.insert = "Agregando Tab_Provincias", .change = "Cambiando Tab_Provincias", .zone = 1},
}; });

}  // namespace

// Takes no argument because the locality list in places.cpp uses this function directly as its
// update form; the record to work on is the one in the LOC buffer. Country comes before province
// in practice: the province lookup searches by country and province together, and its picker lists
// the provinces of the country now in LOC.ID_PAIS.
void Tab_Localidades_Ficha() { reference::run_record_form(kLocalidad); }
// The country-restricted province list uses this as its update form, so the signature has to stay
// without arguments. Of its two lookups, the COT ARBA one also asks for a reset when its entry is
// empty, which the country lookup does not.
void Tab_Provincias_Ficha() { reference::run_record_form(kProvincia); }
