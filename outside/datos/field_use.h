#pragma once
// Controls and expressions that use a record field: "TTEL:DESCRIPCION" names the field of the
// calling thread's TTEL buffer.
#include <memory>
#include <string_view>

#include "outside/datos/record.h"
#include "outside/runtime/window.h"

namespace datos {

class FieldUse final : public rt::Use {
public:
    explicit FieldUse(Field& field) : field_(field) {}
    rt::Value get() const override { return field_.get(); }
    void set(const rt::Value& v) override { field_.set(v); }
    bool holds(const rt::Value& v) const override { return field_.holds(v); }
    Field& field() const { return field_; }

private:
    Field& field_;
};

// The field a "PREFIX:FIELD" label names in the calling thread's buffer, or null.
Field* find_field(std::string_view label);
// A Use for the field, or null when the label names no declared field.
std::unique_ptr<rt::Use> field_use(std::string_view label);

}  // namespace datos
