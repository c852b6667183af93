// Test stand-in for the calls that read the picked file: the system's calls, whose reads can be
// made short, one of them made to fail as a card pulled out half-way through would make it, and the
// size given otherwise; every read is recorded.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace scripted_reads {

struct Request {
    std::size_t carried;  // bytes from the first read's buffer to where this read writes
    DWORD count;          // bytes asked for
};

// Every call is the system's again, and no read has been recorded.
void Reset();
// Each read delivers at most the next of these counts, round and round.
void DeliverAtMost(std::vector<DWORD> counts);
// After the given number of reads, each read fails with this error number.
void FailAfter(int reads, DWORD error);
// The size query gives this size, leaving NO_ERROR; with an error, it fails with that number.
void SizeIs(DWORD low, DWORD high = 0, DWORD error = NO_ERROR);
// The reads asked for since the last Reset, the failed ones included.
const std::vector<Request>& Requests();

}  // namespace scripted_reads
