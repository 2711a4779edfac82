#pragma once
// The business-unit pickers: the choice makes the unit the working one; a user with assigned
// units sees only those.

void Emp_Unid_Negocios_Elegir();
void Emp_Unid_Negocios_Elegir_NoMdi();

namespace pickers {
// Emp_Unid_Negocios:Elegir for a record's own unit (a client's): the working unit stays as it is.
void pick_unit_for_record();
}  // namespace pickers
