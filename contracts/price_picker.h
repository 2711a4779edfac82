#pragma once
// The product picker of the contract form: products with their prices per price list, and a tab
// that finds the free places of a site's sector for a period.
#include "outside/runtime/decimal.h"
#include "outside/runtime/shared.h"

// The price list of the last product chosen in the picker, 0 for none; one value for the whole
// contract module, read by the contract form.
extern rt::Shared<rt::Decimal> Lista_Precios_Elegida;

// Picks (GlobalRequest 4) a product with one of its price lists: answers 1 with the product in PRO,
// its code in GLO:ID_PRODUCTO and the list in Lista_Precios_Elegida. A place chosen on the
// availability tab comes back in PRO and GLO:ID_PRODUCTO with the period in CBTI:FECHA_QA_D and
// CBTI:FECHA_VENC_D. Any other request only shows the prices ("Consulta de Precios").
void Precios_Contratos_Elegir();
