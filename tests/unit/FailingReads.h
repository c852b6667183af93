// Test stand-in for the Base64 command's read call: the system's read, of which one can be made to
// fail, as a card pulled out half-way through would make it.
#pragma once

#include <windows.h>

namespace failing_reads {

// Every read is the system's again, and none has been counted.
void Reset();
// After the given number of reads, each read fails with this error number.
void FailAfter(int reads, DWORD error);
// The reads asked for since the last Reset, the failed ones included.
int Count();

}  // namespace failing_reads
