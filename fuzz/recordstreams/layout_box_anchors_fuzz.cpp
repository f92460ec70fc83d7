// Reads arbitrary bytes as the body of record 0x30D1 (the layout-box anchors), then walks the
// anchors as the import of the body and the footnote text does, with limits taken from the
// input: every slot is met at most once, body anchors by rising and footnote-text anchors by
// rising position, and at most seven are registered, each box once. A read that succeeds writes
// back and reads again to the same slots.
#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "control/recordstreams/layout_box_anchors.h"
#include "control/recordstreams/pending_layout_box_anchors.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/control/records/record_body_fixture.h"

using kelto::fuzz::Check;

namespace {

bool SameSlots(const vlk::CLayoutBoxAnchors& a, const vlk::CLayoutBoxAnchors& b) {
    if (a.Count() != b.Count()) return false;
    for (size_t i = 0; i < a.Count(); ++i) {
        if (a.At(i).boxNumber != b.At(i).boxNumber || a.At(i).flags != b.At(i).flags ||
            a.At(i).position != b.At(i).position || a.At(i).name != b.At(i).name) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk;
    const record_test::StreamFixture input(std::span<const uint8_t>(data, size));
    if (input.Stream() == nullptr) return 0;
    CLayoutBoxAnchors anchors;
    const int32_t read = anchors.Read(input.Stream(), static_cast<uint32_t>(size));
    Check(read == 1 || read == -2);
    if (read != 1) {
        Check(anchors.Count() == 0);
        return 0;
    }

    const record_test::StreamFixture out;
    uint32_t length = 0;
    Check(out.Stream() != nullptr && anchors.Write(out.Stream(), &length) == 1 && length == CLayoutBoxAnchors::kBodySize);
    Check(out.Stream()->Seek(0, plat::STREAM_SEEK_SET, nullptr) == 0);
    CLayoutBoxAnchors reread;
    Check(reread.Read(out.Stream(), length) == 1);
    Check(SameSlots(anchors, reread));

    // The walk of the body, then of the footnote text, meets each text's anchors by rising position.
    std::set<int32_t> met;
    for (const bool footnoteText : {false, true}) {
        int32_t last = INT32_MIN;
        for (int32_t slot = reread.NextAnchor(footnoteText); slot >= 0; slot = reread.NextAnchor(footnoteText)) {
            const CLayoutBoxAnchors::Slot& s = reread.At(static_cast<size_t>(slot));
            Check(met.insert(slot).second);
            Check(((s.flags & CLayoutBoxAnchors::kInFootnoteText) != 0) == footnoteText && s.position >= last);
            last = s.position;
        }
    }

    // The import with limits from the input: each box registered once at most.
    std::set<uint16_t> registered;
    const LayoutBoxAnchorSink sink = [&](uint16_t box, uint16_t, int32_t, const std::u16string&) {
        Check(registered.insert(box).second && box < CLayoutBoxAnchors::kSlotCount);
        return true;
    };
    CPendingLayoutBoxAnchors pending;
    for (const bool footnoteText : {false, true}) {
        for (size_t i = CLayoutBoxAnchors::kBodySize; i < size; ++i) {
            const int32_t limit = static_cast<int32_t>(data[i]) * 1000 - 20000;
            pending.Collect(anchors, footnoteText, &limit, static_cast<int32_t>(i));
        }
        pending.Collect(anchors, footnoteText, nullptr, 0);
        pending.Register(anchors, 0, sink);
    }
    Check(registered.size() <= anchors.Count());
    return 0;
}
