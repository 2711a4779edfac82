#pragma once
// The pickers of countries, provinces and localities, and the province picker restricted to one
// country.
#include <string_view>

#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> ELEGIR_PAISES;              // "Elegir un Pais"
extern const rt::Lazy<rt::WindowDecl> ELEGIR_PROVINCIAS;          // "Elegir una Provincia / Estado"
extern const rt::Lazy<rt::WindowDecl> ELEGIR_LOCALIDADES;         // "Elegir una Localidad"
extern const rt::Lazy<rt::WindowDecl> ELEGIR_PROVINCIAS_CON_PAIS; // "Elegir una Provincia"
}  // namespace resources

// Each picks with request 4 and leaves the chosen row in the buffers of its view's tables
// (the country in PAI; the province with its country; the locality with its province and country).
void Tab_Paises_Elegir();
void Tab_Provincias_Elegir();
void Tab_Localidades_Elegir();
// The provinces of one country only, on every tab; "&Agregar", "&Cambiar" and "&Borrar" open
// the province form.
void Tab_Provincias_ElegirConPais(std::string_view pais);
