/*
 * Shows the ledger accounts in a modal list and hands the picked one's alias to a look-up
 * function, which loads the account into its own table buffer. Both public pickers share this path
 * and differ in the chart they list and the look-up they pass. The outcome travels in
 * GlobalResponse, which starts as cancelled and becomes completed only when the look-up finds the
 * account.
 */
#include "outside/ledrano/account_pickers.h"

#include <string>
#include <vector>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/ledrano/accounts.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/window.h"

namespace {

// The accounts listed, as the window shows them, and the alias of each row.
struct Listed {
    // Both vectors grow together, so row n of the window belongs to aliases[n - 1].
    std::vector<std::vector<std::string>> rows;
    std::vector<std::int32_t> aliases;
};

bool list_accounts(std::int32_t chart, Listed& out) {
    try {
        // The chart is bound twice, once per placeholder. With 0 the first test holds for every
        // row and all charts are listed; with 2 only rows whose ID_PLAN_CTAS is 2 pass.
        auto cursor = db::thread_connection().query(
            "SELECT ID_ALIAS, NRO_CTA_CONTABLE, DESCRIPCION FROM PLAN_CTAS_CUENTAS_CONTABLES WHERE (? = 0 OR ID_PLAN_CTAS = ?) "
            "ORDER BY NRO_CTA_CONTABLE",
            {std::int64_t{chart}, std::int64_t{chart}});
        while (cursor->next()) {
            out.aliases.push_back(static_cast<std::int32_t>(cursor->column(0).integer()));
            out.rows.push_back({cursor->column(0).text(), cursor->column(1).text(), cursor->column(2).text()});
        }
        return true;
    } catch (const std::exception& e) {
        // Has to come before the message, which shows the text this leaves in the error state.
        datos::set_db_error(e, "PLAN_CTAS_CUENTAS_CONTABLES");
        rt::message("No se pudieron leer las cuentas contables: " + rt::error_state().file_text, "Error",
                    rt::Icon::Stop);
        return false;
    }
}

void pick(std::int32_t chart, int (*find)(std::string_view, rt::Date), const char* procedure) {
    GlobalRequest = 0;
    // Set before anything can fail, so a failed read, the cancel button or a look-up that finds
    // nothing all leave the answer as cancelled.
    GlobalResponse = RequestCancelled;
    Listed listed;
    if (!list_accounts(chart, listed)) return;
    rt::WindowDecl decl;
    decl.label = "PLAN_CTAS$ELEGIR";
    decl.title = "Cuentas Contables";
    decl.mdi = false;
    decl.width = 300;
    decl.height = 180;
    // The list's three columns take the cells of a row by position: alias, number, description,
    // the order list_accounts pushes them in.
    decl.controls = {
        rt::list("?List").with_format("40R(2)|M~Alias~@n_7@70L(2)|M~Número~@s30@160L(2)|M~Descripción~@s100@")
            .at(4, 4, 292, 150),
        rt::button("?Elegir", "&Elegir").as_default().at(186, 160, 52, 14),
        rt::button("?Cancelar", "&Cancelar").at(244, 160, 52, 14),
    };
    rt::Window window(decl, procedure);
    rt::Control* list = window.find("?List");
    list->rows = listed.rows;
    // The first row starts selected, so the default button works at once; 0 stands for no
    // selection in an empty list.
    list->selected = listed.rows.empty() ? 0 : 1;
    const int choose = window.find("?Elegir")->number, cancel = window.find("?Cancelar")->number;
    window.open();
    while (window.accept()) {
        const rt::Event& ev = window.current();
        if (ev.event != rt::event::Accepted) continue;
        // An event of the list counts as a choice only with the MouseLeft2 key code, so merely
        // moving through the rows picks nothing.
        const bool chosen = ev.control == choose || (ev.control == list->number && ev.keycode == rt::MouseLeft2);
        // Selection counts from 1. In an empty list it is 0, so pressing ?Elegir does nothing and
        // the window stays open.
        if (chosen && list->selected >= 1 && list->selected <= static_cast<int>(listed.aliases.size())) {
            // The account is read again by alias rather than copied from the row, because callers
            // expect the whole record in the buffer.
            if (find(std::to_string(listed.aliases[static_cast<std::size_t>(list->selected - 1)]), rt::today()) != 0)
                GlobalResponse = RequestCompleted;
            window.close();
        } else if (ev.control == cancel) {
            window.close();
        }
    }
}

}  // namespace

void PLAN_CTAS_CTAS_CONT_ELEGIR() { pick(0, CTACONT_BUSCARID, "PLAN_CTAS_CTAS_CONT:ELEGIR"); }

void PLAN_CTAS_CTAS_CONT2_ELEGIR(std::int32_t chart) { pick(chart, CTACONT2_BUSCARID, "PLAN_CTAS_CTAS_CONT2:ELEGIR"); }
