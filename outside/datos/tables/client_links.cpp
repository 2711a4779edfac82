/*
 * Defines the two tables and four keys that the header declares. A key's leading column decides
 * what it can seek: CTIT_PORID goes from a boat or property to its holders, CTIT_PORTITULAR from a
 * holder back.
 */
#include "outside/datos/tables/client_links.h"

MOLTRA_DEFINE_TABLE(Clientes_Titulares, CTIT, Clientes_Titulares_Record, "Clientes_Titulares")
MOLTRA_DEFINE_KEY(CTIT_PORID, Clientes_Titulares, "CTIT:PorId", datos::kPrimary, "ID_CLIENTE", "ITEM")
MOLTRA_DEFINE_KEY(CTIT_PORTITULAR, Clientes_Titulares, "CTIT:PorTitular", datos::kPlainKey, "ID_CLIENTE_TIT", "ID_CLIENTE")

MOLTRA_DEFINE_TABLE(Clientes_Form, CFOR, Clientes_Form_Record, "Clientes_Form")
MOLTRA_DEFINE_KEY(CFOR_PORID, Clientes_Form, "CFOR:PorId", datos::kPrimary, "ID_CLIENTE", "ORDEN")
MOLTRA_DEFINE_KEY(CFOR_PORCLIFECHA, Clientes_Form, "CFOR:PorCliFecha", datos::kPlainKey, "ID_CLIENTE", "FECHA")
