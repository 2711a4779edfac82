#pragma once
// Current accounts and ledger: the transaction every voucher hangs on, the applications of one
// voucher to another, the clients' and suppliers' current-account rows and the ledger lines.
#include "outside/datos/table.h"

// A transaction: one per voucher, kept (with a note) when the voucher is deleted.
struct Transacciones_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    MOLTRA_DATE_TIME(FECHA_MOV);
    datos::Short ID_USUARIO{this, "ID_USUARIO"};
};
MOLTRA_DECLARE_TABLE(Transacciones, TRANS, Transacciones_Record)
extern const datos::Key TRANS_PORID, TRANS_PORUSUARIO, TRANS_PORIDDESC;

// What a voucher (and item) applied to another: a receipt to an invoice, a credit note to a debt.
struct Cbtes_Aplica_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    datos::Long ID_TRANS_D{this, "ID_TRANS_D"};
    datos::Short ITEM_D{this, "ITEM_D"};
    datos::Decimal CANTIDAD{this, "CANTIDAD", 13, 4};
    datos::Decimal IMPORTE{this, "IMPORTE", 21, 2};
};
MOLTRA_DECLARE_TABLE(Cbtes_Aplica, CBTA, Cbtes_Aplica_Record)
extern const datos::Key CBTA_PORCLAVE_ORIGEN, CBTA_PORDESTINO;

// A client's current-account row: one per instalment of a voucher that moves the account.
struct Clientes_CtaCte_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short NRO_CUOTA{this, "NRO_CUOTA"};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    MOLTRA_DATE_TIME(FECHA);
    MOLTRA_DATE_TIME(FECHA_VENCE);
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Decimal IMPORTE{this, "IMPORTE", 21, 2};
    datos::Decimal SALDO{this, "SALDO", 21, 2};
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};
    datos::CString OBSERVACION{this, "OBSERVACION", 201};
    datos::Long ID_TRANS_ORIGEN{this, "ID_TRANS_ORIGEN"};
    datos::Short NRO_CUOTA_ORIGEN{this, "NRO_CUOTA_ORIGEN"};
    datos::CString ID_MONEDA{this, "ID_MONEDA", 4};
    datos::Long NRO_FACCRE{this, "NRO_FACCRE"};
};
MOLTRA_DECLARE_TABLE(Clientes_CtaCte, CLICTA, Clientes_CtaCte_Record)
extern const datos::Key CLICTA_PORTRANSCUOTA, CLICTA_PORCLIENTE;

// A supplier's current-account row.
struct Proveedores_CtaCte_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short NRO_CUOTA{this, "NRO_CUOTA"};
    datos::Long ID_PROVEEDOR{this, "ID_PROVEEDOR"};
    MOLTRA_DATE_TIME(FECHA);
    MOLTRA_DATE_TIME(FECHA_VENCE);
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Decimal IMPORTE{this, "IMPORTE", 21, 2};
    datos::Decimal SALDO{this, "SALDO", 21, 2};
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};
    datos::CString OBSERVACION{this, "OBSERVACION", 201};
    datos::Long ID_TRANS_ORIGEN{this, "ID_TRANS_ORIGEN"};
    datos::Short NRO_CUOTA_ORIGEN{this, "NRO_CUOTA_ORIGEN"};
    datos::CString ID_MONEDA{this, "ID_MONEDA", 4};
};
MOLTRA_DECLARE_TABLE(Proveedores_CtaCte, PROVCTACTE, Proveedores_CtaCte_Record)
extern const datos::Key PROVCTACTE_PORTRANSCUOTA, PROVCTACTE_PORPROVEEDOR;

// The ledger lines of a voucher: debit and credit per account and cost centre.
struct Cbtes_Ctas_Contables_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    datos::Long ID_CTA_CONTABLE{this, "ID_CTA_CONTABLE"};
    MOLTRA_DATE_TIME(FECHA);
    datos::Decimal DEBE{this, "DEBE", 21, 2};
    datos::Decimal HABER{this, "HABER", 21, 2};
    datos::String OBSERVACION{this, "OBSERVACION", 100};
    datos::CString ALIAS{this, "ALIAS", 21};
    datos::Long ID_ASIENTO{this, "ID_ASIENTO"};
    datos::CString ID_CENTRO_COSTO{this, "ID_CENTRO_COSTO", 11};
};
MOLTRA_DECLARE_TABLE(Cbtes_Ctas_Contables, CBTCTA, Cbtes_Ctas_Contables_Record)
extern const datos::Key CBTCTA_PORID, CBTCTA_PORCUENTA;
