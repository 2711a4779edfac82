#pragma once
// The logical-warehouse pickers without an argument, and the physical and logical pickers on the
// second table set.

void Dep_Fisico2_Elegir();
void Dep_Logico_Elegir();
void Dep_Logico2_Elegir();
