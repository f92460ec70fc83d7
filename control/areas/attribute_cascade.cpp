/*
 * Finds the value of a character or paragraph attribute by asking the levels of an area in turn,
 * stopping at the first that sets it, and reports that level with the value. The resolvers hold no
 * state: they read through the pointers of AreaLevels, where null means that the level is absent
 * and is passed over. Paragraph data marks some unset fields in its own way (a switch, or 0),
 * while styles and area formats use the unset_marker values. The search ends at the document page
 * layout, whose pointer is dereferenced without a null test.
 */
#include "control/areas/attribute_cascade.h"

#include <algorithm>

#include "control/areas/unset_markers.h"
#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {
namespace {

using unset_marker::kByte;
using unset_marker::kColor;
using unset_marker::kCount;
using unset_marker::kLong;
using unset_marker::kWord;

// The three levels below the paragraph style, whose formats share their field names: the
// area's own format, the body of the page style, the body of the document page layout.
template <typename T, typename Field>
Resolved<T> FromAreaLevels(const AreaLevels& levels, Field field, T unset) {
    // The field is converted to T before the comparison, so a narrower stored field and the marker
    // are compared in one type.
    if (levels.AreaRecord != nullptr && static_cast<T>(field(*levels.AreaRecord)) != unset) {
        return {static_cast<T>(field(*levels.AreaRecord)), AttrSource::AreaRecord};
    }
    if (levels.PageStyle != nullptr && static_cast<T>(field(levels.PageStyle->Body)) != unset) {
        return {static_cast<T>(field(levels.PageStyle->Body)), AttrSource::PageStyle};
    }
    // The document's value is returned untested, so a caller can receive the marker itself from
    // this level.
    return {static_cast<T>(field(levels.DocLayout->Body)), AttrSource::DocPageLayout};
}

bool HasCharRecord(const CTextAttrRecord* record) { return record != nullptr && !IsBlankTextRecord(*record); }

// Missing paragraph data gives kSwitchUnset, so a caller that has seen another value may read
// ParaData without a null test.
uint32_t ParaLineLengthSwitch(const AreaLevels& levels) {
    return levels.ParaData != nullptr
               ? CParaAttrData::GetSwitch(levels.ParaData->Switches1, CParaAttrData::kLineLengthShift)
               : CParaAttrData::kSwitchUnset;
}

// Copies count stops (cut to the capacity) of any stored width.
template <typename Position>
TabStops CopyTabStops(int32_t count, const uint8_t* kinds, const Position* positions, bool absolute) {
    TabStops stops;
    // A count of -2 gives 0 stops and a count above kMax gives kMax; both copies below use the cut
    // count.
    stops.Count = std::clamp(count, 0, TabStops::kMax);
    stops.Absolute = absolute;
    std::copy_n(kinds, stops.Count, stops.Kinds);
    std::copy_n(positions, stops.Count, stops.Positions);
    return stops;
}

}  // namespace

Resolved<uint32_t> ResolveCharColor(const AreaLevels& levels) {
    if (HasCharRecord(levels.CharRecord) && levels.CharRecord->CharColor != kColor) {
        return {levels.CharRecord->CharColor, AttrSource::CharRecord};
    }
    if (levels.CharStyle != nullptr && levels.CharStyle->CharColor != kColor) {
        return {levels.CharStyle->CharColor, AttrSource::CharStyle};
    }
    // FieldRecords runs from the outermost field to the innermost, so the reverse walk lets the
    // innermost field that has a colour win.
    for (auto field = levels.FieldRecords.rbegin(); field != levels.FieldRecords.rend(); ++field) {
        if (HasCharRecord(&*field) && field->CharColor != kColor) {
            return {field->CharColor, AttrSource::EnclosingField};
        }
    }
    if (levels.ParaData != nullptr && levels.ParaData->CharColor != kColor) {
        return {levels.ParaData->CharColor, AttrSource::ParaData};
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->CharColor != kColor) {
        return {levels.ParaStyle->CharColor, AttrSource::ParaStyle};
    }
    // The area's colour counts only while AreaRecordColours is set; otherwise the result is 0 even
    // if the record holds a colour.
    if (levels.AreaRecord != nullptr && levels.AreaRecordColours && levels.AreaRecord->CharColor != kColor) {
        return {levels.AreaRecord->CharColor, AttrSource::AreaRecord};
    }
    // The page style and the document give no colour of their own: the default, 0.
    return {0, AttrSource::DocPageLayout};
}

Resolved<int32_t> ResolvePitchMode(const AreaLevels& levels) {
    const uint32_t lineLength = ParaLineLengthSwitch(levels);
    if (lineLength != CParaAttrData::kSwitchUnset) {
        return {lineLength == CParaAttrData::kSwitchOff ? 0 : 1, AttrSource::ParaData};
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->LineLengthMode != kByte) {
        return {levels.ParaStyle->LineLengthMode != 0 ? 1 : 0, AttrSource::ParaStyle};
    }
    const Resolved<int32_t> type =
        FromAreaLevels<int32_t>(levels, [](const auto& format) { return format.ColumnType; }, kByte);
    // Only type 1 means pitch here, so types 0 and 2 both give 0, unlike the style's mode above,
    // where a 2 gives 1.
    return {type.Value == 1 ? 1 : 0, type.Source};
}

Resolved<int32_t> ResolveCharsPerLine(const AreaLevels& levels) {
    // LineValue has two meanings: with the switch off it is the character count read here, with
    // the switch on it is the spacing that ResolveParaCharSpace reads. A paragraph with the switch
    // on therefore gets its count from the style or the area levels.
    if (ParaLineLengthSwitch(levels) == CParaAttrData::kSwitchOff) {
        return {levels.ParaData->LineValue, AttrSource::ParaData};
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->LineLengthMode == 0 &&
        levels.ParaStyle->LineLength != kCount) {
        return {levels.ParaStyle->LineLength, AttrSource::ParaStyle};
    }
    return FromAreaLevels<int32_t>(levels, [](const auto& format) { return format.CharCount; }, kCount);
}

std::optional<Resolved<SpacingPair>> ResolveParaCharSpace(const AreaLevels& levels) {
    // This test must fail for kSwitchUnset, which also stands for missing paragraph data, because
    // ParaData is read next without a null test.
    if (ParaLineLengthSwitch(levels) >= CParaAttrData::kSwitchOn) {
        const bool absolute = (levels.ParaData->Switches1 & CParaAttrData::kSpacingAbsoluteBit) != 0;
        return Resolved<SpacingPair>{{absolute ? 1 : 0, levels.ParaData->LineValue}, AttrSource::ParaData};
    }
    const CTextLayoutStyle* style = levels.ParaStyle;
    if (style != nullptr && style->CharSpaceMode != kByte && style->CharSpace != kLong) {
        return Resolved<SpacingPair>{{style->CharSpaceMode != 0 ? 1 : 0, style->CharSpace}, AttrSource::ParaStyle};
    }
    return std::nullopt;
}

Resolved<int32_t> ResolveCharSize(const AreaLevels& levels) {
    // In paragraph data 0 means that no size is given, while the style and the area levels use
    // kLong for that.
    if (levels.ParaData != nullptr && levels.ParaData->CharSize != 0) {
        return {levels.ParaData->CharSize, AttrSource::ParaData};
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->CharSize != kLong) {
        return {levels.ParaStyle->CharSize, AttrSource::ParaStyle};
    }
    return FromAreaLevels<int32_t>(levels, [](const auto& format) { return format.CharSize; }, kLong);
}

Resolved<int32_t> ResolveCharHRatio(const AreaLevels& levels) {
    constexpr int32_t kPercentToPerMille = 10;
    if (levels.ParaData != nullptr && levels.ParaData->CharHRatio != 0) {
        return {levels.ParaData->CharHRatio * kPercentToPerMille, AttrSource::ParaData};
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->CharHRatio != kWord) {
        return {levels.ParaStyle->CharHRatio * kPercentToPerMille, AttrSource::ParaStyle};
    }
    // The marker is tested on the stored percentage and the scaling follows, so 100 becomes 1000;
    // scaling first would hide the marker.
    const Resolved<int32_t> ratio =
        FromAreaLevels<int32_t>(levels, [](const auto& format) { return format.CharHRatio; }, kWord);
    return {ratio.Value * kPercentToPerMille, ratio.Source};
}

Resolved<TabStops> ResolveTabStops(const AreaLevels& levels) {
    const CParaAttrData* data = levels.ParaData;
    const uint32_t tabSwitch =
        data != nullptr ? CParaAttrData::GetSwitch(data->Switches1, CParaAttrData::kTabShift) : CParaAttrData::kSwitchUnset;
    // A set switch ends the search even when TabCount is 0, so a paragraph can replace the style's
    // stops with none.
    if (tabSwitch != CParaAttrData::kSwitchUnset) {
        return {CopyTabStops(data->TabCount, data->TabKinds, data->TabPositions, tabSwitch >= CParaAttrData::kSwitchOn),
                AttrSource::ParaData};
    }
    const CTextLayoutStyle* style = levels.ParaStyle;
    if (style != nullptr && style->TabPosMode != kByte) {
        return {CopyTabStops(style->TabCount, style->TabKinds, style->TabPositions, style->TabPosMode == 1),
                AttrSource::ParaStyle};
    }
    const auto& body = levels.DocLayout->Body;
    return {CopyTabStops(body.TabCount, body.TabKinds, body.TabPositions, body.TabPosMode == 1),
            AttrSource::DocPageLayout};
}

// The unit decides the level, and the width is then read from that same level so that the pair
// belongs together. If the area leaves TabUnit unset and the page style sets it to 0, the result
// is 0 with the page style's TabWidth, whatever width the area holds.
Resolved<SpacingPair> ResolveTabWidth(const AreaLevels& levels) {
    const Resolved<int32_t> unit =
        FromAreaLevels<int32_t>(levels, [](const auto& format) { return format.TabUnit; }, kByte);
    const auto widthOf = [&levels](AttrSource source) {
        switch (source) {
            case AttrSource::AreaRecord: return levels.AreaRecord->TabWidth;
            case AttrSource::PageStyle: return levels.PageStyle->Body.TabWidth;
            default: return levels.DocLayout->Body.TabWidth;
        }
    };
    return {{unit.Value != 0 ? 1 : 0, widthOf(unit.Source)}, unit.Source};
}

}  // namespace vlk
