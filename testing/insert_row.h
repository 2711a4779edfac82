#pragma once
// Inserts one row through a table's manager, as the library writes rows (so indexes follow its
// collation); `fill` sets the fields on the cleared buffer.
#include <gtest/gtest.h>

#include <functional>

#include "outside/datos/table.h"

template <typename Rec>
void insert_row(const datos::TableDef& table, Rec& buffer, const std::function<void(Rec&)>& fill) {
    datos::FileManager& fm = table.access();
    ASSERT_EQ(fm.Open(), 0);
    buffer.clear();
    fill(buffer);
    ASSERT_EQ(fm.Insert(), 0) << fm.LastError().file_text;
    fm.Close();
}
