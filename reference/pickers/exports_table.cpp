// Exports of the reference pickers and forms, each under its procedure's name in capitals;
// those the frame's menu offers name their window's title.
#include <array>

#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "reference/pickers/branch.h"
#include "reference/pickers/company.h"
#include "reference/pickers/cot_arba.h"
#include "reference/pickers/fiscal.h"
#include "reference/pickers/floor_plan.h"
#include "reference/pickers/personal_data.h"
#include "reference/pickers/place_forms.h"
#include "reference/pickers/places.h"
#include "reference/pickers/places_second_set.h"
#include "reference/pickers/sites.h"
#include "reference/pickers/streets_zones.h"
#include "reference/pickers/telephones.h"
#include "reference/pickers/units.h"
#include "reference/pickers/warehouse_pickers.h"
#include "reference/pickers/warehouses.h"
#include "reference/pickers/zones.h"

namespace {

using core::adapt::plain;
using core::adapt::text_result;
using core::adapt::with_text;

// Nothing reads this object, hence maybe_unused: it exists so that its construction hands the
// entries over. std::array deduces its size from the list, so adding a line needs no count. The
// suffix after the name goes with the adapter: @F with plain or text_result, which take no
// argument, @Fsb with with_text, and @Fl with the lambda that reads an integer. A suffix and
// adapter that disagree would still compile. Titles may repeat, as "Elegir Zona" does on three
// entries, so the name alone tells entries apart. The three procedures that need an argument have
// no title.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"TAB_TEL_TIPOS:ELEGIR@F", plain<Tab_Tel_Tipos_Elegir>, "reference", "Elegir tipo telefono"}),
    core::register_export({"SUC:ELEGIR:GLOBAL@F", plain<SUC_ELEGIR_GLOBAL>, "reference"}),
    core::register_export({"EMPRESAS_SUC:ELEGIR@F", plain<Empresas_Suc_Elegir>, "reference", "Elegir un Sucursal / Punto de Venta"}),
    core::register_export({"TAB_PAISES:ELEGIR@F", plain<Tab_Paises_Elegir>, "reference", "Elegir un Pais"}),
    core::register_export({"TAB_PROVINCIAS:ELEGIR@F", plain<Tab_Provincias_Elegir>, "reference", "Elegir una Provincia / Estado"}),
    core::register_export({"TAB_LOCALIDADES:ELEGIR@F", plain<Tab_Localidades_Elegir>, "reference", "Elegir una Localidad"}),
    core::register_export({"TAB_PROVINCIAS:ELEGIRCONPAIS@Fsb", with_text<Tab_Provincias_ElegirConPais>, "reference"}),
    core::register_export({"TAB_LOCALIDADES:FICHA@F", plain<Tab_Localidades_Ficha>, "reference"}),
    core::register_export({"TAB_PROVINCIAS:FICHA@F", plain<Tab_Provincias_Ficha>, "reference"}),
    core::register_export({"PROVINCIAS_COT_ARBA:ELEGIR@F", plain<Provincias_COT_ARBA_Elegir>, "reference", "Elegir Provincia COT ARBA"}),
    core::register_export({"DEP_FISICO:ELEGIR@F", plain<Dep_Fisico_Elegir>, "reference", "Elegir un Depósito Físico"}),
    core::register_export({"TAB_ZONAS:ELEGIRCONTAG@F", plain<Tab_Zonas_ElegirConTag>, "reference", "Elegir Zona"}),
    core::register_export({"DEP_LOGICO:ELEGIRCONFILTRO@Fsb", with_text<Dep_Logico_ElegirConFiltro>, "reference"}),
    core::register_export({"TAB_NACIONALIDADES@F", plain<Tab_Nacionalidades>, "reference", "Elegir una Nacionalidad"}),
    core::register_export({"DOCUMENTOS_TIPOS:ELEGIR@F", plain<Documentos_Tipos_Elegir>, "reference", "Elegir un Tipo de Documento"}),
    core::register_export({"DOCUMENTOS_TIPOS2:ELEGIR@F", plain<Documentos_Tipos2_Elegir>, "reference", "Elegir un Tipo de Documento"}),
    core::register_export({"CLIENTES_RELACIONES:ELEGIR@F", plain<Clientes_Relaciones_Elegir>, "reference", "Elegir la Relaciones / Parentescos"}),
    core::register_export({"CLIENTES_RELACIONES2:ELEGIR@F", plain<Clientes_Relaciones2_Elegir>, "reference", "Elegir la Relaciones / Parentescos"}),
    core::register_export({"VENDEDORES:ELEGIR@F", plain<Vendedores_Elegir>, "reference", "Elegir Vendedor / Cobrador"}),
    core::register_export({"VENDEDORES2:ELEGIR@F", plain<Vendedores2_Elegir>, "reference", "Elegir un Vendedor / Cobrador"}),
    core::register_export({"VENDEDORES3:ELEGIR@F", plain<Vendedores3_Elegir>, "reference", "Elegir un Vendedor / Cobrador"}),
    core::register_export({"TAB_PUERTOS:ELEGIR@F", plain<Tab_Puertos_Elegir>, "reference", "Elegir un Puerto"}),
    core::register_export({"TAB_PUERTOS2:ELEGIR@F", plain<Tab_Puertos2_Elegir>, "reference", "Elegir un Puerto"}),
    core::register_export({"TAB_PLANOS:ELEGIR@F", plain<Tab_Planos_Elegir>, "reference", "Elegir un Plano"}),
    core::register_export({"TAB_IMPRESORAS:ELEGIR@F", plain<Tab_Impresoras_Elegir>, "reference", "Elegir Impresora"}),
    core::register_export({"EMPRESAS_SEDES:ELEGIR@F", plain<Empresas_Sedes_Elegir>, "reference", "Elegir una Sede"}),
    core::register_export({"SEDE_SECOTRES:ELEGIR@F", plain<Sede_Secotres_Elegir>, "reference", "Elegir una Sede Sector"}),
    core::register_export({"EMPRESAS_SEDES_SECTORES:ELEGIR@F", plain<Empresas_Sedes_Sectores_Elegir>, "reference", "Elegir una Sector"}),
    core::register_export({"EMPRESAS_SECTORES:PLANO:ELEGIR@Fl", [](std::vector<rt::Value>& args) -> std::optional<rt::Value> {
        // This procedure takes a 32-bit integer, which none of the three adapters used here
        // supplies, so the argument is unpacked by hand. at(0) throws std::out_of_range on an
        // empty argument list instead of reading past its end, and further arguments are ignored.
        // The cast fixes the width the procedure receives.
        Empresas_Sectores_Plano_Elegir(static_cast<std::int32_t>(args.at(0).integer()));
        // The empty optional tells the caller that there is no result. The lambda spells out its
        // return type because nullopt alone would not be deduced as an optional rt::Value, the
        // type in which an export that does answer would hand back its result.
        return std::nullopt;
    }, "reference"}),
    core::register_export({"IVAS:ELEGIR@F", plain<Ivas_Elegir>, "reference", "Selección del Tipo de Iva"}),
    core::register_export({"PRODUCTOS_TASAIVA:ELEGIR@F", plain<Productos_TasaIva_Elegir>, "reference", "Elegir Producto Tasa Iva"}),
    core::register_export({"IMP_INTERNOS:ELEGIR@F", plain<Imp_Internos_Elegir>, "reference", "Impuestos Internos"}),
    core::register_export({"RETENCIONES_TIPOS:ELEGIR@F", plain<Retenciones_Tipos_Elegir>, "reference", "Elegir Tipos de Retenciones"}),
    core::register_export({"RETENCIONES_TIPOS2:ELEGIR@F", plain<Retenciones_Tipos2_Elegir>, "reference", "Elegir Tipos de Retenciones"}),
    core::register_export({"TIPO_DOMICILIO_COT_ARBA:ELEGIR@F", plain<Tipo_Domicilio_COT_ARBA_Elegir>, "reference", "Tipos de Domicilios COT ARBA"}),
    core::register_export({"DOCUMENTOS_TIPOS_COT_ARBA:ELEGIR@F", plain<Documentos_Tipos_COT_ARBA_Elegir>, "reference", "Elegir Tipo Documento COT ARBA"}),
    core::register_export({"CBTES_TIPOS_COT_ARBA:ELEGIR@F", plain<Cbtes_Tipos_COT_ARBA_Elegir>, "reference", "Elegir Tipo Cbte COT ABA"}),
    core::register_export({"EMP_UNID_NEGOCIOS:ELEGIR@F", plain<Emp_Unid_Negocios_Elegir>, "reference", "Elegir una Unidad de Negocio"}),
    core::register_export({"EMP_UNID_NEGOCIOS:ELEGIR:NOMDI@F", plain<Emp_Unid_Negocios_Elegir_NoMdi>, "reference", "Elegir una Unidad de Negocio"}),
    core::register_export({"TRANSPORTES:ELEGIR@F", plain<Transportes_Elegir>, "reference", "Elegir un Transportista"}),
    core::register_export({"TAB_CALLES:ELEGIR@F", plain<Tab_Calles_Elegir>, "reference", "Elegir una Calle"}),
    core::register_export({"TAB_ZONAS:ELEGIR@F", plain<Tab_Zonas_Elegir>, "reference", "Elegir Zona"}),
    core::register_export({"TAB_ZONAS2:ELEGIR@F", plain<Tab_Zonas2_Elegir>, "reference", "Elegir Zona"}),
    core::register_export({"TAB_ZONAS@F", plain<Tab_Zonas>, "reference", "Zonas"}),
    core::register_export({"TAB_PAISES2:ELEGIR@F", plain<Tab_Paises2_Elegir>, "reference", "Elegir un Pais"}),
    core::register_export({"TAB_PROVINCIAS2:ELEGIR@F", plain<Tab_Provincias2_Elegir>, "reference", "Elegir una Provincia / Estado"}),
    core::register_export({"TAB_LOCALIDADES2:ELEGIR@F", plain<Tab_Localidades2_Elegir>, "reference", "Elegir una Localidad"}),
    core::register_export({"DEP_FISICO2:ELEGIR@F", plain<Dep_Fisico2_Elegir>, "reference", "Elegir un Depósito Físico"}),
    core::register_export({"DEP_LOGICO:ELEGIR@F", plain<Dep_Logico_Elegir>, "reference", "Elegir un Depósito"}),
    core::register_export({"DEP_LOGICO2:ELEGIR@F", plain<Dep_Logico2_Elegir>, "reference", "Elegir un Depósito Lógico"}),
    core::register_export({"VENDEDORES:ELEGIRCONTAG@F", plain<Vendedores_ElegirConTag>, "reference", "Marcar los Vendedor"}),
    core::register_export({"RETENCIONES_TIPOS:ELEGIRCONTAG@F", plain<Retenciones_Tipos_ElegirConTag>, "reference", "Elegir Tipos de Retenciones"}),
    core::register_export({"EMP_UNID_NEGOCIOS:ELEGIRCONTAG@F", text_result<Emp_Unid_Negocios_ElegirConTag>, "reference", "Elegir Unidades de Negocio"}),
}; });

}  // namespace
