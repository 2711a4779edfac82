#pragma once
// What the two reduced client forms share (Clientes:Ficha:Red and Clientes:Ficha:BaseDatos):
// master-detail forms over one client with its e-mail list. Both build the company name from the
// surname and first name, follow the default e-mail with the list and "&Enviar Mail", offer the
// calendar on the birth date and the plan picker, check rights and the approval password at
// opening, run the same save checks, and after the commit offer the contracts window, end the
// contracts of a client who left and check a new client against the black list.
#include <string_view>
#include <vector>

#include "reference/families/master_detail_form.h"

namespace clients {

// ---- What the two windows and descriptions share ----

// The group "Emails": "Email por Defecto:" ?CLI:EMAIL, the list ?ListEmails and its buttons
// ?Agregar, ?Cambiar, ?Borrar, from (x, y) with the list's height.
rt::ControlDecl email_group(int x, int y, int width, int list_height);
// "Sexo:" ?CLI:SEXO with "Masculino", "Femenino", "No Especificado" (M, F, N) from radio_x on.
rt::ControlDecl sex_option(int x, int y, int width, int radio_x, int step);
// A looked-up description beside its code (a string on the field the label names).
rt::ControlDecl description(const char* label, int x, int y, int width);
rt::ControlDecl look_up_button(const char* label, int x, int y);

template <void (*Picker)()>
void pick(reference::RecordForm&) {
    Picker();
}
// The document type, and the country, province and locality (a province brings its country);
// their pickers are numbered from `document` and `first_place`; empty button labels for none.
reference::LookupDesc document_lookup(int picker, std::string_view button);
std::vector<reference::LookupDesc> place_lookups(int first_picker, std::string_view country_button,
                                                 std::string_view province_button, std::string_view locality_button);

inline constexpr reference::NewKey kNewClientKey{"CLI:ID_CLIENTE", "SELECT MAX(Id_Cliente) FROM Clientes "};
inline constexpr reference::ActionTexts kClientActions{.view = "View Record",
                                                      .insert = "Agregando un Registro a Clientes",
                                                      .change = "Cambiando un Registro de Clientes",
                                                      .zone = 1};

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
    int stop_at(std::string_view text, std::string_view caption, std::string_view label);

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
