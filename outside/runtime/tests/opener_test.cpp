#include "outside/runtime/opener.h"

#include <gtest/gtest.h>

#include "outside/runtime/errors.h"

namespace {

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
    EXPECT_EQ(rt::error_code(), rt::kInvalidFileName);
    EXPECT_NE(rt::error_state().file_text.find("file:///etc/passwd"), std::string::npos);
}

TEST(Opener, WithoutADisplayAWebAddressCannotBeOpened) {
    EXPECT_FALSE(rt::open_web_address("https://ejemplo.com.ar"));
    EXPECT_EQ(rt::error_code(), rt::kAccessDenied);
}

}  // namespace
