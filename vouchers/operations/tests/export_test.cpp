// Cbte:Exportar: the file a spreadsheet reads after exporting vouchers, and what the window tells.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "outside/datos/tables/company.h"
#include "vouchers/csv/tests/csv_read_back.h"
#include "vouchers/operations/operations.h"
#include "vouchers/operations/tests/operations_fixture.h"

namespace {

using scripted::Outcome;
namespace fs = std::filesystem;

// Every statement that reads the items fails while the object lives.
class FailingItemsRead {
public:
    // Throwing from the listener makes the statement fail as a database error would. Only text
    // that starts with SELECT is hit, so deletes and inserts on the items still work; the search
    // is by plain text, so it also matches tables whose name begins with Cbtes_Items.
    FailingItemsRead()
        : id_(db::add_statement_listener([](const db::LoggedStatement& s) {
              if (s.sql.rfind("SELECT", 0) == 0 && s.sql.find("FROM Cbtes_Items") != std::string::npos)
                  throw db::Error("refused by the test");
          })) {}
    // Ends the failures with the scope, so that later reads and tests are not touched.
    ~FailingItemsRead() { db::remove_statement_listener(id_); }
    // A copy would hold the same listener id and remove it a second time.
    FailingItemsRead(const FailingItemsRead&) = delete;
    FailingItemsRead& operator=(const FailingItemsRead&) = delete;

private:
    int id_;
};

// Points the temporary directory at the test's own database directory, so the exported file lands
// where the tests can read it and no file outside is touched. Each test fills the items, runs the
// window and then reads file_ back.
class Export : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        const char* t = std::getenv("TMPDIR");
        // Copied before setenv, which may invalidate the pointer getenv returned. An unset
        // variable is kept apart from an empty one, so TearDown can restore either.
        saved_tmpdir_ = t ? std::optional<std::string>(t) : std::nullopt;
        ::setenv("TMPDIR", db.dir().c_str(), 1);
        file_ = (fs::path(db.dir()) / "Tavolant" / "Cbte.csv").string();
        execute("UPDATE Cbtes_Tipos SET LETRA = 'A' WHERE ID_TIPO_CBTE = 'FA'");
        // The voucher stores branch id 1 while the file must show the branch number, so the two
        // differ: 7 is expected in the Pto.Venta column.
        execute("INSERT INTO Empresas_Suc (ID_SUCURSAL, SUCURSAL_NRO, DESCRIPCION) VALUES (1, 7, 'Central')");
    }
    void TearDown() override {
        if (saved_tmpdir_) ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        else ::unsetenv("TMPDIR");
        OperationsTest::TearDown();
    }
    // A voucher of the fixture without the item row it comes with.
    void voucher(const Voucher& v) {
        add_voucher(v);
        // The fixture's item has little more than its transaction and would appear as an extra
        // line in the file.
        execute("DELETE FROM Cbtes_Items WHERE ID_TRANS = ?", {std::int64_t{v.id}});
    }
    // The amounts agree with each other: 2 units at 1234.5 make 2469, 21 percent of that is
    // 518.49, and the sum is 2987.49. The 5 in BONIF does not enter into it. An expiry of 0 means
    // no date.
    void add_item(std::int32_t id, int item, const char* product, const char* description, rt::Date expiry) {
        execute("INSERT INTO Cbtes_Items (ID_TRANS, ITEM, ID_PRODUCTO, DESCRIPCION_PRODUCTO, CANTIDAD, PRECIO_GRAV, PORC_IVA, "
                "IMP_IVA, IMP_GRAVADO, IMP_EXENTO, BONIF, IMP_FINAL, FECHA_VENC) VALUES (?, ?, ?, ?, 2, 1234.5, 21, 518.49, "
                "2469, 0, 5, 2987.49, ?)",
                {std::int64_t{id}, std::int64_t{item}, std::string(product), std::string(description), db::DateParam{expiry}});
    }
    static Outcome exportar(std::string_view argument, std::string_view script) {
        const std::string arg(argument);
        return scripted::run(0, script, [arg] { Cbte_Exportar(arg); });
    }

    std::string file_;

private:
    std::optional<std::string> saved_tmpdir_;
};

// The tests address cells by their position in this list, counted from 0: 2 is the voucher's
// description, 9 the item, 10 the product code, 11 the product and 16 the expiry. Moving a column
// means changing those numbers too.
const std::vector<std::string> kHeader{
    "Transaccion", "Fecha", "Descrip", "Tipo", "Letra", "Pto.Venta", "Nro.", "Cliente", "Destinatario", "Item",
    "Cod. Producto", "Producto", "Cantidad", "Despacho", "Serie", "Lote", "Vencimiento", "Precio Gravado",
    "Porc. Iva", "Importe Iva", "Importe Gravado", "Importe Exento", "Bonificacion", "Importe Final"};

TEST_F(Export, StartedWithAVoucherItWritesItsItemsClosesAndOffersTheFile) {
    voucher({.id = 1234, .state = 1});
    execute("UPDATE Cbtes SET ID_CLIENTE = 88 WHERE ID_TRANS = 1234");
    // The separator, the quotes and the line break in these descriptions would each break a cell
    // that was written without proper quoting.
    add_item(1234, 1, "P1", "Abono; \"plan\" mensual", rt::date_of(2024, 4, 30));
    add_item(1234, 2, "P2", "=HIPERVINCULO(\"x\")", 0);
    add_item(1234, 3, "P3", "Cuota\nsocial", rt::date_of(2024, 5, 1));
    add_voucher({.id = 1300});
    // Items of a second voucher, which must not reach the file.
    add_item(1300, 1, "P9", "de otro comprobante", 0);
    const Outcome r = exportar("1234", "answer \"Cancelar\"");
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(messages(r).size(), 1u);
    EXPECT_EQ(messages(r)[0].rfind("¿Abrir el archivo?|||Archivo Generado: Cbte.csv|Carpeta Destino: ", 0), 0u) << messages(r)[0];
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Checked on the raw bytes, because reading the file back removes the quotes and separators;
    // the header must also start at the very first byte.
    EXPECT_EQ(csv_test::bytes_of(file_).rfind("\"Transaccion\";\"Fecha\";\"Descrip\";", 0), 0u);
    csv_test::Rows rows = csv_test::read_back(file_);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], kHeader);
    // The items come in the order the server gives; sorted by their item number (of one width).
    std::sort(rows.begin() + 1, rows.end(), [](const auto& a, const auto& b) { return a.at(9) < b.at(9); });
    // A number as its picture writes it: right-aligned in 20.
    const auto n = [](std::string t) { return std::string(20 - t.size(), ' ') + t; };
    const std::vector<std::string> first{
        n("1.234,0000"), "01/03/2024", "FA 00012340", "FA", "A", n("7,0000"), n("12.340,0000"), n("88,0000"),
        "Cliente 1234", n("1,0000"), "P1", "Abono; \"plan\" mensual", n("2,0000"), "", "", "", "30/04/2024",
        n("1.234,5000"), n("21,0000"), n("518,4900"), n("2.469,0000"), n("0,0000"), n("5,0000"), n("2.987,4900")};
    EXPECT_EQ(rows[1], first);
    EXPECT_EQ(rows[2][11], "'=HIPERVINCULO(\"x\")") << "a formula is written as text";
    EXPECT_EQ(rows[2][16], "") << "no expiry date, an empty cell";
    EXPECT_EQ(rows[3][11], "Cuota\nsocial");
    // Equal widths show that no separator or line break inside a cell was taken for the end of
    // one.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].size(), 24u);
}

TEST_F(Export, WithoutAVoucherTheOldFileGivesWayToAnEmptyOneAndNothingIsAsked) {
    fs::create_directories(fs::path(file_).parent_path());
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the window opens.
    std::ofstream(file_) << "viejo\r\n";
    const Outcome r = exportar("", "press ?CLOSE");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(messages(r).empty());
    EXPECT_EQ(csv_test::bytes_of(file_), "");
}

TEST_F(Export, EachExportOfTheWindowAddsItsItemsUnderTheOneHeaderLine) {
    voucher({.id = 500, .state = 1});
    add_item(500, 1, "P1", "uno", 0);
    add_item(500, 2, "P2", "dos", 0);
    voucher({.id = 600, .state = 1});
    add_item(600, 1, "P6", "seis", 0);
    // Voucher 500 is exported twice and 600 once, with the amounts box pressed in between: 2 + 2 +
    // 1 item lines and one header make the 6 rows. The question about the file comes once, on
    // closing.
    const Outcome r = exportar("", "type ?LOC:ID_TRANS \"500\"\npress ?EXPORTAR\npress ?EXPORTAR\n"
                                   "type ?LOC:ID_TRANS \"600\"\npress ?LOC:CONIMPORTES\npress ?EXPORTAR\nsnapshot\n"
                                   "press ?CLOSE\nanswer \"Mostrar en Carpeta\"");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(result_line(r), "Transacción 600 exportación satisfactoria.");
    const csv_test::Rows rows = csv_test::read_back(file_);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], kHeader);
    std::vector<std::string> products;
    // The description tells which voucher a line belongs to: 500 gives FA 00005000 and 600 gives
    // FA 00006000.
    for (std::size_t i = 1; i < rows.size(); ++i) products.push_back(rows[i][10] + "/" + rows[i][2]);
    // Each export's items in the order the server gives.
    std::sort(products.begin(), products.begin() + 2);
    // Each pair is sorted on its own, because the order of the exports must hold while the order
    // inside one is not fixed. Sorting the whole list would hide a wrong order of exports.
    std::sort(products.begin() + 2, products.begin() + 4);
    EXPECT_EQ(products, (std::vector<std::string>{"P1/FA 00005000", "P2/FA 00005000", "P1/FA 00005000", "P2/FA 00005000",
                                                  "P6/FA 00006000"}))
        << "the same 24 columns whether the amounts box is ticked or not";
    const auto opened = scripted::of_kind(r.events, "open_address");
    ASSERT_EQ(opened.size(), 1u);
    // The address is that of the folder, not of the file, since the answer asked to see it there.
    EXPECT_EQ(opened[0]["address"], "file://" + fs::path(file_).parent_path().string());
}

TEST_F(Export, AnItemsReadThatFailsIsToldAndNeverReportedAsSuccess) {
    voucher({.id = 500, .state = 1});
    add_item(500, 1, "P1", "uno", 0);
    Outcome r;
    {
        // Lives only for the run, so the checks below it work with normal reads; r is declared
        // outside for that reason.
        FailingItemsRead failing;
        r = exportar("", "type ?LOC:ID_TRANS \"500\"\npress ?EXPORTAR\nsnapshot\npress ?CLOSE\nanswer \"Cancelar\"");
    }
    ASSERT_EQ(r.failure, "");
    const auto shown = messages(r);
    // The failed query and the failed export give a message each, and the question answered with
    // Cancelar is the third.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].rfind("ERROR EN EL Query.", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1].rfind("No se pudo exportar la transacción 500.|No se pudieron leer los ítems: ", 0), 0u) << shown[1];
    EXPECT_EQ(result_line(r), "Exportación fallida. Transacción 500");
    EXPECT_EQ(csv_test::bytes_of(file_), "") << "no line, no header line";
}

}  // namespace
