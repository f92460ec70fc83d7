// The link records: stored entries byte for byte, numbering marks and references written from
// one document and registered in another, the level-7 mark, loops and page references.
#include "control/recordstreams/link_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/recordstreams/document_records.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "tests/control/recordstreams/record_body_stream.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using record_test::RecordBodyStream;

// Builds an entry by hand and checks single bytes as well as the way back, so an error made alike
// in encoder and decoder would still show. The flags word lies little-endian at bytes 4 and 5:
// kBit0 and kRegistered give 0x11 in the low byte, and in the high byte kLooks gives 0x10 while
// the 0xE000 set beside it is dropped.
TEST(LinkEntries, StoredEntriesKeepTheirBytesAndOnlyThirteenFlagBits) {
    StoredNumberingLink entry;
    entry.head = {
        5, 0, link_flag::kBit0 | link_flag::kRegistered | link_flag::kLooks | 0xE000, 0x0011, {3, 4, 0xFFFF, 0xFFFE}};
    entry.level = 2;
    entry.counters = {1, 2, 3, 0, 0, 0, 0};
    entry.restartValue = 4;
    entry.reference = 9;
    entry.own = 7;
    std::array<uint8_t, StoredNumberingLink::kSize> bytes{};
    EncodeLinkEntry(entry, bytes);
    EXPECT_EQ(bytes[4], 0x11);
    EXPECT_EQ(bytes[5], 0x10);  // bit 12 only: bits 13-15 are not stored
    EXPECT_EQ(bytes[40], 7);
    bytes[5] |= 0xE0;  // ignored on reading
    const StoredNumberingLink back = DecodeNumberingLink(bytes);
    // The entry still carries the 0xE000 it was built with, so without this mask the comparison of
    // whole entries would fail on the flags alone.
    entry.head.flags &= link_flag::kStoredMask;
    EXPECT_EQ(back, entry);
}

// Fixes how the four stored font words resolve. A word that maps gives its document font, and
// kSameStoredFont repeats the last font found before it, stepping over a slot that has none: {3,
// 0, same, same} gives {103, -1, 103, 103}. Without kLooks the same words give four times -1,
// whatever they hold.
TEST(LinkEntries, FontWordsBecomeDocumentFontsOnlyWithTheLooksFlag) {
    // Adding 100 keeps stored words and document fonts apart, so an unmapped word would show up at
    // once. The function for the other direction is null because this test turns only stored words
    // into fonts.
    const StoredFontMapping fonts{[](uint16_t stored) { return static_cast<int16_t>(stored + 100); }, nullptr};
    StoredLinkHead head;
    head.fonts = {3, 0, kSameStoredFont, kSameStoredFont};
    struct Case {
        uint32_t flags;
        std::array<int16_t, 4> expected;
    };
    for (const Case& c : {Case{link_flag::kLooks, {103, -1, 103, 103}}, Case{0, {-1, -1, -1, -1}}}) {
        head.flags = c.flags;
        EXPECT_EQ(DocumentFontsOf(head, fonts), c.expected) << c.flags;
    }
    head.flags = link_flag::kLooks;
    // kSameStoredFont in the first slot has nothing before it to repeat and gives -1. The last
    // slot takes 108 from the slot just before it, not the result of the first slot.
    head.fonts = {kSameStoredFont, kNoStoredFont, 8, kSameStoredFont};
    EXPECT_EQ(DocumentFontsOf(head, fonts), (std::array<int16_t, 4>{-1, -1, 108, 108}));
}

// Carries link records from one test document to another through a shared in-memory stream. A test
// fills a source document, has a CLinkRecords write it, and lets a second CLinkRecords read the
// bytes into a target document. Checks then look both at the entries the reader kept and at the
// chain registered in the target.
class LinkRecordsTest : public ::testing::Test {
protected:
    static CNumberingSettings& Numbering(test::TestDocument& doc) { return *doc.Model().GetNumberingSettings(0); }
    // Numbering marks of the levels, chained in that order.
    static void SetMarks(test::TestDocument& doc, const std::vector<int16_t>& levels,
                         const std::vector<int16_t>& references = {}) {
        // Ids are the positions in the list, so the first mark has id 0; the entry numbers
        // expected in the tests rest on that. A references list shorter than the levels leaves the
        // remaining marks with the default reference.
        std::vector<NumberingLink> chain;
        for (size_t i = 0; i < levels.size(); ++i) {
            NumberingLink link;
            link.id = static_cast<int16_t>(i);
            link.level = levels[i];
            if (i < references.size()) link.reference = references[i];
            chain.push_back(link);
        }
        // A fatal assertion in a helper leaves just the helper, so a chain that was refused is
        // reported here while the calling test runs on.
        ASSERT_EQ(Numbering(doc).AdoptLinkChain(chain), 1);
    }
    static std::vector<NumberingLink> Chain(test::TestDocument& doc) {
        std::vector<NumberingLink> chain;
        // Follows the next ids from the first link until a negative id ends the chain. The break
        // after more than 100 links keeps a chain that loops from hanging the test; the size
        // checks of the callers then fail instead.
        for (int16_t id = Numbering(doc).GetFirst(); id >= 0;) {
            NumberingLink link;
            EXPECT_EQ(Numbering(doc).ReadLink(id, link), 1);
            chain.push_back(link);
            id = link.next;
            if (chain.size() > 100) break;
        }
        return chain;
    }
    // Writes a record with the writer and reads it back into `into`.
    int32_t MoveRecord(uint16_t tag, const std::function<int32_t(plat::IStream*, uint32_t*)>& writer,
                       test::TestDocument& into, CLinkRecords& reader) {
        // The writer reports the body length through its out parameter, and the reader gets that
        // same length, as the body does not carry its tag or total size. Writing has to succeed
        // here, whereas the result of reading goes back to the caller to judge.
        uint32_t length = 0;
        EXPECT_EQ(stream.Write(writer, length), 1);
        stream.Rewind();
        return reader.ReadRecord(stream.Get(), tag, length, Managers(into));
    }
    // Moves the numbering links of `from` into `into` through the writer and the reader.
    int32_t MoveNumberingLinks(CLinkRecords& writer, test::TestDocument& from, test::TestDocument& into,
                               CLinkRecords& reader) {
        return MoveRecord(
            document_record_tag::kNumberingLinks,
            [&](plat::IStream* s, uint32_t* n) { return writer.WriteNumberingLinks(s, &Numbering(from), n); }, into,
            reader);
    }
    // Passes the managers in the order numbering, footnotes, page references, style sheet. All
    // come from one document, so whatever the reader registers or creates lands in the target and
    // not in the source.
    static LinkManagers Managers(test::TestDocument& doc) {
        return {doc.Model().GetNumberingSettings(0), doc.Model().GetFootnoteSettings(0),
                doc.Model().GetPageReferSettings(0), doc.Model().GetStyleSheet()};
    }

    // Used for writer and reader alike, except in the test that compares passes and brings its
    // own.
    RecordPass pass;
    RecordBodyStream stream;
};

// The marks have ids 0, 1 and 2 and so the numbers 1, 2 and 3; number 2 is the level-7 mark. It
// gets no entry, and its neighbours are joined over the gap: entry 1 names 3 as next and entry 3
// names 1 as previous. The numbers are not closed up, so a reader must accept holes.
TEST_F(LinkRecordsTest, ALevelSevenMarkIsNotStoredAndTheMarkBeforeLinksPastIt) {
    test::TestDocument source;
    SetMarks(source, {0, 7, 1});
    CLinkRecords writer(pass);
    CLinkRecords reader(pass);
    test::TestDocument target;
    ASSERT_EQ(MoveNumberingLinks(writer, source, target, reader), 1);
    // Id 0 is used, so link numbers are ids + 1; the head is field 0.
    const auto& entries = reader.NumberingLinks();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at(0).head.wordA, 1);
    EXPECT_EQ(entries.at(0).head.flags, 0x11u);
    // wordA is the number of the next entry and wordB that of the previous one, with -1 at the end
    // of the chain.
    EXPECT_EQ(entries.at(1).head.wordA, 3);
    EXPECT_EQ(entries.at(3).head.wordB, 1);
    EXPECT_EQ(entries.at(3).head.wordA, -1);
    EXPECT_EQ(entries.count(2), 0u);
    EXPECT_EQ(entries.at(3).counters[1], 1);

    const std::vector<NumberingLink> chain = Chain(target);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].level, 0);
    EXPECT_EQ(chain[1].level, 1);
    // The ids given out in the target need not equal the stored numbers, so they are looked up
    // through the reader's map. A number without an entry gives -1.
    EXPECT_EQ(reader.NumberingIdOf(1), chain[0].id);
    EXPECT_EQ(reader.NumberingIdOf(3), chain[1].id);
    EXPECT_EQ(reader.NumberingIdOf(2), -1);
}

// A pass writes one unbroken run of marks from its own text. The five marks have the numbers 1 to
// 5: the main pass gets 1 and 2 and stops where the box text begins, so number 5 is not written
// although mark 4 is in the body again. The pass of frame 5 gets 3 and 4, and frame 6 has no marks
// at all.
TEST_F(LinkRecordsTest, EachPassWritesTheRunOfItsOwnMarksAndRegistersThemInItsText) {
    test::TestDocument source;
    SetMarks(source, {0, 1, 0, 1, 2});
    // Marks 2 and 3 stand in the text of layout box 5, mark 4 in the body after it.
    for (const int16_t id : {2, 3}) {
        NumberingLink link;
        // Reads, changes and writes back the whole link, so that its level and its place in the
        // chain stay as they were when the area is set.
        ASSERT_EQ(Numbering(source).ReadLink(id, link), 1);
        link.areaKind = NumberingAreaKey::kBoxText;
        link.areaId = 5;
        ASSERT_EQ(Numbering(source).WriteLink(id, link), 1);
    }
    struct Case {
        RecordPass pass;
        std::vector<uint16_t> numbers;  // link numbers written after the head
    };
    for (const Case& c : {Case{{record_pass_kind::kMain}, {1, 2}}, Case{{record_pass_kind::kFrame, 5}, {3, 4}},
                          Case{{record_pass_kind::kFrame, 6}, {}}}) {
        CLinkRecords writer(c.pass);
        CLinkRecords reader(c.pass);
        test::TestDocument target;
        const int32_t read = MoveRecord(
            document_record_tag::kNumberingLinks,
            [&](plat::IStream* s, uint32_t* n) {
                // With no marks the writer returns 0, which MoveRecord would report as a failure.
                // Turning it into 1 lets the empty case go on to the reader; negative results pass
                // through unchanged.
                const int32_t written = writer.WriteNumberingLinks(s, &Numbering(source), n);
                return written == 0 ? 1 : written;  // an empty record reads as nothing
            },
            target, reader);
        std::vector<uint16_t> numbers;
        // Entry 0 is the chain head and not a mark, so it is left out of the comparison.
        for (const auto& [number, entry] : reader.NumberingLinks()) {
            if (number != 0) numbers.push_back(number);
        }
        EXPECT_EQ(numbers, c.numbers) << c.pass.frameNumber;
        if (c.numbers.empty()) continue;
        EXPECT_EQ(read, 1);
        const std::vector<NumberingLink> chain = Chain(target);
        ASSERT_EQ(chain.size(), c.numbers.size());
        // The area is that of the reading pass: a frame pass registers its marks as text of box 5,
        // its frame number, and the main pass as kind 0 and id 0.
        EXPECT_EQ(chain[0].areaKind, c.pass.kind == record_pass_kind::kFrame ? NumberingAreaKey::kBoxText : 0);
        EXPECT_EQ(chain[0].areaId, c.pass.kind == record_pass_kind::kFrame ? 5 : 0);
    }
}

// Mark 1 and reference 4 name each other, but in two separate records. The reader can join them
// only after both are read, so the same reader takes the links first, then the references, and
// SettleNumbering comes last. The reference keeps its id 4, while its target has to become the id
// that the mark received in the new document.
TEST_F(LinkRecordsTest, ReferencesFindTheirMarksThroughTheIdMapAndTheMarksTheirReferences) {
    test::TestDocument source;
    SetMarks(source, {0, 1}, {-1, 4});
    std::vector<NumberingReference> references(1);
    references[0].id = 4;
    references[0].target = 1;
    references[0].resolved = 1;
    ASSERT_EQ(Numbering(source).AdoptReferenceChain(references), 1);

    CLinkRecords writer(pass);
    CLinkRecords reader(pass);
    test::TestDocument target;
    ASSERT_EQ(MoveNumberingLinks(writer, source, target, reader), 1);
    ASSERT_EQ(
        MoveRecord(
            document_record_tag::kNumberingReferences,
            [&](plat::IStream* s, uint32_t* n) { return writer.WriteNumberingReferences(s, &Numbering(source), n); },
            target, reader),
        1);
    // Reading alone leaves work open; the checks on target, orphan and referenced below describe
    // the state after settling.
    ASSERT_TRUE(reader.NeedsSettling());
    reader.SettleNumbering(&Numbering(target));

    NumberingReference reference;
    ASSERT_EQ(Numbering(target).ReadReference(4, reference), 1);
    const std::vector<NumberingLink> chain = Chain(target);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(reference.target, chain[1].id);
    EXPECT_EQ(reference.orphan, 0);
    EXPECT_EQ(chain[1].reference, 4);
    EXPECT_EQ(chain[1].referenced, 1);
    // The first mark had no reference and must not pick one up while the second one is settled.
    EXPECT_EQ(chain[0].reference, -1);
}

// Follows font and size through a save and a load. The two mapping functions undo each other, so
// font 3 is stored as 13 and comes back as 3; seeing 13 in the entry proves that the stored word,
// not the document font, was written. Writer and reader each need the mapping set, as each uses
// one direction of it.
TEST_F(LinkRecordsTest, LooksOfTheExportTravelAsSizeCodeAndStoredFonts) {
    test::TestDocument source;
    SetMarks(source, {0, 0});
    const StoredFontMapping fonts{[](uint16_t stored) { return static_cast<int16_t>(stored - 10); },
                                  [](int16_t font) { return static_cast<uint16_t>(font + 10); }};
    CLinkRecords writer(pass);
    writer.SetFontMapping(fonts);
    writer.SetSizeCoder([](const CTextAttrRecord& attributes) { return attributes.CharSize; });
    CTextAttrRecord attributes{};
    attributes.CharSize = 0x4000;
    // The key is the mark's id, so key 1 belongs to the second mark, which is entry 2; entry 1
    // stays without looks. The three 0xFFFF slots name no font and come back as -1.
    ASSERT_EQ(writer.NumberingLooks().AddKeyedEntry(1, attributes, {3, 0xFFFF, 0xFFFF, 0xFFFF}), 1);
    CLinkRecords reader(pass);
    reader.SetFontMapping(fonts);
    test::TestDocument target;
    ASSERT_EQ(MoveNumberingLinks(writer, source, target, reader), 1);
    const StoredNumberingLink& plain = reader.NumberingLinks().at(1);
    EXPECT_FALSE(plain.head.HasLooks());
    EXPECT_EQ(reader.DocumentFonts(plain.head), (std::array<int16_t, 4>{-1, -1, -1, -1}));
    const StoredNumberingLink& looks = reader.NumberingLinks().at(2);
    EXPECT_TRUE(looks.head.HasLooks());
    EXPECT_EQ(looks.head.sizeCode, 1);  // 0x4000 reads as 1
    EXPECT_EQ(looks.head.fonts[0], 13);
    EXPECT_EQ(reader.DocumentFonts(looks.head), (std::array<int16_t, 4>{3, -1, -1, -1}));
}

// A numbering-links body: the u16 0, then fields of 48-byte entries at the numbers given.
std::vector<uint8_t> NumberingBody(const std::vector<std::pair<uint16_t, StoredNumberingLink>>& entries) {
    std::vector<uint8_t> body{0, 0};
    // One more than the last number given, so the list must not be empty and its highest number
    // must come last. Numbers 0, 1 and 2 make three fields; a number left out in between gets a
    // descriptor of zeros and no data.
    const auto count = static_cast<uint16_t>(entries.back().first + 1);
    body.push_back(static_cast<uint8_t>(count));
    body.push_back(static_cast<uint8_t>(count >> 8));
    std::vector<uint8_t> data;
    for (uint16_t i = 0; i < count; ++i) {
        const auto found = std::ranges::find(entries, i, &std::pair<uint16_t, StoredNumberingLink>::first);
        std::array<uint8_t, 10> descriptor{};
        if (found != entries.end()) {
            std::array<uint8_t, StoredNumberingLink::kSize> bytes{};
            EncodeLinkEntry(found->second, bytes);
            // The descriptor is a word 1, a four-byte offset into the data and a four-byte length.
            // Just the low byte of the offset is filled, which is enough for six entries of 48
            // bytes, the sixth starting at 240; a seventh at 288 would be cut to 32.
            descriptor = {1, 0, static_cast<uint8_t>(data.size()), 0, 0, 0, StoredNumberingLink::kSize, 0, 0, 0};
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        body.insert(body.end(), descriptor.begin(), descriptor.end());
    }
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

// Two bodies that are well formed as fields but wrong as links. In the first, entry 1 leads to 2
// and entry 2 back to 1: the reader must notice the loop, return kBadData and leave the target
// without links. In the second, one field is too short for an entry, which gives 0 and no error.
TEST_F(LinkRecordsTest, AChainThatComesBackFailsAndAShortFieldRegistersNothing) {
    StoredNumberingLink head;
    head.head = {1, -1, 0x11, 0, {}};
    StoredNumberingLink first;
    first.head.wordA = 2;
    first.head.flags = link_flag::kBit0 | link_flag::kRegistered;
    first.own = 1;
    StoredNumberingLink second = first;
    second.head.wordA = 1;  // back to the first
    second.own = 2;
    test::TestDocument target;
    CLinkRecords reader(pass);
    const std::vector<uint8_t> looping = NumberingBody({{0, head}, {1, first}, {2, second}});
    stream.SetBytes(looping);
    EXPECT_EQ(reader.ReadRecord(stream.Get(), document_record_tag::kNumberingLinks, static_cast<uint32_t>(looping.size()),
                                Managers(target)),
              engine_result::kBadData);
    EXPECT_EQ(Numbering(target).GetCount(), 0);

    std::vector<uint8_t> shortField = NumberingBody({{0, head}, {1, first}});
    // Skips the leading word, the field count and the descriptor of field 0, then six bytes to the
    // length inside the descriptor of field 1: position 20. The upper length bytes are zero
    // already.
    shortField[2 + 2 + 10 + 6] = 20;  // the first entry's field holds 20 bytes
    // Shortens the data by the same 28 bytes, so the body still agrees with its descriptors and
    // just the size of the entry is wrong.
    shortField.resize(shortField.size() - StoredNumberingLink::kSize + 20);
    stream.SetBytes(shortField);
    EXPECT_EQ(reader.ReadRecord(stream.Get(), document_record_tag::kNumberingLinks,
                                static_cast<uint32_t>(shortField.size()), Managers(target)),
              0);
    // Even the intact head entry is not kept. The reader is the one that failed above, so this
    // also shows that nothing of the looping record remains in it.
    EXPECT_TRUE(reader.NumberingLinks().empty());
}

TEST_F(LinkRecordsTest, FootnotesComeBackInTheirOrderWithTheirFlagsAndMakeFullSizeStylesWithoutSettings) {
    test::TestDocument source;
    std::vector<FootnoteLink> footnotes(3);
    // The ids run 2, 1, 0 against the chain order, so a reader that sorted by id or number would
    // be caught.
    for (int16_t i = 0; i < 3; ++i) footnotes[static_cast<size_t>(i)].id = static_cast<int16_t>(2 - i);
    footnotes[0].numbered = 1;
    footnotes[1].numbered = 0;
    footnotes[2].numbered = 1;
    footnotes[2].fixed = 1;
    footnotes[2].fixedNumber = 7;
    ASSERT_EQ(source.Model().GetFootnoteSettings(0)->AdoptLinkChain(footnotes), 1);

    test::TestDocument target;
    CLinkRecords writer(pass);
    CLinkRecords reader(pass);
    ASSERT_EQ(MoveRecord(
                  document_record_tag::kFootnoteLinks,
                  [&](plat::IStream* s, uint32_t* n) {
                      return writer.WriteFootnoteLinks(s, source.Model().GetFootnoteSettings(0), false, n);
                  },
                  target, reader),
              1);
    const CFootnoteManager& loaded = *target.Model().GetFootnoteSettings(0);
    ASSERT_EQ(loaded.GetCount(), 3);
    std::vector<FootnoteLink> chain;
    // Stops at a negative next id or after four links, so a looping chain ends in the size check
    // below instead of running on.
    for (int16_t id = loaded.GetFirst(); id >= 0 && chain.size() < 4; id = chain.back().next) {
        chain.emplace_back();
        ASSERT_EQ(loaded.ReadLink(id, chain.back()), 1);
    }
    ASSERT_EQ(chain.size(), 3u);
    // Link 0 is used, so numbers are ids + 1.
    EXPECT_EQ(chain[0].id, 3);
    EXPECT_EQ(chain[1].numbered, 0);
    EXPECT_EQ(chain[2].fixed, 1);
    EXPECT_EQ(chain[2].fixedNumber, 7);
    // The middle footnote is not numbered, so the last one points past it to the first.
    EXPECT_EQ(chain[2].prevNumbered, chain[0].id);

    CTextLayoutStyle style{};
    uint16_t id = 0;
    ASSERT_NE(
        target.Model().GetStyleSheet()->GetTextStyleByName(CLayoutStyleSheet::kFootnoteStyleNames[0], &id, &style), 0);
    // The reader reaches the style sheet through Managers. After the read the sheet holds the
    // first footnote style, at full character width and without a shift from the base line.
    EXPECT_EQ(style.CharHRatio, 100);
    EXPECT_EQ(style.BaseShift, 0);
}

// Writes three valid references and then changes single flag bits in the bytes. The record as a
// whole still reads with 1; the two changed entries are passed over and just link 1 is registered.
// The edits keep the size, so the length from writing remains right.
TEST_F(LinkRecordsTest, PageReferencesRegisterOnlyWithBitFiveAndWithoutBitEleven) {
    test::TestDocument source;
    CPageRefManager& pages = *source.Model().GetPageReferSettings(0);
    for (const int16_t id : {1, 2, 3}) ASSERT_GT(pages.AddLink(id, 4), 0);
    CLinkRecords writer(pass);
    uint32_t length = 0;
    ASSERT_EQ(
        stream.Write([&](plat::IStream* s, uint32_t* n) { return writer.WritePageReferences(s, &pages, n); }, length),
        1);
    std::vector<uint8_t> body = stream.Bytes();
    ASSERT_EQ(body.size(), length);
    // Field 2's flags lose bit 5, field 3's gain bit 11.
    const size_t data = 2 + 2 + 4 * 10;
    // Field 0 has a descriptor but no data, so field 1 starts the data, field 2 follows one entry
    // later and field 3 two entries later. The flags lie at bytes 4 and 5 of an entry; bit 11
    // falls into the second of them, hence the shift by 8.
    body[data + StoredPageReference::kSize + 4] &= static_cast<uint8_t>(~link_flag::kBit5);
    body[data + 2 * StoredPageReference::kSize + 5] |= static_cast<uint8_t>(link_flag::kBit11 >> 8);
    stream.SetBytes(body);
    test::TestDocument target;
    CLinkRecords reader(pass);
    ASSERT_EQ(reader.ReadRecord(stream.Get(), document_record_tag::kPageReferences, length, Managers(target)), 1);
    const CPageRefManager& loaded = *target.Model().GetPageReferSettings(0);
    EXPECT_EQ(loaded.LinkIds(), std::vector<int16_t>{1});
    PageRefLink link;
    ASSERT_TRUE(loaded.ReadLink(1, link));
    // The 4 given to AddLink comes back as page 5, one higher.
    EXPECT_EQ(link.page, 5);
}

}  // namespace
}  // namespace vlk
