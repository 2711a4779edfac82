#pragma once
// Vouchers as the client records read them: the voucher, its items, its type and state, and the
// products the items sell.
#include "outside/datos/table.h"

// A voucher (invoice, delivery note, consumption, …) of a client, one per transaction.
struct Cbtes_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CBTE{this, "ID_CBTE"};
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::CString ID_TIPO_CBTE{this, "ID_TIPO_CBTE", 6};
    datos::Long COMPROBANTE_NRO{this, "COMPROBANTE_NRO"};
    MOLTRA_DATE_TIME(FECHA);
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};   // 2: closed, 3: annulled
    datos::CString EMAIL{this, "EMAIL", 301};
    datos::CString CUIT{this, "CUIT", 14};
};
MOLTRA_DECLARE_TABLE(Cbtes, CBT, Cbtes_Record)
extern const datos::Key CBT_PORID, CBT_PORCLIENTE, CBT_PORTRANS;

// One item of a voucher. Its client is the voucher's, unless an item was sold to another client.
struct Cbtes_Items_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::CString DESCRIPCION_PRODUCTO{this, "DESCRIPCION_PRODUCTO", 101};
    datos::Decimal CANTIDAD{this, "CANTIDAD", 15, 2};
    datos::Decimal CANTIDAD_SALDO{this, "CANTIDAD_SALDO", 15, 2};
    datos::Decimal PRECIO{this, "PRECIO", 15, 2};
    datos::Decimal PRECIO_GRAV{this, "PRECIO_GRAV", 15, 2};
    datos::Decimal BONIF{this, "BONIF", 15, 2};
    datos::Decimal IMP_GRAVADO{this, "IMP_GRAVADO", 15, 2};
    datos::Decimal PORC_IVA{this, "PORC_IVA", 15, 2};
    datos::Decimal IMP_IVA{this, "IMP_IVA", 15, 2};
    datos::Decimal IMP_FINAL{this, "IMP_FINAL", 15, 2};
    MOLTRA_DATE_TIME(FECHA_QA);             // the period the item is for
    MOLTRA_DATE_TIME(FECHA_VENC);
};
MOLTRA_DECLARE_TABLE(Cbtes_Items, CBTI, Cbtes_Items_Record)
extern const datos::Key CBTI_PORID, CBTI_PORCLIENTE;

// Voucher types: what a voucher of the type commits (invoicing, delivery notes, deliveries: 1 or
// -1 when it does, 0 when not) and its business unit.
struct Cbtes_Tipos_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_CBTE{this, "ID_TIPO_CBTE", 6};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Short COMPROMETE_FACTURA{this, "COMPROMETE_FACTURA"};
    datos::Short COMPROMETE_REMITOS{this, "COMPROMETE_REMITOS"};
    datos::Short COMPROMETE_ENTREGAS{this, "COMPROMETE_ENTREGAS"};
    datos::CString ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 11};
};
MOLTRA_DECLARE_TABLE(Cbtes_Tipos, CBTT, Cbtes_Tipos_Record)
extern const datos::Key CBTT_PORID;

// States of a voucher.
struct Cbtes_Estados_Record : datos::Record {
    using Record::Record;
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(Cbtes_Estados, CBTE, Cbtes_Estados_Record)
extern const datos::Key CBTE_PORID;

// Products, as far as the vouchers' items show them.
struct Productos_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString DESCRIPCION_DETALLADA{this, "DESCRIPCION_DETALLADA", 256};
    datos::CString ID_FAMILIA{this, "ID_FAMILIA", 11};
    datos::Byte FLAG_MES{this, "FLAG_MES"};             // its period is a month
    datos::Byte FLAG_PERIODO{this, "FLAG_PERIODO"};     // its period runs to the item's due date
    datos::Byte FLAG_ENTREGAS{this, "FLAG_ENTREGAS"};   // delivered in consumptions
};
MOLTRA_DECLARE_TABLE(Productos, PROD, Productos_Record)
extern const datos::Key PROD_PORID, PROD_PORDESCRIP;
