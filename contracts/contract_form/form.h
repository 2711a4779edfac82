#pragma once
// Contratos:Ficha, the contract record form: the contract with its priced lines (tab 2) or its
// single activity (tab 3: product, room, timetables, age and quota), its automatic debit, its
// programmes and its programmed end. The form is a folder: the window (window.cpp), the form
// with its opening, events and look-ups (form.cpp), the lines (lines.cpp) and the activity
// (activity.cpp); this header is what they share, and what the save stands on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/contract_save.h"
#include "outside/db/value.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "reference/families/master_detail_form.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> CONTRATOS_FICHA;
}

namespace contracts::form {

inline constexpr std::string_view kCalendarTip = "Presione F3 para ver el calendario.";
inline constexpr std::string_view kProcedure = "Contratos:Ficha";
// GLO:EVENTO of a caller that starts a new contract with one product (GLO:ID_PRODUCTO).
inline constexpr std::int16_t kEventOneProduct = 67;

// A chosen activity timetable (a row of ?HORARIOS).
using Timetable = contracts::ContractTimetable;

// The day's name of a timetable; empty for a number that is no day.
std::string day_name(int day);

// The timetable of a row read as "ID_PROD_FAMILIA_HORARIO, DIA, HORA_DESDE, HORA_HASTA, CUPO,
// DESCRIPCION" of Prod_Familias_Horarios.
Timetable timetable_of(const db::Row& row);

// The age check of a room against a client: school ages (flag set and the age computed here)
// count the birth date between 1 July of (year − maximum − 1) and 30 June of (year − minimum);
// otherwise the age must lie between the two. Limits both 0, or an age of 0, accept.
bool age_accepted(int age, rt::Date birth, int year, int minimum, int maximum, bool school_age, bool server_age);

class LinesList;

// ThisWindow of Contratos:Ficha.
class ContractForm : public reference::MasterDetailForm {
public:
    ContractForm();
    ~ContractForm() override;

    int Kill() override;
    void Reset(bool force = false) override;
    using WindowManager::Run;
    int Run(int number, int request) override;
    int TakeAccepted() override;
    int TakeEvent() override;
    void PrimeFields() override;

    rt::Control* control_of(std::string_view label);
    int control(std::string_view label);
    void show(std::string_view label, bool shown);
    void enable(std::string_view label, bool enabled);
    int request() const { return Request; }
    bool adding() const { return Request == InsertRecord || OriginalRequest == InsertRecord; }
    LinesList& lines() const;
    void trace(std::string_view embed, std::string_view text) const;

    // ---- The rules of the form ----
    void type_rules();                // after the type or the client is accepted
    void compute_totals();
    // The single-product tab (activity.cpp).
    void product_routine();           // CALCULAR_PRECIO_MONOPRODUCTO
    int take_product_entry();         // "Producto:" typed
    void take_product_button();       // its look-up button
    int take_room(bool from_button);  // Validar_Sala; 5 when the focus went back to "Sala:"
    void compute_age();               // Calcular_Edad
    bool check_age();                 // Validar_Edad: the age-accepted flag
    void choose_timetables();         // "Selección Horarios"
    bool check_quota();               // Validar_Cupo: true when refused
    void show_timetables();

    // ---- The form's locals ----
    // What the save stands on, kept for the form's life; the names below are its fields.
    contracts::ContractForm Data;
    std::string& ID_PRODUCTO = Data.ID_PRODUCTO;                 // LOC:ID_PRODUCTO
    std::int32_t& ID_PROD_FAMILIA_SALA = Data.ID_PROD_FAMILIA_SALA;
    std::int32_t& Id_Familia = Data.ID_FAMILIA;                  // Loc:Id_Familia
    std::int16_t& CANT_HORARIOS = Data.CANT_HORARIOS;
    std::uint8_t& HORARIOS_OPCIONAL = Data.HORARIOS_OPCIONAL;
    std::string& OBSERVA_FACT = Data.OBSERVA_FACT;               // LOC:OBSERVA_FACT
    rt::Decimal& PRECIO_DIGITADO = Data.PRECIO_DIGITADO;         // LOC:PRECIO_DIGITADO (11,2)
    std::int32_t& EDAD = Data.EDAD;
    rt::Decimal& TOTALCONIVA = Data.TOTALCONIVA;                 // (13,2)
    rt::Decimal& TOTALCONDESC = Data.TOTALCONDESC;
    std::int32_t& CurrentUser = Data.current_user;
    std::vector<Timetable>& Horarios = Data.timetables;
    std::string PRODUCTO_DESCRIPCION;
    std::string SALADESCRIPCION;
    rt::Decimal PRECIO, PRECIOCONIVA;        // (13,4)
    rt::Decimal PrecioProducto;              // the single product's own price
    bool EdadAceptada = true;                // the last age check
    bool CupoRechazado = false;              // the last quota check
    std::uint8_t OriginalRequest = 0;

protected:
    int OwnInit() override;
    int PrepareRecord() override;
    void BeforeRegistration() override;
    int OpeningChecks() override;
    int DeleteAction() override;
    int SaveChecks() override;
    int BeforeWrite(int request) override;
    int SaveMore(int request) override;
    void AfterCommit(int request) override;

private:
    void bind_locals();
    void keep_requests();
    void opening_steps();
    void load_timetables();
    void load_single_product();
    void system_record();
    void quota_lock();
    void load_type_products();
    void load_programmes();
    void every_event_rules();
    void take_type();
    int type_allowed();
    void take_card();
    void take_account();
    void choose_payment_means();
    void edit_number();
    void take_date_range();
    void take_calendar(std::string_view entry);
    void edit_line_formula();
    void delete_programme();
    void change_programmes(int request);
    void bank_account_number();

    std::vector<std::int64_t> programme_ids_;   // of the programme list's rows
    bool bound_ = false;                     // FORMULAS:BINDEAR ran
    // The control each label named when last looked for (every event looks for some).
    std::vector<std::pair<std::string, int>> found_controls_;
    // The type whose products the list shows: the list is read again when the type changes.
    std::optional<std::int16_t> listed_type_;
};

}  // namespace contracts::form

// CONTRATOS:FICHA@F: GlobalRequest 1, 2, 3 or 6 and, for 2, 3 and 6, the contract in Contratos'
// buffer. Answers 1 when saved or deleted (GLO:ID_CONTRATO the new contract's id after an add).
void Contratos_Ficha();
