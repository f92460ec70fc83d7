/*
 * Describes, as compile-time tables, how the record-specific sections are laid out: which fields
 * belong to a section, in what order, at what width and under which special rule. The first
 * namespace builds a field layout for each section, in groups. The second wraps the layouts as
 * shapes, adding what a plain field list cannot say, such as a list that follows the fields or a
 * string in place of fields. AppendSection and ApplySection take the same shapes, so writing and
 * reading share one description. Changing an order, a width or a rule here therefore changes the
 * stored form, and records already written would decode differently.
 */
#pragma once
// The sections that belong to one record kind only: the paper, page-frame, auto-expand and
// page-unit sections of a page-layout style, the header/footer section of each decoration
// record, the style-kind, style-unit and rank sections of a text-layout style, and the own
// sections of the document page layout (paper, frame, character, layout rules, the two
// forbidden-character strings and the second stop table).

#include <cstdint>

#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/section_layout.h"
#include "control/styles/text_format_sections.h"
#include "control/styles/text_layout_style.h"

namespace vlk::attr_codec {

namespace style_record_layouts {

using namespace layout_build;

// Asked for by the character pitches only; the gaps beside them take the default widening. A pitch
// of -5 kept in two bytes is 0xFFFB, and without sign extension it would come back as 65531.
constexpr Widening kSigned = Widening::kSigned;

// Page-layout style.

using Page = CPageLayoutStyle;

// Paper sizes take four bytes, where the margins of the page frame take two. The document's own
// paper section opens with the same five fields at the same widths but continues differently, so
// the two layouts cannot stand in for each other.
inline constexpr SectionLayout kPaper = Layout({
    Presence({Wire(VLK_SECTION_PLACE(Page, PaperKind), 2), Wire(VLK_SECTION_PLACE(Page, PaperWidth), 4),
              Wire(VLK_SECTION_PLACE(Page, PaperHeight), 4), Wire(VLK_SECTION_PLACE(Page, PageFlag16), 1),
              Wire(VLK_SECTION_PLACE(Page, PageFlag17), 1), Wire(VLK_SECTION_PLACE(Page, PrintSetup.bytes), 1)}),
});

// The first two groups are full with eight fields each, and no Presence group in these tables
// lists more than eight. A further field therefore belongs in the last group, which has six. The
// gaps and pitches there go through the kUnsetAsFFFF rule, because an unset value needs a two-byte
// form of its own.
inline constexpr SectionLayout kPageFrame = Layout({
    Presence({Wire(VLK_SECTION_PLACE(Page, PageValue20), 2), Wire(VLK_SECTION_PLACE(Page, PageValue24), 2),
              Wire(VLK_SECTION_PLACE(Page, TopMargin), 2), Wire(VLK_SECTION_PLACE(Page, BottomMargin), 2),
              Wire(VLK_SECTION_PLACE(Page, LeftMargin), 2), Wire(VLK_SECTION_PLACE(Page, RightMargin), 2),
              Wire(VLK_SECTION_PLACE(Page, CenterMargin), 2), Wire(VLK_SECTION_PLACE(Page, DoublePrint), 1)}),
    Presence({Wire(VLK_SECTION_PLACE(Page, PageFlag48), 1), Wire(VLK_SECTION_PLACE(Page, BlockFlag3844), 1),
              Wire(VLK_SECTION_PLACE(Page, TextFlow), 1), Wire(VLK_SECTION_PLACE(Page, StartPage), 1),
              Wire(VLK_SECTION_PLACE(Page, ColumnGaps), 2), Wire(VLK_SECTION_PLACE(Page, BlockColumnLine), 1),
              Wire(VLK_SECTION_PLACE(Page, BlockValue3836), 4), Wire(VLK_SECTION_PLACE(Page, BlockValue3840), 2)}),
    Presence({Special(VLK_SECTION_PLACE(Page, Block2CharGap), 2, WireRule::kUnsetAsFFFF),
              Special(VLK_SECTION_PLACE(Page, Block2CharPitch), 2, WireRule::kUnsetAsFFFF, {}, kSigned),
              Special(VLK_SECTION_PLACE(Page, Block3CharGap), 2, WireRule::kUnsetAsFFFF),
              Special(VLK_SECTION_PLACE(Page, Block3CharPitch), 2, WireRule::kUnsetAsFFFF, {}, kSigned),
              Wire(VLK_SECTION_PLACE(Page, BlockValue3848), 2), Wire(VLK_SECTION_PLACE(Page, BlockValue3852), 2)}),
});

// The document stores the same two fields at the head of its second stop section instead, so a
// change to their widths has to be made in both places.
inline constexpr SectionLayout kAutoExpand = Layout({
    Presence({Wire(VLK_SECTION_PLACE(Page, AutoExpand), 1), Wire(VLK_SECTION_PLACE(Page, LineCount), 2)}),
});

// SpreadPrint is a flag judged against the reference record here, while the document stores it as
// a plain one-byte field in kDocFrame. The units take one byte each.
inline constexpr SectionLayout kPageUnit = Layout({
    FlagPair({Flag(VLK_SECTION_PLACE(Page, SpreadPrint), WireRule::kFlagAgainstReference)}),
    Presence({Wire(VLK_SECTION_PLACE(Page, DisplayUnit0), 1), Wire(VLK_SECTION_PLACE(Page, MarginUnit), 1),
              Wire(VLK_SECTION_PLACE(Page, CharSizeUnit), 1), Wire(VLK_SECTION_PLACE(Page, DisplayUnit3), 1),
              Wire(VLK_SECTION_PLACE(Page, InterCharUnit), 1)}),
});

// Header/footer record.

using Decoration = CHeaderFooterRecord;

// Both format flags use kFlagAlways, and the matching shape sets alwaysWritten. The two belong
// together: the section is there for each decoration record even when none of its fields would
// call for it.
inline constexpr SectionLayout kHeaderFooter = Layout({
    FlagPair({Flag(VLK_SECTION_PLACE(Decoration, Format.DecoFlag21), WireRule::kFlagAlways),
              Flag(VLK_SECTION_PLACE(Decoration, Format.DecoFlag22), WireRule::kFlagAlways)}),
    Presence({Wire(VLK_SECTION_PLACE(Decoration, Visible), 1), Wire(VLK_SECTION_PLACE(Decoration, Position), 1),
              Wire(VLK_SECTION_PLACE(Decoration, DecoFlag9), 1), Wire(VLK_SECTION_PLACE(Decoration, Margin), 2),
              Wire(VLK_SECTION_PLACE(Decoration, DecoValue16), 2),
              Wire(VLK_SECTION_PLACE(Decoration, Format.DecoFlag20), 1)}),
});

// Text-layout style.

using Style = CTextLayoutStyle;

// A kTypeWithValue entry covers two fields in one item: the type is the entry's own field and the
// value is the companion named last. LineSpacing and StyleValue236 therefore have no entry of
// their own, and adding one would store them twice.
inline constexpr SectionLayout kStyleKind = Layout({
    FlagPair({Flag(VLK_SECTION_PLACE(Style, CharAdjustment)), Flag(VLK_SECTION_PLACE(Style, ProhibitDivide)),
              Flag(VLK_SECTION_PLACE(Style, StyleFlag272)), Flag(VLK_SECTION_PLACE(Style, CommentLine))}),
    Presence({Wire(VLK_SECTION_PLACE(Style, Kind), 1),
              Special(VLK_SECTION_PLACE(Style, LineSpacingType), 2, WireRule::kTypeWithValue,
                      VLK_SECTION_PLACE(Style, LineSpacing)),
              Special(VLK_SECTION_PLACE(Style, StyleFlag232), 2, WireRule::kTypeWithValue,
                      VLK_SECTION_PLACE(Style, StyleValue236)),
              Special(VLK_SECTION_PLACE(Style, ChainedLine), 1, WireRule::kSetUnless255),
              Special(VLK_SECTION_PLACE(Style, AsideDot), 1, WireRule::kSetUnless255)}),
});

// StyleWord2 and the seven unit codes fill the first group with eight fields, which is why
// ContentLine sits in a second group by itself.
inline constexpr SectionLayout kStyleUnit = Layout({
    Presence({Wire(VLK_SECTION_PLACE(Style, StyleWord2), 2), Wire(VLK_SECTION_PLACE(Style, CharSizeUnit), 1),
              Wire(VLK_SECTION_PLACE(Style, CharSpaceUnit), 1), Wire(VLK_SECTION_PLACE(Style, BaseShiftUnit), 1),
              Wire(VLK_SECTION_PLACE(Style, IndentUnit), 1), Wire(VLK_SECTION_PLACE(Style, LineSpacingUnit), 1),
              Wire(VLK_SECTION_PLACE(Style, ParaSpaceUnit), 1), Wire(VLK_SECTION_PLACE(Style, TabUnitCode), 1)}),
    Presence({Wire(VLK_SECTION_PLACE(Style, ContentLine), 1)}),
});

inline constexpr SectionLayout kRank = Layout({Presence({Wire(VLK_SECTION_PLACE(Style, RankLevel), 1)})});

// Document page layout.

using Doc = CDocPageLayout;

// These six flags form a single packed item of kDocPaper and so share one entry in its group. Only
// the position in the array tells them apart: swapping two lines would swap their meaning in
// stored records.
inline constexpr RecordField kDocPrintFlags[] = {
    VLK_SECTION_PLACE(Doc, ColorPrint), VLK_SECTION_PLACE(Doc, LockPrint),        VLK_SECTION_PLACE(Doc, SimplePrint),
    VLK_SECTION_PLACE(Doc, FootNote),   VLK_SECTION_PLACE(Doc, SpreadPrintStyle), VLK_SECTION_PLACE(Doc, PrintFlag64),
};

// The packed print flags count as one of the eight entries of the first group, so that group is
// full; the last print fields follow in a second one with room left.
inline constexpr SectionLayout kDocPaper = Layout({
    Presence({Wire(VLK_SECTION_PLACE(Doc, PaperKind), 2), Wire(VLK_SECTION_PLACE(Doc, PaperWidth), 4),
              Wire(VLK_SECTION_PLACE(Doc, PaperHeight), 4), Wire(VLK_SECTION_PLACE(Doc, PageFlag16), 1),
              Wire(VLK_SECTION_PLACE(Doc, PageFlag17), 1), Wire(VLK_SECTION_PLACE(Doc, PrintNet), 1),
              Packed(kDocPrintFlags), Wire(VLK_SECTION_PLACE(Doc, PrintStartPage), 2)}),
    Presence({Wire(VLK_SECTION_PLACE(Doc, PrintEndPage), 2), Wire(VLK_SECTION_PLACE(Doc, PrintCopy), 2),
              Wire(VLK_SECTION_PLACE(Doc, PrintSetup.bytes), 1)}),
});

// The order is that of storage, not of topic: the block fields begin at the end of the third group
// and run on into the fourth. The gap and pitch entries follow the same rules as in kPageFrame.
inline constexpr SectionLayout kDocFrame = Layout({
    Presence({Wire(VLK_SECTION_PLACE(Doc, PrintValue36), 2), Wire(VLK_SECTION_PLACE(Doc, PrintValue40), 2),
              Wire(VLK_SECTION_PLACE(Doc, PrintFlag46), 1), Wire(VLK_SECTION_PLACE(Doc, PrintValue44), 2),
              Wire(VLK_SECTION_PLACE(Doc, PrintValue48), 2), Wire(VLK_SECTION_PLACE(Doc, PrintFlag52), 1),
              Wire(VLK_SECTION_PLACE(Doc, PrintValue56), 4), Wire(VLK_SECTION_PLACE(Doc, PrintValue60), 2)}),
    Presence({Wire(VLK_SECTION_PLACE(Doc, FootNoteNumber), 1), Wire(VLK_SECTION_PLACE(Doc, FootNotePosition), 1),
              Wire(VLK_SECTION_PLACE(Doc, FootNoteMargin), 2), Wire(VLK_SECTION_PLACE(Doc, TopMargin), 2),
              Wire(VLK_SECTION_PLACE(Doc, BottomMargin), 2), Wire(VLK_SECTION_PLACE(Doc, LeftMargin), 2),
              Wire(VLK_SECTION_PLACE(Doc, RightMargin), 2), Wire(VLK_SECTION_PLACE(Doc, CenterMargin), 2)}),
    Presence({Wire(VLK_SECTION_PLACE(Doc, StartPageNumber), 4), Wire(VLK_SECTION_PLACE(Doc, DoublePrint), 1),
              Wire(VLK_SECTION_PLACE(Doc, SpreadPrint), 1), Wire(VLK_SECTION_PLACE(Doc, BlockFlag3844), 1),
              Wire(VLK_SECTION_PLACE(Doc, TextFlow), 1), Wire(VLK_SECTION_PLACE(Doc, StartPage), 1),
              Wire(VLK_SECTION_PLACE(Doc, ColumnGaps), 2), Wire(VLK_SECTION_PLACE(Doc, BlockColumnLine), 1)}),
    Presence({Wire(VLK_SECTION_PLACE(Doc, BlockValue3836), 4), Wire(VLK_SECTION_PLACE(Doc, BlockValue3840), 2),
              Special(VLK_SECTION_PLACE(Doc, Block2CharGap), 2, WireRule::kUnsetAsFFFF),
              Special(VLK_SECTION_PLACE(Doc, Block2CharPitch), 2, WireRule::kUnsetAsFFFF, {}, kSigned),
              Special(VLK_SECTION_PLACE(Doc, Block3CharGap), 2, WireRule::kUnsetAsFFFF),
              Special(VLK_SECTION_PLACE(Doc, Block3CharPitch), 2, WireRule::kUnsetAsFFFF, {}, kSigned),
              Wire(VLK_SECTION_PLACE(Doc, BlockValue3848), 2), Wire(VLK_SECTION_PLACE(Doc, BlockValue3852), 2)}),
});

// Built from the shared character template for the document's body format, so an edit to that
// template also alters this stored section.
inline constexpr SectionLayout kDocCharacter = text_format_layouts::Character<CDocBodyFormat>(true);

// Body.Wordwrap is packed here and is also the companion of the mirrored Body.LineBreakFlag, so
// two groups of kDocLayoutRule refer to it.
inline constexpr RecordField kDocBreakFlags[] = {VLK_SECTION_PLACE(Doc, Body.AreaFlag45),
                                                 VLK_SECTION_PLACE(Doc, Body.Wordwrap),
                                                 VLK_SECTION_PLACE(Doc, DocFlag4359)};
// Takes flags from both the body format and the document itself; they share one packed item
// whatever structure they live in.
inline constexpr RecordField kDocSpacingFlags[] = {
    VLK_SECTION_PLACE(Doc, Body.Hyphenation), VLK_SECTION_PLACE(Doc, Body.Abhesion),
    VLK_SECTION_PLACE(Doc, DocFlag4341), VLK_SECTION_PLACE(Doc, JESpace), VLK_SECTION_PLACE(Doc, DocFlag4343)};
inline constexpr RecordField kDocForbiddenFlags[] = {VLK_SECTION_PLACE(Doc, ForbiddenMode),
                                                     VLK_SECTION_PLACE(Doc, HangingMode)};

// The first three groups are full at eight entries, a packed array counting as one. The unit codes
// are split by this: DisplayUnit0 closes the third group and the other four make up the last. The
// two forbidden-character counts are stored here, while the strings are sections of their own.
inline constexpr SectionLayout kDocLayoutRule = Layout({
    Presence({Wire(VLK_SECTION_PLACE(Doc, Body.AreaValue324), 2), Wire(VLK_SECTION_PLACE(Doc, Body.AreaValue320), 2),
              Packed(kDocBreakFlags), Wire(VLK_SECTION_PLACE(Doc, DocFlag4340), 1),
              Wire(VLK_SECTION_PLACE(Doc, DocValue4328), 2), Wire(VLK_SECTION_PLACE(Doc, DocValue4332), 2),
              Wire(VLK_SECTION_PLACE(Doc, DocValue4336), 2), Wire(VLK_SECTION_PLACE(Doc, Body.HyphenationMargin), 2)}),
    Presence({Special(VLK_SECTION_PLACE(Doc, Body.LineBreakFlag), 1, WireRule::kMirrored,
                      VLK_SECTION_PLACE(Doc, Body.Wordwrap)),
              Packed(kDocSpacingFlags), Wire(VLK_SECTION_PLACE(Doc, DocFlag4344), 1),
              Wire(VLK_SECTION_PLACE(Doc, DocValue4352), 2), Wire(VLK_SECTION_PLACE(Doc, DocValue4348), 2),
              Wire(VLK_SECTION_PLACE(Doc, HeadForbidCharCount), 1),
              Wire(VLK_SECTION_PLACE(Doc, TailForbidCharCount), 1), Wire(VLK_SECTION_PLACE(Doc, PackingMode), 1)}),
    Presence({Packed(kDocForbiddenFlags), Wire(VLK_SECTION_PLACE(Doc, DocFlag4882), 1),
              Wire(VLK_SECTION_PLACE(Doc, DocFlag4881), 1),
              Special(VLK_SECTION_PLACE(Doc, DocFlag4883), 1, WireRule::kLowBitOnly),
              Wire(VLK_SECTION_PLACE(Doc, ParenOverlapOff), 1), Wire(VLK_SECTION_PLACE(Doc, DocFlag4879), 1),
              Wire(VLK_SECTION_PLACE(Doc, DocFlag4880), 1), Wire(VLK_SECTION_PLACE(Doc, DisplayUnit0), 1)}),
    Presence({Wire(VLK_SECTION_PLACE(Doc, MarginUnit), 1), Wire(VLK_SECTION_PLACE(Doc, CharSizeUnit), 1),
              Wire(VLK_SECTION_PLACE(Doc, DisplayUnit3), 1), Wire(VLK_SECTION_PLACE(Doc, InterCharUnit), 1)}),
});

// The stop width and the stop positions take 4 bytes in the wide form.
constexpr SectionLayout SecondStop(bool wide) {
    // With all fields present the values take 1 + 2 + 1 + 2 + 1 + 1 = 8 bytes, or 10 in the wide
    // form. Three stops then add 3 * 2 = 6 or 3 * 4 = 12 bytes. Stop2Count is among the fields
    // because the list that follows takes its length from it.
    return Layout({
        Presence({Wire(VLK_SECTION_PLACE(Doc, AutoExpand), 1), Wire(VLK_SECTION_PLACE(Doc, LineCount), 2),
                  Wire(VLK_SECTION_PLACE(Doc, Stop2Unit), 1), Wire(VLK_SECTION_PLACE(Doc, Stop2Width), wide ? 4 : 2),
                  Wire(VLK_SECTION_PLACE(Doc, Stop2PosMode), 1), Wire(VLK_SECTION_PLACE(Doc, Stop2Count), 1)}),
    });
}
inline constexpr SectionLayout kSecondStop = SecondStop(false);
inline constexpr SectionLayout kWideSecondStop = SecondStop(true);

}  // namespace style_record_layouts

// The sections of one record kind, as shapes for AppendSection and ApplySection.
namespace style_record_shapes {

using Doc = CDocPageLayout;

// The shape keeps the address of the layout, not a copy, so the layout must have static storage.
// The inline constants above meet this; a temporary would not.
constexpr SectionShape Fields(const SectionLayout& layout, bool alwaysWritten = false) {
    return SectionShape{SectionForm::kFields, &layout, {}, {}, {}, 0, alwaysWritten};
}

// entryWidth is the width of one stop position and has to agree with the form of the layout: 2
// with SecondStop(false), 4 with SecondStop(true). Nothing here checks that the two match.
constexpr SectionShape StopList(const SectionLayout& layout, uint8_t entryWidth) {
    return SectionShape{SectionForm::kFieldsThenList,
                        &layout,
                        VLK_SECTION_PLACE(Doc, Stop2Positions),
                        VLK_SECTION_PLACE(Doc, Stop2Count),
                        {},
                        entryWidth,
                        false};
}

// A string section has no field layout, so the pointer is null and the form must be looked at
// before the layout is used. The entry width of 2 is that of one character unit.
constexpr SectionShape ForbiddenText(RecordField text) {
    return SectionShape{SectionForm::kForbiddenText, nullptr, text, {}, {}, 2, false};
}

// The layout needs its namespace in front: the shapes reuse the layout names, and a bare kPaper
// here would mean the shape being defined.
inline constexpr SectionShape kPaper = Fields(style_record_layouts::kPaper);
inline constexpr SectionShape kPageFrame = Fields(style_record_layouts::kPageFrame);
inline constexpr SectionShape kAutoExpand = Fields(style_record_layouts::kAutoExpand);
inline constexpr SectionShape kPageUnit = Fields(style_record_layouts::kPageUnit);
// The only shape that sets alwaysWritten, in step with the kFlagAlways rules of its layout.
inline constexpr SectionShape kHeaderFooter = Fields(style_record_layouts::kHeaderFooter, true);
inline constexpr SectionShape kStyleKind = Fields(style_record_layouts::kStyleKind);
inline constexpr SectionShape kStyleUnit = Fields(style_record_layouts::kStyleUnit);
inline constexpr SectionShape kRank = Fields(style_record_layouts::kRank);
inline constexpr SectionShape kDocPaper = Fields(style_record_layouts::kDocPaper);
inline constexpr SectionShape kDocFrame = Fields(style_record_layouts::kDocFrame);
inline constexpr SectionShape kDocCharacter = Fields(style_record_layouts::kDocCharacter);
inline constexpr SectionShape kDocLayoutRule = Fields(style_record_layouts::kDocLayoutRule);
inline constexpr SectionShape kHeadForbidden = ForbiddenText(VLK_SECTION_PLACE(Doc, HeadForbiddenChars));
inline constexpr SectionShape kTailForbidden = ForbiddenText(VLK_SECTION_PLACE(Doc, TailForbiddenChars));
// Each stop shape pairs a layout with its entry width. Keep the pairs together, since a mixed pair
// would store the stop width in one form and the positions in the other.
inline constexpr SectionShape kSecondStop = StopList(style_record_layouts::kSecondStop, 2);
inline constexpr SectionShape kWideSecondStop = StopList(style_record_layouts::kWideSecondStop, 4);

}  // namespace style_record_shapes

}  // namespace vlk::attr_codec
