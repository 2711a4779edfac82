#pragma once
// Reference tables of a person's data and address: nationalities, identity document types,
// relationships, streets, ports and plans.
#include "outside/datos/table.h"

struct TAB_NACIONALIDADES_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(TAB_NACIONALIDADES, NAC, TAB_NACIONALIDADES_Record)
extern const datos::Key NAC_PORID, NAC_PORDESCRIP;

// Identity document types, each with the tax authority's code.
struct DOCUMENTOS_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_DOC{this, "ID_TIPO_DOC", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::CString ID_TRIBUTARIO{this, "ID_TRIBUTARIO", 3};
    datos::Byte FLAG_ALFA{this, "FLAG_ALFA"};   // 1: the number is alphanumeric (a passport's)
};
MOLTRA_DECLARE_TABLE(DOCUMENTOS_TIPOS, DOCTIP, DOCUMENTOS_TIPOS_Record)
MOLTRA_DECLARE_ALIAS(DOCUMENTOS_TIPOS2, DOCTIP2, DOCUMENTOS_TIPOS_Record)
extern const datos::Key DOCTIP_PORID, DOCTIP_PORDESCRIP, DOCTIP2_PORID, DOCTIP2_PORDESCRIP;

// Relationships and kinships between a client and a contact.
struct Clientes_Relaciones_Record : datos::Record {
    using Record::Record;
    datos::Short ID_CLI_RELAC{this, "ID_CLI_RELAC"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(Clientes_Relaciones, CREL, Clientes_Relaciones_Record)
MOLTRA_DECLARE_ALIAS(CLIENTES_RELACIONES2, CREL2, Clientes_Relaciones_Record)
extern const datos::Key CREL_PORID, CREL_PORDESCRIP, CREL2_PORID, CREL2_PORDESCRIP;

// Streets, each of one locality (and through it of one province and one country).
struct Tab_Calles_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CALLE{this, "Id_Calle"};
    datos::CString ID_PAIS{this, "Id_Pais", 4};
    datos::CString ID_PROVINCIA{this, "Id_Provincia", 4};
    datos::Long ID_LOCALIDAD{this, "Id_Localidad"};
    datos::CString NOMBRE{this, "Nombre", 81};
};
MOLTRA_DECLARE_TABLE(Tab_Calles, CAL, Tab_Calles_Record)
extern const datos::Key CAL_PORCALLE, CAL_PORDESCRIP, CAL_PORLOC;

// Ports of a client's branch.
struct TAB_PUERTOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PUERTO{this, "ID_PUERTO", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(TAB_PUERTOS, TTP, TAB_PUERTOS_Record)
MOLTRA_DECLARE_ALIAS(TAB_PUERTOS2, TTP2, TAB_PUERTOS_Record)
extern const datos::Key TTP_PORID, TTP_PORDES, TTP2_PORID, TTP2_PORDES;

// Plans: a plan number, its matrix and the collector or seller who works it.
struct TAB_PLANOS_Record : datos::Record {
    using Record::Record;
    datos::CString PLANO_NRO{this, "PLANO_NRO", 11};
    datos::CString PLANO_MATRIZ{this, "PLANO_MATRIZ", 11};
    datos::CString ID_COBRADOR{this, "ID_COBRADOR", 11};
};
MOLTRA_DECLARE_TABLE(TAB_PLANOS, TPL, TAB_PLANOS_Record)
extern const datos::Key TPL_PORID, TPL_PORCOB;
