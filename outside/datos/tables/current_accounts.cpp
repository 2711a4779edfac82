/*
 * Defines the five current-account and ledger tables with their keys and relations. ID_TRANS runs
 * through all of them: alone it identifies a transaction, while the other tables add an instalment
 * or item number to tell their rows apart. Cbtes_Aplica uses it twice, once for the voucher that
 * applies and once for the one applied to, and has a key from each side. The other headers bring
 * in the tables and keys that the relations name.
 */
#include "outside/datos/tables/current_accounts.h"

#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/vouchers.h"

// ID_TRANS must be unique here, and the rows of deleted vouchers stay and keep their numbers. With
// transactions 1 to 41 stored and the voucher of 41 deleted, the highest id is still 41 and the
// next one is 42, so an old number is not given to a new voucher.
MOLTRA_DEFINE_TABLE(Transacciones, TRANS, Transacciones_Record, "Transacciones")
MOLTRA_DEFINE_KEY(TRANS_PORID, Transacciones, "TRANS:PorId", datos::kPrimary, "ID_TRANS")
MOLTRA_DEFINE_KEY(TRANS_PORUSUARIO, Transacciones, "TRANS:PorUsuario", datos::kPlainKey, "ID_USUARIO")
// The next transaction id is the highest one plus one: a Firebird server reads MAX only from a
// descending index.
MOLTRA_DEFINE_KEY(TRANS_PORIDDESC, Transacciones, "TRANS:PorIdDesc", datos::kPlainKey, "-ID_TRANS")
MOLTRA_DEFINE_RELATION(Cbtes, Transacciones, TRANS_PORID, "ID_TRANS")

MOLTRA_DEFINE_TABLE(Cbtes_Aplica, CBTA, Cbtes_Aplica_Record, "Cbtes_Aplica")
MOLTRA_DEFINE_KEY(CBTA_PORCLAVE_ORIGEN, Cbtes_Aplica, "CBTA:PorClave_Origen", datos::kPrimary, "ID_TRANS", "ITEM",
                  "ID_TRANS_D", "ITEM_D")
MOLTRA_DEFINE_KEY(CBTA_PORDESTINO, Cbtes_Aplica, "CBTA:PorDestino", datos::kPlainKey, "ID_TRANS_D", "ITEM_D")

MOLTRA_DEFINE_TABLE(Clientes_CtaCte, CLICTA, Clientes_CtaCte_Record, "Clientes_CtaCte")
MOLTRA_DEFINE_KEY(CLICTA_PORTRANSCUOTA, Clientes_CtaCte, "CLICTA:PorTransCuota", datos::kPrimary, "ID_TRANS", "NRO_CUOTA")
MOLTRA_DEFINE_KEY(CLICTA_PORCLIENTE, Clientes_CtaCte, "CLICTA:PorCliente", datos::kPlainKey, "ID_CLIENTE", "FECHA")
MOLTRA_DEFINE_RELATION(Clientes_CtaCte, Clientes, CLI_PORID, "ID_CLIENTE")
MOLTRA_DEFINE_RELATION(Clientes_CtaCte, Cbtes, CBT_PORCOD, "ID_TRANS")

MOLTRA_DEFINE_TABLE(Proveedores_CtaCte, PROVCTACTE, Proveedores_CtaCte_Record, "Proveedores_CtaCte")
MOLTRA_DEFINE_KEY(PROVCTACTE_PORTRANSCUOTA, Proveedores_CtaCte, "PROVCTACTE:PorTransCuota", datos::kPrimary, "ID_TRANS",
                  "NRO_CUOTA")
MOLTRA_DEFINE_KEY(PROVCTACTE_PORPROVEEDOR, Proveedores_CtaCte, "PROVCTACTE:PorProveedor", datos::kPlainKey, "ID_PROVEEDOR",
                  "FECHA")
MOLTRA_DEFINE_RELATION(Proveedores_CtaCte, PROVEEDORES, PROVE_PORID, "ID_PROVEEDOR")

MOLTRA_DEFINE_TABLE(Cbtes_Ctas_Contables, CBTCTA, Cbtes_Ctas_Contables_Record, "Cbtes_Ctas_Contables")
MOLTRA_DEFINE_KEY(CBTCTA_PORID, Cbtes_Ctas_Contables, "CBTCTA:PorId", datos::kPrimary, "ID_TRANS", "ITEM")
MOLTRA_DEFINE_KEY(CBTCTA_PORCUENTA, Cbtes_Ctas_Contables, "CBTCTA:PorCuenta", datos::kPlainKey, "ID_CTA_CONTABLE", "FECHA")
MOLTRA_DEFINE_RELATION(Cbtes_Ctas_Contables, Cbtes, CBT_PORCOD, "ID_TRANS")
