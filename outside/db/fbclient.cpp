/*
 * Loads the Firebird client library at run time and resolves its functions into one table of
 * pointers that the whole process shares.
 */
#include "outside/db/fbclient.h"

#include <dlfcn.h>

#include <string>

#include "outside/db/connection.h"

namespace db::fbclient {
namespace {

constexpr const char* kLibrary = "libfbclient.so.2";

Api load() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        throw Error(std::string("firebird: cannot load the client library ") + kLibrary + ": " +
                    (why ? why : "unknown error"));
    }
    Api api;
    auto find = [library](const char* name) {
        void* address = dlsym(library, name);
        if (!address) throw Error(std::string("firebird: the client library ") + kLibrary + " has no " + name);
        return address;
    };
// The listed name is both symbol and member: isc_dsql_fetch fills api.isc_dsql_fetch, cast to that
// member's type.
#define MOLTRA_FBCLIENT_FIND(name) api.name = reinterpret_cast<decltype(api.name)>(find(#name));
    MOLTRA_FBCLIENT_FUNCTIONS(MOLTRA_FBCLIENT_FIND)
#undef MOLTRA_FBCLIENT_FIND
    return api;   // the library stays loaded for the rest of the process
}

}  // namespace

const Api& api() {
    // Threads racing here wait for a single load; if load() throws, nothing is kept and the next
    // call tries again.
    static const Api loaded = load();
    return loaded;
}

}  // namespace db::fbclient
