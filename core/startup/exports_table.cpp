// Exports of the library's start-up.
#include <array>

#include "core/exports/exports.h"
#include "core/startup/startup.h"

namespace {

std::optional<rt::Value> moltra_init(std::vector<rt::Value>& args) {
    MOLTRA_INIT(core::object_of<classlib::ErrorClass>(args.at(0)),
                core::object_of<classlib::INIClass>(args.at(1)));
    return std::nullopt;
}

std::optional<rt::Value> moltra_kill(std::vector<rt::Value>&) {
    MOLTRA_KILL();
    return std::nullopt;
}

std::optional<rt::Value> igualar_signo(std::vector<rt::Value>& args) {
    return rt::Value(IGUALAR_SIGNO(static_cast<short>(args.at(0).integer()), args.at(1).real()));
}

[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"MOLTRA:INIT@F10ERRORCLASS8INICLASS", moltra_init, "core"}),
    core::register_export({"MOLTRA:KILL@F", moltra_kill, "core"}),
    core::register_export({"IGUALAR:SIGNO@Fsd", igualar_signo, "core"}),
}; });

}  // namespace
