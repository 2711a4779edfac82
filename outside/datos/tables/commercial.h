#pragma once
// Commercial, treasury and ledger tables the client form looks codes up in, declared with the
// fields the client records read until their own subsystems need more.
#include "outside/datos/table.h"

// Sales conditions of vouchers.
struct CBTES_COND_VTAS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_COND_VTA{this, "ID_COND_VTA"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(CBTES_COND_VTAS, CBTCV, CBTES_COND_VTAS_Record)
extern const datos::Key CBTCV_PORID, CBTCV_PORDESCRIP;

// Bank accounts of the company.
struct BANCOS_CTAS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_CTA_BANCO{this, "ID_CTA_BANCO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(BANCOS_CTAS, BCTA, BANCOS_CTAS_Record)
extern const datos::Key BCTA_PORID, BCTA_PORDESCRIP;

// Banks.
struct BANCOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_BANCO{this, "ID_BANCO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(BANCOS, BAN, BANCOS_Record)
extern const datos::Key BAN_PORID, BAN_PORDESCRIP;

// Cash concepts.
struct CONCEPTOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_CONCEPTO{this, "ID_CONCEPTO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(CONCEPTOS, CONC, CONCEPTOS_Record)
extern const datos::Key CONC_PORID, CONC_PORDESCRIP;

// Price lists of products.
struct PROD_LISTAS_PRECIOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_LISTA_PRECIO{this, "ID_LISTA_PRECIO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(PROD_LISTAS_PRECIOS, PROLP, PROD_LISTAS_PRECIOS_Record)
extern const datos::Key PROLP_PORID, PROLP_PORDESCRIP;

// Credit and debit cards, and banks that debit automatically.
struct VALORES_TARJETAS_CRED_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TARJETA{this, "ID_TARJETA", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(VALORES_TARJETAS_CRED, TAR, VALORES_TARJETAS_CRED_Record)
extern const datos::Key TAR_PORID, TAR_PORDESCRIP;

// Cost centres of the accounting library.
struct CENTRO_COSTOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_CENTRO_COSTO{this, "ID_CENTRO_COSTO", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(CENTRO_COSTOS, CCOS, CENTRO_COSTOS_Record)
extern const datos::Key CCOS_PORID, CCOS_PORDESCRIP;
