// Failures of calloc and realloc on demand. The main tests are linked with --wrap=calloc and
// --wrap=realloc, so every such call in the executable comes through here; while no failure is
// armed each one goes through untouched.
#pragma once

namespace vorn::test {

// The call after skipCalls more calls fails (returns NULL, the old block kept), once.
void ArmAllocationFault(int skipCalls);

// Disarms; true when the armed failure happened.
bool DisarmAllocationFault();

}  // namespace vorn::test
