// The encoder's whole text for a run of bytes, for tests that compare against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base64/Base64Encode.h"

// Input and output live in exactly sized heap blocks, so the sanitized build
// reports any read past count or write past the NUL.
inline std::string Encode(const std::string& bytes) {
    const std::vector<unsigned char> input(bytes.begin(), bytes.end());
    std::vector<char> output((input.size() + 2) / 3 * 4 + 1);
    const int length = Base64Encode(output.data(), input.data(), static_cast<std::uint32_t>(input.size()));
    return std::string(output.data(), static_cast<std::size_t>(length));
}
