#pragma once
// The application's error reporter. One object is in force for the whole process (GlobalErrors);
// it also holds the name of the procedure that is running.
#include <mutex>
#include <string>
#include <string_view>

namespace classlib {

class ErrorClass {
public:
    ErrorClass() = default;
    ErrorClass(const ErrorClass&) = delete;
    ErrorClass& operator=(const ErrorClass&) = delete;
    virtual ~ErrorClass() = default;

    virtual void Init() {}

    // Shared by every thread that uses this object: the last name set by any thread wins.
    // Called without a name it clears the name, as a window does when it closes.
    virtual void SetProcedureName(std::string_view name = {});
    virtual std::string GetProcedureName() const;

private:
    mutable std::mutex mutex_;
    std::string procedure_name_;
};

}  // namespace classlib
