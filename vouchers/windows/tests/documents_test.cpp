// Cbtes_Doc and Tab_Adjuntos_Tipos:Elegir: the documents a voucher carries, loaded from files and
// copied out for viewing into a private folder of the window's own.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/services/parameters.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/globals.h"
#include "vouchers/tests/vouchers_fixture.h"
#include "vouchers/windows/document_copies.h"
#include "vouchers/windows/windows.h"

namespace {

using scripted::Outcome;
namespace fs = std::filesystem;

// Runs the attachment windows against the fixture's database with TMPDIR pointed at a folder under
// db.dir(), so that the copies made for viewing land where a test can look for them. A test seeds
// rows with document() and files with file(), drives the window through docs() with a script, and
// then checks three things: the rows of CBTES_DOC, the events the script recorded and what is left
// on disk.
class Documents : public VouchersTest {
protected:
    void SetUp() override {
        VouchersTest::SetUp();
        // The value is copied into a string at once because the setenv below may invalidate the
        // pointer getenv returned. An unset variable is kept as nullopt, apart from one set to
        // empty, so that TearDown knows whether to restore or to unset.
        const char* t = std::getenv("TMPDIR");
        saved_tmpdir_ = t ? std::optional<std::string>(t) : std::nullopt;
        // A subfolder of its own keeps the copies apart from the files that file() writes straight
        // into db.dir(), so copies_folders() sees only what was made through TMPDIR.
        tmp_ = fs::path(db.dir()) / "tmp";
        fs::create_directories(tmp_);
        ::setenv("TMPDIR", tmp_.c_str(), 1);
        // An empty parameter selects the default limit of 1024000 bytes, on which the file sizes
        // in the attaching test depend. If this assertion fails, the test body is skipped but
        // TearDown still runs, and by now saved_tmpdir_ is already filled in.
        ASSERT_EQ(core::set_parameter("Adj_Size", ""), "");
        execute("INSERT INTO Cbtes (ID_TRANS, ID_TIPO_CBTE, COMPROBANTE_NRO) VALUES (500, 'FA', 5000), (600, 'FA', 6000)");
    }
    void TearDown() override {
        // The environment belongs to the whole process, so without this step later tests in the
        // same binary would keep the redirected TMPDIR.
        if (saved_tmpdir_) ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        else ::unsetenv("TMPDIR");
        VouchersTest::TearDown();
    }
    // Left without bytes, the row gets a zero-length blob, so a later stored_size() of 0 means
    // that nothing was attached to it.
    void document(std::int32_t id, int item, const char* description, const char* extension = "",
                  const std::string& bytes = {}) {
        execute("INSERT INTO CBTES_DOC (ID_TRANS, ITEM, DESCRIPCION, EXTENSION, DOCUMENTO) VALUES (?, ?, ?, ?, ?)",
                {std::int64_t{id}, std::int64_t{item}, std::string(description), std::string(extension),
                 db::Blob(bytes.begin(), bytes.end())});
    }
    // The stream is a temporary that dies at the end of its statement, so the file is flushed and
    // closed before its path is handed to a script.
    std::string file(const std::string& name, std::size_t size, char fill = 'x') {
        const std::string path = (fs::path(db.dir()) / name).string();
        std::ofstream(path, std::ios::binary) << std::string(size, fill);
        return path;
    }
    // A column name cannot be bound as a parameter, so it is joined into the SQL; pass literals
    // only. The row must exist, since its first column is read straight away.
    std::string stored(const char* column, std::int32_t id, int item) {
        return db.connection()
            .first_row(std::string("SELECT ") + column + " FROM CBTES_DOC WHERE ID_TRANS = ? AND ITEM = ?",
                       {std::int64_t{id}, std::int64_t{item}})[0]
            .text();
    }
    long long stored_size(std::int32_t id, int item) {
        return static_cast<long long>(
            db.connection().first_row("SELECT DOCUMENTO FROM CBTES_DOC WHERE ID_TRANS = ? AND ITEM = ?",
                                      {std::int64_t{id}, std::int64_t{item}})[0].blob().size());
    }
    // The flag goes to the window as no_change while the request goes to the script runner. Both
    // are std::uint8_t, so swapping them at a call still compiles.
    static Outcome docs(std::int32_t id, std::uint8_t flag, std::uint8_t request, std::string_view script) {
        return scripted::run(request, script, [id, flag] { Cbtes_Doc(id, flag); });
    }
    std::vector<std::string> copies_folders() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(tmp_)) out.push_back(e.path().filename().string());
        return out;
    }

    fs::path tmp_;

private:
    std::optional<std::string> saved_tmpdir_;
};

TEST_F(Documents, TheStoredExtensionOnlyNamesACopyWhenItIsAKindOfDocument) {
    const struct {
        const char* file;
        const char* extension;   // as stored
        const char* viewable;    // as a copy's name takes it
    } cases[] = {
        {"scan.jpeg", ".JPEG", ".JPEG"},
        {"/home/ana/Factura.Marzo.pdf", ".PDF", ".PDF"},
        {"sin_extension", "", ""},
        {"termina.", "", ""},
        {"../../etc/passwd", "", ""},
        {"programa.exe", ".EXE", ""},
        {"x.abcdefghijklmnopqrstuvwxyz", ".ABCDEFGHIJKLMNOPQRS", ""},   // cut to 20
    };
    // The second check feeds on the output of the first, as a stored row would.
    // "Factura.Marzo.pdf" is cut at its last dot to ".PDF"; "../../etc/passwd" has dots only in
    // its directories and gives nothing; ".EXE" is stored but may not name a copy. The long one
    // keeps the dot and 19 letters, 20 characters in all, and is then refused.
    for (const auto& c : cases) {
        EXPECT_EQ(vouchers::document_extension(c.file), c.extension) << c.file;
        EXPECT_EQ(vouchers::viewable_extension(vouchers::document_extension(c.file)), c.viewable) << c.file;
    }
    // These values go in without passing through document_extension, as a row filled by other
    // means could hold them. Separators, bare dots and an inner space each give an empty
    // extension, not a repaired one.
    for (const char* stored : {"../../x", ".PDF/../../x", "/etc/passwd", ".pdf/", "..", ". PDF"})
        EXPECT_EQ(vouchers::viewable_extension(stored), "") << stored;
    // Trailing blanks are dropped and the case raised before the extension is judged.
    EXPECT_EQ(vouchers::viewable_extension(".pdf  "), ".PDF");

    const struct {
        const char* parameter;
        std::int64_t limit;
    } limits[] = {{"", 1024000}, {"0", 1024000}, {"abc", 1024000}, {"2.9", 2000}, {"500", 500000}};
    // The whole part of the parameter counts thousands of bytes: "2.9" becomes 2 and then 2000.
    // Empty, zero and non-numeric text fall back to 1024000. The limit follows each new setting at
    // once, with nothing to restart between rounds.
    for (const auto& l : limits) {
        ASSERT_EQ(core::set_parameter("Adj_Size", l.parameter), "");
        EXPECT_EQ(vouchers::document_size_limit(), l.limit) << l.parameter;
    }
}

TEST_F(Documents, CopiesGoToAPrivateFolderUnderNamesOfTheirOwnAndGoWithIt) {
    std::string folder;
    {
        // The inner block sets the lifetime of the copies; the folder's name is kept outside it so
        // that its removal can be checked afterwards.
        vouchers::ViewCopies copies;
        std::string why;
        const std::string first = copies.write(".PDF", "uno", why);
        ASSERT_FALSE(first.empty()) << why;
        folder = copies.folder();
        EXPECT_EQ(fs::path(folder).parent_path(), tmp_);
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask drops the file type bits and leaves the permissions, which must admit the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(first, (fs::path(folder) / "TempDoc-1.PDF").string());
        // The refused extension costs the copy its suffix, not the copy itself, and the numbering
        // goes on to 2.
        const std::string hostile = copies.write("../../x", "dos", why);
        EXPECT_EQ(hostile, (fs::path(folder) / "TempDoc-2").string()) << "the stored extension never makes the name";
        // Something in the way of the next name is passed over, never written through.
        const std::string target = file("fuera.txt", 3, 'f');
        // The link sits on exactly the name the third copy would take and points outside the
        // folder. A plain open for writing would follow it and replace the target's contents with
        // "tres".
        fs::create_symlink(target, fs::path(folder) / "TempDoc-3.JPG");
        const std::string third = copies.write(".JPG", "tres", why);
        EXPECT_EQ(third, (fs::path(folder) / "TempDoc-4.JPG").string());
        EXPECT_EQ(std::ifstream(target).rdbuf() != nullptr, true);
        std::string kept;
        std::getline(std::ifstream(target), kept);
        EXPECT_EQ(kept, "fff");
        std::string copied;
        std::getline(std::ifstream(third), copied);
        EXPECT_EQ(copied, "tres");
    }
    EXPECT_FALSE(fs::exists(folder)) << "the copies go with their window";
}

TEST_F(Documents, AttachingKeepsTheSizeLimitAndViewingOpensAPrivateCopy) {
    document(500, 1, "Factura escaneada");
    document(500, 2, "Remito");
    document(600, 1, "de otro comprobante");
    // This is exactly the default limit, and the next file is one byte more, so the pair pins the
    // comparison to "greater than" and not "greater or equal".
    const std::string exact = file("limite.jpeg", 1024000);
    const std::string over = file("grande.pdf", 1024001);
    // The oversized file goes to row 2 and raises a message, which must be answered before the
    // script can go on. The exact one then goes to row 1, which is viewed before closing.
    const Outcome r = docs(500, 0, 0,
                           "snapshot\nselect ?List 2\npress ?ADJUNTAR\nfile \"" + over + "\"\n" + "answer \"OK\"\n" +
                               "select ?List 1\npress ?ADJUNTAR\nfile \"" + exact + "\"\n" +
                               "select ?List 1\npress ?VERDOC\npress ?CLOSE");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(listed(r, 2).front(), ">Factura escaneada|Remito") << "only the voucher's own documents";
    // One message in the whole run also shows that the file of exactly the limit raised none.
    EXPECT_EQ(messages(r), Shots{"El archivo seleccionado no puede superar los 1024000 bytes  de tamaño"});
    EXPECT_EQ(stored_size(500, 2), 0) << "one byte over the limit is refused";
    EXPECT_EQ(stored_size(500, 1), 1024000) << "a file of exactly the limit is taken";
    EXPECT_EQ(stored("EXTENSION", 500, 1), ".JPEG");
    EXPECT_EQ(GLO.ARCHIVOASCII.get(), exact);
    const auto opened = scripted::of_kind(r.events, "open_address");
    ASSERT_EQ(opened.size(), 1u);
    const std::string address = opened[0]["address"];
    // A search anchored at position 0 tests for a prefix. The rest of the folder's name is not
    // fixed, so only the start and the end of the address are checked.
    EXPECT_EQ(address.rfind("file://" + tmp_.string() + "/moltra-documentos-", 0), 0u) << address;
    EXPECT_EQ(address.substr(address.size() - std::string("/TempDoc-1.JPEG").size()), "/TempDoc-1.JPEG");
    EXPECT_TRUE(copies_folders().empty()) << "the copy and its folder went when the window closed";
    EXPECT_FALSE(fs::exists("TempDoc-1.JPEG")) << "nothing in the current folder";
}

TEST_F(Documents, AFileThatCannotBeReadIsToldAndAnEmptyListTakesNothing) {
    document(500, 1, "Factura");
    const std::string real = file("real.pdf", 10);
    // The target is an ordinary readable file of ten bytes, so a refusal can only come from the
    // name being a link.
    fs::create_symlink(real, fs::path(db.dir()) / "enlace.pdf");
    const std::string link = (fs::path(db.dir()) / "enlace.pdf").string();
    const std::string missing = (fs::path(db.dir()) / "no_esta.pdf").string();
    // Three attempts are made: a link, a missing file and a file dialog left with an empty name.
    // The last adds no message and needs no answer, hence the two messages expected below.
    const Outcome r = docs(500, 0, 0,
                           "select ?List 1\npress ?ADJUNTAR\nfile \"" + link + "\"\n" + "answer \"OK\"\n" +
                               "press ?ADJUNTAR\nfile \"" + missing + "\"\nanswer \"OK\"\npress ?ADJUNTAR\nfile \"\"\n" +
                               "press ?CLOSE");
    ASSERT_EQ(r.failure, "");
    const auto shown = messages(r);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind(link + " no fue copiado -  ERRORCODE: ", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1].rfind(missing + " no fue copiado -  ERRORCODE: 2", 0), 0u) << shown[1];
    EXPECT_EQ(stored_size(500, 1), 0);

    // Voucher 600 has no documents, so neither button has a row to work on, although the chosen
    // file itself is readable.
    const Outcome empty = docs(600, 0, 0, "press ?ADJUNTAR\nfile \"" + real + "\"\npress ?VERDOC\npress ?CLOSE");
    ASSERT_EQ(empty.failure, "");
    EXPECT_TRUE(messages(empty).empty());
    // The count covers the whole table; the one row is the document of voucher 500 from the first
    // half.
    EXPECT_EQ(count("CBTES_DOC"), 1) << "nothing written";
    EXPECT_EQ(GLO.ARCHIVOASCII.get(), real) << "the chosen name stays in the global";
    EXPECT_TRUE(scripted::of_kind(empty.events, "open_address").empty());
}

TEST_F(Documents, ViewingOnlyAndNoChangeLeaveJustVerDocumento) {
    document(500, 1, "Factura", ".PDF", "%PDF-1.4");
    const struct {
        std::uint8_t request, flag;
        bool disabled, hidden;
    } cases[] = {{ViewRecord, 0, true, false}, {0, 1, false, true}, {0, 2, false, false}, {0, 0, false, false}};
    // The request disables the editing buttons while the flag hides them, and only a flag of
    // exactly 1 does so: 2 behaves like 0. Viewing must work in all four cases, so each one also
    // opens the stored document once.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.request) + "/" + std::to_string(c.flag));
        const Outcome r = docs(500, c.flag, c.request, "snapshot\nselect ?List 1\npress ?VERDOC\npress ?CLOSE");
        ASSERT_EQ(r.failure, "");
        for (const char* b : {"?INSERT:2", "?CHANGE:2", "?DELETE:2", "?ADJUNTAR"}) {
            EXPECT_EQ(shown(r, b)["disabled"].get<bool>(), c.disabled) << b;
            EXPECT_EQ(shown(r, b)["hidden"].get<bool>(), c.hidden) << b;
        }
        EXPECT_FALSE(shown(r, "?VERDOC")["hidden"].get<bool>());
        EXPECT_EQ(scripted::of_kind(r.events, "open_address").size(), 1u);
    }
}

TEST_F(Documents, ANewRowBelongsToTheVoucherOfTheWindow) {
    // The script types only the item number and the description, never a voucher number. Finding
    // the row under 600 therefore shows that the window supplied it.
    const Outcome r = docs(600, 0, 0,
                           "press ?INSERT:2\ntype ?EIP:1 \"3\"\nkey Tab\nkey Tab\ntype ?EIP:3 \"Contrato firmado\"\n"
                           "key Enter\nsnapshot\npress ?CLOSE");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(stored("DESCRIPCION", 600, 3), "Contrato firmado");
}

TEST_F(Documents, TheTypePickerListsInactiveTypesOnlyByCode) {
    execute("INSERT INTO TAB_ADJUNTOS_TIPOS (ID_TIPO_ADJ, DESCRIPCION, ACTIVO) VALUES ('FAC', 'Factura', 1), "
            "('VIE', 'Viejo', 0), ('REM', 'Remito', 1)");
    // One snapshot is taken on each tab. The types were inserted as FAC, VIE, REM but the third
    // tab shows them in code order, so its third row is VIE, the inactive type that the other two
    // tabs leave out.
    const Outcome r = run(Tab_Adjuntos_Tipos_Elegir, SelectRecord,
                          "snapshot\ntab ?CurrentTab 2\nsnapshot\ntab ?CurrentTab 3\nsnapshot\nselect ?List 3\npress ?Elegir");
    ASSERT_EQ(r.failure, "");
    const Shots lists = listed(r, 1);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], ">Factura|Remito");
    EXPECT_EQ(lists[1], ">Factura|Remito");
    EXPECT_EQ(lists[2], ">Factura|Remito|Viejo");
    EXPECT_EQ(GlobalResponse, RequestCompleted);
    // Trailing blanks are clipped so that the comparison does not depend on the width of the
    // field.
    EXPECT_EQ(std::string(rt::clip(std::string_view(TAT.ID_TIPO_ADJ))), "VIE");
}

}  // namespace
