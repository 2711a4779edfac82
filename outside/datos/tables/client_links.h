#pragma once
// Rows that tie a client to others or to its paper: the holders of a boat or property and the
// printed forms of a client.
#include "outside/datos/table.h"

// One holder (owner or authorised person) of a boat or property; both are clients.
struct Clientes_Titulares_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};           // the boat or property
    datos::Short ITEM{this, "ITEM"};
    datos::Long ID_CLIENTE_TIT{this, "ID_CLIENTE_TIT"};   // the holder
    datos::CString TIPO{this, "TIPO", 3};                 // "P" owner, "A" authorised
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Decimal PORC{this, "PORC", 7, 2};
    MOLTRA_DATE_TIME(FECHA_ALTA);
    MOLTRA_DATE_TIME(FECHA_BAJA);
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::CString OBSERVACION{this, "OBSERVACION", 1001};
};
MOLTRA_DECLARE_TABLE(Clientes_Titulares, CTIT, Clientes_Titulares_Record)
extern const datos::Key CTIT_PORID, CTIT_PORTITULAR;

// One printing of a form type for a client.
struct Clientes_Form_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Short ORDEN{this, "ORDEN"};
    datos::CString ID_FORM{this, "ID_FORM", 11};
    datos::DateTime FECHA{this, "FECHA"};
    datos::Group FECHA_GRP{this, "FECHA_GRP", FECHA, 2};
    datos::Date FECHA_D{this, "FECHA_D", FECHA};
    datos::Time FECHA_H{this, "FECHA_H", FECHA};
    datos::CString NOTA{this, "NOTA", 5001};
};
MOLTRA_DECLARE_TABLE(Clientes_Form, CFOR, Clientes_Form_Record)
extern const datos::Key CFOR_PORID, CFOR_PORCLIFECHA;
