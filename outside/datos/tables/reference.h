#pragma once
// Reference tables: places and personal-data look-ups.
#include "outside/datos/table.h"

// Telephone types.
struct TAB_TEL_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_TEL{this, "ID_TIPO_TEL", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(TAB_TEL_TIPOS, TTEL, TAB_TEL_TIPOS_Record)
extern const datos::Key TTEL_PORID, TTEL_PORDESCRIP;
