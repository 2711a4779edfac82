#pragma once
// Clientes:Ficha, the full client record form: one client with six child lists, two browses, the
// referenced clients, the photo, the message senders and the XML import. The form is a folder,
// one file per theme; this header is what those files share.
//
// Adding handlers. A theme file registers its handlers once, at load, by control label and event:
//
//     namespace {
//     int take_cuit(clients::client_form::ClientForm& f) { … return 0; }   // 0 go on, 5 stop here
//     const bool registered = clients::client_form::add_handlers({
//         {"?CLI:CUIT", rt::event::Accepted, take_cuit},
//         {"?BUTTON1", rt::event::Accepted, update_vouchers_cuit},
//     });
//     }  // namespace
//
// Accepted handlers run after the window manager's own handling of the control (a button's
// handler commits the screen itself with f.Update()); Selected handlers when the control gains
// the focus. A label the window lacks stops the form before it opens, so a typo is found by the
// first test that opens it. Several handlers of one control run in registration order until one
// answers 5.
//
// The save and the child lists are entry points of their own (below): the form calls them at
// the points of its opening, its events and its completion.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls/autosize.h"
#include "outside/datos/tables/clients.h"
#include "reference/families/master_detail_form.h"

namespace classlib {
class BrowseClass;
class BrowseQueue;
}  // namespace classlib

namespace resources {
extern const rt::Lazy<rt::WindowDecl> CLIENTES_FICHA;
extern const rt::Lazy<rt::WindowDecl> CLIENTES_FICHA_FOTO;
}  // namespace resources

namespace clients::client_form {

class ClientForm;

// 0 lets the event go on; 5 (notify) ends it there, the focus where the handler left it.
using Handler = int (*)(ClientForm&);

struct HandlerEntry {
    std::string_view control;   // "?CLI:CUIT", "?CLI:ID_TIPO_DOC:2"
    int event;                  // rt::event::Accepted, rt::event::Selected, …
    Handler handler;
};

// Registers handlers for every client form opened afterwards; answers true so that a file can
// keep the call in a constant.
bool add_handlers(std::initializer_list<HandlerEntry> entries);
const std::vector<HandlerEntry>& registered_handlers();

// A row of the referenced-clients list (queue Q:Clientes).
struct ReferencedClient {
    std::int32_t Id_Cliente = 0;
    std::string Id_Cliente_Externo;
    std::string Razon_Social;
    std::string Relacion;
    std::uint8_t Activo = 0;
    std::int32_t FechaAlta = 0;   // day numbers
    std::int32_t FechaBaja = 0;
    std::string Categ;
    std::string Edad;
    std::string Id_Proveedor;     // shown in the column "Zona"
};

// What the XML import reads (one client), as texts of the element's width.
struct XmlCliente {
    std::string RAZON_SOCIAL, APELLIDO, NOMBRE;
    std::int32_t FECHA_NAC_D = 0;
    std::string SEXO;
    double DOC_NRO = 0;
    std::string ESTADO_CIVIL, DIRECCION, ENTRE_CALLE_1, ENTRE_CALLE_2, LOCALIDAD_DESCRIP, PROVINCIA_DESCRIP;
    std::string ID_PAIS, ID_NACIONALIDAD, CP, TELEFONO, EMAIL, ID_TIPO_DOC, LEGAJO;
    std::int16_t ID_TIPO_CLI = 0;
    std::string TEL_MOVIL;
};

using FormBase = reference::MasterDetailForm;

// ThisWindow of Clientes:Ficha.
class ClientForm : public FormBase {
public:
    ClientForm();
    ~ClientForm() override;

    int Init() override;
    void Ask() override;
    int Kill() override;
    void Reset(bool force = false) override;
    using WindowManager::Run;
    int Run(int number, int request) override;
    int TakeAccepted() override;
    int TakeEvent() override;
    int TakeSelected() override;
    int TakeCloseEvent() override;
    void PrimeFields() override;
    int InsertAction() override;
    int ChangeAction() override;
    int DeleteAction() override;

    // The family's own save of the client row alone (what the save entry point stands on).
    int family_save(int request);

    // A control by label; 0 when the window has none.
    int control(std::string_view label);
    rt::Control* control_of(std::string_view label);
    // Shows or hides, enables or disables a control by label (nothing when it is missing).
    void show(std::string_view label, bool shown);
    void enable(std::string_view label, bool enabled);
    // The request that opened the form (1 add, 2 change, 3 delete, 6 view).
    int request() const { return Request; }
    bool view_only_request() const;

    // ---- The form's locals ----
    std::int16_t EventCode = 0;             // GLO:EVENTO as the opening found it (68 boat, 69 referenced)
    std::uint8_t ViewFlag = 0;              // $SSEC::ViewRecord as the opening found it
    std::string FamCuotasSoc;               // parameter "Fam_CuotasSoc"
    std::int16_t Edad = 0;                  // Loc:Edad
    std::string Locator;                    // Loc:Locator, the branches' search text
    std::string CarpetaFoto, CarpetaFotoLocal, Foto;
    std::string SqlStr;                     // LOC:SqlStr of the save
    std::string EmailAlAbrir, EmailCobAlAbrir;   // CLI:Email and CLI:Email_Cob as the opening found them
    std::string Huellas, Credencial, Permiso;    // the 32-character texts of the opening
    std::int32_t CurrentClient = 0;         // CLI:Id_Cliente on every event
    std::string ReferenceText;              // "Referencia:" of the referenced-clients tab
    std::string TelMovilVerificado;         // the mobile number last verified while the form is open
    std::vector<ReferencedClient> QClientes;
    XmlCliente Xml;
    // The client as the opening read it, so that the save can tell what the user changed.
    Clientes_Record Snapshot{"SNAPSHOT"};
    // The change history and the branches (child_lists.cpp).
    std::shared_ptr<struct ClientBrowses> Browses;
    // The header-click order of the branches and the column fit of both browses (events.cpp).
    std::shared_ptr<class BranchesSortHeader> SortHeader;
    core::AutoSizeListBoxClass AutoSizeHistorial, AutoSizeSucursales;

protected:
    void BeforeInit() override;
    int OwnInit() override;
    int PrepareRecord() override;
    void BeforeRegistration() override;
    // The save's steps (completion.cpp).
    int SaveChecks() override;
    void LastAdjustments() override;
    int BeforeWrite(int request) override;
    int SaveMore(int request) override;
    void AfterCommit(int request) override;

private:
    struct Bound {
        int control;
        int event;
        Handler handler;
    };
    int run_handlers(int control, int event);
    void bind_locals();
    int open_window_steps();
    void show_fingerprints();
    void set_request_states();
    void set_list_rows();
    void start_list_objects();

    std::vector<Bound> handlers_;
    // A required place entry the person entered: leaving it runs its look-up even untyped.
    int touched_ = 0;
};

// The identity tab of CLI:Tipo_Persona shown, the other three hidden.
void show_identity_tab(ClientForm& f);

// ---- Entry points of the other themes (each file fills its own; until then a stand-in) ----

// Child lists and browses (child_lists.cpp).
const reference::MasterDetailDesc& client_master_detail_desc();   // the form's description with its lists
int bind_child_lists(ClientForm& f);        // bound to their controls, tables and the client
int load_child_lists(ClientForm& f);        // rows of the client; 0 or the failing level
bool child_lists_changed(ClientForm& f);    // any row added, changed or deleted since loading
void kill_child_lists(ClientForm& f);
void init_browses(ClientForm& f);           // history and branches browses
classlib::BrowseClass& branches_browse(ClientForm& f);   // once init_browses ran
classlib::BrowseQueue& branches_queue(ClientForm& f);
void on_branches_sort_change(ClientForm& f, std::function<void()> then);
datos::ViewManager& branches_view(ClientForm& f);
// Lines a form of their own left in the child's buffer, appended to their list (saved with the
// client): a contact (AgregarContactoFila) and a collection timetable.
void append_contact(ClientForm& f);
void append_timetable(ClientForm& f);
// A perception in CLIRET's buffer in place of the listed line of its type, else appended.
void put_perception(ClientForm& f);

// The completion (completion.cpp, standing on save.h, checks.h and routines.h).
void prime_new_client(ClientForm& f);       // a new client's values (PrimeFields)
int save_client(ClientForm& f, int request);    // the window manager's level of the completion
void after_save(ClientForm& f, int request);    // the follow-ups, after the commit

// Photo (photo.cpp): 0 goes on.
int LeerFoto(ClientForm& f);

}  // namespace clients::client_form

// CLIENTES:FICHA@F: the request in GlobalRequest, the client in Clientes' buffer.
void Clientes_Ficha();
// CLIENTES:CAMBIAR@Fsb: opens the client of that id (text) in change mode on this thread.
void Clientes_Cambiar(std::string_view id);
