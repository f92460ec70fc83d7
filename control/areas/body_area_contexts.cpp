/*
 * Opens the contexts of body text and of a text anchored to a body paragraph. Both run
 * CTextAreaContext::Open first and give up when it returns 0. The body then puts its page style in
 * force, while the anchored text finds its place in the paragraph's attribute block and keeps it
 * for later queries.
 */
#include "control/areas/body_area_contexts.h"

#include "control/textstore/attr_block.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_document.h"
#include "platform/util/word_packing.h"

namespace vlk {
namespace {

constexpr int32_t kAnchorKeyBase = 127;  // anchor code b names key 127 + b
constexpr uint32_t kSummaryAbstractDisplay = 0x200;  // the summary's status bit of its abstract display

}  // namespace

int32_t CBodyAreaContext::Open() {
    if (CTextAreaContext::Open() == 0) {
        return 0;
    }
    return SetPageStyle(plat::LowHalf(GetAreaDescriptor().B));
}

int32_t CBodyAreaContext::IsSummaryStatusSet() const {
    return GetTextDocument().TestSummaryStatus(kSummaryAbstractDisplay) ? 1 : 0;
}

// Skips CBodyAreaContext::Open, because word B holds an anchor code here and must not be taken for
// a page-style id.
int32_t CAnchoredAreaContext::Open() {
    if (CTextAreaContext::Open() == 0) {
        return 0;
    }
    const AreaDescriptor& area = GetAreaDescriptor();
    const int32_t code = plat::ByteOf(area.B, 0);
    if (code < kFirstAnchorCode || code > kLastAnchorCode) {
        return 0;
    }
    CAttrBlock block(GetTextStore());
    int32_t position = kNone;
    int32_t length = 0;
    if (block.Locate(area.A) == 0 ||
        block.FindKeyPos(static_cast<uint16_t>(kAnchorKeyBase + code), position, length) == 0) {
        return 0;
    }
    // Stored only after both lookups succeed, so a failed Open leaves these fields as they were.
    anchorCode_ = code;
    textPosition_ = position;
    textLength_ = length;
    return 1;
}

int32_t CAnchoredAreaContext::IsAnchorBitSet() const {
    const CParaAttrData* data = Levels().ParaData;
    if (data == nullptr || anchorCode_ < kFirstAnchorCode) {
        return 0;
    }
    // Code 1 tests bit 0 and code 7 bit 6; the check above keeps an unopened context, whose code
    // is 0, from shifting by -1.
    return (data->AnchorBits >> (anchorCode_ - 1)) & 1u;
}

int32_t CAnchoredAreaContext::GetAnchoredText(int32_t& position, int32_t& length) const {
    position = textPosition_;
    length = textLength_;
    return 1;
}

std::optional<int32_t> CAnchoredAreaContext::GetAreaCharsPerLine() const {
    if (anchorRecord_ == nullptr) {
        return std::nullopt;
    }
    return anchorRecord_->CharsPerLine;
}

}  // namespace vlk
