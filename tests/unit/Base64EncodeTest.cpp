// Unit tests for Base64Encode: known encodings, exact output length, no stray writes.
#include "base64/Base64Encode.h"
#include "tests/unit/Base64Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Deterministic bytes so a failure reproduces on every platform.
std::vector<unsigned char> PseudoRandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    std::uint32_t state = 0x2545F491u;
    for (unsigned char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

struct KnownEncoding {
    const char* name;
    std::string input;
    std::string expected;
};

std::vector<KnownEncoding> KnownEncodings() {
    return {
        {"RfcEmpty", "", ""},
        {"RfcF", "f", "Zg=="},
        {"RfcFo", "fo", "Zm8="},
        {"RfcFoo", "foo", "Zm9v"},
        {"RfcFoob", "foob", "Zm9vYg=="},
        {"RfcFooba", "fooba", "Zm9vYmE="},
        {"RfcFoobar", "foobar", "Zm9vYmFy"},
        {"Abc", "abc", "YWJj"},
        {"SingleZeroByte", std::string(1, '\0'), "AA=="},
        {"PlusAndSlash", "\xFB\xFF", "+/8="},
        {"AllZeroBytes", std::string(255, '\0'), std::string(340, 'A')},
        {"AllOneBits", std::string(255, '\xFF'), std::string(340, '/')},
    };
}

class Base64KnownEncodingTest : public testing::TestWithParam<KnownEncoding> {};

TEST_P(Base64KnownEncodingTest, MatchesExpectedText) { EXPECT_EQ(GetParam().expected, Encode(GetParam().input)); }

INSTANTIATE_TEST_SUITE_P(Base64Encode, Base64KnownEncodingTest, testing::ValuesIn(KnownEncodings()),
                         [](const testing::TestParamInfo<KnownEncoding>& info) { return info.param.name; });

struct LengthCase {
    std::uint32_t count;
    int encodedLength;
};

class Base64LengthTest : public testing::TestWithParam<LengthCase> {};

// The caller allocates exactly the encoded length + 1, so a write past the NUL
// would corrupt its heap: the guard bytes must survive.
TEST_P(Base64LengthTest, WritesExactlyTheTextAndOneNul) {
    constexpr std::size_t kGuardBytes = 16;
    constexpr char kSentinel = '#';  // neither a Base64 character nor NUL
    const LengthCase lengthCase = GetParam();
    const std::vector<unsigned char> input = PseudoRandomBytes(lengthCase.count);
    const std::vector<unsigned char> inputBefore = input;
    const std::size_t textLength = static_cast<std::size_t>(lengthCase.encodedLength);
    std::vector<char> output(textLength + 1 + kGuardBytes, kSentinel);

    const int returned = Base64Encode(output.data(), input.data(), lengthCase.count);

    ASSERT_EQ(lengthCase.encodedLength, returned);
    for (std::size_t i = 0; i < textLength; ++i) {
        ASSERT_NE(kSentinel, output[i]) << "unwritten character at " << i;
        ASSERT_NE('\0', output[i]) << "early NUL at " << i;
    }
    EXPECT_EQ('\0', output[textLength]);
    EXPECT_EQ(std::string(kGuardBytes, kSentinel), std::string(output.begin() + textLength + 1, output.end()));
    EXPECT_EQ(inputBefore, input);
}

// 13 to 15 straddle the point where the twelve-byte inner step takes over.
INSTANTIATE_TEST_SUITE_P(Base64Encode, Base64LengthTest,
                         testing::Values(LengthCase{0, 0}, LengthCase{1, 4}, LengthCase{2, 4}, LengthCase{3, 4},
                                         LengthCase{4, 8}, LengthCase{5, 8}, LengthCase{6, 8}, LengthCase{13, 20},
                                         LengthCase{14, 20}, LengthCase{15, 20}, LengthCase{254, 340},
                                         LengthCase{255, 340}, LengthCase{256, 344}));

TEST(Base64EncodeTest, EmptyInputIsNeverRead) {
    char output[2] = {'x', 'x'};
    EXPECT_EQ(0, Base64Encode(output, nullptr, 0));
    EXPECT_EQ('\0', output[0]);
    EXPECT_EQ('x', output[1]);
}

// 255 bytes is a whole number of groups, so encoding in such chunks must join
// seamlessly; this sets the inner step of long runs against the short tail paths.
TEST(Base64EncodeTest, ChunksOf255JoinToTheWholeEncoding) {
    const std::vector<unsigned char> bytes = PseudoRandomBytes(5000);
    const std::string input(bytes.begin(), bytes.end());
    std::string joined;
    for (std::size_t offset = 0; offset < input.size(); offset += 255) {
        joined += Encode(input.substr(offset, 255));
    }
    EXPECT_EQ(Encode(input), joined);
}

}  // namespace
