// Exports of the client lists and printed forms, each under its procedure's name in capitals.
#include <array>

#include "clients/forms/printed_forms.h"
#include "clients/photos/photo_window.h"
#include "clients/query_lists/query_lists.h"
#include "core/exports/exports.h"

namespace {

// The procedure is a template argument, so each instance is a plain function that fits the export
// table. A missing client becomes 0 and a missing code becomes empty text; nullopt is returned
// because History yields nothing.
template <void (*History)(std::int32_t, std::string_view)>
std::optional<rt::Value> with_client_and_code(std::vector<rt::Value>& args) {
    History(args.empty() ? 0 : static_cast<std::int32_t>(args[0].integer()), args.size() > 1 ? args[1].text() : std::string());
    return std::nullopt;
}

// The argument is narrowed to one byte, so 256 would arrive as 0.
template <void (*Window)(std::uint8_t)>
std::optional<rt::Value> with_byte(std::vector<rt::Value>& args) {
    Window(args.empty() ? 0 : static_cast<std::uint8_t>(args[0].integer()));
    return std::nullopt;
}

// Takes its argument as text, unlike the adapters above; without one, the form receives an empty
// string.
std::optional<rt::Value> holder_form(std::vector<rt::Value>& args) {
    Clientes_Titulares_Ficha(args.empty() ? std::string() : args[0].text());
    return std::nullopt;
}

// Nothing reads this object by name, hence maybe_unused; it is there to hand the list to
// core::ExportTable.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"HISTORIALCUOTAS_FICHACLIENTE@Flsb", with_client_and_code<HistorialCuotas_FichaCliente>, "clients"}),
    core::register_export({"HISTORIALVENTA_FICHACLIENTE@Flsb", with_client_and_code<HistorialVenta_FichaCliente>, "clients"}),
    core::register_export({"CLIENTES_GRUPOSREFERENCIA:VER@FUc", with_byte<Clientes_GruposReferencia_Ver>, "clients"}),
    core::register_export({"EMBARCACIONES_TITUALRES@FUc", with_byte<Embarcaciones_Titualres>, "clients"}),
    core::register_export({"CLIENTES_TITULARES:FICHA@Fsb", holder_form, "clients"}),
    core::register_export({"CLIENTE:FOTO@Fl", [](std::vector<rt::Value>& args) -> std::optional<rt::Value> {
                               // Without an argument the photo window is called for client 0.
                               Cliente_Foto(args.empty() ? 0 : static_cast<std::int32_t>(args[0].integer()));
                               return std::nullopt;
                           }, "clients"}),
    core::register_export({"CLIENTE:FORMULARIOS@F", [](std::vector<rt::Value>&) -> std::optional<rt::Value> {
                               // The procedure has no parameters, so whatever arguments come in
                               // are ignored.
                               Cliente_Formularios();
                               return std::nullopt;
                           }, "clients"}),
}; });

}  // namespace
