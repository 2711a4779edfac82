// Exports of treasury and payment means, each under its procedure's name in capitals; the windows
// the frame's menu offers name their title.
#include <array>

#include "core/exports/exports.h"
#include "treasury/card_numbers.h"
#include "treasury/pickers/account_tags.h"
#include "treasury/pickers/banks.h"
#include "treasury/pickers/cards.h"
#include "treasury/pickers/client_accounts.h"
#include "treasury/pickers/concepts.h"

namespace {

// A procedure without arguments answers through GlobalResponse and its table's buffer.
template <void (*Procedure)()>
std::optional<rt::Value> plain(std::vector<rt::Value>&) {
    // The called function leaves its outcome in shared state, so there is nothing to hand back
    // here, and the empty optional below stands for a procedure without a return value.
    Procedure();
    return std::nullopt;
}

// The nth argument as a 32-bit integer, or 0 when the caller passed fewer. With one argument
// given, long_arg(args, 1) tests 1 < 1, fails, and answers 0 without touching the vector.
std::int32_t long_arg(const std::vector<rt::Value>& args, std::size_t n) {
    return n < args.size() ? static_cast<std::int32_t>(args[n].integer()) : 0;
}

// The same rule for text: a missing argument reads as an empty string, so the wrappers below can
// ask for a position without checking the count first.
std::string text_arg(const std::vector<rt::Value>& args, std::size_t n) { return n < args.size() ? args[n].text() : std::string(); }

// The picker is a template argument, so each instantiation is a plain function with the one
// signature the export table takes. A further picker of this shape needs a table entry and no
// wrapper of its own.
template <void (*Picker)(std::int32_t)>
std::optional<rt::Value> with_client(std::vector<rt::Value>& args) {
    Picker(long_arg(args, 0));
    return std::nullopt;
}

template <void (*Picker)(std::int32_t, std::int32_t)>
std::optional<rt::Value> with_client_and_account(std::vector<rt::Value>& args) {
    // Position decides the meaning: the client first, the account second. A call with a single
    // argument passes 0 as the account.
    Picker(long_arg(args, 0), long_arg(args, 1));
    return std::nullopt;
}

std::optional<rt::Value> account_tags(std::vector<rt::Value>& args) {
    // The type is read as 32 bits and narrowed to the 16 the picker takes. Values from -32768 to
    // 32767 arrive unchanged, and a call without arguments opens the window for type 0.
    Bancos_Ctas_CLI_ElegirConTag(static_cast<std::int16_t>(long_arg(args, 0)));
    return std::nullopt;
}

// The message goes back through the third argument, by reference.
std::optional<rt::Value> validar(std::vector<rt::Value>& args) {
    // Starts from the caller's own text, because Tarjeta_Validar takes the string by reference and
    // whatever it holds afterwards is what goes back.
    std::string message = text_arg(args, 2);
    const std::uint8_t result = Tarjeta_Validar(text_arg(args, 0), text_arg(args, 1), message);
    // With only two arguments, args[2] would lie past the end of the vector; the message is then
    // dropped and the result is still returned.
    if (args.size() > 2) args[2] = rt::Value(message);
    return rt::Value(static_cast<long long>(result));
}

// A cancelled edit also returns a value, a blank one, so the caller has to read GlobalResponse (1
// or 2) to know how the window ended.
std::optional<rt::Value> editar(std::vector<rt::Value>& args) { return rt::Value(Tarjeta_Nro_Editar(text_arg(args, 0))); }

std::optional<rt::Value> con_filtro(std::vector<rt::Value>& args) {
    // A missing or blank list still opens the window; listed_cards in cards.cpp then lets no row
    // through.
    Valores_Tarjetas_Cred_ElegirconFiltro(text_arg(args, 0));
    return std::nullopt;
}

// The object exists for its construction, which hands over the table during static initialisation.
// In each entry the text after the @ goes with the wrapper's arguments: @F with plain, @Fl with
// one long, @Fll with two, @Fsb with one string, so a changed signature means changing both. The
// entries with a title are those whose procedure takes no argument.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"TARJETA:VALIDAR@FsbsbRsb", validar, "treasury"}),
    core::register_export({"TARJETA_NRO:EDITAR@Fsb", editar, "treasury"}),
    core::register_export({"VALORES_TARJETAS_CRED:ELEGIR@F", plain<Valores_Tarjetas_Cred_elegir>, "treasury",
                           "Tarjetas Crédito / Débito"}),
    core::register_export({"VALORES_TARJETAS_DEBITOS:ELEGIR@F", plain<Valores_Tarjetas_Debitos_Elegir>, "treasury",
                           "Medio de Pago para Débitos Automáticos"}),
    core::register_export({"VALORES_FINANCIERAS:ELEGIR@F", plain<Valores_Financieras_Elegir>, "treasury",
                           "Tabla de Financieras"}),
    core::register_export({"VALORES_CUP_DESCUENTOS:ELEGIR@F", plain<Valores_Cup_Descuentos_elegir>, "treasury",
                           "Tipos de Cupones de Descuentos"}),
    core::register_export({"VALORES_TARJETAS_CRED:ELEGIRCONFILTRO@Fsb", con_filtro, "treasury"}),
    core::register_export({"VALORES_TARJETAS_MARCAS:ELEGIR@F", plain<Valores_Tarjetas_Marcas_Elegir>, "treasury",
                           "Elegir una Marca Agrupadora"}),
    core::register_export({"VALORES_TARJETAS_CRED:ELEGIRCONTAG@F", plain<Valores_Tarjetas_Cred_ElegirConTag>, "treasury",
                           "Marcar las Tarjetas Crédito / Débito"}),
    core::register_export({"VALORES_TARJETAS_CRED:ELEGIRCONTAGFILE@F", plain<Valores_Tarjetas_Cred_ElegirConTagFile>,
                           "treasury", "Marcar las Tarjetas Crédito / Débito"}),
    core::register_export({"BANCOS_CTAS_CLI:ELEGIRCONTAG@Fs", account_tags, "treasury"}),
    core::register_export({"CONCEPTOS:ELEGIRCONTAG@F", plain<Conceptos_ElegirConTag>, "treasury", "Marcar los Conceptos"}),
    core::register_export({"BANCOS:ELEGIR@F", plain<Bancos_Elegir>, "treasury", "Elegir un Banco"}),
    core::register_export({"BANCOS2:ELEGIR@F", plain<Bancos2_Elegir>, "treasury", "Elegir un Banco"}),
    core::register_export({"BANCOS_CTAS:ELEGIR@F", plain<Bancos_Ctas_Elegir>, "treasury", "Elegir una Cuentas Bancarias"}),
    core::register_export({"BANCOS_CTAS2:ELEGIR@F", plain<Bancos_Ctas2_Elegir>, "treasury", "Elegir una Cuentas Bancarias"}),
    core::register_export({"BANCOS_CTAS:ELEGIRCONFILTRO@F", plain<Bancos_Ctas_ElegirConFiltro>, "treasury",
                           "Elegir un Cuenta Bancaria"}),
    core::register_export({"BANCOS_CTAS_CLI:ELEGIR@Fl", with_client<Bancos_Ctas_CLI_Elegir>, "treasury"}),
    core::register_export({"BANCOS_CTAS_CLI2:ELEGIR@Fll", with_client_and_account<Bancos_Ctas_CLI2_Elegir>, "treasury"}),
    core::register_export({"BANCOS_CTAS_CLI3:ELEGIR@Fll", with_client_and_account<Bancos_Ctas_CLI3_Elegir>, "treasury"}),
    core::register_export({"BANCOS_CTAS_AHORRO:ELEGIR@F", plain<Bancos_Ctas_Ahorro_Elegir>, "treasury", "Elegir una Cuenta"}),
    core::register_export({"PRESTAMOSACTIVOS_CLI:ELEGIR@Fl", with_client<PrestamosActivos_CLI_Elegir>, "treasury"}),
    core::register_export({"PLAZOSFIJOSACTIVOS_CLI:ELEGIR@Fl", with_client<PlazosFijosActivos_CLI_Elegir>, "treasury"}),
    core::register_export({"CONCEPTOS:ELEGIR@F", plain<Conceptos_Elegir>, "treasury", "Elegir un Concepto"}),
    core::register_export({"CONCEPTOS2:ELEGIR@F", plain<Conceptos2_Elegir>, "treasury", "Elegir un Concepto"}),
}; });

}  // namespace
