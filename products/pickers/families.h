#pragma once
// The pickers of product families and of the rooms of a family for a product.
#include <cstdint>
#include <string_view>

// Picks an active product family (the family 0 never): GlobalRequest in, GlobalResponse and the
// family in PROFAM out.
void Prod_Familias_Elegir();
// Picks an active room of the family that the product may use (every room of the family when
// the family admits all its rooms for every product); the room in PFSAL. "Cancelar" answers 2.
void Prod_Familias_Salas_Elegir(std::int32_t family, std::string_view product);
