#pragma once
// Employees (teachers of the activities among them), their states, and the resources of the
// sectors of a site. The employees' prefix is EMPL: EMP is the companies'.
#include "outside/datos/table.h"

struct EMPLEADOS_ESTADOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_ESTADO{this, "ID_ESTADO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(EMPLEADOS_ESTADOS, EMPLEST, EMPLEADOS_ESTADOS_Record)
extern const datos::Key EMPLEST_PORID;

struct EMPLEADOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_EMPLEADO{this, "ID_EMPLEADO"};
    datos::CString APELLIDO_NOMBRE{this, "APELLIDO_NOMBRE", 101};
    datos::Decimal CUIL{this, "CUIL", 18, 0};
    datos::Date FECHA_NACIMIENTO{this, "FECHA_NACIMIENTO"};
    datos::CString ID_TIPO_DOC{this, "ID_TIPO_DOC", 4};
    datos::Long DOCUMENTO_NRO{this, "DOCUMENTO_NRO"};
    datos::Short ID_ESTADO{this, "ID_ESTADO"};
    datos::Short ID_SUCURSAL{this, "ID_SUCURSAL"};
    datos::Long ID_TIPO_EMPLEADO{this, "ID_TIPO_EMPLEADO"};
};
MOLTRA_DECLARE_TABLE(EMPLEADOS, EMPL, EMPLEADOS_Record)
extern const datos::Key EMPL_PORID, EMPL_PORAPELLIDO_NOM, EMPL_PORSUC_ID;

struct EMPRESAS_SEDES_SEC_RECURSOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_RECURSO{this, "ID_RECURSO"};
    datos::Short ID_SECTOR{this, "ID_SECTOR"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 256};
};
MOLTRA_DECLARE_TABLE(EMPRESAS_SEDES_SEC_RECURSOS, ESSR, EMPRESAS_SEDES_SEC_RECURSOS_Record)
extern const datos::Key ESSR_PORID, ESSR_PORDESCRIP, ESSR_PORSECTOR;
