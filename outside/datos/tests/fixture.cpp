/*
 * Opens the countries table before each test and, after it, closes the listed tables' managers and
 * resets their page size and buffers. The add helpers fill the global record buffers and insert
 * through the access managers. What was stored can then be read in two ways: rows() queries the
 * fixture's database with plain SQL, past the buffers, while read_rows() prints the fields that a
 * caller's step function leaves filled.
 */
#include "outside/datos/tests/fixture.h"

void DatosFixture::SetUp() {
    rt::clear_error();
    ASSERT_EQ(Access_TST_PAISES.Open(), datos::kLevelBenign) << rt::error_state().file_text;
}

void DatosFixture::TearDown() {
    // Managers are per thread and outlive the test: leave them closed for the next one.
    for (const datos::TableDef* t : {&TST_PAISES, &TST_PAISES2, &TST_CIUDADES, &TST_CODIGOS, &TST_MOVIMIENTOS}) {
        while (t->access().opened()) t->access().Close();
        t->access().SetPageSize(100);
        t->buffer().clear();
    }
}

void DatosFixture::add_pais(int id, const char* nombre) {
    TPAI.ID_PAIS = id;
    TPAI.NOMBRE = nombre;
    ASSERT_EQ(Access_TST_PAISES.TryInsert(), 0) << rt::error_state().file_text;
}

void DatosFixture::add_ciudad(int id, int pais, const char* nombre, int habitantes) {
    TCIU.ID_CIUDAD = id;
    TCIU.ID_PAIS = pais;
    TCIU.NOMBRE = nombre;
    TCIU.HABITANTES = habitantes;
    ASSERT_EQ(Access_TST_CIUDADES.TryInsert(), 0) << rt::error_state().file_text;
}

std::string DatosFixture::rows(const std::string& sql) {
    std::string out;
    auto cursor = db.connection().query(sql);
    while (cursor->next()) {
        if (!out.empty()) out += " | ";
        for (int i = 0; i < cursor->column_count(); ++i) out += (i ? " " : "") + cursor->column(i).text();
    }
    return out;
}

std::string read_rows(const std::function<int()>& step, std::initializer_list<const datos::Field*> fields) {
    std::string out;
    // An error ends the listing just as the end of the rows does, so a test tells them apart by
    // the rows it expects.
    while (step() == 0) {
        if (!out.empty()) out += " | ";
        bool first = true;
        for (const datos::Field* f : fields) {
            out += (first ? "" : " ") + f->text();
            first = false;
        }
    }
    return out;
}
