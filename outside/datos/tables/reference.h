#pragma once
// Reference tables: places and personal-data look-ups.
#include "outside/datos/table.h"

// Telephone types.
struct TAB_TEL_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_TEL{this, "ID_TIPO_TEL", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(TAB_TEL_TIPOS, TTEL, TAB_TEL_TIPOS_Record)
extern const datos::Key TTEL_PORID, TTEL_PORDESCRIP;

// Countries.
struct TAB_PAISES_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(TAB_PAISES, PAI, TAB_PAISES_Record)
extern const datos::Key PAI_PORID, PAI_PORDESCRIP;

// Provinces (or states) of a country, with their fiscal data; a code is unique only within its
// country.
struct TAB_PROVINCIAS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PROVINCIA{this, "ID_PROVINCIA", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::Decimal PORC_IB{this, "PORC_IB", 7, 2};
    datos::Decimal PORC_IB2{this, "PORC_IB2", 7, 2};
    datos::Decimal ALICUOTA_CM{this, "ALICUOTA_CM", 10, 5};
    datos::CString ID_TRIBUTARIO{this, "ID_TRIBUTARIO", 6};
    datos::CString ID_AR_ARBA_COT_TPROV{this, "ID_AR_ARBA_COT_TPROV", 3};
};
MOLTRA_DECLARE_TABLE(TAB_PROVINCIAS, PROV, TAB_PROVINCIAS_Record)
extern const datos::Key PROV_PORID, PROV_PORPAIS_ID, PROV_PORDESCRIP;

// Localities of a province.
struct TAB_LOCALIDADES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_LOCALIDAD{this, "ID_LOCALIDAD"};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 81};
    datos::CString ID_PROVINCIA{this, "ID_PROVINCIA", 4};
};
MOLTRA_DECLARE_TABLE(TAB_LOCALIDADES, LOC, TAB_LOCALIDADES_Record)
extern const datos::Key LOC_PORID, LOC_PORDESCRIP, LOC_PORPROVINCIA_ID, LOC_PORPAIS_PROV_ID;

// Zones clients are assigned to, each under a parent zone.
struct TAB_ZONAS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_ZONA{this, "ID_ZONA", 6};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::CString ID_ZONA_PADRE{this, "ID_ZONA_PADRE", 6};
};
MOLTRA_DECLARE_TABLE(TAB_ZONAS, TZON, TAB_ZONAS_Record)
extern const datos::Key TZON_PORZONA, TZON_PORDESCRIP;

// The provinces of the ARBA transport-document service, by the agency's own codes.
struct AR_ARBA_COT_TAB_PROVINCIAS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_AR_ARBA_COT_TPROV{this, "ID_AR_ARBA_COT_TPROV", 3};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(AR_ARBA_COT_TAB_PROVINCIAS, AACPROV, AR_ARBA_COT_TAB_PROVINCIAS_Record)
extern const datos::Key AACPROV_PORID, AACPROV_PORDESC;

// Physical warehouses (places) and the logical warehouses (stock locations) each one holds.
struct DEP_FISICOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_DEPOSITO_FISICO{this, "ID_DEPOSITO_FISICO", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(DEP_FISICOS, DEPFIS, DEP_FISICOS_Record)
extern const datos::Key DEPFIS_PORID, DEPFIS_PORDESCRIP_ID;

struct DEP_LOGICOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_DEPOSITO_FISICO{this, "ID_DEPOSITO_FISICO", 4};
    datos::CString ID_DEPOSITO_LOG{this, "ID_DEPOSITO_LOG", 4};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 36};
};
MOLTRA_DECLARE_TABLE(DEP_LOGICOS, DEPLOG, DEP_LOGICOS_Record)
extern const datos::Key DEPLOG_PORID, DEPLOG_PORDESCRIP_ID;
