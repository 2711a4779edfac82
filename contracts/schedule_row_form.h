#pragma once
// The form of one schedule row of a contract product's programme.

// Adds (GlobalRequest 1, CPH:ID_CPP set by the caller) or changes (2, the whole row in the buffer)
// one row of Contratos_Prod_Programas_Hor, which it writes: an added row takes the next item of its
// programme inside the save. Answers 1 with the row left in the CPH buffer, 2 on "Cancelar".
void Contratos_Programas_Horarios_Ficha();

#include <string_view>

#include "outside/db/value.h"

namespace datos {
class Field;
}

namespace contracts {
// Inside a save: `item` takes the highest number the statement reads plus one (1 when none).
// 0, else 1 with why left by TRANS_ERROR ("No se pudo obtener el número del nuevo " + what).
int take_next_item(datos::Field& item, std::string_view sql, const db::Params& params, std::string_view table,
                   std::string_view what);

// The same form on the row in the CPH buffer only: "Aceptar" answers 1 with the edited row left
// there and writes nothing, for a caller whose save writes the rows with their programme.
void edit_schedule_row();
}  // namespace contracts
