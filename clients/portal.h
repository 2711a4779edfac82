#pragma once
// CLIENTE:PORTAL: the self-service portal of one client, the web page whose address the
// parameter "Portal_Autogestion" holds, opened in the desktop's browser with the client's id.
#include <string_view>

// The client id as text (digits only). Opens "<address>?id_cliente=<id>" ("&" when the address
// already has a query); shows why when the parameter is empty, is no http(s) address, the id is
// no number or the browser could not be reached. 0 when the page was handed to the browser.
int CLIENTE_PORTAL(std::string_view client_id);
