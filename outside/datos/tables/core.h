#pragma once
// Tables of the application core: the installation's system parameters.
#include "outside/datos/table.h"

// xParametros: one row per parameter of a data set; only the value column of its type is filled,
// the others stay null.
struct xParametros_Record : datos::Record {
    using Record::Record;
    datos::Short ID_SET_DATOS{this, "ID_SET_DATOS"};
    datos::CString ID_PARAMETRO{this, "ID_PARAMETRO", 21};
    datos::CString GRUPO{this, "GRUPO", 21};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 81};
    datos::Short ORDEN{this, "ORDEN"};
    datos::CString AYUDA{this, "AYUDA", 5001};
    datos::CString TIPO{this, "TIPO", 11};
    datos::CString VALOR_STRING{this, "VALOR_STRING", 41};
    datos::Long VALOR_INTEGER{this, "VALOR_INTEGER"};
    datos::Date VALOR_DATE{this, "VALOR_DATE"};
    datos::Time VALOR_TIME{this, "VALOR_TIME"};
    datos::Decimal VALOR_DECIMAL{this, "VALOR_DECIMAL", 15, 4};
    datos::CString VALOR_MEMO{this, "VALOR_MEMO", 5001};
};
MOLTRA_DECLARE_TABLE(xParametros, XPAR, xParametros_Record)
extern const datos::Key XPAR_PORID;
