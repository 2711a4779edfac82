// Exports of vouchers, each under its procedure's name in capitals.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "core/exports/exports.h"
#include "vouchers/operations/operations.h"
#include "vouchers/pickers/batches.h"
#include "vouchers/pickers/carrier_vouchers.h"
#include "vouchers/pickers/conditions_states.h"
#include "vouchers/pickers/payment_conditions.h"
#include "vouchers/pickers/voucher_types.h"
#include "vouchers/windows/windows.h"

namespace {

// A procedure without arguments answers through GlobalResponse, its table's buffer and the globals.
template <void (*Procedure)()>
std::optional<rt::Value> plain(std::vector<rt::Value>&) {
    // The procedure is a template argument, so each one named in the table gets a separate
    // function with the same signature, and the entry needs nothing more than that function. The
    // argument list is left unnamed: whatever the caller passes is ignored.
    Procedure();
    // Marks a call that answers no value, as distinct from an rt::Value holding 0 or an empty
    // text.
    return std::nullopt;
}

// An argument beyond the end of the list reads as an empty text, so the wrappers need no check on
// how many came. The procedure cannot tell a missing argument from an empty one.
std::string text(const std::vector<rt::Value>& args, std::size_t n) { return n < args.size() ? args[n].text() : std::string(); }
// The same rule for numbers: with one argument given, number(args, 1) is 0. The result is a long
// long, which each wrapper narrows to the type its procedure takes.
long long number(const std::vector<rt::Value>& args, std::size_t n) { return n < args.size() ? args[n].integer() : 0; }

// The filtered voucher-type pickers: (branch, condition).
template <void (*Procedure)(std::int16_t, std::string_view)>
std::optional<rt::Value> branch_and_condition(std::vector<rt::Value>& args) {
    // The branch has to fit 16 bits: the cast keeps the low ones, so 70000 would arrive as 4464.
    // The text is a temporary that lives until the call returns, so the procedure must copy
    // whatever it keeps of the view.
    Procedure(static_cast<std::int16_t>(number(args, 0)), text(args, 1));
    return std::nullopt;
}

// The voucher-type multi-selects and the filtered batch pickers: (condition); the voucher operations:
// (transaction id as text).
template <void (*Procedure)(std::string_view)>
std::optional<rt::Value> with_condition(std::vector<rt::Value>& args) {
    // The view is valid until the call returns. Pickers and operations can share this wrapper
    // because it depends on the parameter's type alone; a procedure that gains a second parameter
    // needs another wrapper.
    Procedure(text(args, 0));
    return std::nullopt;
}

// Takes a text, two 16-bit numbers, a text and an 8-bit number, a list that fits none of the
// templates here.
std::optional<rt::Value> cbtes_tipos_elegir(std::vector<rt::Value>& args) {
    // Positions must follow the procedure's own order: arguments 1 and 2 are cast to the same
    // type, so swapping them would still compile.
    Cbtes_Tipos_Elegir(text(args, 0), static_cast<std::int16_t>(number(args, 1)), static_cast<std::int16_t>(number(args, 2)),
                       text(args, 3), static_cast<std::uint8_t>(number(args, 4)));
    return std::nullopt;
}

// The export: (transaction id as text, a text taken and unused), each omittable.
std::optional<rt::Value> cbte_exportar(std::vector<rt::Value>& args) {
    // Without arguments the procedure still runs, with two empty texts.
    Cbte_Exportar(text(args, 0), text(args, 1));
    return std::nullopt;
}

// The attached documents: (transaction id, the no-change flag, omittable).
std::optional<rt::Value> cbtes_doc(std::vector<rt::Value>& args) {
    // The flag is cut to 8 bits, so 0 to 255 arrive unchanged; called with the id alone, the flag
    // is 0.
    Cbtes_Doc(static_cast<std::int32_t>(number(args, 0)), static_cast<std::uint8_t>(number(args, 1)));
    return std::nullopt;
}

// The pending vouchers: (days); answers the count.
std::optional<rt::Value> usuarios_cbtes_pendientes(std::vector<rt::Value>& args) {
    // The one wrapper here that hands back a value; the count is widened to long long before it
    // becomes an rt::Value. Days left out count as 0.
    return rt::Value(static_cast<long long>(Usuarios_Cbtes_Pendientes(static_cast<std::int16_t>(number(args, 0)))));
}

// The renumbering: (transaction id, unattended flag, proposed number), each omittable.
std::optional<rt::Value> cbte_cambiarnro(std::vector<rt::Value>& args) {
    // A call with just the id 1520 becomes 1520, 0, 0, which the procedure cannot tell from zeros
    // passed on purpose.
    Cbte_CambiarNro(static_cast<std::int32_t>(number(args, 0)), static_cast<std::uint8_t>(number(args, 1)),
                    static_cast<std::int32_t>(number(args, 2)));
    return std::nullopt;
}

// A procedure of one LONG.
template <void (*Procedure)(std::int32_t)>
std::optional<rt::Value> with_id(std::vector<rt::Value>& args) {
    // A value beyond 32 bits loses its high bits in the cast, and an absent id becomes 0.
    Procedure(static_cast<std::int32_t>(number(args, 0)));
    return std::nullopt;
}

// Built during static initialisation; nothing refers to the object by name, hence maybe_unused. An
// entry pairs an exported name with the wrapper that reads its arguments, and the ending after the
// at sign goes along with that wrapper: @FOlOUcOl stands with cbte_cambiarnro, which reads three
// numbers. When a procedure's parameters change, check both. The last text can be left out, and
// two names may share the same one. std::array takes its size from the list, so a new entry needs
// no count changed.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CBTES_COND_PAGO:ELEGIR@F", plain<Cbtes_Cond_Pago_Elegir>, "vouchers",
                           "Elegir una Condicion de Pago"}),
    core::register_export({"CBTES_COND_PAGO_ITEMS:ELEGIR@F", plain<Cbtes_Cond_Pago_Items_Elegir>, "vouchers",
                           "Elegir una Condicion de Pago"}),
    core::register_export({"CBTES_COND_PAGO2:ELEGIR@F", plain<Cbtes_Cond_Pago2_Elegir>, "vouchers"}),
    core::register_export({"CBTES_COND_PAGO:ELEGIRCONTAG@F", plain<Cbtes_Cond_Pago_ElegirConTag>, "vouchers",
                           "Marcar las Condiciones de Pago"}),
    core::register_export({"CBTES_COND_PAGO:ELEGIRCONTAGFILE@F", plain<Cbtes_Cond_Pago_ElegirConTagFile>, "vouchers"}),
    core::register_export({"CBTES_COND_VTAS:ELEGIR@F", plain<Cbtes_Cond_Vtas_Elegir>, "vouchers",
                           "Elegir una Condición de Venta"}),
    core::register_export({"CBTES_ESTADOS:ELEGIR@F", plain<Cbtes_Estados_Elegir>, "vouchers", "Estados de Comprobantes"}),
    core::register_export({"CBTES_ESTADOS2:ELEGIR@F", plain<Cbtes_Estados2_Elegir>, "vouchers"}),
    core::register_export({"ESTADOS_MOT:ELEGIR@F", plain<Estados_Mot_Elegir>, "vouchers", "Tabla de Estados_Motivos"}),
    core::register_export({"ESTADOS_MOTIVOS:ELEGIR@F", plain<Estados_Motivos_Elegir>, "vouchers",
                           "Seleccionar un Estados_Motivos"}),
    core::register_export({"CBTES_TIPOS:ELEGIR@FOsbOsOsOsbOUc", cbtes_tipos_elegir, "vouchers"}),
    core::register_export({"CBTES_TIPOS:EGRELEGIR@F", plain<Cbtes_Tipos_EgrElegir>, "vouchers"}),
    core::register_export({"CBTES_TIPOS:ELEGIRCONFILTRO@FOsOsb", branch_and_condition<Cbtes_Tipos_ElegirConFiltro>,
                           "vouchers", "Elegir un Tipo de Comprobante"}),
    core::register_export({"CBTES_TIPOS2:ELEGIRCONFILTRO@FOsOsb", branch_and_condition<Cbtes_Tipos2_ElegirConFiltro>, "vouchers"}),
    core::register_export({"CBTES_TIPOS3:ELEGIRCONFILTRO@FOsOsb", branch_and_condition<Cbtes_Tipos3_ElegirConFiltro>, "vouchers"}),
    core::register_export({"CBTES_TIPOS4:ELEGIRCONFILTRO@FOsOsb", branch_and_condition<Cbtes_Tipos4_ElegirConFiltro>, "vouchers"}),
    core::register_export({"CBTES_TIPOS5:ELEGIRCONFILTRO@FOsOsb", branch_and_condition<Cbtes_Tipos5_ElegirConFiltro>, "vouchers"}),
    core::register_export({"CBTES_TIPOS2:ELEGIR@F", plain<Cbtes_Tipos2_Elegir>, "vouchers"}),
    core::register_export({"CBTES_TIPOS3:ELEGIR@F", plain<Cbtes_Tipos3_Elegir>, "vouchers"}),
    core::register_export({"CBTES_TIPOS4:ELEGIR@F", plain<Cbtes_Tipos4_Elegir>, "vouchers"}),
    core::register_export({"CBTES_TIPOS:ELEGIRCONTAG@FOsb", with_condition<Cbtes_Tipos_ElegirConTag>, "vouchers",
                           "Seleccionar los tipos de Comprobantes"}),
    core::register_export({"CBTES_TIPOS:ELEGIRCONTAGFILE@FOsb", with_condition<Cbtes_Tipos_ElegirConTagFile>, "vouchers"}),
    core::register_export({"CBTES_LOTES:ELEGIR@F", plain<Cbtes_Lotes_Elegir>, "vouchers", "Lotes de Comprobantes"}),
    core::register_export({"CBTES_LOTES2:ELEGIR@F", plain<Cbtes_Lotes2_Elegir>, "vouchers"}),
    core::register_export({"CBTES_LOTES2:ELEGIRCONFILTRO@FOsb", with_condition<Cbtes_Lotes2_ElegirConFiltro>, "vouchers",
                           "Elegir un Lote de Comprobantes"}),
    core::register_export({"CBTES_LOTES3:ELEGIRCONFILTRO@FOsb", with_condition<Cbtes_Lotes3_ElegirConFiltro>, "vouchers"}),
    core::register_export({"CBTES_LOTES_TIPOS:ELEGIR@F", plain<Cbtes_Lotes_Tipos_Elegir>, "vouchers",
                           "Elegir un Tipo de Lote de Comprobantes"}),
    core::register_export({"CBTES_LOTES_TIPOS2:ELEGIR@F", plain<Cbtes_Lotes_Tipos2_Elegir>, "vouchers"}),
    core::register_export({"CBTES_LOTES_TIPOS3:ELEGIR@F", plain<Cbtes_Lotes_Tipos3_Elegir>, "vouchers"}),
    core::register_export({"CBTE:CAMBIARNRO@FOlOUcOl", cbte_cambiarnro, "vouchers",
                           "Cambiar la Numeración / Fechas de un Comprobante"}),
    core::register_export({"CBTE:BORRAR@FOsb", with_condition<Cbte_Borrar>, "vouchers", "Borrado de Comprobantes"}),
    core::register_export({"CBTE:CAMBIARESTADO@FOsb", with_condition<Cbte_CambiarEstado>, "vouchers",
                           "Cambio de Estado de Comprobantes"}),
    core::register_export({"CBTE:CAMBIARCLI@F", plain<Cbte_CambiarCli>, "vouchers", "Cambiar el Cliente de un Comprobante"}),
    core::register_export({"CBTE:REGENERAR_SA@F", plain<Cbte_Regenerar_SA>, "vouchers", "Regenerar Saldo Anterior"}),
    core::register_export({"CBTE:CAMBIARCOBRADOR@Fl", with_id<Cbte_CambiarCobrador>, "vouchers",
                           "Cambio de Cobrador / Vendedor"}),
    core::register_export({"CBTES3:PORTRANSPORTE:ELEGIRCONTAG@Fl", with_id<Cbtes3_PorTransporte_ElegirConTag>, "vouchers",
                           "Selección de Comprobantes por Transporte"}),
    core::register_export({"CBTE:EXPORTAR@FOsbOsb", cbte_exportar, "vouchers", "Exportar Comprobante"}),
    core::register_export({"SELECCION_ITEMS_CANTIDAD:CAMBIAR@F", plain<Seleccion_Items_Cantidad_Cambiar>, "vouchers",
                           "Ingreso de Cantidad"}),
    core::register_export({"CBTE:APLICACIONES@Fl", with_id<Cbte_Aplicaciones>, "vouchers", "Aplicaciones"}),
    core::register_export({"DETALLE_ITEMS_PAGO@Fl", with_id<Detalle_Items_Pago>, "vouchers", "Detalle del Pago"}),
    core::register_export({"CBTES_DOC@FlOUc", cbtes_doc, "vouchers", "Documentos Adjuntos de Cbtes"}),
    core::register_export({"TAB_ADJUNTOS_TIPOS:ELEGIR@F", plain<Tab_Adjuntos_Tipos_Elegir>, "vouchers",
                           "Elegir un Tipos de Documentos Adjuntos"}),
    core::register_export({"USUARIOS:CBTES_PENDIENTES@Fs", usuarios_cbtes_pendientes, "vouchers",
                           "Comprobantes Pendientes "}),
    core::register_export({"CBTE:DESAPLICAR@FOsb", with_condition<Cbte_Desaplicar>, "vouchers", "Desaplicación de Comprobantes"}),
    core::register_export({"CBTES_APLICA@Fsb", with_condition<vouchers::Cbtes_Aplica>, "vouchers", "Aplicación"}),
}; });

}  // namespace
