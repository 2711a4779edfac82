#pragma once
// Pickers of voucher batches and of their types, each on one alias pair of the batch and
// batch-type tables: the choice lands in that pair's buffers and no other.
#include <string_view>

#include "outside/runtime/lazy.h"
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> P120_QUICKWINDOW;   // "Lotes de Comprobantes"
extern const rt::Lazy<rt::WindowDecl> P1_QUICKWINDOW;     // the same on the second pair
extern const rt::Lazy<rt::WindowDecl> P18_QUICKWINDOW;    // "Elegir un Lote de Comprobantes"
extern const rt::Lazy<rt::WindowDecl> P50_QUICKWINDOW;    // the same on the third pair
extern const rt::Lazy<rt::WindowDecl> P107_QUICKWINDOW;   // "Elegir un Tipo de Lote de Comprobantes"
extern const rt::Lazy<rt::WindowDecl> P134_QUICKWINDOW;
extern const rt::Lazy<rt::WindowDecl> P35_QUICKWINDOW;
}  // namespace resources

// Every batch of the pair; the type tab lists those of the type in the pair's type buffer, which
// its "Elegir Tipo" button sets through the pair's type picker.
void Cbtes_Lotes_Elegir();
void Cbtes_Lotes2_Elegir();
// The same, only the batches that meet the caller's condition (SQL over the batch view, "A.").
void Cbtes_Lotes2_ElegirConFiltro(std::string_view condition = {});
void Cbtes_Lotes3_ElegirConFiltro(std::string_view condition = {});

// Batch types; none lists the type 0 but the first one's contains and code tabs.
void Cbtes_Lotes_Tipos_Elegir();
void Cbtes_Lotes_Tipos2_Elegir();
void Cbtes_Lotes_Tipos3_Elegir();
