#include "products/pickers/products.h"

#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/view_manager.h"
#include "outside/db/connection.h"
#include "outside/ledrano/accounts.h"
#include "outside/runtime/text.h"
#include "products/pickers/families.h"
#include "products/pickers/price_lists.h"
#include "products/pickers/suppliers.h"
#include "products/services/stock.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// Which set a picker works on: the first (Productos, PRO) or the second (PRODUCTOS2, PRO2).
struct ProductSet {
    const char* procedure;
    const char* prefix;
    const char* first_stock;   // heading of the first stock column
    bool second;
};
const ProductSet kFirst{"Productos:Elegir", "PRO", "Disponible", false};
const ProductSet kSecond{"Productos2:Elegir", "PRO2", "Físico", true};

rt::WindowDecl products_window(const ProductSet& s) {
    using pickers::field;
    const std::string p = s.prefix;
    std::string format = "56L(2)|_M~Código~C(0)@s14@#1#160L(2)|_M~Descripción Detallada~C(0)@s150@#2#"
                         "20L(2)|_M~U.M.~C(0)@s4@#3#";
    format = "[" + format + "]|_M~Producto~[52R(2)|_M~" + s.first_stock + "~C(0)@n-17.2@#12#"
             "52R(2)|_M~Pedido~C(0)@n-17.2@#13#52R(2)|_M~Ord.Compra~C(0)@n-17.2@#14#]|_M~Stock~"
             "60L(2)|_M~Código Externo~C(0)@s20@#4#"
             "[24L(2)|_M~Calle~C(0)@s5@#5#24L(2)|_M~Fila~C(0)@s5@#6#24L(2)|_M~Colum~C(0)@s5@#7#"
             "40L(2)|_M~Nro Ubic.~C(0)@s10@#8#]|_M~Ubicación Depósito~"
             "[40R(2)|_M~Código~C(0)@n_14@#9#100L(2)|_M~Descripción~C(0)@s35@#10#]|_M~Familia Producto~"
             "56R(2)|_M~Precio Final~C(0)@n-13.4@#11#";
    if (!s.second) format += "[56L(2)|_M~Nro.~C(0)@s14@#15#160L(2)|_M~Descripción~C(0)@s80@#16#]|_M~Cuenta Contable~";
    const std::string code = p + ":ID_PRODUCTO", desc = p + ":DESCRIPCION_DETALLADA", ext = p + ":ID_PRODUCTO_EXTERNO";
    pickers::Window w{
        .label = s.second ? "P87$QUICKWINDOW" : "P2$QUICKWINDOW",
        .title = "Elegir un Producto",
        .format = format,
        .close_text = "&Cancelar",
        .tabs = {
            on("Por Descripcion").prompt("Búsqueda Rápida :").entry(desc, "@s150"),
            on("(+)").prompt("Búsqueda Rápida :").entry(desc, "@s150"),
            on("Por Nro Familia").button("?ElegirFamilia", "Elegir Familia").shows("PROFAM:DESCRIPCION", "@s35"),
            on("Por Código").entry(code, "@s14", "Nro de Producto"),
            on("Por Código Externo").entry(ext, "@s40"),
            on("Por Proveedor").button("?ElegirProveedor", "Elegir Proveedor").shows("PROVE:RAZON_SOCIAL", "@s100"),
            on("Por Lista de Precios")
                .button("?ElegirLista", "Elegir Lista de Precio")
                .shows("PROLP:ID_LISTA_PRECIO", "@n_5")
                .control(rt::string_ctl("?PROLP:DESCRIPCION", "").with_use("PROLP:DESCRIPCION").with_picture("@s45")
                             .at(130, 156, 100, 10)),
        },
        .before_select = {
            rt::check("?Loc:MostrarsoloVendibles", "Mostrar solo productos vendibles")
                .with_use("Loc:MostrarsoloVendibles").at(4, 186, 130, 10),
            rt::button("?AplicarFiltro", "Aplicar Filtro").at(136, 184, 60, 14),
            rt::button("?ConsultarPedidos", "Consultar Pedidos").at(200, 184, 70, 14),
            rt::check("?Loc:CalcularStock", "Calcular Stock").with_use("Loc:CalcularStock").at(274, 186, 70, 10),
            rt::prompt("?Prompt:Filtro", "Filtro Descripción:").at(4, 204, 70, 10),
            rt::entry("?Loc:FiltroDesc").with_use("Loc:FiltroDesc").with_picture("@s100").at(76, 204, 200, 10),
            rt::button("?AplicarFiltro2", "Aplicar Filtro").at(280, 202, 60, 14),
            rt::button("?LimpiarFiltro", "Limpiar Filtro").at(344, 202, 60, 14),
        },
        .width = 640,
    };
    // The filter rows stand under the sheet, the two buttons below them.
    rt::WindowDecl d = pickers::quick_window(std::move(w));
    for (rt::ControlDecl& c : d.controls)
        if (c.label == "?Elegir" || c.label == "?Cancelar") c.y = 222;
    d.height = 240;
    return d;
}

const rt::Lazy<rt::WindowDecl> kFirstWindow([] { return products_window(kFirst); });
const rt::Lazy<rt::WindowDecl> kSecondWindow([] { return products_window(kSecond); });

class ProductPicker final : public reference::SelectBrowse {
public:
    ProductPicker(const reference::SelectBrowseDesc& desc, const ProductSet& set) : SelectBrowse(desc), set_(set) {}

    rt::Value stock_total() const { return stock_total_; }
    rt::Value pending() const { return rt::Value(pending_); }
    rt::Value ordered() const { return rt::Value(ordered_); }

protected:
    // The stored texts taken as numbers: an empty or non-numeric value leaves the box unticked.
    void BeforeInit() override {
        SelectBrowse::BeforeInit();
        for (std::string_view name : {"Loc:MostrarsoloVendibles", "Loc:CalcularStock"})
            if (rt::Value* v = local(name)) *v = rt::Value(ticked(name) ? 1LL : 0LL);
    }

    void AddToolbarTargets() override {
        SelectBrowse::AddToolbarTargets();
        if (GLO.ID_SUCURSAL.get() != 0) {
            Access_Empresas_Suc.UseFile();
            SUC.clear();
            SUC.ID_SUCURSAL = GLO.ID_SUCURSAL.get();
            Access_Empresas_Suc.TryFetch(SUC_PORID);   // a missing branch leaves empty warehouses
        }
        // The family reads the first page after this, with the filter.
        rebuild_filter(false);
    }

    int TakeNewSelection() override {
        const int rc = SelectBrowse::TakeNewSelection();
        if (field() != 0 && field() == sheet_control()) {
            const int now = current_tab();
            if (now != last_tab_) rebuild_filter();
        }
        return rc;
    }

    int TakeAccepted() override {
        const int control = field();
        const std::string label = control ? rt::upper(procedure_window().control(control)->label) : std::string();
        const int rc = SelectBrowse::TakeAccepted();
        if (label == "?CONSULTARPEDIDOS") {
            Update();
            PRODUCTOS_RESERVAS();
            procedure_window().display();
        } else if (label == "?ELEGIRLISTA") {
            Update();
            GlobalRequest = SelectRecord;
            Prod_Listas_Precios_Elegir();
            Reset(false);
        }
        // Applying a filter reads the stock afresh.
        if (label == "?APLICARFILTRO" || label == "?APLICARFILTRO2" || label == "?LIMPIARFILTRO") kept_stock_.clear();
        if (label == "?ELEGIRFAMILIA" || label == "?ELEGIRLISTA" || label == "?APLICARFILTRO" || label == "?APLICARFILTRO2") {
            Update();
            rebuild_filter();
        } else if (label == "?LIMPIARFILTRO") {
            Update();
            if (rt::Value* v = local("Loc:FiltroDesc")) *v = rt::Value(std::string());
            procedure_window().display();
            rebuild_filter();
        }
        return rc;
    }

    void BeforeQueueRecord() override {
        const Productos_Record& pro = set_.second ? static_cast<const Productos_Record&>(PRO2) : PRO;
        if (!set_.second) {
            const bool accounts = XPARAM.Get("Mostrar_Cta_Cont").integer() != 0;
            if (accounts && pro.ID_ALIAS_CTA_CONT != 0) {
                CTACONT_BUSCARID(std::to_string(pro.ID_ALIAS_CTA_CONT.get().integer()), rt::today());
            } else {
                CTACONT.clear();
            }
        }
        stock_total_ = rt::Value(std::string());
        pending_ = rt::Decimal();
        ordered_ = rt::Decimal();
        if (!ticked("Loc:CalcularStock")) return;
        if (pro.MANEJA_STOCK != 1) {
            stock_total_ = rt::Value(rt::Decimal());
            return;
        }
        const rt::Date today = rt::today();
        const std::string code = pro.ID_PRODUCTO.get().text();
        const bool branch = by_branch();
        auto kept = kept_stock_.find(code);
        if (kept == kept_stock_.end())   // a row built outside a page (after an update)
            kept = kept_stock_
                       .emplace(code, products::stock_figures(code, today, today - 365, today + 90, branch,
                                                              SUC.ID_DEP_FISICO.get().text(),
                                                              SUC.ID_DEP_LOGICO.get().text()))
                       .first;
        const products::StockFigures& f = kept->second;
        pending_ = f.pending.rounded(2);
        ordered_ = f.ordered.rounded(2);
        stock_total_ = rt::Value(branch ? f.stock - pending_ : f.stock);
        Dbg_Traza("DEspues de calcular stock, PRO:Id_Producto: " + code + "   stock$: " + f.stock.to_string() +
                  "   reser$: 0");
    }

    // A page's stock figures in one statement: the rows keeping stock whose figures are not kept.
    bool ReadsByPage() override { return ticked("Loc:CalcularStock"); }

    void PageRowRead() override {
        const Productos_Record& pro = set_.second ? static_cast<const Productos_Record&>(PRO2) : PRO;
        if (pro.MANEJA_STOCK != 1) return;
        std::string code = pro.ID_PRODUCTO.get().text();
        if (!kept_stock_.contains(code)) page_codes_.push_back(std::move(code));
    }

    void PageRead() override {
        std::vector<std::string> codes = std::move(page_codes_);
        page_codes_.clear();
        if (codes.empty()) return;
        const rt::Date today = rt::today();
        // When the statement fails each row reads its own, and tells why.
        if (auto read = products::stock_figures(codes, today, today - 365, today + 90, by_branch(),
                                                SUC.ID_DEP_FISICO.get().text(), SUC.ID_DEP_LOGICO.get().text()))
            kept_stock_.merge(*read);
    }

private:
    bool by_branch() const { return !set_.second && GLO.ID_SUCURSAL.get() != 0; }

    bool ticked(std::string_view name) {
        const rt::Value* v = local(name);
        return v && rt::Value(std::string(rt::clip(v->text()))).integer() != 0;
    }

    int sheet_control() {
        const rt::Control* c = procedure_window().find(description().sheet);
        return c ? c->number : 0;
    }

    // The conditions of the tab, the saleable tick, the typed description and the business unit,
    // every value bound.
    void rebuild_filter(bool read = true) {
        last_tab_ = current_tab();
        reference::SqlCondition c;
        auto join = [&](std::string_view word, std::string text, db::Params params = {}) {
            c.text += c.text.empty() ? "+" + text : std::string(word) + text;
            c.params.insert(c.params.end(), params.begin(), params.end());
        };
        if (set_.second) {
            if (last_tab_ == 3) {
                c.text = "A.Activo = 1 And A.Id_Familia = ?";
                c.params = {std::to_string(PROFAM.ID_FAMILIA.get().integer())};
            } else if (last_tab_ == 7 && PROLP.ID_LISTA_PRECIO != 0) {
                c.text = "EXISTS (SELECT 1 FROM Prod_Listas_Precios_Items PROLPI  WHERE PROLPI.Id_Lista_Precio = ?"
                         " AND PROLPI.Id_Producto = A.Id_Producto)";
                c.params = {PROLP.ID_LISTA_PRECIO.get().integer()};
            } else {
                c.text = "+ A.Activo = 1";
            }
        } else if (last_tab_ == 3) {
            join("", "A.Id_Familia = ?", {std::to_string(PROFAM.ID_FAMILIA.get().integer())});
        } else if (last_tab_ == 7 && PROLP.ID_LISTA_PRECIO != 0) {
            join("", "EXISTS (SELECT 1 FROM Prod_Listas_Precios_Items PROLPI  WHERE PROLPI.Id_Lista_Precio = ?"
                     " AND PROLPI.Id_Producto = A.Id_Producto)",
                 {PROLP.ID_LISTA_PRECIO.get().integer()});
        }
        if (ticked("Loc:MostrarsoloVendibles")) join(" And ", "A.Vendible = 1");
        const rt::Value* typed = local("Loc:FiltroDesc");
        if (const std::string text = typed ? std::string(rt::clip(typed->text())) : std::string(); !text.empty())
            join(" AND ", "A.Descripcion_Detallada LIKE ?", {"%" + text + "%"});
        if (const std::string unit(rt::clip(GLO.ID_UNID_NEGOCIO.get())); !unit.empty())
            join(" And ", "(A.Id_Unid_Negocio = ? OR A.Id_Unid_Negocio IS NULL OR A.Id_Unid_Negocio = '')", {unit});
        Dbg_Traza("filtro en productos: " + c.text);
        BrowseList.ViewOf().SetSQLFilter(std::string(rt::clip(c.text)), c.params);
        if (!read) return;
        BrowseList.ResetQueue(classlib::kResetDone);
        procedure_window().display();
    }

    const ProductSet& set_;
    int last_tab_ = 0;
    // The stock figures of the products listed so far, by code: a row listed again (the
    // opening's second fill, a page seen before) reads none again.
    std::unordered_map<std::string, products::StockFigures> kept_stock_;
    std::vector<std::string> page_codes_;   // of the page being read, not kept yet
    rt::Value stock_total_{std::string()};
    rt::Decimal pending_, ordered_;
};

ProductPicker& picker(reference::SelectBrowse& b) { return static_cast<ProductPicker&>(b); }

reference::SelectBrowseDesc products_desc(const ProductSet& s, const rt::WindowDecl& window) {
    using pickers::field;
    const std::string_view p = s.prefix;
    const std::string_view active = s.second ? "(PRO2:Activo = 1)" : "(PRO:Activo = 1)";
    const std::string_view desc = field(p, "DESCRIPCION_DETALLADA"), code = field(p, "ID_PRODUCTO");
    const auto& by_desc = s.second ? PRO2_PORDESCRIP : PRO_PORDESCRIP;
    reference::SelectBrowseDesc d{
        .procedure = s.procedure,
        .window = &window,
        .table = s.second ? &PRODUCTOS2 : &Productos,
        .joins = {&Prod_Familias},
        .uses = {&PROVEEDORES, &PROD_LISTAS_PRECIOS, &Empresas_Suc, &PLAN_CTAS_CUENTAS_CONTABLES,
                 &Productos_Stock_Mov},
        .columns = {code, desc, field(p, "ID_UNIDAD_MEDIDA"), field(p, "ID_PRODUCTO_EXTERNO"), field(p, "CALLE"),
                    field(p, "FILA"), field(p, "COLUMNA"), field(p, "NRO_UBIC"), "PROFAM:ID_FAMILIA",
                    "PROFAM:DESCRIPCION", field(p, "PRECIO_FINAL")},
        .hot_fields = {field(p, "PRECIO_EXENTO"), field(p, "PRECIO_GRAVADO"), field(p, "ID_IMP_INTERNOS"),
                       field(p, "ID_IVA"), field(p, "ID_ALIAS_CTA_CONT"), field(p, "ID_FAMILIA"),
                       field(p, "ID_PROVEEDOR"), field(p, "ID_UNID_NEGOCIO"), field(p, "MANEJA_STOCK"),
                       field(p, "ACTIVO"), field(p, "VENDIBLE")},
        .tabs = {
            tab("Por Descripcion").key(by_desc).incremental_locator(desc).filter(active),
            tab("(+)").key(by_desc).filter_locator(desc).contains().bound_to(pickers::keep("?" + std::string(desc)))
                .filter(active),
            tab("Por Nro Familia").key(s.second ? PRO2_PORFAMILIA : PRO_PORFAMILIA).step_locator(desc).without_entry()
                .filter(active).range(field(p, "ID_FAMILIA"), Prod_Familias, "?ElegirFamilia", Prod_Familias_Elegir),
            tab("Por Código").key(s.second ? PRO2_PORID : PRO_PORID).incremental_locator(code).filter(active),
            tab("Por Código Externo").key(s.second ? PRO2_PORPRODEXT : PRO_PORPRODEXT)
                .filter_locator(field(p, "ID_PRODUCTO_EXTERNO")).filter(active),
            tab("Por Proveedor").key(s.second ? PRO2_PORPROVEEDOR_PRODUCTO : PRO_PORPROVEEDOR_PRODUCTO)
                .step_locator(code).without_entry().filter(active)
                .range(field(p, "ID_PROVEEDOR"), PROVEEDORES, "?ElegirProveedor", Proveedores_Elegir),
            // Restricted by the SQL filter alone: the list's items, not a field of the product.
            tab("Por Lista de Precios").key(by_desc).incremental_locator(desc)
                .bound_to(pickers::keep("?" + std::string(desc))).filter(active),
        },
        .remember_tab = true,
        .computed = {
            {"Loc:StockTotal", [](reference::SelectBrowse& b) { return picker(b).stock_total(); }},
            {"Loc:Stock_D1", [](reference::SelectBrowse& b) { return picker(b).pending(); }},
            {"Loc:Stock_D2", [](reference::SelectBrowse& b) { return picker(b).ordered(); }},
        },
    };
    if (!s.second) {
        d.computed.push_back({"Loc:CtaNro", [](reference::SelectBrowse&) { return CTACONT.NRO_CTA_CONTABLE.get(); }});
        d.computed.push_back({"Loc:CtaDesc", [](reference::SelectBrowse&) { return CTACONT.DESCRIPCION.get(); }});
    }
    d.user_locals = {{.name = "Loc:MostrarsoloVendibles", .refresh = {}},
                     {.name = "Loc:CalcularStock", .refresh = {}},
                     {.name = "Loc:FiltroDesc", .refresh = {}, .from = [] { return rt::Value(std::string()); }}};
    return d;
}

const rt::Lazy<reference::SelectBrowseDesc> kFirstDesc([] { return products_desc(kFirst, kFirstWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kSecondDesc([] { return products_desc(kSecond, kSecondWindow); });

}  // namespace

void Productos_Elegir() { core::run_window_procedure<ProductPicker>(*kFirstDesc, kFirst); }
void Productos2_Elegir() { core::run_window_procedure<ProductPicker>(*kSecondDesc, kSecond); }
