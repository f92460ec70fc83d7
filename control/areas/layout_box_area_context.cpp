/*
 * Answers layout questions for a text box from its box record, with the enclosing levels as
 * fallback. Open looks the record up in the frame source unless SetBoxRecord has already imposed
 * one, and BindBox keeps box_ and the format bound in the base class in step. The area getters
 * give the record's own values, or nothing when there is no record or a field holds its unset
 * marker. The document getters put those values ahead of the base class's answers. Line count and
 * line gap are derived from the inner size, which depends on margins and text flow.
 */
#include <algorithm>
#include <utility>

#include "control/areas/line_spacing.h"
#include "control/areas/sub_area_contexts.h"
#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/frame_box_source.h"
#include "control/styles/frame_text_format.h"
#include "platform/util/saturate.h"
#include "platform/util/word_packing.h"

namespace vlk {
namespace {

// The order of the inner margins in a box record.
enum BoxMargin : int32_t { kBoxTop = 0, kBoxBottom = 1, kBoxLeft = 2, kBoxRight = 3 };

constexpr int32_t kMaxBoxLineCount = 0xFFFF;
constexpr int64_t kPerMille = 1000;

// A paragraph space of the box format: absolute as it is, relative x the character size / 1000.
int32_t BoxParaSpace(const std::optional<SpacingPair>& space, int32_t charSize, int32_t fallback) {
    // The fallback is already a length, so it is not scaled.
    if (!space) return fallback;
    // Relative values are per mille here, not 1/1024 as in ParaSpaceLength, and the quotient is
    // truncated: 250 at a size of 423 gives 105750 / 1000 = 105.
    return space->Absolute != 0 ? space->Value : plat::SaturateInt32(int64_t{space->Value} * charSize / kPerMille);
}

}  // namespace

CLayoutBoxAreaContext::CLayoutBoxAreaContext(ITextDocument& model, const AreaDescriptor& area,
                                             IFrameBoxSource* frames)
    : CSubAreaContext(model, area), frames_(frames) {}

int32_t CLayoutBoxAreaContext::Open() {
    if (OpenSubArea() == 0) return 0;
    // An imposed record survives every Open, since nothing here clears the flag.
    if (!boxImposed_) {
        box_ = frames_ != nullptr ? frames_->GetFrameBoxRecord(plat::LowHalf(GetAreaDescriptor().A)) : nullptr;
    }
    // Runs for looked-up and imposed records alike. A null record is bound too, and Open still
    // reports success.
    BindBox(box_);
    return 1;
}

// Only the address is kept, so the record must outlive its use by this context.
void CLayoutBoxAreaContext::SetBoxRecord(CFrameTextFormat& record) {
    boxImposed_ = true;
    BindBox(&record);
}

void CLayoutBoxAreaContext::BindBox(CFrameTextFormat* record) {
    box_ = record;
    BindAreaRecord(record != nullptr ? &record->Format : nullptr);
}

int32_t CLayoutBoxAreaContext::SetPageStyle(int32_t /*id*/) { return 1; }

PageMargins CLayoutBoxAreaContext::GetMargins() const {
    if (box_ == nullptr) return {};
    return {box_->FrameValues[kBoxTop], box_->FrameValues[kBoxBottom], box_->FrameValues[kBoxLeft],
            box_->FrameValues[kBoxRight], 0};
}

// Any text flow other than 1, and a missing record, counts as horizontal.
int32_t CLayoutBoxAreaContext::IsVertical() const { return box_ != nullptr && box_->TextFlow == 1 ? 1 : 0; }

AreaSize CLayoutBoxAreaContext::GetBoxSize() const {
    if (frames_ == nullptr) return {};
    const FrameBoxSize size = frames_->GetFrameSize(plat::LowHalf(GetAreaDescriptor().A));
    return {size.Width, size.Height};
}

AreaSize CLayoutBoxAreaContext::GetBoxInnerSize() const {
    const AreaSize box = GetBoxSize();
    const PageMargins margins = GetMargins();
    // Subtracting in 64 bits avoids overflow, but the result is not held at 0: a width of 1000
    // with side margins of 600 each gives -200.
    AreaSize inner{plat::SaturateInt32(int64_t{box.Width} - margins.Left - margins.Right),
                   plat::SaturateInt32(int64_t{box.Height} - margins.Top - margins.Bottom)};
    // After the swap, Height is the extent across the lines in both text flows, which is what the
    // line count and line gap divide.
    if (IsVertical() != 0) std::swap(inner.Width, inner.Height);
    return inner;
}

int32_t CLayoutBoxAreaContext::GetDocHalfCharSize() const { return GetDocPageLayoutInForce()->Body.CharSize / 2; }

std::optional<int32_t> CLayoutBoxAreaContext::GetAreaPitchMode() const {
    if (box_ == nullptr || box_->Format.ColumnType == unset_marker::kByte) return std::nullopt;
    return box_->Format.ColumnType;
}

std::optional<int32_t> CLayoutBoxAreaContext::GetAreaCharsPerLine() const {
    // A character count applies only to column type 0; other types leave it to the outer levels.
    if (box_ == nullptr || box_->Format.ColumnType != 0 || box_->Format.CharCount == unset_marker::kCount) {
        return std::nullopt;
    }
    return box_->Format.CharCount;
}

std::optional<SpacingPair> CLayoutBoxAreaContext::GetAreaCharSpace() const {
    if (box_ == nullptr || box_->Format.CharSpaceMode == unset_marker::kByte) return std::nullopt;
    // Any set mode other than 0 is normalised to 1, absolute.
    return SpacingPair{box_->Format.CharSpaceMode != 0 ? 1 : 0, box_->Format.CharSpace};
}

std::optional<SpacingPair> CLayoutBoxAreaContext::GetBoxLineSpace() const {
    if (box_ == nullptr || box_->Format.LineSpaceMode == unset_marker::kByte) return std::nullopt;
    return SpacingPair{box_->Format.LineSpaceMode != 0 ? 1 : 0, box_->Format.LineSpace};
}

std::optional<SpacingPair> CLayoutBoxAreaContext::GetAreaLineGap() const {
    const std::optional<int32_t> pitchMode = GetAreaPitchMode();
    if (!pitchMode) return std::nullopt;
    // Pitch mode 1 takes the stored line space directly; other modes derive the gap from a line
    // count.
    if (*pitchMode == 1) return GetBoxLineSpace();
    const int32_t charHeight = ScaleByRatio(AreaOrPageCharSize(), GetAreaCharVRatio().value_or(PageCharVRatio()));
    const int32_t count = BoxLineCount(charHeight);
    if (count <= 0) return std::nullopt;  // no line fits: the page level decides
    // Example: a height of 10000 with 20 lines of character height 350 gives 500 - 350 = 150,
    // absolute.
    return SpacingPair{1, GapFromLineCount(GetBoxInnerSize().Height, count, charHeight)};
}

// Needs a non-null box_; GetAreaLineGap ensures it by returning early when there is no pitch mode.
int32_t CLayoutBoxAreaContext::BoxLineCount(int32_t charHeight) const {
    // 0 means no count is stored yet, so a computed 0 is worked out again on the next call.
    if (box_->LineCount != 0) return box_->LineCount;
    const std::optional<SpacingPair> space = GetBoxLineSpace();
    const SpacingPair lineSpace =
        space && space->Value != unset_marker::kLong ? *space : SpacingPair{1, 0};
    // The clamp keeps the count within the 16-bit field; without it the cast below could wrap.
    const int32_t count =
        std::clamp(LineCountFromSpace(GetBoxInnerSize().Height, charHeight, lineSpace), 0, kMaxBoxLineCount);
    // Writes through to the box record although the method is const, so later calls get this count
    // whatever character height they pass.
    box_->LineCount = static_cast<uint16_t>(count);
    return count;
}

std::optional<int32_t> CLayoutBoxAreaContext::GetAreaAutoExpand() const {
    if (box_ == nullptr || box_->AutoExpand == unset_marker::kByte) return std::nullopt;
    return box_->AutoExpand;
}

bool CLayoutBoxAreaContext::AllowsHanging() const {
    if (box_ == nullptr) return true;
    // Hanging needs room past the end of the line: the bottom margin in vertical text, the right
    // one in horizontal.
    const int32_t endMargin = IsVertical() != 0 ? box_->FrameValues[kBoxBottom] : box_->FrameValues[kBoxRight];
    return endMargin != 0;
}

int32_t CLayoutBoxAreaContext::GetDocCharSize() const {
    // The qualified call reaches the base version; an unqualified one would recurse.
    return GetAreaCharSize().value_or(CSubAreaContext::GetDocCharSize());
}

int32_t CLayoutBoxAreaContext::GetDocCharHRatio() const {
    return GetAreaCharHRatio().value_or(CSubAreaContext::GetDocCharHRatio());
}

int32_t CLayoutBoxAreaContext::GetDocCharVRatio() const {
    return GetAreaCharVRatio().value_or(CSubAreaContext::GetDocCharVRatio());
}

int32_t CLayoutBoxAreaContext::GetDocPitchMode() const {
    const std::optional<int32_t> mode = GetAreaPitchMode();
    return mode ? (*mode == 1 ? 1 : 0) : CSubAreaContext::GetDocPitchMode();
}

int32_t CLayoutBoxAreaContext::GetDocCharsPerLine() const {
    const int32_t count = GetBoxCharCount();
    return count != unset_marker::kCount ? count : CSubAreaContext::GetDocCharsPerLine();
}

SpacingPair CLayoutBoxAreaContext::GetDocCharSpace() const {
    return GetBoxPitchPair().value_or(CSubAreaContext::GetDocCharSpace());
}

int32_t CLayoutBoxAreaContext::GetDocParaTopSpace() const {
    // Relative spaces scale by the base class's character size, not the box's own: with 300 in the
    // box and 400 outside, a relative 500 gives 200.
    return BoxParaSpace(GetAreaParaTopSpace(), CSubAreaContext::GetDocCharSize(), CSubAreaContext::GetDocParaTopSpace());
}

int32_t CLayoutBoxAreaContext::GetDocParaBottomSpace() const {
    return BoxParaSpace(GetAreaParaBottomSpace(), CSubAreaContext::GetDocCharSize(),
                        CSubAreaContext::GetDocParaBottomSpace());
}

}  // namespace vlk
