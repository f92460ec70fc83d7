/*
 * Builds stored items byte by byte, converts them through CTextImportContext into a fresh text
 * store and compares the units and character looks that come out. The helpers come in two sets:
 * one makes the stored input (results, plain and extended items), the other the expected output
 * (field items, parameter items and slot ends). ItemImport ties them together: it attaches the
 * bytes with one attribute word each, runs ConvertItem once a call, and is detached before the
 * written units are read. Skipped items leave no units but still count as consumed; damaged ones
 * throw.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/fields/date_formatter.h"
#include "control/fields/field_format_words.h"
#include "control/fields/numeral_formatter.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_item_kinds.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/text_store.h"
#include "platform/base/clock.h"
#include "platform/base/exceptions.h"
#include "tests/control/recordstreams/record_serializer_fixture.h"

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;
using Units = std::u16string;

// The left side is taken by value and extended, so the operands stay unchanged and items can be
// chained in one expression.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The string's own length is used, so zero bytes inside it are kept when it was made with an
// explicit length.
Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// A result header (flag byte 0x80 unless told) and its text.
Bytes Result(const std::string& text, uint16_t width, uint8_t flag = 0x80) {
    StoredResultHeader header;
    header.byte1 = kStoredItemLead;
    header.byte2 = flag;
    // The length covers the header and the text; the width is independent of it, so a result may
    // claim width 300 with three characters.
    header.values[0] = static_cast<uint16_t>(kStoredResultHeaderSize + text.size());
    header.values[1] = width;
    Bytes bytes(kStoredResultHeaderSize);
    (void)FormatResultHeader(header, std::span<uint8_t, kStoredResultHeaderSize>(bytes.data(), bytes.size()));
    return bytes + Text(text);
}

// An item with the extended header, its body and what follows inside it.
Bytes ExItem(uint16_t kind, uint16_t width, uint32_t flags, uint32_t flags2, uint16_t number, const Bytes& body,
             const Bytes& rest) {
    StoredItemHeaderEx header;
    header.header.kind = kind;
    header.header.width = width;
    header.header.flags = flags;
    // The length spans the header, the body and the results behind it. A wrong sum would make the
    // converter stop short of the next item or run into it.
    header.header.length = static_cast<uint16_t>(kStoredItemHeaderExSize + body.size() + rest.size());
    header.flags2 = flags2;
    header.values[4] = number;
    // The body length is stored apart, because it tells where the body ends and the results begin.
    header.values[5] = static_cast<uint16_t>(body.size());
    Bytes bytes(kStoredItemHeaderExSize);
    (void)FormatItemHeaderEx(header, std::span<uint8_t, kStoredItemHeaderExSize>(bytes.data(), bytes.size()));
    return bytes + body + rest;
}

// An item with the 12-byte header only.
Bytes PlainItem(uint16_t kind, uint16_t width, uint32_t flags, const Bytes& rest) {
    StoredItemHeader header;
    header.kind = kind;
    header.width = width;
    header.flags = flags;
    header.length = static_cast<uint16_t>(kStoredItemHeaderSize + rest.size());
    Bytes bytes(kStoredItemHeaderSize);
    (void)FormatItemHeader(header, std::span<uint8_t, kStoredItemHeaderSize>(bytes.data(), bytes.size()));
    return bytes + rest;
}

Units Field(char16_t kind, char16_t value, uint32_t flags, const Units& data = {}) {
    // Eight units lead and four close the item, hence data + 12: two data units give 14. The same
    // length stands at both ends.
    const auto length = static_cast<char16_t>(data.size() + 12);
    // The 32-bit flags take two units, low half first.
    Units units{0x1C, 0, length, 0, kind, value, static_cast<char16_t>(flags & 0xFFFF), static_cast<char16_t>(flags >> 16)};
    return units + data + Units{length, 0, 0, 0x1F};
}
// The 7 is the item's own length in units.
Units Param(char16_t key, char16_t value) { return Units{0x1C, 1, 7, 0, key, value, 0x1D}; }
const Units kEnd{0x1E, 5, 0, 1, 0x1F};

// One stored text (attribute words 0) converted item by item into a fresh text store.
class ItemImport {
public:
    explicit ItemImport(const Bytes& bytes, StoredTextPass pass = {}) : context_(pass) {
        EXPECT_TRUE(text_.Prepare());
        EXPECT_TRUE(text_.bytes->Insert(0, bytes));
        // The attribute words run parallel to the bytes, one for each, so both buffers must have
        // the same length.
        EXPECT_TRUE(InsertStoredWords(*text_.words, 0, std::vector<uint32_t>(bytes.size(), 0)));
        text_.length = static_cast<uint32_t>(bytes.size());
        EXPECT_TRUE(context_.AttachText(text_.bytes.get(), text_.words.get(), text_.length, &store_, -1));
    }
    CTextImportContext& Context() { return context_; }
    uint32_t Convert() { return context_.ConvertItem(); }
    // The units written, the store's end mark left out.
    Units Written() {
        // Detaching ends the conversion, so Written has to come after the last Convert. RecordAt
        // reads the store itself and still works afterwards.
        context_.DetachText();
        Units units(static_cast<size_t>(store_.GetCount() - 1), 0);
        EXPECT_EQ(store_.GetChars(0, static_cast<int32_t>(units.size()), units.data()), static_cast<int32_t>(units.size()));
        return units;
    }
    CTextAttrRecord RecordAt(int32_t position) {
        CTextAttrRecord record{};
        EXPECT_EQ(store_.GetCharAttrs(position, 1, &record), 1);
        return record;
    }

private:
    StoredTextBuffers text_;
    CTextStore store_{nullptr, 0, false};
    // The context is given pointers to the text buffers and the store, so it is declared last and
    // destroyed first.
    CTextImportContext context_;
};

Units Converted(const Bytes& bytes, uint32_t* consumed = nullptr) {
    ItemImport import(bytes);
    const uint32_t n = import.Convert();
    if (consumed != nullptr) *consumed = n;
    return import.Written();
}

TEST(ItemImport, KindsWithoutAHandlerAreSkippedWithTheirResult) {
    for (const uint16_t kind : {uint16_t{22}, uint16_t{0}, uint16_t{16}, uint16_t{63}, uint16_t{65}}) {
        // The Q behind the item must stay unread: the result is empty and the consumed count stops
        // at the item's end.
        const Bytes item = ExItem(kind, 5, 0, 0, 0, {}, Result("xyz", 3));
        uint32_t consumed = 0;
        EXPECT_EQ(Converted(item + Text("Q"), &consumed), Units()) << kind;
        EXPECT_EQ(consumed, item.size()) << kind;
    }
    // A link kind of width 0 and any item flagged 0x100 of width 0 are dropped alike.
    const Bytes narrowLink = ExItem(stored_item_kind::kFootnoteNumber, 0, 0, 0, 1, {}, Result("1", 1));
    EXPECT_EQ(Converted(narrowLink), Units());
    const Bytes narrowTwin = ExItem(stored_item_kind::kTwinResult, 0, 0x100, 0, 0, {}, Result("a", 1) + Result("b", 1));
    EXPECT_EQ(Converted(narrowTwin), Units());
}

TEST(ItemImport, TwinResultPutsTheSecondResultFirst) {
    // Item flag bit 10 gives the slot bit 2.
    const Bytes item = ExItem(stored_item_kind::kTwinResult, 3, 1u << 10, 0, 0, {}, Result("AA", 2) + Result("BBB", 3));
    uint32_t consumed = 0;
    // The stored order is AA, BBB; slot 0 receives BBB and slot 1 receives AA.
    EXPECT_EQ(Converted(item + Text("Q"), &consumed),
              Field(5, 0, 0x2000205) + Param(0, 3) + u"BBB" + kEnd + Param(1, 0x82) + u"AA" + kEnd);
    EXPECT_EQ(consumed, item.size());
}

TEST(ItemImport, TwinResultConvertsItsFirstResultWithoutSizeCodes) {
    // The literal is split before the A, because \x00A would be read as a single escape. The
    // explicit length 4 keeps the zero byte in the string.
    const std::string halfSize("\x12\x11\x00" "A", 4);  // ratio code: 50 % both ways
    ItemImport import(ExItem(stored_item_kind::kTwinResult, 1, 0, 0, 0, {}, Result(halfSize, 1) + Result(halfSize, 1)));
    import.Convert();
    const Units units = import.Written();
    // The names follow the stored order, not the written one: the first A in the output belongs to
    // the second result.
    const size_t second = units.find(u'A');
    const size_t first = units.find(u'A', second + 1);
    ASSERT_NE(first, Units::npos);
    EXPECT_EQ(import.RecordAt(static_cast<int32_t>(second)).CharHRatio, 50) << "slot 0: the second result, sized";
    EXPECT_EQ(import.RecordAt(static_cast<int32_t>(first)).CharHRatio, 0) << "slot 1: the first result, unsized";
}

TEST(ItemImport, MarkedRunGivesItsCharactersTheRunSwitches) {
    ItemImport import(PlainItem(stored_item_kind::kMarkedRun, 0, 0, Result("run", 3)));
    import.Convert();
    EXPECT_EQ(import.Written(), u"run");
    for (int32_t k = 0; k < 3; ++k) {
        // With three characters, positions 0 and 1 carry 2 and position 2 carries 3.
        const uint32_t expected = k < 2 ? 2 : 3;  // the run's last character: the second option
        EXPECT_EQ(import.RecordAt(k).GetSwitch(CTextAttrRecord::kClosenessShift), expected) << k;
        EXPECT_NE(import.RecordAt(k).GetSwitch(CTextAttrRecord::kProhibitDivideShift), 0u) << k;
    }
}

TEST(ItemImport, FillItemCopiesTheSecondStringAndFillsWithTheResultsFirstByte) {
    // The body is two strings, each ended by a zero. The second is copied, cut to the width, and
    // the rest is filled with x: cd at width 5 becomes cdxxx, and cde at width 2 becomes cd. An
    // empty second string leaves fill alone, and width 300 stops at 256 units.
    const struct {
        Bytes body;
        uint16_t width;
        Units expected;
    } cases[] = {
        {Bytes{'A', 'B', 0, 0}, 5, u"xxxxx"},
        {Bytes{'A', 'B', 0, 0}, 300, Units(256, u'x')},
        {Bytes{'A', 0, 'c', 'd', 0}, 5, u"cdxxx"},
        {Bytes{'A', 0, 'c', 'd', 'e', 0}, 2, u"cd"},
    };
    for (const auto& c : cases) {
        const Bytes item = ExItem(stored_item_kind::kFill, 0, 0, 0, 0, c.body, Result("xyz", c.width));
        uint32_t consumed = 0;
        EXPECT_EQ(Converted(item, &consumed), c.expected);
        EXPECT_EQ(consumed, item.size());
    }
    // The body's 220 bytes and the 15 bytes of the result leave room for at most 21 more, which
    // the extended header exceeds.
    const Bytes longItem = ExItem(stored_item_kind::kFill, 0, 0, 0, 0, Bytes(220, 'A'), Result("xyz", 5));
    EXPECT_EQ(Converted(longItem), Units()) << "an item longer than 256 bytes is dropped";
}

TEST(ItemImport, FixedWidthItemCutsOrPadsItsTextToTheWidth) {
    // The item's width 4 decides, not the result's 6. The two cut characters are still consumed
    // with the item.
    const Bytes wide = ExItem(stored_item_kind::kFixedWidth, 4, 0, 0, 0, {}, Result("ABCDEF", 6));
    uint32_t consumed = 0;
    EXPECT_EQ(Converted(wide, &consumed), u"ABCD");
    EXPECT_EQ(consumed, wide.size());
    EXPECT_EQ(Converted(ExItem(stored_item_kind::kFixedWidth, 6, 0, 0, 0, {}, Result("AB", 2))), u"AB    ");
}

TEST(ItemImport, SimpleKindsWriteTheirFieldItemsAndUnits) {
    // The field's value is ten times the item's width, so 4 becomes 40 here and the tab's 3
    // becomes 30.
    EXPECT_EQ(Converted(PlainItem(stored_item_kind::kKind7, 4, 0, Result("ab", 4))),
              Field(7, 40, 0x20D) + Param(0, 3) + u"ab" + kEnd);
    EXPECT_EQ(Converted(PlainItem(stored_item_kind::kTab, 3, 0, {})),
              Field(9, 30, 0x90000F, Units{0, 2, 0, 0, 0}) + Param(0, 1) + Units{5} + kEnd);
    EXPECT_EQ(Converted(PlainItem(stored_item_kind::kKind28, 0, 0, Bytes(18, 0))), Units{4});
    EXPECT_EQ(Converted(PlainItem(stored_item_kind::kMarkedRun, 0, 0, Result("run", 3))), u"run");
    // A character field: slot 0 value from the flags (0x2000 and 0x800: 17 | 4).
    EXPECT_EQ(Converted(ExItem(stored_item_kind::kCharacter, 2, 0x2800, 0, 0, {}, Result("c", 2))),
              Field(49, 20, 0x80060F, Units{0, 0xFFFF}) + Param(0, 21) + u"c" + kEnd + Param(1, 0) + kEnd);
    // A frame field (kind 29) is a numbered character field whose slot 0 value is 1.
    EXPECT_EQ(Converted(ExItem(stored_item_kind::kFrameField, 2, 0x2800, 0, 6, {}, Result("f", 2))),
              Field(49, 20, 0x80060F, Units{1, 6}) + Param(0, 1) + u"f" + kEnd + Param(1, 0) + kEnd);
}

// Embedded objects in the text: a kept item is skipped; any other makes its frame from the
// object tables' entry its number names, sized by its shown size, and anchors it (flag 1) where
// it stood. An object whose frame is not made leaves nothing.
TEST(ItemImport, ObjectItemsAnchorTheFrameTheyMakeUnlessKept) {
    // The flag 0x20000 marks the item as kept and is looked at before the extended header is
    // needed: an item of the same short size without it throws at the end of this test.
    EXPECT_EQ(Converted(PlainItem(stored_item_kind::kObjectFrame, 4, 0x20000, Bytes(4, 0))), Units());
    // The first data unit is the 7 that the callback returns, so the anchor names the frame just
    // made.
    const Units anchor = Field(48, 0xFFFF, 0x100107, Units{7, 0}) + Param(0, 1) + Units{2} + kEnd;
    struct Case {
        uint16_t kind;
        int32_t made;
        uint16_t storedKind;
        Units written;
    };
    const Case cases[] = {
        {stored_item_kind::kObjectFrame, 7, stored_frame_kind::kObjectFrame, anchor},
        {stored_item_kind::kLinkedObjectFrame, 7, stored_frame_kind::kLinkedObjectFrame, anchor},
        {stored_item_kind::kObjectFrame, -1, stored_frame_kind::kObjectFrame, Units()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<StoredFrameItem> requests;
        StoredTextPass pass;
        // The callback holds references to requests and c, which both outlive the import in this
        // turn of the loop.
        pass.createStoredFrame = [&requests, &c](const StoredFrameItem& item, const FrameLineWidths&) {
            requests.push_back(item);
            return c.made;
        };
        const Bytes bytes = ExItem(c.kind, 12, 0, 0, 3, {}, Bytes(2, 0));
        ItemImport import(bytes, pass);
        // The item is consumed whole even when no frame is made, so the text behind it stays in
        // step.
        EXPECT_EQ(import.Convert(), bytes.size());
        EXPECT_EQ(import.Written(), c.written);
        // The frame is asked for once, also when the answer is -1, and the conversion does not try
        // again.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].storedKind, c.storedKind);
        EXPECT_EQ(requests[0].index, 3) << "the object tables' entry";
        EXPECT_EQ(requests[0].placement, 4) << "sized by the shown size";
        EXPECT_EQ(requests[0].alongExtent, 12);
    }
    // An item too short for its extended header is damaged.
    ItemImport damaged(PlainItem(stored_item_kind::kObjectFrame, 4, 0, Bytes(4, 0)));
    EXPECT_THROW(damaged.Convert(), plat::CArchiveException);
}

TEST(ItemImport, ParamWithAttrsGivesItsFirstFourUnitsTheLooks) {
    ItemImport import({});
    CTextImportContext::ParamLooks looks;
    looks.size = 20;
    // The low byte is the horizontal ratio and the high byte the vertical one: 0x3264 splits into
    // 0x64 (100) and 0x32 (50).
    looks.ratios = 0x3264;
    looks.fonts = {1, 2, 3, 4};
    import.Context().WriteParamWithAttrs(0, 1, looks);
    EXPECT_EQ(import.Written(), Param(0, 1));
    // The four fonts go to one unit each, so unit k has font k + 1, while size and ratios are the
    // same for the four.
    for (int32_t k = 0; k < 4; ++k) {
        const CTextAttrRecord record = import.RecordAt(k);
        EXPECT_EQ(record.CharSize, 20);
        EXPECT_EQ(record.CharHRatio, 0x64);
        EXPECT_EQ(record.CharVRatio, 0x32);
        EXPECT_EQ(record.Font, k + 1);
        EXPECT_NE(record.Flags & CTextAttrRecord::kNotBlank, 0u);
    }
    for (int32_t k = 4; k < 7; ++k) EXPECT_EQ(import.RecordAt(k), CTextAttrRecord::Blank());
}

// Numeral body: the format descriptor and the value block.
Bytes NumeralBody(uint32_t format, const std::string& integers, const std::string& fractions, bool negative = false) {
    // Two zero bytes come first, then the format in four bytes, low byte first.
    Bytes body{0, 0, static_cast<uint8_t>(format), static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format >> 16),
               static_cast<uint8_t>(format >> 24)};
    Bytes block(22, 0);
    block[0] = negative ? 1 : 0;
    // Both digit strings are set against the right edge of their areas: 123 takes bytes 11 to 13
    // and 45000 takes bytes 15 to 19. More than 13 integer digits would overwrite the sign byte at
    // 0.
    std::copy(integers.begin(), integers.end(), block.begin() + 14 - static_cast<ptrdiff_t>(integers.size()));
    std::copy(fractions.begin(), fractions.end(), block.begin() + 20 - static_cast<ptrdiff_t>(fractions.size()));
    return body + block;
}

TEST(ItemImport, NumeralPlaceholderIsFormattedFromTheStoredDigits) {
    // The digit counts are packed into the format: 3 from bit 16 and 5 from bit 20, the same
    // values that shownFormat is given below.
    const uint32_t format = 3u << 16 | 5u << 20;  // sign field 0: renumbered to 1
    const Bytes item = ExItem(stored_item_kind::kNumeral, 8, 0, 0, 0, NumeralBody(format, "123", "45000"), Result("=====", 5));
    Units data{0, 0xFFFF, 0, 1u << 13, 0x53, 0, 1, 2, 3};
    // Digits are held as character minus '0'. The ten places after 1, 2, 3 hold what a zero byte
    // gives that way, 0 - 48, which is 0xFFD0 as a 16-bit unit.
    data.append(10, static_cast<char16_t>(-48));
    data += Units{4, 5, 0, 0, 0};
    NumeralFormat shownFormat;
    shownFormat.NativeSign = 1;
    shownFormat.IntegerDigit = 3;
    shownFormat.DecimalDigit = 5;
    const std::u16string shown = FormatNumeral(shownFormat, u"123.45000");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(Converted(item), Field(50, 80, 0x88060F, data) + Param(0, 1) + shown + kEnd + Param(1, 0) + kEnd);

    // A numbered numeral: its number in the data, computed flags, the shown text in "%".
    const Bytes numbered =
        ExItem(stored_item_kind::kNumeral, 8, 0, 0x10000, 4, NumeralBody(format, "123", "45000"), Result("=====", 5));
    // The data differs from the unnumbered item in two units: unit 0 becomes 1 and unit 1 takes
    // the stored number 4.
    Units numberedData = data;
    numberedData[0] = 1;
    numberedData[1] = 4;
    EXPECT_EQ(Converted(numbered),
              Field(50, 80, 0x98040F, numberedData) + Param(0, 1) + u"%" + shown + u"%" + kEnd + Param(1, 0) + kEnd);

    // A stored result text is kept; a negative numeral has unit 5 set.
    const Bytes kept = ExItem(stored_item_kind::kNumeral, 8, 0, 0, 0, NumeralBody(format, "123", "45000", true), Result("x", 1));
    const Units units = Converted(kept);
    EXPECT_EQ(units[8 + 5], 1);
    // Counted from the end: a slot end of 5 units, a parameter item of 7, another slot end of 5,
    // and then the single kept character.
    EXPECT_EQ(units.substr(units.size() - 1 - 5 - 7 - 5, 1), u"x");
    // Result width 0: slot 0 stays empty.
    const Bytes empty = ExItem(stored_item_kind::kNumeral, 8, 0, 0, 0, NumeralBody(format, "123", "45000"), Result("==", 0));
    EXPECT_EQ(Converted(empty), Field(50, 80, 0x88060F, data) + Param(0, 1) + kEnd + Param(1, 0) + kEnd);
}

TEST(ItemImport, DateShowingTheCurrentDateTakesTodayAndMarksTheDocument) {
    const int64_t march4 = plat::UnixMillisecondsFromSystemTime(plat::SystemTime{2026, 3, 0, 4, 12, 0, 0, 0});
    // The scoped clock makes today a fixed day, so the expected field does not depend on when the
    // test runs. The clock is declared first because the scope refers to it.
    plat::VirtualClock clock(march4);
    plat::ScopedClock scoped(clock);
    uint32_t stateBits = 0;
    StoredTextPass pass;
    // The bits are gathered with OR, so the later check for exactly 0x400 also fails if another
    // bit is reported.
    pass.setDocumentStateBits = [&](uint32_t bits) { stateBits |= bits; };

    const uint32_t format = 1u << 17;
    // Byte 4 holds 2, which is bit 17 of the format word in bytes 2 to 5. The date follows as
    // three zero-ended strings; the literals are split because \0 directly before 31 would be read
    // as one octal escape.
    const Bytes body = Bytes{0, 0, 0, 0, 2, 0} + Text(std::string("1999\0" "12\0" "31\0\0", 12));
    ItemImport import(ExItem(stored_item_kind::kDate, 10, 0, 0, 0, body, Result("old date", 10)), pass);
    import.Convert();
    Units data(16, 0);
    // Unit 0 is 4 for a field showing the current date and 2 for a stored one. Year, month and day
    // start at 5, 10 and 13, in areas of 5, 3 and 3 units.
    data[0] = 4;
    data[1] = 0xFFFF;
    data[5] = 2026;
    data[10] = 3;
    data[13] = 4;
    const std::u16string today = FormatDate(DateFormatFromWords({0, 0}), 2026, 3, 4);
    EXPECT_EQ(import.Written(), Field(51, 100, 0x98040F, data) + Param(0, 1) + today + kEnd + Param(1, 0) + kEnd);
    EXPECT_EQ(stateBits, 0x400u);
    for (int32_t k = 0; k < 8; ++k) EXPECT_TRUE(IsBlankTextRecord(import.RecordAt(k))) << "a plain first character";

    // The field's head takes the looks of the stored result's first character.
    ItemImport sized(ExItem(stored_item_kind::kDate, 10, 0, 0, 0, body, Result(std::string("\x12\x11\x00" "ab", 5), 10)),
                     pass);
    sized.Convert();
    EXPECT_EQ(sized.Written(), Field(51, 100, 0x98040F, data) + Param(0, 1) + today + kEnd + Param(1, 0) + kEnd);
    // With 16 data units the field is 28 long. These positions are both ends of its leading eight
    // units and both ends of its closing four; unit 28 already belongs to the slot.
    for (const int32_t k : {0, 7, 28 - 4, 28 - 1}) {
        EXPECT_EQ(sized.RecordAt(k).CharHRatio, 50) << k;
        EXPECT_EQ(sized.RecordAt(k).CharVRatio, 50) << k;
    }
    EXPECT_EQ(sized.RecordAt(28), CTextAttrRecord::Blank()) << "the slot's parameter item";

    // Without the bit the stored date stays, with its stored result text.
    stateBits = 0;
    const Bytes stored = Bytes{0, 0, 0, 0, 0, 0} + Text(std::string("1999\0" "12\0" "31\0\0", 12));
    ItemImport kept(ExItem(stored_item_kind::kDate, 10, 0, 0, 0, stored, Result("old", 10)), pass);
    kept.Convert();
    // The expected data is reused, so the unit for the kind of date and the three date units are
    // replaced before the comparison.
    data[0] = 2;
    data[5] = 1999;
    data[10] = 12;
    data[13] = 31;
    EXPECT_EQ(kept.Written(), Field(51, 100, 0x88060F, data) + Param(0, 1) + u"old" + kEnd + Param(1, 0) + kEnd);
    EXPECT_EQ(stateBits, 0u);
}

TEST(ItemImport, AResultThatFillsItsItemLoadsAsAFieldMadeAtAPosition) {
    // A field made at a position (bit 24) saves its measured width as the item's width; a
    // result that fills its item gives the bit back, one narrower keeps the fixed width.
    const Bytes stored = Bytes{0, 0, 0, 0, 0, 0} + Text(std::string("1999\0" "12\0" "31\0\0", 12));
    struct Case {
        const char* result;
        uint32_t flags;
    };
    // The item is 10 wide. Ten characters fill it and add 0x1000000 to the flags; nine do not.
    const Case cases[] = {{"1999/12/31", 0x188060F}, {"1999/12/3", 0x88060F}};
    for (const Case& c : cases) {
        const Units units = Converted(ExItem(stored_item_kind::kDate, 10, 0, 0, 0, stored, Result(c.result, 10)));
        ASSERT_GE(units.size(), 8u);
        // The flags are put back together from units 6 and 7, low half first.
        EXPECT_EQ(units[6] | (uint32_t{units[7]} << 16), c.flags) << c.result;
    }
}

TEST(ItemImport, TimePlaceholderIsFormattedFromTheStoredTime) {
    const Bytes body = Bytes(6, 0) + Text(std::string("000013\0" "000005\0" "000059\0\0", 22));
    const Units units = Converted(ExItem(stored_item_kind::kTime, 8, 0, 0, 0, body, Result("%%%%", 8)));
    // Hour, minute and second each take 7 units, so they start at 4, 11 and 18 and the data ends
    // at 25.
    Units data(25, 0);
    data[0] = 2;
    data[1] = 0xFFFF;
    data[4] = 13;
    data[11] = 5;
    data[18] = 59;
    const std::u16string shown = FormatTime(TimeFormatFromWord(0), 13, 5, 59);
    EXPECT_EQ(units, Field(52, 80, 0x88060F, data) + Param(0, 1) + shown + kEnd + Param(1, 0) + kEnd);
}

class NumberedItemImport : public record_serializer_test::SerializerFixture {};

TEST_F(NumberedItemImport, LayoutBoxTextsNumberItemsInTurnOthersKeepTheStoredNumber) {
    const Bytes items = ExItem(stored_item_kind::kCharacter, 1, 0, 0x10000, 7, {}, Result("a", 1)) +
                        ExItem(stored_item_kind::kCharacter, 1, 0, 0x10000, 9, {}, Result("b", 1));
    // The serializer is handed over as a plain pointer and must outlive the import, so it is
    // created first. Each call makes a new one, so the numbering of one pass kind cannot carry
    // over into the other.
    const auto numbers = [&](int32_t passKind) {
        auto serializer = Serializer(record_serializer_test::QuietSteps(), false, 3, passKind);
        StoredTextPass pass;
        pass.serializer = serializer.get();
        ItemImport import(items, pass);
        import.Convert();
        import.Convert();
        const Units units = import.Written();
        // After the text a come a slot end, the 7 units of slot 1's parameter item and another
        // slot end; the second field starts there. Its data begins 8 units further on.
        const size_t second = units.find(u'a') + 1 + kEnd.size() + 7 + kEnd.size();
        return std::array<char16_t, 4>{units[8], units[9], units[second + 8], units[second + 9]};
    };
    // The stored numbers 7 and 9 are replaced by 1 and 2 in a frame pass, while the main pass
    // below keeps them.
    EXPECT_EQ(numbers(record_pass_kind::kFrame), (std::array<char16_t, 4>{1, 1, 1, 2}));
    EXPECT_EQ(numbers(record_pass_kind::kMain), (std::array<char16_t, 4>{1, 7, 1, 9}));
}

// Kind-7 items nested depth deep, each holding the next in its result.
Bytes NestedItems(int32_t depth) {
    Bytes inner = Text("z");
    for (int32_t k = 0; k < depth; ++k) {
        StoredResultHeader header;
        Bytes result = Result("", 1);
        // The header was made for an empty text, so its length is patched to take in the nested
        // item, low byte first. This must precede PlainItem, which copies the result into the
        // item. Around z the result is 13 bytes long and the item 25.
        result[2] = static_cast<uint8_t>((12 + inner.size()) & 0xFF);
        result[3] = static_cast<uint8_t>((12 + inner.size()) >> 8);
        inner = PlainItem(stored_item_kind::kKind7, 1, 0, result + inner);
    }
    return inner;
}

TEST(ItemImport, DamagedItemsFailTheConversion) {
    Bytes longer = PlainItem(stored_item_kind::kKind7, 1, 0, Result("ab", 2));
    // Byte 2 is the low byte of the item's length, which is really 26: two headers of 12 bytes and
    // two characters.
    longer[2] = 60;  // the item claims more than the text holds
    Bytes shortItem = PlainItem(stored_item_kind::kKind7, 1, 0, Result("ab", 2));
    // A length of 11 is less than the 12-byte header itself.
    shortItem[2] = 11;
    Bytes resultPastItem = PlainItem(stored_item_kind::kKind7, 1, 0, Result("ab", 2)) + Text("cd");
    // Byte 14 is the low byte of the result's length. Raised from 14 to 16 it ends at byte 28, two
    // past the item but still inside the text thanks to cd, so the check has to be made against
    // the item.
    resultPastItem[14] = 16;  // the result runs past its item
    Bytes bodyPastItem = ExItem(stored_item_kind::kTwinResult, 1, 0, 0, 0, {}, Result("a", 1) + Result("b", 1));
    bodyPastItem[28] = 200;
    Bytes nestedPastResult = PlainItem(stored_item_kind::kKind7, 1, 0, Result("", 1) + PlainItem(22, 0, 0, Bytes(4, 0)));
    // The nested item is 16 bytes long, while this length leaves 12 bytes for it behind the
    // result's header.
    nestedPastResult[14] = 12 + 12;  // the nested item is longer than the result holding it
    const Bytes cases[] = {Bytes{0x1E, 0, 0}, longer, shortItem, resultPastItem, bodyPastItem, nestedPastResult,
                           NestedItems(CTextImportContext::kMaxItemNesting + 1)};
    for (const Bytes& bytes : cases) {
        ItemImport import(bytes);
        EXPECT_THROW(import.Convert(), plat::CArchiveException) << bytes.size();
    }
    uint32_t consumed = 0;
    // Nesting exactly at the limit must still convert; one level more is among the damaged cases
    // above.
    const Bytes deepest = NestedItems(CTextImportContext::kMaxItemNesting);
    // Each level puts a 12-unit field item and a 7-unit parameter item in front of the z, so at 64
    // levels it stands at 1216.
    EXPECT_EQ(Converted(deepest, &consumed).find(u'z'), size_t{64} * (12 + 7) );
    EXPECT_EQ(consumed, deepest.size());
}

}  // namespace
}  // namespace vlk
