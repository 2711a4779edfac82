#pragma once
// What the two reduced client forms share (Clientes:Ficha:Red and Clientes:Ficha:BaseDatos):
// master-detail forms over one client with its e-mail list. Both build the company name from the
// surname and first name, follow the default e-mail with the list and "&Enviar Mail", offer the
// calendar on the birth date and the plan picker, check rights and the approval password at
// opening, run the same save checks, and after the commit offer the contracts window, end the
// contracts of a client who left and check a new client against the black list.
#include <string_view>

#include "reference/families/master_detail_form.h"

namespace clients {

// The e-mail list of a client: one column edited as text, lines numbered over all clients.
reference::ChildListDesc email_list();

// The look-ups both forms read besides their own, opened with the form.
std::vector<const datos::TableDef*> reduced_form_tables();

struct ReducedFormOptions {
    bool type_rights_at_save = true;     // the save checks the rights on the client type again
    bool main_address_texts = true;      // the save copies the main address's province and locality texts
};

class ReducedClientForm : public reference::MasterDetailForm {
public:
    ReducedClientForm(const reference::MasterDetailDesc& desc, ReducedFormOptions options);

    void Reset(bool force = false) override;
    int TakeAccepted() override;
    int TakeEvent() override;
    int TakeNewSelection() override;
    int TakeSelected() override;
    int TakeWindowEvent() override;
    void PrimeFields() override;

    // The company name from surname and first name, when it is empty.
    static void build_company_name();

protected:
    int OpeningChecks() override;
    int SaveChecks() override;
    void LastAdjustments() override;
    void AfterCommit(int request) override;
    void BeforeRegistration() override;

    // A control's number by label; 0 when the window has none.
    int control(std::string_view label);

private:
    void follow_email();
    void send_mail();
    void take_calendar();
    void take_plan();
    void fetch_descriptions();

    ReducedFormOptions options_;
    int email_ = 0, send_mail_ = 0, list_ = 0, insert_ = 0, change_ = 0, delete_ = 0;
    int nombre_ = 0, birth_ = 0, calendar_ = 0, plan_ = 0, matrix_ = 0, province_ = 0, locality_ = 0;
};

}  // namespace clients
