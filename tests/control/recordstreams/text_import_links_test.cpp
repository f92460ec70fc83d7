// Link-table, page-index, document-information, hyperlink and decorated items of stored text on
// load, converted through the import's run conversion into a document's body.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "control/links/footnote_manager.h"
#include "control/links/note_table.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/records/page_index_key.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/link_records.h"
#include "control/recordstreams/stored_item_bodies.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"
#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"
#include "tests/control/records/v5_text_fixture.h"
#include "tests/control/recordstreams/record_body_stream.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;
// Attribute-word bit that marks the characters of a page-index key. A run of characters carrying
// it right after an item 17 becomes that entry's word.
constexpr uint32_t kKeyBit = 0x4000;

// Paragraph source for conversions that need no paragraph data: a default entry and no measured
// characters. ImportEntry hands out a reference to the member, so the object has to outlive the
// context it is given to.
class OneParagraph final : public IImportParagraphs {
public:
    const ImportParagraphEntry& ImportEntry() override { return entry; }
    std::span<const MeasuredRowChar> MeasuredChars() override { return {}; }
    ImportParagraphEntry entry;
};

// Stored text being built: bytes with one attribute word each.
struct Stored {
    // Both vectors keep the same length, since word i belongs to byte i. The Add overloads grow
    // them together, and code that writes one directly must keep the sizes equal.
    Bytes bytes;
    std::vector<uint32_t> words;

    Stored& Add(const Bytes& more, uint32_t word = 0) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        words.insert(words.end(), more.size(), word);
        return *this;
    }
    // Joins two pieces with each byte keeping its own word. The argument must be another object,
    // because a vector may not insert a range of its own elements.
    Stored& Add(const Stored& more) {
        bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
        words.insert(words.end(), more.words.begin(), more.words.end());
        return *this;
    }
    Stored& Chars(std::string_view text, uint32_t word = 0) { return Add(Bytes(text.begin(), text.end()), word); }
};

// Wraps text as one result of an item. The length in values[0] counts the header too, so "9" gives
// kStoredResultHeaderSize + 1. The header bytes get word 0 while the text keeps its words.
Stored Result(const Stored& text) {
    StoredResultHeader header;
    header.byte1 = 0x80;
    header.values[0] = static_cast<uint16_t>(text.bytes.size() + kStoredResultHeaderSize);
    std::array<uint8_t, kStoredResultHeaderSize> bytes{};
    FormatResultHeader(header, bytes);
    return Stored{}.Add(Bytes(bytes.begin(), bytes.end())).Add(text);
}

// An item with the extended header: number, extended flags, body and what follows the body.
Stored Item(uint16_t kind, uint16_t number, const Bytes& body, const Stored& rest, uint32_t flags2 = 0) {
    // Two lengths are stored: header.length spans header, body and rest, while values[5] is the
    // body alone and so tells where the rest begins. Both are cut to 16 bits, so an item has to
    // stay below 65536 bytes.
    StoredItemHeaderEx header;
    header.header.kind = kind;
    header.header.width = 4;
    header.header.length = static_cast<uint16_t>(kStoredItemHeaderExSize + body.size() + rest.bytes.size());
    header.flags2 = flags2;
    header.values[4] = number;
    header.values[5] = static_cast<uint16_t>(body.size());
    std::array<uint8_t, kStoredItemHeaderExSize> bytes{};
    FormatItemHeaderEx(header, bytes);
    return Stored{}.Add(Bytes(bytes.begin(), bytes.end())).Add(body).Add(rest);
}

// Opening units of an expected field. The length counts the whole frame: 8 units here, the data,
// and 4 units of FieldTail, so one data unit gives 13. The flags are split low half first:
// 0x100187 becomes 0x0187, 0x0010.
std::u16string FieldHead(uint16_t kind, uint32_t flags, uint16_t value, size_t dataUnits) {
    const auto length = static_cast<char16_t>(dataUnits + 12);
    return {0x1C, 0, length, 0, kind, value, static_cast<char16_t>(flags & 0xFFFF), static_cast<char16_t>(flags >> 16)};
}
// Closes the frame and repeats the length from FieldHead, so both must be given the same number of
// data units.
std::u16string FieldTail(size_t dataUnits) { return {static_cast<char16_t>(dataUnits + 12), 0, 0, 0x1F}; }
std::u16string Field(uint16_t kind, uint32_t flags, uint16_t value, const std::u16string& data) {
    return FieldHead(kind, flags, value, data.size()) + data + FieldTail(data.size());
}
// Opens one parameter of a field; its text follows, and kEnd closes it. The third unit, 7, is the
// count of units in this opening.
std::u16string Param(uint16_t key, uint16_t value) { return {0x1C, 1, 7, 0, key, value, 0x1D}; }
const std::u16string kEnd = {0x1E, 5, 0, 1, 0x1F};

class TextImportLinksTest : public ::testing::Test {
protected:
    // The pass only gets pointers here; doc and links already exist, because members are
    // constructed before the constructor's body runs.
    TextImportLinksTest() {
        pass.document = &doc.Model();
        pass.links = &links;
    }

    // Converts the stored text as one run into the body, then closes an open run as a
    // paragraph's end does; the body's units.
    std::u16string Convert(const Stored& stored) {
        // The body is not emptied between calls, so a second Convert in one test returns the
        // earlier units followed by the new ones. Each call makes a new context, so no open run
        // carries over from the call before.
        EXPECT_TRUE(text.Prepare());
        EXPECT_TRUE(text.bytes->Insert(0, stored.bytes));
        EXPECT_TRUE(InsertStoredWords(*text.words, 0, stored.words));
        context = std::make_unique<CTextImportContext>(pass);
        context->SetParagraphSource(&paragraphs);
        const auto n = static_cast<uint32_t>(stored.bytes.size());
        EXPECT_TRUE(context->AttachText(text.bytes.get(), text.words.get(), n, &doc.Body(), -1));
        // The run has to be consumed to its last byte, also where an item leaves nothing in the
        // body.
        EXPECT_EQ(context->ConvertRun(n), n);
        context->FlushPageIndex(1);
        context->DetachText();
        return v5_test::Contents(doc.Body());
    }

    // Reads a footnote-link record of one footnote, link 1, into the document and the links.
    void ReadOneFootnote() {
        // The first entry is laid out byte by byte and the second comes from EncodeLinkEntry; both
        // have kSize bytes and follow the 22 bytes that start the record. A failed ASSERT in this
        // helper ends the helper only, and the calling test goes on.
        std::array<uint8_t, StoredFootnoteLink::kSize> head{};
        head[0] = 1, head[2] = 0xFF, head[3] = 0xFF, head[4] = 0x10, head[5] = 0x04;
        std::fill_n(head.begin() + 16, 6, 0xFF);
        StoredFootnoteLink footnote;
        footnote.head.flags = link_flag::kRegistered;
        std::array<uint8_t, StoredFootnoteLink::kSize> entry{};
        EncodeLinkEntry(footnote, entry);
        Bytes body = {2, 0, 1, 0, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 32, 0, 0, 0, 32, 0, 0, 0};
        body.insert(body.end(), head.begin(), head.end());
        body.insert(body.end(), entry.begin(), entry.end());
        stream.SetBytes(body);
        // Only the footnote settings and the style sheet are supplied, as the record read here
        // holds footnotes alone.
        const LinkManagers managers{nullptr, doc.Model().GetFootnoteSettings(0), nullptr, doc.Model().GetStyleSheet()};
        ASSERT_EQ(links.ReadRecord(stream.Get(), document_record_tag::kFootnoteLinks,
                                   static_cast<uint32_t>(body.size()), managers),
                  1);
        ASSERT_EQ(links.FootnoteLinks().count(1), 1u);
    }

    test::TestDocument doc;
    // Has to stand before links, which is constructed from it; members are initialized in the
    // order of their declaration.
    RecordPass recordPass;
    CLinkRecords links{recordPass};
    record_test::RecordBodyStream stream;
    StoredTextPass pass;
    OneParagraph paragraphs;
    StoredTextBuffers text;
    // Declared last and therefore destroyed first, while the pass, paragraphs and text buffers it
    // was given still exist.
    std::unique_ptr<CTextImportContext> context;
};

TEST_F(TextImportLinksTest, FootnoteNumberWithoutFootnoteWritesNothing) {
    // No footnote has been read, so item 15 disappears together with its result "9". This is not
    // treated as damage, unlike item 14 without its link record.
    const Stored number = Item(15, 0, {}, Result(Stored{}.Chars("9")));
    EXPECT_EQ(Convert(Stored{}.Chars("a").Add(number)), u"a");
}

TEST_F(TextImportLinksTest, FootnoteMarkRegistersItsPositionAndKeepsItsText) {
    ReadOneFootnote();
    // The mark stands after the two units of "ab", so its field begins at position 2, and that is
    // the markPosition the link must hold afterwards.
    const Stored mark = Item(14, 1, {}, Result(Stored{}.Chars("1")));
    const std::u16string body = Convert(Stored{}.Chars("ab").Add(mark));
    EXPECT_EQ(body, u"ab" + Field(14, 0x100187, 0, u"\x01") + Param(0, 1) + u"1" + kEnd);
    FootnoteLink link;
    ASSERT_EQ(doc.Model().GetFootnoteSettings(0)->ReadLink(1, link), 1);
    EXPECT_EQ(link.markPosition, 2);
}

TEST_F(TextImportLinksTest, PageReferenceAndItsTargetTakeTheirPositions) {
    // The entry for link 1 is made in a second document, written as a record and read into the
    // test's document, so the reader gets bytes that the writer really produces.
    test::TestDocument source;
    CPageRefManager& sourcePages = *source.Model().GetPageReferSettings(0);
    ASSERT_GT(sourcePages.AddLink(1, 4), 0);
    CLinkRecords writer(recordPass);
    uint32_t length = 0;
    const auto write = [&](plat::IStream* s, uint32_t* n) { return writer.WritePageReferences(s, &sourcePages, n); };
    ASSERT_EQ(stream.Write(write, length), 1);
    // Writing leaves the stream at its end. The read has to start at the record's first byte and
    // is bounded by the length the write returned.
    stream.Rewind();
    const LinkManagers managers{nullptr, nullptr, doc.Model().GetPageReferSettings(0), doc.Model().GetStyleSheet()};
    ASSERT_EQ(links.ReadRecord(stream.Get(), document_record_tag::kPageReferences, length, managers), 1);

    const Stored reference = Item(13, 1, {}, Result(Stored{}.Chars("5")));
    const Stored target = Item(12, 1, {}, Stored{});
    // Link 7 was never read. Such a target writes nothing and the conversion goes on, while a
    // reference with a bad number, tested below, throws.
    const Stored unknownTarget = Item(12, 7, {}, Stored{});
    const std::u16string body = Convert(Stored{}.Add(reference).Chars("x").Add(target).Add(unknownTarget));
    const std::u16string referenceField = Field(13, 0x100187, 0, u"\x01") + Param(0, 1) + u"5" + kEnd;
    EXPECT_EQ(body, referenceField + u"x" + Field(12, 0x582, 0, u"\x01") + Param(0, 0) + u" " + kEnd)
        << "a target without its entry leaves no field";
    PageRefLink link;
    ASSERT_TRUE(doc.Model().GetPageReferSettings(0)->ReadLink(1, link));
    EXPECT_EQ(link.refPos, 0);
    // The reference field takes 13 units of frame and data, 7 for the parameter, 1 for "5" and 5
    // for the end, 26 in all. The "x" follows at 26, so the target's field begins at 27.
    EXPECT_EQ(link.anchorPos, static_cast<int32_t>(referenceField.size() + 1));
}

TEST_F(TextImportLinksTest, LinkItemsWithoutTheirEntryAreDamaged) {
    // Each item is well formed, so only its number can cause the failure. 0x8001 has the top bit
    // of a 16-bit number set and reads as -32767.
    const std::vector<std::pair<const char*, Stored>> cases = {
        {"footnote mark without a link record", Item(14, 5, {}, Result(Stored{}.Chars("5")))},
        {"negative link number", Item(13, 0x8001, {}, Result(Stored{}.Chars("p")))},
        {"numbering mark without an entry", Item(10, 2, {}, Result(Stored{}.Chars("n")))},
    };
    for (const auto& [name, item] : cases) {
        // The exception leaves Convert before DetachText is reached; the next case does not depend
        // on that context, because Convert makes another.
        EXPECT_THROW(Convert(item), plat::CArchiveException) << name;
    }
}

TEST_F(TextImportLinksTest, NoteFieldsNameTheNoteBeforeTheirNumber) {
    CNoteTable* notes = doc.Model().GetNoteTable(1);
    ASSERT_NE(notes, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_GE(notes->AddNote(u"x"), 0);
    // The annotator's name starts at byte 0 and ends at the first zero; byte 65 holds the window
    // width, 40.
    Bytes body(73, 0);
    body[0] = 'N', body[1] = 'o';
    body[65] = 40;
    // The stored number counts from one: 3 becomes 2 in the field's data and names the note
    // returned by Find(2). Number 9 has no note, so its text "?" is lost with the item.
    const std::u16string converted = Convert(Item(27, 3, body, Result(Stored{}.Chars("!"))).Add(
        Item(27, 9, body, Result(Stored{}.Chars("?")))));
    EXPECT_EQ(converted, Field(25, 0x510107, 0, u"\x02") + Param(0, 1) + u"!" + kEnd)
        << "a note the table does not hold leaves no field";
    EXPECT_EQ(notes->Find(2)->annotator, u"No");
    EXPECT_EQ(notes->Find(2)->windowWidth, 40u);
}

TEST_F(TextImportLinksTest, PageIndexKeyIsTheRunWithTheKeyBit) {
    const Bytes reading = {'y', 'o', 'm', 'i'};
    // The item's body is only the reading. The word is not in the item: it is gathered from the
    // characters after it that carry the key bit, and "z" without the bit closes the field.
    const Stored entry = Item(17, 0, reading, Stored{});
    const std::u16string body = Convert(Stored{}.Add(entry).Chars("key", kKeyBit).Chars("z"));
    const std::u16string data = {1, 0, 1, 0, 0};
    EXPECT_EQ(body, Field(17, 0x3A7, 0, data) + Param(0, 1) + u"key" + kEnd + Param(1, 0) + u"yomi" + kEnd + u"z");
    const PageIndexEntry* found = doc.Model().GetPageIndexLinks(0)->FindEntry(1, CPageIndexManager::kDocumentList);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->word, u"key");
    EXPECT_EQ(found->reading, u"yomi");

    // Without the key bit on the next character there is neither field nor entry.
    EXPECT_EQ(Convert(Stored{}.Add(entry).Chars("q")), body + u"q");
}

TEST_F(TextImportLinksTest, PageIndexKeyRunIsClosedAfterSixtyFourCharacters) {
    // Seventy characters run over the limit of 64. The field closes after the 64th and the other
    // six follow as plain text behind it. With no reading stored, parameter 1 is still written,
    // but empty.
    const std::string key(70, 'k');
    const std::u16string body = Convert(Stored{}.Add(Item(17, 0, {}, Stored{})).Chars(key, kKeyBit));
    const std::u16string head = Field(17, 0x3A7, 0, std::u16string{1, 0, 1, 0, 0}) + Param(0, 1);
    EXPECT_EQ(body, head + std::u16string(64, u'k') + kEnd + Param(1, 0) + kEnd + std::u16string(6, u'k'));
    EXPECT_EQ(doc.Model().GetPageIndexLinks(0)->FindEntry(1, CPageIndexManager::kDocumentList)->word.size(),
              PageIndexEntry::kMaxUnits);
}

TEST_F(TextImportLinksTest, PageIndexKeyTakesTheShownSlotOfAFieldInItsRun) {
    const Stored first = Result(Stored{}.Chars("a", kKeyBit));
    const Stored second = Result(Stored{}.Chars("b", kKeyBit));
    Stored twin = Item(5, 0, {}, Stored{}.Add(first).Add(second));
    // Item gives its header bytes word 0, which would end the key run at the twin field. Setting
    // the bit on every byte of the item keeps "k", the field and "m" in one run.
    std::fill(twin.words.begin(), twin.words.end(), kKeyBit);
    const Stored run = Stored{}.Chars("k", kKeyBit).Add(twin).Chars("m", kKeyBit);
    static_cast<void>(Convert(Stored{}.Add(Item(17, 0, {}, Stored{})).Add(run).Chars("z")));
    const PageIndexEntry* entry = doc.Model().GetPageIndexLinks(0)->FindEntry(1, CPageIndexManager::kDocumentList);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->word, u"kbm") << "slot 0 of a twin-result field holds its second result";
}

TEST(PageIndexKey, TakesShownSlotsAndLeavesHiddenOnesOut) {
    // Parameter 0 with value 1 is shown and parameter 1 with value 0x80 is hidden, so "ab" enters
    // the key and "cd" does not.
    const std::u16string twin =
        Field(5, 0x2000205, 0, u"") + Param(0, 1) + u"ab" + kEnd + Param(1, 0x80) + u"cd" + kEnd;
    EXPECT_EQ(PageIndexKeyOf(u"x" + twin + u"y", 64), u"xaby");
    EXPECT_EQ(PageIndexKeyOf(u"abcdef", 4), u"abcd");
    // The item claims 0x30 units but only five are there, counted from its 0x1C. The key stops in
    // front of it, and the "b" is not taken as text.
    EXPECT_EQ(PageIndexKeyOf(std::u16string{'a', 0x1C, 0, 0x30, 0, 'b'}, 64), u"a") << "an item cut off ends the key";
}

TEST_F(TextImportLinksTest, DocumentInformationNamesItsItem) {
    Bytes body(kDocInfoBodySize, 0);
    const Bytes name = {0xC3, 0xDE, 0xA8, 0xDA, 0xB8, 0xC4, 0xD8, 0x96, 0xBC};  // ﾃﾞｨﾚｸﾄﾘ名
    std::copy(name.begin(), name.end(), body.begin() + 2);
    body[36] = 0x04;  // bit 18 of the word at 34: a fixed value
    uint32_t stateBits = 0;
    // Has to be set before Convert, which builds the context from the pass. Bits are collected
    // with OR, so several calls would add up.
    pass.setDocumentStateBits = [&](uint32_t bits) { stateBits |= bits; };
    const std::u16string converted = Convert(Item(37, 0, body, Result(Stored{}.Chars("/d"))));
    std::u16string data(10, u'\0');
    data[4] = 0x400;
    // The stored name is not copied into the field: ﾃﾞｨﾚｸﾄﾘ名 comes out as ﾌｫﾙﾀﾞ名 in parameter 2.
    // The fixed-value bit shows up twice, as 0x400 in the data and in the reported state bits.
    EXPECT_EQ(converted, Field(54, 0x80060F, 40, data) + Param(0, 1) + u"/d" + kEnd + Param(1, 0) + u"DOCINFO" + kEnd +
                             Param(2, 0) + u"ﾌｫﾙﾀﾞ名" + kEnd);
    EXPECT_EQ(stateBits, 0x400u);
}

TEST_F(TextImportLinksTest, HyperlinksKeepTheirLinkOrOnlyTheirTextWhenTheCodeCannotBeHad) {
    // Without the registered library the coded link below could get no code and would be reduced
    // to its text, like the uncoded one.
    ASSERT_TRUE(plat::EnsureLinkCodeLibraryRegistered(plat::TheModuleTable()));
    const Bytes plain = {3, 0, 'w', 'w', 'w', 0};
    const Bytes coded = {10, 0, 'd', 'o', 'c', 0};
    const Bytes uncoded = {10, 0, 0};  // the library gives no code for an empty text
    const std::u16string converted = Convert(Item(34, 0, plain, Result(Stored{}.Chars("go"))));
    EXPECT_EQ(converted, Field(34, 0x110417, 0, std::u16string{3, 0, 'w', 'w', 'w'}) + Param(0, 1) + u"go" + kEnd);

    const std::u16string withCode = Convert(Item(34, 0, coded, Result(Stored{}.Chars("c"))));
    // What the second link adds: 12 frame units, 5 data units, 7 for the parameter, 1 for "c" and
    // 5 for the end. The data begins 8 units into the field; only its first two units are
    // compared, not the code made from "doc".
    ASSERT_EQ(withCode.size(), converted.size() + 12 + 5 + 7 + 1 + 5);
    EXPECT_EQ(withCode.substr(converted.size() + 8, 2), (std::u16string{10, 0}));

    const std::u16string textOnly = Convert(Item(34, 0, uncoded, Result(Stored{}.Chars("t"))));
    EXPECT_EQ(textOnly, withCode + u"t");
}

TEST(DecoratedRunData, ColoursAndStyleComeFromTheFirstCharactersWord) {
    // Two name bytes in front of the nine bytes that are kept as they are. The name starts at unit
    // 5 of the data, and the kept bytes are packed in pairs, low byte first, from unit 69: 1 and 2
    // give 0x0201, and the lone 9 gives 0x0009.
    Bytes body = {'n', 'm'};
    for (uint8_t i = 1; i <= 9; ++i) body.push_back(i);
    struct Case {
        uint16_t field;
        uint32_t word;
        char16_t style;
    };
    // Field 66 takes its style from the bits at 22, where 3 gives 1 and both 1 and 2 give 7; field
    // 65 takes 5 from bit 24 unchanged. The colours 1 and 6, at bits 16 and 19, are the same in
    // each case.
    for (const Case& c : {Case{66, 3u << 22, 1}, Case{66, 1u << 22, 7}, Case{66, 2u << 22, 7}, Case{65, 5u << 24, 5}}) {
        const auto data = DecoratedRunData(c.field, body, c.word | (1u << 16) | (6u << 19));
        ASSERT_TRUE(data);
        EXPECT_EQ((*data)[2], c.style) << c.word;
        EXPECT_EQ((*data)[0], 0xFFFF) << "colour 1";
        EXPECT_EQ((*data)[4], 0xFF) << "colour 6";
        EXPECT_EQ((*data)[5], u'n');
        EXPECT_EQ((*data)[69], 0x0201);
        EXPECT_EQ((*data)[73], 0x0009);
    }
    EXPECT_FALSE(DecoratedRunData(65, Bytes(8, 1), 0)) << "shorter than its nine kept bytes";
}

}  // namespace
}  // namespace vlk
