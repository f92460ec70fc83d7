/*
 * Supplies the style-record codec tests with filled records, byte helpers and one static interface
 * per record kind. The Fill functions build a record in layers, from shared character, tab and
 * closing parts up to whole styles and layouts. A typed test picks a Kind, makes a record with its
 * Defaults, Unset or Full, passes it through the Encode template to the real encoder, and decodes
 * the bytes back with the same EntryStores, which carry retained data between the two calls.
 * Results are compared with SameBytes, so a filled record may hold only values that decoding
 * restores.
 */
#pragma once
// Records for the style-record codec tests: every field set to a value that its section
// carries, and a uniform face over the encoders and decoders of the four record kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "control/styles/attr_record_codec.h"
#include "control/styles/codec_references.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "platform/util/byte_order.h"

namespace vlk::codec_test {

// "50 07 00 03" as bytes.
inline std::vector<uint8_t> Hex(const std::string& text) {
    // Extraction splits on any run of whitespace, so literals may be joined with extra blanks and
    // an empty string gives no bytes. Each byte must stand alone: "AB CD" is two bytes, while
    // "ABCD" would be read as one number and cut to CD. Text that does not start as a hex number
    // makes std::stoul throw.
    std::vector<uint8_t> bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

// The payload of the first section `tag` of an encoded record; empty when it is absent.
inline std::vector<uint8_t> SectionPayload(const std::vector<uint8_t>& encoded, uint16_t tag) {
    // Walks the framing: a big-endian tag and a big-endian payload length of two bytes each, then
    // the payload. The walk relies on the well-formed framing that an encoder writes. An end
    // marker FF FF 00 00 is passed like a section of length 0.
    for (size_t at = 0; at + 4 <= encoded.size();) {
        const uint16_t found = plat::LoadBig<uint16_t>(encoded.data() + at);
        const size_t length = plat::LoadBig<uint16_t>(encoded.data() + at + 2);
        if (found == tag)
            return {encoded.begin() + static_cast<std::ptrdiff_t>(at + 4),
                    encoded.begin() + static_cast<std::ptrdiff_t>(at + 4 + length)};
        // The length leaves out the four header bytes: for 50 07 00 03 02 02 00 at offset 0, the
        // next header is at 4 + 3 = 7.
        at += 4 + length;
    }
    return {};
}

// Whether the encoded record holds a section `tag`.
inline bool HasSection(const std::vector<uint8_t>& encoded, uint16_t tag) {
    // Tells a section that is present with no payload from an absent one, which SectionPayload
    // returns alike as empty.
    for (size_t at = 0; at + 4 <= encoded.size();) {
        if (plat::LoadBig<uint16_t>(encoded.data() + at) == tag) return true;
        at += 4 + size_t{plat::LoadBig<uint16_t>(encoded.data() + at + 2)};
    }
    return false;
}

// The character part shared by the text-layout style and the area formats (AreaFlag240 and
// StyleFlag268 aside).
template <class Format>
void FillCharacterPart(Format& f) {
    f.CharSize = 420;
    f.FontIds[0] = 3;
    f.FontIds[1] = -2;
    f.FontIds[2] = 5;
    f.FontIds[3] = -3;
    f.BasePosition = 2;
    f.BaseShiftMode = 1;
    f.BaseShift = -50;
    f.CharSpaceMode = 1;
    f.CharSpace = 120;
    f.CharHRatio = 90;
    f.CharVRatio = 110;
    f.SlantHAngle = -15;
    f.SlantVAngle = 15;
    f.BoldEdge = 20;
    f.OpenFaceEdge = 30;
    // Four different bytes, so a dropped or misplaced byte changes the value.
    f.OpenFacePattern = 0x01020304;
    f.RotateAngle = 90;
    f.Shadow = 2;
    f.ShadowColor = 0x00112233;
    f.Reverse = 0;
    f.UpperLine = 1;
    f.UpperLineValue = 800;
    f.UnderLine = 2;
    f.UnderLineValue = 900;
    f.StrikeThrough = 3;
    f.StrikeThroughValue = 1100;
    // Both bytes are nonzero and differ, so keeping only one of them would show.
    f.Pattern = 0x0102;
    f.PatternValue = 0x00ABCDEF;
    f.CharBorder = 4;
    f.CharBorderValue = 1200;
    f.CharColor = 0x00FF0000;
    f.DecoColor = 0x0000FF00;
    f.AreaValue320 = 1500;
    f.AreaValue324 = 60;
    f.Abhesion = 0;
    f.Wordwrap = 0;
    f.LineBreakFlag = 0;  // follows Wordwrap
    f.Hyphenation = 0;
    f.LineJustify = 1;
    f.HyphenationMargin = 250;
}

template <class Format>
void FillTabs(Format& f) {
    // Uses 32 entries, the whole range that the loop below fills; a larger count would need as
    // many kinds and positions.
    f.TabCount = 32;
    f.TabPosMode = 1;
    // Kinds cycle through 0 to 3 and positions rise by 500: entry 0 is kind 0 at 500, entry 31 is
    // kind 3 at 16000.
    for (int i = 0; i < 32; ++i) {
        f.TabKinds[i] = static_cast<uint8_t>(i % 4);
        f.TabPositions[i] = 500 * (i + 1);
    }
    f.TabUnit = 1;
    f.TabWidth = 700;
}

// An area format up to HyphenationMargin (what the document page layout's body holds).
template <class Format>
void FillAreaFormatPrefix(Format& f) {
    f.LineSpaceMode = 1;
    f.LineSpace = -1200;
    f.AreaFlag8 = 2;
    f.AreaValue12 = -300;
    f.AreaFlag9 = 3;
    f.AreaValue16 = 450;
    f.ColumnType = 1;
    f.CharCount = 40;
    f.AreaFlag24 = 5;
    f.AreaValues28[0] = 100;
    f.AreaValues28[1] = -200;
    f.AreaValues28[2] = 300;
    f.AreaValues28[3] = -400;
    f.AreaFlag44 = 1;
    // FillCharacterPart below sets LineJustify to 1; the two values have to be changed together
    // for the record to come back equal.
    f.AreaFlag45 = 1;  // the flag of LineJustify
    FillTabs(f);
    FillCharacterPart(f);
    // Set here because the shared character part leaves it out; the text-layout style sets
    // StyleFlag268 in its own filler instead.
    f.AreaFlag240 = 1;
}

template <class Format>
void FillClosingPart(Format& f) {
    f.AreaFlag340 = 0;
    f.JESpace = 0;
    f.AreaFlag342 = 1;
    f.ForbiddenMode = 0;
    f.HangingMode = 1;
    f.PackingMode = 7;
    f.ParenOverlap = 1;
    // Gives the flags 1 to 5, all different, so an entry stored at the wrong index is noticed.
    for (int i = 0; i < 5; ++i) f.AreaFlags347[i] = static_cast<uint8_t>(i + 1);
}

template <class Format>
void FillAreaFormat(Format& f) {
    // The prefix and the closing part are separate because the body of the document page layout
    // takes only the prefix.
    FillAreaFormatPrefix(f);
    FillClosingPart(f);
}

inline void FillHeaderFooter(CHeaderFooterRecord& record) {
    record.Visible = 1;
    record.Margin = 1500;
    record.Position = 3;
    record.DecoFlag9 = 0;
    record.DecoValue12 = 0;  // travels in no section
    record.DecoValue16 = 400;
    record.Format.DecoFlag20 = 2;
    record.Format.DecoFlag21 = 1;
    record.Format.DecoFlag22 = 1;
    FillAreaFormat(record.Format);
    // A field that no section carries must already hold what a decode leaves in it, or the byte
    // comparison with the original fails. That is why this is -1 and DecoValue12 is 0, not some
    // telling value.
    record.StoreId = -1;  // travels in no section
}

template <class Layout>
void FillLayoutParts(Layout& layout) {
    for (CHeaderFooterRecord& record : layout.HeaderFooter) FillHeaderFooter(record);
    FillAreaFormat(layout.FootnoteArea);
}

inline void FillTextLayoutStyle(CTextLayoutStyle& s) {
    // Starts from a blank, reset record so that nothing the caller's record held before can
    // survive in a field not assigned below.
    s = CTextLayoutStyle{};
    ResetTextLayoutStyle(s);
    s.Kind = 1;
    s.StyleWord2 = 0x1234;
    s.CharSizeUnit = 2;
    s.CharSpaceUnit = 1;
    s.BaseShiftUnit = 2;
    s.IndentUnit = 3;
    s.LineSpacingUnit = 4;
    s.ParaSpaceUnit = 5;
    s.TabUnitCode = 6;
    s.StyleFlag11 = 1;
    s.StyleValue12 = -100;
    s.ParaTopSpaceMode = 1;
    s.ParaBottomSpaceMode = 0;
    s.ParaTopSpace = 200;
    s.ParaBottomSpace = -300;
    s.LineLengthMode = 0;
    s.LineLength = 80;
    s.IndentMode = 1;
    s.IndentHead = 1000;
    s.IndentEnd = -700;
    s.IndentHeadShiftBase = 5;
    s.IndentEndShiftBase = -5;
    s.Alignment = 2;
    // Must agree with LineJustify, which FillCharacterPart sets to 1 further down.
    s.LineEndType = 1;  // follows LineJustify
    FillTabs(s);
    s.LineSpacingType = 8;
    s.LineSpacing = 1500;
    s.StyleFlag232 = 3;
    s.StyleValue236 = 4000;
    s.ContentLine = 1;
    s.ChainedLine = 0;
    s.CommentLine = 1;
    s.RankLevel = 3;
    FillCharacterPart(s);
    s.StyleFlag268 = 1;
    s.CharAdjustment = 0;
    s.ProhibitDivide = 1;
    s.AsideDot = 2;
    s.StyleFlag272 = 0;
    FillClosingPart(s);
}

inline void FillPageLayoutStyle(CPageLayoutStyle& p) {
    p = CPageLayoutStyle{};
    // Zeros give the same state as PageStyleKind::Unset, so a field not assigned below keeps its
    // unset value.
    ResetPageLayoutStyle(p, 0, 0, 0);
    p.DisplayUnit0 = 1;
    p.MarginUnit = 2;
    p.CharSizeUnit = 3;
    p.DisplayUnit3 = 0;
    p.InterCharUnit = 5;
    p.PaperKind = 15;
    p.PaperWidth = 182000;
    p.PaperHeight = 257000;
    p.PageFlag16 = 1;
    p.PageFlag17 = 0;
    p.SpreadPrint = 1;
    p.PageValue20 = 77;
    p.PageValue24 = -3;
    p.DoublePrint = 1;
    p.TopMargin = 2000;
    p.BottomMargin = 2100;
    p.LeftMargin = 2200;
    p.RightMargin = 2300;
    p.CenterMargin = 900;
    p.PageFlag48 = 1;
    p.StartPage = 1;
    FillLayoutParts(p);
    p.TextFlow = 1;
    // Gaps run from 600 to 609, one value per column, so exchanged entries are told apart.
    for (int i = 0; i < 10; ++i) p.ColumnGaps[i] = 600 + i;
    p.BlockColumnLine = 1;
    p.BlockValue3836 = 0x01020304;
    p.BlockValue3840 = 150;
    p.BlockFlag3844 = 1;
    p.BlockValue3848 = 450;
    p.BlockValue3852 = 260;
    // Beyond 32767, so it would not survive being carried as a signed 16-bit number.
    p.Block2CharGap = 40000;
    p.Block3CharGap = 0;
    p.Block2CharPitch = -20;
    p.Block3CharPitch = 30;
    p.AutoExpand = 0;
    p.LineCount = 45;
    FillAreaFormat(p.Body);
    // A single marked byte well inside the block shows whether the print setup travels beyond its
    // beginning.
    p.PrintSetup.bytes[200] = 7;
}

inline void FillDocPageLayout(CDocPageLayout& d) {
    d = CDocPageLayout{};
    // Ones give the same state as DocLayoutKind::Defaults, unlike the page style filler, which
    // starts from the unset state.
    ResetDocPageLayout(d, 1, 1, 1);
    d.DisplayUnit0 = 1;
    d.MarginUnit = 2;
    d.CharSizeUnit = 3;
    d.DisplayUnit3 = 0;
    d.InterCharUnit = 5;
    d.PaperKind = 15;
    d.PaperWidth = 182000;
    d.PaperHeight = 257000;
    d.PageFlag16 = 1;
    d.PageFlag17 = 1;
    d.ColorPrint = 0;
    d.LockPrint = 0;
    d.SimplePrint = 1;
    d.PrintNet = 2;
    d.FootNote = 0;
    d.SpreadPrintStyle = 1;
    d.PrintStartPage = 3;
    d.PrintEndPage = 9;
    d.PrintCopy = 2;
    d.PrintValue36 = 36;
    d.PrintValue40 = 40;
    d.PrintValue44 = -44;
    d.PrintFlag46 = 1;
    d.PrintValue48 = 48;
    d.PrintFlag52 = 1;
    d.PrintValue56 = 0x05060708;
    d.PrintValue60 = 60;
    d.PrintFlag64 = 1;
    d.FootNoteMargin = 800;
    d.FootNotePosition = 1;
    d.FootNoteNumber = 2;
    d.DoublePrint = 2;
    d.TopMargin = 2000;
    d.BottomMargin = 2100;
    d.LeftMargin = 2200;
    d.RightMargin = 2300;
    d.CenterMargin = 900;
    d.SpreadPrint = 1;
    d.StartPage = 1;
    // Larger than 65535, so a 16-bit field could not hold it.
    d.StartPageNumber = 100000;
    FillLayoutParts(d);
    d.PageNumberStoreId = -1;  // travels in no section
    d.TextFlow = 1;
    for (int i = 0; i < 10; ++i) d.ColumnGaps[i] = 600 + i;
    d.BlockColumnLine = 1;
    d.BlockValue3836 = 0x01020304;
    d.BlockValue3840 = 150;
    d.BlockFlag3844 = 1;
    d.BlockValue3848 = 450;
    d.BlockValue3852 = 260;
    d.Block2CharGap = 40000;
    d.Block3CharGap = 0;
    d.Block2CharPitch = -20;
    d.Block3CharPitch = 30;
    d.AutoExpand = 0;
    d.LineCount = 45;
    // The body stops at HyphenationMargin, so closing fields such as JESpace and PackingMode are
    // set on the layout itself further down.
    FillAreaFormatPrefix(d.Body);
    d.DocValue4328 = 28;
    d.DocValue4332 = 32;
    d.DocValue4336 = 36;
    d.DocFlag4340 = 2;
    d.DocFlag4341 = 0;
    d.JESpace = 0;
    d.DocFlag4343 = 1;
    d.DocFlag4344 = 3;
    d.DocValue4348 = 48;
    d.DocValue4352 = 52;
    d.ForbiddenMode = 0;
    d.HangingMode = 0;
    d.PackingMode = 1;
    d.DocFlag4359 = 0;
    const std::u16string head = u"\u3001\u3002xyz";
    const std::u16string tail = u"([{\uFF62\u3008\u300A\u300C\u300E\u3010\u3014";
    // Clears the whole arrays first: the copies below write no terminator, and characters left
    // over from the reset behind a shorter string would count in the byte comparison.
    std::fill(std::begin(d.HeadForbiddenChars), std::end(d.HeadForbiddenChars), u'\0');
    std::fill(std::begin(d.TailForbiddenChars), std::end(d.TailForbiddenChars), u'\0');
    std::copy(head.begin(), head.end(), d.HeadForbiddenChars);
    std::copy(tail.begin(), tail.end(), d.TailForbiddenChars);
    // The counts are fields of their own and not the lengths of the strings above, which have 5
    // and 10 characters.
    d.HeadForbidCharCount = 4;
    d.TailForbidCharCount = 5;
    d.ParenOverlapOff = 1;
    d.DocFlag4879 = 1;
    d.DocFlag4880 = 1;
    d.DocFlag4881 = 2;
    d.DocFlag4882 = 3;
    d.DocFlag4883 = 0;
    d.PrintSetup.bytes[200] = 7;
    d.Stop2PosMode = 1;
    // Matches the three positions set below; the entries after them keep their reset values.
    d.Stop2Count = 3;
    d.Stop2Positions[0] = 400;
    d.Stop2Positions[1] = 800;
    d.Stop2Positions[2] = 1600;
    d.Stop2Unit = 1;
    d.Stop2Width = 350;
}

// The extension stores of one style entry.
struct EntryStores {
    // Both pointers start out null and own their store once it exists. Decoders receive the
    // address of the pointer and can create the store, while encoders only borrow the raw pointer,
    // which may be null. Reusing one object for several decodes lets a test see whether stale
    // entries are forgotten.
    std::unique_ptr<CStyleBlobList> sections;
    std::unique_ptr<CKeyedBlobStore> tails;
};

// One face over the four record kinds, for typed tests.
struct TextStyleKind {
    using Record = CTextLayoutStyle;
    // True when an encoded record closes with FF FF 00 00; tests that insert kept bytes step back
    // over those four bytes.
    static constexpr bool kEndMarker = true;
    // Whether encoding an unset record, decoding it and encoding again must give the first bytes
    // back.
    static constexpr bool kUnsetKeepsEncoding = true;
    static constexpr uint16_t kCharacterTag = 0x5004;
    static const Record& Reference() { return attr_codec::TextLayoutReference(); }
    static void Defaults(Record& r) {
        r = Record{};
        ResetTextLayoutStyle(r);
    }
    // This record has a single reset state, so the unset cases repeat the defaults.
    static void Unset(Record& r) { Defaults(r); }
    static void Full(Record& r) { FillTextLayoutStyle(r); }
    static int32_t Encode(std::span<uint8_t> out, const Record& r, const EntryStores& stores, uint32_t version,
                          uint16_t& length) {
        return EncodeTextLayoutStyle(out, r, stores.sections.get(), stores.tails.get(), length, version);
    }
    static int32_t Decode(std::span<const uint8_t> data, Record& r, EntryStores& stores, uint32_t variant,
                          uint16_t& consumed) {
        return DecodeTextLayoutStyle(data, r, &stores.sections, &stores.tails, variant, consumed);
    }
};

struct PageStyleKind {
    using Record = CPageLayoutStyle;
    static constexpr bool kEndMarker = true;
    static constexpr bool kUnsetKeepsEncoding = true;
    static constexpr uint16_t kCharacterTag = 0x4006;
    static const Record& Reference() { return attr_codec::PageLayoutReference(); }
    static void Defaults(Record& r) {
        r = Record{};
        // Three ones select the defaults and three zeros, in Unset, the unset state.
        ResetPageLayoutStyle(r, 1, 1, 1);
    }
    static void Unset(Record& r) {
        r = Record{};
        ResetPageLayoutStyle(r, 0, 0, 0);
    }
    static void Full(Record& r) { FillPageLayoutStyle(r); }
    static int32_t Encode(std::span<uint8_t> out, const Record& r, const EntryStores& stores, uint32_t version,
                          uint16_t& length) {
        // The version comes before the length here and in the document layout encoder, but after
        // it in the text style encoder.
        return EncodePageLayoutStyle(out, r, stores.sections.get(), stores.tails.get(), version, length, true, true,
                                     true);
    }
    static int32_t Decode(std::span<const uint8_t> data, Record& r, EntryStores& stores, uint32_t variant,
                          uint16_t& consumed) {
        return DecodePageLayoutStyle(data, r, &stores.sections, &stores.tails, variant, consumed);
    }
};

struct DocLayoutKind {
    using Record = CDocPageLayout;
    static constexpr bool kEndMarker = true;
    // The unset DocFlag4883 (0xFF) travels as its bit 0.
    static constexpr bool kUnsetKeepsEncoding = false;
    static constexpr uint16_t kCharacterTag = 0x1006;
    static const Record& Reference() { return attr_codec::DocPageLayoutReference(); }
    static void Defaults(Record& r) {
        r = Record{};
        ResetDocPageLayout(r, 1, 1, 1);
    }
    static void Unset(Record& r) {
        r = Record{};
        // Leaves DocFlag4883 at 0xFF, of which only bit 0 is written. The second encoding
        // therefore differs from the first, and the bytes settle from then on.
        ResetDocPageLayout(r, 0, 0, 0);
    }
    static void Full(Record& r) { FillDocPageLayout(r); }
    static int32_t Encode(std::span<uint8_t> out, const Record& r, const EntryStores& stores, uint32_t version,
                          uint16_t& length) {
        return EncodeDocPageLayout(out, r, stores.sections.get(), stores.tails.get(), version, length, true, true,
                                   true);
    }
    static int32_t Decode(std::span<const uint8_t> data, Record& r, EntryStores& stores, uint32_t variant,
                          uint16_t& consumed) {
        return DecodeDocPageLayout(data, r, &stores.sections, &stores.tails, variant, consumed);
    }
};

struct FootnoteAreaKind {
    using Record = CAreaFormat;
    // The sections simply end with the data, so the reference record encodes to no bytes at all.
    static constexpr bool kEndMarker = false;
    static constexpr bool kUnsetKeepsEncoding = true;
    static constexpr uint16_t kCharacterTag = 0x2004;
    static const Record& Reference() { return attr_codec::AreaFormatReference(); }
    static void Defaults(Record& r) {
        r = Record{};
        DefaultAreaFormat(r);
    }
    static void Unset(Record& r) {
        r = Record{};
        UnsetAreaFormat(r);
    }
    static void Full(Record& r) {
        r = Record{};
        FillAreaFormat(r);
    }
    static int32_t Encode(std::span<uint8_t> out, const Record& r, const EntryStores& stores, uint32_t version,
                          uint16_t& length) {
        // Only the tails store takes part; the sections store of the entry stays unused for this
        // kind.
        return EncodeFootnoteAreaFormat(out, r, stores.tails.get(), version, length);
    }
    static int32_t Decode(std::span<const uint8_t> data, Record& r, EntryStores& stores, uint32_t /*variant*/,
                          uint16_t& consumed) {
        return DecodeFootnoteAreaFormat(data, r, &stores.tails, consumed);
    }
};

template <class Record>
bool SameBytes(const Record& a, const Record& b) {
    // Compares every byte of the object, padding included, so the result is stricter than
    // comparing field by field.
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// The record encoded into a buffer large enough for any record.
template <class Kind>
std::vector<uint8_t> Encode(const typename Kind::Record& record, const EntryStores& stores, uint32_t version) {
    // 65536 bytes is one more than a 16-bit length can report, so the buffer is never what limits
    // a record.
    std::vector<uint8_t> out(0x10000);
    uint16_t length = 0;
    // A fatal ASSERT cannot be used in a function that returns a value, so after a failure the
    // test goes on with whatever length was reported.
    EXPECT_EQ(Kind::Encode(out, record, stores, version, length), kCodecOk);
    out.resize(length);
    return out;
}

}  // namespace vlk::codec_test
