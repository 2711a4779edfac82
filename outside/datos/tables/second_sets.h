#pragma once
// The second sets of buffers and managers of the place, zone and warehouse tables, so that one
// window holds two look-ups of the same table (a client's address and its collection address).
#include "outside/datos/tables/reference.h"

MOLTRA_DECLARE_ALIAS(TAB_PAISES2, PAI2, TAB_PAISES_Record)
extern const datos::Key PAI2_PORID, PAI2_PORDESCRIP;
MOLTRA_DECLARE_ALIAS(TAB_PROVINCIAS2, TPROV2, TAB_PROVINCIAS_Record)
extern const datos::Key TPROV2_PORID, TPROV2_PORPAIS_ID, TPROV2_PORDESCRIP;
MOLTRA_DECLARE_ALIAS(TAB_LOCALIDADES2, LOC2, TAB_LOCALIDADES_Record)
extern const datos::Key LOC2_PORID, LOC2_PORDESCRIP, LOC2_PORPROVINCIA_ID, LOC2_PORPAIS_PROV_ID;
MOLTRA_DECLARE_ALIAS(TAB_ZONAS2, TZON2, TAB_ZONAS_Record)
extern const datos::Key TZON2_PORZONA, TZON2_PORDESCRIP;
MOLTRA_DECLARE_ALIAS(DEP_FISICOS2, DEPFIS2, DEP_FISICOS_Record)
extern const datos::Key DEPFIS2_PORID, DEPFIS2_PORDESCRIP_ID;
MOLTRA_DECLARE_ALIAS(DEP_LOGICOS2, DEPLOG2, DEP_LOGICOS_Record)
extern const datos::Key DEPLOG2_PORID, DEPLOG2_PORDESCRIP_ID;
