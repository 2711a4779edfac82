// The pickers' fixture of the reference tables, shared with this subsystem's picker tests.
#include "reference/pickers/tests/pickers_fixture.cpp"  // NOLINT(bugprone-suspicious-include)
