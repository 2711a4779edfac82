#pragma once
// The browse's sort orders, ranges and filters, shared by its implementation files only.
#include <optional>
#include <string>
#include <vector>

#include "outside/classlib/browse.h"
#include "outside/runtime/expression.h"

namespace classlib {

// An order term that names a field of a view table: where positions are read and put back.
struct BrowseClass::Term {
    const datos::TableDef* table = nullptr;
    int index = -1;
    bool descending = false;
    bool upper = false;
};

struct BrowseClass::Range {
    enum Kind { Current, Value, Between, Parent } kind = Current;
    const datos::TableDef* table = nullptr;     // the ranged field
    int index = -1;
    rt::Value low, high;                        // Value, Between
    const datos::TableDef* parent = nullptr;    // Parent: the parent's field
    int parent_index = -1;
};

struct BrowseClass::Filter {
    std::string id;
    std::string text;
    std::optional<rt::Expression> compiled;
    std::string compiled_text;
};

struct BrowseClass::Order {
    StepClass* step = nullptr;
    const datos::Key* key = nullptr;
    std::string key_text;             // the key's own order, which an empty order text restores
    std::vector<std::string> texts;   // the order as the view takes it, term by term
    std::vector<Term> terms;          // the leading terms that name fields
    std::vector<Term> tail;           // the primary key's fields the order lacks, which end it
    bool exact = true;                // every term names a field: positions are whole
    LocatorClass* locator = nullptr;
    std::vector<Range> ranges;
    std::vector<Filter> filters;
};

}  // namespace classlib
