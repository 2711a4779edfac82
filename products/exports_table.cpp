// Exports of the product, price-list, family, presentation and supplier pickers, each under its
// procedure's name in capitals; those the frame's menu offers name their window's title.
#include <array>
#include <cstdint>

#include "core/exports/exports.h"
#include "products/forms/code_reader_window.h"
#include "products/forms/formula_editor.h"
#include "products/pickers/families.h"
#include "products/pickers/presentations.h"
#include "products/pickers/price_lists.h"
#include "products/pickers/products.h"
#include "products/pickers/saleable.h"
#include "products/pickers/suppliers.h"

namespace {

// Adapts a procedure without parameters or result to the signature the table's other handlers
// have. The procedure is a template argument, so each instantiation is an ordinary function of its
// own with no state to carry. Any arguments passed are ignored, and the empty optional says there
// is no return value.
template <void (*Procedure)()>
std::optional<rt::Value> plain(std::vector<rt::Value>&) {
    Procedure();
    return std::nullopt;
}

// Arguments are taken by position and a missing one gets a default: no arguments give 0 and an
// empty text, one gives its integer and an empty text. Each size test comes before its index, so a
// short vector is not read past its end.
std::optional<rt::Value> rooms(std::vector<rt::Value>& args) {
    Prod_Familias_Salas_Elegir(args.empty() ? 0 : static_cast<std::int32_t>(args[0].integer()),
                               args.size() < 2 ? std::string() : args[1].text());
    return std::nullopt;
}

// The formula by reference: written back only when the editor accepts it.
std::optional<rt::Value> formula_editor(std::vector<rt::Value>& args) {
    constexpr std::size_t kFormulaCapacity = 10001;
    // The editor works on this local copy; called without arguments it starts from an empty
    // formula, and the edited text is dropped.
    std::string formula = args.empty() ? std::string() : args[0].text();
    Precio_Formulador(formula, kFormulaCapacity);
    // Runs after every call, whatever the editor did, so an edit that was not accepted stays out
    // only if Precio_Formulador left the string as it was.
    if (!args.empty()) args[0] = rt::Value(formula);
    return std::nullopt;
}

// The product to trace and the maximum, both omittable.
std::optional<rt::Value> code_reader(std::vector<rt::Value>& args) {
    // An omitted product arrives as an empty text and an omitted maximum as a default Decimal, so
    // the procedure cannot tell them from those same values passed explicitly.
    DataMatrix_LeerCom(args.empty() ? std::string() : args[0].text(), args.size() < 2 ? rt::Decimal() : args[1].decimal());
    return std::nullopt;
}

// Built during static initialisation; no code here refers to it by name, hence maybe_unused.
// std::array deduces its length from the entries, so adding one needs no count changed. Entries
// that take arguments use their own handler and give no title.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"PRODUCTOS:ELEGIR@F", plain<Productos_Elegir>, "products", "Elegir un Producto"}),
    core::register_export({"PRODUCTOS2:ELEGIR@F", plain<Productos2_Elegir>, "products", "Elegir un Producto"}),
    core::register_export({"PRODUCTOS:VEND:ELEGIRCONTAG@F", plain<Productos_Vend_ElegirConTag>, "products", "Selección los Productos"}),
    core::register_export({"PROD_PRESENT:ELEGIR@F", plain<Prod_Present_Elegir>, "products", "Elegir una Forma de Presentacion"}),
    core::register_export({"PROD_LISTAS_PRECIOS:ELEGIR@F", plain<Prod_Listas_Precios_Elegir>, "products", "Elegir una Lista de Precios"}),
    core::register_export({"PROD_LISTAS_PRECIOS2:ELEGIR@F", plain<Prod_Listas_Precios2_Elegir>, "products", "Elegir una Lista de Precios"}),
    core::register_export({"PROD_LISTAS_PRECIOS:ELEGIR:EVENTO@F", plain<Prod_Listas_Precios_Elegir_Evento>, "products", "Elegir un Evento"}),
    core::register_export({"PROD_LISTAS_PRECIOS:ELEGIR:ESPEC@F", plain<Prod_Listas_Precios_Elegir_Espec>, "products", "Elegir un Evento"}),
    core::register_export({"PROD_LISTAS_PRECIOS:ELEGIR:PADRON@F", plain<Prod_Listas_Precios_Elegir_Padron>, "products", "Elegir un Evento"}),
    core::register_export({"PROD_FAMILIAS:ELEGIR@F", plain<Prod_Familias_Elegir>, "products", "Elegir una Familia de Producto"}),
    core::register_export({"PROD_FAMILIAS_SALAS:ELEGIR@Flsb", rooms, "products"}),
    core::register_export({"PRECIO:FORMULADOR@FRsc", formula_editor, "products"}),
    core::register_export({"DATAMATRIX:LEERCOM@FOsbOd", code_reader, "products"}),
    core::register_export({"PROVEEDORES:ELEGIR@F", plain<Proveedores_Elegir>, "products", "Elegir un Proveedor"}),
    core::register_export({"PROVEEDORES2:ELEGIR@F", plain<Proveedores2_Elegir>, "products", "Elegir un Proveedor"}),
    core::register_export({"PROVEEDORES_TIPOS:ELEGIR@F", plain<Proveedores_Tipos_Elegir>, "products", "Elegir Tipos de Proveedores"}),
}; });

}  // namespace
