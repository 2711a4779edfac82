// The readers a picker calls: a reading from a terminal device (a pseudo-terminal stands for the
// reader), nothing read, an unreadable document; and the count of a client's group on a day.
#include "outside/datos/readers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/exports/transcript.h"
#include "core/startup/startup.h"
#include "display/headless/headless.h"
#include "outside/classlib/ini_class.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tests/backends_fixture.h"
#include "outside/datos/tests/services_fixture.h"
#include "outside/runtime/errors.h"
#include "testing/pty.h"

namespace {

// The settings file of the run, in a folder of its own.
class Readers : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test programs that run at once from sharing a
    // settings file.
    void SetUp() override {
        ASSERT_FALSE(pty.name().empty());
        dir_ = std::filesystem::temp_directory_path() / ("readers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ini.Init((dir_ / "Ventanas.cfg").string());
        // The manager in use is kept for TearDown: ini is a member and dies with the fixture, so
        // INIMgr must not go on pointing at it.
        previous_ = INIMgr.get();
        INIMgr.set(&ini);
        ini.Update("Lectores", "Espera", rt::Value(std::string("1")));
    }
    void TearDown() override {
        // INIMgr leaves ini first, so nothing reaches the settings through it once it is killed
        // and its folder removed.
        INIMgr.set(previous_);
        ini.Kill();
        std::filesystem::remove_all(dir_);
    }
    // Writes the device under the key and the line's settings under the key plus "_Linea". Leaving
    // out the line writes an empty text, which replaces whatever an earlier call set for the same
    // key.
    void reader(std::string_view key, std::string_view device, std::string_view line = {}) {
        ini.Update("Lectores", key, rt::Value(std::string(device)));
        ini.Update("Lectores", std::string(key) + "_Linea", rt::Value(std::string(line)));
    }
    // The messages a call showed, the call run on the headless display.
    template <typename F>
    std::vector<std::string> shown(F call) {
        std::string error;
        auto steps = headless::parse_script("", error);
        // Made before the display and read after it is gone, so that the messages of the whole
        // call are in it, up to the display's finish. Events of other kinds are dropped, and an
        // empty answer means that no message box was shown.
        core::Transcript transcript;
        {
            headless::HeadlessDisplay display(std::move(*steps));
            call();
            EXPECT_EQ(display.finish(), "");
        }
        std::vector<std::string> out;
        for (const core::Json& e : transcript.events())
            if (e["kind"] == "message") out.push_back(e["text"]);
        return out;
    }

    Pty pty;
    classlib::INIClass ini;

private:
    std::filesystem::path dir_;
    classlib::INIClass* previous_ = nullptr;
};

// The spaces around a number and the line's end are dropped, and a long reading is cut: of the 40
// digits in the last case the first 30 are kept.
TEST_F(Readers, ACredentialReaderGivesItsNumberAsText) {
    const struct {
        const char* key;
        const char* line;      // empty: a keyboard-wedge reader, the terminal left as it is
        const char* sent;
        std::string expected;
    } cases[] = {
        {"Credencial", "9600,N,8,1", "000123\r\n", "000123"},
        {"Credencial", "", "  000123\r", "000123"},
        {"Chip", "9600,N,8,1", "04A1B2C3D4\r\nOTRA\r\n", "04A1B2C3D4"},   // one reading, not the next
        {"Chip", "", "1234567890123456789012345678901234567890\n", "123456789012345678901234567890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.line);
        // Each case has its own terminal, so that text left unread, such as the second line
        // "OTRA", can't be taken for the next case's reading.
        Pty reading;
        reader(c.key, reading.name(), c.line);
        // Sent before the call, because the reading runs on this same thread, which can't send
        // anything while it waits.
        reading.send(c.sent);
        std::string got;
        EXPECT_EQ(shown([&] { got = std::string(c.key) == "Chip" ? CRENDECIAL_MIFARE_BUSCAR() : CREDENCIAL_LEER(); }),
                  std::vector<std::string>{});
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Readers, AReaderThatSendsNothingGivesNothingAndOneThatCannotOpenIsTold) {
    reader("Credencial", pty.name(), "9600,N,8,1");
    // Starts as "antes" so that an empty text afterwards proves the call answered with one, and
    // didn't just leave the variable alone.
    std::string got = "antes";
    // A reader that opens but stays silent is no error: the answer is empty and no message
    // appears. The devices below can't be used as a reader, and each of them gives exactly one
    // message.
    EXPECT_EQ(shown([&] { got = CREDENCIAL_LEER(); }), std::vector<std::string>{});
    EXPECT_EQ(got, "");

    const std::string plain_file = (std::filesystem::temp_directory_path() / "readers-not-a-terminal").string();
    // A path that doesn't exist, a regular file and no device at all. The regular file holds a
    // readable number, to show that its content isn't taken when it is no terminal.
    for (const std::string& device : {std::string("/dev/moltra-no-such-reader"), plain_file, std::string()}) {
        SCOPED_TRACE(device);
        if (device == plain_file) std::ofstream(plain_file) << "000123\n";
        reader("Chip", device);
        got = "antes";
        auto boxes = shown([&] { got = CRENDECIAL_MIFARE_BUSCAR(); });
        EXPECT_EQ(got, "");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].starts_with("No se pudo leer el chip de la credencial")) << boxes[0];
    }
    std::filesystem::remove(plain_file);
}

// The two good cases have different layouts, split by "@". In the first the number is the fifth
// field; in the second, which opens with "@", it is the second field and has trailing spaces to
// drop. An answer of 0 means that the number was written.
TEST_F(Readers, TheDocumentReaderWritesTheNumberOnlyWhenTheCodeReads) {
    const struct {
        const char* sent;
        int answer;
        double number;
        std::size_t boxes;
    } cases[] = {
        {"00123456789@GARCIA@JUAN CARLOS@M@12345678@A@15/05/1980@10/03/2015\r\n", 0, 12345678, 0},
        {"@30111222    @A@1@PEREZ@ANA@ARGENTINA@29/02/2000@F@10/03/2010@00123456789@7025 @10/03/2025\r", 0, 30111222, 0},
        {"00123456789@GARCIA@JUAN@M@12A45678@A@15/05/1980@10/03/2015\r\n", 1, 7, 1},     // a letter in it
        {"00123456789@GARCIA@JUAN@M@123456789012@A@15/05/1980@10/03/2015\r\n", 1, 7, 1}, // beyond 11 digits
        {"", 1, 7, 0},                                                                  // nothing sent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        Pty reading;
        reader("Documento2D", reading.name(), "9600,N,8,1");
        reading.send(c.sent);
        // The 7 stands for a number already in the client's buffer: a failed reading must leave it
        // there.
        CLI.DOC_NRO = 7;
        int answer = -1;
        auto boxes = shown([&] { answer = DOC_LECTOR2D(CLI.DOC_NRO); });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(static_cast<double>(CLI.DOC_NRO), c.number);
        // Both failures answer 1, and the messages tell them apart: a code that was read but has
        // no valid number shows one, while a reader that sent nothing shows none.
        EXPECT_EQ(boxes.size(), c.boxes);
    }
}

// A holder (1), its two referenced clients (2 active, 3 left on 2026-03-10), one added later (4),
// an inactive one without a leaving date (5), and a client of another group (6).
class GroupCount : public ServicesDb {
protected:
    void SetUp() override {
        auto& c = db::thread_connection();
        // Emptied first, so that the expected counts depend on the six rows below alone.
        c.execute("DELETE FROM Clientes");
        const char* rows[] = {
            "(1, 'TITULAR', 1, '2025-01-01 10:00:00', NULL, 0)",
            "(2, 'HIJA', 1, '2025-01-01 10:00:00', NULL, 1)",
            "(3, 'HIJO', 0, '2025-01-01 10:00:00', '2026-03-10 00:00:00', 1)",
            "(4, 'NIETO', 1, '2026-03-05 18:30:00', NULL, 1)",
            "(5, 'SOBRINO', 0, '2025-01-01 10:00:00', NULL, 1)",
            "(6, 'OTRO', 1, '2025-01-01 10:00:00', NULL, 0)",
        };
        for (const char* r : rows)
            c.execute(std::string("INSERT INTO Clientes (Id_Cliente, Razon_Social, Activo, Fecha_Alta, Fecha_Baja, "
                                  "Id_Cliente_Ref) VALUES ") + r);
    }
};
using GroupCountOn = OnBackends<GroupCount>;
INSTANTIATE_TEST_SUITE_P(Backends, GroupCountOn, testing::Bool(), backend_name);

// Adding counts from the start of its day and leaving ends presence on its own day. Client 4,
// added on 2026-03-05 at 18:30, already counts that day: 1, 2, 3 and 4 give 4. On 2026-03-10
// client 3 is gone, which leaves 1, 2 and 4. Client 5 is in none of these counts, as it is
// inactive with no date to say until when it was present.
TEST_P(GroupCountOn, TheGroupCountsTheHolderAndItsReferencedClientsPresentOnTheDay) {
    const struct {
        std::int32_t id, ref;
        rt::Ymd day;
        long expected;
    } cases[] = {
        {1, 0, {2026, 3, 4}, 3},    // holder, 2, 3
        {1, 0, {2026, 3, 5}, 4},    // 4 added that day
        {1, 0, {2026, 3, 10}, 3},   // 3 left that day
        {2, 1, {2026, 3, 10}, 3},   // a member counts its holder's group
        {1, 0, {2024, 12, 31}, 0},  // before anyone was added
        {6, 0, {2026, 3, 10}, 1},
        {0, 0, {2026, 3, 10}, 0},   // no client in the buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.day.day));
        // The function takes only the day as an argument and finds the group from these two buffer
        // fields. A reference of 0 marks a holder; client 2 with reference 1 is counted in the
        // group of client 1.
        CLI.ID_CLIENTE = c.id;
        CLI.ID_CLIENTE_REF = c.ref;
        EXPECT_EQ(FORMULA_CANT_PER(rt::date_of(c.day.year, c.day.month, c.day.day)), c.expected);
    }
    if (GetParam()) return;
    // A count that fails says so, never a group of 0.
    db::thread_connection().execute("ALTER TABLE Clientes RENAME TO Clientes_Fuera");
    // The client is a valid one, so the -1 can only come from the table being out of reach. A
    // count of 0 is a proper answer, as for the empty buffer above, and couldn't signal the
    // failure.
    CLI.ID_CLIENTE = 1;
    EXPECT_EQ(FORMULA_CANT_PER(rt::today()), -1);
    EXPECT_NE(rt::error_code(), 0);
    db::thread_connection().execute("ALTER TABLE Clientes_Fuera RENAME TO Clientes");
}

}  // namespace
