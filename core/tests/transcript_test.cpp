#include "core/exports/transcript.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/services/trace.h"
#include "outside/runtime/message.h"

namespace {

TEST(TranscriptRecording, KeepsOnlyItsOwnThreadsEventsInOrder) {
    core::Transcript t;
    Dbg_Traza("uno");
    std::thread([] {
        Dbg_Traza("otro hilo");
        rt::message("otro hilo");
    }).join();
    rt::message("¿Seguro?", "Confirmar", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonNo);
    core::Transcript::record(core::Json{{"kind", "open"}});
    EXPECT_EQ(t.events(), core::Json::parse(R"([
        {"kind":"trace","text":"uno"},
        {"kind":"message","caption":"Confirmar","text":"¿Seguro?","icon":"question",
         "buttons":["yes","no"],"default":"no","answer":"no"},
        {"kind":"open"}])"));
}

}  // namespace
