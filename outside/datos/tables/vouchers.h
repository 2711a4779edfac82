#pragma once
// Vouchers: the voucher, its items and attached documents, its type, state and payment terms, the
// voucher batches, and the satellite rows that hang on a voucher's transaction.
#include "outside/datos/table.h"
#include "outside/datos/tables/products.h"   // what the items sell

// A voucher (invoice, credit note, receipt, delivery note, …), one per transaction: ID_TRANS is its
// key and how every other row finds it.
struct Cbtes_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ID_SUCURSAL{this, "ID_SUCURSAL"};
    datos::CString ID_TIPO_CBTE{this, "ID_TIPO_CBTE", 6};
    datos::Long CBTE_GRUPO{this, "CBTE_GRUPO"};
    datos::Long COMPROBANTE_NRO{this, "COMPROBANTE_NRO"};
    datos::CString NRO_AUTO_TRIB{this, "NRO_AUTO_TRIB", 15};
    datos::CString CBTE_NRO_EXTERNO{this, "CBTE_NRO_EXTERNO", 26};
    datos::CString REMITO_NRO{this, "REMITO_NRO", 26};
    datos::CString PEDIDO_NRO{this, "PEDIDO_NRO", 26};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Long ID_CLIENTE_REF{this, "ID_CLIENTE_REF"};
    datos::CString ID_TALLER{this, "ID_TALLER", 11};
    datos::CString ID_PROCESO{this, "ID_PROCESO", 11};
    datos::Long ID_PROVEEDOR{this, "ID_PROVEEDOR"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::CString ID_FORMULA{this, "ID_FORMULA", 16};
    datos::Long ID_ASIENTO{this, "ID_ASIENTO"};
    datos::CString ID_CENTRO_COSTO{this, "ID_CENTRO_COSTO", 11};
    datos::Long ID_VALOR{this, "ID_VALOR"};
    datos::Long ID_CONTRATO{this, "ID_CONTRATO"};
    datos::Short ID_CAMP{this, "ID_CAMP"};
    datos::Short SUC_DESTINA{this, "SUC_DESTINA"};
    datos::CString LOTE{this, "LOTE", 26};
    datos::Short CANT_BATCH{this, "CANT_BATCH"};
    datos::CString ID_VENDEDOR{this, "ID_VENDEDOR", 11};
    datos::CString ID_COBRADOR{this, "ID_COBRADOR", 11};
    datos::Decimal CANTIDAD{this, "CANTIDAD", 13, 4};
    datos::Decimal CANTIDAD_SALDO{this, "CANTIDAD_SALDO", 13, 4};
    datos::Decimal CANTIDAD_EQUIV{this, "CANTIDAD_EQUIV", 13, 4};
    datos::Short SIGNO{this, "SIGNO"};
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};   // 2: closed, 3: annulled
    datos::Short ID_ESTADO_PROCESO{this, "ID_ESTADO_PROCESO"};
    datos::Short ID_COND_PAGO{this, "ID_COND_PAGO"};
    datos::Byte ID_COND_PAGO_ITEM{this, "ID_COND_PAGO_ITEM"};
    datos::CString ID_COND_VTA{this, "ID_COND_VTA", 11};
    datos::CString ID_TARJETA{this, "ID_TARJETA", 11};
    datos::CString TARJETA_NRO{this, "TARJETA_NRO", 26};
    datos::Short CANT_CUOTAS{this, "CANT_CUOTAS"};
    MOLTRA_DATE_TIME(FECHA);
    MOLTRA_DATE_TIME(FECHA_VENC);
    MOLTRA_DATE_TIME(PERIODO_IVA);
    MOLTRA_DATE_TIME(PERIODO);
    datos::CString ID_DEP_FISICO{this, "ID_DEP_FISICO", 4};
    datos::CString ID_DEP_LOGICO{this, "ID_DEP_LOGICO", 4};
    datos::CString ID_TIPO_RETEN{this, "ID_TIPO_RETEN", 11};
    datos::CString ID_MONEDA{this, "ID_MONEDA", 4};
    datos::Decimal COTIZACION{this, "COTIZACION", 9, 4};
    datos::Decimal PORC_DESCESPECIAL{this, "PORC_DESCESPECIAL", 5, 2};
    datos::Decimal PORC_DESCFIN{this, "PORC_DESCFIN", 5, 2};
    datos::Decimal PORC_BONIFICACION{this, "PORC_BONIFICACION", 5, 2};
    datos::Decimal PORC_IVA{this, "PORC_IVA", 5, 2};
    datos::Decimal PORC_IVA2{this, "PORC_IVA2", 5, 2};
    datos::Decimal PORC_IVA3{this, "PORC_IVA3", 5, 2};
    datos::Decimal IMP_NETO{this, "IMP_NETO", 21, 2};
    datos::Decimal IMP_DESCESPECIAL{this, "IMP_DESCESPECIAL", 21, 2};
    datos::Decimal IMP_DESCFIN{this, "IMP_DESCFIN", 21, 2};
    datos::Decimal IMP_BONIFICACION{this, "IMP_BONIFICACION", 21, 2};
    datos::Decimal IMP_NOGRAVADO{this, "IMP_NOGRAVADO", 21, 2};
    datos::Decimal IMP_GRAVADO{this, "IMP_GRAVADO", 21, 2};
    datos::Decimal IMP_GRAVADO2{this, "IMP_GRAVADO2", 21, 2};
    datos::Decimal IMP_GRAVADO3{this, "IMP_GRAVADO3", 21, 2};
    datos::Decimal IMP_EXENTO{this, "IMP_EXENTO", 21, 2};
    datos::Decimal IMP_IVA{this, "IMP_IVA", 21, 2};
    datos::Decimal IMP_IVA2{this, "IMP_IVA2", 21, 2};
    datos::Decimal IMP_IVA3{this, "IMP_IVA3", 21, 2};
    datos::Decimal IMP_PERCEPCION_IB{this, "IMP_PERCEPCION_IB", 21, 2};
    datos::Decimal IMP_PERCEPCION_IVA{this, "IMP_PERCEPCION_IVA", 21, 2};
    datos::Decimal IMP_PERCEP{this, "IMP_PERCEP", 21, 2};
    datos::Decimal IMP_TOTAL{this, "IMP_TOTAL", 21, 2};
    datos::Decimal SALDO_ANTERIOR{this, "SALDO_ANTERIOR", 21, 2};
    datos::Decimal SALDO{this, "SALDO", 21, 2};
    datos::Decimal SALDO_IVA_RECUP{this, "SALDO_IVA_RECUP", 21, 2};
    datos::Short BULTOS{this, "BULTOS"};
    datos::Long NROIMPRESION{this, "NROIMPRESION"};
    datos::Byte EXPORTADO{this, "EXPORTADO"};
    datos::Short ID_USUARIO{this, "ID_USUARIO"};
    datos::Short ID_LISTA{this, "ID_LISTA"};
    datos::CString OBSERVACION{this, "OBSERVACION", 5001};
    datos::String DESTINATARIO{this, "DESTINATARIO", 100};
    datos::CString NOTA_PART1{this, "NOTA_PART1", 251};
    datos::CString NOTA_PART2{this, "NOTA_PART2", 251};
    datos::CString ID_IVA{this, "ID_IVA", 4};
    datos::CString CUIT{this, "CUIT", 21};
    datos::CString MEDIOPAGO_NRO_OP{this, "MEDIOPAGO_NRO_OP", 26};
    datos::Decimal CAI{this, "CAI", 15, 0};
    MOLTRA_DATE_TIME(CAI_VENCE);
    datos::String FLAG_FISCAL_VERIF{this, "FLAG_FISCAL_VERIF", 1};
    datos::CString ID_PUERTO{this, "ID_PUERTO", 4};
    datos::Byte DES_ANIO{this, "DES_ANIO"};
    datos::CString DES_ADUANA{this, "DES_ADUANA", 4};
    datos::CString DES_DESTINA{this, "DES_DESTINA", 5};
    datos::Long DES_NRO{this, "DES_NRO"};
    datos::CString DES_VERIF{this, "DES_VERIF", 2};
    datos::CString NRO_PERM_EMBARQUE{this, "NRO_PERM_EMBARQUE", 21};
    datos::String NRO_DJAI{this, "NRO_DJAI", 30};
    MOLTRA_DATE_TIME(FECHA_PERM_EMBAR);
    MOLTRA_DATE_TIME(FECHA_ESTIMADA);
    datos::CString DIR_ENTREGA{this, "DIR_ENTREGA", 256};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString ID_PROVINCIA{this, "ID_PROVINCIA", 4};
    datos::Long ID_LOCALIDAD{this, "ID_LOCALIDAD"};
    datos::CString PERSONA_RECIBE{this, "PERSONA_RECIBE", 101};
    datos::Long ID_TRANSPORTISTA{this, "ID_TRANSPORTISTA"};
    datos::CString RESPONSABLE{this, "RESPONSABLE", 101};   // who answers for the delivery
    datos::CString PATENTE_TRANSPORTE{this, "PATENTE_TRANSPORTE", 8};
    datos::CString PATENTE_TRANSPORTE_ACOPLADO{this, "PATENTE_TRANSPORTE_ACOPLADO", 8};
    datos::Long ID_TRANS_ORIGEN{this, "ID_TRANS_ORIGEN"};
    datos::Short ID_SEDE_ORIGEN{this, "ID_SEDE_ORIGEN"};
    datos::CString EMAIL{this, "EMAIL", 10001};
    datos::Byte FLAG_LOTE{this, "FLAG_LOTE"};
    datos::String FLAG_TIPO_PROD{this, "FLAG_TIPO_PROD", 1};
    datos::CString FLAG_TIPO_ASOC{this, "FLAG_TIPO_ASOC", 2};
    datos::Date PERIODO_ASOC_DESDE{this, "PERIODO_ASOC_DESDE"};
    datos::Date PERIODO_ASOC_HASTA{this, "PERIODO_ASOC_HASTA"};
};
MOLTRA_DECLARE_TABLE(Cbtes, CBT, Cbtes_Record)
MOLTRA_DECLARE_ALIAS(CBTES2, CBT2, Cbtes_Record)
MOLTRA_DECLARE_ALIAS(CBTES3, CBT3, Cbtes_Record)
extern const datos::Key CBT_PORCOD, CBT_PORCLIENTE, CBT_PORTIPO_SUC_NRO, CBT_PORTIPO_SUC_NRODESC, CBT_PORFECHA, CBT_PORCONTRATO, CBT_PORLOTE,
    CBT_PORTRANSPORTISTA;
extern const datos::Key CBT2_PORCOD, CBT3_PORCOD, CBT3_PORCLIENTE, CBT3_PORTIPO_SUC_NRO;

// One item of a voucher. Its client is the voucher's, unless an item was sold to another client.
struct Cbtes_Items_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::CString ID_PRODUCTO{this, "ID_PRODUCTO", 21};
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};
    datos::Short ID_TAREA{this, "ID_TAREA"};
    datos::Short ID_COND_PAGO{this, "ID_COND_PAGO"};
    datos::Short ID_CTA_BANCO{this, "ID_CTA_BANCO"};
    datos::CString DESCRIPCION_PRODUCTO{this, "DESCRIPCION_PRODUCTO", 101};
    datos::Decimal CANTIDAD{this, "CANTIDAD", 17, 4};
    datos::Decimal BULTOS{this, "BULTOS", 13, 4};
    datos::CString ID_UNIDAD_MEDIDA{this, "ID_UNIDAD_MEDIDA", 5};
    datos::CString CALLE{this, "CALLE", 6};
    datos::CString COLUMNA{this, "COLUMNA", 6};
    datos::CString FILA{this, "FILA", 6};
    datos::CString DESPACHO{this, "DESPACHO", 101};
    datos::CString ANALISIS{this, "ANALISIS", 31};
    datos::CString SERIE{this, "SERIE", 101};
    datos::CString LOTE{this, "LOTE", 26};
    datos::CString FLAG_QA{this, "FLAG_QA", 2};
    MOLTRA_DATE_TIME(FECHA_QA);             // the period the item is for
    MOLTRA_DATE_TIME(FECHA_VENC);
    MOLTRA_DATE_TIME(FECHA_CADUCIDAD);
    MOLTRA_DATE_TIME(FECHA_PROCESO);
    MOLTRA_DATE_TIME(FECHA_ELABORACION);
    datos::CString OBSERVACION{this, "OBSERVACION", 1001};
    datos::Long MILLAS{this, "MILLAS"};
    datos::Decimal CANTIDAD_SALDO{this, "CANTIDAD_SALDO", 17, 4};
    datos::Decimal CANTIDAD_EQUIV{this, "CANTIDAD_EQUIV", 13, 4};
    datos::Long ID_COSTO{this, "ID_COSTO"};
    datos::Decimal COSTO{this, "COSTO", 21, 5};
    datos::Decimal COSTO_MO{this, "COSTO_MO", 21, 5};
    datos::Decimal COSTO_GF{this, "COSTO_GF", 21, 5};
    datos::Decimal COSTO_COMPARATIVO{this, "COSTO_COMPARATIVO", 21, 5};
    datos::Decimal PRECIO{this, "PRECIO", 21, 5};
    datos::Decimal PRECIO_GRAV{this, "PRECIO_GRAV", 21, 5};
    datos::Decimal PRECIO_EXEN{this, "PRECIO_EXEN", 21, 5};
    datos::Decimal PRECIO_LISTA{this, "PRECIO_LISTA", 21, 5};
    datos::Decimal IMP_GRAVADO{this, "IMP_GRAVADO", 21, 2};
    datos::Decimal IMP_EXENTO{this, "IMP_EXENTO", 21, 2};
    datos::Decimal IMP_IVA{this, "IMP_IVA", 21, 2};
    datos::Decimal IMP_FINAL{this, "IMP_FINAL", 21, 2};
    datos::Decimal BONIF{this, "BONIF", 15, 2};
    datos::Decimal PORC_IVA{this, "PORC_IVA", 15, 2};
    datos::Decimal PORC_IMP_INT{this, "PORC_IMP_INT", 5, 2};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::Short ID_USUARIO{this, "ID_USUARIO"};
    datos::CString ID_BALANZA{this, "ID_BALANZA", 11};
    datos::Short ORDEN{this, "ORDEN"};
    datos::Byte FLAG_NOIMP_FACTURA{this, "FLAG_NOIMP_FACTURA"};
    datos::CString NRO_TAG{this, "NRO_TAG", 31};
};
MOLTRA_DECLARE_TABLE(Cbtes_Items, CBTI, Cbtes_Items_Record)
MOLTRA_DECLARE_ALIAS(CBTES_ITEMS2, CBTI2, Cbtes_Items_Record)
MOLTRA_DECLARE_ALIAS(CBTES_ITEMS3, CBTI3, Cbtes_Items_Record)
extern const datos::Key CBTI_PORID, CBTI_PORCLIENTE, CBTI_PORPRODUCTO, CBTI_PORCLIENTE_PRODUCTO, CBTI2_PORID, CBTI3_PORID;

// Voucher types: letter, numbering, what a voucher of the type commits (1 or -1 when it does, 0
// when not), how it moves the current account and the ledger, and its business unit.
struct Cbtes_Tipos_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_CBTE{this, "ID_TIPO_CBTE", 6};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString LETRA{this, "LETRA", 2};
    datos::Long PROX_NRO{this, "PROX_NRO"};
    datos::CString TIPO_NUMERACION{this, "TIPO_NUMERACION", 4};
    datos::CString TIPO{this, "TIPO", 4};
    datos::CString USO{this, "USO", 2};
    datos::Short ID_SUCURSAL{this, "ID_SUCURSAL"};
    datos::Byte UTILIZA_ORIGEN{this, "UTILIZA_ORIGEN"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Short COMPROMETE_STOCK{this, "COMPROMETE_STOCK"};
    datos::Short COMPROMETE_FACTURA{this, "COMPROMETE_FACTURA"};
    datos::Short COMPROMETE_REMITOS{this, "COMPROMETE_REMITOS"};
    datos::Short COMPROMETE_ENTREGAS{this, "COMPROMETE_ENTREGAS"};
    datos::Short COMPROMETE_RECIBOS{this, "COMPROMETE_RECIBOS"};
    datos::Short SIGNO_CTACTE{this, "SIGNO_CTACTE"};
    datos::Short FLAG_ASIENTO{this, "FLAG_ASIENTO"};
    datos::Short ID_ESTADO_INICIAL{this, "ID_ESTADO_INICIAL"};
    datos::CString PROC_POSTERIOR{this, "PROC_POSTERIOR", 101};
    datos::CString ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 11};
};
MOLTRA_DECLARE_TABLE(Cbtes_Tipos, CBTT, Cbtes_Tipos_Record)
MOLTRA_DECLARE_ALIAS(CBTES_TIPOS2, CBTT2, Cbtes_Tipos_Record)
MOLTRA_DECLARE_ALIAS(CBTES_TIPOS3, CBTT3, Cbtes_Tipos_Record)
MOLTRA_DECLARE_ALIAS(CBTES_TIPOS4, CBTT4, Cbtes_Tipos_Record)
MOLTRA_DECLARE_ALIAS(CBTES_TIPOS5, CBTT5, Cbtes_Tipos_Record)
extern const datos::Key CBTT_PORID, CBTT_PORDESC, CBTT2_PORID, CBTT2_PORDESC, CBTT3_PORID, CBTT3_PORDESC;
extern const datos::Key CBTT4_PORID, CBTT4_PORDESC, CBTT5_PORID, CBTT5_PORDESC;

// The users allowed to use a voucher type; a type without rows is open to every user.
struct CBTES_TIPOS_USUARIOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_CBTE{this, "ID_TIPO_CBTE", 6};
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
};
MOLTRA_DECLARE_TABLE(CBTES_TIPOS_USUARIOS, CBTTU, CBTES_TIPOS_USUARIOS_Record)
extern const datos::Key CBTTU_PORID;

// States of a voucher.
struct Cbtes_Estados_Record : datos::Record {
    using Record::Record;
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(Cbtes_Estados, CBTEST, Cbtes_Estados_Record)
MOLTRA_DECLARE_ALIAS(CBTES_ESTADOS2, CBTEST2, Cbtes_Estados_Record)
extern const datos::Key CBTEST_PORID, CBTEST_PORDESCRIPCION_ID, CBTEST2_PORID, CBTEST2_PORDESCRIPCION_ID;

// Reasons of a change of state.
struct ESTADOS_MOTIVOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_MOTIVO_ESTADO{this, "ID_MOTIVO_ESTADO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 81};
};
MOLTRA_DECLARE_TABLE(ESTADOS_MOTIVOS, EMOT, ESTADOS_MOTIVOS_Record)
extern const datos::Key EMOT_PORID, EMOT_PORDESCRIP;

// The instalments of a payment condition, with their bonus.
struct CBTES_COND_PAGO_ITEMS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_COND_PAGO{this, "ID_COND_PAGO"};
    datos::Byte ID_COND_PAGO_ITEM{this, "ID_COND_PAGO_ITEM"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Long PLAZO_BONIF{this, "PLAZO_BONIF"};
    datos::Decimal PORC_BONIF{this, "PORC_BONIF", 9, 5};
};
MOLTRA_DECLARE_TABLE(CBTES_COND_PAGO_ITEMS, CBTCPI, CBTES_COND_PAGO_ITEMS_Record)
extern const datos::Key CBTCPI_PORID;

// Documents attached to a voucher.
struct CBTES_DOC_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    MOLTRA_DATE_TIME(FECHA);
    datos::CString EXTENSION{this, "EXTENSION", 21};
    datos::Blob DOCUMENTO{this, "DOCUMENTO"};
};
MOLTRA_DECLARE_TABLE(CBTES_DOC, CBTD, CBTES_DOC_Record)
extern const datos::Key CBTD_PORID;

// Kinds of attachment.
struct TAB_ADJUNTOS_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_ADJ{this, "ID_TIPO_ADJ", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(TAB_ADJUNTOS_TIPOS, TAT, TAB_ADJUNTOS_TIPOS_Record)
extern const datos::Key TAT_PORID, TAT_PORDESCRIP;

// Voucher batches (a billing run's vouchers, a card batch, …) and their types.
struct CBTES_LOTES_Record : datos::Record {
    using Record::Record;
    datos::CString LOTE{this, "LOTE", 26};
    MOLTRA_DATE_TIME(FECHA);
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    MOLTRA_DATE_TIME(FECHA_DESDE);
    MOLTRA_DATE_TIME(FECHA_HASTA);
    MOLTRA_DATE_TIME(FECHA_PERIODO);   // the period the run's items are for
    datos::Decimal CANTIDAD{this, "CANTIDAD", 13, 2};
    datos::Decimal IMPORTE{this, "IMPORTE", 21, 2};
    datos::Short ID_LOTE_TIPO{this, "ID_LOTE_TIPO"};
};
MOLTRA_DECLARE_TABLE(CBTES_LOTES, CBTL, CBTES_LOTES_Record)
MOLTRA_DECLARE_ALIAS(CBTES_LOTES2, CBTL2, CBTES_LOTES_Record)
MOLTRA_DECLARE_ALIAS(CBTES_LOTES3, CBTL3, CBTES_LOTES_Record)
extern const datos::Key CBTL_PORLOTE, CBTL_PORFEC, CBTL_PORDESFECLOT, CBTL_PORTIPFECLOT;
extern const datos::Key CBTL2_PORLOTE, CBTL2_PORFEC, CBTL2_PORDESFECLOT, CBTL2_PORTIPFECLOT;
extern const datos::Key CBTL3_PORLOTE, CBTL3_PORFEC, CBTL3_PORDESFECLOT, CBTL3_PORTIPFECLOT;

struct CBTES_LOTES_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_LOTE_TIPO{this, "ID_LOTE_TIPO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(CBTES_LOTES_TIPOS, CBTLT, CBTES_LOTES_TIPOS_Record)
MOLTRA_DECLARE_ALIAS(CBTES_LOTES_TIPOS2, CBTLT2, CBTES_LOTES_TIPOS_Record)
MOLTRA_DECLARE_ALIAS(CBTES_LOTES_TIPOS3, CBTLT3, CBTES_LOTES_TIPOS_Record)
extern const datos::Key CBTLT_PORID, CBTLT_PORDES, CBTLT2_PORID, CBTLT2_PORDES, CBTLT3_PORID, CBTLT3_PORDES;

// Rows that hang on a voucher's transaction and go with it when it is deleted: its concepts,
// retentions, item components, sellers, VAT lines, quality marks, bar codes and histories; each
// subsystem that writes one declares the rest of its fields.
struct Cbtes_Satellite_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
};
MOLTRA_DECLARE_TABLE(Cbtes_Conceptos, CBTCON, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_Reten, CBTRET, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_Items_Comp, CBTICOMP, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_Vend, CBTVEN, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_Iva, CBTIVA, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_Califica_Iso, CBTISO, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_CBarras, CBTCB, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_Hist, CBTH, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(Cbtes_Incluidos, CBTINC, Cbtes_Satellite_Record)
MOLTRA_DECLARE_TABLE(CRM_Contactos_Cbtes, CRMCBT, Cbtes_Satellite_Record)
extern const datos::Key CBTCON_PORID, CBTRET_PORID, CBTICOMP_PORID, CBTVEN_PORID, CBTIVA_PORID, CBTISO_PORID,
    CBTCB_PORID, CBTH_PORID, CBTINC_PORID, CRMCBT_PORID;

// The states a voucher went through.
struct Cbtes_Estados_Hist_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TRANS{this, "ID_TRANS"};
    datos::Short ITEM{this, "ITEM"};
    datos::Short ID_ESTADO_CBTE{this, "ID_ESTADO_CBTE"};
    datos::Short ID_MOTIVO_ESTADO{this, "ID_MOTIVO_ESTADO"};
    MOLTRA_DATE_TIME(FECHA);
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
};
MOLTRA_DECLARE_TABLE(Cbtes_Estados_Hist, CBTESTH, Cbtes_Estados_Hist_Record)
extern const datos::Key CBTESTH_PORID;
