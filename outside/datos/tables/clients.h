/*
 * Describes the rows of the client table and the tables around it, as typed fields bound to column
 * names. Child rows carry ID_CLIENTE, and the reference tables are reached through codes held in
 * the client row, such as ID_TIPO_CLI or ID_ESTADO_CLIENTE. The two sides of such a link are
 * declared separately, so their types and widths have to be changed together. Each record type is
 * followed by its table declaration and its keys; an alias adds a second or third set of buffers
 * over the same record type, so that several rows can be held at once.
 */
#pragma once
// Client records: the client table, its child tables and the client reference tables.
#include "outside/datos/table.h"
#include "outside/datos/tables/contracts.h"   // the contracts client records end

// A client: a company, a person, a boat or a property. A date-time column is one DATETIME and
// two fields over it (_D the date, _T the time; a time of 1 is midnight).
struct Clientes_Record : datos::Record {
    using Record::Record;
    // The quoted text is the column's name and the member is what code uses; renaming one does not
    // rename the other. The client's child tables repeat this number as a Long to point back here.
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    // CLIENTES_HIST keeps the earlier value in a column of the same width, 15, so widening this
    // one means widening that one too. The contacts' column of the same name is a separate code of
    // width 26.
    datos::CString ID_CLIENTE_EXTERNO{this, "ID_CLIENTE_EXTERNO", 15};
    datos::CString RAZON_SOCIAL{this, "RAZON_SOCIAL", 101};
    datos::CString NOMBRE_FANTASIA{this, "NOMBRE_FANTASIA", 101};
    datos::CString TIPO_PERSONA{this, "TIPO_PERSONA", 2};
    // A company, boat or property has no surname or first name, so code that handles clients of
    // all kinds cannot count on these two being filled; RAZON_SOCIAL is the name to show for them.
    datos::CString APELLIDO{this, "APELLIDO", 101};
    datos::CString NOMBRE{this, "NOMBRE", 101};
    MOLTRA_DATE_TIME(FECHA_NAC);
    datos::CString SEXO{this, "SEXO", 2};
    datos::CString ID_TIPO_DOC{this, "ID_TIPO_DOC", 4};
    // A Real, the type CLIENTES_LISTA_NEGRA uses for its own DOC_NRO, while contacts hold the
    // document as a Decimal of 11 digits and no decimals. A copy to a contact therefore changes
    // type, and only a whole number of at most 11 digits survives it.
    datos::Real DOC_NRO{this, "DOC_NRO"};
    datos::CString PASAP_NRO{this, "PASAP_NRO", 51};
    datos::CString ID_NACIONALIDAD{this, "ID_NACIONALIDAD", 4};
    datos::Short ID_CLI_RELAC{this, "ID_CLI_RELAC"};
    datos::CString ESTADO_CIVIL{this, "ESTADO_CIVIL", 2};
    datos::CString MERCADO{this, "MERCADO", 2};
    // Selects the row of Clientes_Tipos with the age, sex and required-data rules. The same number
    // picks the user permissions in CLIENTES_TIPOS_USU and the extra fields in XCAMPOS, so
    // changing a client's type changes all three.
    datos::Short ID_TIPO_CLI{this, "ID_TIPO_CLI"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    MOLTRA_DATE_TIME(FECHA_ALTA);
    MOLTRA_DATE_TIME(FECHA_MODIF);
    MOLTRA_DATE_TIME(FECHA_BAJA);
    // Set apart from ID_USUARIO, so marking a leaving does not lose who added the client. It
    // belongs with FECHA_BAJA and ID_MOTIVO_EST, which hold when and why.
    datos::Long ID_USUARIO_BAJA{this, "ID_USUARIO_BAJA"};   // who marked the leaving
    datos::Short ID_MOTIVO_EST{this, "ID_MOTIVO_EST"};
    datos::Long ID_USUARIO{this, "ID_USUARIO"};             // who added the client
    datos::Short ID_ESTADO_CLIENTE{this, "ID_ESTADO_CLIENTE"};
    // Holds a client number like ID_CLIENTE, so showing both clients at once needs one of the
    // alias buffer sets. CLIENTES_HIST has a column for the earlier reference but none for
    // ID_CLIENTE_GRUPO.
    datos::Long ID_CLIENTE_REF{this, "ID_CLIENTE_REF"};
    datos::Long ID_CLIENTE_GRUPO{this, "ID_CLIENTE_GRUPO"};
    datos::CString LEGAJO{this, "LEGAJO", 31};
    // Text, not the picture itself: picture bytes are held in the Blob, also called FOTO, of
    // CLIENTES_FOTOS.
    datos::CString FOTO{this, "FOTO", 255};
    datos::CString CARPETA{this, "CARPETA", 256};
    // First column of the main address. The collection address further down repeats the block with
    // the same types and widths, so the one can be copied to the other field by field without
    // cutting text, provided both are widened together.
    datos::CString DIRECCION{this, "DIRECCION", 101};
    datos::CString CALLE_DESCRIP{this, "CALLE_DESCRIP", 101};
    datos::Long ID_CALLE{this, "ID_CALLE"};
    datos::Long NRO{this, "NRO"};
    datos::CString DEPTO{this, "DEPTO", 11};
    datos::CString ENTRE_CALLE_1{this, "ENTRE_CALLE_1", 36};
    datos::CString ENTRE_CALLE_2{this, "ENTRE_CALLE_2", 36};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString ID_PROVINCIA{this, "ID_PROVINCIA", 4};
    datos::Long ID_LOCALIDAD{this, "ID_LOCALIDAD"};
    datos::CString CP{this, "CP", 11};
    datos::CString PLANO_NRO{this, "PLANO_NRO", 11};
    datos::CString PLANO_MATRIZ{this, "PLANO_MATRIZ", 11};
    // Eleven digits with seven after the point leave four before it, enough for any degree value:
    // -180.0000000 uses ten digits. The last decimal is about one centimetre on the ground, so
    // rounding to fewer places moves the point.
    datos::Decimal LATITUD{this, "LATITUD", 11, 7};   // where the main address lies
    datos::Decimal LONGITUD{this, "LONGITUD", 11, 7};
    datos::CString PROVINCIA_DESCRIP{this, "PROVINCIA_DESCRIP", 201};
    datos::CString LOCALIDAD_DESCRIP{this, "LOCALIDAD_DESCRIP", 201};
    // The collection address has no counterpart of ID_CALLE, LATITUD or LONGITUD, so a copy of the
    // main address loses the street code and the position. The suffix also moves: it is
    // CALLE_COB_DESCRIP and PROVINCIA_COB_DESCRIP, but ID_PAIS_COB.
    datos::CString DIRECCION_COB{this, "DIRECCION_COB", 101};
    datos::CString CALLE_COB_DESCRIP{this, "CALLE_COB_DESCRIP", 101};
    datos::Long NRO_COB{this, "NRO_COB"};
    datos::CString DEPTO_COB{this, "DEPTO_COB", 11};
    datos::CString ENTRE_CALLE_1_COB{this, "ENTRE_CALLE_1_COB", 36};
    datos::CString ENTRE_CALLE_2_COB{this, "ENTRE_CALLE_2_COB", 36};
    datos::CString ID_PAIS_COB{this, "ID_PAIS_COB", 4};
    datos::CString ID_PROVINCIA_COB{this, "ID_PROVINCIA_COB", 4};
    datos::Long ID_LOCALIDAD_COB{this, "ID_LOCALIDAD_COB"};
    datos::CString CP_COB{this, "CP_COB", 11};
    datos::CString PLANO_NRO_COB{this, "PLANO_NRO_COB", 11};
    datos::CString PLANO_MATRIZ_COB{this, "PLANO_MATRIZ_COB", 11};
    datos::CString PROVINCIA_COB_DESCRIP{this, "PROVINCIA_COB_DESCRIP", 201};
    datos::CString LOCALIDAD_COB_DESCRIP{this, "LOCALIDAD_COB_DESCRIP", 201};
    datos::CString ID_AR_ARBA_COT_TIPO_DOM_NRO{this, "ID_AR_ARBA_COT_TIPO_DOM_NRO", 6};
    datos::Byte FLAG_FAC_DIR_CLI{this, "FLAG_FAC_DIR_CLI"};
    datos::CString ID_IVA{this, "ID_IVA", 4};
    // Text of the same width as the black list's CUIT, so the two are compared as strings and must
    // be punctuated alike: an 11-digit number written with two dashes takes 13 characters and does
    // not equal the bare digits.
    datos::CString CUIT{this, "CUIT", 14};
    MOLTRA_DATE_TIME(FECHA_VEN_TRIB);
    datos::CString COD_AUTORIZ_TRIB{this, "COD_AUTORIZ_TRIB", 31};
    datos::CString INGRESOS_BRUTOS{this, "INGRESOS_BRUTOS", 21};
    datos::CString CTE{this, "CTE", 51};
    datos::Byte FLAG_ANMAT{this, "FLAG_ANMAT"};
    datos::CString NRO_ANMAT{this, "NRO_ANMAT", 26};
    datos::Short ID_ANMAT{this, "ID_ANMAT"};
    datos::CString ID_UNID_NEGOCIO{this, "ID_UNID_NEGOCIO", 11};
    // One seller in the client row itself; CLIENTES_VEND lists the sellers that attend the client,
    // so code that asks whether a seller has this client may need both places.
    datos::CString ID_VENDEDOR{this, "ID_VENDEDOR", 11};
    datos::Short ID_LISTA_PRECIO{this, "ID_LISTA_PRECIO"};
    datos::Short ID_PRECIO_ESPECIAL{this, "ID_PRECIO_ESPECIAL"};
    datos::CString ID_ZONA{this, "ID_ZONA", 6};
    // A supplier number, the Long ID_PROVEEDOR of PROVEEDORES, because carriers are suppliers of
    // one type. A branch can name a different carrier in CLIENTES_SUC.
    datos::Long ID_TRANSPORTE{this, "ID_TRANSPORTE"};
    datos::CString ID_PROMOTOR{this, "ID_PROMOTOR", 11};
    // Easily mixed up with ID_COND_PAGO below: this is a text code of CBTES_COND_VTAS, while that
    // is a Short pointing to CBTES_COND_PAGO, where the due days and card flags are.
    datos::CString ID_COND_VTA{this, "ID_COND_VTA", 11};   // the sales condition's code
    datos::CString ID_PUERTO{this, "ID_PUERTO", 4};
    datos::Short ID_CTA_BANCO{this, "ID_CTA_BANCO"};
    datos::CString ID_ALIAS_CTA_CONT_VENTA{this, "ID_ALIAS_CTA_CONT_VENTA", 21};
    datos::CString ID_ALIAS_CTA_CONT_VENTA_DOL{this, "ID_ALIAS_CTA_CONT_VENTA_DOL", 21};
    datos::Short ID_CONCEPTO{this, "ID_CONCEPTO"};
    datos::Short ID_COND_PAGO{this, "ID_COND_PAGO"};
    datos::CString ID_CENTRO_COSTO{this, "ID_CENTRO_COSTO", 11};
    datos::Decimal BONIF{this, "BONIF", 7, 2};
    datos::CString ID_DEP_FISICO{this, "ID_DEP_FISICO", 4};
    datos::CString ID_DEP_LOGICO{this, "ID_DEP_LOGICO", 4};
    // The three credit amounts share one shape, 17 digits with two decimals, which leaves 15
    // digits before the point. They are separate limits in separate columns; nothing in the record
    // adds them up.
    datos::Decimal CRED_CTACTE{this, "CRED_CTACTE", 17, 2};
    datos::Decimal CRED_CHEPRO{this, "CRED_CHEPRO", 17, 2};
    datos::Decimal CRED_CHETER{this, "CRED_CHETER", 17, 2};
    datos::CString TEL_MOVIL{this, "TEL_MOVIL", 21};
    datos::Byte FLAG_TEL_MOVIL_VERIF{this, "FLAG_TEL_MOVIL_VERIF"};
    datos::Byte FLAG_COMUNIC_SMS{this, "FLAG_COMUNIC_SMS"};
    datos::CString TELEFONO{this, "TELEFONO", 901};
    datos::CString FAX{this, "FAX", 501};
    MOLTRA_DATE_TIME(FECHA_APP);
    // The address columns differ in width: 256 here, 255 for EMAIL_COB, EMAIL_WEB and a contact's
    // EMAIL, and 101 in CLIENTES_MAILS. A long address accepted here may not fit whole when copied
    // to the others.
    datos::CString EMAIL{this, "EMAIL", 256};
    datos::CString EMAIL_COB{this, "EMAIL_COB", 255};
    datos::CString EMAIL_WEB{this, "EMAIL_WEB", 255};
    datos::Byte FLAG_COMUNIC_EMAIL{this, "FLAG_COMUNIC_EMAIL"};
    datos::Byte FLAG_FACT_NO_MAIL{this, "FLAG_FACT_NO_MAIL"};
    datos::Byte FLAG_FACT_NO_IMPRIMIR{this, "FLAG_FACT_NO_IMPRIMIR"};
    datos::CString WEB{this, "WEB", 254};
    datos::CString ID_FACEBOOK{this, "ID_FACEBOOK", 256};
    datos::CString ID_INSTAGRAM{this, "ID_INSTAGRAM", 256};
    datos::CString ID_TWITTER{this, "ID_TWITTER", 256};
    datos::CString ID_LINKEDIN{this, "ID_LINKEDIN", 256};
    datos::CString ID_GOOGLE{this, "ID_GOOGLE", 256};
    datos::CString ID_MICROSOFT{this, "ID_MICROSOFT", 256};
    // A code of VENDEDORES, which keeps sellers and collectors together and tells them apart by
    // FLAG_VENDEDOR. A list offered for this field has to filter on that flag or it mixes both.
    datos::CString ID_COBRADOR{this, "ID_COBRADOR", 11};
    datos::Long RECORRIDO_COB{this, "RECORRIDO_COB"};
    // Start of the card data, which a payment condition with FLAG_TARJETA calls for. CLIENTES_HIST
    // keeps the earlier card code, number and start and end dates, but has no columns for the
    // holder, bank, expiry or tax id, so their previous values are not found there.
    datos::CString ID_TARJETA{this, "ID_TARJETA", 11};
    datos::Short ID_BANCO{this, "ID_BANCO"};
    datos::CString TAR_TITULAR{this, "TAR_TITULAR", 51};
    datos::CString TAR_NRO{this, "TAR_NRO", 26};
    MOLTRA_DATE_TIME(TAR_FECHA_VENCE);
    datos::CString TAR_CUIT{this, "TAR_CUIT", 14};
    MOLTRA_DATE_TIME(TAR_FECHA_ALTA);
    MOLTRA_DATE_TIME(TAR_FECHA_BAJA);
    datos::CString OBSERVACION{this, "OBSERVACION", 64001};
    datos::CString OBSERVA_FACT{this, "OBSERVA_FACT", 5001};
    MOLTRA_DATE_TIME(FECHA_APORTE);
    datos::Decimal IMP_APORTE{this, "IMP_APORTE", 17, 2};
    datos::CString CREDENCIAL_NRO{this, "CREDENCIAL_NRO", 31};
    datos::CString CREDENCIAL_BANDA1{this, "CREDENCIAL_BANDA1", 101};
    datos::CString CREDENCIAL_BANDA2{this, "CREDENCIAL_BANDA2", 101};
    datos::Short CREDENCIAL_IMP{this, "CREDENCIAL_IMP"};
    MOLTRA_DATE_TIME(CREDENCIAL_ENTREGA);
    MOLTRA_DATE_TIME(ULT_CUOTA_PAGA);
};
// The aliases below share this record type, so a column added to it appears in all three sets, yet
// each set holds its own current row. Reading a referenced client through CLI2 leaves the client
// in CLI in place.
MOLTRA_DECLARE_TABLE(Clientes, CLI, Clientes_Record)
MOLTRA_DECLARE_ALIAS(CLIENTES2, CLI2, Clientes_Record)
MOLTRA_DECLARE_ALIAS(CLIENTES3, CLI3, Clientes_Record)
extern const datos::Key CLI_PORVENDEDOR_CLIENTE, CLI_PORCC, CLI_PORCOND_PAGO_CLIENTE, CLI_PORCOB, CLI_PORPAIS_PROV_LOC_ID,
    CLI_PORPROMRAZ, CLI_PORLISTARAZON;
// These 23 keys exist under the same names for CLI2 and CLI3 too. The seven declared just above
// have no alias counterpart, so a search by collector or price list has to go through CLI.
extern const datos::Key CLI_PORID, CLI_PORRAZON, CLI_PORAPELLIDO, CLI_PORCUIT, CLI_PORCALLE,
    CLI_PORIDEXT, CLI_PORFANTRAZ, CLI_PORDOM, CLI_PORDIRCOB, CLI_PORTELRAZID, CLI_PORNRODOC, CLI_PORFECHANAC, CLI_PORCRED, CLI_PORTELMOV, CLI_PORCUITRAZ, CLI_PORTIPO, CLI_PORZONA, CLI_PORESTADO_ID, CLI_PORFECHAALTA, CLI_PORBANCO, CLI_PORREF, CLI_PORVENDEDOR, CLI_PORUNID_NEGOCIO;
extern const datos::Key CLI2_PORID, CLI2_PORRAZON, CLI2_PORAPELLIDO, CLI2_PORCUIT, CLI2_PORCALLE,
    CLI2_PORIDEXT, CLI2_PORFANTRAZ, CLI2_PORDOM, CLI2_PORDIRCOB, CLI2_PORTELRAZID, CLI2_PORNRODOC, CLI2_PORFECHANAC, CLI2_PORCRED, CLI2_PORTELMOV, CLI2_PORCUITRAZ, CLI2_PORTIPO, CLI2_PORZONA, CLI2_PORESTADO_ID, CLI2_PORFECHAALTA, CLI2_PORBANCO, CLI2_PORREF, CLI2_PORVENDEDOR, CLI2_PORUNID_NEGOCIO;
extern const datos::Key CLI3_PORID, CLI3_PORRAZON, CLI3_PORAPELLIDO, CLI3_PORCUIT, CLI3_PORCALLE,
    CLI3_PORIDEXT, CLI3_PORFANTRAZ, CLI3_PORDOM, CLI3_PORDIRCOB, CLI3_PORTELRAZID, CLI3_PORNRODOC, CLI3_PORFECHANAC, CLI3_PORCRED, CLI3_PORTELMOV, CLI3_PORCUITRAZ, CLI3_PORTIPO, CLI3_PORZONA, CLI3_PORESTADO_ID, CLI3_PORFECHAALTA, CLI3_PORBANCO, CLI3_PORREF, CLI3_PORVENDEDOR, CLI3_PORUNID_NEGOCIO;

// Client types or categories, with the age range and sex a category may demand.
struct Clientes_Tipos_Record : datos::Record {
    using Record::Record;
    datos::Short ID_TIPO_CLI{this, "ID_TIPO_CLI"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 201};
    // With this at 1, SEXO blank and ages 18 to 25, only the age is checked. With it at 0,
    // whatever the three columns below contain has no effect, so they may keep old values.
    datos::Byte FLAG_EDAD_SEXO{this, "FLAG_EDAD_SEXO"};   // non-zero: the age and sex below are checked
    datos::CString SEXO{this, "SEXO", 2};                 // blank: any sex
    datos::Byte EDAD_DESDE{this, "EDAD_DESDE"};
    datos::Byte EDAD_HASTA{this, "EDAD_HASTA"};
    // What the client form demands of a client of this category: 1 required, 2 not required,
    // anything else as the form was designed.
    datos::Byte REQ_DOCUMENTO{this, "REQ_DOCUMENTO"};
    // Independent of FLAG_EDAD_SEXO: a category can check ages while leaving this at 0 or 2, in
    // which case a client may come without the birth date the check is worked out from.
    datos::Byte REQ_FECHA_NAC{this, "REQ_FECHA_NAC"};
    datos::Byte REQ_DOMICILIO{this, "REQ_DOMICILIO"};
};
MOLTRA_DECLARE_TABLE(Clientes_Tipos, CLIT, Clientes_Tipos_Record)
MOLTRA_DECLARE_ALIAS(CLIENTES_TIPOS2, CLIT2, Clientes_Tipos_Record)
MOLTRA_DECLARE_ALIAS(CLIENTES_TIPOS3, CLIT3, Clientes_Tipos_Record)
extern const datos::Key CLIT_PORID, CLIT_PORDESCRIPCION, CLIT2_PORID, CLIT2_PORDESCRIPCION, CLIT3_PORID,
    CLIT3_PORDESCRIPCION;

// Which operations a user may do on clients of a type. A type without rows is open to everyone.
struct CLIENTES_TIPOS_USU_Record : datos::Record {
    using Record::Record;
    // The first row added for a type ends its being open to everyone. With no rows for type 3 all
    // users may work on it; once user 7 gets a row, user 8 no longer has that general access.
    // Deleting the last row opens the type again.
    datos::Short ID_TIPO_CLI{this, "ID_TIPO_CLI"};
    datos::Long ID_USUARIO{this, "ID_USUARIO"};
    datos::Byte FLAG_ALTA{this, "FLAG_ALTA"};
    datos::Byte FLAG_CAMBIO{this, "FLAG_CAMBIO"};
    datos::Byte FLAG_BAJA{this, "FLAG_BAJA"};
    datos::Byte FLAG_VER{this, "FLAG_VER"};
};
MOLTRA_DECLARE_TABLE(CLIENTES_TIPOS_USU, CLITU, CLIENTES_TIPOS_USU_Record)
extern const datos::Key CLITU_PORID;

// Further e-mail addresses of a client.
struct CLIENTES_MAILS_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    // Tells apart the rows of one client. These addresses come in addition to the EMAIL columns of
    // the client row, so a full list of a client's addresses has to read both.
    datos::Short ITEM{this, "ITEM"};
    datos::CString EMAIL{this, "EMAIL", 101};
};
MOLTRA_DECLARE_TABLE(CLIENTES_MAILS, CLIEMAIL, CLIENTES_MAILS_Record)
extern const datos::Key CLIEMAIL_PORCLAVE;

// Contacts (adherents) of a client.
struct CLIENTES_ADHERENTES_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Long ID_ADHERENTE{this, "ID_ADHERENTE"};
    datos::CString RAZON_SOCIAL{this, "RAZON_SOCIAL", 101};
    // Half the width of the client's surname and first name, 51 against 101, so a long name taken
    // from the client row may not fit whole here.
    datos::CString APELLIDO{this, "APELLIDO", 51};
    datos::CString NOMBRE{this, "NOMBRE", 51};
    datos::CString ID_TIPO_DOC{this, "ID_TIPO_DOC", 4};
    // As wide as the client's document, which the first contact copies: an 11-digit CUIT fits.
    datos::Decimal DOC_NRO{this, "DOC_NRO", 11, 0};
    datos::CString EMAIL{this, "EMAIL", 255};
    datos::CString TEL{this, "TEL", 301};
    datos::Short ID_CLI_RELAC{this, "ID_CLI_RELAC"};
    datos::CString SEXO{this, "SEXO", 2};
    MOLTRA_DATE_TIME(FECHA_NAC);
    datos::CString ID_CLIENTE_EXTERNO{this, "ID_CLIENTE_EXTERNO", 26};
    datos::Byte ACTIVO{this, "ACTIVO"};
    MOLTRA_DATE_TIME(FECHA_ALTA);
    // A contact leaves on its own: it has its own ACTIVO, dates and reason, apart from those of
    // the client. The reason comes from TAB_MOTIVOS_EST, the table that also serves clients.
    MOLTRA_DATE_TIME(FECHA_BAJA);
    datos::Short ID_MOTIVO_EST{this, "ID_MOTIVO_EST"};
    datos::CString OBSERVACION{this, "OBSERVACION", 5001};
};
MOLTRA_DECLARE_TABLE(CLIENTES_ADHERENTES, CADE, CLIENTES_ADHERENTES_Record)
extern const datos::Key CADE_PORID, CADE_PORIDRAZ;

// Collection timetables of a client: days, time span and section of the month.
struct CLIENTES_HORARIOS_COB_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Short ITEM{this, "ITEM"};
    // One flag per weekday, so a single row can cover several days that share a time span. Monday
    // and Wednesday from 9 to 12 is one row with two flags set; Friday from 15 to 18 needs a
    // second row with another ITEM.
    datos::Byte LUNES{this, "LUNES"};
    datos::Byte MARTES{this, "MARTES"};
    datos::Byte MIERCOLES{this, "MIERCOLES"};
    datos::Byte JUEVES{this, "JUEVES"};
    datos::Byte VIERNES{this, "VIERNES"};
    datos::Byte SABADO{this, "SABADO"};
    datos::Byte DOMINGO{this, "DOMINGO"};
    MOLTRA_DATE_TIME(DESDE);
    MOLTRA_DATE_TIME(HASTA);
    // Narrows the days to a part of the month. With Monday flagged and a section covering days 1
    // to 10, the row stands for the Mondays that fall within those ten days.
    datos::Byte ID_MES_TRAMO{this, "ID_MES_TRAMO"};
};
MOLTRA_DECLARE_TABLE(CLIENTES_HORARIOS_COB, CHC, CLIENTES_HORARIOS_COB_Record)
extern const datos::Key CHC_PORCLI;

// Sections of the month a client is collected in.
struct TAB_MES_TRAMOS_Record : datos::Record {
    using Record::Record;
    datos::Byte ID_MES_TRAMO{this, "ID_MES_TRAMO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    // Day numbers, not dates, so a section is the same in each month. One from 21 to 31 includes
    // days that shorter months lack.
    datos::Byte DESDE{this, "DESDE"};   // the first and last day of the month it covers
    datos::Byte HASTA{this, "HASTA"};
};
MOLTRA_DECLARE_TABLE(TAB_MES_TRAMOS, TMT, TAB_MES_TRAMOS_Record)
extern const datos::Key TMT_PORID, TMT_PORDESCRIP;

// Branches and delivery addresses of a client.
struct CLIENTES_SUC_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    // The branch's number within the client, unlike NRO in the client row, which goes with the
    // street. The street number of a delivery address is the text DIR_ENTREGA_NUMERO.
    datos::Long NRO{this, "NRO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::CString DIRECCION{this, "DIRECCION", 101};
    datos::CString CP{this, "CP", 11};
    datos::CString CONTACTO{this, "CONTACTO", 101};
    datos::CString ID_PAIS{this, "ID_PAIS", 4};
    datos::CString ID_PROVINCIA{this, "ID_PROVINCIA", 4};
    datos::Long ID_LOCALIDAD{this, "ID_LOCALIDAD"};
    datos::CString TELEFONO{this, "TELEFONO", 301};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::CString FAX{this, "FAX", 301};
    datos::CString DIR_ENTREGA_NUMERO{this, "DIR_ENTREGA_NUMERO", 11};
    datos::CString DIR_ENTREGA_PISO{this, "DIR_ENTREGA_PISO", 11};
    datos::CString DIR_ENTREGA_DTO{this, "DIR_ENTREGA_DTO", 11};
    datos::CString DIR_ENTREGA_BARRIO{this, "DIR_ENTREGA_BARRIO", 101};
    datos::CString LOCALIDAD_DESCRIP{this, "LOCALIDAD_DESCRIP", 201};
    datos::CString PROVINCIA_DESCRIP{this, "PROVINCIA_DESCRIP", 201};
    datos::CString NRO_ANMAT{this, "NRO_ANMAT", 26};
    datos::CString ID_AR_ARBA_COT_TIPO_DOM_NRO{this, "ID_AR_ARBA_COT_TIPO_DOM_NRO", 6};
    // Zone, carrier and port repeat the client's columns with the same types, which lets a branch
    // differ from its client in each of them.
    datos::CString ID_ZONA{this, "ID_ZONA", 6};
    datos::Long ID_TRANSPORTE{this, "ID_TRANSPORTE"};
    datos::CString ID_PUERTO{this, "ID_PUERTO", 4};
    datos::CString OBSERVACION{this, "OBSERVACION", 2001};
};
MOLTRA_DECLARE_TABLE(CLIENTES_SUC, CLIS, CLIENTES_SUC_Record)
extern const datos::Key CLIS_PORCLISUC, CLIS_PORDESCRIP;

// States a client can be in.
struct CLIENTES_ESTADOS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_ESTADO_CLIENTE{this, "ID_ESTADO_CLIENTE"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 36};
};
MOLTRA_DECLARE_TABLE(CLIENTES_ESTADOS, CLIEST, CLIENTES_ESTADOS_Record)
extern const datos::Key CLIEST_PORCODIGO, CLIEST_PORDESCRIPCION;

// Reasons of a change of state (a client or contact leaving, a pending approval).
struct TAB_MOTIVOS_EST_Record : datos::Record {
    using Record::Record;
    datos::Short ID_MOTIVO_EST{this, "ID_MOTIVO_EST"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
// Clients and contacts draw their reasons from this one table, and the second buffer set lets a
// form keep the descriptions of two reasons at once.
MOLTRA_DECLARE_TABLE(TAB_MOTIVOS_EST, TME, TAB_MOTIVOS_EST_Record)
MOLTRA_DECLARE_ALIAS(TAB_MOTIVOS_EST2, TME2, TAB_MOTIVOS_EST_Record)
extern const datos::Key TME_PORID, TME_PORDES, TME2_PORID, TME2_PORDES;

// Due-date types of clients.
struct CLIENTES_VENC_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_TIPO_VENC{this, "ID_TIPO_VENC", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
};
MOLTRA_DECLARE_TABLE(CLIENTES_VENC_TIPOS, CVT, CLIENTES_VENC_TIPOS_Record)
extern const datos::Key CVT_PORID, CVT_PORDESCRIP;

// A client's expiry dates, by kind.
struct Clientes_Venc_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    // Has to stay as wide as the code in CLIENTES_VENC_TIPOS. The row has no item number, so a
    // client's expiry dates are told apart by this kind.
    datos::CString ID_TIPO_VENC{this, "ID_TIPO_VENC", 11};
    MOLTRA_DATE_TIME(FECHA);
};
MOLTRA_DECLARE_TABLE(Clientes_Venc, CLIVENC, Clientes_Venc_Record)
extern const datos::Key CLIVENC_PORID;

// Promoters or promotions a client came through.
struct CLIENTES_PROMOTORES_Record : datos::Record {
    using Record::Record;
    datos::CString ID_PROMOTOR{this, "ID_PROMOTOR", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
};
MOLTRA_DECLARE_TABLE(CLIENTES_PROMOTORES, CLIPR, CLIENTES_PROMOTORES_Record)
extern const datos::Key CLIPR_PORID, CLIPR_PORDES;

// Printed form types, each for clients, suppliers or products.
struct TAB_FORMULARIOS_TIPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ID_FORM{this, "ID_FORM", 11};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    // The three flags are separate columns, so one form type can be offered for more than one
    // kind. A list for the client form has to filter on this flag; the chosen code goes to ID_FORM
    // of Clientes_Form.
    datos::Byte FLAG_CLIENTES{this, "FLAG_CLIENTES"};
    datos::Byte FLAG_PROVEEDORES{this, "FLAG_PROVEEDORES"};
    datos::Byte FLAG_PRODUCTOS{this, "FLAG_PRODUCTOS"};
};
MOLTRA_DECLARE_TABLE(TAB_FORMULARIOS_TIPOS, FORT, TAB_FORMULARIOS_TIPOS_Record)
MOLTRA_DECLARE_ALIAS(TAB_FORMULARIOS_TIPOS2, FORT2, TAB_FORMULARIOS_TIPOS_Record)
extern const datos::Key FORT_PORID, FORT_PORDESC, FORT2_PORID, FORT2_PORDESC;

// CRM campaigns.
struct CRM_CAMPANIAS_Record : datos::Record {
    using Record::Record;
    datos::Short ID_CAMP{this, "ID_CAMP"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    MOLTRA_DATE_TIME(FECHA_DESDE);
    MOLTRA_DATE_TIME(FECHA_HASTA);
    datos::Short ID_LISTA_PRECIO{this, "ID_LISTA_PRECIO"};
    // Stored apart from the dates, so a campaign can still be marked active after FECHA_HASTA has
    // passed. Whether it is running today depends on both.
    datos::Byte ACTIVO{this, "ACTIVO"};
};
MOLTRA_DECLARE_TABLE(CRM_CAMPANIAS, CRMCA, CRM_CAMPANIAS_Record)
extern const datos::Key CRMCA_PORID, CRMCA_PORDESCRIP;

// Payment conditions of sales; some require the client's card data.
struct CBTES_COND_PAGO_Record : datos::Record {
    using Record::Record;
    datos::Short ID_COND_PAGO{this, "ID_COND_PAGO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 51};
    datos::Byte FLAG_TARJETA{this, "FLAG_TARJETA"};
    datos::Byte ACTIVO{this, "ACTIVO"};
    datos::Short PLAZO_VENC{this, "PLAZO_VENC"};
    // With 30 here, a voucher of 1 March falls due on 31 March. PLAZO_VENC is another Short beside
    // it, so swapping the two compiles without complaint.
    datos::Short DIAS{this, "DIAS"};                      // from the voucher date to its due date
    datos::Byte FLAG_DEB_AUTO{this, "FLAG_DEB_AUTO"};     // an automatic card debit
};
// The second buffer set has fewer keys: CBTCP2 can be read by PORID and PORDESCRIPCION_ID, but
// PORDESCRIP exists for CBTCP alone.
MOLTRA_DECLARE_TABLE(CBTES_COND_PAGO, CBTCP, CBTES_COND_PAGO_Record)
MOLTRA_DECLARE_ALIAS(CBTES_COND_PAGO2, CBTCP2, CBTES_COND_PAGO_Record)
extern const datos::Key CBTCP_PORID, CBTCP_PORDESCRIP, CBTCP_PORDESCRIPCION_ID, CBTCP2_PORID, CBTCP2_PORDESCRIPCION_ID;

// Extra fields an installation defines per kind of entity ("CLIENTE"), and their values.
struct XCAMPOS_Record : datos::Record {
    using Record::Record;
    datos::CString ENTIDAD{this, "ENTIDAD", 21};
    datos::Short ID_CAMPO{this, "ID_CAMPO"};
    datos::CString DESCRIPCION{this, "DESCRIPCION", 101};
    datos::Byte REQUERIDO{this, "REQUERIDO"};
    // A field with 2 here belongs to clients of type 2, and one with 0 to all of them, so the
    // fields of a type 2 client are the rows with 0 plus the rows with 2. Zero therefore cannot
    // stand for a real client type in this table.
    datos::Short ID_TIPO_CLI{this, "ID_TIPO_CLI"};   // 0: every client type
};
MOLTRA_DECLARE_TABLE(XCAMPOS, XCAM, XCAMPOS_Record)
extern const datos::Key XCAM_PORID;

// One value of one extra field for one entity. ENTIDAD and ID_CAMPO lead to the definition in
// XCAMPOS, and ID_ENTIDAD to the owner, for "CLIENTE" the client's number. ENTIDAD is needed in
// the row because two kinds of entity can have the same number.
struct XCAMPOS_VALORES_Record : datos::Record {
    using Record::Record;
    datos::CString ENTIDAD{this, "ENTIDAD", 21};
    datos::Long ID_ENTIDAD{this, "ID_ENTIDAD"};
    datos::Short ID_CAMPO{this, "ID_CAMPO"};
    // Values are kept as text, and XCAMPOS has no column that states a data type, so a number or
    // date is stored as it was written and compares as text.
    datos::CString VALOR{this, "VALOR", 256};
};
MOLTRA_DECLARE_TABLE(XCAMPOS_VALORES, XCAMV, XCAMPOS_VALORES_Record)
extern const datos::Key XCAMV_PORID;

// The black list new clients are checked against, by tax id or document, and its hits.
struct CLIENTES_LISTA_NEGRA_Record : datos::Record {
    using Record::Record;
    datos::Long ID_LISTA{this, "ID_LISTA"};
    datos::CString CUIT{this, "CUIT", 14};
    // An entry may identify someone by document, by CUIT or by both. An empty CUIT or a zero
    // document identifies nobody, so matching on it would tie unrelated clients to the list.
    datos::Real DOC_NRO{this, "DOC_NRO"};
    datos::CString MOTIVO{this, "MOTIVO", 201};
};
// The declared keys go by list number and by CUIT; there is none by document, so a check by
// DOC_NRO has no key here to seek with.
MOLTRA_DECLARE_TABLE(CLIENTES_LISTA_NEGRA, CLN, CLIENTES_LISTA_NEGRA_Record)
extern const datos::Key CLN_PORID, CLN_PORCUIT;

// A client's photo; the system only ever uses number 1.
struct Clientes_Fotos_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    datos::Byte NRO{this, "NRO"};
    datos::DateTime FECHA{this, "FECHA"};
    // The group, date and time are views over FECHA rather than columns with data of their own.
    // Members are built in the order they are declared, so FECHA has to stay above the three that
    // refer to it.
    datos::Group FECHA_GRP{this, "FECHA_GRP", FECHA, 2};
    datos::Date FECHA_D{this, "FECHA_D", FECHA};
    datos::Time FECHA_T{this, "FECHA_T", FECHA};
    datos::Blob FOTO{this, "FOTO"};
};
// The table is in capitals while its record type is Clientes_Fotos_Record; C++ tells the two
// spellings apart.
MOLTRA_DECLARE_TABLE(CLIENTES_FOTOS, CLIFOT, Clientes_Fotos_Record)
extern const datos::Key CLIFOT_PORID;

// The fingerprints registered for a client, by finger number.
struct CLIENTES_HD_Record : datos::Record {
    using Record::Record;
    datos::Long ID_CLIENTE{this, "ID_CLIENTE"};
    // The finger number, so a client can have several rows, one for each registered finger, each
    // with its own HUELLA.
    datos::Short NRO{this, "NRO"};
    datos::Blob HUELLA{this, "HUELLA"};
};
MOLTRA_DECLARE_TABLE(CLIENTES_HD, CLIHD, CLIENTES_HD_Record)
extern const datos::Key CLIHD_PORID;
