// Encodes stdin to stdout as one line of Base64, byte for byte like `base64 -w0`.
#include "base64/Base64Encode.h"

#include <cstdio>
#include <vector>

namespace {

// A multiple of 3, so only the final short block can need padding. Small enough
// that both buffers stay in a 512 KiB L2: reading 64 MiB through 768 KiB blocks
// measured three times slower than through 96 KiB ones.
constexpr std::uint32_t kBlockBytes = 3 * 32 * 1024;
constexpr std::uint32_t kEncodedBlockBytes = kBlockBytes / 3 * 4 + 1;

}  // namespace

int main() {
    std::vector<unsigned char> input(kBlockBytes);
    std::vector<char> encoded(kEncodedBlockBytes);
    // The blocks are already large; stdio buffering would only split each write in two.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    // fread only comes back short at end of input or on error, so no remainder
    // has to be carried between blocks.
    for (;;) {
        const std::size_t got = std::fread(input.data(), 1, input.size(), stdin);
        if (got > 0) {
            const int length = Base64Encode(encoded.data(), input.data(), static_cast<std::uint32_t>(got));
            if (std::fwrite(encoded.data(), 1, static_cast<std::size_t>(length), stdout) !=
                static_cast<std::size_t>(length)) {
                std::perror("base64_stream: write");
                return 1;
            }
        }
        if (got < input.size()) {
            break;
        }
    }
    if (std::ferror(stdin)) {
        std::perror("base64_stream: read");
        return 1;
    }
    if (std::fflush(stdout) != 0) {
        std::perror("base64_stream: write");
        return 1;
    }
    return 0;
}
