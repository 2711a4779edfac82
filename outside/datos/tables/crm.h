#pragma once
// Contacts with clients kept by the CRM, and the gross-income tax register of the tax agency.
#include "outside/datos/table.h"

// One contact with a client: when, of which type, reason and object, and what was said.
struct CRM_CONTACTOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CONTACTO{this, "ID_CONTACTO"};
    MOLTRA_DATE_TIME(FECHA);
    datos::Short ID_TIPO_CONTACTO{this, "ID_TIPO_CONTACTO"};
    datos::Short ID_MOTIVO{this, "ID_MOTIVO"};
    datos::Short ID_SUBMOTIVO{this, "ID_SUBMOTIVO"};
    datos::Short ID_OBJETIVO{this, "ID_OBJETIVO"};
    datos::CString ORIGEN{this, "ORIGEN", 2};             // "S": written by the system
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Long ID_CONTACTO_ORIGEN{this, "ID_CONTACTO_ORIGEN"};
    datos::CString TEXTO{this, "TEXTO", 5001};
    datos::Byte FLAG_CERRADO{this, "FLAG_CERRADO"};
    datos::Short ID_ESTADO{this, "ID_ESTADO"};
    datos::CString RESPUESTA{this, "RESPUESTA", 5001};
    MOLTRA_DATE_TIME(FECHA_RESPUESTA);
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::Short PRIORIDAD{this, "PRIORIDAD"};
    datos::CString CODIGO{this, "CODIGO", 11};
    datos::Short ID_CAMPANIA{this, "ID_CAMPANIA"};
};
MOLTRA_DECLARE_TABLE(CRM_CONTACTOS, CRMC, CRM_CONTACTOS_Record)
extern const datos::Key CRMC_PORID, CRMC_PORCLIENTE;

// An appointment of the agenda: a resource booked for a timetable of a contract, from and to.
struct CRM_TURNOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_TURNO{this, "ID_TURNO"};
    datos::Long ID_CONTRATO{this, "ID_CONTRATO"};
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Long ID_RECURSO{this, "ID_RECURSO"};
    datos::Long ID_PROD_FAMILIA_HORARIO{this, "ID_PROD_FAMILIA_HORARIO"};
    MOLTRA_DATE_TIME(FECHA_DESDE);
    MOLTRA_DATE_TIME(FECHA_HASTA);
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
};
MOLTRA_DECLARE_TABLE(CRM_TURNOS, CRMT, CRM_TURNOS_Record)
extern const datos::Key CRMT_PORID, CRMT_PORCONTRATO;

// The gross-income register: per tax id, the perception or retention type that applies, its rate
// and the multilateral coefficient.
struct AR_PADRON_IIBB_Record : datos::Record {
    using Record::Record;
    datos::CString CUIT{this, "CUIT", 14};
    datos::CString ID_TIPO_RETEN{this, "ID_TIPO_RETEN", 11};
    datos::Decimal ALICUOTA{this, "ALICUOTA", 7, 2};
    datos::Decimal COEFICIENTE{this, "COEFICIENTE", 11, 5};
};
MOLTRA_DECLARE_TABLE(AR_PADRON_IIBB, PADIIBB, AR_PADRON_IIBB_Record)
extern const datos::Key PADIIBB_PORCUIT;
