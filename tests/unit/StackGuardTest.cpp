// The stack protector as the program is built with it: an overrun of a buffer on the stack ends the
// process at the function's return, with the status of an overrun stack buffer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

extern "C" void* __stack_chk_guard;

namespace {

// Copies count bytes into a buffer of eight, past its end when count is larger.
__attribute__((noinline)) void CopyIntoEightBytes(const char* bytes, std::size_t count) {
    char buffer[8];
    for (std::size_t i = 0; i < count; ++i) buffer[i] = bytes[i];
    asm volatile("" : : "r"(buffer) : "memory");
}

}  // namespace

TEST(StackGuard, AnOverrunBufferEndsTheProcessOnReturn) {
    static const char bytes[64] = "more than eight bytes, up to the return address and beyond";
    volatile std::size_t fits = 8;
    CopyIntoEightBytes(bytes, fits);
    volatile std::size_t overruns = sizeof bytes;
    EXPECT_EXIT(CopyIntoEightBytes(bytes, overruns), testing::ExitedWithCode(static_cast<int>(0xC0000409)), "");
}

// A guard left at the value it is built with would be the same in every copy of the program, and an
// attacker who knows it could write it back over itself.
TEST(StackGuard, IsSeededBeforeTheProgramRuns) {
    const std::uintptr_t builtIn = 0x5C3A9E17u;
    EXPECT_NE(builtIn, reinterpret_cast<std::uintptr_t>(__stack_chk_guard));
}
