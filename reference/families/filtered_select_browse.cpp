/*
 * Carries a procedure's arguments into the filters of its browse. The window keeps the arguments
 * for its whole life; OwnInit copies the bound ones into named locals once the base is ready,
 * while argument_equals reads its argument from the browse when the filter is evaluated.
 */
#include "reference/families/filtered_select_browse.h"

#include <string>
#include <utility>

#include "outside/runtime/text.h"

namespace reference {

// The description is kept by reference and must outlive the window. bound_ gets its full size
// here, so OwnInit can fill it by index.
FilteredSelectBrowse::FilteredSelectBrowse(const FilteredSelectBrowseDesc& desc, std::vector<rt::Value> arguments)
    : SelectBrowse(desc.browse), fdesc_(desc), arguments_(std::move(arguments)) {
    bound_.assign(desc.bound.size(), rt::Value(std::string()));
}

rt::Value FilteredSelectBrowse::argument(std::size_t n) const {
    return n < arguments_.size() ? arguments_[n] : rt::Value(std::string());
}

const FilteredSelectBrowse& FilteredSelectBrowse::of(const SelectBrowse& browse) {
    // Throws std::bad_cast for a browse of another family.
    return dynamic_cast<const FilteredSelectBrowse&>(browse);
}

int FilteredSelectBrowse::OwnInit() {
    const int rc = SelectBrowse::OwnInit();
    if (rc != classlib::kLevelBenign) return rc;
    // The value is taken once: the restriction holds unchanged for the life of the window.
    for (std::size_t i = 0; i < fdesc_.bound.size(); ++i) {
        const BoundArgument& b = fdesc_.bound[i];
        const std::string text = argument(b.argument).text();
        // With width 5, "12" becomes "12" and three blanks; width 0 keeps the text as it came.
        bound_[i] = rt::Value(b.width > 0 ? rt::fit_string(text, static_cast<std::size_t>(b.width)) : text);
        local_names().bind(b.name, [this, i] { return bound_[i]; });
    }
    return rc;
}

SqlFilter argument_equals(std::string_view column, std::size_t argument) {
    // The column name is copied because the filter outlives this call, and it goes into the SQL
    // text itself; only the argument travels as a parameter.
    return {SqlFilter::Next, [column = std::string(column), argument](SelectBrowse& browse) {
                return SqlCondition{"+ " + column + " = ?", {FilteredSelectBrowse::of(browse).argument(argument).text()}};
            }};
}

void run_filtered_select_browse(const FilteredSelectBrowseDesc& desc, std::vector<rt::Value> arguments) {
    core::run_window_procedure<FilteredSelectBrowse>(desc, std::move(arguments));
}

}  // namespace reference
