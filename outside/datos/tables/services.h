#pragma once
// Tables of the data library's own services: the answer records of the SQL runners, the audit of
// windows, the users and their rights, and the business units assigned to users.
#include "outside/datos/table.h"

// XRESPUESTA: the columns of the first (or current) row of a runner's answer, as text.
constexpr int kAnswerColumns = 50;
constexpr int kAnswerColumnSize = 401;   // CSTRING(401): up to 400 characters a column

#define MOLTRA_XR_COL_(n) datos::CString COL##n{this, "COL" #n, kAnswerColumnSize};
struct XRESPUESTA_Record : datos::Record {
    using Record::Record;
    MOLTRA_XR_COL_(1) MOLTRA_XR_COL_(2) MOLTRA_XR_COL_(3) MOLTRA_XR_COL_(4) MOLTRA_XR_COL_(5)
    MOLTRA_XR_COL_(6) MOLTRA_XR_COL_(7) MOLTRA_XR_COL_(8) MOLTRA_XR_COL_(9) MOLTRA_XR_COL_(10)
    MOLTRA_XR_COL_(11) MOLTRA_XR_COL_(12) MOLTRA_XR_COL_(13) MOLTRA_XR_COL_(14) MOLTRA_XR_COL_(15)
    MOLTRA_XR_COL_(16) MOLTRA_XR_COL_(17) MOLTRA_XR_COL_(18) MOLTRA_XR_COL_(19) MOLTRA_XR_COL_(20)
    MOLTRA_XR_COL_(21) MOLTRA_XR_COL_(22) MOLTRA_XR_COL_(23) MOLTRA_XR_COL_(24) MOLTRA_XR_COL_(25)
    MOLTRA_XR_COL_(26) MOLTRA_XR_COL_(27) MOLTRA_XR_COL_(28) MOLTRA_XR_COL_(29) MOLTRA_XR_COL_(30)
    MOLTRA_XR_COL_(31) MOLTRA_XR_COL_(32) MOLTRA_XR_COL_(33) MOLTRA_XR_COL_(34) MOLTRA_XR_COL_(35)
    MOLTRA_XR_COL_(36) MOLTRA_XR_COL_(37) MOLTRA_XR_COL_(38) MOLTRA_XR_COL_(39) MOLTRA_XR_COL_(40)
    MOLTRA_XR_COL_(41) MOLTRA_XR_COL_(42) MOLTRA_XR_COL_(43) MOLTRA_XR_COL_(44) MOLTRA_XR_COL_(45)
    MOLTRA_XR_COL_(46) MOLTRA_XR_COL_(47) MOLTRA_XR_COL_(48) MOLTRA_XR_COL_(49) MOLTRA_XR_COL_(50)

    // Column n, from 1 to kAnswerColumns.
    datos::CString& column(int n) { return static_cast<datos::CString&>(field(n - 1)); }
};
#undef MOLTRA_XR_COL_

MOLTRA_DECLARE_TABLE(XRESPUESTA, XR, XRESPUESTA_Record)
MOLTRA_DECLARE_ALIAS(XRESPUESTA2, XR2, XRESPUESTA_Record)
extern const datos::Key XR_PORCOL1, XR2_PORCOL1;

// One row per window opened: written when it opens, completed when it closes.
struct SEG_AUDITORIA_Record : datos::Record {
    using Record::Record;
    datos::String ID_AUDITORIA{this, "ID_AUDITORIA", 20};
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::String PC{this, "PC", 50};
    datos::String PROCEDIMIENTO{this, "PROCEDIMIENTO", 100};
    datos::String TITULO{this, "TITULO", 200};
    datos::Byte SOLICITUD{this, "SOLICITUD"};
    datos::DateTime FECHA_INGRESO{this, "FECHA_INGRESO"};
    datos::DateTime FECHA_EGRESO{this, "FECHA_EGRESO"};
    datos::Byte RESPUESTA{this, "RESPUESTA"};
};
MOLTRA_DECLARE_TABLE(SEG_AUDITORIA, SAUD, SEG_AUDITORIA_Record)
extern const datos::Key SAUD_PORID;

// The users of the security kit.
namespace SSEC {
struct USER_Record : datos::Record {
    using Record::Record;
    datos::Long USERNO{this, "USERNO"};
    datos::String LOGIN{this, "LOGIN", 20};
    datos::String NOMBRE{this, "NOMBRE", 50};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Byte ADMIN{this, "ADMIN"};            // holds every right
    datos::Short ID_SUCURSAL{this, "ID_SUCURSAL"};   // the user's fixed branch, 0 when none
    datos::Byte BLOQUEAR_CBTES_PENDIENTES{this, "BLOQUEAR_CBTES_PENDIENTES"};   // 1: blocked while invoices are pending
    datos::CString CLAVE{this, "CLAVE", 129};         // the password's salted digest (SSEC::password_hash)
};
MOLTRA_DECLARE_TABLE(USER, SUSER_, USER_Record)
extern const datos::Key SUSER_NOKEY;
}  // namespace SSEC

// The rights (by number) granted to each user.
struct SEG_USUARIOS_DERECHOS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::Long ID_DERECHO{this, "ID_DERECHO"};
};
MOLTRA_DECLARE_TABLE(SEG_USUARIOS_DERECHOS, SUDER, SEG_USUARIOS_DERECHOS_Record)
extern const datos::Key SUDER_PORID;

// Group membership of users.
struct SEG_USERINGROUP_Record : datos::Record {
    using Record::Record;
    datos::Long UserNo{this, "UserNo"};
    datos::Long UGrpNo{this, "UGrpNo"};
};
MOLTRA_DECLARE_TABLE(SEG_USERINGROUP, SUIG, SEG_USERINGROUP_Record)
extern const datos::Key SUIG_PORID;

// Business units assigned to users; a user without rows may use every unit.
struct SEG_USUARIOS_UN_Record : datos::Record {
    using Record::Record;
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::String ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 10};
};
MOLTRA_DECLARE_TABLE(SEG_USUARIOS_UN, SUUN, SEG_USUARIOS_UN_Record)
extern const datos::Key SUUN_PORID;

// Tag sets kept in tables: one row a marked key, owned by the user and workstation that marked it.
// The primary key (owner, set, key) serves the look-ups, counts and ordered walks.
struct TAGFILE__Record : datos::Record {
    using Record::Record;
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::String PC{this, "PC", 50};
    datos::Long NRO_TAG{this, "NRO_TAG"};
    datos::Long CLAVE{this, "CLAVE"};
    datos::String TEXTO{this, "TEXTO", 100};
};
MOLTRA_DECLARE_TABLE(TAGFILE_, TAGF, TAGFILE__Record)
extern const datos::Key TAGF_PORCLAVE;

struct TAGFILEPOS__Record : datos::Record {
    using Record::Record;
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::String PC{this, "PC", 50};
    datos::Long NRO_TAG{this, "NRO_TAG"};
    datos::String CLAVE{this, "CLAVE", 100};
    datos::String TEXTO{this, "TEXTO", 100};
};
MOLTRA_DECLARE_TABLE(TAGFILEPOS_, TAGFP, TAGFILEPOS__Record)
extern const datos::Key TAGFP_PORCLAVE;
