#include "contracts/availability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contracts/tests/contracts_fixture.h"
#include "outside/datos/place_services.h"
#include "outside/runtime/errors.h"

namespace {

const rt::Date kFrom = rt::date_of(2027, 3, 10);
const rt::Date kTo = rt::date_of(2027, 3, 20);

// Sector 5 holds ten places, P01 to P10, and three that are no free places of it: one of sector 6,
// one inactive and one product that is no place. Vouchers 1 and 2 stand, voucher 3 is annulled.
class Availability : public ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        std::vector<std::vector<std::string>> places = sector_places();
        places.push_back({"Q01", "Otro sector", "6", "A", "1", "1", "L"});
        places.push_back({"P11", "Dada de baja", "5", "A", "11", "0", "L"});
        places.push_back({"BONO", "Bono contribución", "5", "", "", "1", "S"});
        insert("Productos", kPlaceColumns, places);
        insert("Cbtes", {"ID_TRANS", "ID_ESTADO_CBTE"}, {{"1", "1"}, {"2", ""}, {"3", "3"}});
        // Periods as the billing writes them, the start with a time of day.
        insert("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_PRODUCTO", "FECHA_QA", "FECHA_VENC"},
               {{"1", "1", "P02", "2027-03-01 00:00:01", "2027-03-10 00:00:00"},   // ends on the first day
                {"1", "2", "P05", "2027-03-20 00:00:01", "2027-03-25 00:00:00"},   // starts on the last day
                {"2", "1", "P07", "2027-03-12 00:00:01", ""},                      // its start day alone
                {"1", "3", "P03", "2027-03-01 00:00:01", "2027-03-09 00:00:00"},   // the day before
                {"1", "4", "P04", "2027-03-21 00:00:01", "2027-04-01 00:00:00"},   // the day after
                {"3", "1", "P08", "2027-03-12 00:00:01", "2027-03-15 00:00:00"},   // annulled
                {"2", "2", "P09", "2027-03-09 00:00:01", ""},
                {"1", "5", "Q01", "2027-03-12 00:00:01", "2027-03-15 00:00:00"}});
    }

    static std::vector<std::string> codes(const contracts::PlaceSearch& s) {
        std::vector<std::string> out;
        for (const contracts::Place& p : s.free) out.push_back(p.code);
        std::sort(out.begin(), out.end());   // no ORDER BY: the server's order is its own
        return out;
    }
};

TEST_F(Availability, TenPlacesThreeTakenShowTenAndTheSevenFree) {
    const contracts::PlaceSearch s = contracts::search_places(5, kFrom, kTo);
    ASSERT_FALSE(s.failed);
    EXPECT_EQ(s.total, 10);
    EXPECT_EQ(codes(s), (std::vector<std::string>{"P01", "P03", "P04", "P06", "P08", "P09", "P10"}));
    const auto p10 = std::find_if(s.free.begin(), s.free.end(), [](const contracts::Place& p) { return p.code == "P10"; });
    ASSERT_NE(p10, s.free.end());
    EXPECT_EQ(p10->description, "Platea 10");
    EXPECT_EQ(p10->sector, "5");
    EXPECT_EQ(p10->row, "A");
    EXPECT_EQ(p10->seat, "10");
}

TEST_F(Availability, TheStateOfOnePlaceFollowsTheSameRule) {
    const struct {
        const char* place;
        const char* state;
    } cases[] = {
        {"P01", "L"}, {"P02", "O"}, {"P05", "O"}, {"P07", "O"}, {"P03", "L"}, {"P04", "L"}, {"P08", "L"},
        {"Q01", "O"},
        {"BONO", ""},   // no place
        {"NADA", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(LOCALIDAD_ESTADO(c.place, kFrom, kTo, 0, 0), c.state);
    }
    // One day only, and a period that ends before the bookings begin.
    EXPECT_EQ(LOCALIDAD_ESTADO("P07", rt::date_of(2027, 3, 12), rt::date_of(2027, 3, 12)), "O");
    EXPECT_EQ(LOCALIDAD_ESTADO("P07", rt::date_of(2027, 3, 13), rt::date_of(2027, 3, 30)), "L");
}

TEST_F(Availability, APlaceTakenAfterTheSearchIsNoLongerFreeAtTheChoice) {
    const contracts::PlaceSearch s = contracts::search_places(5, kFrom, kTo);
    ASSERT_EQ(s.free.size(), 7u);
    EXPECT_TRUE(contracts::place_still_free("P06", kFrom, kTo));
    insert("Cbtes_Items", {"ID_TRANS", "ITEM", "ID_PRODUCTO", "FECHA_QA", "FECHA_VENC"},
           {{"2", "3", "P06", "2027-03-15 00:00:01", "2027-03-16 00:00:00"}});
    EXPECT_FALSE(contracts::place_still_free("P06", kFrom, kTo));
    EXPECT_EQ(contracts::search_places(5, kFrom, kTo).free.size(), 6u);
}

TEST_F(Availability, AnEmptySectorAndAFailingReadListNothing) {
    const contracts::PlaceSearch none = contracts::search_places(9, kFrom, kTo);
    EXPECT_FALSE(none.failed);
    EXPECT_EQ(none.total, 0);
    EXPECT_TRUE(none.free.empty());

    execute("DROP TABLE Cbtes_Items");
    const contracts::PlaceSearch broken = contracts::search_places(5, kFrom, kTo);
    EXPECT_TRUE(broken.failed);
    EXPECT_EQ(broken.total, 0);
    EXPECT_TRUE(broken.free.empty());
    EXPECT_NE(rt::error_code(), rt::kNoError);
    EXPECT_EQ(LOCALIDAD_ESTADO("P01", kFrom, kTo), "") << "a place whose state cannot be read is not free";
    EXPECT_FALSE(contracts::place_still_free("P01", kFrom, kTo));
}

}  // namespace
