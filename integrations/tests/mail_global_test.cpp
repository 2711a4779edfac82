// The addressee global follows the client a window shows.
#include "integrations/mail_global.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/datos/globals.h"

namespace {

TEST(MailGlobal, AddresseeIsTheNameAndEachAddressOnce) {
    // Trailing blanks in the third case check that names and addresses are clipped; the fourth and
    // fifth repeat an address next to and apart from its first use.
    const struct {
        const char *name, *e1, *e2, *e3, *expected;
    } cases[] = {
        {"Perez Juan", "juan@ej.ar", "", "", "<Perez Juan> juan@ej.ar"},
        {"", "juan@ej.ar", "cobro@ej.ar", "", "juan@ej.ar,cobro@ej.ar"},
        {"Perez Juan  ", "juan@ej.ar  ", "cobro@ej.ar", "web@ej.ar", "<Perez Juan> juan@ej.ar,cobro@ej.ar,web@ej.ar"},
        {"Perez Juan", "juan@ej.ar", "juan@ej.ar", "cobro@ej.ar", "<Perez Juan> juan@ej.ar,cobro@ej.ar"},
        {"Perez Juan", "juan@ej.ar", "cobro@ej.ar", "juan@ej.ar", "<Perez Juan> juan@ej.ar,cobro@ej.ar"},
        {"Perez Juan", "", "", "web@ej.ar", "<Perez Juan> web@ej.ar"},   // the first address there is
        {"Perez Juan", "", "", "", ""},   // the previous client's address never stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.e1 + "/" + c.e2 + "/" + c.e3);
        // Another client's address is put in first, so that a call that left the global alone
        // would fail, above all in the last case, which expects the empty text.
        GLO.EMAIL = "otro@ej.ar";
        MAILGLOBAL(c.name, c.e1, c.e2, c.e3);
        EXPECT_EQ(std::string(GLO.EMAIL), c.expected);
    }
    // GLO outlives the test; later tests in the process start from an empty addressee.
    GLO.EMAIL = "";
}

}  // namespace
