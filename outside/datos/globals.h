#pragma once
// The data library's globals: the per-thread request bytes of the window protocol and the
// process-wide GLO values, each reachable by its full name ("GLO:MOTORDB") for scripts.
#include <atomic>
#include <cstdint>
#include <string>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/shared.h"

// Request a caller hands to a window procedure, and the answer it gets back.
extern thread_local std::uint8_t GlobalRequest;
extern thread_local std::uint8_t GlobalResponse;
extern thread_local std::uint8_t VCRRequest;

constexpr std::uint8_t InsertRecord = 1;
constexpr std::uint8_t ChangeRecord = 2;
constexpr std::uint8_t DeleteRecord = 3;
constexpr std::uint8_t SelectRecord = 4;
constexpr std::uint8_t ViewRecord = 6;

constexpr std::uint8_t RequestCompleted = 1;
constexpr std::uint8_t RequestCancelled = 2;

namespace datos {

// A process-wide DATE: a day number, set by number or by ISO text ("2024-05-01").
class SharedDate final : public rt::NamedShared {
public:
    explicit SharedDate(std::string_view name);
    rt::Date get() const { return value_.load(std::memory_order_relaxed); }
    void set(rt::Date v) { value_.store(v, std::memory_order_relaxed); }
    operator rt::Date() const { return get(); }   // NOLINT: reads like the plain global
    SharedDate& operator=(rt::Date v) {
        set(v);
        return *this;
    }
    rt::Value get_value() const override;
    void set_value(const rt::Value& v) override;
    std::string refusal(const rt::Value& v) const override;

private:
    std::atomic<rt::Date> value_{0};
};

// GLO:TRANSERRORCODE. Callers write a failing step's code straight into it; besides the
// process-wide value, each write is kept for the writing thread, so that a commit decided by
// the code only ever sees its own thread's failures.
class TransErrorCode final : public rt::NamedShared {
public:
    explicit TransErrorCode(std::string_view name);
    std::uint8_t get() const { return value_.load(std::memory_order_relaxed); }
    void set(std::uint8_t v);
    operator std::uint8_t() const { return get(); }   // NOLINT
    TransErrorCode& operator=(std::uint8_t v) {
        set(v);
        return *this;
    }
    rt::Value get_value() const override { return rt::Value(static_cast<long long>(get())); }
    void set_value(const rt::Value& v) override { set(static_cast<std::uint8_t>(v.integer())); }
    std::string refusal(const rt::Value& v) const override { return rt::whole_number_refusal(v, 0, 255); }

    // The last code the calling thread wrote since the thread's reset.
    static std::uint8_t thread_code();
    static void reset_thread_code();

private:
    std::atomic<std::uint8_t> value_{0};
};

// Process-wide globals of the data library, used from every thread without the caller locking.
struct Globals {
    template <typename T>
    using S = rt::Shared<T>;

    // Engine and session
    S<std::string> MOTORDB{"GLO:MOTORDB"};
    S<std::string> BASE_DB{"GLO:BASE_DB"};
    S<std::string> SISTEMA{"GLO:SISTEMA"};
    S<std::string> Usuario_Actual{"GLO:Usuario_Actual"};
    S<std::string> OwnerName{"GLO:OwnerName"};
    S<std::string> OwnerNameVurla{"GLO:OwnerNameVurla"};
    S<std::uint8_t> ID_IDIOMA{"GLO:ID_IDIOMA"};

    // Statement text and the texts pickers hand back; no capacity of their own: a statement that
    // is too long is refused by the database layer, never cut here.
    S<std::string> QUERY{"GLO:QUERY"};
    S<std::string> FILTRO{"GLO:FILTRO"};
    S<std::string> FILTRO2{"GLO:FILTRO2"};
    S<std::string> ORDEN{"GLO:ORDEN"};
    S<std::string> EMAIL{"GLO:EMAIL"};
    S<std::string> ARCHIVOASCII{"GLO:ARCHIVOASCII"};

    // Date range edited by the date-range window
    SharedDate FECHA_DESDE{"GLO:FECHA_DESDE"};
    SharedDate FECHA_HASTA{"GLO:FECHA_HASTA"};

    // Transactions: the failing step's code and text
    TransErrorCode TRANSERRORCODE{"GLO:TRANSERRORCODE"};
    S<std::string> TRANSERROR{"GLO:TRANSERROR"};

    // Windows and threads
    S<std::int32_t> BROWSEALTOFILA{"GLO:BROWSEALTOFILA"};
    S<std::int32_t> VENTANAS_AB_ACTUAL{"GLO:VENTANAS_AB_ACTUAL"};
    S<std::int32_t> VENTANAS_AB_THREAD{"GLO:VENTANAS_AB_THREAD"};
    S<std::int32_t> NAVEGACION_THREAD{"GLO:NAVEGACION_THREAD"};
    S<std::int32_t> NAVEGACION_ITEMS{"GLO:NAVEGACION_ITEMS"};
    S<std::int32_t> MAIN_TAM_ALTO{"GLO:MAIN_TAM_ALTO"};
    S<std::int32_t> MAIN_TAM_ANCHO{"GLO:MAIN_TAM_ANCHO"};

    // Working company, branch, business unit and cash period
    S<std::int16_t> ID_EMPRESA{"GLO:ID_EMPRESA"};
    S<std::int16_t> ID_SUCURSAL{"GLO:ID_SUCURSAL"};
    S<std::uint8_t> FLAG_IMP_FISCAL{"GLO:FLAG_IMP_FISCAL"};
    S<std::string> ID_UNID_NEGOCIO{"GLO:ID_UNID_NEGOCIO"};
    S<std::string> ID_UNID_NEGOCIO_INC{"GLO:ID_UNID_NEGOCIO_INC"};
    S<std::int32_t> ID_PERIODO_CAJA{"GLO:ID_PERIODO_CAJA"};

    // Values handed between forms and pickers
    S<std::int16_t> EVENTO{"GLO:EVENTO"};
    S<std::int32_t> ID_CLIENTE{"GLO:ID_CLIENTE"};
    S<std::int32_t> ID_CONTRATO{"GLO:ID_CONTRATO"};
    S<std::int32_t> ID_CTA_BANCO{"GLO:ID_CTA_BANCO"};
    S<std::string> ID_PRODUCTO{"GLO:ID_PRODUCTO"};
    S<rt::Decimal> CANTIDAD{"GLO:CANTIDAD"};
    S<rt::Decimal> BONIF_FACTURA{"GLO:BONIF_FACTURA"};

    // Reports
    S<std::string> LOGO_RPT{"GLO:LOGO_RPT"};
    S<std::string> ENCABEZADO_RPT{"GLO:ENCABEZADO_RPT"};
};

// The signed-in user's number for the whole process; -1 is the unrestricted user, who passes
// every per-user check. The security kit reads and sets it.
constexpr std::int32_t kUnrestrictedUser = -1;
std::int32_t current_user();
void set_current_user(std::int32_t user);

}  // namespace datos

extern datos::Globals GLO;
