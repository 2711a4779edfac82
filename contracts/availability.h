#pragma once
// The availability search of places: the active places of a site's sector (products of type "L"
// whose CALLE holds the sector's code) and which of them are free for a period, as the product
// picker's availability tab lists them. It knows no window: the tab shows what it answers.
#include <cstdint>
#include <string>
#include <vector>

#include "outside/runtime/date_time.h"

namespace contracts {

// A place as the list shows it.
struct Place {
    std::string code;          // the place's product code
    std::string description;   // its short description
    std::string sector, row, seat;
};

struct PlaceSearch {
    long total = 0;              // the places of the sector
    std::vector<Place> free;     // those free for the whole period, in the server's order
    bool failed = false;         // the statement failed: nothing listed, the error state says why
};

// One statement for the places and their states (LOCALIDAD:ESTADO's rule); a row without a code
// is neither counted nor listed.
PlaceSearch search_places(std::int32_t sector, rt::Date from, rt::Date to);

// Whether the place is still free for the period now, as it is chosen.
bool place_still_free(const std::string& code, rt::Date from, rt::Date to);

}  // namespace contracts
