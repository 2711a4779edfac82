// Report customisation from the report catalogue, and the page numbers of a previewed report.
#include "core/services/report_customisation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/exports/transcript.h"
#include "display/headless/headless.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/datos/xventanas_editor.h"
#include "outside/runtime/report.h"
#include "testing/insert_row.h"
#include "testing/temp_db.h"

namespace {

namespace fs = std::filesystem;
using core::Json;

// The quote breaks any statement that pastes the id instead of binding it.
constexpr const char* kId = "Reporte:D'Rpt";

// The tests address the controls by number, counted through the bands in this order: 1 is ?Titulo,
// 2 is ?Nombre and 3 is ?Saldo. Moving or inserting a control shifts those numbers and the
// expected values with them.
rt::ReportDecl report_decl() {
    rt::ReportDecl d;
    d.label = "Report";
    d.title = "Listado";
    d.font = {"Arial", 10, 0x000000, 400, 0};
    d.x = 100;
    d.y = 200;
    d.width = 8000;
    d.height = 10000;
    d.paper = rt::kPaperA4;
    d.unit = rt::ReportUnit::Thousandths;
    d.bands = {
        {rt::BandKind::Header, "?Header", 500, {{rt::ctl::String, "?Titulo", "Listado de clientes", "", "", {}, -1, false, 10, 10, 3000, 200}}},
        {rt::BandKind::Detail, "?Detail", 200,
         {{rt::ctl::String, "?Nombre", "", "@s40", "CLI:NOMBRE", {}, -1, false, 10, 0, 3000, 180},
          {rt::ctl::String, "?Saldo", "", "@n-12.2", "CLI:SALDO", {}, -1, false, 4000, 0, 1000, 180}}},
    };
    return d;
}

// The row is marked as modified before fill runs, so a test gets an active row by default and can
// switch it off by setting Flag_Modif to 0 itself.
void item(const char* id, int number, const std::function<void(XREPORTES_ITEMS_Record&)>& fill) {
    insert_row<XREPORTES_ITEMS_Record>(XREPORTES_ITEMS, REPI, [&](XREPORTES_ITEMS_Record& r) {
        r.Id_Reporte = id;
        r.Nro_Control = number;
        r.Flag_Modif = 1;
        fill(r);
    });
}

class ReportCatalogue : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the report has to exist before the scope
    // that makes it the current target. xReportes_Aplicar receives only an id, so the scope is
    // what leads it to this report.
    TempDb db{datos::create_schema};
    rt::Report report{report_decl(), kId};
    rt::TargetScope target{report};

    // The list of editor starts outlives a single test, so it is emptied before each one counts
    // its own.
    void SetUp() override { datos::clear_reportes_editor_starts(); }
    // The table name is pasted into the statement, so it has to be a fixed name from the test. The
    // result -1 means no row came back and cannot be mistaken for an empty table.
    int count(const char* table) {
        auto cursor = db.connection().query(std::string("SELECT COUNT(*) FROM ") + table, {});
        return cursor->next() ? static_cast<int>(cursor->column(0).integer()) : -1;
    }
};

TEST_F(ReportCatalogue, WithoutAMarkedReportRowOnlyTheControlsChange) {
    // Flag_Modif is 0 here, so the title "Otro" and the position 0 must not reach the report,
    // which keeps "Listado" and 100.
    insert_row<XREPORTES_Record>(XREPORTES, REP, [](XREPORTES_Record& r) {
        r.Id_Reporte = kId;
        r.Titulo = "Otro";
        r.Pos_X = 0;
        r.Flag_Modif = 0;
    });
    item(kId, 2, [](XREPORTES_ITEMS_Record& r) {
        r.Texto = "Razón social";
        r.Pos_X = 20;
        r.Font_Nombre = "Courier New";
        // 0x1EE is 0x100 + 0xEE, so the control has to end up with 0xEE.
        r.Font_Charset = 0x1EE;   // the low byte counts
        // The cast is needed because the value is beyond the positive range of a signed 32-bit
        // integer. As this colour counts as not set, the control takes Font_Color_Orig, 0x0000FF.
        r.Font_Color = static_cast<std::int32_t>(0x80000008u);   // the system's text colour: not set
        r.Font_Color_Orig = 0x0000FF;
    });
    item(kId, 3, [](XREPORTES_ITEMS_Record& r) { r.Flag_Modif = 0, r.Texto = "ignorado"; });
    // Rows of another report, just after this one's in the key's order, are not this report's.
    item("Reporte:D'Rpt2", 1, [](XREPORTES_ITEMS_Record& r) { r.Flag_Oculto = 1; });

    xReportes_Aplicar(kId);
    EXPECT_EQ(report.x, 100);
    EXPECT_EQ(report.title, "Listado");
    const rt::ReportControl& nombre = *report.control(2);
    EXPECT_EQ(nombre.text, "Razón social");
    EXPECT_EQ(nombre.x, 20);
    EXPECT_EQ(nombre.y, 0);
    // The row sets no width, and the control keeps the declared 3000 instead of shrinking to 0.
    EXPECT_EQ(nombre.width, 3000);
    EXPECT_EQ(nombre.font.name, "Courier New");
    EXPECT_EQ(nombre.font.charset, 0xEE);
    EXPECT_EQ(nombre.font.color, 0x0000FF);
    EXPECT_EQ(report.control(3)->text, "");
    EXPECT_FALSE(report.control(1)->hidden);
    EXPECT_TRUE(std::string_view(REP.Id_Reporte).empty()) << "the buffers are left clear";
}

TEST_F(ReportCatalogue, AMarkedReportRowSetsTheReportAndAHiddenControlOnlyHides) {
    insert_row<XREPORTES_Record>(XREPORTES, REP, [](XREPORTES_Record& r) {
        r.Id_Reporte = kId;
        r.Color_Fondo = 0xF0F0F0;
        // Both colours are given and differ, which shows that a set Font_Color, 0xFF0000, wins
        // over the original one.
        r.Font_Color_Orig = 0x00FF00;
        r.Font_Color = 0xFF0000;
        r.Font_Tamanio = 12;
        r.Papel = rt::kPaperOwnSize;
        r.Papel_Alto = 29700;
        // With the report's own paper size a width of 0 is carried over as it stands, beside the
        // height of 29700.
        r.Papel_Ancho = 0;
        r.Unidad = "M";
        r.Apaisado = 1;
        r.Flag_Modif = 1;   // and every position and size 0: the report goes to 0
    });
    // The text and the position are filled in only to show that a hidden control ignores them: it
    // keeps "Listado de clientes" and x 10.
    item(kId, 1, [](XREPORTES_ITEMS_Record& r) {
        r.Flag_Oculto = 1;
        r.Texto = "no";
        r.Pos_X = 99;
    });
    item(kId, 2, [](XREPORTES_ITEMS_Record&) {});   // all four at 0: stays where it is

    xReportes_Aplicar(kId);
    EXPECT_EQ(report.background, 0xF0F0F0);
    EXPECT_EQ(report.font.color, 0xFF0000);
    EXPECT_EQ(report.font.size, 12);
    EXPECT_EQ(report.font.name, "Arial");
    // Zero means different things at the two levels: a marked report row moves the report to 0,
    // while a control whose position and size are all 0 keeps its declared place.
    EXPECT_EQ((std::vector<int>{report.x, report.y, report.width, report.height}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(report.paper, rt::kPaperOwnSize);
    EXPECT_EQ(report.paper_height, 29700);
    EXPECT_EQ(report.paper_width, 0);
    EXPECT_EQ(report.unit, rt::ReportUnit::Millimetres);
    EXPECT_TRUE(report.landscape);
    EXPECT_TRUE(report.control(1)->hidden);
    EXPECT_EQ(report.control(1)->text, "Listado de clientes");
    EXPECT_EQ(report.control(1)->x, 10);
    EXPECT_EQ(report.control(2)->x, 10);
    EXPECT_EQ(report.control(2)->width, 3000);
}

TEST_F(ReportCatalogue, RegisteringTwiceInsertsOnceAndRunsTheEditorBothTimes) {
    // Both values differ from the declaration, so the stored "P" and 0x112233 can only come from
    // the report as it is at the moment of registering.
    report.unit = rt::ReportUnit::Points;
    report.font.color = 0x112233;
    {
        std::string error;
        // One "close" for each time the editor comes up. An empty answer from finish() is the
        // proof that the script was used as written, so a third start or a missing one would have
        // to change this script too.
        headless::HeadlessDisplay display(headless::parse_script("close\nclose", error).value());
        xReportes_Registrar(kId);
        xReportes_Registrar(kId);
        EXPECT_EQ(display.finish(), "") << "the editor came up twice";
    }
    EXPECT_EQ(datos::reportes_editor_starts(), (std::vector<std::string>{kId, kId}));
    EXPECT_EQ(count("XREPORTES"), 1);
    EXPECT_EQ(count("XREPORTES_ITEMS"), 3);
    Access_XREPORTES.Open();
    // The key field is set in the buffer first, since TryFetch looks the row up from there; 0
    // means it was found.
    REP.Id_Reporte = kId;
    ASSERT_EQ(Access_XREPORTES.TryFetch(REP_PORID), 0);
    EXPECT_EQ(std::string_view(REP.Titulo), "Listado");
    EXPECT_EQ(std::string_view(REP.Unidad), "P");
    EXPECT_EQ(REP.Font_Color_Orig, 0x112233);
    EXPECT_EQ(REP.Flag_Modif, 0);
    Access_XREPORTES.Close();
    Access_XREPORTES_ITEMS.Open();
    REPI.Id_Reporte = kId;
    REPI.Nro_Control = 3;
    ASSERT_EQ(Access_XREPORTES_ITEMS.TryFetch(REPI_PORID), 0);
    EXPECT_EQ(std::string_view(REPI.Nombre), "?Saldo");
    EXPECT_EQ(REPI.Pos_X, 4000);
    EXPECT_EQ(REPI.Flag_Modif, 0);
    EXPECT_EQ(REPI.Flag_Oculto, 0);
    Access_XREPORTES_ITEMS.Close();
    // The fetched rows are still in the shared buffers; clearing them makes the last step start
    // from the catalogue and not from leftovers.
    REP.clear();
    REPI.clear();
    // A new row changes nothing until the editor marks it.
    xReportes_Aplicar(kId);
    EXPECT_EQ(report.control(3)->x, 4000);
    EXPECT_EQ(report.title, "Listado");
}

TEST_F(ReportCatalogue, AFailedReportRowLeavesTheCatalogueAndTheEditorAlone) {
    // Only the report table is dropped. XREPORTES_ITEMS stays, so its count can show that no
    // control rows were written after the report row failed.
    db.connection().execute("DROP TABLE XREPORTES");
    xReportes_Registrar(kId);
    EXPECT_TRUE(datos::reportes_editor_starts().empty());
    EXPECT_EQ(count("XREPORTES_ITEMS"), 0);
}

// Page files for the numbering: each a run of filler with markers where asked.
class PageFiles : public ::testing::Test {
protected:
    // The process id and the test's name together give each test its own folder, even when several
    // run at once.
    fs::path dir = fs::temp_directory_path() / ("moltra-pages-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a page of the given size and returns its path. A marker replaces as many bytes as it
    // has, so the size holds as long as the marker ends within the page; binary mode keeps the
    // offsets exact.
    std::string page(int n, std::size_t size, std::vector<std::size_t> markers) {
        std::string bytes(size, '.');
        for (std::size_t at : markers) bytes.replace(at, kPageMarker.size(), kPageMarker);
        fs::path p = dir / ("p" + std::to_string(n));
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The name is spelt in Latin-1, where á is the single byte E1. The escape stops at the g because
// that is not a hex digit.
std::string latin1(std::string_view text) { return std::string("P\xE1gina ") + std::string(text); }

TEST_F(PageFiles, EachPageGetsItsNumberOverTheLastBlocksMarker) {
    // The offsets are built around blocks of 7000 bytes. A marker of 18 bytes at 6982 ends at
    // 7000, one at 6990 runs into the second block, and in a page of 20000 bytes 14100 and 15000
    // both lie in the block that starts at 14000.
    const struct {
        std::size_t size;
        std::vector<std::size_t> markers;
        std::size_t numbered;   // where the number goes; npos: nowhere
    } cases[] = {
        {100, {40}, 40},
        {7000, {6982}, 6982},                 // ends the first block exactly
        {9000, {6990}, 6990},                 // across the block boundary
        {20000, {100, 15000}, 15000},         // in different blocks: the later
        {20000, {14100, 15000}, 14100},       // in the same block: the earlier
        {21000, {14000}, 14000},              // first byte of a block
        {300, {}, std::string::npos},         // no marker: left as it is
        {10, {}, std::string::npos},
        {7000 * 3, {20982}, 20982},
        {50, {0}, 0},
        {18, {0}, 0},
        {30000, {29982}, 29982},
    };
    std::vector<std::string> pages;
    std::vector<std::string> before;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        pages.push_back(page(static_cast<int>(i + 1), cases[i].size, cases[i].markers));
        before.push_back(read(pages.back()));
    }
    Reporte_NumerarPaginas(pages, static_cast<std::int32_t>(pages.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i + 1);
        std::string expected = before[i];
        if (cases[i].numbered != std::string::npos) {
            // The total 12 is the number of cases, so adding a case means changing it here.
            // "Página 1 de 12" takes 14 bytes and is padded with 4 spaces to the marker's 18.
            std::string text = latin1(std::to_string(i + 1) + " de 12");
            text.resize(18, ' ');
            expected.replace(cases[i].numbered, 18, text);
        }
        EXPECT_EQ(read(pages[i]), expected);
    }
}

TEST_F(PageFiles, APageCountThatDoesNotFitIsWrittenInFull) {
    std::vector<std::string> pages;
    // Each page is 10 dots, the 18 bytes of the marker and 12 more dots. With 1000 pages the
    // number on page 1 is 16 bytes and gets two spaces, and the one on page 1000 pushes the tail
    // back by one byte.
    for (int i = 1; i <= 1000; ++i) pages.push_back(page(i, 40, {10}));
    Reporte_NumerarPaginas(pages, 1000);
    std::string tail(12, '.');
    EXPECT_EQ(read(pages[99]), std::string(10, '.') + latin1("100 de 1000") + tail);   // exactly 18
    EXPECT_EQ(read(pages[999]), std::string(10, '.') + latin1("1000 de 1000") + tail);  // 19: the page grows
    EXPECT_EQ(read(pages[0]), std::string(10, '.') + latin1("1 de 1000") + "  " + tail);
}

TEST_F(PageFiles, APageThatCannotBeOpenedIsToldAndTheOthersAreNumbered) {
    // The middle path is never created. The message has to name it by its place in the list, 2,
    // and the last check makes sure the attempt to open it did not create the file.
    std::vector<std::string> pages{page(1, 40, {0}), (dir / "falta").string(), page(3, 40, {0})};
    core::Transcript transcript;
    {
        headless::HeadlessDisplay display({});
        Reporte_NumerarPaginas(pages, 3);
        EXPECT_EQ(display.finish(), "");
    }
    std::vector<Json> messages;
    for (const Json& e : transcript.events())
        if (e["kind"] == "message") messages.push_back(e);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["caption"], "Preview");
    EXPECT_EQ(messages[0]["text"], "Error: No such file or directory|No puede abrirse la pagina:2");
    // "Página 3 de 3" is 13 bytes, so the comparison stops before the padding.
    EXPECT_EQ(read(pages[2]).substr(0, 13), latin1("3 de 3"));
    EXPECT_FALSE(fs::exists(pages[1]));
}

TEST(ReportModel, ControlsAreNumberedAcrossBandsAndPagesBelongToTheReport) {
    std::string folder;
    {
        rt::Report r(report_decl(), "Reporte:Rpt");
        EXPECT_EQ(r.last_control(), 3);
        EXPECT_EQ(r.control(3)->label, "?Saldo");
        // Bands count from 0, so 1 is the detail band, although the control's own number counts
        // from 1.
        EXPECT_EQ(r.control(3)->band, 1);
        std::string error;
        std::string first = r.new_page(error), second = r.new_page(error);
        ASSERT_FALSE(first.empty()) << error;
        EXPECT_EQ(r.pages(), (std::vector<std::string>{first, second}));
        // Built with the same id as the first report, so separate folders cannot come from the
        // name.
        rt::Report other(report_decl(), "Reporte:Rpt");
        std::string theirs = other.new_page(error);
        EXPECT_NE(fs::path(theirs).parent_path(), fs::path(first).parent_path()) << "each report its own pages";
        // Copied out because the report is gone at the end of this block, and the check after it
        // expects the folder to be gone too.
        folder = fs::path(first).parent_path().string();
        EXPECT_TRUE(fs::exists(folder));
        {
            rt::TargetScope scope(r);
            EXPECT_EQ(rt::current_target(), &r);
        }
        EXPECT_EQ(rt::current_target(), nullptr);
    }
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
