#pragma once
// Fiscal reference tables: VAT categories and product rates, internal taxes, retention and
// perception types, and the code lists of the provincial tax agency's transport-document service.
#include "outside/datos/table.h"

// VAT categories of clients, suppliers and carriers. The table is IVAS in C++, its buffer IVA.
struct IVA_Record : datos::Record {
    using Record::Record;
    datos::CString ID_IVA{this, "ID_IVA", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 36};
    datos::Byte FLAG_COBRA_IVA{this, "FLAG_COBRA_IVA"};   // 1: its clients are charged VAT on the net
};
MOLTRA_DECLARE_TABLE(IVAS, IVA, IVA_Record)
extern const datos::Key IVA_PORID, IVA_PORDESC;

// VAT rates of products.
struct PRODUCTOS_TASAIVA_Record : datos::Record {
    using Record::Record;
    datos::CString ID_IVA{this, "ID_IVA", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 36};
    datos::Decimal Porc{this, "Porc", 9, 4};
    datos::Decimal PORC1{this, "PORC1", 9, 4};   // the rate items are billed at
};
MOLTRA_DECLARE_TABLE(PRODUCTOS_TASAIVA, PIVA, PRODUCTOS_TASAIVA_Record)
extern const datos::Key PIVA_PORID, PIVA_PORDESC;

// Internal (excise) taxes of products.
struct IMP_INTERNOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_IMP_INTERNO{this, "ID_IMP_INTERNO", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Decimal PORC{this, "PORC", 15, 8};
};
MOLTRA_DECLARE_TABLE(IMP_INTERNOS, IMP, IMP_INTERNOS_Record)
extern const datos::Key IMP_PORIMP_INTERNOS, IMP_PORDESCRIP_IMP;

// Retention and perception types; TIPO is "R" retention, "P" perception or "O" other.
struct CBTES_RETEN_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_RETEN{this, "ID_TIPO_RETEN", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::CString TIPO{this, "TIPO", 2};
    datos::CString OBSERVACIONES{this, "OBSERVACIONES", 2001};
};
MOLTRA_DECLARE_TABLE(CBTES_RETEN_TIPOS, CBTRETT, CBTES_RETEN_TIPOS_Record)
MOLTRA_DECLARE_ALIAS(CBTES_RETEN_TIPOS2, CBTRETT2, CBTES_RETEN_TIPOS_Record)
extern const datos::Key CBTRETT_PORDESC, CBTRETT_PORCODIGO, CBTRETT2_PORDESC, CBTRETT2_PORCODIGO;

// The transport-document service's address types.
struct AR_ARBA_COT_TIPO_DOMICILIO_NRO_Record : datos::Record {
    using Record::Record;
    datos::CString ID_AR_ARBA_COT_TIPO_DOM_NRO{this, "ID_AR_ARBA_COT_TIPO_DOM_NRO", 6};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(AR_ARBA_COT_TIPO_DOMICILIO_NRO, AACRDN, AR_ARBA_COT_TIPO_DOMICILIO_NRO_Record)
extern const datos::Key AACRDN_PORID, AACRDN_PORDESC;

// The service's identity document types.
struct AR_ARBA_COT_DOCUMENTOS_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_AR_ARBA_COT_TIPO_DOC{this, "ID_AR_ARBA_COT_TIPO_DOC", 3};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(AR_ARBA_COT_DOCUMENTOS_TIPOS, AACDOCT, AR_ARBA_COT_DOCUMENTOS_TIPOS_Record)
extern const datos::Key AACDOCT_PORID, AACDOCT_PORDESC;

// The service's voucher types, with the voucher letter.
struct AR_ARBA_COT_CBTES_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_AR_ARBA_COT_CBTETIPO{this, "ID_AR_ARBA_COT_CBTETIPO", 3};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString LETRA{this, "LETRA", 4};
};
MOLTRA_DECLARE_TABLE(AR_ARBA_COT_CBTES_TIPOS, AACPCBTT, AR_ARBA_COT_CBTES_TIPOS_Record)
extern const datos::Key AACPCBTT_PORID, AACPCBTT_PORDESC;
