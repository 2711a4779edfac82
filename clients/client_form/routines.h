#pragma once
// The full client form's shared routines over the client buffer (CLI). They change the buffer
// and answer what the caller must show again; the form redisplays and resets its window.
#include <cstdint>
#include <string_view>

namespace clients::client_form {

// ArmarRazonSocial: a person's business name is the surname and the name; any other client
// keeps a typed one and gets the same only while it is blank.
void compose_business_name();

// CalcularEdad: whole years from the birth date to today, 0 without one.
std::int32_t client_age();

// CopiarDomicilioRef: the reference client's main address into the client. False when nothing was
// copied (no reference client, or none stored under its id).
bool copy_reference_address();
// CopiarDatosRef: the reference client's address, then its commercial data; its phones and fax
// are appended to the client's, its mobile phone and e-mail replace them.
bool copy_reference_data();

// PlanoCobradorDom (`collection` false) and PlanoCobrador (true): the plan in TAB_PLANOS' buffer
// into the main or the collection address, then the offer of its collector. Nothing while the
// window checks all its fields at completion.
void take_plan(bool collection, bool accepting_all);

// MostrarUltCuota: whether the last-paid-installment prompt and date show.
bool shows_last_installment(std::string_view fam_cuotas_soc);

}  // namespace clients::client_form
