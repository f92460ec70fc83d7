// A text store's units as a loaded document may hold them (items, attribute blocks with line
// grids, fields, damaged lengths), each unit's record taken from the bytes too, written as RTF.
// Nothing may crash or hang, and the write must succeed into a stream that takes everything.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "control/rtf/rtf_writer.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/storage/ole_moniker.h"

namespace {

using namespace vlk;

// Input: pairs of bytes are the units; every unit whose low byte is 0xF5 also takes the next 40
// bytes (when there are that many) as the record of the unit before it.
void WriteUnits(std::span<const uint8_t> bytes) {
    std::u16string units;
    std::vector<CTextAttrRecord> records;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
        if ((unit & 0xFF) == 0xF5 && !records.empty() && at + 2 + CTextAttrRecord::kSize <= bytes.size()) {
            records.back().ReadBytes(bytes.data() + at + 2);
            at += CTextAttrRecord::kSize;
            continue;
        }
        if (unit == 0xFFFF) continue;  // the store's end-of-text unit
        units.push_back(unit);
        records.push_back(CTextAttrRecord::Blank());
    }
    CTextStore store(nullptr, 0, false);
    const auto count = static_cast<int32_t>(units.size());
    if (count > 0 && store.InsertCharsWithAttrs(0, count, units.data(), records.data()) != count) return;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStream(stream.Out()))) return;
    if (CRtfWriter().Write(RtfSource{&store}, stream.Get()) != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteUnits(std::span(data, size));
    return 0;
}
