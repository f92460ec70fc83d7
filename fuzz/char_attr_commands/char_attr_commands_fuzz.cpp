// Arbitrary units and attribute records as a body text, walked by the character attribute
// commands over ranges the input chooses: sets, cancels, reads, size and spacing steps and the
// style-use finder. The input:
//   byte 0: the unit count n (at most 63);
//   then n units (two bytes each, low first) and n records of 8 bytes (size, spacing, the mask
//   word; every other field unset), as far as the input reaches;
//   then steps of four bytes: the operation, the range's two ends (modulo n + 1) and a value.
// Damaged items, loose field codes and odd masks must walk to the end without a crash or a hang.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/style_use_finder.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;

constexpr size_t kMostUnits = 63;
constexpr size_t kMostSteps = 24;
constexpr size_t kRecordBytes = 8;

// Range codes the steps choose from: sets, cancels, reads and steps.
constexpr std::array<int32_t, 12> kSetCodes = {25, 27, 30, 33, 45, 60, 72, 75, 78, 101, 117, 8};
constexpr std::array<int32_t, 6> kCancelCodes = {29, 62, 77, 80, 119, 999};
constexpr std::array<int32_t, 8> kReadCodes = {26, 28, 61, 73, 76, 79, 103, 118};

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

CRangeUnit RangeOf(int32_t a, int32_t b) {
    CTextPos anchor;
    anchor.CharIndex = anchor.Item = a;
    CTextPos extent;
    extent.CharIndex = extent.Item = b;
    CRangeUnit range;
    range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
    return range;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t n = std::min<size_t>(data[0], kMostUnits);
    size_t at = 1;
    std::vector<char16_t> units;
    for (; units.size() < n && at + 2 <= size; at += 2) units.push_back(static_cast<char16_t>(Word(data + at)));
    std::vector<CTextAttrRecord> records(units.size(), CTextAttrRecord::Blank());
    for (CTextAttrRecord& record : records) {
        if (at + kRecordBytes > size) break;
        record.CharSize = Word(data + at);
        record.CharSpace = static_cast<int16_t>(Word(data + at + 2));
        record.Flags = static_cast<uint32_t>(Word(data + at + 4)) | (static_cast<uint32_t>(Word(data + at + 6)) << 16);
        at += kRecordBytes;
    }
    fuzz_support::EditEngine engine(u"");
    const auto count = static_cast<int32_t>(units.size());
    if (count > 0) {
        // The store refuses a run that would read as damaged text; the walks then see an empty body.
        if (engine.Body().InsertCharsWithAttrs(0, count, units.data(), records.data()) != count) return 0;
        fuzz_support::Check(engine.Layout().ResetLayout(0) == 1 && engine.Layout().LayoutAll() == 1);
    }
    const int32_t length = engine.TextLength();
    CStyleParaCursor cursor(engine.Edit().GetLayoutState());
    for (size_t step = 0; step < kMostSteps && at + 4 <= size; ++step, at += 4) {
        const int32_t a = data[at + 1] % (length + 1);
        const int32_t b = data[at + 2] % (length + 1);
        const int32_t value = data[at + 3];
        const CRangeUnit range = RangeOf(a, b);
        std::optional<CCharAttrValue> read;
        switch (data[at] % 5) {
            case 0:
                static_cast<void>(cursor.SetCharAttrInRange(range, kSetCodes[value % kSetCodes.size()], {value & 1, value}));
                break;
            case 1:
                static_cast<void>(cursor.CancelCharAttrInRange(range, kCancelCodes[value % kCancelCodes.size()]));
                break;
            case 2:
                static_cast<void>(cursor.GetCharAttrInRange(range, kReadCodes[value % kReadCodes.size()], read));
                static_cast<void>(cursor.GetLocalCharAttrInRange(range, kReadCodes[value % kReadCodes.size()]));
                break;
            case 3:
                static_cast<void>(cursor.StepRangeCharAttr(range, 187 + value % 4));
                break;
            default: {
                CStyleParaCursorEx paragraphs(engine.Edit().GetLayoutState());
                fuzz_support::Check(paragraphs.SelectText(0) == 1);
                const std::array<uint16_t, 3> ids = {static_cast<uint16_t>(value), Word(data + at + 1), 0};
                CCharStyleUseFinder chars;
                CParaStyleUseFinder paras;
                for (CStyleUseFinder* finder : {static_cast<CStyleUseFinder*>(&chars), static_cast<CStyleUseFinder*>(&paras)}) {
                    static_cast<void>(finder->Begin(paragraphs, ids.data(), a, b == 0 ? -1 : b));
                    static_cast<void>(finder->FindNext());
                }
                break;
            }
        }
        fuzz_support::Check(engine.TextLength() == length);
    }
    return 0;
}
