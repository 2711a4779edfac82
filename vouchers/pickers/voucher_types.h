#pragma once
// Pickers and multi-selects of voucher types, on the table and on its aliases. Every single
// choice is refused when the current user may not use the type (CBTES_TIPOS_VERIFICAR_USU, which
// says why); a caller's condition always enters in brackets, as SQL of the calling program.
#include <cstdint>
#include <string_view>

#include "outside/runtime/lazy.h"
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> CBTT_ELEGIR_WINDOW;        // "Elegir Tipos de Comprobantes"
extern const rt::Lazy<rt::WindowDecl> CBTT_EGRELEGIR_WINDOW;     // "Tipos de Comprobantes     Empresa "
extern const rt::Lazy<rt::WindowDecl> CBTT_CONFILTRO_WINDOW;     // "Elegir un Tipo de Comprobante"
extern const rt::Lazy<rt::WindowDecl> CBTT_TAG_WINDOW;           // "Seleccionar los tipos de Comprobantes"
}  // namespace resources

// Active types of one kind, stock flag, use and origin flag (and of one branch unless 0).
void Cbtes_Tipos_Elegir(std::string_view kind = {}, std::int16_t branch = 0, std::int16_t stock = 0,
                        std::string_view use = {}, std::uint8_t origin = 0);
// Outgoing types (kind "E"), active or not, that the current user may use.
void Cbtes_Tipos_EgrElegir();
// Active types of the branch (0: any) that meet the caller's condition and the working business
// unit (its included units too); the alias twins apply no unit.
void Cbtes_Tipos_ElegirConFiltro(std::int16_t branch = 0, std::string_view condition = {});
void Cbtes_Tipos2_ElegirConFiltro(std::int16_t branch = 0, std::string_view condition = {});
void Cbtes_Tipos3_ElegirConFiltro(std::int16_t branch = 0, std::string_view condition = {});
void Cbtes_Tipos4_ElegirConFiltro(std::int16_t branch = 0, std::string_view condition = {});
void Cbtes_Tipos5_ElegirConFiltro(std::int16_t branch = 0, std::string_view condition = {});
// Every type of the alias, active or not.
void Cbtes_Tipos2_Elegir();
void Cbtes_Tipos3_Elegir();
void Cbtes_Tipos4_Elegir();
// Mark types of the caller's condition in tag set 120 by code (memory, or the table TAGFILEPOS_);
// "&Continuar" hands the codes back in GLO:FILTRO as "('FA','NC')".
void Cbtes_Tipos_ElegirConTag(std::string_view condition = {});
void Cbtes_Tipos_ElegirConTagFile(std::string_view condition = {});
