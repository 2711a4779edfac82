#pragma once
// The filtered select-browse family: a select browse whose procedure takes arguments, and whose
// rows those arguments restrict. An argument reaches the rows bound (copied into a local that the
// sort orders' filter expressions name) or through the view's SQL filter, its value a bound
// parameter; a member uses one way or both.
//
//   const FilteredSelectBrowseDesc kDepLogicoConFiltro{
//       .browse = {… .tabs = {tab("Por Descripción ").key(…).filter("(… = CLIP(Loc:DepFis))"), …}},
//       .bound = {{.name = "Loc:DepFis", .width = 5, .argument = 0}},
//   };
//   void Dep_Logico_ElegirConFiltro(std::string_view fisico) {
//       reference::run_filtered_select_browse(kDepLogicoConFiltro, {rt::Value(fisico)});
//   }
#include <cstddef>
#include <string_view>
#include <vector>

#include "reference/families/select_browse.h"

namespace reference {

// An argument copied into a text local of the procedure, known to the filter expressions by the
// local's name for the life of the window.
struct BoundArgument {
    std::string_view name;     // "Loc:DepFis"
    int width = 0;             // characters, blank-padded (a longer argument keeps its first ones)
    std::size_t argument = 0;  // from 0, in the order of the export's codes
};

struct FilteredSelectBrowseDesc {
    SelectBrowseDesc browse;
    std::vector<BoundArgument> bound{};
};

class FilteredSelectBrowse : public SelectBrowse {
public:
    FilteredSelectBrowse(const FilteredSelectBrowseDesc& desc, std::vector<rt::Value> arguments);

    // Argument n (from 0) as the caller passed it; empty text for one the caller left out.
    rt::Value argument(std::size_t n) const;
    // The filtered browse behind a member's option code.
    static const FilteredSelectBrowse& of(const SelectBrowse& browse);

protected:
    int OwnInit() override;

private:
    const FilteredSelectBrowseDesc& fdesc_;
    std::vector<rt::Value> arguments_;
    std::vector<rt::Value> bound_;
};

// The SQL filter "+ <column> = ?" with argument n bound exactly as received, set before every row
// is read, so it holds on every tab; the view's own search and range stay in force beside it.
SqlFilter argument_equals(std::string_view column, std::size_t argument);

// Runs a member with its arguments: the request in GlobalRequest, the answer in GlobalResponse,
// the chosen record in its table's buffer.
void run_filtered_select_browse(const FilteredSelectBrowseDesc& desc, std::vector<rt::Value> arguments);

}  // namespace reference
