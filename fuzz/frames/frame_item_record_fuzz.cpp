// The frame item's records of the item information, one after another as the bytes hold them,
// read both as item records and as item data records. A read never goes past the bytes, and what
// reads writes a record that reads back to the same item and writes the same bytes again.
#include <cstdint>
#include <span>
#include <vector>

#include "control/frames/frame_item_record.h"
#include "fuzz/common/fuzz_check.h"

using kelto::fuzz::Check;

namespace {

using Reader = bool (*)(std::span<const uint8_t>, size_t&, vlk::CVadFrameInfo&, const vlk::CSnapShotStore&, bool);
using Writer = void (*)(std::vector<uint8_t>&, const vlk::CVireClientItem&, const vlk::CSnapShotStore&);

void ReadAll(std::span<const uint8_t> bytes, Reader read, Writer write) {
    const vlk::CSnapShotStore store;
    size_t at = 0;
    while (at < bytes.size()) {
        vlk::CVadFrameInfo item(-1);
        const size_t before = at;
        if (!read(bytes, at, item, store, true)) {
            Check(at == before);
            break;
        }
        Check(at > before && at <= bytes.size());
        std::vector<uint8_t> written;
        write(written, item, store);
        vlk::CVadFrameInfo again(-1);
        size_t from = 0;
        Check(read(written, from, again, store, true) && from == written.size());
        std::vector<uint8_t> rewritten;
        write(rewritten, again, store);
        Check(rewritten == written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ReadAll(bytes, vlk::ReadFrameItemRecord, vlk::AppendFrameItemRecord);
    ReadAll(bytes, vlk::ReadFrameItemDataRecord, vlk::AppendFrameItemDataRecord);
    return 0;
}
