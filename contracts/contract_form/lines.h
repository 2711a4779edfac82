#pragma once
// The contract's lines (tab "&2) Productos"): each line priced every time it is shown.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/contract_form/form.h"

namespace contracts::form {

// The form's pickers by number (its Run).
inline constexpr int kPickLineProduct = 30;

const reference::ChildListDesc& lines_desc();

class LinesList : public reference::ChildList {
public:
    LinesList(reference::MasterDetailForm& form, const reference::ChildListDesc& desc);
    ~LinesList() override;

    void PrimeFields() override;
    void FetchSecondary() override;
    void SetQueueRecord(SINV::Row& row) override;
    int TakeEvent(const rt::Event& e) override;

    // Every line priced again from the buffers as they are now (the type or client changed).
    void reprice();
    // A first line of the product, with a quantity of 1.
    void add_line_of(std::string_view product);
    // The line's invoice note and formula edited in Contratos_Prod:Formula.
    void edit_formula(bool view_only);
    // The totals over the billable lines: with VAT.
    rt::Decimal total_with_vat() const;
    // Nothing of the lines can change any more.
    void lock();

    // The stored lines' products, VAT rates and prices, read before the lines are loaded with a
    // statement each instead of five for every line; forgotten once they are loaded.
    void read_ahead();
    void forget_read_ahead();

    std::string currency;   // the parameter "Moneda_Nacional", read at opening

private:
    struct Ahead;
    void retake(SINV::Row& row);

    std::unique_ptr<Ahead> ahead_;
    // What the last total was worked out from (each line's billable flag, price with VAT and
    // quantity) and the total.
    mutable std::vector<rt::Value> totalled_;
    mutable rt::Decimal total_;
};

}  // namespace contracts::form
