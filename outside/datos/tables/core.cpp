/*
 * Defines the parameters table and its case-blind primary key: data set, then parameter.
 */
#include "outside/datos/tables/core.h"

MOLTRA_DEFINE_TABLE(xParametros, XPAR, xParametros_Record, "xParametros")
MOLTRA_DEFINE_KEY(XPAR_PORID, xParametros, "XPAR:PorId", datos::kPrimary | datos::kNoCase, "ID_SET_DATOS", "ID_PARAMETRO")
