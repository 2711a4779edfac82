#pragma once
// The multi-select of zones.
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> P123_QUICKWINDOW;   // module 016's "Elegir Zona"
}  // namespace resources

// Marks zones in tag set 260 (memory, by zone code), where the caller reads them afterwards.
void Tab_Zonas_ElegirConTag();
