#pragma once
// What the outgoing voucher-type picker's benchmarks share on each backend: 500 outgoing types, a
// third of them kept for 30 of 300 users each, the picker's setting up and steps, and the page's
// columns and rights for the bare queries.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/db/connection.h"
#include "outside/kits/security.h"
#include "outside/runtime/keys.h"

#include "bench/support/picker_step.h"
#include "bench/support/tables.h"

namespace bench {

inline constexpr int kVoucherTypes = 500;
inline constexpr int kVoucherUsers = 300;
inline constexpr int kVoucherUser = 7;   // the one who picks

inline std::string voucher_type_code(int n) {
    char code[8];
    std::snprintf(code, sizeof code, "E%03d", n);
    return code;
}

inline void fill_voucher_types(db::Connection& c) {
    c.begin();
    c.execute("INSERT INTO EMPRESAS (ID_EMPRESA, RAZON_SOCIAL) VALUES (1, 'Empresa')");
    for (int n = 0; n < kVoucherTypes; ++n) {
        c.execute("INSERT INTO Cbtes_Tipos (ID_TIPO_CBTE, DESCRIPCION, LETRA, PROX_NRO, TIPO_NUMERACION, TIPO, "
                  "ACTIVO, COMPROMETE_STOCK, COMPROMETE_FACTURA) VALUES (?, ?, 'X', ?, 'AUT', 'E', 1, 0, 0)",
                  {voucher_type_code(n), description(n), std::int64_t{n + 1}});
        if (n % 3 != 0) continue;
        for (int k = 0; k < 30; ++k)
            c.execute("INSERT INTO CBTES_TIPOS_USUARIOS (ID_TIPO_CBTE, ID_USUARIO) VALUES (?, ?)",
                      {voucher_type_code(n), std::int64_t{(n * 7 + k * 10) % kVoucherUsers}});
    }
    c.commit();
}

// The page as a hand-written query reads it, after SELECT (and FIRST n): outgoing types the user
// may use (the user's id the first marker), by description.
inline constexpr const char* kVoucherTypePage =
    "A.ID_TIPO_CBTE, A.DESCRIPCION, A.LETRA, A.PROX_NRO, A.TIPO_NUMERACION, A.COMPROMETE_STOCK, "
    "A.COMPROMETE_FACTURA, A.TIPO FROM Cbtes_Tipos A WHERE A.TIPO = 'E' AND (NOT EXISTS (SELECT 1 FROM "
    "CBTES_TIPOS_USUARIOS U WHERE U.ID_TIPO_CBTE = A.ID_TIPO_CBTE) OR EXISTS (SELECT 1 FROM CBTES_TIPOS_USUARIOS U "
    "WHERE U.ID_TIPO_CBTE = A.ID_TIPO_CBTE AND U.ID_USUARIO = ?)) ";
inline constexpr const char* kVoucherTypeOrder = "ORDER BY A.DESCRIPCION, A.ID_TIPO_CBTE";

inline const TimedDisplay::Answer kSalir{rt::Input::Press, "?Salir", {}, 0};

// The steps: the opening; a page down on the first page.
inline const PickerStep kVoucherTypeOpen{{kSalir}, 0};
inline const PickerStep kVoucherTypePageDown{{{rt::Input::Key, "?List", {}, 0, rt::PgDnKey}, kSalir}, 1};

// The user, the company named in the title and the parameters the picker reads, on the thread's
// database.
inline void set_up_voucher_type_picker() {
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
        core::set_parameter(name, name == std::string("Idioma") ? "0" : "");
    SSEC::set_current_user(kVoucherUser);
    GLO.ID_EMPRESA = 1;
}

}  // namespace bench
