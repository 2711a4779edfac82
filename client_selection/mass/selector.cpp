/*
 * Runs the mass selector window, whose ticked criteria mark or unmark clients or contracts, in a
 * memory variant and a table variant. Two static lists drive it: one describes the criteria fields
 * with their stored variables and controls, the other groups them into rows switched by a tick
 * box. The window's declaration, bindings, look-ups and saving are derived from them. Values go
 * from the controls into one Criteria object, which becomes a condition that is run to mark or
 * unmark. That object is loaded from preset 0 on opening and saved there on closing; named presets
 * hold further copies.
 */
#include "client_selection/mass/selector.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "client_selection/mass/text_marking.h"
#include "client_selection/multi_selects/client_multi_select.h"
#include "clients/calls.h"
#include "core/frame/frame.h"
#include "core/services/calendar.h"
#include "core/services/trace.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/commercial.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/treasury.h"
#include "outside/db/connection.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace client_selection {

namespace {

// Chooses the control that field_control builds. How a value is converted and stored depends
// instead on the type of the member pointer, so a Date travels as a plain 32-bit number.
enum class Kind { Tick, Number, Date, Text };

// One field of the window: its stored variable (empty: not stored), its control and its value.
struct FieldDesc {
    // Load and save find the value by this text within a user, procedure and preset, so changing
    // it cuts the field off from what was saved before.
    std::string_view var;
    // The key by which rows and bindings refer to the field. Non-empty ones must be unique, since
    // field_of returns the first match; an entry with an empty one is not bound to a control.
    std::string_view use;
    std::string_view caption;
    Kind kind;
    // A date fits the int32 alternative because rt::Date is that same type. A member of a further
    // type needs its own alternative here and a branch in each visitor below.
    std::variant<bool Criteria::*, std::int32_t Criteria::*, std::string Criteria::*> member;
    // 0 means free length. The width also sets the entry's picture and the cut in set_value, and
    // code_to_key treats a width of 20 specially.
    std::size_t fixed = 0;   // STRING(n): stored padded to n
    int tab = 1;
    bool memory_only = false;
};

using C = Criteria;

// In the order the values are written and read; the fields not stored come last.
const std::vector<FieldDesc>& fields() {
    // Built once, on the first call. The references and pointers handed out by fields() and
    // field_of stay good for the whole run because the list is never changed afterwards.
    static const std::vector<FieldDesc> f{
        {"Loc:Tipo", "LOC:TIPO", "", Kind::Text, &C::tipo, 1, 0},
        {"Loc:Cob_Desde", "LOC:COB_DESDE", "&Desde Cobrador:", Kind::Text, &C::cob_desde},
        {"Loc:Cob_Hasta", "LOC:COB_HASTA", "&Hasta Cobrador:", Kind::Text, &C::cob_hasta},
        {"Loc:Id_Centro_Costo", "LOC:ID_CENTRO_COSTO", "&Centro Costo:", Kind::Text, &C::id_centro_costo},
        {"Loc:Edad_Desde", "LOC:EDAD_DESDE", "Desde Edad:", Kind::Number, &C::edad_desde},
        {"Loc:Edad_Hasta", "LOC:EDAD_HASTA", "Hasta Edad:", Kind::Number, &C::edad_hasta},
        {"Loc:Cp", "LOC:CP", "Cp:", Kind::Text, &C::cp, 10},
        {"Loc:Activos", "LOC:ACTIVOS", "&Activos:", Kind::Text, &C::activos, 1},
        {"Loc:Mes_Cumple", "LOC:MES_CUMPLE", "Mes de Cumpleaños:", Kind::Number, &C::mes_cumple},
        {"Loc:Filtrar_Fecha_Tipo", "LOC:FILTRAR_FECHA_TIPO", "Alta / Baja / Modificación:", Kind::Text, &C::filtrar_fecha_tipo, 1},
        {"Loc:FechaDesde", "LOC:FECHADESDE", "Desde:", Kind::Date, &C::fecha_desde},
        {"Loc:FechaHasta", "LOC:FECHAHASTA", "Hasta:", Kind::Date, &C::fecha_hasta},
        {"Loc:Id_Tarjeta", "LOC:ID_TARJETA", "Tarjeta:", Kind::Text, &C::id_tarjeta},
        {"Loc:Id_Tipo_Cli", "LOC:ID_TIPO_CLI", "Tipo / Categoría:", Kind::Number, &C::id_tipo_cli},
        {"Loc:Sexo", "LOC:SEXO", "Sexo:", Kind::Text, &C::sexo},
        {"Loc:Id_Zona", "LOC:ID_ZONA", "Zona:", Kind::Text, &C::id_zona},
        {"Loc:Email", "LOC:EMAIL", "Con \"E-mail\" cargado", Kind::Tick, &C::email},
        {"Loc:Tel_Mov_Verificado", "LOC:TEL_MOV_VERIFICADO", "Con \" Verificar Nº móvil\" cargado", Kind::Tick, &C::tel_mov_verificado},
        {"Loc:Telefono", "LOC:TELEFONO", "Con \"telefono móvil\" cargado", Kind::Tick, &C::telefono},
        {"Loc:Sms", "LOC:SMS", "Con \"Desea Recibir comuncaciones vía Sms\" cargado", Kind::Tick, &C::sms},
        {"Loc:Mail", "LOC:MAIL", "Con \"Desea recibir comunicaciones via mail\" cargado", Kind::Tick, &C::mail},
        {"Loc:ConContrato", "LOC:CONCONTRATO", "Que no posean contratos (activos o no)", Kind::Tick, &C::con_contrato, 0, 2},
        {"Loc:Id_Tipo_Contrato", "LOC:ID_TIPO_CONTRATO", "Tipo:", Kind::Number, &C::id_tipo_contrato, 0, 2},
        {"Loc:Grupo", "LOC:GRUPO", "Grupo:", Kind::Text, &C::grupo, 20, 2},
        {"Loc:SubGrupo", "LOC:SUBGRUPO", "Sub Grupo:", Kind::Text, &C::subgrupo, 20, 2},
        {"Loc:Id_TarContrato", "LOC:ID_TARCONTRATO", "Tarjeta:", Kind::Text, &C::id_tar_contrato, 0, 2},
        {"Loc:Marcar_Tipo_Contrato", "LOC:MARCAR_TIPO_CONTRATO", "Tipo de Contrato:", Kind::Tick, &C::marcar_tipo_contrato, 0, 2},
        {"Loc:PorGrupo", "LOC:PORGRUPO", "Grupo:", Kind::Tick, &C::por_grupo, 0, 2},
        {"Loc:PorSubGrupo", "LOC:PORSUBGRUPO", "Sub Grupo:", Kind::Tick, &C::por_subgrupo, 0, 2},
        {"Loc:FiltrarPorTarContrato", "LOC:FILTRARPORTARCONTRATO", "Tarjeta Contrato:", Kind::Tick, &C::filtrar_por_tar_contrato, 0, 2},
        {"Loc:ContratosAVencer", "LOC:CONTRATOSAVENCER", "Que posean contratos a vencer", Kind::Tick, &C::contratos_a_vencer, 0, 2},
        {"Loc:ContratosVencidos", "LOC:CONTRATOSVENCIDOS", "Que posean contratos vencidos al", Kind::Tick, &C::contratos_vencidos, 0, 2},
        {"Cont:Fecha_Desde_D", "CONT:FECHA_DESDE_D", "Desde:", Kind::Date, &C::cont_fecha_desde, 0, 2},
        {"Cont:Fecha_Hasta_D", "CONT:FECHA_HASTA_D", "Hasta:", Kind::Date, &C::cont_fecha_hasta, 0, 2},
        {"Loc:FiltrarVenc", "LOC:FILTRARVENC", "Vencimiento:", Kind::Tick, &C::filtrar_venc, 0, 2},
        {"Loc:Id_Tipo_Venc", "LOC:ID_TIPO_VENC", "Tipo de Vencimiento:", Kind::Text, &C::id_tipo_venc, 0, 2},
        {"Loc:FechaVenDesde", "LOC:FECHAVENDESDE", "Desde:", Kind::Date, &C::fecha_ven_desde, 0, 2},
        {"Loc:FechaVencHasta", "LOC:FECHAVENCHASTA", "Hasta:", Kind::Date, &C::fecha_venc_hasta, 0, 2},
        {"Loc:PorFormulario", "LOC:PORFORMULARIO", "Formularios:", Kind::Tick, &C::por_formulario, 0, 2},
        {"Loc:Formulario", "LOC:FORMULARIO", "Formulario:", Kind::Text, &C::formulario, 20, 2},
        {"Loc:FiltrarProd", "LOC:FILTRARPROD", "no facturado en mes", Kind::Tick, &C::filtrar_prod, 0, 3},
        {"Loc:MesesDeudaDesde", "LOC:MESESDEUDADESDE", "Meses Deuda Desde:", Kind::Number, &C::meses_deuda_desde, 0, 3},
        {"Loc:MesesDeudaHasta", "LOC:MESESDEUDAHASTA", "Hasta:", Kind::Number, &C::meses_deuda_hasta, 0, 3},
        {"Loc:Mes", "LOC:MES", "Mes:", Kind::Date, &C::mes, 0, 3},
        {"Loc:FiltrarMesesDeuda", "LOC:FILTRARMESESDEUDA", "Meses de deuda (tomado de la última cuota paga)", Kind::Tick, &C::filtrar_meses_deuda, 0, 3},
        {"Loc:Marcar_Cob_Desde", "LOC:MARCAR_COB_DESDE", "&Desde Cobrador:", Kind::Tick, &C::marcar_cob_desde},
        {"Loc:Marcar_Cob_Hasta", "LOC:MARCAR_COB_HASTA", "&Hasta Cobrador:", Kind::Tick, &C::marcar_cob_hasta},
        {"Loc:Marcar_Cc", "LOC:MARCAR_CC", "&Centro Costo:", Kind::Tick, &C::marcar_cc},
        {"Loc:Marcar_Edad", "LOC:MARCAR_EDAD", "Edad", Kind::Tick, &C::marcar_edad},
        {"Loc:Marcar_Cp", "LOC:MARCAR_CP", "Cp", Kind::Tick, &C::marcar_cp},
        {"Loc:Marcar_Act", "LOC:MARCAR_ACT", "&Activos", Kind::Tick, &C::marcar_act},
        {"Loc:Marcar_Cumple", "LOC:MARCAR_CUMPLE", "Mes de Cumpleaños", Kind::Tick, &C::marcar_cumple},
        {"Loc:Filtrar_Fecha", "LOC:FILTRAR_FECHA", "Filtrar por Fecha:", Kind::Tick, &C::filtrar_fecha},
        {"Loc:Filtrar_Tarjeta", "LOC:FILTRAR_TARJETA", "Tarjeta", Kind::Tick, &C::filtrar_tarjeta},
        {"Loc:Filtrar_Tipo", "LOC:FILTRAR_TIPO", "Tipo / Categoría", Kind::Tick, &C::filtrar_tipo},
        {"Loc:FiltrarSexo", "LOC:FILTRARSEXO", "Sexo", Kind::Tick, &C::filtrar_sexo},
        {"Loc:FiltrarZona", "LOC:FILTRARZONA", "Zona", Kind::Tick, &C::filtrar_zona},
        {"Loc:FiltrarProd", "", "", Kind::Tick, &C::filtrar_prod, 0, 3},   // the same row a second time
        {"Loc:ContratosActivos", "LOC:CONTRATOSACTIVOS", "Que posean contratos activos al: ", Kind::Tick, &C::contratos_activos, 0, 2},
        {"Loc:FechaAltaContrato", "LOC:FECHAALTACONTRATO", "Filtrar por fecha de alta del contrato:", Kind::Tick, &C::fecha_alta_contrato, 0, 2},
        {"Loc:FiltrarCentroCosto", "LOC:FILTRARCENTROCOSTO", "Centro de Costo:", Kind::Tick, &C::filtrar_centro_costo},
        {"Loc:FiltroUltCuota", "LOC:FILTROULTCUOTA", "Filtrar por Ult. Cuota Paga:", Kind::Tick, &C::filtro_ult_cuota},
        {"Loc:FecCuotaDesde", "LOC:FECCUOTADESDE", "Desde:", Kind::Date, &C::fec_cuota_desde},
        {"Loc:FecCuotaHasta", "LOC:FECCUOTAHASTA", "Hasta:", Kind::Date, &C::fec_cuota_hasta},
        {"Loc:FilUltCuotaVacia", "LOC:FILULTCUOTAVACIA", "Incluir registros sin información de última cuota paga.", Kind::Tick, &C::fil_ult_cuota_vacia},
        // Not stored: every opening starts them clear.
        {"", "LOC:FILTRA_PROMO", "Promotor:", Kind::Tick, &C::filtra_promo},
        {"", "LOC:ID_PROMOTOR", "Promotor:", Kind::Text, &C::id_promotor},
        {"", "LOC:FILTRARMOTIVO", "Motivo Estado:", Kind::Tick, &C::filtrar_motivo},
        {"", "LOC:ID_MOTIVO_EST", "Motivo:", Kind::Number, &C::id_motivo_est},
        {"", "LOC:CLIENTESSINGRUPO", "Clientes Individuales (sin integrantes activos)", Kind::Tick, &C::clientes_sin_grupo},
        {"", "LOC:CLIENTESCONGRUPOS", "Clientes Titulares de Grupos (con int. activos)", Kind::Tick, &C::clientes_con_grupos},
        {"", "LOC:CLIENTESINTEGRANTES", "Clientes Integrantes de Grupos", Kind::Tick, &C::clientes_integrantes},
        {"", "LOC:MANTENERPRECIOHASTA", "Campo \"Mantener Precio Hasta\" esté vacío o con fecha anterior a:", Kind::Tick, &C::mantener_precio_hasta, 0, 2},
        {"", "CONT:FECHA_PRECIO_FIJO_HASTA_D", "Fecha:", Kind::Date, &C::cont_fecha_precio_fijo_hasta, 0, 2},
        {"", "LOC:FECHACONTRATOSACTIVOS", "Al:", Kind::Date, &C::fecha_contratos_activos, 0, 2},
        {"", "LOC:FECHAALTADESDE", "Desde:", Kind::Date, &C::fecha_alta_desde, 0, 2},
        {"", "LOC:FECHAALTAHASTA", "Hasta:", Kind::Date, &C::fecha_alta_hasta, 0, 2},
        {"", "LOC:FILTRARLISTACONTRATO", "Lista de Precio", Kind::Tick, &C::filtrar_lista_contrato, 0, 2, true},
        {"", "LOC:ID_LISTA_PRECIO", "Lista:", Kind::Number, &C::id_lista_precio, 0, 2, true},
        {"", "LOC:APP", "Con App Instalada", Kind::Tick, &C::app, 0, 5, true},
        {"", "CLI:ID_CENTRO_COSTO", "Centro de Costo (código):", Kind::Text, &C::cli_id_centro_costo},
    };
    return f;
}

// Stored values are text and may carry blanks on either side, so both ends are trimmed before the
// conversion.
std::int32_t read_number(std::string_view s) {
    return static_cast<std::int32_t>(rt::Value(std::string(rt::clip(rt::trim_left(s)))).integer());
}

}  // namespace

// Loading treats a non-zero number as ticked, so the two texts written here come back as the same
// tick.
std::string preset_text(bool tick) { return tick ? "1" : "0"; }
std::string preset_text(std::int32_t number) { return std::to_string(number); }
// With width 10, "1425" becomes "1425" and six blanks, while a text of 12 characters is cut to its
// first 10 and gets no padding. Width 0 returns the text without its trailing blanks.
std::string preset_text(std::string_view text, std::size_t fixed_width) {
    std::string out(rt::clip(text));
    if (fixed_width == 0) return out;
    out = std::string(rt::first_chars(out, fixed_width));
    // The lengths are unsigned: without the min, a count above the width would wrap round to a
    // huge number of blanks.
    out.append(fixed_width - std::min(fixed_width, rt::char_count(out)), ' ');
    return out;
}

// Overwrites the stored fields and leaves the others as they are. On opening those are still at
// their defaults, but when a preset is picked later they keep what the user has entered.
void load_preset(std::string_view procedure, std::int16_t preset, Criteria& c) {
    for (const FieldDesc& f : fields()) {
        if (f.var.empty()) continue;
        const std::string v = UsuarioVar_Leer(1, preset, procedure, f.var);
        std::visit([&](auto m) {
            using T = std::remove_reference_t<decltype(c.*m)>;
            // The member's type picks the branch at compile time. Numbers and dates share the
            // middle one; a fixed text is first cut to its width and then clipped, which drops the
            // padding added by preset_text.
            if constexpr (std::is_same_v<T, bool>) c.*m = read_number(v) != 0;
            else if constexpr (std::is_same_v<T, std::int32_t>) c.*m = read_number(v);
            else c.*m = f.fixed ? std::string(rt::clip(rt::first_chars(v, f.fixed))) : std::string(rt::clip(v));
        }, f.member);
    }
}

// Writes one variable per stored field and returns no result. A caller that must know about
// failures has to clear the error state beforehand and look at it afterwards, as replace_preset
// does by way of in_transaction.
void save_preset(std::string_view procedure, std::int16_t preset, const Criteria& c) {
    for (const FieldDesc& f : fields()) {
        if (f.var.empty()) continue;
        std::string v;
        // The object is const here, so the type needs remove_cvref_t: with the const left on,
        // is_same_v would fail for bool and int32 and they would land in the text branch.
        std::visit([&](auto m) {
            using T = std::remove_cvref_t<decltype(c.*m)>;
            if constexpr (std::is_same_v<T, bool>) v = preset_text(c.*m);
            else if constexpr (std::is_same_v<T, std::int32_t>) v = preset_text(c.*m);
            else v = preset_text(c.*m, f.fixed);
        }, f.member);
        UsuarioVar_Grabar(1, preset, procedure, f.var, v);
    }
}

namespace {

// Parameters in the order of the three placeholders of the DELETE statements: user, procedure,
// preset. The user is always the current one, so nobody's presets but their own can be replaced or
// deleted here.
db::Params owner(std::string_view procedure, std::int16_t preset) {
    return {std::int64_t{datos::current_user()}, std::string(procedure), std::int64_t{preset}};
}

// Runs the body between begin and commit, returning 0 on success and 1 on failure. The body can
// fail in two ways, by throwing or by leaving an error code set, and both end in a rollback with
// the error state filled.
int in_transaction(const std::function<void(db::Connection&)>& body) {
    db::Connection& c = db::thread_connection();
    try {
        c.begin();
        body(c);
        // Calls that report through the error state do not throw, so their failure is turned into
        // an exception here, before the commit. The state's text travels in the exception and is
        // put back below.
        if (rt::error_code() != 0) throw std::runtime_error(rt::error_state().file_text);
        c.commit();
        return 0;
    } catch (const std::exception& e) {
        // A rollback that fails as well is ignored, so the caller is told of the first error, the
        // one that explains what went wrong.
        try {
            c.rollback();
        } catch (const std::exception&) {
        }
        // Set after the rollback, so that nothing done there can replace the text which the
        // callers show from the error state.
        rt::set_error(rt::kFileSystemError, {}, e.what());
        return 1;
    }
}

}  // namespace

// Deletes the preset's variables and writes them anew, which also drops rows whose variable is no
// longer in the field list. The preset's name lives in another table and is not touched. Returns
// 0, or 1 with the error state set.
int replace_preset(std::string_view procedure, std::int16_t preset, const Criteria& c) {
    return in_transaction([&](db::Connection& db) {
        db.execute("DELETE FROM Seg_Usuarios_Var WHERE Id_Usuario = ? AND Procedimiento = ? AND Id_Preset = ?", owner(procedure, preset));
        // An error code left over from earlier work would make in_transaction roll back, so the
        // state is cleared here and only what save_preset leaves counts.
        rt::clear_error();
        save_preset(procedure, preset, c);
    });
}

// Removes the values and then the row with the preset's name, in one transaction so that neither
// is left without the other.
int delete_preset(std::string_view procedure, std::int16_t preset) {
    return in_transaction([&](db::Connection& db) {
        db.execute("DELETE FROM Seg_Usuarios_Var WHERE Id_Usuario = ? AND Procedimiento = ? AND Id_Preset = ?", owner(procedure, preset));
        db.execute("DELETE FROM Seg_Usuarios_Var_Preset WHERE Id_Usuario = ? AND Procedimiento = ? AND Id_Preset = ?",
                   owner(procedure, preset));
        // Clearing comes last here, so an exception from one of the deletes is the one thing that
        // makes the transaction fail.
        rt::clear_error();
    });
}

}  // namespace client_selection

namespace {

using client_selection::Criteria;
using client_selection::FieldDesc;
using client_selection::Kind;

constexpr std::string_view kDefaultPreset = " * Seteo por Defecto * ";

// Rows name their fields by text, so a misspelt name is not found by the compiler. It throws here
// instead, as soon as a window containing that row is declared.
const FieldDesc& field_of(std::string_view use) {
    for (const FieldDesc& f : client_selection::fields())
        if (f.use == use) return f;
    throw std::invalid_argument("mass selector: no field " + std::string(use));
}

// The option groups among the fields: their radios' texts and values.
struct Radio {
    // The text is what the user reads, the value is what goes into the criteria field.
    std::string_view text, value;
};
// Null for a field that is not an option group. The same letter can mean different things: "A" is
// Activos in one group and Alta in another, so a value has meaning only together with its field.
const std::vector<Radio>* radios_of(std::string_view use) {
    static const std::vector<Radio> activos{{"Todos", "T"}, {"Activos", "A"}, {"No Activos", "N"}};
    static const std::vector<Radio> fecha{{"Alta", "A"}, {"Baja", "B"}, {"Modificación", "M"}};
    static const std::vector<Radio> sexo{{"Masculino", "M"}, {"Femenino", "F"}, {"No Especificado", "N"}};
    if (use == "LOC:ACTIVOS") return &activos;
    if (use == "LOC:FILTRAR_FECHA_TIPO") return &fecha;
    if (use == "LOC:SEXO") return &sexo;
    return nullptr;
}

// A code of a row checked against its table, whose picker offers the codes there are.
struct Lookup {
    std::string_view shows;          // the description beside the entry ("VEN:DESCRIPCION")
    // The key also leads to the table and its record buffer, through which the code is passed to
    // the picker and read back.
    const datos::Key* key;           // its first part takes the code
    std::string_view picker;         // export name
    std::string_view tip = {};
    bool on_select = false;          // looked up as the entry takes the focus, not as it is left
    std::string_view argument = {};  // a field handed to the picker (the sub-group's group)
};

enum class Dates { None, Range, Calendar };

// A criterion row: its tick box switches the other controls of the row.
struct Row {
    std::string_view tick;
    // The first one is the code entry when the row has a look-up, so in the expiry row
    // LOC:ID_TIPO_VENC must stay ahead of its two dates.
    std::vector<std::string_view> values{};
    std::optional<Lookup> lookup{};
    // Range opens the range window and sets both dates of the row; Calendar asks for a single date
    // and sets `to`.
    Dates dates = Dates::None;
    std::string_view from{}, to{};   // the dates a range or calendar button sets (a calendar: `to`)
    // Index into the tab array of window(). Tab 4 is taken by the presets and is assigned whole
    // there, so a row given that number would be lost.
    int tab = 1;
    // Rows of one group must stand next to each other, because window() opens a new frame whenever
    // the title changes. Framed rows go to tab 2 whatever their tab number says.
    std::string_view group{};        // the framed group of tab 2
    bool memory_only = false;
    // Tells apart the second control of what two rows show: the description of a row with a
    // look-up, else its entry.
    std::string_view tag{};
};

constexpr std::string_view kTableTip = "Acceder a Tabla de ...";

// The order here is the order on the window. A tick may appear in one row only, since the labels
// of the look-up and date buttons are made from it and row() stops at the first match.
const std::vector<Row>& rows() {
    static const std::vector<Row> r{
        {"LOC:MARCAR_COB_DESDE", {"LOC:COB_DESDE"}, Lookup{"VEN:DESCRIPCION", &VEN_PORVENDEDOR, "VENDEDORES:ELEGIR@F", kTableTip}},
        {"LOC:MARCAR_COB_HASTA", {"LOC:COB_HASTA"}, Lookup{"VEN2:DESCRIPCION", &VEN2_PORVENDEDOR, "VENDEDORES2:ELEGIR@F", kTableTip}},
        {"LOC:MARCAR_CC", {"LOC:ID_CENTRO_COSTO"}, Lookup{"CCOS:DESCRIPCION", &CCOS_PORID, "CENTRO_COSTOS:ELEGIR@F", kTableTip}},
        {"LOC:MARCAR_EDAD", {"LOC:EDAD_DESDE", "LOC:EDAD_HASTA"}},
        {"LOC:MARCAR_CP", {"LOC:CP"}},
        {"LOC:MARCAR_ACT", {"LOC:ACTIVOS"}},
        {"LOC:MARCAR_CUMPLE", {"LOC:MES_CUMPLE"}},
        {"LOC:FILTRA_PROMO", {"LOC:ID_PROMOTOR"}, Lookup{"CLIPR:DESCRIPCION", &CLIPR_PORID, "CLIENTES_PROMOTORES:ELEGIR@F", {}, true}},
        {"LOC:FILTRAR_FECHA", {"LOC:FILTRAR_FECHA_TIPO", "LOC:FECHADESDE", "LOC:FECHAHASTA"}, {}, Dates::Range, "LOC:FECHADESDE", "LOC:FECHAHASTA"},
        {"LOC:FILTRAR_TARJETA", {"LOC:ID_TARJETA"}, Lookup{"TAR:DESCRIPCION", &TAR_PORID, "VALORES_TARJETAS_CRED:ELEGIR@F", "Nro Tarjeta"}},
        {"LOC:FILTRAR_TIPO", {"LOC:ID_TIPO_CLI"}, Lookup{"CLIT:DESCRIPCION", &CLIT_PORID, "CLIENTES_TIPOS:ELEGIR@F"}},
        {"LOC:FILTRARSEXO", {"LOC:SEXO"}},
        {"LOC:FILTRARZONA", {"LOC:ID_ZONA"}, Lookup{"TZON:DESCRIPCION", &TZON_PORZONA, "TAB_ZONAS:ELEGIR@F"}},
        {"LOC:FILTRARCENTROCOSTO", {"CLI:ID_CENTRO_COSTO"}, Lookup{"CCOS:DESCRIPCION", &CCOS_PORID, "CENTRO_COSTOS:ELEGIR@F"},
         Dates::None, {}, {}, 1, {}, false, ":2"},
        {"LOC:FILTRARMOTIVO", {"LOC:ID_MOTIVO_EST"}, Lookup{"TME:DESCRIPCION", &TME_PORID, "TAB_MOTIVOS_EST:ELEGIR@F"}},
        {"LOC:FILTROULTCUOTA", {"LOC:FECCUOTADESDE", "LOC:FECCUOTAHASTA", "LOC:FILULTCUOTAVACIA"}, {}, Dates::Range,
         "LOC:FECCUOTADESDE", "LOC:FECCUOTAHASTA"},
        {"LOC:CLIENTESSINGRUPO"}, {"LOC:CLIENTESCONGRUPOS"}, {"LOC:CLIENTESINTEGRANTES"}, {"LOC:EMAIL"}, {"LOC:MAIL"},
        {"LOC:TELEFONO"}, {"LOC:TEL_MOV_VERIFICADO"}, {"LOC:SMS"},

        {"LOC:CONCONTRATO", {}, {}, Dates::None, {}, {}, 2, "Contratos"},
        {"LOC:MARCAR_TIPO_CONTRATO", {"LOC:ID_TIPO_CONTRATO"}, Lookup{"CONTIP:DESCRIPCION", &CONTIP_PORID, "CONTRATOS_TIPOS:ELEGIR@F"},
         Dates::None, {}, {}, 2, "Contratos"},
        {"LOC:PORGRUPO", {"LOC:GRUPO"}, Lookup{"CONTG:DESCRIPCION", &CONTG_PORID, "CONTRATOS_TIPOS_GRUPOS:ELEGIR@F"},
         Dates::None, {}, {}, 2, "Contratos"},
        {"LOC:PORSUBGRUPO", {"LOC:SUBGRUPO"},
         Lookup{"CONTSG:DESCRIPCION", &CONTSG_PORID, "CONT_TIPOS_SUBGRUPOS:ELEGIRFILTRADO@Fsb", {}, false, "LOC:GRUPO"},
         Dates::None, {}, {}, 2, "Contratos"},
        {"LOC:FILTRARPORTARCONTRATO", {"LOC:ID_TARCONTRATO"}, Lookup{"TAR:DESCRIPCION", &TAR_PORID, "VALORES_TARJETAS_CRED:ELEGIR@F"},
         Dates::None, {}, {}, 2, "Contratos", false, ":2"},
        {"LOC:CONTRATOSAVENCER", {"CONT:FECHA_DESDE_D", "CONT:FECHA_HASTA_D"}, {}, Dates::Range, "CONT:FECHA_DESDE_D",
         "CONT:FECHA_HASTA_D", 2, "Contratos"},
        {"LOC:CONTRATOSVENCIDOS", {"CONT:FECHA_HASTA_D"}, {}, Dates::Calendar, {}, "CONT:FECHA_HASTA_D", 2, "Contratos", false, ":2"},
        {"LOC:MANTENERPRECIOHASTA", {"CONT:FECHA_PRECIO_FIJO_HASTA_D"}, {}, Dates::Calendar, {}, "CONT:FECHA_PRECIO_FIJO_HASTA_D", 2,
         "Contratos"},
        {"LOC:CONTRATOSACTIVOS", {"LOC:FECHACONTRATOSACTIVOS"}, {}, Dates::Calendar, {}, "LOC:FECHACONTRATOSACTIVOS", 2, "Contratos"},
        {"LOC:FECHAALTACONTRATO", {"LOC:FECHAALTADESDE", "LOC:FECHAALTAHASTA"}, {}, Dates::Range, "LOC:FECHAALTADESDE",
         "LOC:FECHAALTAHASTA", 2, "Contratos"},
        {"LOC:FILTRARLISTACONTRATO", {"LOC:ID_LISTA_PRECIO"}, Lookup{"PROLP:DESCRIPCION", &PROLP_PORID, "PROD_LISTAS_PRECIOS:ELEGIR@F"},
         Dates::None, {}, {}, 2, "Contratos", true},
        {"LOC:FILTRARVENC", {"LOC:ID_TIPO_VENC", "LOC:FECHAVENDESDE", "LOC:FECHAVENCHASTA"},
         Lookup{"CVT:DESCRIPCION", &CVT_PORID, "CLIENTES_VENC_TIPOS:ELEGIR@F"}, Dates::Range, "LOC:FECHAVENDESDE", "LOC:FECHAVENCHASTA",
         2, "Vencimientos"},
        {"LOC:PORFORMULARIO", {"LOC:FORMULARIO"}, Lookup{"FORT:DESCRIPCION", &FORT_PORID, "TAB_FORMULARIOS_TIPOS:ELEGIR@F"},
         Dates::None, {}, {}, 2, "Formularios"},

        {"LOC:FILTRARMESESDEUDA", {"LOC:MESESDEUDADESDE", "LOC:MESESDEUDAHASTA"}, {}, Dates::None, {}, {}, 3},
        {"LOC:FILTRARPROD", {"LOC:MES"}, {}, Dates::None, {}, {}, 3},
        {"LOC:APP", {}, {}, Dates::None, {}, {}, 5, {}, true},
    };
    return r;
}

// The labels of a row's controls.
std::string value_label(const Row& r, std::string_view use) {
    // The tag goes to the first entry only when the row has no look-up. CONT:FECHA_HASTA_D stands
    // in two rows: it is "?CONT:FECHA_HASTA_D" in the contracts to expire and
    // "?CONT:FECHA_HASTA_D:2" in the expired ones, so each can be switched apart from the other.
    return "?" + std::string(use) + (r.lookup || use != r.values.front() ? "" : std::string(r.tag));
}
std::string lookup_label(const Row& r) { return "?Lookup:" + std::string(r.tick); }
// With a look-up the tag moves here: the two card rows both show TAR:DESCRIPCION, and the
// contract's one gets "?TAR:DESCRIPCION:2". Call it only for rows that have a look-up.
std::string shows_label(const Row& r) { return "?" + std::string(r.lookup->shows) + std::string(r.tag); }
std::string dates_label(const Row& r) { return (r.dates == Dates::Range ? "?Rango:" : "?Calendario:") + std::string(r.tick); }

// Option groups are tested ahead of the kind because they are Text fields too and would otherwise
// become plain entries. Both the option and its radios take their labels from the given one, as in
// "?LOC:ACTIVOS:T".
rt::ControlDecl field_control(const FieldDesc& f, std::string_view label) {
    if (const auto* radios = radios_of(f.use)) {
        rt::ControlDecl o = rt::option(label, "").with_use(f.use);
        std::vector<rt::ControlDecl> rs;
        for (const Radio& r : *radios)
            rs.push_back(rt::radio(std::string(label) + ":" + std::string(r.value), r.text).with_value(r.value));
        return o.with(rs);
    }
    switch (f.kind) {
        case Kind::Tick: return rt::check(label, f.caption).with_use(f.use);
        case Kind::Number: return rt::entry(label).with_use(f.use).with_picture("@n-7").with_tip(f.caption);
        case Kind::Date: return rt::entry(label).with_use(f.use).with_picture("@d6").with_tip(f.caption);
        case Kind::Text: break;
    }
    // A text with no fixed width is given an entry of 10 characters; one of width 20 gets "@s20".
    return rt::entry(label).with_use(f.use).with_picture(f.fixed ? "@s" + std::to_string(f.fixed) : "@s10").with_tip(f.caption);
}

// The tick's own caption; the table window words two of them apart.
std::string_view tick_caption(const FieldDesc& f, bool memory) {
    if (memory) return f.caption;
    if (f.use == "LOC:MANTENERPRECIOHASTA") return "Campo \"Mantener Precio Hasta\" esté vacío o con fecha anterior a :";
    if (f.use == "LOC:CONTRATOSACTIVOS") return "Que posean contratos activos al : ";
    return f.caption;
}

// The declaration order is the order on the window: tick box, entries with their prompts, look-up
// button and description, date button. enable_values finds these controls again by the same label
// functions, so both must change together.
std::vector<rt::ControlDecl> row_controls(const Row& r, bool memory) {
    const FieldDesc& tick = field_of(r.tick);
    std::vector<rt::ControlDecl> out{rt::check("?" + std::string(r.tick), tick_caption(tick, memory)).with_use(r.tick)};
    if (r.tick == "LOC:FILTRARPROD") out.push_back(rt::button("?Productos", "Productos"));
    for (std::string_view use : r.values) {
        const FieldDesc& f = field_of(use);
        const std::string label = value_label(r, use);
        // A tick inside a row, such as LOC:FILULTCUOTAVACIA, shows its caption itself and gets no
        // prompt.
        if (f.kind != Kind::Tick) out.push_back(rt::prompt(label + ":PROMPT", f.caption));
        out.push_back(field_control(f, label));
    }
    if (r.lookup) {
        out.push_back(rt::button(lookup_label(r), "").with_icon("LookUp.ico").with_tip(r.lookup->tip));
        out.push_back(rt::string_ctl(shows_label(r), "").with_use(r.lookup->shows).with_picture("@s40"));
    }
    if (r.dates != Dates::None)
        out.push_back(rt::button(dates_label(r), "").with_icon(r.dates == Dates::Range ? "Calendar.ico" : "agenda.ico"));
    if (r.tick == "LOC:FILTRARMESESDEUDA") out.push_back(rt::string_ctl("?MesesDeudaNota", "(tomado de la última cuota paga)"));
    return out;
}

// Both variants come from the same rows. The memory one adds the rows marked memory_only, the App
// tab and the button that marks from a text file.
rt::WindowDecl window(bool memory) {
    rt::WindowDecl w;
    w.label = memory ? "CLIENTES:SELECCIONADOR$WINDOW" : "CLIENTES:SELECCIONADOR_TAGFILE$WINDOW";
    w.title = "Seleccionador de Clientes y Contratos";
    w.width = 640;
    w.height = 1500;
    // Indexed by the tab number itself, hence six places for numbers up to 5; place 0 stays empty.
    std::vector<rt::ControlDecl> tabs[6];
    std::vector<std::pair<std::string_view, std::vector<rt::ControlDecl>>> groups;
    for (const Row& r : rows()) {
        if (r.memory_only && !memory) continue;
        std::vector<rt::ControlDecl> controls = row_controls(r, memory);
        if (r.group.empty()) {
            tabs[r.tab].insert(tabs[r.tab].end(), controls.begin(), controls.end());
            continue;
        }
        // Compares with the last frame alone, so a group split in two places of the list would
        // give two frames with the same label.
        if (groups.empty() || groups.back().first != r.group) groups.push_back({r.group, {}});
        groups.back().second.insert(groups.back().second.end(), controls.begin(), controls.end());
    }
    for (auto& [title, controls] : groups) tabs[2].push_back(rt::group("?Grupo:" + std::string(title), title).with(controls));
    // An assignment and not an insertion: it replaces whatever the rows may have put in this tab.
    tabs[4] = {rt::prompt("?LOC:QVP:PROMPT", "Seteos Guardados:"),
               rt::control(rt::ctl::Combo, "?LOC:QVP").with_use("LOC:QVP"),
               rt::button("?PRESETADD", "").with_icon("Check-Add.ico").with_tip("Agregar Seteos de Variables"),
               rt::button("?PRESETCHANGE", "").with_tip("Actualizar Seteos de Variables"),
               rt::button("?PRESETDEL", "").with_tip("Borrar Seteo")};
    rt::ControlDecl sheet = rt::sheet("?CurrentTab");
    sheet.children = {rt::tab("?Tab:1", "&1) Campos de Clientes").with(tabs[1]),
                      rt::tab("?Tab:2", "&2) Campos del Contrato, Vencimientos y Formularios").with(tabs[2]),
                      rt::tab("?Tab:3", "&3) Campos de Facturación").with(tabs[3]),
                      rt::tab("?Tab:4", "&4) Seteos Guardados").with(tabs[4])};
    // The one row of this tab is memory_only, so for the table window the tab would be empty and
    // is left out.
    if (memory) sheet.children.push_back(rt::tab("?Tab:5", "&5) App").with(tabs[5]));
    w.controls = {std::move(sheet),
                  rt::prompt("?LOC:TIPO:PROMPT", "Tabla a Marcar:"),
                  rt::option("?LOC:TIPO", "").with_use("LOC:TIPO").with(
                      {rt::radio("?LOC:TIPO:RADIO1", "Clientes").with_value("C"), rt::radio("?LOC:TIPO:RADIO2", "Contratos").with_value("O")}),
                  rt::prompt("?LOC:CANT:PROMPT", "Cantidad de Registros Marcados"),
                  rt::entry("?LOC:CANT").with_use("LOC:CANT").with_picture("@n-14").as_read_only()};
    if (memory) w.controls.push_back(rt::button("?MarcarTXT", "Marcar Clientes desde TXT").with_icon("tag-all.ico"));
    w.controls.push_back(rt::button("?Desmarcar", "Desmarcar").with_icon("NoActivo.ICO"));
    w.controls.push_back(rt::button("?Marcar", "&Marcar").with_icon("Activo.ico"));
    w.controls.push_back(rt::button("?Salir", "Salir").with_icon("salir.ico"));
    return w;
}

// The look-up tables the rows read.
std::vector<const datos::TableDef*> lookup_tables() {
    // Starts with the clients table and adds the table of each look-up once, since cards and cost
    // centres are looked up by two rows each. Memory-only rows are not filtered out, so both
    // windows list the same tables.
    std::vector<const datos::TableDef*> out{&Clientes};
    for (const Row& r : rows())
        if (r.lookup && std::find(out.begin(), out.end(), &r.lookup->key->table()) == out.end()) out.push_back(&r.lookup->key->table());
    return out;
}

const rt::Lazy<rt::WindowDecl> kMemoryWindow([] { return window(true); });
const rt::Lazy<rt::WindowDecl> kTableWindow([] { return window(false); });
// Built on demand, not at program start: lookup_tables follows the keys to tables defined in other
// source files, whose construction order relative to this one is not fixed.
const rt::Lazy<core::FrameDesc> kMemory([] { return core::FrameDesc{
    .procedure = "Clientes:Seleccionador", .window = &kMemoryWindow, .close_button = "?Salir", .tables = lookup_tables()}; });
const rt::Lazy<core::FrameDesc> kTable([] { return core::FrameDesc{
    .procedure = "Clientes:Seleccionador_TagFile", .window = &kTableWindow, .close_button = "?Salir", .tables = lookup_tables()}; });

// The controls are bound straight to the members, so the methods keep one order: Update() before
// reading the criteria, then the work, then display() after changing them. Without the first, the
// last entry typed could be missed; without the last, the window would go on showing the old
// value.
class Selector final : public core::ProcedureFrame {
public:
    explicit Selector(bool memory) : ProcedureFrame(memory ? *kMemory : *kTable), memory_(memory) {}

    // The base class handles the event first and its result is returned unchanged in every case.
    // After that the control's label decides: first whether it belongs to a row, then whether it
    // is one of the buttons outside the rows.
    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        const rt::Control* c = procedure_window().control(field());
        if (!c || field() == 0) return rc;
        const std::string& l = c->label;
        if (const Row* r = row_of(l)) {
            if (c->type == rt::ctl::Check && l == "?" + std::string(r->tick)) {
                // The tick has to reach the criteria before apply reads it to decide which
                // controls are enabled.
                Update();
                apply(*r);
            } else if (r->lookup && l == lookup_label(*r)) {
                lookup_button(*r);
            } else if (r->dates != Dates::None && l == dates_label(*r)) {
                r->dates == Dates::Range ? range_button(*r) : calendar_button(*r);
            } else if (r->lookup && !r->lookup->on_select && l == value_label(*r, r->values.front())) {
                lookup_entry(*r, false);
            } else if (c->type == rt::ctl::Entry) {
                // Also reached by the entry of an on_select look-up, which was already checked
                // when it took the focus.
                Update();   // a date two rows share shows in both
                procedure_window().display();
            }
            // A control of a row never goes on to the comparisons below, which are for controls
            // outside the rows.
            return rc;
        }
        if (l == "?Marcar") run(true);
        else if (l == "?Desmarcar") run(false);
        else if (l == "?MarcarTXT") {
            Update();
            Clientes_Marcar_Text();
            procedure_window().display();
        } else if (l == "?Productos") {
            Update();
            clients::start("PRODUCTOS:VEND:ELEGIRCONTAG@F");
        } else if (l == "?LOC:QVP") pick_preset();
        else if (l == "?PRESETADD") add_preset();
        else if (l == "?PRESETCHANGE") change_preset();
        else if (l == "?PRESETDEL") remove_preset();
        return rc;
    }

    // Serves the look-ups marked on_select, which at present is the promoter row. The check runs
    // even for an empty code, so merely entering an empty field can open the picker.
    int TakeSelected() override {
        const int rc = ProcedureFrame::TakeSelected();
        const rt::Control* c = procedure_window().control(field());
        if (!c || field() == 0) return rc;
        if (const Row* r = row_of(c->label); r && r->lookup && r->lookup->on_select && c->label == value_label(*r, r->values.front()))
            lookup_entry(*r, true);
        return rc;
    }

protected:
    int OwnInit() override {
        // Loaded before the base class opens the window and before the controls are bound, so that
        // the first display already shows the values saved at the last closing.
        client_selection::load_preset(procedure(), 0, c_);
        const int rc = ProcedureFrame::OwnInit();
        rt::Window& w = procedure_window();
        for (const FieldDesc& f : client_selection::fields()) {
            // The table window has no controls for the memory-only fields, so there is nothing to
            // bind them to and they keep their defaults.
            if (f.use.empty() || (f.memory_only && !memory_)) continue;
            std::visit([&](auto m) {
                using T = std::remove_reference_t<decltype(c_.*m)>;
                // The window is given a bare pointer while uses_ keeps the ownership. Each object
                // is allocated on its own, so its address does not move when the vector grows.
                uses_.push_back(std::make_unique<rt::VarUse<T>>(c_.*m));
            }, f.member);
            w.bind(f.use, uses_.back().get());
        }
        w.bind("LOC:CANT", &cant_use_);
        w.bind("LOC:QVP", &qvp_use_);
        // The clients marked, whatever the mode the values left.
        cant_ = memory_ ? CNTTAG_PTRM(client_selection::kClientsSet) : CNTTAG_(client_selection::kClientsSet);
        // These record buffers are shared with the rest of the program, and a description left by
        // earlier work would appear beside an entry it does not belong to.
        CONTG.DESCRIPCION = "";
        CONTSG.DESCRIPCION = "";
        CVT.DESCRIPCION = "";
        FORT.DESCRIPCION = "";
        // The loaded ticks decide which controls are enabled, so this must follow the load and
        // come before the display.
        apply_all();
        fill_presets();
        w.display();
        return rc;
    }
    // Closing saves the state as preset 0 without asking, and the next opening starts from it.
    // Update() first, so that an entry still being edited is included.
    void BeforeKill() override {
        Update();
        client_selection::save_preset(procedure(), 0, c_);
    }

private:
    // ---- Rows: switching, look-ups, dates ----

    const Row* row_of(std::string_view label) const {
        // Finds the row that owns a label: its tick box, its buttons or one of its values. Prompts
        // and descriptions are not matched. Null means that the control belongs to no row of this
        // window.
        for (const Row& r : rows()) {
            if (r.memory_only && !memory_) continue;
            if (label == "?" + std::string(r.tick) || (r.lookup && label == lookup_label(r)) ||
                (r.dates != Dates::None && label == dates_label(r)))
                return &r;
            for (std::string_view use : r.values)
                if (label == value_label(r, use)) return &r;
        }
        return nullptr;
    }
    const Row& row(std::string_view tick) const {
        for (const Row& r : rows())
            if (r.tick == tick) return r;
        // Reached only through a wrong literal in this class, never through user input.
        throw std::invalid_argument("mass selector: no row " + std::string(tick));
    }

    // Ticks come out as 1 or 0, numbers and dates as integers, texts as text. lookup_entry relies
    // on that difference to decide what an empty code is.
    rt::Value value(std::string_view use) const {
        rt::Value out;
        std::visit([&](auto m) {
            using T = std::remove_cvref_t<decltype(c_.*m)>;
            if constexpr (std::is_same_v<T, bool>) out = rt::Value(c_.*m ? 1 : 0);
            else if constexpr (std::is_same_v<T, std::int32_t>) out = rt::Value(static_cast<long long>(c_.*m));
            else out = rt::Value(c_.*m);
        }, field_of(use).member);
        return out;
    }
    // The reverse of value(), with fixed texts cut to their width. It changes the criteria alone;
    // the control follows at the next display().
    void set_value(std::string_view use, const rt::Value& v) {
        const FieldDesc& f = field_of(use);
        std::visit([&](auto m) {
            using T = std::remove_cvref_t<decltype(c_.*m)>;
            if constexpr (std::is_same_v<T, bool>) c_.*m = v.integer() != 0;
            else if constexpr (std::is_same_v<T, std::int32_t>) c_.*m = static_cast<std::int32_t>(v.integer());
            else c_.*m = f.fixed ? std::string(rt::first_chars(v.text(), f.fixed)) : v.text();
        }, f.member);
    }
    bool ticked(std::string_view tick) const { return value(tick).integer() != 0; }

    // A label that does not exist is passed over in silence. enable_values depends on this,
    // because it asks for a prompt beside every value and a tick inside a row has none.
    void enable(const std::string& label, bool on) {
        if (rt::Control* c = procedure_window().find(label)) c->disabled = !on;
    }
    // The row's controls other than its tick box.
    void enable_values(const Row& r, bool on) {
        // Works on every control the row may have, found by label. For an option group the radios
        // are switched one by one along with the option itself. Two rows sharing a date have
        // separate labels, so switching one leaves the other's entry alone.
        rt::Window& w = procedure_window();
        for (std::string_view use : r.values) {
            const std::string label = value_label(r, use);
            // "Desde:" of the contracts to expire is set by its range button alone.
            const bool row_on = on && !(r.tick == "LOC:CONTRATOSAVENCER" && use == "CONT:FECHA_DESDE_D");
            enable(label, row_on);
            enable(label + ":PROMPT", row_on);
            if (rt::Control* c = w.find(label))
                for (int child : w.children(c->number))
                    if (rt::Control* radio = w.control(child)) radio->disabled = !row_on;
        }
        if (r.lookup) {
            enable(lookup_label(r), on);
            enable(shows_label(r), on);
        }
        if (r.dates != Dates::None) enable(dates_label(r), on);
        if (r.tick == "LOC:FILTRARPROD") enable("?Productos", on);
    }
    // The rows that "Que no posean contratos" takes out while it is ticked.
    static constexpr std::string_view kContractRows[] = {"LOC:MARCAR_TIPO_CONTRATO", "LOC:PORGRUPO", "LOC:PORSUBGRUPO",
                                                         "LOC:FILTRARPORTARCONTRATO", "LOC:CONTRATOSAVENCER"};
    // Shows the state of one row's tick in its controls; the criteria are not changed. Two rows
    // reach beyond themselves: the one for clients without contracts switches the contract rows,
    // and the group row switches the tick box of the sub-group.
    void apply(const Row& r) {
        if (r.tick == "LOC:CONCONTRATO") {
            const bool none = c_.con_contrato;
            // A contract row gets its entries back only if it is itself ticked. With the group row
            // ticked and the tariff row not, unticking "Que no posean contratos" frees the entry
            // of the first and leaves the second's disabled.
            for (std::string_view t : kContractRows) enable_values(row(t), !none && ticked(t));
            for (std::string_view t : {"LOC:PORGRUPO", "LOC:FILTRARPORTARCONTRATO", "LOC:CONTRATOSAVENCER"})
                enable("?" + std::string(t), !none);
            // A sub-group can be ticked only under a ticked group, so its box follows por_grupo
            // and not merely the absence of the other tick.
            if (!none) enable("?LOC:PORSUBGRUPO", c_.por_grupo);
        } else {
            enable_values(r, ticked(r.tick));
            if (r.tick == "LOC:PORGRUPO") enable("?LOC:PORSUBGRUPO", c_.por_grupo);
        }
        procedure_window().refresh();
    }
    // Every row by its tick box; "Que no posean contratos" last, so that it holds over its rows.
    void apply_all() {
        for (const Row& r : rows())
            if ((!r.memory_only || memory_) && r.tick != "LOC:CONCONTRATO") apply(r);
        apply(row("LOC:CONCONTRATO"));
    }

    // Refers to the table's shared record buffer, not to a copy. That is how the code gets to
    // TryFetch and the picker, and how the chosen record's code comes back.
    datos::Field& key_field(const Lookup& l) const {
        return l.key->table().buffer().field(l.key->parts().front().index);
    }
    // The entry's code into the look-up's key; a 20-character entry gives the code its first 10.
    void code_to_key(const Row& r) {
        // Group, sub-group and form entries are the ones of width 20. For them "ABCDEFGHIJKLMN"
        // puts "ABCDEFGHIJ" into the key, while the entry keeps the full text.
        const FieldDesc& f = field_of(r.values.front());
        const rt::Value v = value(f.use);
        key_field(*r.lookup).set(f.fixed == 20 ? rt::Value(std::string(rt::first_chars(v.text(), 10))) : v);
    }
    // The row's picker; a window opened to view only offers none.
    int pick(const Row& r) {
        // Answers as if the user had cancelled, so both callers leave the value as it was.
        if (Request == ViewRecord) return RequestCancelled;
        std::vector<rt::Value> args;
        if (!r.lookup->argument.empty()) args.push_back(value(r.lookup->argument));
        // The request is a global which the called window reads, so it is set right before the
        // call, and the answer is taken from GlobalResponse right after it, before another window
        // can change it.
        GlobalRequest = SelectRecord;
        clients::call(r.lookup->picker, std::move(args));
        return GlobalResponse;
    }
    // Checks the typed code against its table and opens the picker if it is not there. With
    // `always` false an empty code is accepted as it is: blank text, or 0 for a number such as the
    // client type.
    void lookup_entry(const Row& r, bool always) {
        Update();
        rt::Window& w = procedure_window();
        const rt::Value code = value(r.values.front());
        if (!always && (code.is_text() ? rt::clip(code.text()).empty() : code.integer() == 0)) {
            w.display();
            return;
        }
        code_to_key(r);
        // A successful read leaves the record in the buffer the description is shown from, so
        // nothing remains but to display it.
        if (r.lookup->key->table().access().TryFetch(*r.lookup->key) != rt::kNoError) {
            if (pick(r) != RequestCompleted) {
                // The entry that opened the picker by taking the focus keeps it.
                if (!always) w.select(w.find(value_label(r, r.values.front()))->number);
                return;
            }
            // The picker leaves its chosen record in the table's buffer, so the key field now
            // holds the new code.
            set_value(r.values.front(), key_field(*r.lookup).get());
        }
        w.display();
    }
    // Unlike the entry, the button opens the picker even when the code is valid. The code goes
    // into the key first, so the buffer holds the present choice; cancelling leaves the entry's
    // value as it was.
    void lookup_button(const Row& r) {
        Update();
        code_to_key(r);
        if (pick(r) == RequestCompleted) set_value(r.values.front(), key_field(*r.lookup).get());
        procedure_window().display();
    }
    // A range held since an earlier range window is offered as it is; else the row's own.
    void range_button(const Row& r) {
        Update();
        // Each end is tested on its own: with a start date already held and an end of 0, the held
        // start is offered together with this row's own end. The dates set stay in the globals and
        // are offered to the next row whose button is pressed.
        if (GLO.FECHA_DESDE.get() == 0) GLO.FECHA_DESDE = static_cast<rt::Date>(value(r.from).integer());
        if (GLO.FECHA_HASTA.get() == 0) GLO.FECHA_HASTA = static_cast<rt::Date>(value(r.to).integer());
        RangoDeFechas();
        // For the contracts to expire this is the way its "Desde:" gets a value, since that entry
        // is kept disabled.
        set_value(r.from, rt::Value(static_cast<long long>(GLO.FECHA_DESDE.get())));
        set_value(r.to, rt::Value(static_cast<long long>(GLO.FECHA_HASTA.get())));
        procedure_window().display();
    }
    void calendar_button(const Row& r) {
        Update();
        const rt::Date chosen = Calendario(static_cast<rt::Date>(value(r.to).integer()), "Select a Date");
        // A returned 0 means that no date was chosen, and the row keeps the one it had.
        if (chosen != 0) set_value(r.to, rt::Value(static_cast<long long>(chosen)));
        procedure_window().display();
    }

    datos::TagStore clients_store() const { return memory_ ? datos::TagStore::Ptrm : datos::TagStore::File; }
    // Follows the mode chosen at the moment. Contracts are counted in memory in both windows; for
    // clients the store depends on the variant, and it must match the one that clients_store()
    // gives to run_selection.
    long long count() const {
        if (c_.contracts()) return CNTTAG_PTRM(client_selection::kContractsSet);
        return memory_ ? CNTTAG_PTRM(client_selection::kClientsSet) : CNTTAG_(client_selection::kClientsSet);
    }

    // Marks or unmarks in four steps: check the numbers, build the condition, refuse it if nothing
    // is ticked or a criterion cannot be applied, then run it and count. A refusal at any point
    // leaves the marks untouched.
    void run(bool mark) {
        Update();
        rt::Window& w = procedure_window();
        // Tested whether or not their criteria are ticked: an age of 256 left in an unticked row
        // stops the run, 255 passes.
        for (auto [value, name] : {std::pair{c_.edad_desde, "Desde Edad"}, {c_.edad_hasta, "Hasta Edad"}, {c_.mes_cumple, "Mes de Cumpleaños"}})
            if (value < 0 || value > 255) {
                rt::message(std::string(name) + ": el valor debe estar entre 0 y 255.", "Error", rt::Icon::Exclamation, rt::kButtonOk);
                return;
            }
        const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c_, memory_);
        // Tested before the builder's error, so with nothing ticked the user gets this message and
        // not one about a single criterion.
        if (!c_.any_ticked()) {
            rt::display().beep();
            rt::message("Debe tildar por que campo quiere marcar.", "Error", rt::Icon::Exclamation, rt::kButtonOk);
            w.display();
            return;
        }
        if (!b.error.empty()) {
            rt::message(b.error, "Error", rt::Icon::Exclamation, rt::kButtonOk);
            return;
        }
        // Traces the condition's text; the bound values are not part of it.
        Dbg_Traza(b.where.text);
        if (client_selection::run_selection(c_, b.where, clients_store(), mark) != 0) {
            rt::message("No se pudieron " + std::string(mark ? "marcar" : "desmarcar") + " los registros.|" +
                            rt::error_state().file_text, "Error", rt::Icon::Stop, rt::kButtonOk);
            return;
        }
        // Counted anew from the tag set, not taken from the statement, so marks made by earlier
        // runs are included. With 40 marked before and 10 others marked now, the message says 50.
        cant_ = count();
        const std::string n = std::to_string(cant_);
        if (mark) rt::message("Cantidad total de registros marcados: " + n + " .", "Resultado de la Marcación", rt::Icon::Information);
        else rt::message("Total de registros que permaneces marcados:  " + n + " .", "Resultado de la Desmarcación", rt::Icon::Information);
        w.display();
    }

    // ---- Presets ----

    void fill_presets() {
        // Reads the names and numbers of the current user's presets for this procedure. If the
        // query fails, a message is shown and the window still opens, with the default entry in
        // the list.
        presets_.clear();
        try {
            auto rows = db::thread_connection().query(
                "SELECT Id_Usuario, Procedimiento, Id_Preset, Descripcion FROM Seg_Usuarios_Var_Preset WHERE Id_Usuario = ? AND Procedimiento = ?",
                {std::int64_t{datos::current_user()}, std::string(procedure())});
            while (rows->next()) presets_.push_back({std::string(rt::clip(rows->column(3).text())), static_cast<std::int16_t>(rows->column(2).integer())});
        } catch (const std::exception& e) {
            rt::message(std::string("No se pudieron leer los seteos guardados.|") + e.what(), "Error", rt::Icon::Stop, rt::kButtonOk);
        }
        presets_.push_back({std::string(kDefaultPreset), 0});
        // Compares the names byte by byte. The default's leading blank puts it ahead of names that
        // begin with a letter or digit, and presets of equal name keep the order in which they
        // were read.
        std::stable_sort(presets_.begin(), presets_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        show_presets();
    }
    // The combo takes its choices as one text with "|" between them, as in "Norte|Sur". It has to
    // be called after every change of presets_, or the list on screen falls behind.
    void show_presets() {
        std::string from;
        for (const auto& p : presets_) from += (from.empty() ? "" : "|") + p.first;
        if (rt::Control* c = procedure_window().find("?LOC:QVP")) c->from = from;
        procedure_window().refresh();
    }
    // The combo gives back a name and not a number, so the preset is found by its text; of two
    // with the same name the first is taken. The pointer leads into presets_ and is void once an
    // entry is added or removed.
    const std::pair<std::string, std::int16_t>* chosen() const {
        for (const auto& p : presets_)
            if (p.first == rt::clip(qvp_)) return &p;
        return nullptr;
    }
    // A text that matches no preset changes nothing. Otherwise the loaded ticks need apply_all,
    // since they may enable and disable other rows than before.
    void pick_preset() {
        Update();
        if (const auto* p = chosen()) {
            client_selection::load_preset(procedure(), p->second, c_);
            apply_all();
            procedure_window().display();
        }
    }
    void add_preset() {
        Update();
        const std::int16_t id = Preset_Guardar(procedure());
        // 0 means that no preset was created, so neither the list nor the stored values are
        // touched.
        if (id == 0) return;
        // The name is taken from the record buffer straight after the save, before other work can
        // overwrite it. The entry goes at the end of the list; sorting happens when the window is
        // next opened.
        presets_.push_back({std::string(rt::clip(SUVP.Descripcion)), id});
        show_presets();
        client_selection::save_preset(procedure(), id, c_);
        procedure_window().display();
    }
    // Overwrites the chosen preset with the criteria now on the window, after a confirmation. Its
    // name and number stay the same, so the list needs no refresh.
    void change_preset() {
        Update();
        const auto* p = chosen();
        if (!p) return;
        if (rt::message("¿Desea modificar el seteo seleccionado?", "Modificación de Seteo", rt::Icon::Question,
                        rt::kButtonYes | rt::kButtonNo) != rt::kButtonYes) return;
        if (client_selection::replace_preset(procedure(), p->second, c_) != 0)
            rt::message("No se pudo modificar el seteo.|" + rt::error_state().file_text, "Error", rt::Icon::Stop, rt::kButtonOk);
    }
    void remove_preset() {
        Update();
        const auto* p = chosen();
        if (!p) return;
        if (rt::message("Desea eliminar el seteo seleccionado?", "Eliminacion de Seteo", rt::Icon::Question,
                        rt::kButtonYes | rt::kButtonNo) != rt::kButtonYes) return;
        // The list is changed only after the database has accepted the deletion, so on failure the
        // preset can still be chosen.
        if (client_selection::delete_preset(procedure(), p->second) != 0) {
            rt::message("No se pudo eliminar el seteo.|" + rt::error_state().file_text, "Error", rt::Icon::Stop, rt::kButtonOk);
            return;
        }
        // The position comes from the pointer's distance to the start of the vector and must be
        // worked out before erase, which invalidates the pointer.
        presets_.erase(presets_.begin() + (p - presets_.data()));
        // Otherwise the combo would go on showing the removed name. The criteria on the window are
        // left as they are.
        qvp_.clear();
        show_presets();
        procedure_window().display();
    }

    // Fixed for the life of the window: it decides which rows exist and where client marks are
    // kept.
    bool memory_;
    Criteria c_;
    // Declared after c_, so these are destroyed before the criteria they refer to. The same order
    // holds for the two pairs below.
    std::vector<std::unique_ptr<rt::Use>> uses_;
    // At opening the number of marked clients; after a run, the number marked in the mode that was
    // run.
    long long cant_ = 0;
    rt::VarUse<long long> cant_use_{cant_};
    std::string qvp_;
    rt::VarUse<std::string> qvp_use_{qvp_};
    std::vector<std::pair<std::string, std::int16_t>> presets_;
};

}  // namespace

// The two entry points share the class and differ in the flag: with true, client marks go to the
// memory store and the extra criteria are offered; with false, they go to the tag file.
void Clientes_Seleccionador() { core::run_window_procedure<Selector>(true); }
void Clientes_Seleccionador_TagFile() { core::run_window_procedure<Selector>(false); }
