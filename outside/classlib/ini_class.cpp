#include "outside/classlib/ini_class.h"

namespace classlib {

void INIClass::Init(std::string_view path) {
    auto file = std::make_shared<rt::IniFile>(std::string(path));
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
}

void INIClass::Kill() {
    std::lock_guard lock(mutex_);
    file_.reset();
}

// A caller keeps its copy while it reads or writes, so Kill on another thread never pulls the
// file away in the middle of a call.
std::shared_ptr<rt::IniFile> INIClass::file() const {
    std::lock_guard lock(mutex_);
    return file_;
}

std::string INIClass::Fetch(std::string_view section, std::string_view key,
                            std::string_view fallback) const {
    auto f = file();
    return f ? f->get(section, key, fallback) : std::string(fallback);
}

void INIClass::Update(std::string_view section, std::string_view key, const rt::Value& value) {
    if (auto f = file()) f->put(section, key, value.text());
}

std::string INIClass::path() const {
    auto f = file();
    return f ? f->path() : std::string();
}

}  // namespace classlib
