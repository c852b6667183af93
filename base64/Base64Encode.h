// Base64 (RFC 4648 section 4) encoder used to show a certificate file as one line of text.
#pragma once

#include <cstdint>

// Writes 4 * ((count + 2) / 3) characters of standard Base64 with "=" padding and
// no line breaks, then a NUL, and returns the character count. The caller sizes
// output (that count + 1) and keeps count <= 1610612733 so the count fits in int.
int Base64Encode(char* output, const unsigned char* input, std::uint32_t count);
