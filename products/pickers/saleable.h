#pragma once
// The multi-select of saleable products, whose marks the client mass selectors read.

// Marks products in the memory tag set 90 (by product code); "C&ontinuar" leaves the list's order
// in GLO:ORDEN. The marks outlive the window.
void Productos_Vend_ElegirConTag();
