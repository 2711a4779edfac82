#pragma once
// The sector picker over a site's floor plan: one button per placed sector over the plan picture.
#include <cstdint>

#include "outside/runtime/lazy.h"

namespace rt {
struct WindowDecl;
}

namespace resources {
extern const rt::Lazy<rt::WindowDecl> P53_WINDOW;
}

// Picks a sector of the site by its button: GlobalResponse 1 with the sector's code in GLO:FILTRO
// and its record in the sector buffer; 2 (both left as they were) when the window is closed.
void Empresas_Sectores_Plano_Elegir(std::int32_t site);
