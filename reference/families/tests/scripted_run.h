#pragma once
// Runs a window procedure on the headless display with a script and reads what its transcript
// shows. Header-only, so that the pickers' tests use it too.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/exports/transcript.h"
#include "core/services/parameters.h"
#include "display/headless/headless.h"
#include "outside/datos/globals.h"
#include "outside/runtime/thread.h"
#include "outside/runtime/window.h"

namespace scripted {

using core::Json;

// A small test form's window: MDI, resizable, 300 by 200, holding the controls given.
inline rt::WindowDecl test_window(std::string label, std::string title, std::vector<rt::ControlDecl> controls) {
    return {.label = std::move(label), .title = std::move(title), .icon = {}, .mdi = true, .resizable = true, .width = 300,
            .height = 200, .controls = std::move(controls)};
}

struct Outcome {
    Json events;
    std::string failure;   // empty when the run went as scripted
};

inline std::vector<Json> of_kind(const Json& events, std::string_view kind) {
    std::vector<Json> out;
    for (const Json& e : events)
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

inline bool traced(const Json& events, const std::string& line) {
    for (const Json& e : of_kind(events, "trace"))
        if (e["text"] == line) return true;
    return false;
}

// The procedure opened with the request, its windows taking the script's steps.
inline Outcome run(std::uint8_t request, std::string_view script, const std::function<void()>& procedure) {
    std::string error;
    auto steps = headless::parse_script(script, error);
    EXPECT_TRUE(steps) << error;
    core::Transcript transcript;
    Outcome r;
    {
        headless::HeadlessDisplay display(steps ? std::move(*steps) : std::vector<headless::Step>{});
        GlobalRequest = request;
        procedure();
        rt::join_all();
        r.failure = display.finish();
    }
    r.events = transcript.events();
    return r;
}

// The parameters the frame reads, set so that nothing asks for them.
inline void quiet_parameters() {
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
        ASSERT_EQ(core::set_parameter(name, name == std::string("Idioma") ? "0" : ""), "");
}

// The snapshot's control of that label; null JSON when there is none.
inline const Json& control(const Json& snapshot, std::string_view label) {
    for (const Json& c : snapshot["controls"])
        if (c["label"] == label) return c;
    static const Json none;
    return none;
}

// One column (from 0) of the list's rows, "|"-joined, the highlighted row marked: "CELDA|>Celular".
inline std::string column(const Json& snapshot, std::size_t col, std::string_view list = "?List") {
    const Json& l = control(snapshot, list);
    std::string out;
    for (std::size_t i = 0; i < l["rows"].size(); ++i) {
        if (i) out += "|";
        if (l["selected"] == i + 1) out += ">";
        out += l["rows"][i][col].get<std::string>();
    }
    return out;
}

}  // namespace scripted
