#pragma once
// Start and stop of the accounting library (account and cost-centre look-ups).
namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

void LEDRANO_INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void LEDRANO_KILL();

namespace ledrano {
bool initialised();
}  // namespace ledrano
