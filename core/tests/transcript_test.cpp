#include "core/exports/transcript.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/services/trace.h"
#include "outside/datos/tables/reference.h"
#include "testing/temp_db.h"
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

TEST(TranscriptRecording, ShowsStatementsSentAndBuffersThatHoldARecord) {
    TempDb db(datos::create_schema);
    core::Transcript t;
    db.connection().execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)",
                            {std::int64_t{2}, std::string("Celular")});
    TTEL.ID_TIPO_TEL = 2;
    TTEL.DESCRIPCION = "Celular";
    core::Json all = t.finish(std::nullopt);
    TTEL.clear();

    bool sent = false;
    for (const auto& e : all["events"])
        sent |= e["kind"] == "sql" && e["text"].get<std::string>().starts_with("INSERT INTO TAB_TEL_TIPOS") &&
                e["params"] == core::Json::parse(R"(["2","'Celular'"])");
    EXPECT_TRUE(sent) << all.dump(1);
    EXPECT_EQ(all["buffers"], core::Json::parse(R"({"TTEL:ID_TIPO_TEL":"2","TTEL:DESCRIPCION":"Celular"})"));
    EXPECT_FALSE(all.contains("result"));
}

}  // namespace
