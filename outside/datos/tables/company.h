#pragma once
// Company structure: the companies, their branches (points of sale), business units, sites and
// their sectors, sellers and collectors, printers, and the suppliers of whom carriers are a type.
#include "outside/datos/table.h"

// The companies of the installation.
struct EMPRESAS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_EMPRESA{this, "ID_EMPRESA"};
    datos::CString RAZON_SOCIAL{this, "RAZON_SOCIAL", 101};
};
MOLTRA_DECLARE_TABLE(EMPRESAS, EMP, EMPRESAS_Record)
extern const datos::Key EMP_PORID;

// Branches / points of sale, each of one business unit.
struct Empresas_Suc_Record : datos::Record {
    using Record::Record;
    datos::Short ID_SUCURSAL{this, "ID_SUCURSAL"};
    datos::Long SUCURSAL_NRO{this, "SUCURSAL_NRO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::CString DOMICILIO{this, "DOMICILIO", 31};
    datos::Short DOMICILIO_NRO{this, "DOMICILIO_NRO"};
    datos::CString COD_POSTAL{this, "COD_POSTAL", 21};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString ID_PROVINCIA{this, "ID_PROVINCIA", 4};
    datos::Long ID_LOCALIDAD{this, "ID_LOCALIDAD"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte FLAG_IMP_FISCAL{this, "FLAG_IMP_FISCAL"};
    datos::CString ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 21};
    datos::CString ID_DEP_FISICO{this, "ID_DEP_FISICO", 4};   // the warehouses its stock is counted in
    datos::CString ID_DEP_LOGICO{this, "ID_DEP_LOGICO", 4};
};
MOLTRA_DECLARE_TABLE(Empresas_Suc, SUC, Empresas_Suc_Record)
extern const datos::Key SUC_PORID, SUC_PORNRO_SUC, SUC_PORDESCRIP;

// Business units; ID_UNID_NEGOCIO_INC lists the units included with one, each code quoted.
struct EMPRESAS_UNID_NEGOCIOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 66};
    datos::CString ID_UNID_NEGOCIO_INC{this, "ID_UNID_NEGOCIO_INC", 501};
};
MOLTRA_DECLARE_TABLE(EMPRESAS_UNID_NEGOCIOS, UN, EMPRESAS_UNID_NEGOCIOS_Record)
extern const datos::Key UN_PORID, UN_PORDESCRIP;

// The company's sites.
struct EMPRESAS_SEDES_Record : datos::Record {
    using Record::Record;
    datos::Short ID_SEDE{this, "ID_SEDE"};
    datos::Long SEDE_NRO{this, "SEDE_NRO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::CString DOMICILIO{this, "DOMICILIO", 101};
    datos::CString TELEFONO{this, "TELEFONO", 101};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Blob PLANO{this, "PLANO"};   // the floor-plan picture's bytes; empty: the default plan
};
MOLTRA_DECLARE_TABLE(EMPRESAS_SEDES, ESE, EMPRESAS_SEDES_Record)
extern const datos::Key ESE_PORID, ESE_PORNRO_SEDE, ESE_PORDESCRIP;

// Sectors of a site, with their place and size on the site's floor plan.
struct EMPRESAS_SEDES_SECTORES_Record : datos::Record {
    using Record::Record;
    datos::Short ID_SECTOR{this, "ID_SECTOR"};
    datos::Short ID_SEDE{this, "ID_SEDE"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 151};
    datos::CString CODIGO{this, "CODIGO", 11};
    datos::Long POS_X{this, "POS_X"};
    datos::Long POS_Y{this, "POS_Y"};
    datos::Long ANCHO{this, "ANCHO"};
    datos::Long ALTO{this, "ALTO"};
};
MOLTRA_DECLARE_TABLE(EMPRESAS_SEDES_SECTORES, ESS, EMPRESAS_SEDES_SECTORES_Record)
extern const datos::Key ESS_PORID, ESS_PORSEDE, ESS_PORDESCRIP;

// Sellers and collectors, under three sets of buffers so that a form holds three at once.
struct VENDEDORES_Record : datos::Record {
    using Record::Record;
    datos::CString ID_VENDEDOR{this, "ID_VENDEDOR", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte FLAG_VENDEDOR{this, "FLAG_VENDEDOR"};   // 1: a seller; the table keeps the collectors too
};
MOLTRA_DECLARE_TABLE(VENDEDORES, VEN, VENDEDORES_Record)
MOLTRA_DECLARE_ALIAS(VENDEDORES2, VEN2, VENDEDORES_Record)
MOLTRA_DECLARE_ALIAS(VENDEDORES3, VEN3, VENDEDORES_Record)
extern const datos::Key VEN_PORVENDEDOR, VEN_PORDESCRIP_VEN;
extern const datos::Key VEN2_PORVENDEDOR, VEN2_PORDESCRIP_VEN;
extern const datos::Key VEN3_PORVENDEDOR, VEN3_PORDESCRIP_VEN;

// The sellers each user handles; with "Vend_Filtrar_Cli" on, a user sees only their clients.
struct Vendedores_Usuarios_Record : datos::Record {
    using Record::Record;
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::CString ID_VENDEDOR{this, "ID_VENDEDOR", 11};
};
MOLTRA_DECLARE_TABLE(Vendedores_Usuarios, VENU, Vendedores_Usuarios_Record)
extern const datos::Key VENU_PORID;

// Printers registered for the suite, with their names in the operating system.
struct TAB_IMPRESORAS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_IMPRESORA{this, "ID_IMPRESORA"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 61};
    datos::CString NOMBRE_FISICO{this, "NOMBRE_FISICO", 255};
};
MOLTRA_DECLARE_TABLE(TAB_IMPRESORAS, IMPRE, TAB_IMPRESORAS_Record)
extern const datos::Key IMPRE_PORID, IMPRE_PORDESC;

// Supplier types; the carriers are the suppliers of the type the parameter "Transporte_Id" names.
struct PROVEEDORES_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_TIPO_PRO{this, "ID_TIPO_PRO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(PROVEEDORES_TIPOS, PROTIP, PROVEEDORES_TIPOS_Record)
extern const datos::Key PROTIP_PORID, PROTIP_PORDESCRIP;

struct PROVEEDORES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_PROVEEDOR{this, "ID_PROVEEDOR"};
    datos::CString ID_PROVEEDOR_EXTERNO{this, "ID_PROVEEDOR_EXTERNO", 26};
    datos::CString RAZON_SOCIAL{this, "RAZON_SOCIAL", 101};
    datos::CString NOMBRE_FANTASIA{this, "NOMBRE_FANTASIA", 101};
    datos::CString TELEFONO{this, "TELEFONO", 301};
    datos::CString EMAIL{this, "EMAIL", 301};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString ID_PROVINCIA{this, "ID_PROVINCIA", 4};
    datos::Long ID_LOCALIDAD{this, "ID_LOCALIDAD"};
    datos::String ID_IVA{this, "ID_IVA", 3};
    datos::CString CUIT{this, "CUIT", 20};
    datos::Short ID_TIPO_PRO{this, "ID_TIPO_PRO"};
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(PROVEEDORES, PROVE, PROVEEDORES_Record)
// The second set: a carrier beside another supplier (a client branch's carrier).
MOLTRA_DECLARE_ALIAS(PROVEEDORES2, PROV2, PROVEEDORES_Record)
extern const datos::Key PROVE_PORID, PROVE_PORNOMBRE_ID, PROVE_PORPROV_LOC_ID, PROVE_PORIVA_COD, PROVE_PORCUITRAZID,
    PROVE_PORIDEXTERNO, PROVE_PORFANT, PROVE_PORTIPO, PROVE_PORRAZID;
extern const datos::Key PROV2_PORID, PROV2_PORNOMBRE_ID, PROV2_PORRAZID, PROV2_PORIDEXTERNO;
