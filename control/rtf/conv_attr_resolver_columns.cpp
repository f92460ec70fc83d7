// The column rules of the attribute resolver: the width of one column of a page set in columns
// and the characters it holds.

#include <algorithm>
#include <limits>

#include "control/rtf/conv_attr_resolver.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kUnsetColumnValue = 0x7FFFFFFF;
constexpr uint8_t kUnsetColumnType = 0xFF;
// More columns than a page has positions for are no page's; the count is held to this.
constexpr int32_t kMostColumns = 1000;

// The pitch of a page's body format in pitch mode (ColumnType 1): half the character width
// plus the spacing, absolute or in 1/1024 of the width; else the width over its count.
template <class Format>
int64_t FormatPitch(const Format& format, int64_t charWidth, int64_t width) {
    if (format.ColumnType == 1) {
        const int64_t space =
            format.CharSpaceMode != 0 ? int64_t{format.CharSpace} : int64_t{format.CharSpace} * charWidth / 2048;
        return charWidth / 2 + space;
    }
    return format.CharCount > 0 ? width / format.CharCount : 0;
}

}  // namespace

void CConvAttrResolver::SetColumns(uint32_t setting) {
    columns_ = static_cast<int32_t>(std::min<uint32_t>(setting, kMostColumns - 1)) + 1;
}

int32_t CConvAttrResolver::ColumnGap() const {
    const CDocPageLayout* page = PageLayout();
    const auto sized = [this](const auto& layout) {
        return columns_ == 2 ? layout.Block2CharGap : columns_ == 3 ? layout.Block3CharGap : kUnsetColumnValue;
    };
    if (pageStyle_ != nullptr && sized(*pageStyle_) != kUnsetColumnValue) return sized(*pageStyle_);
    if (pageStyle_ == nullptr && page != nullptr && sized(*page) != kUnsetColumnValue) return sized(*page);
    if (pageStyle_ != nullptr && pageStyle_->ColumnGaps[0] != kUnsetColumnValue) return pageStyle_->ColumnGaps[0];
    return page != nullptr ? page->ColumnGaps[0] : 0;
}

int32_t CConvAttrResolver::ColumnWidth() const {
    if (columns_ < 2) return TextWidth();
    const int64_t width = TextWidth();
    const int64_t gaps = columns_ - 1;
    const int64_t gap = ColumnGap();
    int64_t column = (width - gap * gaps) / columns_;
    if (column < 0) column = (width - std::max<int64_t>(gap - 100, 0) * gaps) / columns_;
    if (column == 0) column = 1;
    return plat::SaturateInt32(std::max<int64_t>(column, 1));
}

int32_t CConvAttrResolver::LineWidth() const { return columns_ >= 2 ? ColumnWidth() : TextWidth(); }

int32_t CConvAttrResolver::PageCharWidth() const {
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    const int32_t ratio = HRatio(blank) != 0 ? HRatio(blank) : 100;
    return plat::SaturateInt32(int64_t{CharSize(blank)} * ratio / 100);
}

int32_t CConvAttrResolver::ComputedCharsPerLine() const {
    const int64_t columnWidth = ColumnWidth();
    const int64_t textWidth = std::max(TextWidth(), 1);
    const int64_t charWidth = PageCharWidth();
    // The paragraph style's pitch: its count over the text width, or its spacing.
    int64_t stylePitch = 0;
    if (const CTextLayoutStyle* style = ParaStyle(); style != nullptr) {
        if (style->LineLengthMode == 0 && style->LineLength > 0) {
            stylePitch = textWidth * 2 / style->LineLength;
        } else if (style->LineLengthMode != 0 && style->LineLengthMode != 0xFF && style->CharSpace != kUnsetColumnValue) {
            stylePitch = charWidth / 2 + (style->CharSpaceMode == 1 ? int64_t{style->CharSpace}
                                                                    : int64_t{style->CharSpace} * charWidth / 2048);
        }
    }
    int64_t pitch = 0;
    const CDocPageLayout* page = PageLayout();
    const auto setUp = [this](const auto& layout) {
        return columns_ == 2 ? layout.Block2CharPitch : columns_ == 3 ? layout.Block3CharPitch : kUnsetColumnValue;
    };
    int32_t columnPitch = kUnsetColumnValue;
    if (pageStyle_ != nullptr && setUp(*pageStyle_) != kUnsetColumnValue) {
        columnPitch = setUp(*pageStyle_);
    } else if (page != nullptr) {
        columnPitch = setUp(*page);
    }
    if (columnPitch != kUnsetColumnValue) {
        // The column set-up's own pitch, unless the style sets one.
        pitch = stylePitch > 0 ? stylePitch : int64_t{columnPitch} * charWidth / 2048 + charWidth / 2;
    } else if (stylePitch > 0) {
        pitch = stylePitch;
    } else if (pageStyle_ != nullptr && pageStyle_->Body.ColumnType != kUnsetColumnType) {
        pitch = FormatPitch(pageStyle_->Body, charWidth, textWidth);
    } else if (page != nullptr) {
        pitch = FormatPitch(page->Body, charWidth, textWidth);
    }
    if (pitch <= 0) return 1;
    return plat::SaturateInt32(std::max<int64_t>(columnWidth / pitch, 1));
}

int32_t CConvAttrResolver::CharsPerLine(int32_t charSize) const {
    if (const int64_t half = ParagraphHalfCharacters(); half > 0) return plat::SaturateInt32(half / 2);
    if (columns_ >= 2) return ComputedCharsPerLine();
    return plat::DivideOrZero(LineWidth(), CharPitch(charSize));
}

}  // namespace vlk
