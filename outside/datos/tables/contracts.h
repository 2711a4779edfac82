/*
 * Declares the row layouts and key names through which contracts are read and written. Each record
 * struct inherits its base's constructors and hands `this` and a column name to the fields it
 * spells out, so the member list alone describes a row. A table macro then ties the layout to a
 * table name and a short prefix, which the table's keys also carry; an alias macro reuses the
 * layout under a second name and prefix. Rows are linked by value: ID_CONTRATO leads from a
 * contract to its lines, timetables and programmes, and ID_CPP leads from a programme to its
 * schedule lines.
 */
#pragma once
// Contracts: the contract, its priced lines, programmes and timetables, its types with their
// groups, sub-groups, products and user rights, and the time units of its periods.
#include "outside/datos/table.h"

// A contract of a client: what it bills, how often, at which price list and how it is paid.
struct Contratos_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CONTRATO{this, "ID_CONTRATO"};
    // The size counts the terminating zero, as the one-letter TIPO columns declared with 2 show,
    // so this text holds 200 characters.
    datos::CString DESCRIPCION{this, "DESCRIPCION", 201};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Short ID_TIPO_CON{this, "ID_TIPO_CON"};
    MOLTRA_DATE_TIME(FECHA_ALTA);
    MOLTRA_DATE_TIME(FECHA_BAJA);
    MOLTRA_DATE_TIME(FECHA_BAJA_PROG);
    MOLTRA_DATE_TIME(FECHA_DESDE);
    MOLTRA_DATE_TIME(FECHA_HASTA);
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::Long ID_USUARIO_BAJA{this, "ID_USUARIO_BAJA"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Decimal PORC_BONIF{this, "PORC_BONIF", 7, 2};
    datos::Decimal IMP_BONIF{this, "IMP_BONIF", 13, 2};
    // Names a row of TAB_UNI_TIEMPO and has the same width as the id there; change both sizes
    // together or longer codes will no longer match.
    datos::CString ID_TIEMPO{this, "ID_TIEMPO", 4};
    MOLTRA_DATE_TIME(FECHA_COB_HASTA);
    MOLTRA_DATE_TIME(FECHA_PRECIO_FIJO_HASTA);
    datos::Short ID_MOTIVO_EST{this, "ID_MOTIVO_EST"};
    // As wide as the two voucher types kept in Contratos_Tipos, so either of them fits here uncut.
    datos::CString ID_TIPO_CBTE{this, "ID_TIPO_CBTE", 5};
    datos::Short ID_COND_PAGO{this, "ID_COND_PAGO"};
    datos::Short ID_LISTA_PRECIO{this, "ID_LISTA_PRECIO"};
    datos::CString ID_GRUPO_CONT{this, "ID_GRUPO_CONT", 11};
    datos::CString ID_SUBGRUPO_CONT{this, "ID_SUBGRUPO_CONT", 11};
    datos::Long ID_EMPLEADO{this, "ID_EMPLEADO"};
    datos::CString SERIE{this, "SERIE", 101};
    datos::CString NOTA1{this, "NOTA1", 101};
    datos::CString NOTA2{this, "NOTA2", 101};
    datos::Byte FLAG_RENOV_AUTO{this, "FLAG_RENOV_AUTO"};
    datos::Byte FLAG_RENOV_MES_COMP{this, "FLAG_RENOV_MES_COMP"};
    // The contract type has a flag of the same name. Each row stores its own value, so a contract
    // can differ from its type.
    datos::Byte FLAG_FACT_TITULAR{this, "FLAG_FACT_TITULAR"};
    datos::Byte FLAG_FECHA_BLOQUEADA{this, "FLAG_FECHA_BLOQUEADA"};
    datos::Byte FLAG_SISTEMA{this, "FLAG_SISTEMA"};
    datos::CString OBSERVACION{this, "OBSERVACION", 5001};
    datos::CString OBSERVA_FACT{this, "OBSERVA_FACT", 5001};
    datos::Decimal ULT_IMP_FINAL{this, "ULT_IMP_FINAL", 13, 2};
    MOLTRA_DATE_TIME(ULT_FECHA_IF);
    datos::CString ID_TARJETA{this, "ID_TARJETA", 11};
    datos::Long ID_BANCO{this, "ID_BANCO"};
    datos::CString TAR_NRO{this, "TAR_NRO", 51};   // as the security object stores it
    datos::CString TAR_TITULAR{this, "TAR_TITULAR", 101};
    MOLTRA_DATE_TIME(TAR_FECHA_VENCE);
    datos::Long ID_CTA_BANCO{this, "ID_CTA_BANCO"};
};
MOLTRA_DECLARE_TABLE(Contratos, CONT, Contratos_Record)
MOLTRA_DECLARE_ALIAS(Contratos2, CONT2, Contratos_Record)
extern const datos::Key CONT_PORID, CONT_PORCLIENTE, CONT_PORACTFECID, CONT_PORTIP, CONT_PORMOT, CONT_PORDESCRIPID,
    CONT_PORTARJETA;
// The alias has keys of its own, and only two of the seven orders Contratos has. Walking
// Contratos2 by type, for example, needs another CONT2 key declared here and defined for the
// alias.
extern const datos::Key CONT2_PORID, CONT2_PORCLIENTE;

// A priced line of a contract.
struct Contratos_Prod_Record : datos::Record {
    using Record::Record;
    // The room the line uses, from PROD_FAMILIAS_SALAS. It stands first but does not identify the
    // row: the timetables point to a line by ID_CONTRATO and ITEM.
    datos::Long ID_PROD_FAMILIA_SALA{this, "ID_PROD_FAMILIA_SALA"};
    datos::Long ID_CONTRATO{this, "ID_CONTRATO"};
    datos::Short ITEM{this, "ITEM"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::Decimal CANTIDAD{this, "CANTIDAD", 13, 4};
    // Five decimals here and four in CANTIDAD can give a product with nine: 0.3333 at 10.12345 is
    // 3.374145885, which an amount of two decimals keeps as 3.37.
    datos::Decimal PRECIO{this, "PRECIO", 15, 5};
    // Same size as the formula in Productos, so a product's formula can be held by the line
    // without being cut.
    datos::CString PRECIO_FORMULA{this, "PRECIO_FORMULA", 10001};
    datos::Short CANT_CUOTAS{this, "CANT_CUOTAS"};
    datos::Decimal CANT_INCLUD{this, "CANT_INCLUD", 13, 4};
    datos::Byte FLAG_FACTURABLE{this, "FLAG_FACTURABLE"};
    datos::CString OBSERVA_FACT{this, "OBSERVA_FACT", 5001};
    datos::Byte FLAG_NO_BONIFICABLE{this, "FLAG_NO_BONIFICABLE"};
};
MOLTRA_DECLARE_TABLE(Contratos_Prod, CONTP, Contratos_Prod_Record)
MOLTRA_DECLARE_ALIAS(Contratos_Prod2, CONTP2, Contratos_Prod_Record)
extern const datos::Key CONTP_PORID, CONTP_PORPRODUCTO, CONTP2_PORID;

// The activity timetables chosen for a contract line.
struct Contratos_Prod_Horarios_Record : datos::Record {
    using Record::Record;
    // The row needs an id of its own because a contract and item can repeat: a line whose activity
    // takes two weekly timetables has two rows that differ in ID_PROD_FAMILIA_HORARIO.
    datos::Long ID_CONTRATO_PROD_HORARIO{this, "ID_CONTRATO_PROD_HORARIO"};
    datos::Long ID_CONTRATO{this, "ID_CONTRATO"};
    datos::Short ITEM{this, "ITEM"};
    // Only the reference is stored. The day, hours and quota stay in Prod_Familias_Horarios, so
    // editing a timetable there affects every line that chose it.
    datos::Long ID_PROD_FAMILIA_HORARIO{this, "ID_PROD_FAMILIA_HORARIO"};
};
MOLTRA_DECLARE_TABLE(Contratos_Prod_Horarios, CONPROHOR, Contratos_Prod_Horarios_Record)
extern const datos::Key CONPROHOR_PORID, CONPROHOR_PORCONTRATO, CONPROHOR_PORHORARIO;

// The programme of services of a contract product.
struct Contratos_Prod_Programas_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CPP{this, "ID_CPP"};
    datos::Long ID_CONTRATO{this, "ID_CONTRATO"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::Short ITEM{this, "ITEM"};
    datos::Short CANT_SERVICIOS{this, "CANT_SERVICIOS"};
    datos::CString TIPO{this, "TIPO", 2};   // D, S, M, A or P
    datos::Long DURACION{this, "DURACION"};   // minutes
    datos::CString NOTA{this, "NOTA", 5001};
};
MOLTRA_DECLARE_TABLE(Contratos_Prod_Programas, CONPP, Contratos_Prod_Programas_Record)
extern const datos::Key CONPP_PORID, CONPP_PORCONT;

// A schedule line of a programme: week days, hours and technician.
struct Contratos_Prod_Programas_Hor_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CPP{this, "ID_CPP"};
    // Numbers the schedule lines inside one programme and is not the contract line's ITEM. The row
    // holds no contract id, so the way back to the contract goes through ID_CPP.
    datos::Short ITEM{this, "ITEM"};
    // One flag per day lets a single row cover several days: Monday and Thursday at the same hours
    // need one row with LUNES and JUEVES set. Prod_Familias_Horarios.DIA holds one day as a number
    // instead, so comparing the two needs a mapping: LUNES is 1 there, and DOMINGO, last in this
    // list, is 0.
    datos::Byte LUNES{this, "LUNES"};
    datos::Byte MARTES{this, "MARTES"};
    datos::Byte MIERCOLES{this, "MIERCOLES"};
    datos::Byte JUEVES{this, "JUEVES"};
    datos::Byte VIERNES{this, "VIERNES"};
    datos::Byte SABADO{this, "SABADO"};
    datos::Byte DOMINGO{this, "DOMINGO"};
    MOLTRA_DATE_TIME(DESDE);
    MOLTRA_DATE_TIME(HASTA);
    datos::Byte ID_MES_TRAMO{this, "ID_MES_TRAMO"};
    datos::CString ID_VENDEDOR{this, "ID_VENDEDOR", 11};
    datos::CString NOTA{this, "NOTA", 5001};
};
MOLTRA_DECLARE_TABLE(Contratos_Prod_Programas_Hor, CPH, Contratos_Prod_Programas_Hor_Record)
extern const datos::Key CPH_PORID, CPH_PORVENDEDOR;

// Types of contracts: what a contract of the type bills and how.
struct Contratos_Tipos_Record : datos::Record {
    using Record::Record;
    datos::Short ID_TIPO_CON{this, "ID_TIPO_CON"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Byte FLAG_VERIF_BAJA_SOCIOS{this, "FLAG_VERIF_BAJA_SOCIOS"};   // 1: a running one stops a leaving
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte FLAG_MONOPRODUCTO{this, "FLAG_MONOPRODUCTO"};
    datos::Byte FLAG_FACT_TITULAR{this, "FLAG_FACT_TITULAR"};
    datos::Byte FLAG_REMITOS{this, "FLAG_REMITOS"};
    datos::Byte FLAG_CBTE_X_PROD{this, "FLAG_CBTE_X_PROD"};
    datos::Byte FLAG_CLI_REF{this, "FLAG_CLI_REF"};
    datos::Short CANT_PER_IMPAGOS{this, "CANT_PER_IMPAGOS"};
    datos::CString PROC_PREVIO{this, "PROC_PREVIO", 101};
    datos::CString ID_TIPO_CBTE_REM{this, "ID_TIPO_CBTE_REM", 5};
    // The voucher type a contract of the type bills with: for VAT-registered clients, for the others.
    datos::CString ID_TIPO_CBTE_RI{this, "ID_TIPO_CBTE_RI", 5};
    datos::CString ID_TIPO_CBTE_NO_RI{this, "ID_TIPO_CBTE_NO_RI", 5};
};
MOLTRA_DECLARE_TABLE(Contratos_Tipos, CONTIP, Contratos_Tipos_Record)
extern const datos::Key CONTIP_PORID, CONTIP_PORDES;

// The products a contract type bills by itself.
struct CONTRATOS_TIPOS_PROD_Record : datos::Record {
    using Record::Record;
    datos::Short ID_TIPO_CON{this, "ID_TIPO_CON"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    // Same digits and decimals as the quantity of a contract line, so it carries over without
    // rounding. The row has no price, which must come from elsewhere.
    datos::Decimal CANTIDAD{this, "CANTIDAD", 13, 4};
};
MOLTRA_DECLARE_TABLE(CONTRATOS_TIPOS_PROD, CONTIPP, CONTRATOS_TIPOS_PROD_Record)
extern const datos::Key CONTIPP_PORID;

// The users allowed to assign a contract type; a type without rows is open to every user.
struct CONTRATOS_TIPOS_USERS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_TIPO_CON{this, "ID_TIPO_CON"};
    // Deleting a type's last row widens the right instead of closing it: with users 3 and 8 listed
    // only those two may assign the type, and with both rows gone everybody may.
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
};
MOLTRA_DECLARE_TABLE(CONTRATOS_TIPOS_USERS, CONTIPU, CONTRATOS_TIPOS_USERS_Record)
extern const datos::Key CONTIPU_PORID;

// Groups of contract types, and their sub-groups.
struct CONTRATOS_TIPOS_GRUPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_GRUPO_CONT{this, "ID_GRUPO_CONT", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Long CANTIDAD_MAX{this, "CANTIDAD_MAX"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    // A group names a single contract type, while one type can be named by several groups;
    // CONTG_PORTIPO is the key for going from the type to them.
    datos::Short ID_TIPO_CON{this, "ID_TIPO_CON"};
};
MOLTRA_DECLARE_TABLE(CONTRATOS_TIPOS_GRUPOS, CONTG, CONTRATOS_TIPOS_GRUPOS_Record)
extern const datos::Key CONTG_PORID, CONTG_PORDESC, CONTG_PORTIPO;

// A sub-group names its group but not the contract type, which is reached through the group's row.
// Its CANTIDAD_MAX and ACTIVO are stored apart from the group's, so neither follows when the
// group's values change.
struct CONTRATOS_TIPOS_SUBGRUPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_SUBGRUPO_CONT{this, "ID_SUBGRUPO_CONT", 11};
    datos::CString ID_GRUPO_CONT{this, "ID_GRUPO_CONT", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Long CANTIDAD_MAX{this, "CANTIDAD_MAX"};
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(CONTRATOS_TIPOS_SUBGRUPOS, CONTSG, CONTRATOS_TIPOS_SUBGRUPOS_Record)
MOLTRA_DECLARE_ALIAS(CONTRATOS_TIPOS_SUBGRUPOS2, CONTSG2, CONTRATOS_TIPOS_SUBGRUPOS_Record)
extern const datos::Key CONTSG_PORID, CONTSG_PORGRUPO, CONTSG_PORDESC, CONTSG2_PORID, CONTSG2_PORDESC;

// Time units of contract periods.
struct TAB_UNI_TIEMPO_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIEMPO{this, "ID_TIEMPO", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 61};
    // A length in days, kept beside the quantity and kind below. For calendar units the two
    // measures can part: 30 days after 1 January is 31 January, but one month after it is 1
    // February.
    datos::Short CANTIDAD_DIAS{this, "CANTIDAD_DIAS"};
    datos::CString TIPO{this, "TIPO", 2};       // the kind of the unit's quantity
    datos::Long CANTIDAD{this, "CANTIDAD"};
};
MOLTRA_DECLARE_TABLE(TAB_UNI_TIEMPO, TUNIT, TAB_UNI_TIEMPO_Record)
extern const datos::Key TUNIT_PORUNI_TIEMPO, TUNIT_PORDESCRIP_UNID_TIEMPO;
