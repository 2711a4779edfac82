/*
 * Checks what a core::Transcript collects from its construction until events() or finish() is
 * read: trace lines, message boxes, clipboard texts, SQL statements and events passed to record().
 * It follows the thread that made it and the threads started from there through rt::start, at any
 * depth, but not a plain std::thread. finish() also adds the table buffers that hold a record. Sql
 * and trace events are kept up to a limit and only counted beyond it.
 */
#include "core/exports/transcript.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/services/trace.h"
#include "outside/datos/tables/reference.h"
#include "testing/temp_db.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/message.h"
#include "outside/runtime/thread.h"

namespace {

TEST(TranscriptRecording, KeepsOnlyItsOwnThreadsEventsInOrder) {
    core::Transcript t;
    Dbg_Traza("uno");
    std::thread([] {
        Dbg_Traza("otro hilo");
        rt::message("otro hilo");
    }).join();
    rt::message("¿Seguro?", "Confirmar", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, rt::kButtonNo);
    // A static call: it finds the transcript through the running thread, without being given t.
    core::Transcript::record(core::Json{{"kind", "open"}});
    EXPECT_EQ(t.events(), core::Json::parse(R"([
        {"kind":"trace","text":"uno"},
        {"kind":"message","caption":"Confirmar","text":"¿Seguro?","icon":"question",
         "buttons":["yes","no"],"default":"no","answer":"no"},
        {"kind":"open"}])"));
}

// A procedure may start others on threads of their own: what they do belongs to the same run.
TEST(TranscriptRecording, TakesTheRuntimeThreadsStartedWhileItRecords) {
    rt::start([] {
        rt::set_clipboard("antes");
        core::Transcript::record(core::Json{{"kind", "open"}, {"title", "antes"}});
    });
    // Ends the earlier thread before recording begins, so its two events must be absent from the
    // four counted below.
    rt::join_all();
    core::Transcript t;
    Dbg_Traza("hilo 1");
    rt::start([] {
        Dbg_Traza("hilo 2");
        rt::start([] { rt::set_clipboard("hilo 3"); });
        core::Transcript::record(core::Json{{"kind", "open"}, {"title", "hilo 2"}});
    });
    // Waits for the nested thread as well; reading the events sooner could miss the clipboard
    // text.
    rt::join_all();
    std::thread([] { Dbg_Traza("otro hilo"); }).join();
    core::Json events = t.events();
    ASSERT_EQ(events.size(), 4u) << events.dump(1);
    EXPECT_EQ(events[0], (core::Json{{"kind", "trace"}, {"text", "hilo 1"}}));
    // This place is certain: the line is written before its thread starts the next one, and after
    // "hilo 1".
    EXPECT_EQ(events[1], (core::Json{{"kind", "trace"}, {"text", "hilo 2"}}));
    // Threads 2 and 3 run side by side: either may come first.
    bool clipboard = false, opened = false;
    for (std::size_t i = 2; i < 4; ++i) {
        clipboard |= events[i] == core::Json{{"kind", "clipboard"}, {"text", "hilo 3"}};
        opened |= events[i] == core::Json{{"kind", "open"}, {"title", "hilo 2"}};
    }
    EXPECT_TRUE(clipboard && opened) << events.dump(1);
}

TEST(TranscriptRecording, ShowsStatementsSentAndBuffersThatHoldARecord) {
    // Built before the transcript, so the statements that create the schema fall outside the
    // recording.
    TempDb db(datos::create_schema);
    // Other tests of this program may have left records in this thread's buffers.
    datos::for_each_table([](const datos::TableDef& table) {
        // A table may have no buffer on this thread, in which case the pointer is null.
        if (datos::Record* b = table.thread_buffer()) b->clear();
    });
    core::Transcript t;
    db.connection().execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)",
                            {std::int64_t{2}, std::string("Celular")});
    TTEL.ID_TIPO_TEL.set(rt::Value(2));
    TTEL.DESCRIPCION.set(rt::Value("Celular"));
    core::Json all = t.finish(std::nullopt);
    // Cleared only after finish() has read the buffer, and before later tests can find the record
    // in it.
    TTEL.clear();

    // The statement is searched for rather than expected at a fixed place. Its parameters are
    // recorded as text, with quotes around strings only: 2 becomes "2" and Celular becomes
    // "'Celular'".
    bool sent = false;
    for (const auto& e : all["events"])
        sent |= e["kind"] == "sql" && e["text"].get<std::string>().starts_with("INSERT INTO TAB_TEL_TIPOS") &&
                e["params"] == core::Json::parse(R"(["2","'Celular'"])");
    EXPECT_TRUE(sent) << all.dump(1);
    EXPECT_EQ(all["buffers"], core::Json::parse(R"({"TTEL:ID_TIPO_TEL":"2","TTEL:DESCRIPCION":"Celular"})"));
    // No result was handed to finish(), so the key is left out altogether.
    EXPECT_FALSE(all.contains("result"));
}

// A long run keeps its first statements and trace lines, counts the rest and says so; what a
// person saw (message boxes, windows) is never left out.
TEST(TranscriptRecording, ALongRunCountsWhatItLeavesOut) {
    core::Transcript t;
    const std::size_t limit = core::Transcript::kRoutineEvents;
    for (std::size_t i = 0; i < limit + 5; ++i) Dbg_Traza("línea");
    rt::message("después");
    Dbg_Traza("una más");
    core::Json events = t.events();
    // The first 10000 lines, the message and the closing note make limit + 2. The 5 extra lines of
    // the loop and the one after the message are the 6 that the note counts.
    ASSERT_EQ(events.size(), limit + 2);
    EXPECT_EQ(events[limit]["kind"], "message");
    EXPECT_EQ(events[limit + 1], (core::Json{{"kind", "note"},
                                             {"text", "0 sql and 6 trace events after the first 10000 were left out"}}));
}

}  // namespace
