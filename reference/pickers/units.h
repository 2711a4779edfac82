#pragma once
#include <string>
// The business-unit pickers: the choice makes the unit the working one; a user with assigned
// units sees only those.

void Emp_Unid_Negocios_Elegir();
void Emp_Unid_Negocios_Elegir_NoMdi();
// Marks units in tag set 290 and answers them as an SQL IN list, "('U1','U2')", in the order the
// server lists the units; empty when the window answers 2 or nothing is marked.
std::string Emp_Unid_Negocios_ElegirConTag();

namespace pickers {
// Emp_Unid_Negocios:Elegir for a record's own unit (a client's): the working unit stays as it is.
void pick_unit_for_record();
}  // namespace pickers
