#pragma once
// The application's INI manager: values by section and key in one INI file.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "outside/runtime/ini.h"
#include "outside/runtime/value.h"

namespace classlib {

// Used from any thread; before Init (or after Kill) it reads empty values and writes nothing.
class INIClass {
public:
    INIClass() = default;
    INIClass(const INIClass&) = delete;
    INIClass& operator=(const INIClass&) = delete;
    virtual ~INIClass() = default;

    virtual void Init(std::string_view path);
    virtual void Kill();

    // The value under section and key, or fallback when there is none.
    virtual std::string Fetch(std::string_view section, std::string_view key,
                              std::string_view fallback = {}) const;
    // Numbers are written as their text ("3").
    virtual void Update(std::string_view section, std::string_view key, const rt::Value& value);

    std::string path() const;

private:
    std::shared_ptr<rt::IniFile> file() const;

    mutable std::mutex mutex_;
    std::shared_ptr<rt::IniFile> file_;
};

}  // namespace classlib
