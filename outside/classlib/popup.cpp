/*
 * Keeps a menu as an ordered list of named items and, in Ask, turns it into display lines and the
 * chosen line back into a name. Items are found by name without regard to case, the first match
 * winning, and setters given an unknown name change nothing. Init empties the list, so items are
 * added after it; a translator set earlier stays.
 */
#include "outside/classlib/popup.h"

#include <algorithm>
#include <cctype>

#include "outside/classlib/translator_class.h"
#include "outside/runtime/display.h"
#include "outside/runtime/events.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"

namespace classlib {
namespace {

// "Marcar &Todos" → "MarcarTodos"; letters beyond ASCII are kept as they are.
std::string name_from(std::string_view text) {
    std::string out;
    for (unsigned char ch : text)
        if (ch >= 0x80 || std::isalnum(ch)) out += static_cast<char>(ch);
    return out;
}

}  // namespace

void PopupClass::Init(rt::Window* window) {
    window_ = window;
    items_.clear();
}

void PopupClass::Kill() { items_.clear(); }

void PopupClass::SetTranslator(TranslatorClass* translator) { translator_ = translator; }

// The pointer leads into items_, so it holds only until an item is added or deleted.
PopupClass::Item* PopupClass::find(std::string_view name) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return rt::compare_nocase(i.name, name) == 0; });
    return it == items_.end() ? nullptr : &*it;
}

const PopupClass::Item* PopupClass::find(std::string_view name) const { return const_cast<PopupClass*>(this)->find(name); }

void PopupClass::AddMenu(std::string_view menu) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = menu.find('|', start);
        Item item;
        std::string_view text = menu.substr(start, bar == std::string_view::npos ? bar : bar - start);
        // Marks may come in either order: "~+Cambiar" is stored as "Cambiar", disabled and
        // checked.
        for (; !text.empty() && (text.front() == '~' || text.front() == '+'); text.remove_prefix(1)) {
            if (text.front() == '~') item.enabled = false;
            else item.checked = true;
        }
        item.text = text;
        insert(std::move(item), {});
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
}

std::string PopupClass::AddItem(std::string_view name, std::string_view text, std::string_view after, int level) {
    Item item;
    item.name = name;
    item.text = text;
    item.level = level;
    return insert(std::move(item), after).name;
}

PopupClass::Item& PopupClass::insert(Item item, std::string_view after) {
    // A separator added when the menu has two items is named "Separator3".
    if (item.name.empty()) item.name = item.separator() ? "Separator" + std::to_string(items_.size() + 1) : name_from(item.text);
    auto at = items_.end();
    if (!after.empty())
        if (Item* prev = find(after)) at = items_.begin() + (prev - items_.data()) + 1;
    // The reference lasts only until the next change to items_, so callers copy the name at once.
    return *items_.insert(at, std::move(item));
}

std::string PopupClass::AddItemMimic(std::string_view name, int control, std::string_view text) {
    Item item;
    item.name = name;
    item.text = text;
    item.mimic = control;
    // Without name or text the item is named by its control number, as the button's text is read
    // only in Ask.
    if (item.name.empty() && text.empty()) item.name = "Control" + std::to_string(control);
    return insert(std::move(item), {}).name;
}

void PopupClass::DeleteItem(std::string_view name) {
    if (const Item* i = find(name)) items_.erase(items_.begin() + (i - items_.data()));
}

void PopupClass::SetItemEnable(std::string_view name, bool enabled) {
    if (Item* i = find(name)) i->enabled = enabled;
}

void PopupClass::SetItemCheck(std::string_view name, bool checked) {
    if (Item* i = find(name)) i->checked = checked;
}

bool PopupClass::GetItemEnabled(std::string_view name) const {
    const Item* i = find(name);
    return i && i->enabled;
}

bool PopupClass::GetItemChecked(std::string_view name) const {
    const Item* i = find(name);
    return i && i->checked;
}

void PopupClass::SetLevel(std::string_view name, int level) {
    if (Item* i = find(name)) i->level = level;
}

rt::Window* PopupClass::target() const { return window_ ? window_ : rt::current_window(); }

std::string PopupClass::Ask() {
    rt::Window* w = target();
    // shown and behind grow together, line for line, so a skipped item does not shift the answer
    // onto a wrong one. behind points into items_, which must not change while the menu is up.
    std::vector<std::string> shown;
    std::vector<const Item*> behind;   // the item of each line shown
    for (const Item& i : items_) {
        bool enabled = i.enabled;
        std::string text = i.text;
        if (i.mimic) {
            const rt::Control* button = w ? w->control(i.mimic) : nullptr;
            if (!button || button->hidden) continue;
            // Either the item or its button can disable the line.
            enabled = enabled && !button->disabled;
            if (text.empty()) text = button->text;
        }
        if (i.separator()) {
            shown.push_back("-");
        } else {
            // Translated before the marks go on, so the translator gets the text without them.
            if (translator_) text = translator_->Translate(text);
            shown.push_back(std::string(enabled ? "" : "~") + (i.checked ? "+" : "") + text);
        }
        behind.push_back(enabled ? &i : nullptr);
    }
    if (shown.empty()) return {};
    // A menu over no open window still needs a window for the display to place it.
    thread_local rt::Window anchor(rt::WindowDecl{}, {});
    rt::count_input_wait();
    const int chosen = rt::display().popup(w ? *w : anchor, shown);
    // Lines count from 1; an answer outside the list means no choice.
    if (chosen < 1 || chosen > static_cast<int>(shown.size())) return {};
    const Item* item = behind[static_cast<std::size_t>(chosen - 1)];
    // A disabled line has a null entry in behind, an enabled separator a real one, so both tests
    // are needed.
    if (!item || item->separator()) return {};
    // Choosing it posts the button's Accepted event to the window, and the caller still gets the
    // name.
    if (item->mimic && w) w->post(rt::event::Accepted, item->mimic);
    return item->name;
}

}  // namespace classlib
