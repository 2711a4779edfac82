#pragma once
// The window catalogue (customised windows and controls), the translations of window texts, and
// the variables kept per user, per preset and per computer.
#include "outside/datos/table.h"

// One row per customised window, keyed by its procedure's name.
struct XVENTANAS_Record : datos::Record {
    using Record::Record;
    datos::CString Id_Ventana{this, "Id_Ventana", 256};
    datos::CString Titulo{this, "Titulo", 201};
    datos::CString Font_Nombre{this, "Font_Nombre", 32};
    datos::Long Font_Tamanio{this, "Font_Tamanio"};
    datos::Long Font_Color{this, "Font_Color"};
    datos::Long Font_Estilo{this, "Font_Estilo"};
    datos::Long Font_Charset{this, "Font_Charset"};
};
MOLTRA_DECLARE_TABLE(XVENTANAS, XVN, XVENTANAS_Record)
extern const datos::Key XVN_PORID;

// One row per control of a window: the changes that hold for everybody.
struct XVENTANAS_ITEMS_Record : datos::Record {
    using Record::Record;
    datos::CString Id_Ventana{this, "Id_Ventana", 256};
    datos::Long Nro_Control{this, "Nro_Control"};
    datos::CString Nombre{this, "Nombre", 201};          // the control's field label
    datos::CString Texto{this, "Texto", 5001};           // caption, or an entry's picture
    datos::Short Tipo{this, "Tipo"};
    datos::CString Font_Nombre{this, "Font_Nombre", 32};
    datos::Long Font_Tamanio{this, "Font_Tamanio"};
    datos::CString Font_Color{this, "Font_Color", 51};
    datos::Long Font_Estilo{this, "Font_Estilo"};
    datos::Long Font_Charset{this, "Font_Charset"};
    datos::CString Font_Color_Orig{this, "Font_Color_Orig", 51};
    datos::Long Color_Fondo{this, "Color_Fondo"};
    datos::Long Pos_X{this, "Pos_X"};
    datos::Long Pos_Y{this, "Pos_Y"};
    datos::Long Ancho{this, "Ancho"};
    datos::Long Alto{this, "Alto"};
    datos::String Justificacion{this, "Justificacion", 1};   // L R C D; anything else: unchanged
    datos::CString Valor_Defecto{this, "Valor_Defecto", 5001};
    datos::Byte Flag_Oculto{this, "Flag_Oculto"};
    datos::Byte Flag_Requerido{this, "Flag_Requerido"};
    datos::Byte Flag_Deshabilitado{this, "Flag_Deshabilitado"};
    datos::Byte Flag_Modif{this, "Flag_Modif"};           // the row changes the attributes
    datos::Byte Flag_Modif_Pos{this, "Flag_Modif_Pos"};   // the row changes position and size
    datos::Byte Flag_Req_Alta{this, "Flag_Req_Alta"};
    datos::Byte Flag_Req_Cambio{this, "Flag_Req_Cambio"};
    datos::Byte Flag_Req_Baja{this, "Flag_Req_Baja"};
    datos::Byte Flag_Req_Ver{this, "Flag_Req_Ver"};
    datos::Byte Flag_Req_Siempre{this, "Flag_Req_Siempre"};
};
MOLTRA_DECLARE_TABLE(XVENTANAS_ITEMS, XVNI, XVENTANAS_ITEMS_Record)
extern const datos::Key XVNI_PORID;

// One row per control and user group, or per control and user (the number says which).
struct XVENTANAS_ITEMS_USERS_Record : datos::Record {
    using Record::Record;
    datos::CString Id_Ventana{this, "Id_Ventana", 51};
    datos::Short Id_Usuario{this, "Id_Usuario"};
    datos::CString Nombre{this, "Nombre", 201};
    datos::CString Texto{this, "Texto", 5001};
    datos::Long Pos_X{this, "Pos_X"};
    datos::Long Pos_Y{this, "Pos_Y"};
    datos::Long Ancho{this, "Ancho"};
    datos::Long Alto{this, "Alto"};
    datos::String Justificacion{this, "Justificacion", 1};
    datos::CString Valor_Defecto{this, "Valor_Defecto", 5001};
    datos::Byte Flag_Oculto{this, "Flag_Oculto"};
    datos::Byte Flag_Requerido{this, "Flag_Requerido"};
    datos::Byte Flag_Deshabilitado{this, "Flag_Deshabilitado"};
    datos::Byte Flag_Modif{this, "Flag_Modif"};
    datos::Byte Flag_Modif_Pos{this, "Flag_Modif_Pos"};
    datos::Byte Flag_Req_Alta{this, "Flag_Req_Alta"};
    datos::Byte Flag_Req_Cambio{this, "Flag_Req_Cambio"};
    datos::Byte Flag_Req_Baja{this, "Flag_Req_Baja"};
    datos::Byte Flag_Req_Ver{this, "Flag_Req_Ver"};
    datos::Byte Flag_Req_Siempre{this, "Flag_Req_Siempre"};
};
MOLTRA_DECLARE_TABLE(XVENTANAS_ITEMS_USERS, XVNIU, XVENTANAS_ITEMS_USERS_Record)
extern const datos::Key XVNIU_PORID;

// Translations of window texts, by language.
struct TAB_IDIOMAS_TRAD_Record : datos::Record {
    using Record::Record;
    datos::Byte Id_Idioma{this, "Id_Idioma"};
    datos::CString Texto{this, "Texto", 301};
    datos::CString Traduccion{this, "Traduccion", 1001};
};
MOLTRA_DECLARE_TABLE(TAB_IDIOMAS_TRAD, TIDIT, TAB_IDIOMAS_TRAD_Record)
extern const datos::Key TIDIT_PORID;

// A procedure's variables for one user, under preset 0 (its defaults) or a named preset.
struct SEG_USUARIOS_VAR_Record : datos::Record {
    using Record::Record;
    datos::Short Id_Usuario{this, "Id_Usuario"};
    datos::CString Procedimiento{this, "Procedimiento", 101};
    datos::Short Id_Preset{this, "Id_Preset"};
    datos::CString Variable{this, "Variable", 101};
    datos::CString Valor{this, "Valor", 5001};
};
MOLTRA_DECLARE_TABLE(SEG_USUARIOS_VAR, SUV, SEG_USUARIOS_VAR_Record)
extern const datos::Key SUV_PORUSUPROCVAR;

// The named presets of a procedure for one user; preset 0 has no row.
struct SEG_USUARIOS_VAR_PRESET_Record : datos::Record {
    using Record::Record;
    datos::Short Id_Usuario{this, "Id_Usuario"};
    datos::CString Procedimiento{this, "Procedimiento", 101};
    datos::Short Id_Preset{this, "Id_Preset"};
    datos::CString Descripcion{this, "Descripcion", 201};
};
MOLTRA_DECLARE_TABLE(SEG_USUARIOS_VAR_PRESET, SUVP, SEG_USUARIOS_VAR_PRESET_Record)
extern const datos::Key SUVP_PORID;

// A procedure's variables for one computer.
struct TAB_PC_VAR_Record : datos::Record {
    using Record::Record;
    datos::CString Nombre_Pc{this, "Nombre_Pc", 101};
    datos::CString Modulo{this, "Modulo", 101};
    datos::CString Procedimiento{this, "Procedimiento", 101};
    datos::CString Variable{this, "Variable", 101};
    datos::CString Valor{this, "Valor", 5001};
};
MOLTRA_DECLARE_TABLE(TAB_PC_VAR, PC, TAB_PC_VAR_Record)
extern const datos::Key PC_PORID;

// The report catalogue: one row per customised report, keyed by its procedure's name.
struct XREPORTES_Record : datos::Record {
    using Record::Record;
    datos::CString Id_Reporte{this, "Id_Reporte", 51};
    datos::CString Titulo{this, "Titulo", 201};
    datos::CString Font_Nombre{this, "Font_Nombre", 32};
    datos::Long Font_Tamanio{this, "Font_Tamanio"};
    datos::Long Font_Color{this, "Font_Color"};
    datos::Long Font_Estilo{this, "Font_Estilo"};
    datos::Long Font_Charset{this, "Font_Charset"};
    datos::Long Font_Color_Orig{this, "Font_Color_Orig"};
    datos::Long Color_Fondo{this, "Color_Fondo"};
    datos::Long Pos_X{this, "Pos_X"};
    datos::Long Pos_Y{this, "Pos_Y"};
    datos::Long Ancho{this, "Ancho"};
    datos::Long Alto{this, "Alto"};
    datos::Long Papel{this, "Papel"};
    datos::Long Papel_Alto{this, "Papel_Alto"};
    datos::Long Papel_Ancho{this, "Papel_Ancho"};
    datos::String Unidad{this, "Unidad", 1};             // P points, M millimetres, O thousandths of an inch
    datos::Byte Apaisado{this, "Apaisado"};
    datos::Byte Flag_Modif{this, "Flag_Modif"};           // the row changes the report
};
MOLTRA_DECLARE_TABLE(XREPORTES, REP, XREPORTES_Record)
extern const datos::Key REP_PORID;

// One row per control of a report.
struct XREPORTES_ITEMS_Record : datos::Record {
    using Record::Record;
    datos::CString Id_Reporte{this, "Id_Reporte", 51};
    datos::Long Nro_Control{this, "Nro_Control"};
    datos::CString Nombre{this, "Nombre", 201};          // the editor's: the control's label
    datos::CString Texto{this, "Texto", 5001};
    datos::Short Tipo{this, "Tipo"};
    datos::CString Font_Nombre{this, "Font_Nombre", 32};
    datos::Long Font_Tamanio{this, "Font_Tamanio"};
    datos::Long Font_Color{this, "Font_Color"};
    datos::Long Font_Estilo{this, "Font_Estilo"};
    datos::Long Font_Charset{this, "Font_Charset"};
    datos::Long Font_Color_Orig{this, "Font_Color_Orig"};
    datos::Long Color_Fondo{this, "Color_Fondo"};
    datos::Long Pos_X{this, "Pos_X"};
    datos::Long Pos_Y{this, "Pos_Y"};
    datos::Long Ancho{this, "Ancho"};
    datos::Long Alto{this, "Alto"};
    datos::Byte Flag_Modif_Pos{this, "Flag_Modif_Pos"};   // the editor's: position or size edited
    datos::Byte Flag_Modif_Font{this, "Flag_Modif_Font"}; // the editor's: font or colours edited
    datos::Byte Flag_Oculto{this, "Flag_Oculto"};
    datos::Byte Flag_Modif{this, "Flag_Modif"};           // the row changes the control
};
MOLTRA_DECLARE_TABLE(XREPORTES_ITEMS, REPI, XREPORTES_ITEMS_Record)
extern const datos::Key REPI_PORID;
