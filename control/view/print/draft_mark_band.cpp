#include "control/view/print/draft_mark_band.h"

#include <algorithm>

#include "control/view/print/draft_column_labels.h"
#include "platform/text/char_width_class.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The names of the marks that show a fixed one.
struct FixedLabel {
    int32_t kind;
    std::u16string_view label;
};
constexpr FixedLabel kFixedLabels[] = {
    {region_mark::kColumnsEnd, u" 段組解除 "},      {region_mark::kContentsStart, u" 目次開始 "},
    {region_mark::kContentsEnd, u" 目次終了 "},     {region_mark::kIndexStart, u" 索引開始 "},
    {region_mark::kIndexEnd, u" 索引終了 "},        {region_mark::kOverlayStart, u" ｵｰﾊﾞｰﾚｲ開始 "},
    {region_mark::kOverlayEnd, u" ｵｰﾊﾞｰﾚｲ終了 "},   {region_mark::kSummaryStart, u" 要約文開始 "},
    {region_mark::kSummaryEnd, u" 要約文終了 "},
};
constexpr std::u16string_view kColumnsStartText = u"段組開始 ";
constexpr std::u16string_view kStyleText = u" ｽﾀｲﾙ ";
constexpr std::u16string_view kSubDocumentText = u" 子文書 ";
constexpr std::u16string_view kStartText = u" 開始 ";
constexpr std::u16string_view kEndText = u" 解除 ";
// From ten columns on the number takes three places.
constexpr int32_t kWideColumnCount = 9;
// The name's glyphs leave this much of the line's height free, half above and half below.
constexpr int32_t kLabelMargin = 50;

std::u16string SubDocumentLabel(int32_t kind, const MarkLabelNames& names) {
    std::u16string label(kSubDocumentText);
    if (names.groupingFile) label += *names.groupingFile + u" ";
    if (kind == region_mark::kSubDocument) return label;
    // The start or end text begins with a space: it takes the place of the last one.
    label.pop_back();
    label += kind == region_mark::kSubDocumentStart ? kStartText : kEndText;
    return label;
}

}  // namespace

std::optional<std::u16string> MarkLabel(int32_t kind, int32_t value, const MarkLabelNames& names) {
    std::u16string label;
    switch (kind) {
        case region_mark::kColumnsStart:
            label = FormatNumberField(int64_t{value} + 1, value >= kWideColumnCount ? 3 : 2, false);
            label += kColumnsStartText;
            break;
        case region_mark::kPageStyle:
            label = kStyleText;
            if (value != 0) {
                label += names.pageStyle.value_or(u"");
                label += kStartText;
            } else {
                label += kEndText;
            }
            break;
        case region_mark::kSubDocumentStart:
        case region_mark::kSubDocumentEnd:
        case region_mark::kSubDocument: label = SubDocumentLabel(kind, names); break;
        default: {
            const auto* fixed = std::find_if(std::begin(kFixedLabels), std::end(kFixedLabels),
                                             [kind](const FixedLabel& entry) { return entry.kind == kind; });
            if (fixed == std::end(kFixedLabels)) return std::nullopt;
            label = fixed->label;
        }
    }
    if (label.size() > kMarkLabelCapacity) label.resize(kMarkLabelCapacity);
    return label;
}

MarkLabelPlace PlaceMarkLabel(std::u16string_view label, int32_t lineTop, int32_t lineHeight, int32_t bandWidth) {
    MarkLabelPlace place;
    place.glyphHeight = std::max(plat::SaturateInt32(int64_t{lineHeight} - kLabelMargin), 0);
    place.top = plat::SaturateInt32(int64_t{lineTop} + kLabelMargin / 2);
    for (const char16_t code : label) place.halfWidthPlaces += plat::IsFullWidthCode(code) ? 2 : 1;
    const int64_t width = int64_t{place.glyphHeight} * place.halfWidthPlaces / 2;
    place.left = plat::SaturateInt32((int64_t{bandWidth} - width) / 2);
    return place;
}

}  // namespace vlk
