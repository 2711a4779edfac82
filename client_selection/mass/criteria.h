#pragma once
// The mass selector's criteria turned into one SQL statement over clients or over contracts:
// one condition text with its parallel list of bound values, the first clause standing alone and
// every later one after " AND ", then the seller and working-unit restriction. Marking and
// unmarking run it as one set-based statement into tag set 400 (clients) or 700 (contracts).
#include <cstdint>
#include <string>
#include <vector>

#include "outside/datos/tags.h"
#include "outside/runtime/date_time.h"
#include "reference/families/select_browse.h"

namespace client_selection {

constexpr std::int32_t kContractsSet = 700;
constexpr std::int32_t kProductsSet = 90;

// The window's fields that the criteria read; a date 0 is no date.
struct Criteria {
    std::string tipo;                        // "O" contracts, anything else clients
    bool filtra_promo = false;       std::string id_promotor;
    bool filtrar_motivo = false;     std::int32_t id_motivo_est = 0;
    bool filtro_ult_cuota = false;   rt::Date fec_cuota_desde = 0, fec_cuota_hasta = 0;   bool fil_ult_cuota_vacia = false;
    bool clientes_sin_grupo = false;
    bool app = false;                                                          // the memory window only
    bool clientes_con_grupos = false;
    bool clientes_integrantes = false;
    bool marcar_cumple = false;      std::int32_t mes_cumple = 0;
    bool marcar_cc = false;          std::string id_centro_costo;
    bool filtrar_fecha = false;      std::string filtrar_fecha_tipo; rt::Date fecha_desde = 0, fecha_hasta = 0;
    bool email = false;
    bool marcar_cp = false;          std::string cp;
    bool filtrar_tarjeta = false;    std::string id_tarjeta;
    bool marcar_edad = false;        std::int32_t edad_desde = 0, edad_hasta = 0;
    bool marcar_cob_desde = false;   std::string cob_desde;
    bool marcar_cob_hasta = false;   std::string cob_hasta;
    bool marcar_act = false;         std::string activos;
    bool marcar_tipo_contrato = false; std::int32_t id_tipo_contrato = 0;
    bool filtrar_tipo = false;       std::int32_t id_tipo_cli = 0;
    bool filtrar_sexo = false;       std::string sexo;
    bool filtrar_zona = false;       std::string id_zona;
    bool filtrar_meses_deuda = false; std::int32_t meses_deuda_desde = 0, meses_deuda_hasta = 0;
    bool filtrar_lista_contrato = false; std::int32_t id_lista_precio = 0;    // the memory window only
    bool por_grupo = false;          std::string grupo;
    bool por_subgrupo = false;       std::string subgrupo;
    bool filtrar_venc = false;       std::string id_tipo_venc; rt::Date fecha_ven_desde = 0, fecha_venc_hasta = 0;
    bool por_formulario = false;     std::string formulario;
    bool filtrar_por_tar_contrato = false; std::string id_tar_contrato;
    bool con_contrato = false;       // "Que no posean contratos"
    bool contratos_a_vencer = false; rt::Date cont_fecha_desde = 0, cont_fecha_hasta = 0;
    bool contratos_vencidos = false; // its date is cont_fecha_hasta
    bool mantener_precio_hasta = false; rt::Date cont_fecha_precio_fijo_hasta = 0;
    bool telefono = false;
    bool tel_mov_verificado = false;
    bool sms = false;
    bool mail = false;
    bool filtrar_centro_costo = false; std::string cli_id_centro_costo;
    bool contratos_activos = false;  rt::Date fecha_contratos_activos = 0;
    bool fecha_alta_contrato = false; rt::Date fecha_alta_desde = 0, fecha_alta_hasta = 0;
    bool filtrar_prod = false;       rt::Date mes = 0;

    bool contracts() const { return tipo == "O"; }
    // Some criterion of the first column is ticked.
    bool any_ticked() const;
};

struct Built {
    reference::SqlCondition where;
    std::string error;   // a ticked criterion that cannot be applied, named; empty when none
};

// The criteria text and its values; `memory_window` says whether the window has the rows of
// the app and of the contracts' price list. The product criterion is added by with_product.
Built ArmarFiltroSeleccion(const Criteria& c, bool memory_window);
// The criteria joined with the product clause for one product code.
reference::SqlCondition with_product(const reference::SqlCondition& criteria, const std::string& product, rt::Date month);
// The statement of the mode with the criteria after its WHERE.
std::string base_statement(bool contracts);

// Marks (or unmarks) every id the statements return: the criteria alone, or once per product of
// memory set 90 when the product criterion is ticked; clients go to set 400 of `clients_store`,
// contracts to memory set 700. One transaction for the table marks, all or nothing. 0, else
// non-zero with the error state set.
int run_selection(const Criteria& c, const reference::SqlCondition& criteria, datos::TagStore clients_store, bool mark);

}  // namespace client_selection
