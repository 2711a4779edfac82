#pragma once
// The resource of the window "Contratos del Cliente".
#include "outside/runtime/lazy.h"
#include "outside/runtime/window.h"

namespace contracts {
extern const rt::Lazy<rt::WindowDecl> CONTRATOS_CLI;
}
