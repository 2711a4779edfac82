/*
 * Exercises the floor plan window, where a site's sectors appear as buttons over a picture and
 * pressing one picks that sector. The fixture creates one site without a picture and one with a
 * tiny bitmap built in memory, plus sectors with and without a position. Tests run the window by
 * site number and then look at the buttons, the picture, GlobalResponse, GLO.FILTRO and the ESS
 * record. FILTRO and ESS belong to the caller, so the fixture gives them marker values that only a
 * pick may replace.
 */
#include "reference/pickers/floor_plan.h"

#include <gtest/gtest.h>

#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "reference/pickers/tests/pickers_fixture.h"

namespace {

using namespace pickers_test;

// A 2 × 3 picture, as a site's own plan.
std::string small_picture() {
    std::string b = "BM";
    // Appends the n lowest bytes of v, least significant first, as the bitmap format requires:
    // le(54, 4) adds 36 00 00 00 in hexadecimal.
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The headers take 14 + 40 = 54 bytes. A row of two 24-bit pixels is 6 bytes, padded to 8
    // because bitmap rows end on a multiple of four, so three rows take 24 and the file 78. The
    // six zero fields that follow complete the 40-byte header.
    le(54 + 8 * 3, 4), le(0, 4), le(54, 4), le(40, 4), le(2, 4), le(3, 4), le(1, 2), le(24, 2);
    for (int i = 0; i < 6; ++i) le(0, 4);
    b += std::string(8 * 3, '\x7F');
    return b;
}

// Site 1 "Estadio" without a plan of its own, site 2 "Club" with one. Sectors of site 1: Platea and
// Tribuna at the same place, Popular with no left edge, Palco with none at all; Bar of site 2.
class FloorPlan : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        insert("EMPRESAS_SEDES", {"ID_SEDE", "DESCRIPCION", "ACTIVO"}, {{"1", "Estadio", "1"}});
        std::string plan = small_picture();
        // The picture is bound as a blob parameter, since its zero bytes and binary content do not
        // fit in the text of a statement.
        execute("INSERT INTO EMPRESAS_SEDES (ID_SEDE, DESCRIPCION, ACTIVO, PLANO) VALUES (2, 'Club', 1, ?)",
                {db::Blob(plan.begin(), plan.end())});
        insert("EMPRESAS_SEDES_SECTORES", {"ID_SECTOR", "ID_SEDE", "DESCRIPCION", "CODIGO", "POS_X", "POS_Y", "ANCHO", "ALTO"},
               {{"1", "1", "Platea", "PLA", "20", "30", "80", "40"},
                {"2", "1", "Popular", "POP", "0", "20", "80", "40"},
                {"4", "1", "Tribuna", "TRI", "20", "30", "80", "40"},
                {"5", "2", "Bar", "BAR", "10", "10", "30", "20"}});
        // Palco gets real NULLs for its position, a different case from Popular, whose left edge
        // is 0; neither may get a button.
        execute("INSERT INTO EMPRESAS_SEDES_SECTORES (ID_SECTOR, ID_SEDE, DESCRIPCION, CODIGO, POS_X, POS_Y) "
                "VALUES (3, 1, 'Palco', 'PAL', NULL, NULL)");
        GLO.FILTRO = "antes";
        ESS.clear();
        ESS.ID_SECTOR = 99;
        ESS.DESCRIPCION = "Mío";
    }
    // FILTRO is global and outlives the test, so it is emptied here before the base fixture
    // finishes.
    void TearDown() override {
        GLO.FILTRO = "";
        PickersTest::TearDown();
    }
    static Outcome plan(std::int32_t site, std::string_view script) {
        return scripted::run(0, script, [site] { Empresas_Sectores_Plano_Elegir(site); });
    }
    // The sector buttons a snapshot shows, by text.
    static Shots buttons(const Json& snapshot) {
        // Keeps only visible buttons, in snapshot order, so a button that is present but hidden
        // counts as not offered.
        Shots out;
        for (const Json& c : snapshot["controls"])
            if (c["type"] == "button" && !c["hidden"].get<bool>()) out.push_back(c["text"]);
        return out;
    }
};

TEST_F(FloorPlan, PressingASectorsButtonPicksIt) {
    Outcome r = plan(1, "snapshot\npress \"Platea\"");
    ASSERT_EQ(r.failure, "");
    auto shots = of_kind(r.events, "snapshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["title"], "Plano de Estadio");
    // Only placed sectors get a button; two at the same place both do.
    EXPECT_EQ(buttons(shots[0]), (Shots{"Platea", "Tribuna"}));
    EXPECT_EQ(GlobalResponse, 1);
    // The sector's code arrives padded with blanks to ten characters: PLA and seven blanks.
    EXPECT_EQ(GLO.FILTRO.get(), "PLA       ");
    EXPECT_EQ(ESS.ID_SECTOR, 1);
    EXPECT_EQ(std::string_view(ESS.DESCRIPCION), "Platea");
    EXPECT_EQ(ESS.POS_X, 20) << "the whole sector record is loaded";
    EXPECT_EQ(ESS.ALTO, 40);
    EXPECT_EQ(of_kind(r.events, "close").back()["response"], 1);
}

// The first run ends at Tribuna's button with a step left over, which the script reports as a
// failure. Its pick still took effect, so the next run, closed without a pick, must find TRI in
// the filter.
TEST_F(FloorPlan, TheCloseBoxPicksNothingAndLeavesTheCallersValues) {
    Outcome r = plan(1, "press \"Tribuna\"\nclose");
    // The second step is never needed: Tribuna's button picks and closes.
    EXPECT_NE(r.failure, "");
    r = plan(1, "close");
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(GlobalResponse, 2);
    EXPECT_EQ(GLO.FILTRO.get(), "TRI       ") << "from the run before";
    // The earlier pick replaced the markers, so they are set again before the run that checks they
    // survive.
    GLO.FILTRO = "antes";
    ESS.ID_SECTOR = 99;
    ESS.DESCRIPCION = "Mío";
    r = plan(1, "close");
    EXPECT_EQ(GLO.FILTRO.get(), "antes");
    EXPECT_EQ(ESS.ID_SECTOR, 99) << "reading the sectors leaves the caller's record";
    EXPECT_EQ(std::string_view(ESS.DESCRIPCION), "Mío");
}

// The default picture has 54 + 1024 × 768 × 3 = 2359350 bytes; its rows of 3072 bytes need no
// padding. Club's own has the 78 bytes built above. An unknown site still opens, with a bare
// title, the default picture and no buttons.
TEST_F(FloorPlan, ThePictureIsTheSitesOwnOrTheDefaultPitch) {
    const struct {
        std::int32_t site;
        const char* title;
        std::size_t bytes;
        int width, height;
        Shots buttons;
    } cases[] = {
        {1, "Plano de Estadio", 54 + 1024 * 768 * 3, 1024, 768, {"Platea", "Tribuna"}},
        {2, "Plano de Club", small_picture().size(), 2, 3, {"Bar"}},
        {9, "Plano", 54 + 1024 * 768 * 3, 1024, 768, {}},   // no such site
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        Outcome r = plan(c.site, "snapshot\nclose");
        ASSERT_EQ(r.failure, "");
        auto shots = of_kind(r.events, "snapshot");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]["title"], c.title);
        const Json& picture = control(shots[0], "?IMAGE1");
        EXPECT_EQ(picture["picture_bytes"], c.bytes);
        EXPECT_EQ(picture["picture_size"], Json::array({c.width, c.height}));
        EXPECT_EQ(buttons(shots[0]), c.buttons);
        EXPECT_EQ(GlobalResponse, 2);
    }
}

}  // namespace
