#pragma once
// Products and prices: the product with its families, presentations, rooms and timetables, the
// price lists with their items and users, and the currencies prices are kept in.
#include "outside/datos/table.h"

// A product or service: what the vouchers' items and the contracts' lines sell.
struct Productos_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString DESCRIPCION_DETALLADA{this, "DESCRIPCION_DETALLADA", 256};
    datos::CString DESCRIPCION_RESUMIDA{this, "DESCRIPCION_RESUMIDA", 101};
    datos::CString ID_FAMILIA{this, "ID_FAMILIA", 15};   // a family id, as text
    datos::Byte FLAG_MES{this, "FLAG_MES"};             // its period is a month
    datos::Byte FLAG_PERIODO{this, "FLAG_PERIODO"};     // its period runs to the item's due date
    datos::Byte FLAG_ENTREGAS{this, "FLAG_ENTREGAS"};   // delivered in consumptions
    datos::Byte FLAG_MES_DESGLO{this, "FLAG_MES_DESGLO"};   // a quantity of months is billed month by month
    datos::CString ID_UNIDAD_MEDIDA{this, "ID_UNIDAD_MEDIDA", 5};
    datos::CString ID_PRODUCTO_EXTERNO{this, "ID_PRODUCTO_EXTERNO", 41};
    datos::CString ID_PRODUCTO_PADRE{this, "ID_PRODUCTO_PADRE", 21};
    datos::CString ID_PRESENT{this, "ID_PRESENT", 11};
    datos::Long ID_PROVEEDOR{this, "ID_PROVEEDOR"};
    datos::CString CALLE{this, "CALLE", 6};
    datos::CString COLUMNA{this, "COLUMNA", 6};
    datos::CString FILA{this, "FILA", 6};
    datos::CString NRO_UBIC{this, "NRO_UBIC", 11};
    datos::CString DATOS_PART1{this, "DATOS_PART1", 101};
    datos::CString DATOS_PART2{this, "DATOS_PART2", 101};
    datos::Decimal PRECIO_GRAVADO{this, "PRECIO_GRAVADO", 17, 5};   // without VAT
    datos::Decimal PRECIO_EXENTO{this, "PRECIO_EXENTO", 17, 5};
    datos::Decimal PRECIO_FINAL{this, "PRECIO_FINAL", 17, 5};       // with VAT
    datos::Byte FLAG_PRECIO_FOR{this, "FLAG_PRECIO_FOR"};           // priced by its formula
    datos::CString PRECIO_FORMULA{this, "PRECIO_FORMULA", 10001};
    datos::CString ID_IMP_INTERNOS{this, "ID_IMP_INTERNOS", 11};
    datos::CString ID_IVA{this, "ID_IVA", 4};
    datos::CString ID_MONEDA_P{this, "ID_MONEDA_P", 4};
    datos::Short ID_COND_PAGO{this, "ID_COND_PAGO"};
    datos::Short ID_ALIAS_CTA_CONT{this, "ID_ALIAS_CTA_CONT"};
    datos::Short ID_ALIAS_CTA_CONT_ANTICIPO{this, "ID_ALIAS_CTA_CONT_ANTICIPO"};
    datos::Short ID_ALIAS_CTA_CONT_DEUDOR{this, "ID_ALIAS_CTA_CONT_DEUDOR"};
    datos::Short ID_ALIAS_CTA_CONT_DEBE{this, "ID_ALIAS_CTA_CONT_DEBE"};
    datos::CString ID_CENTRO_COSTO{this, "ID_CENTRO_COSTO", 11};
    datos::CString ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 11};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte VENDIBLE{this, "VENDIBLE"};
    datos::Byte MANEJA_STOCK{this, "MANEJA_STOCK"};
    datos::CString OBSERVACIONES{this, "OBSERVACIONES", 5001};
    datos::CString FOTO_GRANDE{this, "FOTO_GRANDE", 256};
    // "L": a place of a site's sector, CALLE holding the sector's code, FILA its row, COLUMNA its number.
    datos::CString TIPO{this, "TIPO", 2};
    // An activity: how many weekly timetables a contract of it takes, and whether fewer will do.
    datos::Short CANT_HORARIOS{this, "CANT_HORARIOS"};
    datos::Byte FLAG_HORARIOS_OPCIONAL{this, "FLAG_HORARIOS_OPCIONAL"};
    // "F": the product runs over a fixed period of its own, which a contract of it takes.
    datos::CString TIPO_PERIODO{this, "TIPO_PERIODO", 2};
    MOLTRA_DATE_TIME(PERIODO_DESDE);
    MOLTRA_DATE_TIME(PERIODO_HASTA);
};
MOLTRA_DECLARE_TABLE(Productos, PRO, Productos_Record)
MOLTRA_DECLARE_ALIAS(PRODUCTOS2, PRO2, Productos_Record)
MOLTRA_DECLARE_ALIAS(PRODUCTOS3, PROD3, Productos_Record)
extern const datos::Key PRO_PORID, PRO_PORDESCRIP, PRO_PORPRODEXT, PRO_PORFAMILIA, PRO_PORPROVEEDOR_PRODUCTO, PRO_PORPADRE,
    PRO_PORPREID;
extern const datos::Key PRO2_PORID, PRO2_PORDESCRIP, PRO2_PORPRODEXT, PRO2_PORFAMILIA, PRO2_PORPROVEEDOR_PRODUCTO,
    PROD3_PORID, PROD3_PORDESCRIP;

// What moves a product's stock, kept per warehouse: a movement of stock (TIPO 0), a quantity
// ordered by a client and not yet delivered (1), or a quantity on a purchase order (2).
struct Productos_Stock_Mov_Record : datos::Record {
    using Record::Record;
    datos::Long ID_MOV{this, "ID_MOV"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::CString ID_DEP_FISICO{this, "ID_DEP_FISICO", 4};
    datos::CString ID_DEP_LOGICO{this, "ID_DEP_LOGICO", 4};
    datos::Byte TIPO{this, "TIPO"};
    MOLTRA_DATE_TIME(FECHA);
    datos::Decimal CANTIDAD{this, "CANTIDAD", 15, 2};
};
MOLTRA_DECLARE_TABLE(Productos_Stock_Mov, PSTK, Productos_Stock_Mov_Record)
extern const datos::Key PSTK_PORID, PSTK_PORPRODUCTO;

// Product families: activities with rooms and timetables, or plain groups of products.
struct Prod_Familias_Record : datos::Record {
    using Record::Record;
    datos::Long ID_FAMILIA{this, "ID_FAMILIA"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 36};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte FLAG_TODAS_SALAS{this, "FLAG_TODAS_SALAS"};
    datos::Byte FLAG_HORARIOS{this, "FLAG_HORARIOS"};
    datos::Byte FLAG_HORARIOS_COMUNES{this, "FLAG_HORARIOS_COMUNES"};
    // 0 no quota; 2, 4, 5 or 6 a quota per timetable; any other value one for the whole family.
    datos::Byte FLAG_VALIDA_CUPO{this, "FLAG_VALIDA_CUPO"};
    MOLTRA_DATE_TIME(PERIODO_DESDE);   // the period contracts of the family take, when set
    MOLTRA_DATE_TIME(PERIODO_HASTA);
};
MOLTRA_DECLARE_TABLE(Prod_Familias, PROFAM, Prod_Familias_Record)
MOLTRA_DECLARE_ALIAS(PROD_FAMILIAS2, PROFAM2, Prod_Familias_Record)
extern const datos::Key PROFAM_PORID, PROFAM_PORDESCRIP, PROFAM2_PORID, PROFAM2_PORDESCRIP;

// Rooms of a family, with their quota, ages and sex.
struct PROD_FAMILIAS_SALAS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_PROD_FAMILIA_SALA{this, "ID_PROD_FAMILIA_SALA"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::CString ID_FAMILIA{this, "ID_FAMILIA", 15};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Short CUPO{this, "CUPO"};
    datos::Byte EDAD_MIN{this, "EDAD_MIN"};
    datos::Byte EDAD_MAX{this, "EDAD_MAX"};
    datos::CString SEXO{this, "SEXO", 2};   // N or empty: any
    // The ages are school ages: counted at the end of June of the current year.
    datos::Byte FLAG_EDAD_ESCOLAR{this, "FLAG_EDAD_ESCOLAR"};
};
MOLTRA_DECLARE_TABLE(PROD_FAMILIAS_SALAS, PFSAL, PROD_FAMILIAS_SALAS_Record)
extern const datos::Key PFSAL_PORID, PFSAL_PORID_FAMILIA;

// The rooms a product may use.
struct PROD_SALAS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::Long ID_PROD_FAMILIA_SALA{this, "ID_PROD_FAMILIA_SALA"};
};
MOLTRA_DECLARE_TABLE(PROD_SALAS, PSAL, PROD_SALAS_Record)
extern const datos::Key PSAL_PORID;

// Activity timetables of a family: day, hours and quota.
struct Prod_Familias_Horarios_Record : datos::Record {
    using Record::Record;
    datos::Long ID_PROD_FAMILIA_HORARIO{this, "ID_PROD_FAMILIA_HORARIO"};
    datos::Long ID_FAMILIA{this, "ID_FAMILIA"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 201};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte DIA{this, "DIA"};   // 0 Sunday to 6 Saturday
    datos::Short CUPO{this, "CUPO"};
    MOLTRA_DATE_TIME(HORA_DESDE);
    MOLTRA_DATE_TIME(HORA_HASTA);
};
MOLTRA_DECLARE_TABLE(Prod_Familias_Horarios, PFHOR, Prod_Familias_Horarios_Record)
extern const datos::Key PFHOR_PORID, PFHOR_PORFAMILIA, PFHOR_PORDIAHORA;

// The timetables a product may take, and the resources a timetable books.
struct Prod_Horarios_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::Long ID_PROD_FAMILIA_HORARIO{this, "ID_PROD_FAMILIA_HORARIO"};
};
MOLTRA_DECLARE_TABLE(Prod_Horarios, PRHOR, Prod_Horarios_Record)
extern const datos::Key PRHOR_PORID;

struct Prod_Familias_Hor_Recursos_Record : datos::Record {
    using Record::Record;
    datos::Long ID_PROD_FAMILIA_HORARIO{this, "ID_PROD_FAMILIA_HORARIO"};
    datos::Long ID_RECURSO{this, "ID_RECURSO"};
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(Prod_Familias_Hor_Recursos, PFHR, Prod_Familias_Hor_Recursos_Record)
extern const datos::Key PFHR_PORID;

// The users who may sell the products of a family; a family without rows is sold by everyone.
struct PROD_FAMILIAS_USUARIOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_FAMILIA{this, "ID_FAMILIA", 15};   // as the products name their family
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::Byte FLAG_VENTAS{this, "FLAG_VENTAS"};
};
MOLTRA_DECLARE_TABLE(PROD_FAMILIAS_USUARIOS, PFUSU, PROD_FAMILIAS_USUARIOS_Record)
extern const datos::Key PFUSU_PORID;

// Presentations of products; "NO DEFINIDO" is the placeholder.
struct PROD_PRESENT_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PRESENT{this, "ID_PRESENT", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(PROD_PRESENT, PPRE, PROD_PRESENT_Record)
extern const datos::Key PPRE_PORID, PPRE_PORDESCRIP;

// Price lists, with who may use them (Flag_Permitir_Usu: 1 only the listed users, 0 all but them).
struct PROD_LISTAS_PRECIOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_LISTA_PRECIO{this, "ID_LISTA_PRECIO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte FLAG_PERMITIR_USU{this, "FLAG_PERMITIR_USU"};
    datos::Short FLAG_LOCALIDADES{this, "FLAG_LOCALIDADES"};
    datos::Short CANT_CUOTAS{this, "CANT_CUOTAS"};
    MOLTRA_DATE_TIME(EVENTO_DESDE);
    MOLTRA_DATE_TIME(EVENTO_HASTA);
};
MOLTRA_DECLARE_TABLE(PROD_LISTAS_PRECIOS, PROLP, PROD_LISTAS_PRECIOS_Record)
MOLTRA_DECLARE_ALIAS(PROD_LISTAS_PRECIOS2, PROLP2, PROD_LISTAS_PRECIOS_Record)
extern const datos::Key PROLP_PORID, PROLP_PORDESCRIP, PROLP2_PORID, PROLP2_PORDESCRIP;

// The price of a product in a list, in the list's currency, from a date.
struct Prod_Listas_Precios_Items_Record : datos::Record {
    using Record::Record;
    datos::Short ID_LISTA_PRECIO{this, "ID_LISTA_PRECIO"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::CString ID_MONEDA{this, "ID_MONEDA", 4};
    datos::Decimal PRECIO{this, "PRECIO", 17, 5};
    MOLTRA_DATE_TIME(FECHA_DESDE);
    MOLTRA_DATE_TIME(FECHA_HASTA);
};
MOLTRA_DECLARE_TABLE(Prod_Listas_Precios_Items, PROLPI, Prod_Listas_Precios_Items_Record)
extern const datos::Key PROLPI_PORID, PROLPI_PORPROD;

struct PROD_LISTAS_PRECIOS_USUARIOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_LISTA_PRECIO{this, "ID_LISTA_PRECIO"};
    datos::Short ID_USUARIO{this, "ID_USUARIO"};
};
MOLTRA_DECLARE_TABLE(PROD_LISTAS_PRECIOS_USUARIOS, PROLPU, PROD_LISTAS_PRECIOS_USUARIOS_Record)
extern const datos::Key PROLPU_PORLISTAUSUARIO;

// Currencies and their rate against the national one.
struct VALORES_MONEDAS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_MONEDA{this, "ID_MONEDA", 4};
    datos::Decimal COTIZACION{this, "COTIZACION", 13, 4};
};
MOLTRA_DECLARE_TABLE(VALORES_MONEDAS, VMON, VALORES_MONEDAS_Record)
extern const datos::Key VMON_PORID;
