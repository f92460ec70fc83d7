// The paragraph-level keys, in-text items, marks and forbidden characters that
// CTextAreaContext answers for a position, and the outline view's test of a paragraph.

#include "control/areas/text_area_context.h"
#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

bool ListHolds(const char16_t* list, char16_t code) {
    // The list ends at its first zero or at its full capacity, so a completely filled list needs
    // no terminator. A code of zero is never found.
    for (uint32_t i = 0; i < CDocPageLayout::kForbiddenCharsCapacity && list[i] != 0; ++i) {
        if (list[i] == code) return true;
    }
    return false;
}

}  // namespace

// ---- Items, marks, forbidden characters, the paragraph text ----

int32_t CTextAreaContext::GetItemShading(std::span<const int32_t> itemEnds, int32_t index, int32_t (&info)[5],
                                         int32_t& differ) {
    if (index < 0 || static_cast<size_t>(index) >= itemEnds.size() || store_ == nullptr) {
        return 0;
    }
    // The table holds exclusive ends. For an item of 48 units with end 100, the last unit is 99
    // and the start is 99 + 1 - 48 = 52.
    const int32_t last = itemEnds[static_cast<size_t>(index)] - 1;
    const int32_t start = last + 1 - GetItemLengthEndingAt(last, 0);
    char16_t unit = 0;
    CTextAttrRecord record;
    if (start < 0 || !charPosition_.Elements().ReadElement(start, unit, record)) {
        return 0;
    }
    // An item without a pattern is a success, but info is left untouched, so the caller has to
    // preset it.
    if (record.Pattern == 0 || record.Pattern == unset_marker::kByte) {
        return 1;
    }
    SplitPattern(record.Pattern, info[0], info[1]);
    info[2] = record.DecoColor == unset_marker::kColor ? 0 : static_cast<int32_t>(record.DecoColor);
    Code48Header header;
    CCode48Item item(store_);
    // The last two info values are written only when the item at start has a readable header of
    // this kind.
    if (item.ReadHeader(start, header, nullptr) != 0) {
        info[3] = header.value1;
        info[4] = header.value2;
        // The flag is only ever raised, which lets a caller gather it over several items; it must
        // be cleared before the first.
        if (header.value1 != header.value2) differ = 1;
    }
    return 1;
}

int32_t CTextAreaContext::GetCurrentMark(TextMark& mark) const {
    const CTextPositionTable* table = model_.GetPositionTable(0);
    // Without a position table the call returns 0 and mark keeps its old content.
    if (table == nullptr) {
        return 0;
    }
    mark = table->GetCurrentMark();
    return 1;
}

int32_t CTextAreaContext::IsHeadForbiddenChar(char16_t code) const {
    return ListHolds(docLayout_->HeadForbiddenChars, code) ? 1 : 0;
}

int32_t CTextAreaContext::IsTailForbiddenChar(char16_t code) const {
    return ListHolds(docLayout_->TailForbiddenChars, code) ? 1 : 0;
}

int32_t CTextAreaContext::SetParaTextAt(int32_t pos, const char16_t* units, const CTextAttrRecord* records, int32_t n,
                                        int32_t& delta) {
    delta = 0;
    CAttrBlock block(store_);
    // A length of zero is allowed with null arrays and writes an empty value. The checks come
    // before the write, so a refused call reports a delta of zero.
    if (n < 0 || (n > 0 && (units == nullptr || records == nullptr)) || block.Locate(pos) == 0) {
        return 0;
    }
    return block.SetValueWithAttrs(CAttrBlock::kRunKeyAlias, n, units, records, delta) != 0 ? 1 : 0;
}

int32_t CTextAreaContext::GetParaTextAt(int32_t pos, char16_t* units, CTextAttrRecord* records, int32_t max) {
    CAttrBlock block(store_);
    if (block.Locate(pos) == 0) {
        return 0;
    }
    int32_t count = 0;
    // Without both buffers and a positive max the call only measures the text, so a caller can ask
    // for the length first. A return of 0 stands for an empty text as well as for a failure.
    if (units != nullptr && records != nullptr && max > 0) {
        return block.GetValueWithAttrs(CAttrBlock::kRunKey, units, records, max, count) != 0 ? count : 0;
    }
    return block.GetValueLength(CAttrBlock::kRunKey, count) != 0 ? count : 0;
}

// ---- The paragraph's outline ----

int32_t CTextAreaContext::GetRankLevel() const {
    // The style's rank is considered only when paragraph data is present; without it the level is
    // 0 even if a style is set.
    if (!paraDataPresent_) {
        return 0;
    }
    if (paraData_->RankLevel != unset_marker::kWord) return paraData_->RankLevel;
    if (paraStyle_ != nullptr && paraStyle_->RankLevel != unset_marker::kByte) return paraStyle_->RankLevel;
    return 0;
}

int32_t CTextAreaContext::IsCountGivenAt(int32_t pos) const {
    CAttrBlock block(store_);
    char16_t values[3] = {};
    int32_t count = 0;
    // The answer is 1 only if the block has a value under key 2 and its first unit is zero; a
    // block without that key gives 0.
    return block.Locate(pos) != 0 && block.GetValue(2, values, 3, count) != 0 && count >= 1 && values[0] == 0 ? 1 : 0;
}

int32_t CTextAreaContext::GetParaStyleIdAt(int32_t pos) const {
    constexpr uint16_t kStyleKey = 0;
    constexpr uint16_t kRankKey = 80;
    CAttrBlock block(store_);
    if (block.Locate(pos) == 0) {
        return unset_marker::kWord;
    }
    char16_t values[2] = {};
    int32_t count = 0;
    // The style key is preferred. Failing that, the second unit under the rank key holds the id,
    // so at least two units must have been read.
    if (block.GetValue(kStyleKey, values, 1, count) != 0 && count >= 1) {
        return values[0];
    }
    if (block.GetValue(kRankKey, values, 2, count) != 0 && count >= 2) {
        return values[1];
    }
    return unset_marker::kWord;
}

int32_t CTextAreaContext::CommentLineHere() const {
    const uint32_t line = paraDataPresent_
                              ? CParaAttrData::GetSwitch(paraData_->Switches1, CParaAttrData::kCommentLineShift)
                              : CParaAttrData::kSwitchUnset;
    // A switch set in the paragraph data overrides the style, and each set state other than off
    // counts as on. Only an unset switch lets the style decide.
    if (line != CParaAttrData::kSwitchUnset) return line == CParaAttrData::kSwitchOff ? 0 : 1;
    return paraStyle_ != nullptr && paraStyle_->CommentLine != unset_marker::kByte ? paraStyle_->CommentLine : 0;
}

int32_t CTextAreaContext::ContentLineHere() const {
    if (paraDataPresent_ && paraData_->ContentLine != unset_marker::kWord) return paraData_->ContentLine;
    return paraStyle_ != nullptr && paraStyle_->ContentLine != unset_marker::kByte ? paraStyle_->ContentLine : 0;
}

void CTextAreaContext::ComputeParagraphVisibility(IOutlineViewFilter* view) {
    constexpr int16_t kShownRangeKey = 2;
    constexpr int16_t kFilterRangeKey = 1;
    // Both result flags are cleared first, so nothing is carried over from the paragraph handled
    // before.
    layoutFlags_ &= ~(kParaVisibleFlag | kOutsideRangesFlag);
    OutlineViewSettings settings;
    if (view == nullptr || !view->GetSettings(settings)) {
        // With no outline view or no settings there is nothing to filter, and the paragraph counts
        // as visible.
        layoutFlags_ |= kParaVisibleFlag | kVisibilityComputedFlag;
        return;
    }
    const int32_t pos = paraPosition_;
    const bool rankFilter = settings.RankLevel != -1;
    const bool pickOut = settings.PickOutState != -1;
    bool passes = false;
    if (paraDataPresent_) {
        const int32_t rank = GetRankLevel();
        // Hidden comment lines are ruled out first, so being in a shown range does not bring them
        // back.
        if (CommentLineHere() != 0 && !settings.ShowCommentLines) {
            passes = false;
        } else if (rankFilter && (rank > settings.RankLevel || rank == 0) && !view->IsInRange(pos, kShownRangeKey)) {
            // The rank filter hides ranks deeper than the setting and paragraphs with no rank: at
            // level 3, ranks 4 and 0 are hidden and rank 2 is kept. Lying in a shown range lifts
            // this.
            passes = false;
        } else {
            passes = !pickOut || ContentLineHere() != 0;
        }
    } else if (rankFilter && pos < store_->GetCount() - 1 && !view->IsInRange(pos, kShownRangeKey)) {
        // A paragraph without data has no rank and fails the filter too, except at the last
        // position of the store or beyond it, or in a shown range.
        passes = false;
    } else {
        // Such a paragraph cannot be a content line by its own data, so picking out content lines
        // hides it.
        passes = !pickOut;
    }
    // The range filter has the last word: it overrides a pass from the tests above and records
    // separately that the ranges were the reason.
    if (settings.RangeFilter && !view->IsInRange(pos, kFilterRangeKey)) {
        layoutFlags_ |= kOutsideRangesFlag;
        passes = false;
    }
    layoutFlags_ |= kVisibilityComputedFlag;
    if (passes) layoutFlags_ |= kParaVisibleFlag;
}

}  // namespace vlk
