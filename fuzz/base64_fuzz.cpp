// libFuzzer target: Base64Encode output must have the exact shape and decode back to the input.
#include "base64/Base64Encode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Decoding by character ranges instead of a table keeps this check independent
// of the encoder's alphabet and pair table.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckDecodesTo(const char* text, std::size_t textLength, const std::uint8_t* data, std::size_t size) {
    const std::size_t padding = size % 3 == 0 ? 0 : 3 - size % 3;
    std::size_t decoded = 0;
    for (std::size_t group = 0; group < textLength; group += 4) {
        const bool lastGroup = group + 4 == textLength;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = text[group + i];
            const bool padPosition = lastGroup && i >= 4 - padding;
            if (padPosition) {
                Require(c == '=');
                bits <<= 6;
                continue;
            }
            const int sextet = SextetOf(c);
            Require(sextet >= 0);
            bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
        }
        const std::size_t bytesInGroup = lastGroup ? 3 - padding : 3;
        for (std::size_t i = 0; i < bytesInGroup; ++i) {
            Require(decoded < size);
            Require(static_cast<std::uint8_t>(bits >> (16 - 8 * i)) == data[decoded]);
            ++decoded;
        }
        // Bits beyond the last byte must be zero, or other decoders would disagree.
        if (bytesInGroup < 3) {
            Require((bits & (0xFFFFFFu >> (8 * bytesInGroup))) == 0);
        }
    }
    Require(decoded == size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    const std::size_t textLength = (size + 2) / 3 * 4;
    // Heap and exactly sized, so ASan reports any write past the NUL.
    char* text = static_cast<char*>(std::malloc(textLength + 1));
    Require(text != nullptr);

    const int returned = Base64Encode(text, data, static_cast<std::uint32_t>(size));
    Require(returned >= 0 && static_cast<std::size_t>(returned) == textLength);
    Require(text[textLength] == '\0');
    CheckDecodesTo(text, textLength, data, size);

    std::free(text);
    return 0;
}
