// Reads arbitrary bytes as a kept layout-box body and a kept merge-field body (the first two
// bytes give the length of the first), loads every working record, and runs the accessors, the
// link fixing and the packing over what loaded. Every field must stay inside its body, and a
// body must still write back whole.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "control/recordstreams/frame_record_bodies.h"
#include "control/recordstreams/frame_storage_images.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/recordstreams/stored_head_codecs.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;
using record_test::PackStoredHead;
using record_test::UnpackStoredHead;

void ReadBody(KeptRecordBody& body, std::span<const uint8_t> bytes) {
    const record_test::StreamFixture input(bytes);
    if (input.Stream() == nullptr) return;
    const int32_t result = body.Read(input.Stream(), static_cast<uint32_t>(bytes.size()));
    Check(result == 1 || result == -7);
}

void CheckWritesBack(const KeptRecordBody& body) {
    const record_test::StreamFixture out;
    uint32_t length = 0;
    const int32_t result = body.Write(out.Stream(), &length);
    Check(result == 1 || !body.Exists());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t first = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    const std::span<const uint8_t> bytes(data + 2, size - 2);
    CFrameRecordBodies bodies;
    ReadBody(bodies.LayoutBoxes(), bytes.first(first));
    ReadBody(bodies.MergeFields(), bytes.subspan(first));
    ReadBody(bodies.FramePictures(), bytes);

    const uint16_t boxes = bodies.LayoutBoxes().Fields().FieldCount();
    const uint16_t merges = bodies.MergeFields().Fields().FieldCount();
    for (uint16_t k = 0; k < boxes; ++k) {
        if (bodies.LoadLayoutBox(k, UnpackStoredHead) != 1) continue;
        (void)bodies.GetBoxText(k);
        (void)bodies.HasPreviousBox(k);
        const int32_t next = bodies.GetBoxNext(k);
        Check(next >= -1 && next <= 0xFFFF);
        Check(bodies.SetBoxText(k, 3) == 1 && bodies.GetBoxText(k) == 3);
        std::array<uint8_t, kFramePlacementBlockSize> placement{};
        Check(bodies.GetBoxPlacement(k, placement) == 1 && bodies.SetBoxPlacement(k, placement) == 1);
    }
    for (uint16_t k = 0; k < merges; ++k) {
        if (bodies.LoadMergeField(k, UnpackStoredHead) == 1) Check(bodies.SetMergeFieldCrossExtent(k, 9) == 1);
    }
    static const std::vector<int16_t> states(0x10000, 0);
    (void)bodies.FixBoxReferences(states);
    (void)bodies.PackFrameRecords(PackStoredHead, PackStoredHead);
    std::vector<uint8_t> picture;
    for (uint16_t k = 0; k < std::min<uint16_t>(bodies.FramePictures().Fields().FieldCount(), 4); ++k) {
        (void)ReadFramePicture(bodies, k, picture);
    }
    CheckWritesBack(bodies.LayoutBoxes());
    CheckWritesBack(bodies.MergeFields());
    return 0;
}
