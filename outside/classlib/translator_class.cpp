#include "outside/classlib/translator_class.h"

#include "outside/runtime/text.h"

namespace classlib {

void TranslatorClass::Init() {}

void TranslatorClass::Kill() {
    std::lock_guard lock(mutex_);
    translations_.clear();
}

void TranslatorClass::AddTranslation(std::string_view from, std::string_view to) {
    std::lock_guard lock(mutex_);
    translations_.insert_or_assign(std::string(rt::clip(from)), std::string(to));
}

std::string TranslatorClass::Translate(std::string_view text) const {
    std::lock_guard lock(mutex_);
    auto it = translations_.find(rt::clip(text));
    return it == translations_.end() ? std::string(text) : it->second;
}

}  // namespace classlib
