// Base64 (RFC 4648 section 4) encoder used to show a certificate file as one line of text.
#pragma once

#include <cstdint>

// The largest count of bytes whose text, 4 * ((count + 2) / 3) characters, still
// has a length that fits in an int.
constexpr std::uint32_t kMaxBase64InputBytes = 1610612733;

// Writes 4 * ((count + 2) / 3) characters of standard Base64 with "=" padding and
// no line breaks, then a NUL, and returns the character count. The caller sizes
// output (that count + 1) and keeps count <= kMaxBase64InputBytes.
int Base64Encode(char* output, const unsigned char* input, std::uint32_t count);
