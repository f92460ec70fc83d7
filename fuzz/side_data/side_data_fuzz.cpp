// The control's side-data store driven by any sequence of operations, checked after each against
// a plain map of ids to bytes: the entries in id order, their bytes back to back, every read
// within the selected entry.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "control/core/shell/side_data_store.h"

namespace {

using vlk::CSideDataStore;

// A failed rule traps at once, so the fuzzer keeps the input as a crash in any build, with or
// without assertions.
void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// Equal counts plus a hit for each expected id mean the store holds no extra entry. The map
// iterates in ascending signed id order, so the running sum is the offset each entry must have:
// with 3 bytes under id -1 and 2 under id 0, the offsets are 0 and 3, and the next entry starts at
// 5.
void CheckAgainst(const CSideDataStore& store, const std::map<int32_t, std::vector<uint8_t>>& expected) {
    Check(store.Count() == static_cast<int32_t>(expected.size()));
    uint32_t offset = 0;
    for (const auto& [id, bytes] : expected) {
        const auto view = store.View(id);
        Check(view.has_value() && store.OffsetOf(id) == offset);
        Check(std::vector<uint8_t>(view->begin(), view->end()) == bytes);
        offset += static_cast<uint32_t>(bytes.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSideDataStore store;
    std::map<int32_t, std::vector<uint8_t>> expected;
    std::optional<int32_t> selected;
    // Each operation takes two bytes, and an odd last byte is ignored.
    for (size_t at = 0; at + 1 < size; at += 2) {
        const uint8_t operation = data[at] % 6;
        const auto argument = static_cast<int32_t>(data[at + 1] % 8) - 1;  // ids -1..6
        switch (operation) {
            case 0:
                Check(store.CreateOrClear(argument));
                expected[argument].clear();
                selected = argument;
                break;
            case 1: {
                const bool found = store.Select(argument);
                Check(found == expected.contains(argument));
                // A failed select also drops the earlier selection.
                selected = found ? std::optional<int32_t>(argument) : std::nullopt;
                break;
            }
            case 2: {
                // The loop condition gives at + 2 <= size, so the subtraction can't wrap. The
                // appended bytes are not skipped afterwards; they are read again as the next
                // operations.
                const size_t count = std::min<size_t>(data[at + 1], size - at - 2);
                const std::span<const uint8_t> bytes(data + at + 2, count);
                Check(store.Append(bytes) == selected.has_value());
                if (selected) expected[*selected].insert(expected[*selected].end(), bytes.begin(), bytes.end());
                break;
            }
            case 3: {
                // Larger than the 256 bytes asked for below.
                std::vector<uint8_t> buffer(300, 0);
                const auto offset = static_cast<uint32_t>(data[at + 1]);
                const uint32_t read = store.Read(offset, 256, buffer.data());
                const std::vector<uint8_t>* bytes = selected ? &expected[*selected] : nullptr;
                // The offset is compared first because the subtraction is unsigned: 10 bytes read
                // from offset 4 leave 6, from offset 10 or beyond 0.
                const size_t available = bytes != nullptr && offset < bytes->size() ? bytes->size() - offset : 0;
                Check(read == std::min<size_t>(available, 256));
                // With nothing selected, bytes is null, and the test for a zero read keeps it from
                // being dereferenced.
                Check(read == 0 || std::equal(buffer.begin(), buffer.begin() + read, bytes->begin() + offset));
                break;
            }
            case 4:
                // Closing ends the selection but keeps the entries, so the expected map stays as
                // it is.
                store.Close();
                selected.reset();
                break;
            default:
                store.Clear();
                expected.clear();
                selected.reset();
                break;
        }
        Check(store.CurrentId() == selected);
        CheckAgainst(store, expected);
    }
    return 0;
}
