// Client photos: names kept inside their folder, the capture program started without a shell,
// the photo window, and the photo row replaced in one transaction.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clients/photos/photo_routines.h"
#include "clients/photos/photo_window.h"
#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"
#include "outside/datos/tables/clients.h"
#include "outside/kits/image_control.h"
#include "outside/runtime/window.h"

namespace {

namespace fs = std::filesystem;
using clients::photos::safe_photo_name;

// The environment variable wins; otherwise the stub is expected beside the test executable, found
// through /proc/self/exe, so the working directory does not matter but Linux is needed.
std::string capture_stub() {
    if (const char* p = std::getenv("MOLTRA_CAPTURE_STUB")) return p;
    return (fs::read_symlink("/proc/self/exe").parent_path() / "moltra_capture_stub").string();
}

// The whole file as bytes, unchanged by text conversion. A file that cannot be opened gives an
// empty string, not an error.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small JPEG of w × h pixels.
std::string jpeg(int w, int h) {
    kits::RgbImage image;
    image.width = w;
    image.height = h;
    // Three bytes for each pixel, so 8 × 8 takes 192 bytes before encoding.
    image.pixels.assign(static_cast<std::size_t>(w * h * 3), 0x80);
    std::string error;
    return kits::encode_jpeg(image, 80, error);
}

// A JPEG of a few hundred bytes whose header announces 65500 × 65500 pixels (12 GiB decoded).
std::string announcing_a_huge_picture() {
    std::string b = jpeg(8, 8);
    // FF C0 is the marker that opens a baseline JPEG's frame header, where the picture's size is
    // written.
    const std::size_t sof = b.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    // After the marker come two bytes of length and one of precision, so the height starts at sof
    // + 5 and the width at sof + 7. Both are big-endian: FF DC is 255 × 256 + 220 = 65500. The
    // picture data stays that of 8 × 8 pixels.
    for (std::size_t at : {sof + 5, sof + 7}) b[at] = '\xFF', b[at + 1] = '\xDC';
    return b;
}

// "..jpg" has a dot before its ending, so it is the rule against ".." that refuses it and not the
// rule against an empty name; "40.png" shows that the ending is required.
TEST(PhotoNames, StayInsideTheirFolder) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"40.jpg", true},
        {"DNI 20123456 1.jpg", true},
        {"O'Brien \"x\"; rm -rf ~.jpg", true},   // odd but harmless: it is one argument, never a command
        {".jpg", false},                         // an empty file number
        {"../40.jpg", false},
        {"..jpg", false},
        {"a/b.jpg", false},
        {"a\\b.jpg", false},
        {"x\n.jpg", false},
        {"40.png", false},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_photo_name(c.name), c.safe) << c.name;
}

// The zoom is the smaller of the two ratios of space to picture. For 200 × 200 and a picture of
// 400 × 300 they are 0.5 and 0.67, so 0.5 is taken and the width sets the limit. A picture without
// size gives 0 instead of a division by zero.
TEST(PhotoFit, TheWholePictureAtTheLargestScale) {
    EXPECT_FLOAT_EQ(kits::fit_zoom(200, 200, 400, 300), 0.5f);
    EXPECT_FLOAT_EQ(kits::fit_zoom(200, 300, 100, 100), 2.0f);
    EXPECT_FLOAT_EQ(kits::fit_zoom(200, 100, 400, 200), 0.5f);
    EXPECT_FLOAT_EQ(kits::fit_zoom(200, 100, 0, 0), 0.0f);
}

TEST(PhotoSize, APictureAnnouncingTooManyPixelsIsRefusedAfterItsHeader) {
    kits::RgbImage image;
    std::string error;
    EXPECT_FALSE(kits::decode_jpeg(announcing_a_huge_picture(), image, error));
    // The size is still reported on refusal, because the message to the user quotes it; the pixel
    // buffer must stay empty, which shows that nothing was allocated for it.
    EXPECT_EQ(image.width, 65500);
    EXPECT_EQ(image.height, 65500);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_NE(error.find("65500 x 65500"), std::string::npos) << error;
    kits::CFIImageControlClass control;
    EXPECT_EQ(control.LoadBlob(announcing_a_huge_picture()), 0);
    EXPECT_EQ(control.Oversized().width, 65500);
    EXPECT_FALSE(control.HasImage());
    // A picture that loads also clears the size kept from the refused one, so an old refusal
    // cannot be reported for a new photo.
    EXPECT_EQ(control.LoadBlob(jpeg(8, 8)), 1);
    EXPECT_EQ(control.Oversized().width, 0);
}

// Each test gets its own folders, the clients 40 and 41 and a stub as capture program, which
// writes its arguments to a log. The tests then drive the real window by script and look at the
// files, the rows, the messages and that log.
class Photos : public ClientsTest {
protected:
    fs::path shared, local, log;

    void SetUp() override {
        // The base class goes first: the folders below are made inside the directory of the
        // database it sets up.
        ClientsTest::SetUp();
        const fs::path dir = db.dir();
        shared = dir / "fotos";
        local = dir / "fotos_local";
        log = dir / "captura.log";
        fs::create_directories(shared);
        // The local folder exists from the start but is not configured until a test passes it to
        // parameters().
        fs::create_directories(local);
        ::setenv("CAPTURE_LOG", log.c_str(), 1);
        ini.Update("Fotos", "Programa", capture_stub());
        // Rule 0 names the photo after the client number, so client 40 has "40.jpg" unless a test
        // changes the rule.
        parameters("0", shared.string(), "", "0");
        // Both clients start with an empty FOTO, so no record claims a file yet.
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, LEGAJO, ID_TIPO_DOC, DOC_NRO, FOTO) VALUES "
                "(40, 'Paz, Tomás', 'L-40', 'DNI', 20123456, ''), (41, 'Otro', 'L-41', '', 0, '')");
    }
    void TearDown() override {
        ::unsetenv("CAPTURE_LOG");
        // The variable belongs to the whole process and would reach later tests, so it is removed
        // before the base class cleans up.
        ClientsTest::TearDown();
    }
    static void parameters(const std::string& rule, const std::string& dir, const std::string& dir_local,
                           const std::string& base) {
        // The first element spells out std::pair and the other braces take their type from it. A
        // failed ASSERT_EQ leaves this helper but not the test that called it.
        for (const auto& [name, value] : {std::pair{"Cli_Foto_Formato", rule}, {"Cli_Fotos_Dir", dir},
                                          {"Cli_Fotos_Dir_Loc", dir_local}, {"Cli_Fotos_Base", base}})
            ASSERT_EQ(core::set_parameter(name, value), "");
    }
    // One argument on each line. A missing log gives an empty list, which the tests read as the
    // program not having been started.
    std::vector<std::string> program_arguments() {
        std::vector<std::string> out;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string stored_photo(int client = 40) {
        const auto row = db.connection().first_row("SELECT FOTO FROM Clientes_Fotos WHERE ID_CLIENTE = ? AND NRO = 1",
                                                   {std::int64_t{client}});
        // "(none)" tells a missing row from a row whose photo is empty.
        return row.empty() ? std::string("(none)") : row[0].text();
    }
    // Opens a new window for the client and plays the script on it; the scripts here all end with
    // ?CANCELBUTTON, the window's close button.
    static scripted::Outcome photo_window(std::string_view script, int client = 40) {
        return scripted::run(0, script, [client] { Cliente_Foto(client); });
    }
};

TEST_F(Photos, TakingAPhotoFillsEveryFolderShowsItFittedAndStoresItInTheDatabase) {
    parameters("0", shared.string(), local.string(), "0");
    const auto r = photo_window("snapshot\npress ?TOMARFOTO\nsnapshot\npress ?CANCELBUTTON\n");
    ASSERT_EQ(r.failure, "");
    const auto shots = scripted::of_kind(r.events, "snapshot");
    EXPECT_EQ(scripted::control(shots[0], "?IMAGE1")["hidden"], false);   // no photo yet
    // The program gets one full path for each folder, the shared one first.
    EXPECT_EQ(program_arguments(), (std::vector<std::string>{(shared / "40.jpg").string(), (local / "40.jpg").string()}));
    const auto& picture = scripted::control(shots[1], "?IMAGECTRL");
    EXPECT_EQ(picture["picture_size"], core::Json::array({400, 300}));
    // The script's window has two pixels to a unit, so the space is 584 × 288. The ratios are 584
    // / 400 = 1.46 and 288 / 300 = 0.96, and the height decides: zoom 0.96.
    EXPECT_FLOAT_EQ(picture["zoom"].get<float>(), kits::fit_zoom(292 * 2, 144 * 2, 400, 300));
    EXPECT_EQ(scripted::control(shots[1], "?IMAGE1")["hidden"], true);
    // The path is set in the record in memory and shows in the entry, while the table keeps its
    // empty value, as checked below.
    EXPECT_EQ(scripted::control(shots[1], "?CLI:FOTO")["text"], (shared / "40.jpg").string());
    // The window's capture stores the row even when photos are not kept in the database.
    EXPECT_EQ(stored_photo(), read(shared / "40.jpg"));
    EXPECT_EQ(db.connection().first_row("SELECT FOTO FROM Clientes WHERE ID_CLIENTE = 40")[0].text(), "");   // never written
}

// Rule 2 takes the name from LEGAJO, the one field each case changes.
TEST_F(Photos, HostileFileNumbersNeverLeaveTheFolderNorReachAShell) {
    parameters("2", shared.string(), "", "0");
    const struct {
        const char* legajo;
        bool captured;
    } cases[] = {
        {"../../fuera", false},
        {"sub/dir", false},
        {"", false},
        {"O'Brien \"x\"; touch pwned", true},
    };
    for (const auto& c : cases) {
        // A log left by the case before would look like a start of the program in this one.
        fs::remove(log);
        execute("UPDATE Clientes SET LEGAJO = ? WHERE ID_CLIENTE = 40", {std::string(c.legajo)});
        const auto r = photo_window("press ?TOMARFOTO\npress ?CANCELBUTTON\n");
        ASSERT_EQ(r.failure, "") << c.legajo;
        if (c.captured) {
            const std::string file = (shared / (std::string(c.legajo) + ".jpg")).string();
            // Blanks, quotes and the semicolon all arrive inside a single argument.
            EXPECT_EQ(program_arguments(), std::vector<std::string>{file});
            EXPECT_TRUE(fs::exists(file));
            // A shell would have split the name at the semicolon and made this file in the working
            // directory.
            EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
        } else {
            EXPECT_TRUE(program_arguments().empty()) << c.legajo;
            // rfind with position 0 tests for a beginning; the text after the colon is left open.
            EXPECT_EQ(messages(r).front().rfind("El nombre de la foto no es válido: ", 0), 0u) << c.legajo;
        }
    }
    // From the shared folder "../../fuera" leads to the parent of the database's directory, so
    // that is where a stray file would be.
    EXPECT_FALSE(fs::exists(shared.parent_path().parent_path() / "fuera.jpg"));
}

// Under rule 2 client 40's photo is "L-40.jpg", and the record of client 41 is made to name that
// very file. The refusal must come before the capture program starts, since the program would
// overwrite the file.
TEST_F(Photos, AnotherClientsPhotoFileIsNeverReplaced) {
    parameters("2", shared.string(), "", "0");
    const fs::path theirs = shared / "L-40.jpg";
    std::ofstream(theirs, std::ios::binary) << jpeg(10, 10);
    const std::string before = read(theirs);
    execute("UPDATE Clientes SET FOTO = ? WHERE ID_CLIENTE = 41", {theirs.string()});
    const auto r = photo_window("press ?TOMARFOTO\npress ?CANCELBUTTON\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(program_arguments().empty());
    EXPECT_EQ(messages(r).back(), "La foto \"" + theirs.string() + "\" es de otro cliente.");
    EXPECT_EQ(read(theirs), before);
}

TEST_F(Photos, AFailedStoreKeepsThePhotoTheClientHad) {
    execute("INSERT INTO Clientes_Fotos (ID_CLIENTE, NRO, FOTO) VALUES (40, 1, ?)", {db::Blob{'O', 'L', 'D'}});
    // Inserts are refused but deletes are not, so the old row could be removed before the new one
    // fails. "OLD" survives because both steps are in one transaction.
    db.refuse_writes("BEFORE INSERT ON Clientes_Fotos", "disco lleno");
    const auto r = photo_window("press ?TOMARFOTO\npress ?CANCELBUTTON\n");
    ASSERT_EQ(r.failure, "");
    ASSERT_FALSE(messages(r).empty());
    EXPECT_EQ(messages(r).back().rfind("Error al cargar la foto en la base.", 0), 0u) << messages(r).back();
    EXPECT_EQ(stored_photo(), "OLD");
}

// The photo is in the row and neither folder has a file. Opening the window is enough to write
// both copies, and the 100 × 80 size shows that the picture comes from the row and not from the
// stub, whose pictures are 400 × 300.
TEST_F(Photos, ADatabasePhotoFillsTheMissingFolderFilesWhenTheWindowOpens) {
    parameters("0", shared.string(), local.string(), "1");
    const std::string picture = jpeg(100, 80);
    execute("INSERT INTO Clientes_Fotos (ID_CLIENTE, NRO, FOTO) VALUES (40, 1, ?)",
            {db::Blob(picture.begin(), picture.end())});
    const auto r = photo_window("snapshot\npress ?CANCELBUTTON\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_TRUE(fs::exists(shared / "40.jpg"));
    EXPECT_TRUE(fs::exists(local / "40.jpg"));
    EXPECT_EQ(shown(r, "?IMAGECTRL")["picture_size"], core::Json::array({100, 80}));
    EXPECT_TRUE(program_arguments().empty());
}

TEST_F(Photos, WithoutFoldersTheWindowRefusesToCapture) {
    parameters("0", "", "", "0");
    const auto r = photo_window("press ?TOMARFOTO\npress ?CANCELBUTTON\n");
    ASSERT_EQ(r.failure, "");
    // Comparing the full list also proves that no second message follows.
    EXPECT_EQ(messages(r), std::vector<std::string>{"Debe configurar los parámetros de la carpeta para la toma de fotos."});
    EXPECT_TRUE(program_arguments().empty());
}

// A link standing as the photo file, dangling or to a file outside the folders: no routine writes
// through it, and nothing outside the folder is made or changed.
TEST_F(Photos, APhotoFileThatIsALinkIsNeverFollowed) {
    // With the database in use the row's photo is due to be written to the folder, which is what
    // brings the routines to the link.
    parameters("0", shared.string(), "", "1");
    const std::string picture = jpeg(20, 10);
    execute("INSERT INTO Clientes_Fotos (ID_CLIENTE, NRO, FOTO) VALUES (40, 1, ?)",
            {db::Blob(picture.begin(), picture.end())});
    const fs::path elsewhere = fs::path(db.dir()) / "fuera" / "victima.jpg", link = shared / "40.jpg";
    fs::create_directories(elsewhere.parent_path());
    // The form's routines need no more than a picture control, so this window has nothing else.
    rt::WindowDecl decl{.label = "T", .title = "t", .icon = {}, .controls = {rt::control(rt::ctl::Image, "?FOTOIMAGE").at(0, 0, 100, 100)}};
    const struct {
        const char* name;
        bool existing;     // the link points at a file that is there
        bool form;
    } cases[] = {
        {"dangling, photo window", false, false},
        {"existing, photo window", true, false},
        {"dangling, form", false, true},
        {"existing, form", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(elsewhere);
        // Removing a link takes away the link itself and not the file it points at, which is why
        // both are removed separately to start each case afresh.
        fs::remove(link);
        if (c.existing) std::ofstream(elsewhere) << "NO TOCAR";
        fs::create_symlink(elsewhere, link);
        scripted::Outcome r;
        if (c.form) {
            // No frame runs here, so the test does its work: it reads the client, binds the
            // picture and opens the photo table around the call.
            fetch_client(40);
            r = scripted::run(0, "", [&] {
                rt::Window w(decl, "test");
                clients::photos::PhotoRoutines form(clients::photos::Place::Form, w, "?FOTOIMAGE");
                ASSERT_TRUE(form.attach());
                ASSERT_EQ(Access_CLIENTES_FOTOS.Open(), 0);
                form.LeerFoto(2);   // the database's photo replaces the folder's file
                Access_CLIENTES_FOTOS.Close();
            });
        } else {
            r = photo_window("press ?CANCELBUTTON\n");
        }
        ASSERT_EQ(r.failure, "");
        const auto boxes = messages(r);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("No se pudo guardar la foto en la carpeta.|Foto: " + link.string() + "|Error: 5 ", 0), 0u) << boxes[0];
        // The link must still be there: replacing it with a plain file would count as a failure
        // too.
        EXPECT_TRUE(fs::is_symlink(link));
        // symlink_status does not follow links, so anything at all at the target's place would be
        // noticed.
        if (c.existing) EXPECT_EQ(read(elsewhere), "NO TOCAR");
        else EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere)));
    }
    // The capture program would write through the link: it is not started.
    const auto r = photo_window("press ?TOMARFOTO\npress ?CANCELBUTTON\n");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(messages(r).back(), "La foto \"" + link.string() + "\" no es un archivo común.");
    EXPECT_TRUE(program_arguments().empty());
    // The loop's last case left the link pointing at an existing file, so its text can be compared
    // here.
    EXPECT_EQ(read(elsewhere), "NO TOCAR");
}

// The row and the file hold the same picture, and Cli_Fotos_Base decides which is read; the
// message names a path just when the picture came from the file.
TEST_F(Photos, APictureAnnouncingTooManyPixelsShowsThePlaceholderAndSaysSo) {
    const std::string huge = announcing_a_huge_picture();
    const std::string file = (shared / "40.jpg").string();
    std::ofstream(file, std::ios::binary) << huge;
    const struct {
        const char* base;     // "Cli_Fotos_Base": the photo from the row or from the file
        std::string message;
    } cases[] = {
        {"1", "La foto es demasiado grande para mostrarla: 65500 x 65500 píxeles."},
        {"0", "La foto es demasiado grande para mostrarla: 65500 x 65500 píxeles.|Foto: " + file},
    };
    execute("INSERT INTO Clientes_Fotos (ID_CLIENTE, NRO, FOTO) VALUES (40, 1, ?)", {db::Blob(huge.begin(), huge.end())});
    execute("UPDATE Clientes SET FOTO = ? WHERE ID_CLIENTE = 40", {file});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        parameters("0", shared.string(), "", c.base);
        const auto r = photo_window("snapshot\npress ?CANCELBUTTON\n");
        ASSERT_EQ(r.failure, "");
        ASSERT_FALSE(messages(r).empty());
        EXPECT_EQ(messages(r).front(), c.message);
        EXPECT_EQ(shown(r, "?IMAGE1")["hidden"], false);
        EXPECT_EQ(shown(r, "?IMAGECTRL")["picture_bytes"], 0);
        // A picture that cannot be shown is still the client's photo and stays on disk as it was.
        EXPECT_EQ(read(file), huge);
    }
}

// The form's routines on a window of their own: an unreachable file keeps its path in the record,
// and only the client's own photo file counts as its own.
TEST_F(Photos, TheFormKeepsAPathWhoseFileIsGoneAndKnowsItsOwnFile) {
    rt::WindowDecl decl{.label = "T", .title = "t", .icon = {}, .controls = {rt::control(rt::ctl::Image, "?FOTOIMAGE").at(0, 0, 100, 100)}};
    // This window is built but never run; the routines are called on it directly.
    rt::Window w(decl, "test");
    clients::photos::PhotoRoutines form(clients::photos::Place::Form, w, "?FOTOIMAGE");
    ASSERT_TRUE(form.attach());
    CLI.clear();
    CLI.ID_CLIENTE = 40;
    CLI.FOTO = (shared / "ido.jpg").string();
    form.MostrarFoto();
    EXPECT_EQ(std::string(rt::clip(std::string_view(CLI.FOTO))), (shared / "ido.jpg").string());
    EXPECT_FALSE(form.FotoImage.HasImage());

    std::ofstream(shared / "40.jpg", std::ios::binary) << jpeg(8, 8);
    std::ofstream(shared / "41.jpg", std::ios::binary) << jpeg(8, 8);
    EXPECT_TRUE(form.own_photo_file((shared / "40.jpg").string()));
    fs::create_directories(shared / "sub");
    // The path goes through "sub" and back, so it is spelled differently but leads to the same
    // file; "sub" is made first so that the path exists.
    EXPECT_TRUE(form.own_photo_file((shared / "sub" / ".." / "40.jpg").string()));
    // Being in the photo folder is not enough: the name is that of client 41, while the record in
    // memory is client 40.
    EXPECT_FALSE(form.own_photo_file((shared / "41.jpg").string()));
    EXPECT_FALSE(form.own_photo_file("/etc/passwd"));
}

}  // namespace
