#pragma once
// The tag multi-select family: a select browse whose first column shows a mark per row, with
// buttons, a pop-up menu and a click on that column to mark, unmark and flip one row or every row
// the list can show, and to jump to the previous or next marked row. The marks go into a numbered
// tag set of the data library at once, where the caller reads them after the window closes.
//
//   const TagBrowseDesc kZonas{
//       .browse = {.procedure = "Tab_Zonas:ElegirConTag", …, .columns = {"TZON:ID_ZONA", "TZON:DESCRIPCION"}},
//       .store = datos::TagStore::Posm, .set = 260, .key = "TZON:ID_ZONA",
//       .clear_question = "¿Limpiar la seleccioón anterior?",
//   };
//   void Tab_Zonas_ElegirConTag() { reference::run_tag_browse(kZonas); }
//
// The row queue begins with the mark text ("*" or empty) and the mark icon (1 marked, 2 not),
// so the list format's first column shows the mark with its icon from queue field 2.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "outside/datos/tags.h"
#include "reference/families/select_browse.h"

namespace reference {

// The window's tag controls; an empty label: the member has no such button (nor its menu item).
struct TagButtons {
    std::string_view tag_one = "?TagOne";
    std::string_view untag_one = "?UntagOne";
    std::string_view flip_one = "?FlipOne";
    std::string_view prev_tag = "?PrevTag";
    std::string_view tag_all = "?TagAll";
    std::string_view untag_all = "?UntagAll";
    std::string_view flip_all = "?FlipAll";
    std::string_view next_tag = "?NextTag";
    std::string_view done = "?Continuar";     // ends the selection with the answer 1
};

// What the member leaves for its caller besides the set, when the selection ends.
enum class TagHandBack {
    None,
    InListFiltro,    // GLO:FILTRO: ('A','B') for text keys, (1,2) for numbers
    InListFiltro2,   // GLO:FILTRO2, the same
    Order,           // GLO:ORDEN: the list's current order
};

struct TagBrowseDesc {
    SelectBrowseDesc browse;
    datos::TagStore store = datos::TagStore::Posm;
    std::int32_t set = 0;
    std::string_view key;                     // the field whose value is marked: "TZON:ID_ZONA"
    TagButtons buttons{};
    bool button_icons = true;                 // the buttons show the tag icons left of the caption
    std::string_view clear_question{};        // asked on opening when the set holds marks; empty: none
    bool untag_all_walks_list = false;        // unmark the listed rows only, not the whole set
    bool stays_on_row = false;                // a row marked by key or button keeps the highlight
    std::string_view none_further{};          // shown when no marked row lies further; empty: a beep
    std::string_view needs_mark{};            // "C&ontinuar" refuses an empty set with this text
    rt::Icon needs_mark_icon = rt::Icon::Exclamation;
    TagHandBack hand_back = TagHandBack::None;
};

// One tag set in one store, keyed by text or by number as its store is.
class TagSet {
public:
    TagSet(datos::TagStore store, std::int32_t set) : store_(store), set_(set) {}

    void mark(const rt::Value& key) const;
    void unmark(const rt::Value& key) const;
    void flip(const rt::Value& key) const;
    bool marked(const rt::Value& key) const;
    // The first key of a walk; empty text or 0 when the set is empty.
    rt::Value first() const;
    rt::Value next() const;
    std::int32_t count() const;
    void clear() const;
    bool numeric() const { return store_ == datos::TagStore::Ptrm || store_ == datos::TagStore::File; }
    bool in_memory() const { return store_ == datos::TagStore::Ptrm || store_ == datos::TagStore::Posm; }
    // The marked keys as an SQL IN list, each quote of a text key doubled; empty for no marks.
    std::string in_list() const;

private:
    datos::TagStore store_;
    std::int32_t set_;
};

class TagBrowse : public SelectBrowse {
public:
    // A table store's tag table opens and closes with the window's other tables.
    explicit TagBrowse(const TagBrowseDesc& desc);

    void Ask() override;
    int TakeAccepted() override;

    const TagSet& tags() const { return tags_; }
    // The window's own operations, as its buttons and menu run them.
    void TagOne();
    void UntagOne();
    void FlipOne();
    void TagAll();
    void UntagAll();
    void FlipAll();
    void NextTag();
    void PrevTag();
    void LimpiarSeleccion();

protected:
    int OwnInit() override;
    void ConfigureBrowse() override;
    void AddToolbarTargets() override;
    void AddLeadingFields() override;
    void BeforeQueueRecord() override;
    void AfterListShown() override;

private:
    enum Action { kTagOne, kUntagOne, kFlipOne, kPrevTag, kTagAll, kUntagAll, kFlipAll, kNextTag, kActions };

    rt::Value row_key() const;
    void one_row(int action);
    void RefrescarMarca();
    bool each_listed_row(const std::function<void(const rt::Value& key)>& fn);
    void all_rows(bool flip);
    void jump(bool forward);
    void finish_run();
    void done();

    const TagBrowseDesc& tdesc_;
    TagSet tags_;
    const datos::Field* key_ = nullptr;
    int controls_[kActions] = {};
    int done_ = 0;
    rt::Value mark_{std::string()};           // the mark text, bound as "Tag"
    rt::Value icon_{2LL};
    bool column_click_ = false;
};

// Runs a member: the request in GlobalRequest, the answer in GlobalResponse, the marks in its set.
void run_tag_browse(const TagBrowseDesc& desc);

}  // namespace reference
