// The serial-port functions against a pseudo-terminal pair: the library holds the terminal side,
// the test plays the device on the other.
#include "core/services/serial_port.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testing/pty.h"

namespace {

class SerialPort : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.name().empty());
        handle = Com_Abrir(pty.name());
        ASSERT_GE(handle, 0) << Com_TextoError(0, 1);
    }
    void TearDown() override { Com_Cerrar(0, 1); }

    Pty pty;
    long handle = -1;
};

TEST(SerialLineSettings, TextsReadByTheDeviceControlRules) {
    const struct {
        const char* text;
        const char* settings;   // empty: refused
    } cases[] = {
        {"9600,N,8,1", "9600,N,8,1"},
        {"19200,E,7,1   ", "19200,E,7,1"},
        {"115200,o,8,2", "115200,O,8,2"},
        {"2400,M,7,1", "2400,M,7,1"},
        {"1200,S,8,1", "1200,S,8,1"},
        {"300,N,5,1.5", "300,N,5,1.5"},
        {"9600,N,8,1,X", "9600,N,8,1,X"},
        {"9600,N,8,1,p", "9600,N,8,1,P"},
        {"96,N,8,1", "9600,N,8,1"},           // the old two-digit speed
        {"4800, N, 8, 1", "4800,N,8,1"},
        {"", ""},
        {"9600", ""},
        {"9600,N,8", ""},
        {"9601,N,8,1", ""},
        {"9600,Q,8,1", ""},
        {"9600,N,9,1", ""},
        {"9600,N,4,1", ""},
        {"9600,N,8,3", ""},
        {"9600,N,8,1.5", ""},                 // one and a half stop bits go with 5 data bits only
        {"9600,N,5,2", ""},
        {"9600,N,8,1,Z", ""},
        {"9600,N,8,1,X,P", ""},
        {"abc,N,8,1", ""},
        {"-9600,N,8,1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::line_settings(c.text).value_or(""), c.settings);
    }
}

TEST_F(SerialPort, LineSettingsAreAppliedAndReadBack) {
    const struct {
        const char* text;
        const char* read_back;   // empty: not applied, and the line stays at 9600,N,8,1
    } cases[] = {
        {"9600,N,8,1", "9600,N,8,1"},
        {"115200,N,8,2   ", "115200,N,8,2"},
        {"96,N,8,1", "9600,N,8,1"},
        {"19200,N,8,1,X", "19200,N,8,1,X"},
        {"57600,N,8,1,P", "57600,N,8,1,P"},
        {"9600,N,9,1", ""},                   // refused by the rules
        // Accepted by the rules, but a pseudo-terminal keeps 8 data bits without parity: the
        // failure to apply is reported, not hidden, and the line stays as it was.
        {"19200,E,7,1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Com_Estado(handle, 0, "9600,N,8,1"), "9600,N,8,1");
        std::string applied = Com_Estado(handle, 0, c.text);
        if (*c.read_back) {
            std::string given = c.text;
            EXPECT_EQ(applied, given.substr(0, given.find_last_not_of(' ') + 1));
            EXPECT_EQ(Com_Estado(handle, 1, ""), c.read_back);
        } else {
            EXPECT_EQ(applied, "");
            EXPECT_FALSE(Com_TextoError(0, 1).empty());
            EXPECT_EQ(Com_Estado(handle, 1, ""), "9600,N,8,1");
        }
    }
    // Applying a line sets the default time-outs.
    EXPECT_EQ(Com_Timeouts(handle, 1, ""), "100,150,150,250,250");
}

TEST_F(SerialPort, TimeoutTextsSetTheValuesTheirCommasAllow) {
    const struct {
        const char* text;
        const char* read_back;
    } cases[] = {
        {"100,150,150,250,250", "100,150,150,250,250"},
        {"50,150,150,250,250  ", "50,150,150,250,250"},
        {"1,2,3,4,5", "1,2,3,4,5"},
        {"100,150", "100,0,0,0,0"},           // the second value has no comma after it
        {",150,150,250,250", "0,150,150,250,250"},
        {"100,,150,250,250", "100,0,0,0,0"},  // an empty second value stops the reading
        {"100", "0,0,0,0,0"},                 // no comma at all
        {"", "0,0,0,0,0"},
        {"4294967295,0,0,0,0", "4294967295,0,0,0,0"},
        {"7x,8,9,10,11", "7,8,9,10,11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string given = c.text;
        EXPECT_EQ(Com_Timeouts(handle, 0, c.text), given.substr(0, given.find_last_not_of(' ') + 1));
        EXPECT_EQ(Com_Timeouts(handle, 1, ""), c.read_back);
    }
}

TEST_F(SerialPort, WritesEndWithLineFeedAndFormFeed) {
    ASSERT_EQ(Com_Estado(handle, 0, "9600,N,8,1"), "9600,N,8,1");
    EXPECT_EQ(Com_Escribir(handle, "HOLA   "), 6);
    EXPECT_EQ(pty.received(), "HOLA\n\f");
    EXPECT_EQ(Com_Escribir(handle, "HOLA", 0), 4);
    EXPECT_EQ(pty.received(), "HOLA");
    EXPECT_EQ(Com_Escribir(handle, "HOLA", 1, 2), 4);
    EXPECT_EQ(pty.received(), "HO\n\f");
    EXPECT_EQ(Com_Escribir(handle, "  ", 0), 0);   // blanks alone are no data
}

TEST_F(SerialPort, ReadsEndAsTheTimeoutsSay) {
    using namespace std::chrono;
    ASSERT_EQ(Com_Estado(handle, 0, "9600,N,8,1"), "9600,N,8,1");
    // Nothing comes: the total time-out ends the read with nothing.
    Com_Timeouts(handle, 0, "0,0,150,0,0");
    auto start = steady_clock::now();
    EXPECT_EQ(core::Com_Leer(handle, 10), "");
    EXPECT_GE(steady_clock::now() - start, milliseconds(140));
    // What came is read up to the size asked for; the rest waits for the next read.
    pty.send("0123456789ABC");
    Com_Timeouts(handle, 0, "50,0,0,0,0");
    EXPECT_EQ(core::Com_Leer(handle, 10), "0123456789");
    EXPECT_EQ(core::Com_Leer(handle, 10), "ABC");   // the interval after the last byte ends it
    // "Forever" as the interval: what has come, at once.
    Com_Timeouts(handle, 0, "4294967295,0,0,0,0");
    EXPECT_EQ(core::Com_Leer(handle, 10), "");
}

TEST_F(SerialPort, PurgingDropsWhatWasReceived) {
    ASSERT_EQ(Com_Estado(handle, 0, "9600,N,8,1"), "9600,N,8,1");
    pty.send("BASURA");
    Com_Timeouts(handle, 0, "0,0,100,0,0");
    ::usleep(50000);
    Com_Purgar(handle, 0x0F);
    EXPECT_EQ(core::Com_Leer(handle, 10), "");
    pty.send("7791234");
    EXPECT_EQ(core::Com_Leer(handle, 7), "7791234");
}

TEST_F(SerialPort, AnAbortingPurgeEndsAWaitingReadAndOnlyThatOne) {
    using namespace std::chrono;
    ASSERT_EQ(Com_Estado(handle, 0, "9600,N,8,1"), "9600,N,8,1");
    Com_Timeouts(handle, 0, "50,150,150,250,250");   // an idle read of 4096 bytes waits ten minutes
    Com_Purgar(handle, 0x2);                          // before the read: it must not end it
    int error = -1;
    std::string read;
    std::thread reader([&] { read = core::Com_Leer(handle, 4096, &error); });
    ::usleep(100000);
    pty.send("0107791234567898");
    ::usleep(150000);
    const auto start = steady_clock::now();
    Com_Purgar(handle, 0x2);
    reader.join();
    EXPECT_EQ(read, "0107791234567898");
    EXPECT_EQ(error, 0) << "the interval ended that read";
    std::thread waiting([&] { read = core::Com_Leer(handle, 4096, &error); });
    ::usleep(100000);
    Com_Purgar(handle, 0x2);
    waiting.join();
    EXPECT_LT(steady_clock::now() - start, seconds(5));
    EXPECT_EQ(read, "");
    EXPECT_EQ(error, ECANCELED);
}

TEST_F(SerialPort, AReadOfAPortThatWentAwayFails) {
    pty.hang_up();
    int error = 0;
    EXPECT_EQ(core::Com_Leer(handle, 10, &error), "");
    EXPECT_NE(error, 0);
}

TEST_F(SerialPort, NamesThatAreNoTerminalAreRefusedAndNothingIsCreated) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("moltra-serial-" + std::to_string(::getpid()) + ".txt");
    { std::ofstream(file) << "datos"; }
    EXPECT_EQ(Com_Abrir(file.string()), -1);
    EXPECT_EQ(Com_TextoError(0, 1), Com_TextoError(ENOTTY, 0));
    EXPECT_EQ(fs::file_size(file), 5u);
    fs::remove(file);

    fs::path missing = fs::temp_directory_path() / "moltra-no-existe";
    EXPECT_EQ(Com_Abrir(missing.string()), -1);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(Com_Abrir("PUERTO_QUE_NO_EXISTE"), -1);
    EXPECT_FALSE(fs::exists("PUERTO_QUE_NO_EXISTE"));
    EXPECT_FALSE(fs::exists("/dev/PUERTO_QUE_NO_EXISTE"));

    // The port is not shared: a second opening is refused while the first holds it.
    EXPECT_EQ(Com_Abrir(pty.name()), -1);
    EXPECT_EQ(Com_TextoError(0, 1), Com_TextoError(EBUSY, 0));

    // A handle the list does not hold is nobody's to use or close.
    int other = ::dup(STDERR_FILENO);
    EXPECT_EQ(Com_Cerrar(other, 0), 0);
    EXPECT_EQ(Com_Escribir(other, "x"), 0);
    EXPECT_EQ(Com_Estado(other, 1, ""), "");
    EXPECT_EQ(Com_Timeouts(other, 0, "1,2,3,4,5"), "");
    EXPECT_EQ(::fcntl(other, F_GETFD), 0) << "still open";
    ::close(other);

    EXPECT_EQ(Com_TextoError(99999, 0), "");
    EXPECT_EQ(Com_Cerrar(handle, 0), 1);
    EXPECT_EQ(Com_Cerrar(handle, 0), 0);   // already closed
}

TEST(SerialPorts, CloseAllClosesEveryListedHandle) {
    Pty a, b, c;
    for (const Pty* p : {&a, &b, &c}) ASSERT_GE(Com_Abrir(p->name()), 0) << Com_TextoError(0, 1);
    EXPECT_EQ(core::serial_open_count(), 3u);
    Com_Cerrar(0, 1);
    EXPECT_EQ(core::serial_open_count(), 0u);
    Com_Cerrar(0, 1);
    EXPECT_EQ(core::serial_open_count(), 0u);
    // Closed for good: the port can be opened again.
    long again = Com_Abrir(a.name());
    EXPECT_GE(again, 0);
    EXPECT_EQ(Com_Cerrar(again, 0), 1);
}

TEST(SerialPorts, PortNamesStandForDevices) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},   {"com3:", "/dev/ttyS2"},      {"\\\\.\\COM10", "/dev/ttyS9"},
        {"ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/3", "/dev/pts/3"}, {"COM0", "/dev/COM0"},
        {"  COM2  ", "/dev/ttyS1"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::serial_device_path(c.name), c.path) << c.name;
}

TEST(SerialFilter, KeepsTheCharactersWithoutTheMasksClasses) {
    const struct {
        unsigned mask;
        const char* text;
        const char* kept;
        long count;
    } cases[] = {
        {0x4, "A1b2C3", "AbC", 3},        // digits out
        {0x1, "AbC", "b", 1},             // capitals out
        {0x8, "77 91\t23", "779123", 6},  // spaces out
        {0x20, "123\r\n", "123", 3},      // control characters out
        {0x4, "ñÑ1", "ñÑ", 2},            // letters of the user's language stay, by character
        {0x100, "Año 2024", " 2024", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out = "antes";
        EXPECT_EQ(Com_FiltrarTexto(out, c.mask, c.text), c.count);
        EXPECT_EQ(out, c.kept);
    }
    std::string out = "antes";
    EXPECT_EQ(Com_FiltrarTexto(out, 0, "123"), 0);
    EXPECT_EQ(out, "antes");
    EXPECT_EQ(Com_FiltrarTexto(out, 4, ""), 0);
    EXPECT_EQ(out, "antes");
    std::string long_text(4000, 'x');
    EXPECT_EQ(Com_FiltrarTexto(out, 4, long_text), 4000);
    EXPECT_EQ(out, long_text);
}

}  // namespace
