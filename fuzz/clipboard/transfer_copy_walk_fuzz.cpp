// Copies arbitrary units, as a damaged document text may hold them, through the copy walk of a
// transfer. The walk either copies every unit of the span or refuses with a transfer code; it
// never reads outside the text, loops or leaves the copy longer than the source. The plain text
// stays within the source's units but for the line grids of table rows: a run-coded grid item
// of about fifteen units in its attribute block can describe 65,535 grid units, at most 781
// plain units.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items.h"
#include "control/textstore/text_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    // The first byte chooses the options, the rest are the units (little-endian pairs).
    const uint8_t options = data[0];
    std::vector<char16_t> units;
    for (size_t i = 1; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    vlk::CTextStore source(nullptr, 2, false);
    vlk::CTextStore target(nullptr, 3, false);
    const auto n = static_cast<int32_t>(units.size());
    if (n > 0 && source.InsertChars(0, n, units.data()) != n) return 0;
    vlk::CTransferCopier copier(&target, nullptr,
                                {.writing = (options & 1) == 0,
                                 .collecting = (options & 2) == 0,
                                 .deleting = (options & 4) != 0,
                                 .correctionMode = (options & 8) != 0,
                                 .copyFrameAnchors = (options & 16) == 0});
    int32_t result = vlk::transfer_code::kOk;
    try {
        copier.CopySpan(source, 0, source.GetCount() - 1, true);
    } catch (const vlk::CpErrorCode& failure) {
        result = failure.Code();
    }
    if (result == vlk::transfer_code::kOk && target.GetCount() > source.GetCount()) std::abort();
    if (copier.PlainText().size() > units.size() * 64) std::abort();
    return 0;
}
