// Reads arbitrary bytes as a document's "NamedRange" stream and as a pasted copy. What loads
// must write back the same bytes when loaded again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/links/named_range_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    vlk::CNamedRangeTable table;
    if (table.Init(nullptr) != 1) std::abort();
    if (table.LoadBytes(bytes) == 1) {
        const std::vector<uint8_t> saved = table.StreamBytes();
        vlk::CNamedRangeTable again;
        if (again.Init(nullptr) != 1 || again.LoadBytes(saved) != 1 || again.StreamBytes() != saved) std::abort();
        for (const uint16_t id : std::vector<uint16_t>(table.Index())) static_cast<void>(table.FieldDeleted(id, 0));
    }
    vlk::CNamedRangeTable pasted;
    if (pasted.Init(nullptr) != 1) std::abort();
    if (pasted.ReadPastedBytes(bytes) == 1) {
        uint16_t id = 0;
        uint16_t item = 0;
        static_cast<void>(pasted.ResolvePastedItem(1, 0, id, item));
    }
    return 0;
}
