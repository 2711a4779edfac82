#include "outside/datos/tables/vouchers.h"

MOLTRA_DEFINE_TABLE(Cbtes, CBT, Cbtes_Record, "Cbtes")
MOLTRA_DEFINE_KEY(CBT_PORID, Cbtes, "CBT:PorId", datos::kPrimary, "ID_CBTE")
MOLTRA_DEFINE_KEY(CBT_PORCLIENTE, Cbtes, "CBT:PorCliente", datos::kPlainKey, "ID_CLIENTE", "ID_CBTE")
MOLTRA_DEFINE_KEY(CBT_PORTRANS, Cbtes, "CBT:PorTrans", datos::kPlainKey, "ID_TRANS")

MOLTRA_DEFINE_TABLE(Cbtes_Items, CBTI, Cbtes_Items_Record, "Cbtes_Items")
MOLTRA_DEFINE_KEY(CBTI_PORID, Cbtes_Items, "CBTI:PorId", datos::kPrimary, "ID_TRANS", "ITEM")
MOLTRA_DEFINE_KEY(CBTI_PORCLIENTE, Cbtes_Items, "CBTI:PorCliente", datos::kPlainKey, "ID_CLIENTE", "ID_TRANS")
MOLTRA_DEFINE_RELATION(Cbtes_Items, Cbtes, CBT_PORTRANS, "ID_TRANS")

MOLTRA_DEFINE_TABLE(Cbtes_Tipos, CBTT, Cbtes_Tipos_Record, "Cbtes_Tipos")
MOLTRA_DEFINE_KEY(CBTT_PORID, Cbtes_Tipos, "CBTT:PorId", datos::kPrimary, "ID_TIPO_CBTE")
MOLTRA_DEFINE_RELATION(Cbtes, Cbtes_Tipos, CBTT_PORID, "ID_TIPO_CBTE")

MOLTRA_DEFINE_TABLE(Cbtes_Estados, CBTE, Cbtes_Estados_Record, "Cbtes_Estados")
MOLTRA_DEFINE_KEY(CBTE_PORID, Cbtes_Estados, "CBTE:PorId", datos::kPrimary, "ID_ESTADO_CBTE")
MOLTRA_DEFINE_RELATION(Cbtes, Cbtes_Estados, CBTE_PORID, "ID_ESTADO_CBTE")

MOLTRA_DEFINE_TABLE(Productos, PROD, Productos_Record, "Productos")
MOLTRA_DEFINE_KEY(PROD_PORID, Productos, "PROD:PorId", datos::kPrimary, "ID_PRODUCTO")
MOLTRA_DEFINE_KEY(PROD_PORDESCRIP, Productos, "PROD:PorDescrip", datos::kNoCase, "DESCRIPCION")
MOLTRA_DEFINE_RELATION(Cbtes_Items, Productos, PROD_PORID, "ID_PRODUCTO")
