#pragma once
// The photo window of one client (CLIENTE:FOTO@Fl): shows the photo and takes a new one.
#include <cstdint>

void Cliente_Foto(std::int32_t client);
