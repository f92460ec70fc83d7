// Reads arbitrary bytes as the frame-text record body of a record-stream document, whose fields
// are the nested documents of chained layout boxes, and opens each field as a storage. A field
// that opens has every stream readable within its size, and it must store again as a field that
// opens too.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "control/recordstreams/frame_record_bodies.h"
#include "control/recordstreams/nested_box_documents.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/control/records/record_body_fixture.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;

// Reads every stream at the top of the storage to its end, in pieces, no further than its size.
void ReadStreams(plat::IStorage* storage) {
    std::vector<plat::StatStg> elements;
    if (plat::Failed(storage->EnumElements(&elements))) return;
    std::array<uint8_t, 512> piece{};
    for (const plat::StatStg& element : elements) {
        if (element.type != plat::STGTY_STREAM) continue;
        plat::ComPtr<plat::IStream> stream;
        if (plat::Failed(storage->OpenStream(element.name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                             stream.Out()))) {
            continue;
        }
        uint64_t total = 0;
        for (uint32_t read = 1; read != 0;) {
            read = 0;
            if (plat::Failed(stream->Read(piece.data(), static_cast<uint32_t>(piece.size()), &read))) break;
            total += read;
            Check(total <= element.size);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const record_test::StreamFixture input(std::span<const uint8_t>(data, size));
    if (input.Stream() == nullptr) return 0;
    CFrameRecordBodies bodies;
    const int32_t result = bodies.FrameTexts().Read(input.Stream(), static_cast<uint32_t>(size));
    Check(result == 1 || result == -7);
    const uint16_t fields = bodies.FrameTexts().Fields().FieldCount();
    for (uint16_t k = 0; k <= fields; ++k) {
        const plat::ComPtr<plat::IStorage> nested = OpenNestedDocument(bodies, k);
        if (nested.Get() == nullptr) continue;
        Check(k < fields);
        ReadStreams(nested.Get());
        CFrameRecordBodies again;
        const int32_t stored = StoreNestedDocument(again, nested.Get());
        Check(stored == 0);
        Check(OpenNestedDocument(again, 0).Get() != nullptr);
    }
    return 0;
}
