/*
 * Turns lists of text rows into the first contents of a new database. The fixed reference tables
 * below are joined in demo_data() with the demo clients and their business year, and
 * seed_demo_data() walks that one list in a single transaction. It looks up the declaration of
 * each table, matches the columns by name and binds every text through param_for() as the column's
 * type needs it. Tables that are not declared are passed over, and tables whose columns do not
 * match are reported instead of inserted. create_demo_database() fixes the order: number key,
 * schema, rows.
 */
#include "host/seed.h"

#include <charconv>

#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/server/number_cipher.h"
#include "outside/runtime/lazy.h"
#include "outside/runtime/text.h"

namespace host {
namespace {

// Country codes are ISO 3166 alpha-3; provinces carry INDEC's codes; localities their postal
// codes; document types the tax authority's codes.
const rt::Lazy<std::vector<SeedTable>> kDemoData([] { return std::vector<SeedTable>{
    {"TAB_TEL_TIPOS", {"ID_TIPO_TEL", "DESCRIPCION"},
     {{"1", "Particular"}, {"2", "Celular"}, {"3", "Laboral"}, {"4", "Fax"}, {"5", "Mensajes"}}},
    {"TAB_PAISES", {"ID_PAIS", "DESCRIPCION"},
     {{"ARG", "Argentina"}, {"BOL", "Bolivia"}, {"BRA", "Brasil"}, {"CHL", "Chile"}, {"PRY", "Paraguay"},
      {"URY", "Uruguay"}}},
    {"Tab_Provincias", {"ID_PROVINCIA", "DESCRIPCION", "ID_PAIS"},
     {{"02", "Ciudad Autónoma de Buenos Aires", "ARG"}, {"06", "Buenos Aires", "ARG"},
      {"10", "Catamarca", "ARG"}, {"14", "Córdoba", "ARG"}, {"18", "Corrientes", "ARG"}, {"22", "Chaco", "ARG"},
      {"26", "Chubut", "ARG"}, {"30", "Entre Ríos", "ARG"}, {"34", "Formosa", "ARG"}, {"38", "Jujuy", "ARG"},
      {"42", "La Pampa", "ARG"}, {"46", "La Rioja", "ARG"}, {"50", "Mendoza", "ARG"}, {"54", "Misiones", "ARG"},
      {"58", "Neuquén", "ARG"}, {"62", "Río Negro", "ARG"}, {"66", "Salta", "ARG"}, {"70", "San Juan", "ARG"},
      {"74", "San Luis", "ARG"}, {"78", "Santa Cruz", "ARG"}, {"82", "Santa Fe", "ARG"},
      {"86", "Santiago del Estero", "ARG"}, {"90", "Tucumán", "ARG"},
      {"94", "Tierra del Fuego, Antártida e Islas del Atlántico Sur", "ARG"}}},
    {"Tab_Localidades", {"ID_LOCALIDAD", "ID_PAIS", "ID_PROVINCIA", "DESCRIPCION"},
     {{"1000", "ARG", "02", "Ciudad Autónoma de Buenos Aires"}, {"1900", "ARG", "06", "La Plata"},
      {"7600", "ARG", "06", "Mar del Plata"}, {"8000", "ARG", "06", "Bahía Blanca"},
      {"5000", "ARG", "14", "Córdoba"}, {"5800", "ARG", "14", "Río Cuarto"}, {"2000", "ARG", "82", "Rosario"},
      {"3000", "ARG", "82", "Santa Fe"}, {"5500", "ARG", "50", "Mendoza"},
      {"4000", "ARG", "90", "San Miguel de Tucumán"}, {"4400", "ARG", "66", "Salta"},
      {"8300", "ARG", "58", "Neuquén"}, {"9410", "ARG", "94", "Ushuaia"}}},
    {"TAB_NACIONALIDADES", {"ID_PAIS", "DESCRIPCION"},
     {{"ARG", "Argentina"}, {"BOL", "Boliviana"}, {"BRA", "Brasileña"}, {"CHL", "Chilena"}, {"PRY", "Paraguaya"},
      {"URY", "Uruguaya"}}},
    {"DOCUMENTOS_TIPOS", {"ID_TIPO_DOC", "DESCRIPCION", "ID_TRIBUTARIO"},
     {{"96", "DNI", "96"}, {"80", "CUIT", "80"}, {"86", "CUIL", "86"}, {"89", "LE", "89"}, {"90", "LC", "90"},
      {"94", "Pasaporte", "94"}}},
    // The parameters every window reads as it opens, so that a fresh installation asks for none.
    {"xParametros", {"ID_SET_DATOS", "ID_PARAMETRO", "DESCRIPCION", "TIPO", "VALOR_INTEGER", "VALOR_STRING"},
     {{"1", "Idioma", "Idioma de trabajo (0: sin traducción)", "INTEGER", "0", ""},
      {"1", "LockTimeOut", "Espera de bloqueos en segundos (0: 15)", "INTEGER", "0", ""},
      {"1", "Browse_Alto_Fila", "Alto de fila de las listas (0: 10)", "INTEGER", "0", ""},
      {"1", "Recordar_Suc", "Recordar la sucursal elegida en esta PC (0: no)", "INTEGER", "1", ""},
      {"1", "Transporte_Id", "Tipo de proveedor de los transportistas", "INTEGER", "3", ""},
      // What the product picker and the prices read.
      {"1", "Mostrar_Cta_Cont", "Cuentas contables en la elección de productos (0: no)", "INTEGER", "0", ""},
      // What the client form reads as it opens.
      {"1", "Fam_CuotasSoc", "Cuotas sociales de la familia (vacío: no se muestran)", "STRING", "0", ""},
      {"1", "Cli_Calle_Desc", "Domicilio por calle codificada (0: dirección libre)", "INTEGER", "0", ""},
      {"1", "Skip_Cod_clte_alta", "El código de un cliente nuevo no se escribe (1: sí)", "INTEGER", "0", ""},
      {"1", "Tipo_Persona", "Tipo de persona de un cliente nuevo", "STRING", "0", "F"},
      {"1", "Cli_Fecha_Alta", "La fecha de alta se puede cambiar (0: no)", "INTEGER", "1", ""},
      {"1", "Cli_Mot_Pend_Aprob", "Motivo de clientes pendientes de aprobación (0: ninguno)", "INTEGER", "0", ""},
      {"1", "Cli_Mot_Pend_Clave", "Clave de los clientes pendientes de aprobación", "STRING", "0", ""},
      // … and what its save checks and does.
      {"1", "Tipo_Juri_Cuit_Req", "Las personas jurídicas requieren CUIT (0: no)", "INTEGER", "0", ""},
      {"1", "Fac_Lote_Val_Cli", "Validar clientes de referencia y grupo (0: no)", "INTEGER", "0", ""},
      {"1", "Val_dupl_Doc_clte", "Validar documentos duplicados (0: no)", "INTEGER", "0", ""},
      {"1", "Grab_cod_ant_doc", "El código anterior es el documento (0: no)", "INTEGER", "0", ""},
      {"1", "Nun_Clie_Auto", "Número de cliente siempre automático (0: no)", "INTEGER", "0", ""},
      {"1", "Cli_Baja_Tit", "Al dar de baja un titular, dar de baja sus referenciados (0: no)", "INTEGER", "0", ""},
      {"1", "Cli_Pregunt_Foto", "Tomar la foto de un cliente nuevo (0: no)", "INTEGER", "0", ""},
      {"1", "Cli_Renum_Al_React", "Renumerar al reactivar un cliente (0: no)", "INTEGER", "0", ""},
      {"1", "Cli_Fotos_Base", "Fotos de clientes en la base (0: no)", "INTEGER", "0", ""},
      {"1", "Cli_Fotos_Dir", "Carpeta compartida de fotos de clientes", "STRING", "0", ""},
      {"1", "Cli_Fotos_Dir_Loc", "Carpeta local de fotos de clientes", "STRING", "0", ""},
      {"1", "Cli_Cod_Ant_Null", "Código anterior vacío como nulo (0: no)", "INTEGER", "0", ""},
      {"1", "Cli_Pregunt_Cont", "Ofrecer un contrato al cliente nuevo (0: no)", "INTEGER", "0", ""},
      // … and what the contracts of a client read.
      {"1", "Filtro_Profesores", "Tipos de empleado de los profesores, como (1,2) (vacío: todos)", "STRING", "0", ""},
      {"1", "Val_Contr_Facturado", "Exigir facturar los contratos de caja antes de cerrar (0: no)", "INTEGER", "0", ""},
      {"1", "Val_Deuda_Dias_Grac", "Días de gracia de la deuda vencida al guardar un contrato", "INTEGER", "0", ""},
      {"1", "Cli_Ref_CtaCte_Agrup", "Deuda de los clientes referidos sumada a la del titular (0: no)", "INTEGER", "0", ""},
      {"1", "Val_Deuda_Desde", "Fecha desde la que se exige la facturación (vacío: siempre)", "STRING", "0", ""},
      {"1", "Cont_Permit_CliInac", "Permitir contratos de clientes inactivos (0: no)", "INTEGER", "1", ""},
      {"1", "Generar_CRM_Turnos", "Reservar turnos desde los contratos (0: no)", "INTEGER", "0", ""},
      {"1", "Contrato_Cuota_Agui", "Tipo de contrato de la cuota aguinaldo (0: ninguno)", "INTEGER", "0", ""},
      {"1", "Moneda_Nacional", "Moneda nacional", "STRING", "0", "PES"},
      {"1", "Incl_Iva_Cons_Pcios", "Incluir el IVA en los precios de la consulta de productos (0: no)", "INTEGER", "0", ""},
      // … and what the contract form reads.
      {"1", "Calc_Edad_Func", "Edad del cliente calculada por el servidor (1: sí)", "INTEGER", "0", ""},
      {"1", "Iva_RI", "Categoría de IVA de los responsables inscriptos", "STRING", "0", "RI"},
      {"1", "Id_Email_Cli_Alta", "Correo de bienvenida del cliente nuevo (0: ninguno)", "INTEGER", "0", ""},
      {"1", "CP_Web", "Página de búsqueda de códigos postales", "STRING", "0", ""},
      // … and what its message and portal buttons read.
      {"1", "CRM_Tipo_Sms", "Tipo de contacto CRM de los mensajes", "INTEGER", "0", ""},
      {"1", "CRM_Mot_Sms", "Motivo CRM de los mensajes (0: no se registran)", "INTEGER", "0", ""},
      {"1", "CRM_SubMot_Sms", "Submotivo CRM de los mensajes", "INTEGER", "0", ""},
      {"1", "CRM_Obj_Sms", "Objetivo CRM de los mensajes", "INTEGER", "0", ""},
      {"1", "Portal_Autogestion", "Dirección del portal de autogestión de los clientes", "STRING", "0", ""},
      {"1", "Cli_Foto_Formato", "Nombre de la foto: 0 nro. de cliente, 1 documento, 2 legajo", "INTEGER", "0", ""},
      // … and what the voucher operations check: the closing dates (empty: none closed), the days
      // of a carrier's vouchers listed and the types annulled instead of unapplied (empty: none).
      {"1", "Fecha_Cierre_Iva", "Fecha de cierre del IVA, aaaa-mm-dd (vacío: ninguna)", "STRING", "0", ""},
      {"1", "Fecha_Cierre_Cont", "Fecha de cierre contable, aaaa-mm-dd (vacío: ninguna)", "STRING", "0", ""},
      {"1", "Filtrar_Cbtes_Ant", "Días hacia atrás de los comprobantes de un transportista (0: todos)", "INTEGER", "0", ""},
      {"1", "Cbte_Dif_Cam_Pos_Com", "Tipo de cbte. de diferencia de cambio positiva de compras", "STRING", "0", ""},
      {"1", "Cbte_Dif_Cam_Pos_Vta", "Tipo de cbte. de diferencia de cambio positiva de ventas", "STRING", "0", ""},
      {"1", "Cbte_Dif_Cam_Neg_Com", "Tipo de cbte. de diferencia de cambio negativa de compras", "STRING", "0", ""},
      {"1", "Cbte_Dif_Cam_Neg_Vta", "Tipo de cbte. de diferencia de cambio negativa de ventas", "STRING", "0", ""},
      {"1", "Apli_Vtas_Neg", "Tipo de cbte. de aplicación de ventas negativa", "STRING", "0", ""},
      {"1", "Apli_Vtas_Pos", "Tipo de cbte. de aplicación de ventas positiva", "STRING", "0", ""},
      // … and what the billing of a contract reads: the VAT rates of a voucher, the ledger
      // accounts of sales and VAT (aliases of the demo chart), the payment conditions and the
      // special products (empty: none).
      {"1", "Tasa_Iva_1", "Primera tasa de IVA de los comprobantes", "STRING", "0", "21"},
      {"1", "Tasa_Iva_2", "Segunda tasa de IVA de los comprobantes", "STRING", "0", "10.5"},
      {"1", "Tasa_Iva_3", "Tercera tasa de IVA de los comprobantes", "STRING", "0", "27"},
      {"1", "Cta_Cont_Ventas", "Cuenta contable de ventas de los productos sin cuenta propia", "STRING", "0", "4101"},
      {"1", "Iva_Debito_Fiscal", "Cuenta contable del IVA débito fiscal", "STRING", "0", "2101"},
      {"1", "Desg_Iva_Deb_Fiscal", "IVA débito fiscal en una cuenta por tasa (0: no)", "INTEGER", "0", ""},
      {"1", "Iva_Deb_Fiscal_T1", "Cuenta del IVA débito fiscal de la primera tasa", "STRING", "0", ""},
      {"1", "Iva_Deb_Fiscal_T2", "Cuenta del IVA débito fiscal de la segunda tasa", "STRING", "0", ""},
      {"1", "Iva_Deb_Fiscal_T3", "Cuenta del IVA débito fiscal de la tercera tasa", "STRING", "0", ""},
      {"1", "ASIENTO_VTAS_PTOS", "Débito del asiento de ventas por producto (0: no)", "INTEGER", "0", ""},
      {"1", "Asi_CC_Req_Resul", "Las cuentas de resultado requieren centro de costo (0: no)", "INTEGER", "0", ""},
      {"1", "Fac_Lote_x_Store", "Facturar los contratos en el servidor (0: no)", "INTEGER", "0", ""},
      {"1", "Fac_Acum_Deuda", "Acumular la deuda anterior en la factura (0: no)", "INTEGER", "0", ""},
      {"1", "Cod_Baja_Auto", "Motivo de la baja de contratos por impagos (0: ninguno)", "INTEGER", "0", ""},
      {"1", "Asig_Vend_Usuario", "Vendedor de los comprobantes: el usuario (0: el del cliente)", "INTEGER", "0", ""},
      {"1", "Lote_COND_PAGO", "Condición de pago de los comprobantes de lotes (0: la del cliente)", "INTEGER", "0", ""},
      {"1", "Cond_Pago_Lotes_Cont", "Condición de pago en lugar de contado en lotes (0: ninguna)", "INTEGER", "0", ""},
      {"1", "Text_Deb_Auto", "Texto de la factura de un débito automático", "STRING", "0", "Débito automático"},
      {"1", "Cant_Per_Imp_Tar", "Períodos impagos de más tolerados con débito automático", "INTEGER", "0", ""},
      {"1", "Lote_Bonif_Prod", "Producto de las bonificaciones de los contratos", "STRING", "0", ""},
      {"1", "Lote_Desc_Redon", "Redondeo de los importes de los contratos (vacío: ninguno)", "STRING", "0", ""},
      {"1", "Cont_Prod_Rec", "Producto del recargo de los contratos", "STRING", "0", ""},
      {"1", "Cont_Prod_Red", "Producto del redondeo de los contratos", "STRING", "0", ""}}},
    // The company, its units, branches, sites and sectors: a small plausible structure.
    {"EMPRESAS", {"ID_EMPRESA", "RAZON_SOCIAL"}, {{"1", "Empresa Demostración S.A."}}},
    {"EMPRESAS_UNID_NEGOCIOS", {"ID_UNID_NEGOCIO", "DESCRIPCION", "ID_UNID_NEGOCIO_INC"},
     {{"CENTRAL", "Casa Central", ""}, {"NORTE", "Unidad Norte", "'CENTRAL'"}, {"SUR", "Unidad Sur", ""}}},
    {"Empresas_Suc",
     {"ID_SUCURSAL", "SUCURSAL_NRO", "DESCRIPCION", "DOMICILIO", "DOMICILIO_NRO", "COD_POSTAL", "ID_PAIS",
      "ID_PROVINCIA", "ID_LOCALIDAD", "ACTIVO", "FLAG_IMP_FISCAL", "ID_UNID_NEGOCIO"},
     {{"1", "1", "Casa Central", "Av. Corrientes", "1234", "C1043", "ARG", "02", "1000", "1", "1", "CENTRAL"},
      {"2", "2", "Sucursal La Plata", "Calle 7", "850", "B1900", "ARG", "06", "1900", "1", "0", "SUR"},
      {"3", "3", "Sucursal Córdoba", "Av. Colón", "500", "X5000", "ARG", "14", "5000", "1", "1", "NORTE"},
      {"4", "4", "Sucursal Rosario (cerrada)", "Bv. Oroño", "1200", "S2000", "ARG", "82", "2000", "0", "0", "NORTE"}}},
    {"EMPRESAS_SEDES", {"ID_SEDE", "SEDE_NRO", "DESCRIPCION", "DOMICILIO", "TELEFONO", "ACTIVO"},
     {{"1", "1", "Sede Central", "Av. Corrientes 1234, CABA", "011 4321-0000", "1"},
      {"2", "2", "Sede La Plata", "Calle 7 850, La Plata", "0221 400-0000", "1"},
      {"3", "3", "Sede Rosario", "Bv. Oroño 1200, Rosario", "0341 420-0000", "0"}}},
    {"EMPRESAS_SEDES_SECTORES", {"ID_SECTOR", "ID_SEDE", "DESCRIPCION", "CODIGO", "POS_X", "POS_Y", "ANCHO", "ALTO"},
     {{"1", "1", "Recepción", "REC", "10", "10", "100", "60"}, {"2", "1", "Salón principal", "SAL", "120", "10", "200", "150"},
      {"3", "1", "Administración", "ADM", "10", "80", "100", "80"}, {"4", "2", "Atención al público", "ATE", "10", "10", "150", "90"},
      {"5", "3", "Depósito", "DEP", "10", "10", "120", "120"}}},
    {"EMPRESAS_SEDES_SEC_RECURSOS", {"ID_RECURSO", "ID_SECTOR", "DESCRIPCION"},
     {{"1", "2", "Escenario"}, {"2", "2", "Equipo de sonido"}, {"3", "1", "Mostrador"}, {"4", "4", "Proyector"}}},
    {"EMPLEADOS_ESTADOS", {"ID_ESTADO", "DESCRIPCION"}, {{"1", "Activo"}, {"2", "Licencia"}, {"3", "Baja"}}},
    {"EMPLEADOS",
     {"ID_EMPLEADO", "APELLIDO_NOMBRE", "CUIL", "FECHA_NACIMIENTO", "ID_TIPO_DOC", "DOCUMENTO_NRO", "ID_ESTADO",
      "ID_SUCURSAL", "ID_TIPO_EMPLEADO"},
     {{"1", "Álvarez, Laura", "27234567894", "1985-03-12", "96", "23456789", "1", "1", "1"},
      {"2", "Benítez, Martín", "20301234565", "1990-11-02", "96", "30123456", "1", "2", "1"},
      {"3", "Castro, Julieta", "27287654320", "1982-07-25", "96", "28765432", "2", "1", "2"},
      {"4", "Domínguez, Pablo", "20254321098", "1978-01-30", "96", "25432109", "1", "3", "3"}}},
    {"VENDEDORES", {"ID_VENDEDOR", "DESCRIPCION", "ACTIVO", "FLAG_VENDEDOR"},
     {{"V01", "Juan Pérez", "1", "1"}, {"V02", "María González", "1", "1"}, {"V03", "Carlos Rodríguez", "0", "1"},
      {"C01", "Cobranzas Centro", "1", "0"}, {"C02", "Cobranzas Zona Sur", "1", "0"}}},
    {"TAB_IMPRESORAS", {"ID_IMPRESORA", "DESCRIPCION", "NOMBRE_FISICO"},
     {{"0", "Predeterminada del sistema", ""}, {"1", "Facturación", "\\\\SERVIDOR\\Facturacion"},
      {"2", "Depósito", "Impresora Depósito"}, {"3", "Etiquetas", "Zebra Etiquetas"}}},
    {"PROVEEDORES_TIPOS", {"ID_TIPO_PRO", "DESCRIPCION"}, {{"1", "Mercaderías"}, {"2", "Servicios"}, {"3", "Transportes"}}},
    {"PROVEEDORES",
     {"ID_PROVEEDOR", "RAZON_SOCIAL", "TELEFONO", "ID_PAIS", "ID_PROVINCIA", "ID_LOCALIDAD", "ID_IVA", "CUIT",
      "ID_TIPO_PRO", "ACTIVO"},
     {{"1", "Distribuidora del Plata S.R.L.", "011 4555-1000", "ARG", "02", "1000", "RI", "30-71234567-1", "1", "1"},
      {"2", "Transportes Andinos S.A.", "0261 420-2000", "ARG", "50", "5500", "RI", "30-70987654-3", "3", "1"},
      {"3", "Expreso Pampeano S.R.L.", "0221 483-3000", "ARG", "06", "1900", "RI", "30-69876543-2", "3", "1"},
      {"4", "Fletes Rápidos de Juan Gómez", "0351 15-444-5555", "ARG", "14", "5000", "MT", "20-25123456-7", "3", "1"},
      {"5", "Cargas del Litoral S.A. (baja)", "0341 430-6000", "ARG", "82", "2000", "RI", "30-70111222-9", "3", "0"}}},
    // Persons and addresses.
    {"Clientes_Relaciones", {"ID_CLI_RELAC", "DESCRIPCION"},
     {{"1", "Titular"}, {"2", "Cónyuge"}, {"3", "Hijo/a"}, {"4", "Padre / Madre"}, {"5", "Hermano/a"}, {"6", "Otro"}}},
    {"Tab_Calles", {"Id_Calle", "Id_Pais", "Id_Provincia", "Id_Localidad", "Nombre"},
     {{"1", "ARG", "02", "1000", "Av. Corrientes"}, {"2", "ARG", "02", "1000", "Av. de Mayo"},
      {"3", "ARG", "02", "1000", "Florida"}, {"4", "ARG", "06", "1900", "Calle 7"}, {"5", "ARG", "06", "1900", "Calle 50"},
      {"6", "ARG", "14", "5000", "Av. Colón"}, {"7", "ARG", "82", "2000", "Bv. Oroño"},
      {"8", "ARG", "82", "2000", "Córdoba"}, {"9", "ARG", "50", "5500", "Av. San Martín"}}},
    // Argentine ports, by the last three letters of their UN/LOCODE.
    {"TAB_PUERTOS", {"ID_PUERTO", "DESCRIPCION"},
     {{"BUE", "Buenos Aires"}, {"ROS", "Rosario"}, {"BHI", "Bahía Blanca"}, {"MDQ", "Mar del Plata"},
      {"PMY", "Puerto Madryn"}, {"USH", "Ushuaia"}, {"CMP", "Campana"}}},
    {"TAB_PLANOS", {"PLANO_NRO", "PLANO_MATRIZ", "ID_COBRADOR"},
     {{"P-001", "M-01", "C01"}, {"P-002", "M-01", "C01"}, {"P-003", "M-02", "C02"}, {"P-004", "M-02", "V01"}}},
    // Fiscal tables: the tax authority's VAT rates, the internal taxes' rates, retention types.
    // Items are billed at PORC1: the same rate.
    {"PRODUCTOS_TASAIVA", {"ID_IVA", "DESCRIPCION", "Porc", "PORC1"},
     {{"3", "IVA 0%", "0", "0"}, {"4", "IVA 10,5%", "10.5", "10.5"}, {"5", "IVA 21%", "21", "21"},
      {"6", "IVA 27%", "27", "27"}, {"8", "IVA 5%", "5", "5"}, {"9", "IVA 2,5%", "2.5", "2.5"}}},
    {"IMP_INTERNOS", {"ID_IMP_INTERNO", "DESCRIPCION", "PORC"},
     {{"CIG", "Cigarrillos", "70"}, {"CER", "Cervezas", "8"}, {"BEBALC", "Bebidas alcohólicas", "20"},
      {"BEBANA", "Bebidas analcohólicas", "8"}, {"SUNT", "Objetos suntuarios", "20"}}},
    {"CBTES_RETEN_TIPOS", {"ID_TIPO_RETEN", "DESCRIPCION", "TIPO", "OBSERVACIONES"},
     {{"RIVA", "Retención de IVA", "R", ""}, {"RGAN", "Retención de Ganancias", "R", ""},
      {"RIIBB", "Retención de Ingresos Brutos", "R", ""}, {"RSUSS", "Retención de SUSS", "R", ""},
      {"PIVA", "Percepción de IVA", "P", ""}, {"PIIBB", "Percepción de Ingresos Brutos", "P", ""},
      {"OTRO", "Otros tributos", "O", ""}}},
    // Jurisdictions by their ISO 3166-2:AR letters, the codes the transport-document service uses.
    {"AR_ARBA_COT_TAB_PROVINCIAS", {"ID_AR_ARBA_COT_TPROV", "DESCRIPCION"},
     {{"C", "Ciudad Autónoma de Buenos Aires"}, {"B", "Buenos Aires"}, {"K", "Catamarca"}, {"H", "Chaco"},
      {"U", "Chubut"}, {"X", "Córdoba"}, {"W", "Corrientes"}, {"E", "Entre Ríos"}, {"P", "Formosa"}, {"Y", "Jujuy"},
      {"L", "La Pampa"}, {"F", "La Rioja"}, {"M", "Mendoza"}, {"N", "Misiones"}, {"Q", "Neuquén"}, {"R", "Río Negro"},
      {"A", "Salta"}, {"J", "San Juan"}, {"D", "San Luis"}, {"Z", "Santa Cruz"}, {"S", "Santa Fe"},
      {"G", "Santiago del Estero"}, {"V", "Tierra del Fuego, Antártida e Islas del Atlántico Sur"}, {"T", "Tucumán"}}},
    {"TAB_ZONAS", {"ID_ZONA", "DESCRIPCION", "ID_ZONA_PADRE"},
     {{"N", "Norte", ""}, {"N01", "Norte - Centro", "N"}, {"S", "Sur", ""}, {"S01", "Sur - Costa", "S"},
      {"O", "Oeste", ""}}},
    {"DEP_FISICOS", {"ID_DEPOSITO_FISICO", "DESCRIPCION"}, {{"001", "Depósito Central"}, {"002", "Depósito La Plata"}}},
    {"DEP_LOGICOS", {"ID_DEPOSITO_FISICO", "ID_DEPOSITO_LOG", "DESCRIPCION"},
     {{"001", "001", "Mercadería disponible"}, {"001", "002", "Mercadería en tránsito"}, {"001", "003", "Devoluciones"},
      {"002", "001", "Mercadería disponible"}}},
    {"AR_ARBA_COT_TIPO_DOMICILIO_NRO", {"ID_AR_ARBA_COT_TIPO_DOM_NRO", "DESCRIPCION"},
     {{"1", "Domicilio fiscal"}, {"2", "Domicilio comercial"}, {"3", "Depósito"}, {"4", "Otro"}}},
    {"AR_ARBA_COT_DOCUMENTOS_TIPOS", {"ID_AR_ARBA_COT_TIPO_DOC", "DESCRIPCION"},
     {{"80", "CUIT"}, {"86", "CUIL"}, {"87", "CDI"}, {"89", "LE"}, {"90", "LC"}, {"94", "Pasaporte"}, {"96", "DNI"}}},
    {"AR_ARBA_COT_CBTES_TIPOS", {"ID_AR_ARBA_COT_CBTETIPO", "DESCRIPCION", "LETRA"},
     {{"01", "Factura", "A"}, {"06", "Factura", "B"}, {"11", "Factura", "C"}, {"51", "Factura", "M"},
      {"91", "Remito", "R"}}},
    {"IVA", {"ID_IVA", "DESCRIPCION", "FLAG_COBRA_IVA"},
     {{"RI", "Responsable Inscripto", "1"}, {"MT", "Monotributista", "1"}, {"EX", "Exento", "0"},
      {"CF", "Consumidor Final", "1"}, {"NR", "No Responsable", "0"}}},
}; });

// A text as the column's type binds it: whole numbers for the integer types, else the text.
db::Param param_for(const datos::FieldInfo& f, const std::string& text) {
    // The seed rows hold nothing but text, so the declared type of the column decides what is
    // bound. The choice depends on the field alone and not on how the text looks: "96" becomes a
    // number in a Long column and stays the text "96" in a String column, so codes such as "001"
    // keep their leading zeros wherever the column is declared as text.
    switch (f.type) {
        case datos::FieldType::Byte:
        case datos::FieldType::Short:
        case datos::FieldType::Long: {
            std::int64_t n = 0;
            // from_chars takes plain decimal digits with an optional minus sign, ignores the
            // locale and does not throw. The second check matters as much as the first: "10.5"
            // parses without an error but stops at the point, so without comparing `end` it would
            // be stored as 10. "02" gives 2, while "C1043", an empty text or a number beyond 64
            // bits fails a check and is bound unchanged as text.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && end == text.data() + text.size()) return n;
            return text;
        }
        // No date is NULL, as a record buffer binds it; a server's date column takes no "".
        case datos::FieldType::Date:
        case datos::FieldType::Time:
        case datos::FieldType::DateTime:
            if (text.empty()) return db::Null{};
            return text;
        // As a record buffer holds it: a server's column takes no longer text.
        case datos::FieldType::String: return std::string(rt::first_chars(text, static_cast<std::size_t>(f.size)));
        // One character less than the declared size is kept, since a C string's size counts its
        // terminating zero: a size of 21 leaves room for 20 characters. The max() keeps a declared
        // size of 0 from becoming -1, which the cast to size_t would turn into an enormous limit.
        case datos::FieldType::CString:
            return std::string(rt::first_chars(text, static_cast<std::size_t>(std::max(f.size - 1, 0))));
        default:
            // The remaining types, decimals among them, are bound as the text in the row. A rate
            // such as "10.5" therefore reaches the database exactly as written, without passing
            // through a binary floating-point value here.
            return text;
    }
}

}  // namespace

// The whole seed list, in the order of insertion: the reference tables above, then the clients,
// then their year. The first call does real work, because demo_year() converts card and bank
// account numbers with the key that create_demo_database() makes beforehand. Call it only once
// that key exists; when a number cannot be converted, the exception comes out of this function.
const std::vector<SeedTable>& demo_data() {
    // A function-local static is built once, on first use, and other threads that arrive meanwhile
    // wait for it. If the building throws, the static stays unset and the next call tries again
    // from the start, so a failure over the number key does not leave a half-filled list behind.
    static const std::vector<SeedTable> all = [] {
        // A copy, so that the clients and the year are appended to this list while kDemoData keeps
        // just its own tables. The price is that the reference rows are held twice once both lists
        // exist.
        std::vector<SeedTable> rows = *kDemoData;
        // The begin and end iterators come from two separate calls, which works because these
        // functions return a reference to one lasting list. If one of them were changed to return
        // its vector by value, the two iterators would belong to different vectors and the insert
        // would be undefined.
        rows.insert(rows.end(), demo_clients().begin(), demo_clients().end());
        rows.insert(rows.end(), demo_year().begin(), demo_year().end());
        return rows;
    }();
    return all;
}

// Either the rows of every usable table go in or none do. A missing declaration or column is not
// an error: the table is skipped and the others still go in, so a caller who needs to know must
// read `mismatched`. Failures do throw: db::Error from the database, but also the
// std::runtime_error of a card number that cannot be converted. There is no check for rows that
// are already present, so this is meant for tables that are still empty.
SeedOutcome seed_demo_data(db::Connection& c) {
    SeedOutcome out;
    // Opened outside the try block: if the transaction cannot even begin, there is nothing to roll
    // back and the exception goes straight to the caller. From here on every way out passes
    // through either the commit or the rollback.
    c.begin();
    try {
        // On the first use demo_data() is built here, inside the try block and with the
        // transaction already open. An exception from that building is therefore rolled back like
        // a failed insert, even though no row has been sent yet.
        for (const SeedTable& t : demo_data()) {
            const datos::TableDef* def = datos::find_table(t.table);
            // Two reasons to pass over a table without reporting it: no declaration carries this
            // name, or the declaration is an alias of another one. Rows listed under an alias name
            // would thus never be inserted, so list them under the name of the table that the
            // alias stands for.
            if (!def || def->alias_of()) continue;
            std::vector<const datos::FieldInfo*> fields;
            for (const std::string& column : t.columns) {
                // A column must both exist in the declaration and be stored; a field that is
                // declared but not stored has no place in an INSERT. The loop goes on after a
                // miss, so `mismatched` names all the absent columns of the table at once, such as
                // "T.A" and "T.B", and not just the first.
                const datos::Field* f = def->prototype().find(column);
                if (!f || !f->info().stored) out.mismatched.push_back(t.table + "." + column);
                else fields.push_back(&f->info());
            }
            // One missing column drops the whole table, because the values of a row are matched to
            // `fields` by position. With columns A, B and C and no B in the declaration, `fields`
            // would hold A and C, and the value meant for B would be written into C. Skipping the
            // table avoids such shifted rows.
            if (fields.size() != t.columns.size()) continue;
            // One statement text serves all the rows of the table. For two columns A and B it
            // becomes "INSERT INTO t (A, B) VALUES (?, ?)". The names come from the declaration
            // and the values travel as parameters, so apostrophes in the data, as in the unit text
            // 'CENTRAL', need no escaping.
            std::string sql = "INSERT INTO " + def->sql_name() + " (";
            std::string marks;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                sql += (i ? ", " : "") + fields[i]->name;
                marks += i ? ", ?" : "?";
            }
            sql += ") VALUES (" + marks + ")";
            for (const auto& row : t.rows) {
                db::Params params;
                // The order of the parameters is that of `fields`, and so that of the question
                // marks. at() makes a row with too few values throw std::out_of_range, which rolls
                // back the whole seed, instead of reading past its end. Values beyond the number
                // of columns are not looked at, so an overlong row goes in without its tail.
                for (std::size_t i = 0; i < fields.size(); ++i) params.push_back(param_for(*fields[i], row.at(i)));
                c.execute(sql, params);
            }
            // Recorded after the last row of the table, under the name in the declaration, whereas
            // `mismatched` carries the name written in the seed list. A table with an empty row
            // list counts as seeded too.
            out.seeded.push_back(def->name());
        }
        c.commit();
    } catch (...) {
        // Catches everything, not just database errors, since building the data or reading a short
        // row can throw as well. Without the rollback the connection would be left inside an open
        // transaction. The rethrow keeps the original exception and its type for the caller, and
        // the partly filled outcome is lost with it.
        c.rollback();
        throw;
    }
    return out;
}

// The three steps build on one another: the rows need the tables, and the card numbers among the
// rows need the key. The schema is created before seed_demo_data() opens its transaction, so a
// failure while seeding takes back the rows but not the tables. A caller that wants nothing left
// after a failure has to remove the database itself.
void create_demo_database(db::Connection& c) {
    // The demo's card numbers are stored under a key made at its first run.
    if (const std::string why = db::server::make_number_key_if_missing(); !why.empty()) throw db::Error(why);
    // Has to come before the seeding: seed_demo_data() decides by the declarations, not by looking
    // into the database, so it would try to insert into a declared table even if that table had
    // not been created yet.
    datos::create_schema(c);
    seed_demo_data(c);
}

}  // namespace host
