/*
 * Finds the paragraph attributes in force by asking levels from the most specific to the most
 * general and returning the first set value together with the level that gave it. The full order
 * is paragraph data, paragraph style, area record, page style, document page layout. Single values
 * go through a table of readers, while a mode and its lengths are taken together from one level.
 * Line gap, line spacing, line space and line kind stop at the paragraph style and may give
 * nothing. Where the search goes on to the document layout, DocLayout must not be null, as it is
 * read unchecked; the other level pointers may be null.
 */
#include "control/areas/paragraph_cascade.h"

#include <array>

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
using unset_marker::kLong;
using unset_marker::kWord;

using ParaMaybe = std::optional<int32_t>;

// Only the marker means unset; 0 is a real value and ends the search.
ParaMaybe ByteUnlessUnset(uint8_t value) { return value == kByte ? ParaMaybe{} : ParaMaybe{value}; }
ParaMaybe LongUnlessUnset(int32_t value) { return value == kLong ? ParaMaybe{} : ParaMaybe{value}; }
// A two-bit switch: 0 unset, 1 off, 2 and 3 on.
ParaMaybe ParaSwitchValue(uint32_t word, uint32_t shift) {
    // Both on states collapse to 1, so callers see only 0, 1 or nothing.
    const uint32_t value = CParaAttrData::GetSwitch(word, shift);
    if (value == CParaAttrData::kSwitchUnset) {
        return std::nullopt;
    }
    return value == CParaAttrData::kSwitchOff ? 0 : 1;
}

// Where one attribute lies at each level. A level without the attribute has no reader.
struct ParaAttrFields {
    // Null for attributes that paragraph data does not carry, so it must be tested before the
    // call.
    ParaMaybe (*FromData)(const CParaAttrData&);
    // Called without a null test, as are the two readers below, so every table entry must supply
    // all three.
    ParaMaybe (*FromStyle)(const CTextLayoutStyle&);
    ParaMaybe (*FromFormat)(const CAreaFormat&);  // the area's format and the page style's body
    // Returns a plain value because nothing lies below the document: what is stored there is the
    // answer, even if it equals an unset marker.
    int32_t (*FromDoc)(const CDocPageLayout&);
};

// In the order of ParaAttr.
constexpr std::array<ParaAttrFields, 17> kParaAttrFields{{
    {[](const CParaAttrData& d) { return ByteUnlessUnset(d.Alignment); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.Alignment); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.AreaFlag44); },
     [](const CDocPageLayout& l) -> int32_t { return l.Body.AreaFlag44; }},
    {[](const CParaAttrData& d) { return ByteUnlessUnset(d.LineEndType); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.LineEndType); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.LineJustify); },
     [](const CDocPageLayout& l) -> int32_t { return l.Body.LineJustify; }},
    {[](const CParaAttrData& d) { return ParaSwitchValue(d.Switches1, CParaAttrData::kAreaFlag240Shift); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.StyleFlag268); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.AreaFlag240); },
     [](const CDocPageLayout& l) -> int32_t { return l.Body.AreaFlag240; }},
    {[](const CParaAttrData& d) { return d.AreaValue320 == 0 ? ParaMaybe{} : ParaMaybe{d.AreaValue320}; },
     [](const CTextLayoutStyle& s) { return LongUnlessUnset(s.AreaValue320); },
     [](const CAreaFormat& f) { return LongUnlessUnset(f.AreaValue320); },
     [](const CDocPageLayout& l) { return l.Body.AreaValue320; }},
    {[](const CParaAttrData& d) {
         // 0x8000 is the unset marker here, since 0 is a valid value. The cast restores the sign
         // of the 16-bit field: 0xFFF6 becomes -10. Without it negative values would come out as
         // large positive ones.
         return d.AreaValue324 == 0x8000 ? ParaMaybe{} : ParaMaybe{static_cast<int16_t>(d.AreaValue324)};
     },
     [](const CTextLayoutStyle& s) { return LongUnlessUnset(s.AreaValue324); },
     [](const CAreaFormat& f) { return LongUnlessUnset(f.AreaValue324); },
     [](const CDocPageLayout& l) { return l.Body.AreaValue324; }},
    {[](const CParaAttrData& d) { return ParaSwitchValue(d.Switches1, CParaAttrData::kAbhesionShift); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.Abhesion); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.Abhesion); },
     [](const CDocPageLayout& l) -> int32_t { return l.Body.Abhesion; }},
    {[](const CParaAttrData& d) { return ParaSwitchValue(d.Switches1, CParaAttrData::kHyphenationShift); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.Hyphenation); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.Hyphenation); },
     [](const CDocPageLayout& l) -> int32_t { return l.Body.Hyphenation; }},
    {nullptr, [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.Wordwrap); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.Wordwrap); },
     [](const CDocPageLayout& l) -> int32_t { return l.Body.Wordwrap; }},
    {nullptr, [](const CTextLayoutStyle& s) { return LongUnlessUnset(s.HyphenationMargin); },
     [](const CAreaFormat& f) { return LongUnlessUnset(f.HyphenationMargin); },
     [](const CDocPageLayout& l) { return l.Body.HyphenationMargin; }},
    {[](const CParaAttrData& d) { return ParaSwitchValue(d.Switches2, CParaAttrData::kForbiddenModeShift); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.ForbiddenMode); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.ForbiddenMode); },
     [](const CDocPageLayout& l) -> int32_t { return l.ForbiddenMode; }},
    {[](const CParaAttrData& d) { return ParaSwitchValue(d.Switches2, CParaAttrData::kHangingModeShift); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.HangingMode); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.HangingMode); },
     [](const CDocPageLayout& l) -> int32_t { return l.HangingMode; }},
    {[](const CParaAttrData& d) { return d.PackingMode == kWord ? ParaMaybe{} : ParaMaybe{d.PackingMode & 0xFF}; },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.PackingMode); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.PackingMode); },
     [](const CDocPageLayout& l) -> int32_t { return l.PackingMode; }},
    {[](const CParaAttrData& d) { return ByteUnlessUnset(d.ParenOverlapOff); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.AreaFlags347[0]); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.AreaFlags347[0]); },
     [](const CDocPageLayout& l) -> int32_t { return l.ParenOverlapOff; }},
    {[](const CParaAttrData& d) { return ByteUnlessUnset(d.AreaFlag348); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.AreaFlags347[1]); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.AreaFlags347[1]); },
     [](const CDocPageLayout& l) -> int32_t { return l.DocFlag4879; }},
    {[](const CParaAttrData& d) { return ByteUnlessUnset(d.AreaFlag349); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.AreaFlags347[2]); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.AreaFlags347[2]); },
     [](const CDocPageLayout& l) -> int32_t { return l.DocFlag4880; }},
    {[](const CParaAttrData& d) { return ByteUnlessUnset(d.AreaFlag350); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.AreaFlags347[3]); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.AreaFlags347[3]); },
     [](const CDocPageLayout& l) -> int32_t { return l.DocFlag4881; }},
    {[](const CParaAttrData& d) { return ByteUnlessUnset(d.AreaFlag351); },
     [](const CTextLayoutStyle& s) { return ByteUnlessUnset(s.AreaFlags347[4]); },
     [](const CAreaFormat& f) { return ByteUnlessUnset(f.AreaFlags347[4]); },
     [](const CDocPageLayout& l) -> int32_t { return l.DocFlag4882; }},
}};
// Checks only the size, which the array type fixes at 17. It cannot detect entries in the wrong
// order, and an entry left out at the end would become null readers, so a new attribute needs its
// row at the same position as its enumerator.
static_assert(kParaAttrFields.size() == static_cast<size_t>(ParaAttr::AreaFlag351) + 1);

// A mode pair of the levels below the paragraph style: the first level whose mode is set.
struct ParaModeLevel {
    // Source is kept with the mode so that the lengths belonging to it can be read from the same
    // level.
    int32_t Mode;
    AttrSource Source;
};
// ModeOf must be a generic callable, because the document body is a different type from the area
// format. Area record and page style are skipped when absent or when their mode is unset; the
// document's mode is taken as it stands, so a level is always found.
template <typename ModeOf>
ParaModeLevel FindParaModeLevel(const AreaLevels& levels, ModeOf modeOf) {
    if (levels.AreaRecord != nullptr && modeOf(*levels.AreaRecord) != kByte) {
        return {modeOf(*levels.AreaRecord), AttrSource::AreaRecord};
    }
    if (levels.PageStyle != nullptr && modeOf(levels.PageStyle->Body) != kByte) {
        return {modeOf(levels.PageStyle->Body), AttrSource::PageStyle};
    }
    return {modeOf(levels.DocLayout->Body), AttrSource::DocPageLayout};
}

// The format of a level found by FindParaModeLevel, read with a reader that takes either
// format type.
template <typename Read>
int32_t ReadFormatLevel(const AreaLevels& levels, AttrSource source, Read read) {
    // The pointers are followed without a test, which is sound only for a source that
    // FindParaModeLevel returned for the same levels.
    switch (source) {
        case AttrSource::AreaRecord: return read(*levels.AreaRecord);
        case AttrSource::PageStyle: return read(levels.PageStyle->Body);
        default: return read(levels.DocLayout->Body);
    }
}

// A blank character record counts as no record, so the search moves on to the next level.
bool CascadeHasCharRecord(const CTextAttrRecord* record) { return record != nullptr && !IsBlankTextRecord(*record); }

// The AreaFlag240 switch of a character record: 1 gives 0, 2 gives 1, 0 and 3 nothing.
ParaMaybe CharRecordFlag240(const CTextAttrRecord& record) {
    // This coding differs from ParaSwitchValue: there 3 means on, here 3 means nothing, so the two
    // readers cannot stand in for each other.
    const uint32_t value = record.GetSwitch(CTextAttrRecord::kAreaFlag240SwitchShift);
    if (value == 1 || value == 2) {
        return static_cast<int32_t>(value - 1);
    }
    return std::nullopt;
}

}  // namespace

// Walks the five levels for one table row. For example, if the data's alignment is unset and the
// paragraph style holds 2, the result is 2 with source ParaStyle, and the area record is not
// looked at.
Resolved<int32_t> ResolveParaAttr(const AreaLevels& levels, ParaAttr attr) {
    // The attribute's numeric value is the row index and has no range check, so it must be one of
    // the enumerators the table covers.
    const ParaAttrFields& fields = kParaAttrFields[static_cast<size_t>(attr)];
    if (fields.FromData != nullptr && levels.ParaData != nullptr) {
        // The condition tests whether a value is present, not whether it is nonzero. A switch that
        // is explicitly off gives 0 and must still override the levels below.
        if (const ParaMaybe value = fields.FromData(*levels.ParaData)) {
            return {*value, AttrSource::ParaData};
        }
    }
    if (levels.ParaStyle != nullptr) {
        if (const ParaMaybe value = fields.FromStyle(*levels.ParaStyle)) {
            return {*value, AttrSource::ParaStyle};
        }
    }
    if (levels.AreaRecord != nullptr) {
        if (const ParaMaybe value = fields.FromFormat(*levels.AreaRecord)) {
            return {*value, AttrSource::AreaRecord};
        }
    }
    if (levels.PageStyle != nullptr) {
        if (const ParaMaybe value = fields.FromFormat(levels.PageStyle->Body)) {
            return {*value, AttrSource::PageStyle};
        }
    }
    return {fields.FromDoc(*levels.DocLayout), AttrSource::DocPageLayout};
}

// Places the character levels ahead of the paragraph cascade: character record, character style,
// field records, then ResolveParaAttr. This is the only resolver here that reads those levels.
Resolved<int32_t> ResolveAreaFlag240(const AreaLevels& levels) {
    if (CascadeHasCharRecord(levels.CharRecord)) {
        // A record that is not blank may still leave this switch undecided, in which case the
        // search goes on to the character style.
        if (const ParaMaybe value = CharRecordFlag240(*levels.CharRecord)) {
            return {*value, AttrSource::CharRecord};
        }
    }
    if (levels.CharStyle != nullptr && levels.CharStyle->StyleFlag268 != kByte) {
        return {levels.CharStyle->StyleFlag268, AttrSource::CharStyle};
    }
    // Read from the back, so the last record with a decision wins: records giving 0 and then 1
    // yield 1. Blank and undecided records are passed over.
    for (auto field = levels.FieldRecords.rbegin(); field != levels.FieldRecords.rend(); ++field) {
        if (CascadeHasCharRecord(&*field)) {
            if (const ParaMaybe value = CharRecordFlag240(*field)) {
                return {*value, AttrSource::EnclosingField};
            }
        }
    }
    return ResolveParaAttr(levels, ParaAttr::AreaFlag240);
}

namespace {

// An indent that the level giving the group leaves at its unset marker counts as none.
Resolved<IndentSet> WithUnsetIndentsAsZero(Resolved<IndentSet> indents) {
    // The pointers refer to the by-value parameter, so the styles and records the values came from
    // stay unchanged. Mode is left out because it was already found set, or taken as it is from
    // the document.
    for (int32_t* value : {&indents.Value.HeadShiftBase, &indents.Value.EndShiftBase, &indents.Value.Head,
                           &indents.Value.End}) {
        // An unset member is not looked up at a lower level, since the group belongs to one level.
        // Left in place, the marker would be used as a huge or negative length.
        if (*value == kLong) *value = 0;
    }
    return indents;
}

// The mode alone decides which level supplies the indents. If the paragraph style's mode is set,
// its four lengths are used even when some are unset, and the area record's are ignored.
Resolved<IndentSet> ResolveIndentGroup(const AreaLevels& levels) {
    const CParaAttrData* data = levels.ParaData;
    if (data != nullptr) {
        if (const ParaMaybe mode = ParaSwitchValue(data->Switches1, CParaAttrData::kIndentShift)) {
            // The stored array holds head and end first and the two shift bases after them, while
            // IndentSet takes the shift bases first, hence the order 2, 3, 0, 1.
            return {{*mode, data->Indents[2], data->Indents[3], data->Indents[0], data->Indents[1]},
                    AttrSource::ParaData};
        }
    }
    const CTextLayoutStyle* style = levels.ParaStyle;
    if (style != nullptr && style->IndentMode != kByte) {
        // The style's mode is passed on as stored, while the data's was reduced to 0 or 1 by the
        // switch reader.
        return {{style->IndentMode, style->IndentHeadShiftBase, style->IndentEndShiftBase, style->IndentHead,
                 style->IndentEnd},
                AttrSource::ParaStyle};
    }
    // The generic lambda is needed because it is called with both the area format and the document
    // body.
    const ParaModeLevel level = FindParaModeLevel(levels, [](const auto& format) { return format.AreaFlag24; });
    const auto value = [&levels, &level](int index) {
        return ReadFormatLevel(levels, level.Source, [index](const auto& format) { return format.AreaValues28[index]; });
    };
    // The same reordering as for paragraph data. All four reads use the level that supplied the
    // mode, so mode and lengths cannot come from different levels.
    return {{level.Mode, value(2), value(3), value(0), value(1)}, level.Source};
}

}  // namespace

// Marker clean-up happens here once for every source, so callers can add the lengths without
// testing them.
Resolved<IndentSet> ResolveIndents(const AreaLevels& levels) { return WithUnsetIndentsAsZero(ResolveIndentGroup(levels)); }

int32_t IndentOf(const IndentSet& indents, IndentKind which) {
    switch (which) {
        case IndentKind::HeadShiftBase: return indents.HeadShiftBase;
        case IndentKind::EndShiftBase: return indents.EndShiftBase;
        case IndentKind::Head: return indents.Head;
        case IndentKind::End: return indents.End;
    }
    // Reached only for a value outside the enumerators. With no default case above, compilers can
    // warn when a new kind is not handled.
    return 0;
}

// One search serves both sides; the side only selects which pair of fields is read. For top, with
// the data's switch unset and the style holding mode 0 and value 500, the result is the pair 0,
// 500 from ParaStyle. The pair is not turned into a length here.
Resolved<SpacingPair> ResolveParaSpace(const AreaLevels& levels, ParaSpaceSide side) {
    const bool top = side == ParaSpaceSide::Top;
    const CParaAttrData* data = levels.ParaData;
    if (data != nullptr) {
        const uint32_t shift = top ? CParaAttrData::kTopSpaceShift : CParaAttrData::kBottomSpaceShift;
        if (const ParaMaybe mode = ParaSwitchValue(data->Switches1, shift)) {
            return {{*mode, top ? data->ParaTopSpace : data->ParaBottomSpace}, AttrSource::ParaData};
        }
    }
    const CTextLayoutStyle* style = levels.ParaStyle;
    if (style != nullptr) {
        // Mode and value must be chosen for the same side, or the value would be interpreted with
        // the other side's unit.
        const uint8_t mode = top ? style->ParaTopSpaceMode : style->ParaBottomSpaceMode;
        if (mode != kByte) {
            return {{mode, top ? style->ParaTopSpace : style->ParaBottomSpace}, AttrSource::ParaStyle};
        }
    }
    const ParaModeLevel level = FindParaModeLevel(
        levels, [top](const auto& format) { return top ? format.AreaFlag8 : format.AreaFlag9; });
    // Fields 8 and 12 go together for the top, 9 and 16 for the bottom; this selection has to
    // match the one made for the mode just above.
    const int32_t value = ReadFormatLevel(
        levels, level.Source, [top](const auto& format) { return top ? format.AreaValue12 : format.AreaValue16; });
    return {{level.Mode, value}, level.Source};
}

// The levels store percent and the result is per mille, so a stored 80 gives 800.
Resolved<int32_t> ResolveCharVRatio(const AreaLevels& levels) {
    constexpr int32_t kPercentToPerMille = 10;
    // Paragraph data marks an unset ratio with 0, whereas the styles and the area record use the
    // word marker. A 0 there would therefore count as set.
    if (levels.ParaData != nullptr && levels.ParaData->CharVRatio != 0) {
        return {levels.ParaData->CharVRatio * kPercentToPerMille, AttrSource::ParaData};
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->CharVRatio != kWord) {
        return {levels.ParaStyle->CharVRatio * kPercentToPerMille, AttrSource::ParaStyle};
    }
    if (levels.AreaRecord != nullptr && levels.AreaRecord->CharVRatio != kWord) {
        return {levels.AreaRecord->CharVRatio * kPercentToPerMille, AttrSource::AreaRecord};
    }
    if (levels.PageStyle != nullptr && levels.PageStyle->Body.CharVRatio != kWord) {
        return {levels.PageStyle->Body.CharVRatio * kPercentToPerMille, AttrSource::PageStyle};
    }
    return {levels.DocLayout->Body.CharVRatio * kPercentToPerMille, AttrSource::DocPageLayout};
}

// Looks only at the paragraph's own levels. An empty result means the paragraph asks for no gap of
// its own, and the caller has to take one from elsewhere.
std::optional<Resolved<SpacingPair>> ResolveParaLineGap(const AreaLevels& levels) {
    if (levels.ParaData != nullptr) {
        if (const ParaMaybe mode = ParaSwitchValue(levels.ParaData->Switches1, CParaAttrData::kLineGapShift)) {
            return Resolved<SpacingPair>{{*mode, levels.ParaData->LineGap}, AttrSource::ParaData};
        }
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->StyleFlag11 != kByte) {
        // Nonzero flags are reduced to 1 so that the pair has the same form as the one built from
        // paragraph data.
        return Resolved<SpacingPair>{{levels.ParaStyle->StyleFlag11 != 0 ? 1 : 0, levels.ParaStyle->StyleValue12},
                                     AttrSource::ParaStyle};
    }
    return std::nullopt;
}

// Type and value come from the same level, and the type is passed on unchanged. Only the byte
// marker means unset, so type 0 is returned as a real type rather than falling through to the
// style.
std::optional<Resolved<LineSpacing>> ResolveParaLineSpacing(const AreaLevels& levels) {
    if (levels.ParaData != nullptr && levels.ParaData->LineSpacingType != kByte) {
        return Resolved<LineSpacing>{{levels.ParaData->LineSpacingType, levels.ParaData->LineSpacing},
                                     AttrSource::ParaData};
    }
    if (levels.ParaStyle != nullptr && levels.ParaStyle->LineSpacingType != kByte) {
        return Resolved<LineSpacing>{{levels.ParaStyle->LineSpacingType, levels.ParaStyle->LineSpacing},
                                     AttrSource::ParaStyle};
    }
    return std::nullopt;
}

// Uses LineSpacing as a carrier: Type holds the line-space mode here, not one of the spacing types
// that LinePitchForSpacing understands.
std::optional<Resolved<LineSpacing>> ResolveParaLineSpace(const AreaLevels& levels) {
    // The data's line space is present with its line-spacing type.
    if (levels.ParaData != nullptr && levels.ParaData->LineSpacingType != kByte) {
        // The mode itself is not tested, so once the data has a spacing type, its line space hides
        // the style's whatever the mode holds.
        return Resolved<LineSpacing>{{levels.ParaData->LineSpaceMode, levels.ParaData->LineSpace},
                                     AttrSource::ParaData};
    }
    // The style has a separate flag for its line space, so this can be set while the style's line
    // spacing type is not, and the other way round.
    if (levels.ParaStyle != nullptr && levels.ParaStyle->StyleFlag232 != kByte) {
        return Resolved<LineSpacing>{{levels.ParaStyle->StyleFlag232, levels.ParaStyle->StyleValue236},
                                     AttrSource::ParaStyle};
    }
    return std::nullopt;
}

// Serves both line kinds with one search; the kind selects the switch in the data and the byte in
// the style. No source is reported, unlike the other resolvers.
std::optional<int32_t> ResolveParaLineKind(const AreaLevels& levels, ParaLineKind kind) {
    const bool chained = kind == ParaLineKind::Chained;
    if (levels.ParaData != nullptr) {
        const uint32_t shift = chained ? CParaAttrData::kChainedLineShift : CParaAttrData::kCommentLineShift;
        // An explicit off in the data returns 0, which differs from an empty result and keeps the
        // style from switching the line kind on.
        if (const ParaMaybe value = ParaSwitchValue(levels.ParaData->Switches1, shift)) {
            return value;
        }
    }
    if (levels.ParaStyle != nullptr) {
        // The style's byte is returned as stored, not reduced to 0 or 1, and its unset marker
        // gives an empty result.
        return ByteUnlessUnset(chained ? levels.ParaStyle->ChainedLine : levels.ParaStyle->CommentLine);
    }
    return std::nullopt;
}

}  // namespace vlk
