#pragma once
// The five section kinds that carry a text format: paragraph, tab positions, tab kinds,
// character and layout rules, with the wide paragraph and tab-position forms of format version
// 6. One layout per kind serves every record that holds a text format: the text-layout style,
// the area format (footnote area, page body, frame text), the format inside a header/footer
// record and, for the paragraph and tab sections, the body of the document page layout. Only
// the paragraph section and two flags name other fields in a text-layout style.
//
// The tags under which a record kind writes these sections are in attr_record_codec.

#include <cstdint>

#include "control/styles/area_format.h"
#include "control/styles/section_layout.h"
#include "control/styles/text_layout_style.h"

namespace vlk::attr_codec {

namespace text_format_layouts {

using namespace layout_build;

// Indents and the tab width take 4 bytes in the wide form, 2 otherwise.
template <class Format>
constexpr SectionLayout AreaParagraph(bool wide) {
    const uint8_t lengthWidth = wide ? 4 : 2;
    constexpr Widening s = Widening::kSigned;
    return Layout({
        Presence({Wire(VLK_SECTION_PLACE(Format, LineSpaceMode), 1), Wire(VLK_SECTION_PLACE(Format, LineSpace), 2, s),
                  Wire(VLK_SECTION_PLACE(Format, AreaFlag8), 1), Wire(VLK_SECTION_PLACE(Format, AreaValue12), 2, s),
                  Wire(VLK_SECTION_PLACE(Format, AreaFlag9), 1), Wire(VLK_SECTION_PLACE(Format, AreaValue16), 2, s),
                  Wire(VLK_SECTION_PLACE(Format, ColumnType), 1), Wire(VLK_SECTION_PLACE(Format, CharCount), 2)}),
        Presence({Wire(VLK_SECTION_PLACE(Format, AreaFlag24), 1),
                  Wire(VLK_SECTION_PLACE(Format, AreaValues28[2]), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Format, AreaValues28[3]), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Format, AreaValues28[0]), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Format, AreaValues28[1]), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Format, AreaFlag44), 1), Wire(VLK_SECTION_PLACE(Format, LineJustify), 1),
                  Wire(VLK_SECTION_PLACE(Format, TabCount), 1)}),
        Presence({Wire(VLK_SECTION_PLACE(Format, TabPosMode), 1), Wire(VLK_SECTION_PLACE(Format, TabUnit), 1),
                  Wire(VLK_SECTION_PLACE(Format, TabWidth), lengthWidth)}),
    });
}

constexpr SectionLayout TextStyleParagraph(bool wide) {
    using Style = CTextLayoutStyle;
    const uint8_t lengthWidth = wide ? 4 : 2;
    constexpr Widening s = Widening::kSigned;
    return Layout({
        Presence({Wire(VLK_SECTION_PLACE(Style, StyleFlag11), 1), Wire(VLK_SECTION_PLACE(Style, StyleValue12), 2, s),
                  Wire(VLK_SECTION_PLACE(Style, ParaTopSpaceMode), 1),
                  Wire(VLK_SECTION_PLACE(Style, ParaTopSpace), 2, s),
                  Wire(VLK_SECTION_PLACE(Style, ParaBottomSpaceMode), 1),
                  Wire(VLK_SECTION_PLACE(Style, ParaBottomSpace), 2, s),
                  Wire(VLK_SECTION_PLACE(Style, LineLengthMode), 1), Wire(VLK_SECTION_PLACE(Style, LineLength), 2)}),
        Presence({Wire(VLK_SECTION_PLACE(Style, IndentMode), 1),
                  Wire(VLK_SECTION_PLACE(Style, IndentHeadShiftBase), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Style, IndentEndShiftBase), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Style, IndentHead), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Style, IndentEnd), lengthWidth, s),
                  Wire(VLK_SECTION_PLACE(Style, Alignment), 1), Wire(VLK_SECTION_PLACE(Style, LineJustify), 1),
                  Wire(VLK_SECTION_PLACE(Style, TabCount), 1)}),
        Presence({Wire(VLK_SECTION_PLACE(Style, TabPosMode), 1), Wire(VLK_SECTION_PLACE(Style, TabUnit), 1),
                  Wire(VLK_SECTION_PLACE(Style, TabWidth), lengthWidth)}),
    });
}

// The first flag of the character section and the byte that keeps the line-end flag of the
// layout-rule section.
template <class Format>
inline constexpr RecordField kCharacterFlag0 = VLK_SECTION_PLACE(Format, AreaFlag240);
template <>
inline constexpr RecordField kCharacterFlag0<CTextLayoutStyle> = VLK_SECTION_PLACE(CTextLayoutStyle, StyleFlag268);
template <class Format>
inline constexpr RecordField kLineEndFlag = VLK_SECTION_PLACE(Format, AreaFlag45);
template <>
inline constexpr RecordField kLineEndFlag<CTextLayoutStyle> = VLK_SECTION_PLACE(CTextLayoutStyle, LineEndType);

// The document form (the document page layout's own character section) puts the flag pair
// after the first presence byte, widens CharSpace unsigned, converts BaseShift for record
// variant 1 and always reads Pattern in 2 bytes.
template <class Format>
constexpr SectionLayout Character(bool documentForm) {
    constexpr Widening s = Widening::kSigned;
    constexpr Widening u = Widening::kUnsigned;
    const SectionGroup flags = FlagPair({Flag(kCharacterFlag0<Format>), Flag(VLK_SECTION_PLACE(Format, Reverse))});
    const SectionGroup sizeAndFonts = Presence({
        Wire(VLK_SECTION_PLACE(Format, CharSize), 4),
        Wire(VLK_SECTION_PLACE(Format, FontIds[0]), 2),
        Wire(VLK_SECTION_PLACE(Format, FontIds[1]), 2),
        Wire(VLK_SECTION_PLACE(Format, FontIds[2]), 2),
        Wire(VLK_SECTION_PLACE(Format, FontIds[3]), 2),
        Wire(VLK_SECTION_PLACE(Format, BaseShiftMode), 1),
        documentForm ? Special(VLK_SECTION_PLACE(Format, BaseShift), 2, WireRule::kBaseShiftTenths,
                               VLK_SECTION_PLACE(Format, BaseShiftMode))
                     : Wire(VLK_SECTION_PLACE(Format, BaseShift), 2),
        Wire(VLK_SECTION_PLACE(Format, BasePosition), 1),
    });
    const SectionGroup spacing = Presence({
        Wire(VLK_SECTION_PLACE(Format, CharSpaceMode), 1),
        Wire(VLK_SECTION_PLACE(Format, CharSpace), 2, documentForm ? u : s),
        Wire(VLK_SECTION_PLACE(Format, CharHRatio), 2),
        Wire(VLK_SECTION_PLACE(Format, CharVRatio), 2),
        Wire(VLK_SECTION_PLACE(Format, SlantHAngle), 2),
        Wire(VLK_SECTION_PLACE(Format, SlantVAngle), 2),
        Wire(VLK_SECTION_PLACE(Format, BoldEdge), 2),
        Wire(VLK_SECTION_PLACE(Format, OpenFaceEdge), 2),
    });
    const SectionGroup effects = Presence({
        Wire(VLK_SECTION_PLACE(Format, OpenFacePattern), 4),
        Wire(VLK_SECTION_PLACE(Format, RotateAngle), 2),
        Wire(VLK_SECTION_PLACE(Format, Shadow), 2),
        Wire(VLK_SECTION_PLACE(Format, ShadowColor), 4),
        Wire(VLK_SECTION_PLACE(Format, CharColor), 4),
        Wire(VLK_SECTION_PLACE(Format, UpperLine), 1),
        Wire(VLK_SECTION_PLACE(Format, UpperLineValue), 2),
        Wire(VLK_SECTION_PLACE(Format, UnderLine), 1),
    });
    const SectionGroup decorations = Presence({
        Wire(VLK_SECTION_PLACE(Format, UnderLineValue), 2),
        Wire(VLK_SECTION_PLACE(Format, StrikeThrough), 1),
        Wire(VLK_SECTION_PLACE(Format, StrikeThroughValue), 2),
        Wire(VLK_SECTION_PLACE(Format, CharBorder), 1),
        Wire(VLK_SECTION_PLACE(Format, CharBorderValue), 2),
        documentForm ? Wire(VLK_SECTION_PLACE(Format, Pattern), 2)
                     : Special(VLK_SECTION_PLACE(Format, Pattern), 2, WireRule::kPattern),
        Wire(VLK_SECTION_PLACE(Format, PatternValue), 4),
        Wire(VLK_SECTION_PLACE(Format, DecoColor), 4),
    });
    return documentForm ? Layout({sizeAndFonts, flags, spacing, effects, decorations})
                        : Layout({flags, sizeAndFonts, spacing, effects, decorations});
}

// The line-justify flag is decoded into the line-end byte; the word-wrap flag travels but is
// decoded from its own presence bit, which also sets LineBreakFlag.
template <class Format>
constexpr SectionLayout LayoutRule() {
    constexpr WireRule flag = WireRule::kFlag;
    return Layout({
        FlagPair({Flag(VLK_SECTION_PLACE(Format, LineJustify), flag, kLineEndFlag<Format>),
                  Flag(VLK_SECTION_PLACE(Format, Wordwrap), WireRule::kFlagEncodeOnly),
                  Flag(VLK_SECTION_PLACE(Format, ParenOverlap))}),
        FlagPair({Flag(VLK_SECTION_PLACE(Format, Hyphenation)), Flag(VLK_SECTION_PLACE(Format, Abhesion)),
                  Flag(VLK_SECTION_PLACE(Format, AreaFlag340)), Flag(VLK_SECTION_PLACE(Format, JESpace)),
                  Flag(VLK_SECTION_PLACE(Format, AreaFlag342))}),
        FlagPair({Flag(VLK_SECTION_PLACE(Format, ForbiddenMode), WireRule::kFlagKeep),
                  Flag(VLK_SECTION_PLACE(Format, HangingMode))}),
        Presence({Wire(VLK_SECTION_PLACE(Format, AreaValue324), 2), Wire(VLK_SECTION_PLACE(Format, AreaValue320), 2),
                  Wire(VLK_SECTION_PLACE(Format, HyphenationMargin), 2),
                  Special(VLK_SECTION_PLACE(Format, Wordwrap), 1, WireRule::kMirrored,
                          VLK_SECTION_PLACE(Format, LineBreakFlag)),
                  Wire(VLK_SECTION_PLACE(Format, PackingMode), 1), Wire(VLK_SECTION_PLACE(Format, AreaFlags347[4]), 1),
                  Wire(VLK_SECTION_PLACE(Format, AreaFlags347[3]), 1),
                  Wire(VLK_SECTION_PLACE(Format, AreaFlags347[0]), 1)}),
        Presence(
            {Wire(VLK_SECTION_PLACE(Format, AreaFlags347[1]), 1), Wire(VLK_SECTION_PLACE(Format, AreaFlags347[2]), 1)}),
    });
}

template <class Format>
inline constexpr SectionLayout kParagraph = AreaParagraph<Format>(false);
template <>
inline constexpr SectionLayout kParagraph<CTextLayoutStyle> = TextStyleParagraph(false);
template <class Format>
inline constexpr SectionLayout kWideParagraph = AreaParagraph<Format>(true);
template <>
inline constexpr SectionLayout kWideParagraph<CTextLayoutStyle> = TextStyleParagraph(true);
template <class Format>
inline constexpr SectionLayout kCharacter = Character<Format>(false);
template <class Format>
inline constexpr SectionLayout kLayoutRule = LayoutRule<Format>();

template <class Format>
constexpr SectionShape TabList(SectionForm form, RecordField list, uint8_t entryWidth) {
    return SectionShape{
        form,       nullptr, list, VLK_SECTION_PLACE(Format, TabCount), VLK_SECTION_PLACE(Format, TabPosMode),
        entryWidth, false};
}

}  // namespace text_format_layouts

// The section kinds of a text format, as shapes for AppendSection and ApplySection. The body
// format of the document page layout has the paragraph and tab sections only.
template <class Format>
inline constexpr SectionShape kParagraphShape{SectionForm::kFields, &text_format_layouts::kParagraph<Format>};
template <class Format>
inline constexpr SectionShape kWideParagraphShape{SectionForm::kFields, &text_format_layouts::kWideParagraph<Format>};
template <class Format>
inline constexpr SectionShape kTabPositionsShape =
    text_format_layouts::TabList<Format>(SectionForm::kTabPositions, VLK_SECTION_PLACE(Format, TabPositions), 2);
template <class Format>
inline constexpr SectionShape kWideTabPositionsShape =
    text_format_layouts::TabList<Format>(SectionForm::kTabPositions, VLK_SECTION_PLACE(Format, TabPositions), 4);
template <class Format>
inline constexpr SectionShape kTabKindsShape = text_format_layouts::TabList<Format>(SectionForm::kTabKinds,
                                                                                    VLK_SECTION_PLACE(Format, TabKinds),
                                                                                    1);
template <class Format>
inline constexpr SectionShape kCharacterShape{SectionForm::kFields, &text_format_layouts::kCharacter<Format>};
template <class Format>
inline constexpr SectionShape kLayoutRuleShape{SectionForm::kFields, &text_format_layouts::kLayoutRule<Format>};

}  // namespace vlk::attr_codec
