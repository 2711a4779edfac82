/*
 * Lists a product family's time slots in a window and lets the user tag several of them, the tags
 * going to set 704. The function at the bottom, reached directly or through the registered export,
 * hands product and family to SlotTags. PrepareRecord turns them into a base SQL condition,
 * AddToolbarTargets puts it on the list, and accepting ?BUTTON1 narrows it by the typed
 * description. The PRO and PROFAM record buffers are shared state: PrepareRecord overwrites them,
 * and the window's top line shows a field of PRO.
 */
#include "contracts/slot_tags.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/exports/exports.h"
#include "core/services/trace.h"
#include "outside/classlib/browse.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/tag_browse.h"

namespace {

using reference::tab;

// Queue fields: the mark and its icon, the columns, then the day's name.
const rt::Lazy<rt::WindowDecl> kWindow([] { return rt::WindowDecl{
    .label = "PROD_FAMILIAS_HORARIOS$ELEGIRCONTAG",
    .title = "Selección de Horarios",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 420,
    .height = 220,
    .controls = {
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(364, 200, 52, 16),
        rt::list("?List")
            .with_format("14R(2)|_MI@s1@#1#24R(2)|_M~Activo~C(0)@n3@#3#"
                         "[16R(2)|_M@n3@#4#48L(2)|_M@s12@#10#]|M~Día~"
                         "150L(2)|_M~Descripción~C(0)@s100@#5#28R(2)|_M~Cupo~C(0)@n-7@#6#"
                         "[28R(2)|_M~Desde~C(0)@t1@#7#28R(2)|_M~Hasta~C(0)@t1@#8#]|M~Horario~"
                         "48R(2)|_M~Id~C(0)@n-14@#9#")
            .at(4, 36, 412, 140),
        rt::button("?Continuar", "&Continuar").with_icon("select.ico").at(306, 200, 52, 16),
        rt::button("?TagOne", "&Marcar").with_tip("Tag this item").at(4, 180, 50, 14),
        rt::button("?UntagOne", "&Desmarcar").with_tip("Untag this item").at(56, 180, 50, 14),
        rt::button("?FlipOne", "&Invertir").with_tip("Flip this item").at(108, 180, 50, 14),
        rt::button("?TagAll", "Marcar &Todos").with_tip("Tag all items").at(160, 180, 56, 14),
        rt::button("?UntagAll", "Desmar&car Todos").with_tip("Untag all items").at(218, 180, 64, 14),
        rt::button("?FlipAll", "In&vertir Todosl").with_tip("Flip all items").at(284, 180, 62, 14),
        rt::string_ctl("?PRO:DESCRIPCION_DETALLADA", "")
            .with_use("PRO:DESCRIPCION_DETALLADA")
            .with_picture("@s255")
            .with_tip("Descripcion del Producto")
            .at(4, 4, 412, 10),
        rt::group("?Panel:Filtro", "").at(4, 16, 412, 18).with({
            rt::prompt("?Prompt:Filtro", "Filtrar por Descripción:").at(8, 20, 84, 10),
            rt::entry("?LOC:DESCRIPCION").with_use("LOC:DESCRIPCION").with_picture("@s40").at(94, 20, 160, 10),
            rt::button("?BUTTON1", "Aplicar").at(258, 19, 44, 12),
        }),
    },
}; });

// Indexed by PFHOR.DIA, so the order is part of the data: 0 is Domingo and 6 is Sabado.
constexpr std::array<const char*, 7> kDays{"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};

// The seven columns fill queue fields 3 to 9 in this order and the computed Loc:Dia comes after
// them as field 10. The list format in kWindow refers to those numbers: PFHOR:CUPO is the fourth
// column, hence #6#. Adding or moving a column means renumbering the format too.
const rt::Lazy<reference::TagBrowseDesc> kSlots([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Prod_Familias_Horarios:ElegirConTag",
        .window = &kWindow,
        .table = &Prod_Familias_Horarios,
        .uses = {&Prod_Familias, &Prod_Horarios, &Productos},
        .columns = {"PFHOR:ACTIVO", "PFHOR:DIA", "PFHOR:DESCRIPCION", "PFHOR:CUPO", "PFHOR:HORA_DESDE_T",
                    "PFHOR:HORA_HASTA_T", "PFHOR:ID_PROD_FAMILIA_HORARIO"},
        .hot_fields = {"PFHOR:ID_FAMILIA"},
        .tabs = {tab("").key(PFHOR_PORDIAHORA).without_entry().filter("(PFHOR:Activo =1)")},
        .select = {},
        .close = {},
        .sheet = {},
        .computed = {{"Loc:Dia", [](reference::SelectBrowse&) {
            // A day outside 0 to 6 shows as blank instead of indexing past the end of kDays; a
            // stored 7, for instance, gives an empty name.
            const std::int64_t day = PFHOR.DIA.get().integer();
            return rt::Value(std::string(day >= 0 && day < 7 ? kDays[static_cast<std::size_t>(day)] : ""));
        }}},
        .user_locals = {{.name = "LOC:DESCRIPCION", .refresh = {}, .from = [] { return rt::Value(std::string()); }}},
    },
    .store = datos::TagStore::Ptrm,
    .set = 704,
    .key = "PFHOR:ID_PROD_FAMILIA_HORARIO",
    .buttons = {.prev_tag = {}, .next_tag = {}, .done = "?Continuar"},
    .button_icons = false,
    .untag_all_walks_list = true,
    .stays_on_row = true,
}; });

// Keeps the caller's arguments and the condition derived from them while the window runs. base_ is
// written in PrepareRecord and only read afterwards, so each use of the description filter starts
// again from the same base.
class SlotTags : public reference::TagBrowse {
public:
    // The product is trimmed before it is cut to 14 characters, so one made of blanks becomes
    // empty and counts as not given. The result is copied into product_, which therefore does not
    // depend on the caller's view.
    SlotTags(std::string_view product, std::int32_t family)
        : TagBrowse(*kSlots), product_(rt::first_chars(rt::clip(product), 14)), family_(family) {}

    int TakeAccepted() override {
        // The accepted control is identified before the base class handles the event, so the
        // answer cannot depend on what that handling does to the current field. Number 0 means no
        // control and skips the lookup.
        const int control = field();
        const rt::Control* c = control ? procedure_window().control(control) : nullptr;
        const bool apply = c && c->label == "?BUTTON1";
        const int rc = TagBrowse::TakeAccepted();
        if (apply) {
            Update();
            filter_by_description();
        }
        // The base's result goes back unchanged, whether or not the filter was applied.
        return rc;
    }

protected:
    // "Cancelar" answers cancelled whatever the request.
    int OwnInit() override {
        // Any base result other than kLevelBenign is passed on at once, and the button is then
        // left unbound.
        const int rc = TagBrowse::OwnInit();
        if (rc != classlib::kLevelBenign) return rc;
        if (const rt::Control* c = procedure_window().find("?Cancelar")) AddItem(c->number, RequestCancelled);
        return rc;
    }

    // The rows to list, from the product (or the family) the caller gave; a product that takes
    // no slots ends the window before it shows.
    int PrepareRecord() override {
        // When both arguments are given the product wins and family_ is ignored. With neither,
        // base_ stays empty and the list is limited by its own tab filter alone.
        if (const int rc = TagBrowse::PrepareRecord(); rc != classlib::kLevelBenign) return rc;
        rt::Window& w = procedure_window();
        if (!product_.empty()) {
            Dbg_Traza("Entro por producto " + product_);
            // Clearing first drops the fields of whatever record the shared buffer held, so only
            // the key set next goes into the lookup.
            PRO.clear();
            PRO.ID_PRODUCTO = product_;
            Access_Productos.TryFetch(PRO_PORID);
            PROFAM.clear();
            // The product's family id is taken as text, trimmed and converted, because the
            // family's key field is an integer.
            PROFAM.ID_FAMILIA = static_cast<std::int32_t>(rt::Value(std::string(rt::clip(PRO.ID_FAMILIA.get().text()))).integer());
            Access_Prod_Familias.TryFetch(PROFAM_PORID);
            if (PROFAM.FLAG_HORARIOS.get().integer() != 1) {
                rt::display().beep();
                rt::message("El producto seleccionado no requiere de Horarios.", "ATENCION", rt::Icon::Exclamation,
                            rt::kButtonOk);
                return classlib::kLevelNotify;
            }
            base_ = {"+A.ID_FAMILIA = ?", {PROFAM.ID_FAMILIA.get().integer()}};
            // Common slots need no more than the family condition. When the flag is 0 a slot must
            // also have a row in Prod_Horarios for this product. Parameters are matched to the
            // question marks by position, so the product is appended after the family.
            if (PROFAM.FLAG_HORARIOS_COMUNES.get().integer() == 0) {
                base_.text += " AND EXISTS (SELECT 1 FROM Prod_Horarios H WHERE H.Id_Prod_Familia_Horario = "
                              "A.Id_Prod_Familia_Horario AND H.ID_PRODUCTO = ?)";
                base_.params.emplace_back(product_);
            }
            w.title = std::string(rt::clip(w.title)) + " - " + std::string(rt::clip(PROFAM.DESCRIPCION.get().text()));
        } else if (family_ != 0) {
            Dbg_Traza("Entro por Familia " + std::to_string(family_));
            PROFAM.clear();
            PROFAM.ID_FAMILIA = family_;
            if (Access_Prod_Familias.TryFetch(PROFAM_PORID) == rt::kNoError)
                base_ = {"+A.ID_FAMILIA = ?", {std::int64_t{family_}}};
            else
                PROFAM.clear();
            // The window's top line shows this field, so it is emptied to keep a product from an
            // earlier use of the buffer from appearing over a family's list.
            PRO.DESCRIPCION_DETALLADA = std::string();
            w.title = std::string(rt::clip(w.title)) + " - " + std::string(rt::clip(PROFAM.DESCRIPCION.get().text()));
        }
        Dbg_Traza("Filtro " + base_.text);
        return classlib::kLevelBenign;
    }

    // PrepareRecord only works out the condition; here it reaches the list for the first time,
    // after the base has done its own part.
    void AddToolbarTargets() override {
        TagBrowse::AddToolbarTargets();
        set_filter(base_);
    }

private:
    // The base condition, and the typed description anywhere in the slot's; with no base the
    // description stands beside the list's own condition.
    void filter_by_description() {
        // Works on a copy, so that a second description replaces the first instead of being added
        // to it. A blank entry leaves the copy equal to base_, which brings the whole list back.
        reference::SqlCondition c = base_;
        const rt::Value* typed = local("LOC:DESCRIPCION");
        if (const std::string text = typed ? std::string(rt::clip(typed->text())) : std::string(); !text.empty()) {
            // The leading plus is written once, at the start of the whole condition. Typing "yoga"
            // over family 3 gives "+A.ID_FAMILIA = ? AND A.Descripcion LIKE ?" with the parameters
            // 3 and "%yoga%"; with an empty base the text is just "+A.Descripcion LIKE ?".
            c.text += c.text.empty() ? "+A.Descripcion LIKE ?" : " AND A.Descripcion LIKE ?";
            c.params.emplace_back("%" + text + "%");
        }
        set_filter(c);
    }

    // The order matters: the view gets its condition, the queue is then refilled through it, and
    // the window is redrawn last. Without the reset the list would go on showing the rows read
    // under the previous condition.
    void set_filter(const reference::SqlCondition& c) {
        BrowseList.ViewOf().SetSQLFilter(c.text, c.params);
        BrowseList.ResetQueue(classlib::kResetDone);
        procedure_window().display();
    }

    // An empty product_ and a family_ of 0 both stand for "not given".
    std::string product_;
    std::int32_t family_;
    reference::SqlCondition base_;
};

// Adapts the positional argument list of the export. Missing arguments are allowed: with none the
// product is empty, and the family is passed only when there is a second one. The procedure yields
// no value, hence nullopt.
std::optional<rt::Value> with_product(std::vector<rt::Value>& args) {
    const std::string product = args.empty() ? std::string() : args[0].text();
    std::optional<std::int32_t> family;
    if (args.size() > 1) family = static_cast<std::int32_t>(args[1].integer());
    Prod_Familias_Horarios_ElegirConTag(product, family);
    return std::nullopt;
}

// Exists for the effect of its construction; nothing refers to it by name, which is why it carries
// the attribute.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"PROD_FAMILIAS_HORARIOS:ELEGIRCONTAG@FsbOl", with_product, "contracts"}),
}; });

}  // namespace

// An absent family becomes 0, so leaving it out and passing 0 have the same effect.
void Prod_Familias_Horarios_ElegirConTag(std::string_view product, std::optional<std::int32_t> family) {
    core::run_window_procedure<SlotTags>(product, family.value_or(0));
}
