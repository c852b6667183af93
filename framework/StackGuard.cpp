// The stack protector's guard and its failure, defined here so that no runtime library of its own
// is linked: that one seeds the guard through CryptoAPI, whose provider DLL older Windows register
// by bare name, and it does so before start-up has restricted the DLL search.
#include <windows.h>

#include <cstdint>

#include "framework/StackGuard.h"

extern "C" {

// Seeded before any protected function runs; the constant holds only until then.
void* __stack_chk_guard = reinterpret_cast<void*>(kBuiltInStackGuard);

// A protected function found its guard overwritten: nothing on the stack can be trusted any more,
// so the process ends at once, with the status that Windows gives an overrun stack buffer.
[[noreturn]] void __stack_chk_fail() {
    const UINT stackBufferOverrun = 0xC0000409;
    ::TerminateProcess(::GetCurrentProcess(), stackBufferOverrun);
    __builtin_trap();
}
}

namespace {

// Before every other constructor, and unprotected itself, as it changes the guard. The values
// differ from run to run and from process to process, as those of other Windows runtimes do: the
// time, the process and thread, the performance counter and where the stack lies.
__attribute__((constructor(101), no_stack_protector)) void SeedStackGuard() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    std::uintptr_t seed = now.dwLowDateTime ^ now.dwHighDateTime ^ ::GetTickCount() ^ ::GetCurrentProcessId() ^
                          (::GetCurrentThreadId() << 16) ^ counter.LowPart ^ counter.HighPart ^
                          reinterpret_cast<std::uintptr_t>(&counter);
    if (seed == 0) seed = reinterpret_cast<std::uintptr_t>(__stack_chk_guard);
    __stack_chk_guard = reinterpret_cast<void*>(seed);
}

}  // namespace
