#include "outside/classlib/error_class.h"

namespace classlib {

void ErrorClass::SetProcedureName(std::string_view name) {
    std::lock_guard lock(mutex_);
    procedure_name_ = name;
}

std::string ErrorClass::GetProcedureName() const {
    std::lock_guard lock(mutex_);
    return procedure_name_;
}

}  // namespace classlib
