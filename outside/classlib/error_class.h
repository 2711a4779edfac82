#pragma once
// The application's error reporter. One object is in force for the whole process (GlobalErrors);
// it also holds the name of the procedure that is running.
#include <mutex>
#include <string>
#include <string_view>

#include "outside/runtime/errors.h"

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

    // A reporting table operation failed: shows a stop box (caption "Error") with what could not
    // be done, the table, the runtime's error and the database's own code and text. Answers the
    // level the operation returns (5: the caller goes on without the record).
    virtual int ThrowFile(std::string_view operation, std::string_view table, const rt::ErrorState& error);

    // The text ThrowFile shows.
    static std::string FileMessage(std::string_view operation, std::string_view table,
                                   const rt::ErrorState& error);

private:
    mutable std::mutex mutex_;
    std::string procedure_name_;
};

}  // namespace classlib
