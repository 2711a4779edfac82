#pragma once
// PopupClass: a pop-up menu of named items, shown at the mouse; Ask answers the chosen item's name.
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Window;
}

namespace classlib {

class TranslatorClass;

class PopupClass {
public:
    PopupClass() = default;
    PopupClass(const PopupClass&) = delete;
    PopupClass& operator=(const PopupClass&) = delete;
    virtual ~PopupClass() = default;

    // The window the menu shows over; without one, the window whose loop runs on the thread.
    void Init(rt::Window* window = nullptr);
    void Kill();                                   // forgets every item
    void SetTranslator(TranslatorClass* translator);

    // "Agregar|Cambiar|-|Borrar": an item per text ("-" a separator; "~" before a text disables
    // it, "+" checks it), each named after its text without "&" and blanks.
    void AddMenu(std::string_view menu);
    // After the item named `after` (at the end when empty or unknown); a name left empty comes from
    // the text. Answers the item's name. Names need not be unique: the first one answers to it.
    std::string AddItem(std::string_view name, std::string_view text, std::string_view after = {}, int level = 1);
    // An item that stands for a button: the button's text unless one is given, shown only while
    // the button shows, enabled as it is; choosing it presses the button.
    std::string AddItemMimic(std::string_view name, int control, std::string_view text = {});
    void DeleteItem(std::string_view name);

    void SetItemEnable(std::string_view name, bool enabled);
    void SetItemCheck(std::string_view name, bool checked);
    bool GetItemEnabled(std::string_view name) const;
    bool GetItemChecked(std::string_view name) const;
    // Nesting: 1 the top level, each further level a sub-menu of the last item above it.
    void SetLevel(std::string_view name, int level);

    // Shows the menu and answers the chosen item's name; empty when the menu was dismissed or the
    // choice fell on a separator or a disabled item.
    virtual std::string Ask();

private:
    struct Item {
        std::string name;
        std::string text;
        int level = 1;
        int mimic = 0;          // the button it stands for
        bool enabled = true;
        bool checked = false;
        bool separator() const { return text == "-"; }
    };
    Item& insert(Item item, std::string_view after);
    Item* find(std::string_view name);
    const Item* find(std::string_view name) const;
    rt::Window* target() const;

    rt::Window* window_ = nullptr;
    TranslatorClass* translator_ = nullptr;
    std::vector<Item> items_;
};

}  // namespace classlib
