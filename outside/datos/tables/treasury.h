#pragma once
// Treasury and payment means: cards and their brands and batches, banks and bank accounts with
// their types and holders, cash concepts, and the cash and value movements of a transaction.
#include "outside/datos/table.h"

// Cards, banks that debit automatically, finance companies and discount coupons (TIPO C, D, B,
// F, I, R, P); numbers of the means are checked by length, first digits and check digit.
struct VALORES_TARJETAS_CRED_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TARJETA{this, "ID_TARJETA", 11};
    datos::CString COMERCIO_NRO{this, "COMERCIO_NRO", 51};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString OBSERVACION{this, "OBSERVACION", 5001};
    datos::CString TIPO{this, "TIPO", 2};
    datos::Byte FLAG_VALIDA_LONG{this, "FLAG_VALIDA_LONG"};   // digits a number must have; 0: any
    datos::Byte VALIDA_DV{this, "VALIDA_DV"};                 // 1: card check digit, 2: CBU
    datos::Byte FLAG_DEB_AUTO{this, "FLAG_DEB_AUTO"};
    datos::CString VALIDA_PIMERDIG{this, "VALIDA_PIMERDIG", 21};
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(VALORES_TARJETAS_CRED, TAR, VALORES_TARJETAS_CRED_Record)
extern const datos::Key TAR_PORID, TAR_PORDESCRIP;

struct VALORES_TARJETAS_MARCAS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TAR_MARCA{this, "ID_TAR_MARCA", 16};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString DESCRIP_CORTA{this, "DESCRIP_CORTA", 51};
};
MOLTRA_DECLARE_TABLE(VALORES_TARJETAS_MARCAS, VTMA, VALORES_TARJETAS_MARCAS_Record)
extern const datos::Key VTMA_PORID, VTMA_PORDESCRIP;

// Batches of card charges sent to a card's company, and their items.
struct VAL_TARJETAS_LOTES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TAR_LOTE{this, "ID_TAR_LOTE"};
    datos::CString ID_TARJETA{this, "ID_TARJETA", 11};
};
MOLTRA_DECLARE_TABLE(VAL_TARJETAS_LOTES, TARL, VAL_TARJETAS_LOTES_Record)
extern const datos::Key TARL_PORID;

struct VAL_TARJETAS_LOTES_ITEMS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TAR_LOTE{this, "ID_TAR_LOTE"};
    datos::Long ITEM{this, "ITEM"};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Decimal IMPORTE{this, "IMPORTE", 21, 2};
    datos::CString ESTADO{this, "ESTADO", 2};
};
MOLTRA_DECLARE_TABLE(VAL_TARJETAS_LOTES_ITEMS, TARLI, VAL_TARJETAS_LOTES_ITEMS_Record)
extern const datos::Key TARLI_PORID, TARLI_PORCLIITEM, TARLI_PORTRANS;

// Banks.
struct BANCOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_BANCO{this, "ID_BANCO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(BANCOS, BAN, BANCOS_Record)
MOLTRA_DECLARE_ALIAS(BANCOS2, BAN2, BANCOS_Record)
MOLTRA_DECLARE_ALIAS(BANCOS3, BAN3, BANCOS_Record)
extern const datos::Key BAN_PORID, BAN_PORDESCRIP, BAN2_PORID, BAN2_PORDESCRIP, BAN3_PORID, BAN3_PORDESCRIP;

// Bank accounts, the company's own (ID_CLIENTE below 1) and the clients' in one table; fixed
// deposits and loans carry their dates and capital.
struct BANCOS_CTAS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_CTA_BANCO{this, "ID_CTA_BANCO"};
    datos::CString CUENTA_NRO{this, "CUENTA_NRO", 51};   // a CBU as the security object stores it
    datos::Short ID_BANCO{this, "ID_BANCO"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::CString ID_MONEDA{this, "ID_MONEDA", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 11};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Short ID_BCO_CTA_TIPO{this, "ID_BCO_CTA_TIPO"};
    MOLTRA_DATE_TIME(FECHA_DESDE);
    MOLTRA_DATE_TIME(FECHA_HASTA);
    datos::Decimal IMP_CAPITAL{this, "IMP_CAPITAL", 13, 2};
};
MOLTRA_DECLARE_TABLE(BANCOS_CTAS, BCTA, BANCOS_CTAS_Record)
MOLTRA_DECLARE_ALIAS(BANCOS_CTAS2, BCTA2, BANCOS_CTAS_Record)
MOLTRA_DECLARE_ALIAS(BANCOS_CTAS3, BCTA3, BANCOS_CTAS_Record)
extern const datos::Key BCTA_PORID, BCTA_PORDESCRIP, BCTA_PORBANCO_ID, BCTA_PORUN, BCTA_PORCLIENTE, BCTA_PORNROCUENTA;
extern const datos::Key BCTA2_PORID, BCTA2_PORDESCRIP, BCTA2_PORCLIENTE, BCTA2_PORBANCO_ID, BCTA3_PORID, BCTA3_PORDESCRIP,
    BCTA3_PORCLIENTE;

// Kinds of bank account (2, 3 savings; 4, 5 fixed deposits; 6 loans; …).
struct BANCOS_CTAS_TIPO_Record : datos::Record {
    using Record::Record;
    datos::Short ID_BCO_CTA_TIPO{this, "ID_BCO_CTA_TIPO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(BANCOS_CTAS_TIPO, BCT, BANCOS_CTAS_TIPO_Record)
MOLTRA_DECLARE_ALIAS(BANCOS_CTAS_TIPO2, BCT2, BANCOS_CTAS_TIPO_Record)
MOLTRA_DECLARE_ALIAS(BANCOS_CTAS_TIPO3, BCT3, BANCOS_CTAS_TIPO_Record)
extern const datos::Key BCT_PORID, BCT2_PORID, BCT3_PORID;

// The clients that hold an account.
struct BANCOS_CTAS_TITULARES_Record : datos::Record {
    using Record::Record;
    datos::Short ID_CTA_BANCO{this, "ID_CTA_BANCO"};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
};
MOLTRA_DECLARE_TABLE(BANCOS_CTAS_TITULARES, BCTIT, BANCOS_CTAS_TITULARES_Record)
MOLTRA_DECLARE_ALIAS(BANCOS_CTAS_TITULARES2, BCTIT2, BANCOS_CTAS_TITULARES_Record)
MOLTRA_DECLARE_ALIAS(BANCOS_CTAS_TITULARES3, BCTIT3, BANCOS_CTAS_TITULARES_Record)
extern const datos::Key BCTIT_PORID, BCTIT_PORCLIENTE, BCTIT2_PORID, BCTIT3_PORID;

// Cash concepts, in a tree, each with its ledger account.
struct CONCEPTOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CONCEPTO{this, "ID_CONCEPTO"};
    datos::Long ID_CONCEPTO_PADRE{this, "ID_CONCEPTO_PADRE"};
    datos::Long ID_CTA_CONTABLE{this, "ID_CTA_CONTABLE"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(CONCEPTOS, CON, CONCEPTOS_Record)
MOLTRA_DECLARE_ALIAS(CONCEPTOS2, CON2, CONCEPTOS_Record)
extern const datos::Key CON_PORID, CON_PORDESCRIPCION, CON_PORPADDES, CON2_PORID, CON2_PORDESCRIPCION;

// The cash and bank movements of a transaction, and the payment values it took or gave.
struct Cajas_Mov_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    MOLTRA_DATE_TIME(FECHA);
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Short ID_ESTADO_MOV_CAJA{this, "ID_ESTADO_MOV_CAJA"};   // follows its voucher's state
};
MOLTRA_DECLARE_TABLE(Cajas_Mov, CAJM, Cajas_Mov_Record)
extern const datos::Key CAJM_PORID;

struct Cajas_Mov_Conceptos_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
};
MOLTRA_DECLARE_TABLE(Cajas_Mov_Conceptos, CAJMC, Cajas_Mov_Conceptos_Record)
MOLTRA_DECLARE_TABLE(Bancos_Ctas_Mov, BCTAM, Cajas_Mov_Conceptos_Record)
extern const datos::Key CAJMC_PORID, BCTAM_PORID;

struct Valores_Mov_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    datos::Long RENGLON_NRO_CAJA{this, "RENGLON_NRO_CAJA"};   // the cash line that took the value
};
MOLTRA_DECLARE_TABLE(Valores_Mov, VALM, Valores_Mov_Record)
extern const datos::Key VALM_PORID;
