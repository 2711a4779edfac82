// The identity document's 2D code: what a reader types and what the client form gets back.
#include "outside/datos/document_reader.h"

#include <gtest/gtest.h>

#include "core/exports/transcript.h"
#include "display/headless/headless.h"
#include "outside/runtime/thread.h"

namespace {

// The first layout puts the surname second and the document number fifth; the second starts with
// '@' and puts the number first, padded with spaces. Refused rows name no expected values, since
// the loop moves on before comparing them.
TEST(DocumentCode, BothLayoutsOfTheCardGiveThePersonalData) {
    const struct {
        const char* code;
        bool read;
        const char *surname = "", *name = "", *sex = "";
        double number = 0;
        rt::Ymd birth{};
    } cases[] = {
        {"00123456789@GARCIA@JUAN CARLOS@M@12345678@A@15/05/1980@10/03/2015@239", true, "GARCIA", "JUAN CARLOS",
         "M", 12345678, {1980, 5, 15}},
        // A reader on another keyboard layout types '"' for '@'.
        {"00512345678\"PEREZ\"ANA\"F\"30111222\"B\"29/02/2000\"01/01/2020", true, "PEREZ", "ANA", "F", 30111222,
         {2000, 2, 29}},
        {"@12345678    @A@1@GARCIA@JUAN CARLOS@ARGENTINA@15/05/1980@M@10/03/2010@00123456789@7025 @10/03/2025",
         true, "GARCIA", "JUAN CARLOS", "M", 12345678, {1980, 5, 15}},
        {"00123456789@LOPEZ@ALEX@X@40999888@A@01/12/1999@10/03/2015", true, "LOPEZ", "ALEX", "X", 40999888,
         {1999, 12, 1}},
        {"00123456789@GARCIA@JUAN@M@12345678@A@31/02/1980@10/03/2015", false},   // no such day
        {"00123456789@GARCIA@JUAN@Q@12345678@A@15/05/1980@10/03/2015", false},   // no such sex
        {"00123456789@GARCIA@JUAN@M@12A45678@A@15/05/1980@10/03/2015", false},   // number with a letter
        {"00123456789@@JUAN@M@12345678@A@15/05/1980", false},                     // no surname
        {"00123456789@GARCIA@JUAN@M", false},
        {"https://ejemplo.com.ar", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto doc = datos::parse_document_code(c.code);
        // An ASSERT ends the test here, so a code that was read when it should have been refused
        // is not compared with the empty defaults.
        ASSERT_EQ(doc.has_value(), c.read);
        if (!doc) continue;
        EXPECT_EQ(doc->surname, c.surname);
        EXPECT_EQ(doc->name, c.name);
        EXPECT_EQ(doc->sex, c.sex);
        EXPECT_EQ(doc->number, c.number);
        // The code writes day/month/year while the table holds year, month, day: 15/05/1980 is
        // expected as {1980, 5, 15}.
        EXPECT_EQ(doc->birth, rt::date_of(c.birth.year, c.birth.month, c.birth.day));
    }
}

// The starting values are markers: "antes", 1 and 5 let a test tell an untouched value from a
// filled one, and -1 is neither of the answers expected below.
struct Read {
    int answer = -1;
    std::string surname = "antes", name = "antes", sex = "N";
    double number = 1;
    rt::Date birth = 5;
    core::Json events;
    std::string failure;
};

// Runs the reader once against a scripted display. The inner block ends the display before the
// events are copied out of the transcript.
Read read_with(std::string_view script) {
    Read r;
    std::string error;
    auto steps = headless::parse_script(script, error);
    EXPECT_TRUE(steps) << error;
    core::Transcript transcript;
    {
        headless::HeadlessDisplay display(std::move(*steps));
        r.answer = DOC_LECTOR2D_DATOS(r.surname, r.name, r.sex, r.number, r.birth);
        r.failure = display.finish();
    }
    r.events = transcript.events();
    return r;
}

// The script types a whole code into the field, and answer 0 goes with filled values.
TEST(DocumentReader, TheCodeTheReaderTypesFillsTheFiveValues) {
    Read r = read_with("type ?Lectura \"00123456789@GARCIA@JUAN CARLOS@M@12345678@A@15/05/1980@10/03/2015\"\n");
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.surname, "GARCIA");
    EXPECT_EQ(r.sex, "M");
    EXPECT_EQ(r.number, 12345678);
    EXPECT_EQ(r.birth, rt::date_of(1980, 5, 15));
    // The document number shows nowhere in the run.
    EXPECT_EQ(r.events.dump().find("12345678"), std::string::npos) << r.events.dump(1);
}

// The bad code does not end the read: the script can still press Cancelar afterwards, which
// answers 1. The values still hold their markers from Read.
TEST(DocumentReader, AnUnreadableCodeAsksAgainAndCancelLeavesTheValues) {
    Read r = read_with("type ?Lectura \"basura\"\npress ?Cancelar\n");
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.surname, "antes");
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.birth, 5);
    bool told = false;
    // Each message event overwrites the flag, so the last message of the run decides the result.
    for (const core::Json& e : r.events)
        if (e["kind"] == "message") told = e["text"] == "No se pudo leer el documento.|Vuelva a pasarlo por el lector.";
    EXPECT_TRUE(told) << r.events.dump(1);
}

}  // namespace
