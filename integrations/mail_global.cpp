#include "integrations/mail_global.h"

#include <string>
#include <vector>

#include "outside/datos/globals.h"
#include "outside/runtime/text.h"

void MAILGLOBAL(std::string_view name, std::string_view email1, std::string_view email2, std::string_view email3) {
    std::vector<std::string_view> addresses;
    for (std::string_view e : {email1, email2, email3}) {
        e = rt::clip(e);
        bool seen = false;
        for (std::string_view a : addresses) seen = seen || a == e;
        if (!e.empty() && !seen) addresses.push_back(e);
    }
    std::string out;
    const std::string_view who = rt::clip(name);
    // A name with no address to go with it would be an addressee nobody can write to.
    if (!who.empty() && !addresses.empty()) out = "<" + std::string(who) + "> ";
    for (std::size_t i = 0; i < addresses.size(); ++i) out += (i ? "," : "") + std::string(addresses[i]);
    GLO.EMAIL = out;
}
