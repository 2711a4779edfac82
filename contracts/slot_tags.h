#pragma once
// The multi-select of the weekly time slots of a product family, in tag set 704.
#include <cstdint>
#include <optional>
#include <string_view>

// Marks the active slots that the product may take (every slot of its family when the family's
// slots are common), or, with no product, those of the family. The caller presets set 704; the
// window neither asks about nor clears earlier marks. "&Continuar" answers 1, "Cancelar" 2; a
// product whose family takes no slots is told so and answers 2.
void Prod_Familias_Horarios_ElegirConTag(std::string_view product, std::optional<std::int32_t> family = std::nullopt);
