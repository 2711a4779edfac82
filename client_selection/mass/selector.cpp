#include "client_selection/mass/selector.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "client_selection/mass/text_marking.h"
#include "client_selection/multi_selects/client_multi_select.h"
#include "clients/calls.h"
#include "core/frame/frame.h"
#include "core/services/trace.h"
#include "core/services/user_vars.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/datos/tables/clients.h"
#include "outside/db/connection.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace client_selection {

namespace {

enum class Kind { Tick, Number, Date, Text };

// One field of the window: its stored variable (empty: not stored), its control and its value.
struct FieldDesc {
    std::string_view var;
    std::string_view use;
    std::string_view caption;
    Kind kind;
    std::variant<bool Criteria::*, std::int32_t Criteria::*, std::string Criteria::*> member;
    std::size_t fixed = 0;   // STRING(n): stored padded to n
    int tab = 1;
    bool memory_only = false;
};

using C = Criteria;

// In the order the values are written and read; the fields not stored come last.
const std::vector<FieldDesc>& fields() {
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

std::int32_t read_number(std::string_view s) {
    return static_cast<std::int32_t>(rt::Value(std::string(rt::clip(rt::trim_left(s)))).integer());
}

}  // namespace

std::string preset_text(bool tick) { return tick ? "1" : "0"; }
std::string preset_text(std::int32_t number) { return std::to_string(number); }
std::string preset_text(std::string_view text, std::size_t fixed_width) {
    std::string out(rt::clip(text));
    if (fixed_width == 0) return out;
    out = std::string(rt::first_chars(out, fixed_width));
    out.append(fixed_width - std::min(fixed_width, rt::char_count(out)), ' ');
    return out;
}

void load_preset(std::string_view procedure, std::int16_t preset, Criteria& c) {
    for (const FieldDesc& f : fields()) {
        if (f.var.empty()) continue;
        const std::string v = UsuarioVar_Leer(1, preset, procedure, f.var);
        std::visit([&](auto m) {
            using T = std::remove_reference_t<decltype(c.*m)>;
            if constexpr (std::is_same_v<T, bool>) c.*m = read_number(v) != 0;
            else if constexpr (std::is_same_v<T, std::int32_t>) c.*m = read_number(v);
            else c.*m = f.fixed ? std::string(rt::clip(rt::first_chars(v, f.fixed))) : std::string(rt::clip(v));
        }, f.member);
    }
}

void save_preset(std::string_view procedure, std::int16_t preset, const Criteria& c) {
    for (const FieldDesc& f : fields()) {
        if (f.var.empty()) continue;
        std::string v;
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

db::Params owner(std::string_view procedure, std::int16_t preset) {
    return {std::int64_t{datos::current_user()}, std::string(procedure), std::int64_t{preset}};
}

int in_transaction(const std::function<void(db::Connection&)>& body) {
    db::Connection& c = db::thread_connection();
    try {
        c.begin();
        body(c);
        if (rt::error_code() != 0) throw std::runtime_error(rt::error_state().file_text);
        c.commit();
        return 0;
    } catch (const std::exception& e) {
        try {
            c.rollback();
        } catch (const std::exception&) {
        }
        rt::set_error(rt::kFileSystemError, {}, e.what());
        return 1;
    }
}

}  // namespace

int replace_preset(std::string_view procedure, std::int16_t preset, const Criteria& c) {
    return in_transaction([&](db::Connection& db) {
        db.execute("DELETE FROM Seg_Usuarios_Var WHERE Id_Usuario = ? AND Procedimiento = ? AND Id_Preset = ?", owner(procedure, preset));
        rt::clear_error();
        save_preset(procedure, preset, c);
    });
}

int delete_preset(std::string_view procedure, std::int16_t preset) {
    return in_transaction([&](db::Connection& db) {
        db.execute("DELETE FROM Seg_Usuarios_Var WHERE Id_Usuario = ? AND Procedimiento = ? AND Id_Preset = ?", owner(procedure, preset));
        db.execute("DELETE FROM Seg_Usuarios_Var_Preset WHERE Id_Usuario = ? AND Procedimiento = ? AND Id_Preset = ?",
                   owner(procedure, preset));
        rt::clear_error();
    });
}

}  // namespace client_selection

namespace {

using client_selection::Criteria;
using client_selection::FieldDesc;
using client_selection::Kind;

constexpr std::string_view kDefaultPreset = " * Seteo por Defecto * ";

rt::ControlDecl field_control(const FieldDesc& f) {
    const std::string label = "?" + std::string(f.use);
    switch (f.kind) {
        case Kind::Tick: return rt::check(label, f.caption).with_use(f.use);
        case Kind::Number: return rt::entry(label).with_use(f.use).with_picture("@n-7").with_tip(f.caption);
        case Kind::Date: return rt::entry(label).with_use(f.use).with_picture("@d6").with_tip(f.caption);
        case Kind::Text: break;
    }
    return rt::entry(label).with_use(f.use).with_picture(f.fixed ? "@s" + std::to_string(f.fixed) : "@s10").with_tip(f.caption);
}

rt::WindowDecl window(bool memory) {
    rt::WindowDecl w;
    w.label = memory ? "CLIENTES:SELECCIONADOR$WINDOW" : "CLIENTES:SELECCIONADOR_TAGFILE$WINDOW";
    w.title = "Seleccionador de Clientes y Contratos";
    w.width = 520;
    w.height = 330;
    std::vector<rt::ControlDecl> tabs[6];
    for (const FieldDesc& f : client_selection::fields()) {
        if (f.use.empty() || f.tab == 0 || (f.memory_only && !memory)) continue;
        if (f.kind != Kind::Tick && f.kind != Kind::Text) tabs[f.tab].push_back(rt::prompt("?" + std::string(f.use) + ":PROMPT", f.caption));
        else if (f.kind == Kind::Text) tabs[f.tab].push_back(rt::prompt("?" + std::string(f.use) + ":PROMPT", f.caption));
        tabs[f.tab].push_back(field_control(f));
    }
    tabs[3].push_back(rt::button("?Productos", "Productos"));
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

const rt::Lazy<rt::WindowDecl> kMemoryWindow([] { return window(true); });
const rt::Lazy<rt::WindowDecl> kTableWindow([] { return window(false); });
const rt::Lazy<core::FrameDesc> kMemory([] { return core::FrameDesc{
    .procedure = "Clientes:Seleccionador", .window = &kMemoryWindow, .close_button = "?Salir", .tables = {&Clientes}}; });
const rt::Lazy<core::FrameDesc> kTable([] { return core::FrameDesc{
    .procedure = "Clientes:Seleccionador_TagFile", .window = &kTableWindow, .close_button = "?Salir", .tables = {&Clientes}}; });

class Selector final : public core::ProcedureFrame {
public:
    explicit Selector(bool memory) : ProcedureFrame(memory ? *kMemory : *kTable), memory_(memory) {}

    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        const rt::Control* c = procedure_window().control(field());
        if (!c || field() == 0) return rc;
        const std::string& l = c->label;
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

protected:
    int OwnInit() override {
        client_selection::load_preset(procedure(), 0, c_);
        const int rc = ProcedureFrame::OwnInit();
        rt::Window& w = procedure_window();
        for (const FieldDesc& f : client_selection::fields()) {
            if (f.use.empty() || (f.memory_only && !memory_)) continue;
            std::visit([&](auto m) {
                using T = std::remove_reference_t<decltype(c_.*m)>;
                uses_.push_back(std::make_unique<rt::VarUse<T>>(c_.*m));
            }, f.member);
            w.bind(f.use, uses_.back().get());
        }
        w.bind("LOC:CANT", &cant_use_);
        w.bind("LOC:QVP", &qvp_use_);
        cant_ = count();
        fill_presets();
        return rc;
    }
    void BeforeKill() override {
        Update();
        client_selection::save_preset(procedure(), 0, c_);
    }

private:
    datos::TagStore clients_store() const { return memory_ ? datos::TagStore::Ptrm : datos::TagStore::File; }
    long long count() const {
        if (c_.contracts()) return CNTTAG_PTRM(client_selection::kContractsSet);
        return memory_ ? CNTTAG_PTRM(client_selection::kClientsSet) : CNTTAG_(client_selection::kClientsSet);
    }

    void run(bool mark) {
        Update();
        rt::Window& w = procedure_window();
        for (auto [value, name] : {std::pair{c_.edad_desde, "Desde Edad"}, {c_.edad_hasta, "Hasta Edad"}, {c_.mes_cumple, "Mes de Cumpleaños"}})
            if (value < 0 || value > 255) {
                rt::message(std::string(name) + ": el valor debe estar entre 0 y 255.", "Error", rt::Icon::Exclamation, rt::kButtonOk);
                return;
            }
        const client_selection::Built b = client_selection::ArmarFiltroSeleccion(c_, memory_);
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
        Dbg_Traza(b.where.text);
        if (client_selection::run_selection(c_, b.where, clients_store(), mark) != 0) {
            rt::message("No se pudieron " + std::string(mark ? "marcar" : "desmarcar") + " los registros.|" +
                            rt::error_state().file_text, "Error", rt::Icon::Stop, rt::kButtonOk);
            return;
        }
        cant_ = count();
        const std::string n = std::to_string(cant_);
        if (mark) rt::message("Cantidad total de registros marcados: " + n + " .", "Resultado de la Marcación", rt::Icon::Information);
        else rt::message("Total de registros que permaneces marcados:  " + n + " .", "Resultado de la Desmarcación", rt::Icon::Information);
        w.display();
    }

    // ---- Presets ----

    void fill_presets() {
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
        std::stable_sort(presets_.begin(), presets_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        show_presets();
    }
    void show_presets() {
        std::string from;
        for (const auto& p : presets_) from += (from.empty() ? "" : "|") + p.first;
        if (rt::Control* c = procedure_window().find("?LOC:QVP")) c->from = from;
        procedure_window().refresh();
    }
    const std::pair<std::string, std::int16_t>* chosen() const {
        for (const auto& p : presets_)
            if (p.first == rt::clip(qvp_)) return &p;
        return nullptr;
    }
    void pick_preset() {
        Update();
        if (const auto* p = chosen()) {
            client_selection::load_preset(procedure(), p->second, c_);
            procedure_window().display();
        }
    }
    void add_preset() {
        Update();
        const std::int16_t id = Preset_Guardar(procedure());
        if (id == 0) return;
        presets_.push_back({std::string(rt::clip(SUVP.Descripcion)), id});
        show_presets();
        client_selection::save_preset(procedure(), id, c_);
        procedure_window().display();
    }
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
        if (client_selection::delete_preset(procedure(), p->second) != 0) {
            rt::message("No se pudo eliminar el seteo.|" + rt::error_state().file_text, "Error", rt::Icon::Stop, rt::kButtonOk);
            return;
        }
        presets_.erase(presets_.begin() + (p - presets_.data()));
        qvp_.clear();
        show_presets();
        procedure_window().display();
    }

    bool memory_;
    Criteria c_;
    std::vector<std::unique_ptr<rt::Use>> uses_;
    long long cant_ = 0;
    rt::VarUse<long long> cant_use_{cant_};
    std::string qvp_;
    rt::VarUse<std::string> qvp_use_{qvp_};
    std::vector<std::pair<std::string, std::int16_t>> presets_;
};

}  // namespace

void Clientes_Seleccionador() { core::run_window_procedure<Selector>(true); }
void Clientes_Seleccionador_TagFile() { core::run_window_procedure<Selector>(false); }
