// The stack protector as the program is built with it: an overrun of a buffer on the stack ends the
// process at the function's return, with the status of an overrun stack buffer.
#include <gtest/gtest.h>
#include <windows.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "framework/StackGuard.h"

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
    EXPECT_NE(kBuiltInStackGuard, reinterpret_cast<std::uintptr_t>(__stack_chk_guard));
}

// A guard seeded from little, such as the process number or the tick count alone, differs from
// process to process only in a few bits, which an attacker can guess. Each process started here hands
// its guard back as its exit code. Between 16 processes under Wine, the seed from the time, the
// counter, the process, the thread and the stack changed 19 to 31 bits in 190 runs, most often 21
// to 26; the tick count and the process number alone changed 10 to 13, the process and the thread
// 12. The bar lies between, clear of both: one at 20 failed a sound seed now and then. The tick
// count, the process and the thread together changed 13 to 22, which so few processes cannot tell
// from a sound seed.
TEST(StackGuard, DiffersFromProcessToProcessInMostOfItsBits) {
    std::vector<std::uint32_t> guards;
    const auto keep = [&guards](int status) {
        guards.push_back(static_cast<std::uint32_t>(status));
        return true;
    };
    for (int i = 0; i < 16; ++i)
        EXPECT_EXIT(::ExitProcess(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(__stack_chk_guard))), keep, "");
    ASSERT_EQ(16u, guards.size());
    std::uint32_t changed = 0;
    for (std::uint32_t guard : guards) changed |= guard ^ guards[0];
    EXPECT_EQ(16u, std::set<std::uint32_t>(guards.begin(), guards.end()).size()) << "two processes share a guard";
    EXPECT_GE(std::bitset<32>(changed).count(), 17u) << std::hex << "bits that changed: " << changed;
}
