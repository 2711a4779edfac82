// Usuarios:Cbtes_Pendientes: the current user's invoices still pending after some days, when the
// user is to be blocked by them; answers how many it listed, so that the caller blocks the user.
#include <string>

#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/xresp.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "reference/families/query_list_window.h"
#include "vouchers/windows/windows.h"

namespace resources {

using namespace rt;

const rt::Lazy<WindowDecl> USUARIOS_CBTES_PENDIENTES([] { return WindowDecl{
    .label = "USUARIOS_CBTES_PENDIENTES$WINDOW",
    .title = "Comprobantes Pendientes ",
    .icon = {},
    .width = 400,
    .height = 200,
    .controls = {
        button("?OKBUTTON", "&Salir").with_icon("Salir.ico").at(346, 180, 50, 16),
        list("?LIST1")
            .with_format("43R(2)|M~Transac~C(0)@n-8@#1#23L(2)|M~Tipo~C(0)@s5@#2#39R(2)|M~Numero~C(0)@n-8@#3#"
                         "43R(2)|M~Fecha~C(0)@d6@#4#165L(2)|M~Destinatario~C(0)@s100@#5#65R(2)|M~Importe~C(0)@n-17.2@#6#")
            .at(4, 4, 392, 172),
    },
}; });

}  // namespace resources

namespace {

using reference::QueueKind;
using reference::Statement;

const std::vector<reference::QueueFieldDesc> kPendingFields{
    {"LOC:ID_TRANS", QueueKind::Long},     {"LOC:ID_TIPO_CBTE", QueueKind::Text, 5},
    {"LOC:COMPROBANTE_NRO", QueueKind::Long}, {"LOC:FECHA", QueueKind::Date},
    {"LOC:DESTINATARIO", QueueKind::Text, 100}, {"LOC:IMP_TOTAL", QueueKind::Decimal},
};

const rt::Lazy<reference::QueryListDesc> kPendientes([] { return reference::QueryListDesc{
    .procedure = "Usuarios:Cbtes_Pendientes",
    .window = &resources::USUARIOS_CBTES_PENDIENTES,
    .close_button = "?OKBUTTON",
    .tables = {&Cbtes, &XRESPUESTA, &SSEC::USER, &Transacciones, &Clientes},
    .resizer = false,
    .lists = {{.list = "?LIST1", .fields = kPendingFields}},
}; });

// What a failed reading answers: a count that blocks, as pending vouchers would.
constexpr std::int32_t kBlocksOnFailure = 1;

class PendingWindow final : public reference::QueryListWindow {
public:
    PendingWindow(std::int16_t days, std::int32_t& result) : QueryListWindow(kPendientes), days_(days), result_(result) {}

    int Kill() override {
        result_ = failed_ ? kBlocksOnFailure : static_cast<std::int32_t>(queue().size());
        return QueryListWindow::Kill();
    }

protected:
    void BeforeRegistration() override {
        QueryListWindow::BeforeRegistration();
        Load(0);
        if (queue().empty()) procedure_window().post(rt::event::CloseWindow);
    }
    Statement Build(std::size_t) override {
        // The days are a number of the caller's, written as a numeral: a marker beside GETDATE()
        // has no type the server can take.
        return {"SELECT C.ID_TRANS,C.ID_TIPO_CBTE,C.COMPROBANTE_NRO,C.FECHA,C.DESTINATARIO,C.IMP_TOTAL "
                "FROM CBTES C, TRANSACCIONES T, SEG_USUARIOS S, Cbtes_Tipos CT "
                "WHERE T.ID_USUARIO = ? AND T.ID_TRANS = C.ID_TRANS AND C.ID_TIPO_CBTE = CT.ID_TIPO_CBTE "
                "AND CT.COMPROMETE_FACTURA IN (1,-1) AND C.FECHA < GETDATE() - " + std::to_string(days_) +
                    " AND S.USERNO = T.ID_USUARIO AND S.BLOQUEAR_CBTES_PENDIENTES = 1 AND C.ID_ESTADO_CBTE IN (1,4)",
                {std::int64_t{Security_.CurrentUser(1)}}};
    }
    void StatementFailed(std::size_t) override {
        failed_ = true;
        rt::message("No se pudieron leer los comprobantes pendientes; hasta poder leerlos se los cuenta como pendientes.|" +
                        rt::error_state().file_text,
                    "Comprobantes Pendientes", rt::Icon::Stop);
    }

private:
    std::int16_t days_;
    std::int32_t& result_;
    bool failed_ = false;
};

}  // namespace

std::int32_t Usuarios_Cbtes_Pendientes(std::int16_t days) {
    std::int32_t result = kBlocksOnFailure;   // a window that could not run blocks too
    core::run_window_procedure<PendingWindow>(days, result);
    return result;
}
