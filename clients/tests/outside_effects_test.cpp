// What the client records hand to the outside: the portal's web page and the message senders,
// which stand in for the messaging subsystem until it is built.
#include "clients/senders.h"
#include "clients/portal.h"

#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"

namespace {

// Runs the calls that reach outside the program and checks the transcript, where an opened address
// is an event and no browser is needed. The portal call either opens one address or shows one
// message, never both. The senders only report that they are not available, so what matters is
// that their answer cannot be taken for a success.
class OutsideEffects : public ClientsTest {};

// The client's number is joined with a question mark, or with an ampersand when the address
// already has a query, as in empresa=3. The number must be all digits and not zero, so text that
// would add a further parameter to the address is refused together with the non-web addresses.
TEST_F(OutsideEffects, ThePortalOpensOnlyAWebAddressWithTheClientsId) {
    const struct {
        const char* address;
        const char* id;
        std::string opened;    // empty: nothing opened
        std::string message;   // the box shown instead
    } cases[] = {
        {"https://portal.ejemplo.com.ar/autogestion", "7", "https://portal.ejemplo.com.ar/autogestion?id_cliente=7", ""},
        {"http://10.0.0.5/portal?empresa=3", "120", "http://10.0.0.5/portal?empresa=3&id_cliente=120", ""},
        {"", "7", "", "No está configurada la dirección del portal (parámetro Portal_Autogestion)."},
        {"file:///etc/passwd", "7", "",
         "La dirección del portal no es una dirección web (http o https): file:///etc/passwd"},
        {"https://portal.ejemplo.com.ar", "7&admin=1", "", "El cliente no tiene un número válido: 7&admin=1"},
        {"https://portal.ejemplo.com.ar", "0", "", "El cliente no tiene un número válido: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_EQ(core::set_parameter("Portal_Autogestion", c.address), "");
        int answer = -1;
        scripted::Outcome r = scripted::run(0, "", [&] { answer = CLIENTE_PORTAL(c.id); });
        EXPECT_EQ(r.failure, "");
        // The answer is 0 when the address was opened and 1 when a message was shown instead.
        EXPECT_EQ(answer, c.opened.empty() ? 1 : 0);
        auto opened = scripted::of_kind(r.events, "open_address");
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(messages(r), std::vector<std::string>{c.message});
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0]["address"], c.opened);
            EXPECT_TRUE(messages(r).empty());
        }
    }
}

TEST_F(OutsideEffects, TheSendersSayTheyAreNotAvailableAndVerifyNothing) {
    const struct {
        const char* name;
        std::function<std::uint8_t(std::string&)> send;
    } senders[] = {
        {"SMS_Envio", [](std::string& out) { return SMS_Envio("+5491122223333", "VERIF", 1, "", out); }},
        {"WAPP_Envio", [](std::string& out) { return WAPP_Envio("+5491122223333", "VERIF", 1, "", out); }},
        {"NOTIF_Envio", [](std::string& out) { return NOTIF_Envio("7", "ENVIO", 1, "", "", out); }},
    };
    for (const auto& s : senders) {
        // Both variables start with values the senders do not give, so the checks prove that the
        // answer was returned and the result text overwritten.
        std::string result = "antes";
        std::uint8_t answer = 9;
        scripted::Outcome r = scripted::run(0, "", [&] { answer = s.send(result); });
        EXPECT_EQ(answer, 0) << s.name;
        EXPECT_EQ(result, "No disponible");
        EXPECT_EQ(messages(r), std::vector<std::string>{"Procedimiento no disponible: " + std::string(s.name)});
    }
}

}  // namespace
