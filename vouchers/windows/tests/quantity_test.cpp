// Seleccion_Items_Cantidad:Cambiar: what the caller reads back from GLO:CANTIDAD.
#include <string>

#include "outside/datos/globals.h"
#include "outside/runtime/decimal.h"
#include "vouchers/tests/vouchers_fixture.h"
#include "vouchers/windows/windows.h"

namespace {

class Quantity : public VouchersTest {};

TEST_F(Quantity, ConfirmarWritesTwoPlacesBackAndCancelarLeavesTheCallersValue) {
    // Confirming rewrites the value even when nothing was typed, which is how 3.14159 becomes
    // 3.14. The pair 2.345 and -2.345 shows that halves round away from zero on both sides. In the
    // SelectRecord case 12.75 is written back although the response is RequestCancelled, so the
    // response alone does not tell whether the value changed.
    const struct {
        const char* start;
        std::uint8_t request;
        const char* script;
        const char* after;
        std::uint8_t response;
    } cases[] = {
        {"3.14159", 0, "press ?CLOSE", "3.14", RequestCompleted},   // the 4th and 5th places are lost
        {"3.14159", 0, "type ?LOC:CANTIDAD \"8\"\npress ?CANCEL", "3.14159", RequestCancelled},
        {"3.14159", 0, "type ?LOC:CANTIDAD \"-5\"\npress ?CLOSE", "-5", RequestCompleted},   // no check on the value
        {"0", 0, "type ?LOC:CANTIDAD \"0\"\npress ?CLOSE", "0", RequestCompleted},
        {"2.345", 0, "press ?CLOSE", "2.35", RequestCompleted},   // half away from zero
        {"-2.345", 0, "press ?CLOSE", "-2.35", RequestCompleted},
        {"1.5", SelectRecord, "type ?LOC:CANTIDAD \"12.75\"\npress ?CLOSE", "12.75", RequestCancelled},   // picking: 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.script);
        // The global is both input and output, so each round must set it afresh or it would start
        // from the previous result.
        GLO.CANTIDAD = *rt::Decimal::parse(c.start);
        const scripted::Outcome r = run(Seleccion_Items_Cantidad_Cambiar, c.request, std::string("snapshot\n") + c.script);
        ASSERT_EQ(r.failure, "");
        // Comparing decimals and not text keeps the check independent of how the number is
        // printed.
        EXPECT_EQ(GLO.CANTIDAD.get(), *rt::Decimal::parse(c.after)) << GLO.CANTIDAD.get().to_string();
        EXPECT_EQ(GlobalResponse, c.response);
    }
    GLO.CANTIDAD = *rt::Decimal::parse("3.14159");
    const scripted::Outcome r = run(Seleccion_Items_Cantidad_Cambiar, 0, "snapshot\npress ?CANCEL");
    // The first snapshot shows the entry before anything is pressed.
    const core::Json shot = scripted::of_kind(r.events, "snapshot")[0];
    EXPECT_EQ(shot["title"], "Ingreso de Cantidad");
    std::string shown = scripted::control(shot, "?LOC:CANTIDAD")["text"].get<std::string>();
    // The entry's text may be padded on the left, so leading blanks are removed before comparing.
    shown.erase(0, shown.find_first_not_of(' '));
    EXPECT_EQ(shown, "3.14") << "the entry starts at the caller's value, two places";
}

}  // namespace
