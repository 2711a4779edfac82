#pragma once
// The place pickers on the second table set (a client's collection address): they only pick, and
// their range buttons call the second set's pickers.

void Tab_Paises2_Elegir();
void Tab_Provincias2_Elegir();
void Tab_Localidades2_Elegir();
