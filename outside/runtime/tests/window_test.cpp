#include "outside/runtime/window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rt {
namespace {

// A value shown in an entry and saved from it: untouched it stays what it was, whatever its
// picture shows; typed, it is what the picture reads (the text whole where it reads nothing).
TEST(WindowEntries, ShowAndSaveEveryPatternPictureOfTheWindows) {
    const struct {
        const char* picture;
        const char* stored;
        const char* shown;
        std::optional<std::string> typed;   // what the person types over it
        const char* saved;
    } cases[] = {
        {"@P+xxxxxxxxxxxxxxxPB", "+5491155550000", "+5491155550000", {}, "+5491155550000"},
        {"@P+xxxxxxxxxxxxxxxPB", "1155550000", "1155550000", {}, "1155550000"},
        {"@P+xxxxxxxxxxxxxxxPB", "", "", "+54 9 11 2222 22222", "+54 9 11 2222 22222"},
        {"@P+xxxxxxxxxxxxxxxPB", "1155550000", "1155550000", "", ""},
        {"@P##-########-#P", "20123456786", "20-12345678-6", {}, "20123456786"},
        {"@P##-########-#P", "20-12345678-6", "20-12345678-6", {}, "20-12345678-6"},
        {"@P##-########-#P", "N/A", "N/A", {}, "N/A"},
        {"@P##-########-#P", "", "", "20-12345678-6", "20123456786"},
        {"@P##-########-#P", "", "", "sin CUIT", "sin CUIT"},
        {"P##-########-#P", "201234567860", "201234567860", {}, "201234567860"},
        {"@P##-########-#PB", "", "", "201234567860", "201234567860"},
        {"@n_9", "1234567890", "1234567890", {}, "1234567890"},
    };
    for (const auto& c : cases) {
        WindowDecl decl;
        decl.controls = {entry("?X").with_use("X").with_picture(c.picture)};
        Window w(decl, "Prueba:Entradas");
        std::string x = c.stored;
        VarUse<std::string> use(x);
        w.bind("X", &use);
        w.bind_controls();
        w.display();
        const std::string at = std::string(c.picture) + " of \"" + c.stored + "\"";
        EXPECT_EQ(w.control(1)->screen, c.shown) << at;
        if (c.typed) w.control(1)->screen = *c.typed;
        w.update();
        EXPECT_EQ(x, c.saved) << at;
    }
}

}  // namespace
}  // namespace rt
