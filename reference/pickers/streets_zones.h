#pragma once
// Pickers of streets (with their locality, province and country) and of zones, and the zones
// list that edits them in place.

void Tab_Calles_Elegir();
void Tab_Zonas_Elegir();
void Tab_Zonas2_Elegir();
void Tab_Zonas();
