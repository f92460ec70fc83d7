#pragma once
// Runs a merge-data decoder over the fuzzer's bytes as a merge-data source does (a window
// refilled with the unconsumed rest, an output drained after each call) and holds it to its
// promises: it stays inside its window and output, every call either moves on or ends the read
// with its failure, and the values grow no faster than `valuesPerUnit` per unit of input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "control/mergedata/merge_text_decoders.h"
#include "fuzz/common/fuzz_stream.h"

namespace kelto::fuzz {

// decode(out, produced, in, consumed) -> result.
template <class Unit, class Decode>
void RunMergeDecoder(std::span<const Unit> data, size_t window, size_t capacity, size_t valuesPerUnit, Decode decode) {
    std::vector<char16_t> out(capacity);
    size_t position = 0;
    size_t values = 0;
    while (position < data.size()) {
        const std::span<const Unit> in = data.subspan(position, std::min(window, data.size() - position));
        size_t produced = 0;
        size_t consumed = 0;
        const int32_t result = decode(std::span<char16_t>(out), produced, in, consumed);
        Check(result == 1 || (result == vlk::kElementPastWindow && consumed == 0 && produced == 0));
        Check(consumed <= in.size() && produced <= out.size());
        values += produced;
        Check(values <= valuesPerUnit * (position + consumed + 1));
        if (result != 1 || (consumed == 0 && produced == 0)) {
            // Only a call that cannot start may take nothing.
            Check(capacity < 3 || result != 1);
            return;
        }
        position += consumed;
    }
}

}  // namespace kelto::fuzz
