/*
 * Runs stored phrase text through the reader and checks the units and attribute records that
 * arrive in a text store. Small builders nest results inside items and keep every length
 * consistent, so a damaged case can break a single value on purpose. The fixture packs the text
 * and its attribute words into field 0, opens a fresh reader on it and converts into a store that
 * lives for the whole test. The last test leaves conversion aside and covers the phrase name and
 * the file's header and directory blocks.
 */
#include "control/records/phrase_text_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "control/records/phrase_file_header.h"
#include "control/records/record_fields.h"
#include "control/records/stored_item_headers.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/util/growable_buffer.h"

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;

// Stored text being built: bytes and one attribute word per byte.
struct PhraseText {
    Bytes bytes;
    std::vector<uint32_t> words;

    // Gives all added bytes the same attribute word, so the two vectors stay equally long, as
    // SetPhrase needs when it writes one word per byte. Returning the object allows chained calls.
    PhraseText& Add(const Bytes& more, uint32_t word = 0) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        words.insert(words.end(), more.size(), word);
        return *this;
    }
    // Keeps the words the other text already has, so a nested item or result does not lose its
    // attributes.
    PhraseText& Add(const PhraseText& more) {
        bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
        words.insert(words.end(), more.words.begin(), more.words.end());
        return *this;
    }
    PhraseText& Chars(std::string_view text, uint32_t word = 0) { return Add(Bytes(text.begin(), text.end()), word); }
};

Bytes ResultHeader(uint32_t textLength) {
    StoredResultHeader header;
    header.byte1 = 0x80;
    // The stored length includes the result header itself, not just the text after it.
    header.values[0] = static_cast<uint16_t>(textLength + kStoredResultHeaderSize);
    std::array<uint8_t, kStoredResultHeaderSize> bytes{};
    FormatResultHeader(header, bytes);
    return Bytes(bytes.begin(), bytes.end());
}

// An item with the 12-byte header; the length counts the rest.
PhraseText PlainItem(uint16_t kind, uint16_t width, const PhraseText& rest) {
    StoredItemHeader header;
    header.kind = kind;
    header.width = width;
    // The length spans header and rest: with the 12-byte header, the text "BCDE" gives 16. A
    // reader can therefore skip the item by adding this length to its start.
    header.length = static_cast<uint16_t>(kStoredItemHeaderSize + rest.bytes.size());
    std::array<uint8_t, kStoredItemHeaderSize> bytes{};
    FormatItemHeader(header, bytes);
    return PhraseText{}.Add(Bytes(bytes.begin(), bytes.end())).Add(rest);
}

// An item with the 30-byte extended header and a body.
PhraseText ExtendedItem(uint16_t kind, uint16_t width, uint32_t flags2, const Bytes& body, const PhraseText& rest) {
    StoredItemHeaderEx header;
    header.header.kind = kind;
    header.header.width = width;
    header.header.length = static_cast<uint16_t>(kStoredItemHeaderExSize + body.size() + rest.bytes.size());
    header.flags2 = flags2;
    // The body size is stored separately because the overall length alone would not tell where the
    // body ends and the results begin.
    header.values[5] = static_cast<uint16_t>(body.size());
    std::array<uint8_t, kStoredItemHeaderExSize> bytes{};
    FormatItemHeaderEx(header, bytes);
    return PhraseText{}.Add(Bytes(bytes.begin(), bytes.end())).Add(body).Add(rest);
}

// The length is taken from the finished text, so inner items must be complete before they are
// wrapped.
PhraseText Result(const PhraseText& text) { return PhraseText{}.Add(ResultHeader(text.bytes.size())).Add(text); }

// Builds the eight units that open a field item. The length unit counts these eight, the data
// units and the four units of FieldTail, hence the 12: five data units give 17.
std::u16string FieldHead(uint16_t kind, uint16_t value, uint32_t flags, uint16_t dataUnits) {
    const auto length = static_cast<char16_t>(dataUnits + 12);
    return {0x1C, 0, length, 0, kind, value, static_cast<char16_t>(flags & 0xFFFF), static_cast<char16_t>(flags >> 16)};
}
// The tail repeats the length from the head, so both calls must be given the same dataUnits.
std::u16string FieldTail(uint16_t dataUnits) { return {static_cast<char16_t>(dataUnits + 12), 0, 0, 0x1F}; }
// The third unit, 7, is the length of this sequence in units.
std::u16string Param(uint16_t key, uint16_t value) { return {0x1C, 1, 7, 0, key, value, 0x1D}; }
// The second unit, 5, is likewise the length of the whole mark.
const std::u16string kEndMark = {0x1E, 5, 0, 1, 0x1F};

class PhraseTextReaderTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the buffer exists here. EXPECT is used because
    // the fatal ASSERT macros cannot be used in a constructor.
    PhraseTextReaderTest() { EXPECT_EQ(fields_.Attach(buffer_.get(), false), 1); }

    // Phrase field 0 named "abc" holding the text.
    void SetPhrase(const PhraseText& text) {
        // Drops the field of an earlier call, so one test can convert several phrases in turn.
        ASSERT_EQ(fields_.Reset(), 1);
        // The field is a zero-padded name of fixed size, a two-byte little-endian text length, the
        // text, and then the attribute words. For n text bytes that is kNameSize + 2 + 5n bytes.
        Bytes field(CStoredFieldReader::kNameSize, 0);
        field[0] = 'a', field[1] = 'b', field[2] = 'c';
        field.push_back(static_cast<uint8_t>(text.bytes.size() & 0xFF));
        field.push_back(static_cast<uint8_t>(text.bytes.size() >> 8));
        field.insert(field.end(), text.bytes.begin(), text.bytes.end());
        // The words follow the whole text rather than alternating with it, four bytes each, lowest
        // byte first.
        for (const uint32_t word : text.words) {
            for (int shift = 0; shift < 32; shift += 8) field.push_back(static_cast<uint8_t>(word >> shift));
        }
        ASSERT_EQ(fields_.DefineField(0, 1), 1);
        ASSERT_EQ(fields_.InsertUnits(0, 0, static_cast<uint32_t>(field.size()), field), field.size());
    }

    // Converts the text into the store (which may hold units already); Convert's result.
    int Convert(const PhraseText& text) {
        // Only the phrase is replaced; the store keeps its units from earlier calls. Each call
        // uses a new reader, and the font callback answers 7 for whatever font it is asked about.
        SetPhrase(text);
        CPhraseTextReader reader(numbering_);
        EXPECT_EQ(reader.Open(&fields_, 0, &store_, [](const plat::FontDescription&) { return int16_t{7}; }), 1);
        return reader.Convert();
    }

    std::u16string Units() {
        // The store counts one unit more than its text, so an empty store reports 1 and gives an
        // empty string here.
        std::u16string units(static_cast<size_t>(store_.GetCount() - 1), u'\0');
        if (!units.empty()) {
            EXPECT_EQ(store_.GetChars(0, static_cast<int32_t>(units.size()), units.data()),
                      static_cast<int32_t>(units.size()));
        }
        return units;
    }
    CTextAttrRecord RecordAt(int32_t i) {
        CTextAttrRecord record{};
        EXPECT_EQ(store_.GetCharAttrs(i, 1, &record), 1);
        return record;
    }

    plat::FixedFontService service_;
    // Takes the address of service_, so it must stay declared after it; members are built in
    // declaration order and destroyed in reverse. The same holds for buffer_ and fields_.
    plat::FontNumbering numbering_{&service_};
    std::unique_ptr<plat::GrowableBuffer> buffer_ = plat::GrowableBuffer::Create();
    CRecordFields fields_;
    CTextStore store_{nullptr, 0, false};
};

TEST_F(PhraseTextReaderTest, HeaderOnlyPhraseAndSkippedKindsWriteNothing) {
    // The word at offset 2 is the header's length, 8, which covers all the bytes given, so no text
    // is left to convert.
    EXPECT_EQ(Convert(PhraseText{}.Add({0x1F, 0, 8, 0, 1, 2, 3, 4})), 1);
    EXPECT_EQ(Units(), u"") << "a phrase of only a paragraph header";

    // Kind 12 is skipped with its whole length (its text included) and leaves no end mark.
    const PhraseText kind12 = PlainItem(12, 4, PhraseText{}.Chars("BCDE"));
    EXPECT_EQ(Convert(PhraseText{}.Chars("A").Add(kind12).Chars("Z")), 1);
    EXPECT_EQ(Units(), u"AZ");
}

TEST_F(PhraseTextReaderTest, ItemsBecomeFieldItemsAndMarkedRuns) {
    const PhraseText kind7 = PlainItem(7, 3, Result(PhraseText{}.Chars("xy")));
    const PhraseText tab = PlainItem(9, 2, PhraseText{});
    const PhraseText marked = PlainItem(8, 2, Result(PhraseText{}.Chars("mn")));
    ASSERT_EQ(Convert(PhraseText{}.Add(kind7).Add(tab).Add(marked)), 1);

    // Widths 3 and 2 appear as 30 and 20 in the field heads. The kind 7 item wraps its result text
    // in a field, the kind 9 item carries five data units and a single 0x05, and the kind 8 item
    // adds just its characters.
    const std::u16string expected = FieldHead(7, 30, 0x20D, 0) + FieldTail(0) + Param(0, 3) + u"xy" + kEndMark +
                                    FieldHead(9, 20, 0x90000F, 5) + std::u16string{2, 0, 0, 0, 0} + FieldTail(5) +
                                    Param(0, 1) + u"\x05" + kEndMark + u"mn";
    EXPECT_EQ(Units(), expected) << "a marked run ends without an end mark";
    const CTextAttrRecord run = RecordAt(static_cast<int32_t>(expected.size()) - 1);
    EXPECT_EQ(run.GetSwitch(CTextAttrRecord::kProhibitDivideShift), 2u);
    EXPECT_EQ(run.GetSwitch(CTextAttrRecord::kClosenessShift), 2u);
    // Ten units from the end is the value unit of the preceding item's Param, outside the marked
    // run, so the switch must still be 0 there.
    EXPECT_EQ(RecordAt(static_cast<int32_t>(expected.size()) - 10).GetSwitch(CTextAttrRecord::kClosenessShift), 0u);
}

TEST_F(PhraseTextReaderTest, TwinResultPutsTheSecondResultFirstAndDropsTheFirstOnesSizeCodes) {
    const Bytes sizeCode = {0x12, 0x11, 0x00};  // ratio form: 50 % both ways
    const PhraseText first = PhraseText{}.Add(sizeCode).Chars("a");
    const PhraseText second = PhraseText{}.Add(sizeCode).Chars("b");
    const PhraseText twin = ExtendedItem(5, 2, 0x400, {}, Result(first).Add(Result(second)));
    ASSERT_EQ(Convert(PhraseText{}.Add(twin).Chars("c")), 1);

    // The results are stored as a, then b, but written as b, then a. Head, tail and Param take 8 +
    // 4 + 7 units, which puts b at index 19; its end mark and the next Param take 5 + 7 more,
    // which puts a at 32.
    const std::u16string expected = FieldHead(5, 0, 0x2000205, 0) + FieldTail(0) + Param(0, 3) + u"b" + kEndMark +
                                    Param(1, 130) + u"a" + kEndMark + u"c";
    ASSERT_EQ(Units(), expected);
    EXPECT_NE(RecordAt(19).CharHRatio, 0) << "the second result keeps its size code";
    EXPECT_EQ(RecordAt(32).CharHRatio, 0) << "the first result loses it";
}

TEST_F(PhraseTextReaderTest, HyperlinkKeepsItsTypeAndFiftyUnitsOfLink) {
    // The body is a little-endian type word, the link bytes and a closing zero: 2 + 60 + 1 = 63
    // bytes.
    Bytes body = {3, 0};
    const std::string link(60, 'h');
    body.insert(body.end(), link.begin(), link.end());
    body.push_back(0);
    ASSERT_EQ(Convert(ExtendedItem(34, 4, 0, body, Result(PhraseText{}.Chars("go")))), 1);

    // One unit for the type, 50 for the link and a last one that stays zero. The 60-character link
    // is thus cut to 50.
    std::u16string data(52, u'\0');
    data[0] = 3;
    std::fill_n(data.begin() + 1, 50, u'h');
    EXPECT_EQ(Units(), FieldHead(34, 0, 0x110417, 52) + data + FieldTail(52) + Param(0, 1) + u"go" + kEndMark);
}

TEST_F(PhraseTextReaderTest, CharactersTakeFontsAndAttributeWordsUnlessMarkedAsCells) {
    const std::optional<plat::FontDescription> standard = numbering_.StandardFont(0);
    ASSERT_TRUE(standard);
    // Must come from the same numbering_ that Convert hands to the reader, or the number in the
    // font code would mean nothing to it.
    const uint16_t number = numbering_.NumberOf(*standard);
    const Bytes fontCode = {0x11, static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8)};
    constexpr uint32_t kBold = 1u << 4;
    ASSERT_EQ(Convert(PhraseText{}.Add(fontCode).Chars("f").Chars("b", kBold).Chars("c", kBold | 0x8000)), 1);
    // Six stored bytes give three units: the font code shows up in the records, not in the text.
    EXPECT_EQ(Units(), u"fbc");
    EXPECT_EQ(RecordAt(0).Font, 7) << "the registrar's id";
    EXPECT_NE(RecordAt(1), CTextAttrRecord::Blank());
    // The whole record is compared, so the check covers more than the bold bit.
    EXPECT_EQ(RecordAt(2), CTextAttrRecord::Blank()) << "a word with bit 15 is not applied";
}

TEST_F(PhraseTextReaderTest, DamagedPhraseFailsAndLeavesTheStoreAsItWas) {
    ASSERT_EQ(Convert(PhraseText{}.Chars("keep")), 1);
    // Every case below has to bring the store back to exactly this text, which also gives the next
    // case the same starting point.
    const std::u16string before = Units();

    PhraseText tooLong = PlainItem(7, 1, Result(PhraseText{}.Chars("x")));
    tooLong.bytes[2] = 200;  // item length past the text
    PhraseText shortItem = PlainItem(12, 0, PhraseText{});
    shortItem.bytes[2] = 4;  // shorter than its header
    const PhraseText result = Result(PhraseText{}.Chars("x"));
    // Another result follows the item, so there are bytes beyond its end and the case tests the
    // item's bound rather than the end of the text.
    PhraseText resultPastItem = ExtendedItem(5, 1, 0, {}, PhraseText{}.Add(result).Add(result)).Add(result);
    resultPastItem.bytes[kStoredItemHeaderExSize + 2] = 30;  // the first result runs past the item
    PhraseText nested = PlainItem(8, 1, Result(PhraseText{}.Chars("n")));
    for (int depth = 1; depth <= CPhraseTextReader::kMaxItemNesting; ++depth) {
        // Each wrap computes correct lengths, so depth is the only thing wrong. The loop wraps the
        // first item kMaxItemNesting times, one level more than the limit: 65 for a limit of 64.
        nested = PlainItem(8, 1, Result(nested));
    }
    const std::vector<std::pair<const char*, PhraseText>> cases = {
        {"item past the text", tooLong},
        {"item shorter than its header", shortItem},
        {"paragraph header of length 0", PhraseText{}.Add({0x1F, 0, 0, 0})},
        {"paragraph header past the text", PhraseText{}.Add({0x1F, 0, 9, 0})},
        {"result text past its item", resultPastItem},
        {"character cut by the text's end", PhraseText{}.Add({0x82})},
        {"size code cut by the text's end", PhraseText{}.Add({0x12, 0x11})},
        {"items nested 65 deep", nested},
    };
    const std::string many(70, 'w');  // more than the writer holds back: some reach the store
    for (const auto& [name, damaged] : cases) {
        // The good characters come first, so the failure arrives after output has begun and the
        // units already in the store have to be taken back.
        EXPECT_EQ(Convert(PhraseText{}.Chars(many).Add(damaged)), 0) << name;
        EXPECT_EQ(Units(), before) << name;
    }
}

TEST_F(PhraseTextReaderTest, NameAndFileBlocks) {
    SetPhrase(PhraseText{}.Chars("x"));
    CPhraseTextReader reader(numbering_);
    // An empty font callback is enough here, because the name is read without converting any text.
    ASSERT_EQ(reader.Open(&fields_, 0, &store_, {}), 1);
    std::u16string name;
    EXPECT_EQ(reader.ReadName(name, 3), 0) << "three bytes do not fit below a maximum of 3";
    EXPECT_EQ(reader.ReadName(name, 16), 1);
    EXPECT_EQ(name, u"abc");
    EXPECT_EQ(reader.Open(&fields_, 1, &store_, {}), 0) << "no such phrase";

    Bytes header(kPhraseFileHeaderSize, 0);
    const std::string_view signature = "QXW_STK";
    std::copy(signature.begin(), signature.end(), header.begin() + 8);
    // Little-endian 0x0500, the version that the convertibility check below accepts; 1281 is
    // refused.
    header[16] = 0x00, header[17] = 0x05;  // 1280
    header[20] = 1;
    header[24] = 0x78, header[27] = 0x12;
    header[28] = 0xEE;  // skipped
    header[127] = 9;
    PhraseFileHeader parsed;
    // One byte too few gives 0, whereas a full parse returns the number of bytes it used.
    EXPECT_EQ(ParsePhraseFileHeader(std::span(header).first(127), parsed), 0u);
    ASSERT_EQ(ParsePhraseFileHeader(header, parsed), kPhraseFileHeaderSize);
    EXPECT_EQ(parsed.value24, 0x12000078u);
    // Byte 127 of the header is element 63 of the tail, so the tail starts at byte 64.
    EXPECT_EQ(parsed.tail[63], 9);
    EXPECT_TRUE(IsConvertiblePhraseFile(parsed));
    parsed.version = 1281;
    EXPECT_FALSE(IsConvertiblePhraseFile(parsed));

    // The count is read from the start of the block and the body length from offset 4, where 0x10,
    // 0x20 gives 0x2010.
    const Bytes directory = {3, 0, 0, 0, 0x10, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PhraseDirectory block;
    ASSERT_EQ(ParsePhraseDirectory(directory, block), kPhraseDirectorySize);
    EXPECT_EQ(block.phraseCount, 3);
    EXPECT_EQ(block.bodyLength, 0x2010u);
}

}  // namespace
}  // namespace vlk
