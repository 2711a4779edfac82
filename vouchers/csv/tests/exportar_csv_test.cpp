// The CSV writer: what a spreadsheet (here Python's csv module) reads back from its files, and
// that a file that could not be written whole never stands under its name.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "reference/families/tests/scripted_run.h"
#include "vouchers/csv/exportar_csv.h"
#include "vouchers/csv/tests/csv_read_back.h"

namespace {

namespace fs = std::filesystem;
using csv_test::bytes_of;
using csv_test::read_back;
using csv_test::Rows;

// Every test gets a new directory of its own, so files() can be compared with the exact list it
// should leave, private files included.
class CsvWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp overwrites the X's with the name it made.
        char pattern[] = "/tmp/moltra_csv_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::vector<std::string> files() const {
        // The iterator gives no fixed order, which does not matter to the callers here: they
        // expect one name or none.
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        return out;
    }

    fs::path dir_;
};

TEST_F(CsvWriter, EveryHostileTextCellReadsBackAsWrittenAndFormulasAsText) {
    // Longer than the writer's 65536-byte threshold, so this cell's line triggers a flush by
    // itself.
    const std::string long_text(100000, 'x');
    const struct {
        std::string value;
        std::string read;   // what the spreadsheet shows
    } cases[] = {
        {"uno;dos", "uno;dos"},
        {"dijo \"hola\"", "dijo \"hola\""},
        {"línea\runo", "línea\runo"},
        {"línea\nuno", "línea\nuno"},
        {"a\r\nb", "a\r\nb"},
        {"=SUMA(A1:A9)", "'=SUMA(A1:A9)"},
        {"+54 11", "'+54 11"},
        {"-2+3", "'-2+3"},
        {"@cmd", "'@cmd"},
        {"\tcampo", "'\tcampo"},
        {"\rcampo", "'\rcampo"},
        {long_text, long_text},   // written whole: nothing is cut
        {"Ñandú, acción, pingüino", "Ñandú, acción, pingüino"},
        {"con blancos al final   ", "con blancos al final"},
        {"", ""},
    };
    // The columns read both by reference at each WriteLine, so assigning value in the loop is what
    // changes the row. The fixed second cell would turn up in the wrong place if the first one
    // broke its quoting.
    std::string value, after = "después";
    vouchers::ExportarCsv w;
    ASSERT_EQ(w.Init(path("hostil.csv"), ";", "", "\"", "", 1, 1), 0) << w.error();
    w.AddColumn([&] { return rt::Value(value); }, "Texto", 'T');
    w.AddColumn([&] { return rt::Value(after); }, "Después", 'T');
    for (const auto& c : cases) {
        value = c.value;
        ASSERT_EQ(w.WriteLine(), 0) << w.error();
    }
    ASSERT_EQ(w.Close(), 0) << w.error();
    const Rows rows = read_back(path("hostil.csv"));
    // The extra row is the header, so case i is read back as rows[i + 1]. A line break that
    // escaped its quotes would split a row and raise the count.
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Texto", "Después"}));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value.substr(0, 30));
        EXPECT_EQ(rows[i + 1], (std::vector<std::string>{cases[i].read, "después"})) << "an empty first cell shifts nothing";
    }
    EXPECT_EQ(files(), std::vector<std::string>{"hostil.csv"}) << "no private file is left beside it";
}

TEST_F(CsvWriter, NumbersAndDatesKeepTheirPicturesAndBareCellsAreQuotedOnlyWhenTheyMustBe) {
    // Pictures are padded to 20 characters: 1.234,5000 has 10 and gets 10 blanks, 1.234.567,1235
    // has 14 and gets 6, and the 28 characters of the 18-digit number stay as they are.
    const struct {
        rt::Value value;
        char type;
        const char* line_cell;   // as the line carries it
    } cases[] = {
        {rt::Value(*rt::Decimal::parse("1234.5")), 'N', "          1.234,5000"},
        {rt::Value(-7), 'N', "             -7,0000"},
        {rt::Value(123), 'N', "            123,0000"},
        {rt::Value(*rt::Decimal::parse("1234567.12345")), 'N', "      1.234.567,1235"},
        {rt::Value(*rt::Decimal::parse("123456789012345678.5")), 'N', "123.456.789.012.345.678,5000"},   // whole, not "#"
        {rt::Value("12,5 kg"), 'N', "12,5 kg"},   // no number: as it is
        {rt::Value("=1+1"), 'N', "'=1+1"},
        {rt::Value(static_cast<long long>(rt::date_of(2024, 3, 5))), 'D', "05/03/2024"},
        {rt::Value(0), 'D', ""},
        {rt::Value("sin fecha"), 'D', "sin fecha"},
        {rt::Value("a;b"), 'T', "\"a;b\""},   // no text delimiter: quoted because it must
        {rt::Value("llano"), 'T', "llano"},
    };
    vouchers::ExportarCsv w;
    ASSERT_EQ(w.Init(path("numeros.csv"), ";", "", "", "", 1, 0), 0);
    for (const auto& c : cases) EXPECT_EQ(w.cell(c.value, c.type, false), c.line_cell) << c.value.text();
    // A delimited number keeps its padding inside the quotes.
    EXPECT_EQ(w.cell(rt::Value(-7), 'N', true), "\"             -7,0000\"");
    w.AddColumn([] { return rt::Value(std::string()); }, "Vacía", 'T');
    w.AddColumn([] { return rt::Value(-7); }, "Número", 'N');
    w.AddColumn([] { return rt::Value(0); }, "Fecha", 'D');
    w.AddColumn([] { return rt::Value("fin"); }, "Texto", 'T');
    ASSERT_EQ(w.WriteLine(), 0);
    ASSERT_EQ(w.Close(), 0);
    // Cell by cell: an empty text, -7,0000 after 13 blanks, an empty date for 0, and the last
    // text, all bare because no delimiter was given and none of them needs quotes.
    EXPECT_EQ(bytes_of(path("numeros.csv")), ";             -7,0000;;fin\r\n") << "no header line was asked for";
}

TEST_F(CsvWriter, TheOldFileGoesAtInitAndAFileWithoutLinesIsLeftEmpty) {
    // The unnamed stream is destroyed, and so closed, at the end of the statement; the text is in
    // the file before Init runs.
    std::ofstream(path("Cbte.csv")) << "viejo\r\n";
    vouchers::ExportarCsv w;
    ASSERT_EQ(w.Init(path("Cbte.csv"), ";", "", "\"", "", 1, 1), 0);
    EXPECT_FALSE(fs::exists(path("Cbte.csv"))) << "deleted when the writer opens";
    w.AddColumn([] { return rt::Value(1); }, "Transaccion", 'N');
    // The header waits for the first WriteLine, which did not come, so an empty private file takes
    // the name.
    ASSERT_EQ(w.Close(), 0);
    EXPECT_EQ(bytes_of(path("Cbte.csv")), "") << "no line, no header line";

    // Kept, the old lines come first and the new ones follow them.
    ASSERT_EQ(w.Init(path("Cbte.csv"), ";", "", "\"", "", 1, 1), 0);
    w.AddColumn([] { return rt::Value("a"); }, "Letra", 'T');
    ASSERT_EQ(w.WriteLine(), 0);
    ASSERT_EQ(w.Close(), 0);
    // Both flags are 0: the earlier file is read in first, and asking for a header would put a
    // second one between "a" and "b".
    ASSERT_EQ(w.Init(path("Cbte.csv"), ";", "", "\"", "", 0, 0), 0);
    w.AddColumn([] { return rt::Value("b"); }, "Letra", 'T');
    ASSERT_EQ(w.WriteLine(), 0);
    ASSERT_EQ(w.Close(), 0);
    EXPECT_EQ(bytes_of(path("Cbte.csv")), "\"Letra\"\r\n\"a\"\r\n\"b\"\r\n");
}

TEST_F(CsvWriter, AFailureHalfWayLeavesNoFileUnderTheNameAndNoPrivateFile) {
    std::ofstream(path("Cbte.csv")) << "viejo\r\n";
    vouchers::ExportarCsv w;
    ASSERT_EQ(w.Init(path("Cbte.csv"), ";", "", "\"", "", 1, 1), 0);
    const std::string text(1000, 'z');
    w.AddColumn([&] { return rt::Value(text); }, "Texto", 'T');
    // The disk fills after 256 KB: a file may grow no further (the signal is ignored so that
    // the write fails instead).
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previous_signal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowering the soft limit alone allows it to be raised again without privileges.
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int failed_at = 0;
    for (int i = 1; i <= 1000 && failed_at == 0; ++i)
        if (w.WriteLine() != 0) failed_at = i;
    // Close runs while the limit still holds. Limit and signal belong to the whole process, so
    // they are put back before the results are checked.
    const int closed = w.Close();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previous_signal);
    EXPECT_GT(failed_at, 200);
    EXPECT_NE(closed, 0);
    EXPECT_NE(w.error().find(path("Cbte.csv")), std::string::npos) << w.error();
    EXPECT_TRUE(files().empty()) << "neither a part of the file under its name nor the private file";
    // The error code outlives Close, so the same failure is answered again.
    EXPECT_NE(w.WriteLine(), 0) << "a closed writer writes nothing";
}

TEST_F(CsvWriter, AFolderThatCannotBeWrittenIsToldAtInit) {
    vouchers::ExportarCsv w;
    // Deleting the old file passes, since a missing folder also gives ENOENT; the error comes from
    // creating the private file, because Init makes no folders.
    EXPECT_NE(w.Init(path("no/hay/Cbte.csv"), ";", "", "\"", "", 1, 1), 0);
    EXPECT_NE(w.error().find("no/hay/Cbte.csv"), std::string::npos) << w.error();
    EXPECT_NE(w.WriteLine(), 0);
    // No descriptor was opened, so Close just repeats the error from Init.
    EXPECT_NE(w.Close(), 0);
}

TEST_F(CsvWriter, TheOwnersNameLandsInTheTemporaryFolderAndStaysInside) {
    const char* previous = std::getenv("TMPDIR");
    // Copied because the pointer from getenv may go stale once setenv changes the variable.
    const std::string saved = previous ? previous : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    const std::string cbte = vouchers::export_file_name(".\\Cbte.csv");
    const std::string outside = vouchers::export_file_name(".\\..\\..\\etc/x.csv");
    if (previous) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_EQ(cbte, (dir_ / "Tavolant" / "Cbte.csv").string());
    EXPECT_EQ(outside, (dir_ / "Tavolant" / "x.csv").string());
    // export_file_name makes the folder itself, before any writer opens a file there.
    EXPECT_TRUE(fs::is_directory(dir_ / "Tavolant"));
}

TEST_F(CsvWriter, TheClosingQuestionOpensTheFileOrItsFolderWithTheDesktopsOpener) {
    std::ofstream(path("Cbte.csv")) << "x\r\n";
    const struct {
        const char* answer;
        std::string address;   // empty: nothing opened
    } cases[] = {
        {"Abrir Archivo", "file://" + path("Cbte.csv")},
        {"Mostrar en Carpeta", "file://" + dir_.string()},
        {"Cancelar", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const scripted::Outcome r = scripted::run(0, std::string("answer \"") + c.answer + "\"",
                                                  [this] { vouchers::ask_to_open_export(path("Cbte.csv")); });
        ASSERT_EQ(r.failure, "");
        const auto boxes = scripted::of_kind(r.events, "message");
        // A failed opening would add a second box, so a single one also shows that no failure was
        // told.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["text"], "¿Abrir el archivo?|||Archivo Generado: Cbte.csv|Carpeta Destino: " + dir_.string() + "/||");
        EXPECT_EQ(boxes[0]["caption"], "Apertura de Archivo");
        const auto opened = scripted::of_kind(r.events, "open_address");
        if (c.address.empty()) EXPECT_TRUE(opened.empty());
        else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0]["address"], c.address);
        }
    }
}

}  // namespace
