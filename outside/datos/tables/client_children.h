#pragma once
// The client's own lists that the full client form edits and shows besides its contacts,
// e-mails and timetables: perceptions and retentions with their exclusions, sellers, and the
// change history kept by the server.
#include "outside/datos/table.h"
#include "outside/datos/tables/contracts.h"   // the contracts a leaving client ends
#include "outside/datos/tables/vouchers.h"    // the vouchers whose e-mail and tax id follow the client

// Perceptions and retentions a client is subject to, with the percentage and the multilateral
// agreement coefficient.
struct CLIENTES_RETEN_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::CString ID_TIPO_RETEN{this, "ID_TIPO_RETEN", 11};
    datos::Decimal PORC{this, "PORC", 9, 4};
    datos::Decimal COEF{this, "COEF", 11, 5};
};
MOLTRA_DECLARE_TABLE(CLIENTES_RETEN, CLIRET, CLIENTES_RETEN_Record)
extern const datos::Key CLIRET_PORCLI_RETEN;

// Spans of time a client is excluded from a perception or retention.
struct CLIENTES_RETEN_EXCLUSIONES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::CString ID_TIPO_RETEN{this, "ID_TIPO_RETEN", 11};
    MOLTRA_DATE_TIME(FECHA_DESDE);
    MOLTRA_DATE_TIME(FECHA_HASTA);
    datos::CString NOTA{this, "NOTA", 10001};
};
MOLTRA_DECLARE_TABLE(CLIENTES_RETEN_EXCLUSIONES, CRE, CLIENTES_RETEN_EXCLUSIONES_Record)
extern const datos::Key CRE_PORCLI_RETEN;

// The sellers that attend a client.
struct CLIENTES_VEND_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::CString ID_VENDEDOR{this, "ID_VENDEDOR", 11};
};
MOLTRA_DECLARE_TABLE(CLIENTES_VEND, CLIV, CLIENTES_VEND_Record)
extern const datos::Key CLIV_PORID;

// What a client's category, codes, dates, reference and debit were before each change; written
// by the server, only read here.
struct CLIENTES_HIST_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Long ITEM{this, "ITEM"};
    MOLTRA_DATE_TIME(FECHA);
    datos::Short ID_TIPO_CLI{this, "ID_TIPO_CLI"};
    datos::CString ID_CLIENTE_EXTERNO{this, "ID_CLIENTE_EXTERNO", 15};
    datos::CString ID_COBRADOR{this, "ID_COBRADOR", 11};
    MOLTRA_DATE_TIME(FECHA_ALTA);
    datos::Short ID_MOTIVO_EST{this, "ID_MOTIVO_EST"};
    MOLTRA_DATE_TIME(FECHA_BAJA);
    datos::Long ID_CLIENTE_REF{this, "ID_CLIENTE_REF"};
    datos::Short ID_CLI_RELAC{this, "ID_CLI_RELAC"};
    datos::CString ID_TARJETA{this, "ID_TARJETA", 11};
    datos::CString TAR_NRO{this, "TAR_NRO", 26};
    MOLTRA_DATE_TIME(TAR_FECHA_ALTA);
    MOLTRA_DATE_TIME(TAR_FECHA_BAJA);
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::Long ID_CONTRATO{this, "ID_CONTRATO"};   // the contract a row is about; goes with it
};
MOLTRA_DECLARE_TABLE(CLIENTES_HIST, CLIH, CLIENTES_HIST_Record)
extern const datos::Key CLIH_PORID, CLIH_PORCLIFECHA, CLIH_PORCONTRATO;

