/*
 * Edits the invoice note and price formula of one contract line directly in the CONTP buffer,
 * without writing to the table. The form copies note, formula and price before the user can touch
 * them, and puts them back when it closes unless it was completed. Accepting takes the screen into
 * the buffer and sets the completed response, which is what Kill() looks at to decide whether the
 * changes stay. Inserts and deletes are handled as changes, while a view shows the texts read-only
 * and leaves the line as it was.
 */
#include "contracts/line_formula.h"

#include <string>

#include "outside/datos/tables/contracts.h"
#include "outside/runtime/text.h"
#include "products/forms/formula_editor.h"
#include "reference/families/record_form.h"

namespace resources {

const rt::Lazy<rt::WindowDecl> CONTRATOS_PROD_FORMULA([] { return rt::WindowDecl{
    .label = "CONTRATOS_PROD$FORMULA",
    .title = "Fórmula",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 340,
    .height = 220,
    .controls = {
        rt::prompt("?Prompt:Observa", "Observación para la Factura (en el item):").at(6, 6, 200, 10),
        rt::control(rt::ctl::Text, "?CONTP:OBSERVA_FACT").with_use("CONTP:OBSERVA_FACT").at(6, 18, 328, 60),
        rt::prompt("?Prompt:Formula", "Formula de Precio:").at(6, 84, 120, 10),
        rt::control(rt::ctl::Text, "?CONTP:PRECIO_FORMULA").with_use("CONTP:PRECIO_FORMULA").at(6, 96, 328, 94),
        rt::button("?Formulador", "Formulador").at(6, 198, 60, 14),
        rt::button("?OK", "OK").at(150, 198, 56, 14),
        rt::button("?Aceptar", "&Aceptar").with_icon("aceptar.ico").as_default().at(212, 198, 58, 14),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(276, 198, 58, 14),
    },
}; });

}  // namespace resources

namespace {

constexpr std::size_t kFormulaCapacity = 10001;   // CONTP:PRECIO_FORMULA with its terminator

// The control names here have to match the labels in the window above. `buffer_only` goes with
// complete(), which stores nothing in Contratos_Prod.
const rt::Lazy<reference::RecordFormDesc> kFormula([] { return reference::RecordFormDesc{
    .procedure = "Contratos_Prod:Formula",
    .window = &resources::CONTRATOS_PROD_FORMULA,
    .table = &Contratos_Prod,
    .actions = {.view = "", .insert = "", .change = "", .zone = 1},
    .buffer_only = true,
    .ok = "?Aceptar",
    .cancel = "?Cancelar",
}; });

// The three fields the form may change, as the caller handed them over.
struct Kept {
    std::string note, formula;
    rt::Decimal price;

    // Price is kept along with the two texts because accepting a formula sets it to zero.
    void keep() {
        note = CONTP.OBSERVA_FACT.get().text();
        formula = CONTP.PRECIO_FORMULA.get().text();
        price = CONTP.PRECIO.value();
    }
    void restore() const {
        CONTP.OBSERVA_FACT = note;
        CONTP.PRECIO_FORMULA = formula;
        CONTP.PRECIO = price;
    }
};

class LineFormula final : public reference::RecordForm {
public:
    using RecordForm::RecordForm;

    // "?Aceptar" is answered here and never reaches the family's own handling. For the other
    // controls the family goes first, and the form's own buttons act afterwards on the control
    // noted before that call.
    int TakeAccepted() override {
        const rt::Control* c = procedure_window().control(WindowManager::field());
        if (c && c->label == "?Aceptar") {
            complete();
            return classlib::kLevelNotify;
        }
        const int rc = RecordForm::TakeAccepted();
        if (!c) return rc;
        if (c->label == "?Formulador") edit_formula();
        else if (c->label == "?OK") store_texts();
        return rc;
    }

    int Kill() override {
        // Cancelled in any request, the line is as the caller handed it over.
        if (kept_ready_ && Response != RequestCompleted) kept_.restore();
        return RecordForm::Kill();
    }

protected:
    // Whatever the request, the form shows the line its caller holds: an insert does not clear it
    // and a delete neither asks nor deletes, so every request is prepared as a change.
    int PrepareRecord() override {
        // Has to happen before the family prepares the record, since it is the family that acts on
        // Request. From here on the form knows only change and view.
        if (Request == InsertRecord || Request == DeleteRecord) Request = ChangeRecord;
        return RecordForm::PrepareRecord();
    }

    // The copy is taken for every request, before the early return, because a view restores it
    // too.
    void BeforeRegistration() override {
        RecordForm::BeforeRegistration();
        kept_.keep();
        kept_ready_ = true;
        if (!viewing()) return;
        rt::Window& w = procedure_window();
        // The texts are made read-only and not disabled, unlike the button that opens the formula
        // editor.
        for (const char* label : {"?CONTP:OBSERVA_FACT", "?CONTP:PRECIO_FORMULA"})
            if (rt::Control* t = w.find(label)) t->read_only = true;
        if (rt::Control* b = w.find("?Formulador")) b->disabled = true;
        w.refresh();
    }

private:
    bool viewing() const { return Request == ViewRecord || view_only(); }

    // Nothing is written in any request: the caller saves the line with its contract.
    void complete() {
        // A view also answers completed, so Kill() will not restore anything; the copy is put back
        // here instead.
        if (viewing()) {
            kept_.restore();
        } else {
            Update();
            // A formula takes the place of a typed price: a line with 1500.00 and a formula leaves
            // with price 0, while one whose formula is blank keeps its 1500.00. Update() has to
            // come first, so that the test sees the formula on the screen.
            if (!rt::clip(CONTP.PRECIO_FORMULA.get().text()).empty()) CONTP.PRECIO = rt::Decimal();
        }
        core::DirtyRead();
        core::LockTimeOut();
        SetResponse(RequestCompleted);
    }

    // Brings the typed texts into the buffer without completing the form, so a later cancel still
    // undoes them.
    void store_texts() {
        if (viewing()) {
            procedure_window().close();
            return;
        }
        Update();
    }

    // Update() first, so the editor starts from what is typed now and not from the last stored
    // text. The editor works on a local copy, and the buffer is assigned only when the text came
    // back different.
    void edit_formula() {
        Update();
        std::string formula = CONTP.PRECIO_FORMULA.get().text();
        const std::string was = formula;
        Precio_Formulador(formula, kFormulaCapacity);
        if (formula != was) CONTP.PRECIO_FORMULA = formula;
        procedure_window().display();
    }

    Kept kept_;
    bool kept_ready_ = false;
};

}  // namespace

void Contratos_Prod_Formula() { core::run_window_procedure<LineFormula>(*kFormula); }
