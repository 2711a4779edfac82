#pragma once
// Pickers of fiscal tables: VAT categories, product VAT rates, internal taxes, retention types
// (the kind filter kept per user) and the transport-document service's code lists.

void Ivas_Elegir();
void Productos_TasaIva_Elegir();
void Imp_Internos_Elegir();
void Retenciones_Tipos_Elegir();
void Retenciones_Tipos2_Elegir();
// Marks retention types in tag set 140 (text keys, in memory); the marks stay however it closes.
void Retenciones_Tipos_ElegirConTag();
void Tipo_Domicilio_COT_ARBA_Elegir();
void Documentos_Tipos_COT_ARBA_Elegir();
void Cbtes_Tipos_COT_ARBA_Elegir();
