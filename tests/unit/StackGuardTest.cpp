// The stack protector as the program is built with it: an overrun of a buffer on the stack ends the
// process at the function's return, with the status of an overrun stack buffer.
#include <gtest/gtest.h>

#include <cstddef>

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
