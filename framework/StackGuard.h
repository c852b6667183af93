// The stack protector's guard, defined in framework/StackGuard.cpp.
#pragma once

#include <cstdint>

extern "C" void* __stack_chk_guard;

// The guard's value in the image, which the seeding replaces before the program runs;
// tests/exe/check-exe.sh reads this line to find the guard in the built exe.
constexpr std::uintptr_t kBuiltInStackGuard = 0x5C3A9E17u;
