#include "control/recordstreams/page_layout_block.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Offsets of the margin values (the kinds follow them, 8 bytes on) in each form.
constexpr size_t kPageLayoutMarginsAt = 44;
constexpr size_t kTextStyleMarginsAt = 30;
constexpr size_t kPlacementMarginsAt = 40;
constexpr size_t kKindsAfterValues = 8;
constexpr size_t kMarginBlockBytes = 16;
// In the placement form: 16 bytes and eight 16-bit values, a flagged word and a pair (both
// forms keep them at 16-39), then the margins and one flags word.
constexpr size_t kPlacementSharedBytes = 40;
constexpr size_t kPlacementFlagsAt = 56;
constexpr size_t kPageLayoutFlagsAt = 60;
constexpr size_t kFlagsBytes = 4;
constexpr size_t kCharsPerLineAt = 16;
constexpr uint32_t kColumnModes = 4;
// The page's extent along the line and its two page margins, at its start and at its end
// (block 0x3061, or a frame's size and text margins in a placement block), the gap between
// two columns and the vertical-writing flag (block 0x3062).
constexpr size_t kLineExtentAt = 6;
constexpr size_t kPageMarginsAt = 8;
constexpr size_t kTwoColumnGapAt = 40;
constexpr size_t kVerticalFlagAt = 32;

StoredMargins ReadMargins(const uint8_t* at) {
    StoredMargins margins;
    for (size_t i = 0; i < 4; ++i) {
        margins.values[i] = plat::LoadLittle<int16_t>(at + 2 * i);
        margins.kinds[i] = plat::LoadLittle<int16_t>(at + kKindsAfterValues + 2 * i);
    }
    return margins;
}

}  // namespace

StoredMargins MarginsOfPageLayout(std::span<const uint8_t, kPageLayoutBlockSize> block) {
    return ReadMargins(block.data() + kPageLayoutMarginsAt);
}

void SetMarginsOfPageLayout(std::span<uint8_t, kPageLayoutBlockSize> block, const StoredMargins& margins) {
    uint8_t* at = block.data() + kPageLayoutMarginsAt;
    for (size_t i = 0; i < 4; ++i) {
        plat::StoreLittle<int16_t>(at + 2 * i, margins.values[i]);
        plat::StoreLittle<int16_t>(at + kKindsAfterValues + 2 * i, margins.kinds[i]);
    }
}

StoredMargins MarginsOfTextStyleLayout(std::span<const uint8_t, kTextStyleLayoutSize> layout) {
    return ReadMargins(layout.data() + kTextStyleMarginsAt);
}

void ReadPageLayoutValues(std::span<const uint8_t, kPageLayoutBlockSize> block, StoredPageLayout& out) {
    const uint8_t* bytes = block.data();
    out.lineEndMargin = plat::LoadLittle<uint16_t>(bytes + kPageMarginsAt + 2);
    out.textWidth = int32_t{plat::LoadLittle<uint16_t>(bytes + kLineExtentAt)} -
                    plat::LoadLittle<uint16_t>(bytes + kPageMarginsAt) - out.lineEndMargin;
    out.margins = MarginsOfPageLayout(block);
    (void)ResolveMarginLinks(out.margins);  // an unsettled kind keeps the values from there on
    for (uint32_t mode = 0; mode < out.columnsPerMode.size(); ++mode) {
        out.columnsPerMode[mode] = CharsPerLineOfMode(block, mode);
    }
    out.gutter = plat::LoadLittle<uint16_t>(bytes + kTwoColumnGapAt);
    out.lineDirection = bytes[kVerticalFlagAt] == 1 ? 1 : 0;
}

uint16_t CharsPerLineOfMode(std::span<const uint8_t, kPageLayoutBlockSize> block, uint32_t mode) {
    if (mode >= kColumnModes) return 0;
    return plat::LoadLittle<uint16_t>(block.data() + kCharsPerLineAt + 4 * mode);
}

int ResolveMarginLinks(StoredMargins& margins) {
    using namespace margin_kind;
    MarginValues& value = margins.values;
    for (size_t i = 0; i < 4; ++i) {
        const int16_t kind = margins.kinds[i];
        const bool unsettled = kind == kUnsettled || kind == kUnsettled5;
        if (i == 0) {
            if (kind >= kUnsettled && kind <= kUnsettled5) return 0;
            continue;
        }
        if (unsettled || kind == kNone) return 0;
        if (kind == kAsThird && i != 3) return 0;
        if (kind == kAsFirst) value[i] = value[0];
        if (kind == kAsThird) value[i] = value[2];
    }
    return 1;
}

int MergeMargins(MarginValues& m, const StoredMargins& block) {
    using namespace margin_kind;
    for (size_t i = 0; i < 4; ++i) {
        const int16_t kind = block.kinds[i];
        if (kind == kUnsettled5) return 0;
        if (kind == kAsThird && i < 2) return 0;
        if (kind == kOwn) m[i] = block.values[i];
        if (kind == kAsFirst && i > 0) m[i] = m[0];
        if (kind == kAsThird && i == 3) m[i] = m[2];
    }
    return 1;
}

PageLayoutBlock DocumentPageLayout(std::span<const uint8_t> head, std::span<const uint8_t> line) {
    PageLayoutBlock block{};
    if (head.size() == kPageLayoutHeadSize) std::copy(head.begin(), head.end(), block.begin());
    if (line.size() == kPageLayoutLineSize) std::copy(line.begin(), line.end(), block.begin() + kPageLayoutHeadSize);
    return block;
}

PageLayoutBlock PlacementAsPageLayout(std::span<const uint8_t, kFramePlacementBlockSize> placement) {
    PageLayoutBlock block{};
    std::copy_n(placement.begin(), kPlacementSharedBytes, block.begin());
    std::copy_n(placement.begin() + kPlacementMarginsAt, kMarginBlockBytes, block.begin() + kPageLayoutMarginsAt);
    std::copy_n(placement.begin() + kPlacementFlagsAt, kFlagsBytes, block.begin() + kPageLayoutFlagsAt);
    return block;
}

}  // namespace vlk
