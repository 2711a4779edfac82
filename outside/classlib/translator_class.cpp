#include "outside/classlib/translator_class.h"

#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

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

void TranslatorClass::TranslateWindow(rt::Window& window) const {
    auto translate = [this](std::string& text) {
        if (!text.empty()) text = Translate(text);
    };
    translate(window.title);
    for (int n = window.first_control(); n && n <= window.last_control(); ++n) {
        rt::Control* c = window.control(n);
        if (!c) continue;
        translate(c->text);
        translate(c->tip);
        translate(c->msg);
    }
}

}  // namespace classlib
