#pragma once
// Translations of window texts: each text of the working language mapped to its translation.
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace rt {
class Window;
}

namespace classlib {

// Filled once by the language loader and read by every window, from any thread.
class TranslatorClass {
public:
    TranslatorClass() = default;
    TranslatorClass(const TranslatorClass&) = delete;
    TranslatorClass& operator=(const TranslatorClass&) = delete;
    virtual ~TranslatorClass() = default;

    virtual void Init();
    virtual void Kill();   // forgets every translation

    // A later translation of the same text replaces the earlier one. Trailing blanks do not count.
    virtual void AddTranslation(std::string_view from, std::string_view to);
    // The translation of text, or text itself when there is none.
    virtual std::string Translate(std::string_view text) const;
    // The window's title and its controls' texts, tips and status-bar messages.
    virtual void TranslateWindow(rt::Window& window) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> translations_;
};

}  // namespace classlib
