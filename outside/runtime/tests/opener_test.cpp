/*
 * Checks which addresses may be handed to the display to be opened. Web addresses are first tested
 * against the rule alone, then through open_web_address, where a refused address and a missing
 * display must leave different error codes. Mail addresses go through a Recorder display, which
 * shows exactly what was passed on.
 */
#include "outside/runtime/opener.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"

namespace {

// The scheme is matched in any case, and a host must follow the two slashes. Blanks and line
// breaks are refused wherever they stand, a leading blank included; nothing is trimmed.
TEST(Opener, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"https://www.correoargentino.com.ar/formularios/cpa", true},
        {"HTTP://ejemplo.com.ar/?q=1", true},
        {"http://10.0.0.1:8080/portal?id_cliente=7", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:cobranzas@ejemplo.com.ar", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"/usr/bin/xterm", false},
        {"http://", false},
        {"https:///etc/passwd", false},        // no host
        {"https://ejemplo.com.ar/a b", false},  // a blank would split the address
        {"https://ejemplo.com.ar/\n--x", false},
        {" https://ejemplo.com.ar", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::is_web_address(c.address), c.web) << c.address;
}

TEST(Opener, AnAddressThatIsNoWebAddressNeverReachesTheDisplay) {
    EXPECT_FALSE(rt::open_web_address("file:///etc/passwd"));
    // This code tells a refused address from a missing display, which gives kAccessDenied in the
    // next test.
    EXPECT_EQ(rt::error_code(), rt::kInvalidFileName);
    EXPECT_NE(rt::error_state().file_text.find("file:///etc/passwd"), std::string::npos);
}

TEST(Opener, WithoutADisplayAWebAddressCannotBeOpened) {
    // The address is a valid one, so the failure comes from the missing display and not from the
    // address check.
    EXPECT_FALSE(rt::open_web_address("https://ejemplo.com.ar"));
    EXPECT_EQ(rt::error_code(), rt::kAccessDenied);
}

}  // namespace

namespace {

// A display that keeps the addresses it was asked to open.
class Recorder : public rt::Display {
public:
    std::vector<std::string> opened;
    void open(rt::Window&) override {}
    void update(rt::Window&) override {}
    void close(rt::Window&) override {}
    rt::Input next_input(rt::Window&) override {
        rt::Input stop;
        stop.kind = rt::Input::Stop;
        return stop;
    }
    int message(const rt::Message&) override { return 0; }
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window&, const std::vector<std::string>&) override { return 0; }
    // Always reports success, so a false result in the mail test means that the address was
    // refused before it got here.
    bool open_address(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::string name() const override { return "recorder"; }
};

TEST(Opener, AMailAddressOpensAsANewMessageToThatAddressOnly) {
    Recorder recorder;
    rt::install_display(&recorder);
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"cobranzas@ejemplo.com.ar", true},
        {"cobranzas@ejemplo.com.ar?bcc=otro@ejemplo.com.ar", false},   // no recipient added by data
        {"a@b.com;c@d.com", false},
        {"sin arroba", false},
        {"@ejemplo.com.ar", false},
        {"a b@ejemplo.com.ar", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::open_mail_address(c.address), c.opens) << c.address;
    // The recorder is a local, so it must be uninstalled before it goes out of scope. The checks
    // above do not end the test on failure, so this line is always reached.
    rt::install_display(nullptr);
    // A single entry proves that the refused addresses did not reach the display, and that the
    // "mailto:" prefix is added on the way.
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"mailto:cobranzas@ejemplo.com.ar"});
}

}  // namespace
