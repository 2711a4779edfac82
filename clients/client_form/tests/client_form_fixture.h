#pragma once
// What the client form's tests stand on: the clients' database with the parameters the form
// reads, a category and one client, fetched into the buffer as a caller leaves it.
#include <string>

#include "clients/client_form/form.h"
#include "clients/tests/clients_fixture.h"
#include "core/services/parameters.h"

// The parameters the save's checks and follow-ups read, unset, so that nothing asks for them.
inline void quiet_save_parameters() {
    for (const char* p : {"Fac_Lote_Val_Cli", "Tipo_Juri_Cuit_Req", "Val_dupl_Doc_clte", "Cli_Cod_Ant_Null", "Nun_Clie_Auto",
                          "Cli_Fotos_Base", "Cli_Fotos_Dir", "Cli_Fotos_Dir_Loc", "Cli_Pregunt_Cont", "Cli_Renum_Al_React",
                          "Cli_Pregunt_Foto", "Id_Email_Cli_Alta", "Cli_Baja_Tit", "Grab_cod_ant_doc", "CP_Web"})
        ASSERT_EQ(core::set_parameter(p, ""), "");
}

// The parameters the form reads as it opens, unset, and new clients as persons.
inline void client_form_parameters() {
    for (const char* p : {"Fam_CuotasSoc", "Cli_Calle_Desc", "Skip_Cod_clte_alta", "Tipo_Persona", "Cli_Fecha_Alta",
                          "Cli_Mot_Pend_Aprob", "Cli_Mot_Pend_Clave", "Cli_Fotos_Base", "Cli_Fotos_Dir",
                          "Cli_Fotos_Dir_Loc", "Cli_Foto_Formato"})
        ASSERT_EQ(core::set_parameter(p, ""), "");
    ASSERT_EQ(core::set_parameter("Tipo_Persona", "F"), "");
}

class ClientFormTest : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        client_form_parameters();
        execute("INSERT INTO Clientes_Tipos (ID_TIPO_CLI, DESCRIPCION) VALUES (1, 'Socio')");
        execute("INSERT INTO DOCUMENTOS_TIPOS (ID_TIPO_DOC, DESCRIPCION, FLAG_ALFA) VALUES ('96', 'DNI', 0), "
                "('94', 'Pasaporte', 1)");
        execute("INSERT INTO Clientes (ID_CLIENTE, RAZON_SOCIAL, APELLIDO, NOMBRE, TIPO_PERSONA, SEXO, ID_TIPO_DOC, "
                "DOC_NRO, ID_TIPO_CLI, ACTIVO, MERCADO) VALUES (7, 'Paz, Tomás', 'Paz', 'Tomás', 'F', '', '96', "
                "23584570, 1, 1, 'I')");
    }
    void fetch(int id) { fetch_client(id); }
    std::string stored(const std::string& column, int id = 7) {
        return db.connection()
            .first_row("SELECT " + column + " FROM Clientes WHERE ID_CLIENTE = ?", {std::int64_t{id}})[0]
            .text();
    }
};
