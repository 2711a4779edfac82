#pragma once
// Commercial tables the client form looks codes up in: sales conditions and cost centres; the
// price lists, cards, banks and concepts it also reads are declared with products and treasury.
#include "outside/datos/table.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/treasury.h"

// Sales conditions of vouchers.
struct CBTES_COND_VTAS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_COND_VTA{this, "ID_COND_VTA", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(CBTES_COND_VTAS, CBTCV, CBTES_COND_VTAS_Record)
extern const datos::Key CBTCV_PORID, CBTCV_PORDESCRIP;

// Cost centres of the accounting library.
struct CENTRO_COSTOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_CENTRO_COSTO{this, "ID_CENTRO_COSTO", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(CENTRO_COSTOS, CCOS, CENTRO_COSTOS_Record)
extern const datos::Key CCOS_PORID, CCOS_PORDESCRIP;
