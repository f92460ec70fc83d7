/*
 * Saves style sheets to storages and loads or merges them into a second document, and also feeds
 * in streams built byte by byte. Helpers encode a record, wrap it in a record segment and add the
 * version segment and the name index, which gives a complete stream that a test can then damage in
 * one place. Store ids belong to one document, so comparisons across documents leave the ids out
 * and compare the texts behind them. Loads replace or fill a sheet by id, while merges also hand
 * back a table from the stream's ids to those of the sheet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "control/styles/attr_record_codec.h"
#include "control/styles/doc_layout_list.h"
#include "control/styles/document_view_styles.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "platform/storage/compound_file.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "tests/control/styles/style_stream_test_support.h"

namespace vlk {
namespace {

using style_test::Bytes;
using style_test::HasElement;
using style_test::kCreateForWriting;
using style_test::kOpenForReading;
using style_test::NameIndex;
using style_test::NewStorage;
using style_test::PageStyle;
using style_test::RecordSegment;
using style_test::SegmentBytes;
using style_test::Segments;
using style_test::StyleSheetTest;
using style_test::TextStyle;
using style_test::VersionSegment;
using style_test::WithSegments;
using style_test::WithTail;
using style_test::WriteSegments;

constexpr uint32_t kStreamFormat = style_stream_format::kCurrentFormat;

// Encodes into a buffer larger than the record needs and cuts it to the length that the encoder
// reports, so the result holds encoded bytes only.
Bytes StreamEncoded(const CTextLayoutStyle& style) {
    Bytes out(1024);
    uint16_t length = 0;
    EXPECT_EQ(EncodeTextLayoutStyle(out, style, nullptr, nullptr, length, kStreamFormat), kCodecOk);
    out.resize(length);
    return out;
}

Bytes StreamEncoded(const CPageLayoutStyle& style) {
    Bytes out(4096);
    uint16_t length = 0;
    EXPECT_EQ(EncodePageLayoutStyle(out, style, nullptr, nullptr, kStreamFormat, length, true, true, true), kCodecOk);
    out.resize(length);
    return out;
}

// The little-endian image of a record, its store ids left out.
template <class Record>
Bytes ImageWithoutStores(Record record) {
    // The record is a copy, so the caller's ids are untouched. Setting all ids to -1 makes the
    // images of two documents comparable. Text styles have no decoration areas, and the constexpr
    // test keeps the loop from being compiled for them.
    if constexpr (!std::is_same_v<Record, CTextLayoutStyle>) {
        for (CHeaderFooterRecord& decoration : record.HeaderFooter) decoration.StoreId = -1;
    }
    Bytes image(sizeof(Record));
    EXPECT_TRUE(record.WriteTo(image));
    return image;
}

// A stream of one style record with its version segment and index.
Segments OneStyleStream(uint16_t magic, std::u16string_view name, uint16_t id, const Bytes& encoded) {
    // Tests change the result by position: [0] is the version segment, [1] the record in segment
    // 3, [2] the id list (segment 2) and [3] the segment list (segment 1).
    Segments segments = {{0xFFFE, VersionSegment(1, 2)}, {3, RecordSegment(magic, name, encoded)}};
    for (auto& index : NameIndex({{std::u16string(name), id}}, {{std::u16string(name), 3}})) segments.push_back(index);
    return segments;
}

// The second document is a member of the derived class, so it is built after the fixture's
// registry and font service are installed and destroyed before they go.
class StyleStreamsTest : public StyleSheetTest {
protected:
    // A second document, to load into.
    test::TestDocument other;
    CLayoutStyleSheet& OtherSheet() { return *other.Model().GetStyleSheet(); }
    std::u16string OtherText(int16_t id) { return test::TextOf(other.Store(static_cast<uint16_t>(id))); }
};

// Everything a sheet holds survives a save into a compound file and a load into another
// document, and the bytes of a record that this version does not read are written back.
TEST_F(StyleStreamsTest, AWholeSheetSurvivesACompoundFileRoundTrip) {
    // Three bytes added to the end of the first section's payload, with the section length raised
    // to match. They stand for data that a later version might write.
    const Bytes tail = {0xAB, 0xCD, 0xEF};
    CPageLayoutStyle storedPage{};
    ResetPageLayoutStyle(storedPage, 0, 0, 0);
    storedPage.LeftMargin = 1800;
    const Bytes textRecord = RecordSegment(0x5555, u"残り", WithTail(StreamEncoded(TextStyle(70)), tail));
    const Bytes pageRecord = RecordSegment(0x4444, u"頁", WithTail(StreamEncoded(storedPage), tail));
    plat::ComPtr<plat::IStorage> later = NewStorage();
    WriteSegments(later.Get(), u"TextLayoutStyle", OneStyleStream(0x5555, u"残り", 30, WithTail(StreamEncoded(TextStyle(70)), tail)));
    WriteSegments(later.Get(), u"PageLayoutStyle", OneStyleStream(0x4444, u"頁", 4, WithTail(StreamEncoded(storedPage), tail)));
    // The sheet gets these two styles by loading, since only a load can bring in bytes that the
    // record type has no field for.
    ASSERT_EQ(Sheet().LoadStyleStreams(later.Get(), kStreamFormat, CLayoutStyleSheet::kAllStyleStreams), 1);

    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(120), u"本文", nullptr, 20), 0);
    ASSERT_EQ(Sheet().AddBuiltinTextStyle(3, nullptr, nullptr, nullptr), 1);
    CPageLayoutStyle cover = PageStyle(Stores(), 2200);
    // Gives the cover a decoration that differs from a freshly reset one, so the image comparison
    // covers the area records as well.
    cover.HeaderFooter[4].Visible = 1;
    ASSERT_EQ(Sheet().AddPageStyle(cover, u"表紙", nullptr, 9), 0);
    SetText(cover.HeaderFooter[0].StoreId, u"- 1 -");
    SetText(cover.HeaderFooter[4].StoreId, u"右欄");
    SetText(Sheet().DocPageLayout().HeaderFooter[3].StoreId, u"ヘッダ");

    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("style_streams_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "sheet.vlk").string();
    {
        // The block releases the file before it is opened again below; both modes ask for
        // exclusive sharing.
        plat::ComPtr<plat::IStorage> file;
        ASSERT_EQ(plat::CreateCompoundFile(path, kCreateForWriting, file.Out()), plat::S_OK);
        ASSERT_EQ(Sheet().SaveStyleStreams(file.Get(), kStreamFormat, CLayoutStyleSheet::kAllStyleStreams), 1);
        ASSERT_EQ(file->Commit(0), plat::S_OK);
    }
    {
        plat::ComPtr<plat::IStorage> file;
        ASSERT_EQ(plat::OpenCompoundFile(path, kOpenForReading, file.Out()), plat::S_OK);
        ASSERT_EQ(OtherSheet().LoadStyleStreams(file.Get(), kStreamFormat, CLayoutStyleSheet::kAllStyleStreams), 1);
    }
    std::filesystem::remove_all(folder);

    // The counts are asserted before the loop, because it reads both sheets at the same index.
    ASSERT_EQ(OtherSheet().GetTextStyleCount(), Sheet().GetTextStyleCount());
    for (size_t i = 0; i < Sheet().GetTextStyleCount(); ++i) {
        uint16_t id = 0, otherId = 0;
        CTextLayoutStyle record{}, otherRecord{};
        std::u16string name, otherName;
        EXPECT_NE(Sheet().GetTextStyleAt(i, &id, &record, &name), 0);
        EXPECT_NE(OtherSheet().GetTextStyleAt(i, &otherId, &otherRecord, &otherName), 0);
        // Ids are stored with the styles and have to be the same in both documents, unlike store
        // ids.
        EXPECT_EQ(otherId, id);
        EXPECT_EQ(otherName, name);
        EXPECT_EQ(ImageWithoutStores(otherRecord), ImageWithoutStores(record)) << i;
    }
    ASSERT_EQ(OtherSheet().GetPageStyleCount(), Sheet().GetPageStyleCount());
    for (size_t i = 0; i < Sheet().GetPageStyleCount(); ++i) {
        uint16_t id = 0, otherId = 0;
        CPageLayoutStyle record{}, otherRecord{};
        std::u16string name, otherName;
        EXPECT_NE(Sheet().GetPageStyleAt(i, &id, &record, &name), 0);
        EXPECT_NE(OtherSheet().GetPageStyleAt(i, &otherId, &otherRecord, &otherName), 0);
        EXPECT_EQ(otherId, id);
        EXPECT_EQ(otherName, name);
        EXPECT_EQ(ImageWithoutStores(otherRecord), ImageWithoutStores(record)) << i;
        for (int32_t area = 0; area < CLayoutStyleSheet::kDecorationAreas; ++area) {
            // Each document has its own store ids, so the area's text is looked up in the document
            // that the record came from.
            EXPECT_EQ(OtherText(otherRecord.HeaderFooter[area].StoreId), TextOf(record.HeaderFooter[area].StoreId));
        }
    }
    for (int32_t area = 0; area < CLayoutStyleSheet::kDecorationAreas; ++area) {
        EXPECT_EQ(OtherText(OtherSheet().DocPageLayout().HeaderFooter[area].StoreId),
                  TextOf(Sheet().DocPageLayout().HeaderFooter[area].StoreId));
    }
    std::u16string name;
    // The built-in style was added by rank alone; its display name and its ranked id both have to
    // come through the file.
    ASSERT_EQ(OtherSheet().GetTextStyleById(CLayoutStyleSheet::IdOfRank(3), nullptr, &name), 1);
    EXPECT_EQ(name, u"<ランク３>");

    // The kept bytes go out again as they came in.
    plat::ComPtr<plat::IStorage> again = NewStorage();
    ASSERT_EQ(OtherSheet().SaveStyleStreams(again.Get(), kStreamFormat, CLayoutStyleSheet::kAllStyleStreams), 1);
    // Segment 3 holds the first record, which is the style loaded before the others were added,
    // although its id 30 is above 20. The whole segment is compared: magic, length, name, record
    // and tail. A missing segment gives an empty optional and so fails too.
    WithSegments(again.Get(), u"TextLayoutStyle", [&](CSegmentStream& s) { EXPECT_EQ(SegmentBytes(s, 3), textRecord); });
    WithSegments(again.Get(), u"PageLayoutStyle", [&](CSegmentStream& s) { EXPECT_EQ(SegmentBytes(s, 3), pageRecord); });
}

TEST_F(StyleStreamsTest, TextStylesAreWrittenVersionFirstAndIndexLast) {
    for (const char16_t* name : {u"a", u"b", u"c"}) {
        ASSERT_EQ(Sheet().AddTextStyle(TextStyle(10), name, nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    }
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().SaveTextLayoutStyles(storage.Get(), kStreamFormat), 1);
    WithSegments(storage.Get(), u"TextLayoutStyle", [](CSegmentStream& stream) {
        // One version segment, three records, and the two lists of the index.
        EXPECT_EQ(stream.GetSegmentCount(), 6u);
        uint32_t previous = 0;
        bool first = true;
        // The segments in the order in which they should lie in the stream. The first block of
        // each has to come after that of the one before, so this checks positions and not merely
        // that the ids exist.
        for (const uint32_t segment : {0xFFFEu, 3u, 4u, 5u, 2u, 1u}) {
            const std::vector<uint32_t> blocks = stream.GetSegmentBlocks(segment);
            // Stops here if the segment has no blocks, since front() of an empty vector is
            // undefined.
            ASSERT_FALSE(blocks.empty()) << segment;
            // The first segment has nothing to follow and may start at block 0, which a plain
            // comparison with previous = 0 would refuse.
            EXPECT_TRUE(first || blocks.front() > previous) << segment;
            previous = blocks.front();
            first = false;
        }
    });
}

TEST_F(StyleStreamsTest, ASheetWithoutStylesOrTextsLeavesNoStyleStreams) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    for (const char16_t* name : {u"Header", u"PageLayoutStyle", u"PageLayoutStyleHeader", u"TextLayoutStyle"}) {
        // Each stream exists beforehand with one byte in segment 0, so the save has to remove old
        // streams and not just avoid writing new ones.
        WriteSegments(storage.Get(), name, {{0, {1}}});
    }
    ASSERT_EQ(Sheet().SaveStyleStreams(storage.Get(), kStreamFormat, CLayoutStyleSheet::kAllStyleStreams), 1);
    for (const char16_t* name : {u"Header", u"PageLayoutStyle", u"PageLayoutStyleHeader", u"TextLayoutStyle"}) {
        // Shows the first six units of the name in the message; every name in the list is at least
        // that long.
        EXPECT_FALSE(HasElement(storage.Get(), name)) << std::string(name, name + 6);
    }
    // A page style without text has no header stream.
    CPageLayoutStyle style = PageStyle(Stores(), 0);
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    ASSERT_EQ(Sheet().SaveStyleStreams(storage.Get(), kStreamFormat, CLayoutStyleSheet::kPageStylesOnly), 1);
    EXPECT_TRUE(HasElement(storage.Get(), u"PageLayoutStyle"));
    EXPECT_FALSE(HasElement(storage.Get(), u"PageLayoutStyleHeader"));
}

TEST_F(StyleStreamsTest, DecorationTextsLieInTheSegmentsOfTheirRecord) {
    CPageLayoutStyle first = PageStyle(Stores(), 0);
    CPageLayoutStyle second = PageStyle(Stores(), 0);
    // The ids 40 and 2 run against the order of adding, which shows that the segments below follow
    // the order of adding and not the id.
    ASSERT_EQ(Sheet().AddPageStyle(first, u"p1", nullptr, 40), 0);
    ASSERT_EQ(Sheet().AddPageStyle(second, u"p2", nullptr, 2), 0);
    SetText(first.HeaderFooter[0].StoreId, u"0");
    SetText(first.HeaderFooter[4].StoreId, u"4");
    SetText(second.HeaderFooter[8].StoreId, u"8");
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().SavePageLayoutStyles(storage.Get(), kStreamFormat), 1);
    WithSegments(storage.Get(), u"PageLayoutStyleHeader", [](CSegmentStream& stream) {
        // Each style has nine segments, one for each area: the first style starts at 27 and the
        // second at 36. Areas 0 and 4 of the first give 27 and 31, area 8 of the second gives 36 +
        // 8 = 44. Areas without a text get no segment.
        for (uint32_t segment = 27; segment < 45; ++segment) {
            EXPECT_EQ(stream.HasSegment(segment), segment == 27 || segment == 31 || segment == 44) << segment;
        }
    });
}

TEST_F(StyleStreamsTest, LoadingWithoutAHeaderStreamGivesNineFreshEmptyStores) {
    const int16_t old = Sheet().DocPageLayout().HeaderFooter[5].StoreId;
    SetText(old, u"消える");
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // A storage without the stream is a valid document with no decoration texts, so the load
    // reports success.
    ASSERT_EQ(Sheet().LoadHeaderStream(storage.Get()), 1);
    for (const CHeaderFooterRecord& record : Sheet().DocPageLayout().HeaderFooter) {
        ASSERT_TRUE(StoreExists(record.StoreId));
        // Area 5 held a text before the load, so an empty result here shows that nothing of the
        // old decorations is left.
        EXPECT_EQ(TextOf(record.StoreId), u"");
    }
    EXPECT_TRUE(StoreExists(Sheet().DocPageLayout().PageNumberStoreId));
}

TEST_F(StyleStreamsTest, StreamsOfAnotherVersionAreRefused) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    Segments text = OneStyleStream(0x5555, u"a", 1, StreamEncoded(TextStyle(5)));
    // Only the first number of the version segment differs from the valid stream, where it is 1.
    text[0].second = VersionSegment(2, 2);
    WriteSegments(storage.Get(), u"TextLayoutStyle", text);
    // The same stream gives -2 on a load and -21 on a merge, so callers have to tell the two sets
    // of codes apart.
    EXPECT_EQ(Sheet().LoadTextStyleStream(storage.Get(), kStreamFormat), -2);
    EXPECT_EQ(Sheet().GetTextStyleCount(), 0u);
    std::unique_ptr<CIdRemapTable> remap;
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->OpenStream(u"TextLayoutStyle", kOpenForReading, stream.Out()), plat::S_OK);
    EXPECT_EQ(Sheet().MergeTextStyles(stream.Get(), remap, CIdRemapTable(), kStreamFormat, false), -21);
    // A refused merge hands back no table.
    EXPECT_EQ(remap, nullptr);
}

TEST_F(StyleStreamsTest, BadStyleStreamsAreRefusedAsBadData) {
    const Bytes encoded = StreamEncoded(TextStyle(5));
    // Replaces the record segment of an otherwise valid stream, so that each case has a single
    // reason to be refused.
    const auto withRecord = [&](Bytes record) {
        Segments segments = OneStyleStream(0x5555, u"a", 1, encoded);
        segments[1].second = std::move(record);
        return segments;
    };
    Bytes noNul = RecordSegment(0x5555, u"a", encoded);
    // With the one-unit name the bytes are: magic 0-1, body length 2-3, unit count 4-5, "a" 6-7,
    // NUL 8-9. Byte 9 is the low half of the NUL.
    noNul[9] = 'x';  // the NUL of the name
    Bytes longName = RecordSegment(0x5555, std::u16string(33, u'n'), encoded);
    // The name takes 2 + 2 + 2 bytes, so the body is 1106 bytes long. Its length field is correct;
    // only the size is too much.
    Bytes overlong = RecordSegment(0x5555, u"a", Bytes(1100, 0));
    Bytes pastSegment = RecordSegment(0x5555, u"a", encoded);
    // Byte 3 is the low half of the body length. Adding 10 raises the length only while that byte
    // is below 246, as a carry would be lost.
    pastSegment[3] = static_cast<uint8_t>(pastSegment[3] + 10);  // L beyond the segment's bytes
    Bytes wrongMagic = RecordSegment(0x5554, u"a", encoded);
    Segments hugeCount = OneStyleStream(0x5555, u"a", 1, encoded);
    // The first byte is the high half of the count, so 0x0001 becomes 0x7F01: 32513 entries
    // announced and one present.
    hugeCount[2].second[0] = 0x7F;  // id list count far beyond its data
    Segments noSegmentList = OneStyleStream(0x5555, u"a", 1, encoded);
    // Drops segment 1, the last one, and leaves the id list in place.
    noSegmentList.pop_back();
    Segments missingRecord = OneStyleStream(0x5555, u"a", 1, encoded);
    // Takes only the segment list of a new index, which sends "a" to segment 9, while the record
    // stays in segment 3.
    missingRecord[3] = NameIndex({{u"a", 1}}, {{u"a", 9}})[1];
    Segments badEncoding = withRecord(RecordSegment(0x5555, u"a", {0xFF, 0xFF, 0x00, 0x01}));

    const std::pair<const char*, Segments> cases[] = {
        {"name without its NUL", withRecord(noNul)},
        {"name longer than 32 units", withRecord(longName)},
        {"record longer than its buffer", withRecord(overlong)},
        {"length past the segment", withRecord(pastSegment)},
        {"wrong magic", withRecord(wrongMagic)},
        {"index count beyond its data", hugeCount},
        {"no segment list", noSegmentList},
        {"index names an absent segment", missingRecord},
        {"end marker with a length", badEncoding},
    };
    for (const auto& [what, segments] : cases) {
        SCOPED_TRACE(what);
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        WriteSegments(storage.Get(), u"TextLayoutStyle", segments);
        EXPECT_EQ(Sheet().LoadTextStyleStream(storage.Get(), kStreamFormat), -2);
        // All cases load into the same sheet, so this also shows that a refused stream leaves no
        // style behind for the next case.
        EXPECT_EQ(Sheet().GetTextStyleCount(), 0u);
    }
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    CPageLayoutStyle page{};
    ResetPageLayoutStyle(page, 0, 0, 0);
    // The record itself is valid; only the magic differs from 0x4444.
    WriteSegments(storage.Get(), u"PageLayoutStyle", OneStyleStream(0x4445, u"p", 1, StreamEncoded(page)));
    EXPECT_EQ(Sheet().LoadPageStyleStream(storage.Get(), kStreamFormat, true), -2);
}

TEST_F(StyleStreamsTest, ThePreviousFormatKeepsOnlyUsedRankedStylesUnderTheirDisplayNames) {
    ASSERT_EQ(Sheet().AddBuiltinTextStyle(1, nullptr, nullptr, nullptr), 1);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // An old stream is put in place first, so that its absence after the save shows it was
    // removed.
    WriteSegments(storage.Get(), u"TextLayoutStyle", {{0, {1}}});
    ASSERT_EQ(Sheet().SaveTextLayoutStyles(storage.Get(), style_stream_format::kPreviousFormat), 1);
    // The ranked style exists but is not marked as used, which leaves the previous format with
    // nothing to write.
    EXPECT_FALSE(HasElement(storage.Get(), u"TextLayoutStyle"));

    Sheet().MarkTextStyleUsed(CLayoutStyleSheet::IdOfRank(1));
    ASSERT_EQ(Sheet().SaveTextLayoutStyles(storage.Get(), style_stream_format::kPreviousFormat), 1);
    WithSegments(storage.Get(), u"TextLayoutStyle", [](CSegmentStream& stream) {
        CTextStyleEntry entry;
        EXPECT_NE(ReadTextStyleRecord(stream, 3, entry, 2), 0u);
        EXPECT_EQ(entry.name, u"<ランク１>");
    });

    // Read with the previous format, a rank name takes its ranked id.
    plat::ComPtr<plat::IStorage> older = NewStorage();
    // This name has neither the angle brackets of the display name nor a ranked id: it is stored
    // under id 7.
    WriteSegments(older.Get(), u"TextLayoutStyle", OneStyleStream(0x5555, u"ランク２", 7, StreamEncoded(TextStyle(5))));
    CIdRemapTable remap;
    ASSERT_EQ(OtherSheet().LoadTextStyleStream(older.Get(), style_stream_format::kPreviousFormat, &remap), 1);
    EXPECT_NE(OtherSheet().FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(2)), nullptr);
    // The table has to lead from the stream's 7 to the ranked id, or text that refers to style 7
    // would lose its style.
    EXPECT_EQ(remap.Map(7), CLayoutStyleSheet::IdOfRank(2));

    // A ranked style that another document names is made to exist here.
    int32_t rank = 0;
    uint16_t id = 0;
    // This sheet has had only rank 1 added so far, so the lookup itself has to create the style of
    // rank 2.
    ASSERT_EQ(Sheet().FindRankedTextStyle(older.Get(), 7, rank, id), 1);
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(id, CLayoutStyleSheet::IdOfRank(2));
    EXPECT_NE(Sheet().FindTextStyleRecord(id), nullptr);
    // The stream has no style with id 8, so nothing is found.
    EXPECT_EQ(Sheet().FindRankedTextStyle(older.Get(), 8, rank, id), 0);
}

TEST_F(StyleStreamsTest, MergedTextStylesMapTheirIdsAndRefuseClashes) {
    uint16_t body = 0;
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(100), u"本文", &body, 5), 0);
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(200), u"見出し", nullptr, 6), 0);
    ASSERT_EQ(Sheet().AddBuiltinTextStyle(4, nullptr, nullptr, nullptr), 1);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().SaveTextLayoutStyles(storage.Get(), kStreamFormat), 1);
    // Opens the stream anew for each merge, so every merge reads it from the start.
    const auto merge = [&](CLayoutStyleSheet& sheet, std::unique_ptr<CIdRemapTable>& remap) {
        plat::ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->OpenStream(u"TextLayoutStyle", kOpenForReading, stream.Out()), plat::S_OK);
        return sheet.MergeTextStyles(stream.Get(), remap, CIdRemapTable(), kStreamFormat, false);
    };

    uint16_t existing = 0;
    // Equal in name and content to the stored style but under another id, so the merge has to map
    // to it and not add a second one.
    ASSERT_EQ(OtherSheet().AddTextStyle(TextStyle(100), u"本文", &existing, 2), 0);
    std::unique_ptr<CIdRemapTable> remap;
    ASSERT_EQ(merge(OtherSheet(), remap), 1);
    ASSERT_NE(remap, nullptr);
    EXPECT_EQ(remap->Map(5), existing);
    EXPECT_EQ(remap->Map(65530), 65530);
    uint16_t heading = 0;
    ASSERT_EQ(OtherSheet().GetTextStyleByName(u"見出し", &heading, nullptr), 1);
    EXPECT_EQ(remap->Map(6), heading);
    // The style already there, the heading and the ranked style: the shared name counts once.
    EXPECT_EQ(OtherSheet().GetTextStyleCount(), 3u);

    CLayoutStyleSheet& clashing = Sheet();
    const CTextLayoutStyle different = TextStyle(999);
    // No new name is passed. The sheet then has an indent of 999 under a name for which the stream
    // holds 100, and that makes the clash.
    ASSERT_EQ(clashing.ModifyTextStyle(body, &different, std::nullopt, 0), 1);
    std::unique_ptr<CIdRemapTable> none;
    // A clash of name and content fails the whole merge with its own code and gives no table.
    EXPECT_EQ(merge(clashing, none), -129);
    EXPECT_EQ(none, nullptr);
}

// A sheet without a font table cannot compare a clashing style: the merges fail instead.
TEST_F(StyleStreamsTest, MergesIntoASheetWithoutFontTableFail) {
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(100), u"本文", nullptr, 5), 0);
    CPageLayoutStyle style = PageStyle(Stores(), 1700);
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", nullptr, 33), 0);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().SaveTextLayoutStyles(storage.Get(), kStreamFormat), 1);
    ASSERT_EQ(Sheet().SavePageLayoutStyles(storage.Get(), kStreamFormat), 1);

    CLayoutStyleSheet bare;
    // The same name and id as in the stream but with an indent of 200 against 100, so the merge
    // would have to compare the two.
    ASSERT_EQ(bare.AddTextStyle(TextStyle(200), u"本文", nullptr, 5), 0);
    plat::ComPtr<plat::IStream> textStream;
    ASSERT_EQ(storage->OpenStream(u"TextLayoutStyle", kOpenForReading, textStream.Out()), plat::S_OK);
    std::unique_ptr<CIdRemapTable> remap;
    EXPECT_EQ(bare.MergeTextStyles(textStream.Get(), remap, CIdRemapTable(), kStreamFormat, false), -32);
    EXPECT_EQ(remap, nullptr);

    plat::ComPtr<plat::IStream> pageStream;
    ASSERT_EQ(storage->OpenStream(u"PageLayoutStyle", kOpenForReading, pageStream.Out()), plat::S_OK);
    // No page style was added to this sheet, yet the page merge fails with the same code. It is
    // called without a header stream.
    EXPECT_EQ(bare.MergePageStyles(pageStream.Get(), nullptr, remap, CIdRemapTable()), -32);
    EXPECT_EQ(remap, nullptr);
}

TEST_F(StyleStreamsTest, MergedPageStylesBringTheirTextsAndMapEqualStylesToTheExistingOnes) {
    CPageLayoutStyle style = PageStyle(Stores(), 1700);
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", &id, 33), 0);
    // At least one text is needed here: without it the save would leave out the header stream that
    // the merge below opens.
    SetText(style.HeaderFooter[1].StoreId, u"頭");
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().SavePageLayoutStyles(storage.Get(), kStreamFormat), 1);
    const auto merge = [&](std::unique_ptr<CIdRemapTable>& remap) {
        plat::ComPtr<plat::IStream> stream;
        plat::ComPtr<plat::IStream> header;
        EXPECT_EQ(storage->OpenStream(u"PageLayoutStyle", kOpenForReading, stream.Out()), plat::S_OK);
        EXPECT_EQ(storage->OpenStream(u"PageLayoutStyleHeader", kOpenForReading, header.Out()), plat::S_OK);
        return OtherSheet().MergePageStyles(stream.Get(), header.Get(), remap, CIdRemapTable());
    };
    std::unique_ptr<CIdRemapTable> remap;
    ASSERT_EQ(merge(remap), 1);
    // The id in the target sheet is read from the table, since the test does not assume that 33 is
    // kept.
    const uint16_t merged = remap->Map(id);
    CPageLayoutStyle record{};
    ASSERT_EQ(OtherSheet().GetPageStyleById(merged, &record, nullptr), 1);
    EXPECT_EQ(record.TopMargin, 1700);
    EXPECT_EQ(OtherText(record.HeaderFooter[1].StoreId), u"頭");
    // The second merge meets its own result from the first. The equal style is mapped to it, so
    // the count stays at 1.
    ASSERT_EQ(merge(remap), 1);
    EXPECT_EQ(remap->Map(id), merged);
    EXPECT_EQ(OtherSheet().GetPageStyleCount(), 1u);
}

TEST_F(StyleStreamsTest, DocumentViewStylesKeepNamedLayoutsWithTheirTexts) {
    CDocLayoutList layouts(Stores());
    // Makes a layout with a top margin as its mark and nine new stores in the first document.
    const auto layout = [&](std::u16string name, int32_t topMargin) {
        auto entry = std::make_unique<CDocLayoutEntry>();
        entry->name = std::move(name);
        ResetDocPageLayout(entry->record, 1, 1, 1);
        entry->record.TopMargin = topMargin;
        EXPECT_EQ(CreateHeaderFooterStores(entry->record.HeaderFooter, Stores()), 1);
        return entry;
    };
    auto portrait = layout(u"A4縦", 1111);
    // The text is set before the entry is moved into the list, because the pointer is null
    // afterwards.
    SetText(portrait->record.HeaderFooter[2].StoreId, u"上");
    ASSERT_EQ(layouts.AddDocLayout(std::move(portrait)), 0);
    ASSERT_EQ(layouts.AddDocLayout(layout(u"B5", 2222)), 0);
    // A name can be in the list only once. The refused entry leaves the first B5 as it was, which
    // the margin of 2222 shows after the load.
    EXPECT_EQ(layouts.AddDocLayout(layout(u"B5", 3333)), -1);

    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(SaveDocumentViewStyles(storage.Get(), layouts), 1);
    CDocLayoutList loaded(other.Stores());
    ASSERT_EQ(LoadDocumentViewStyles(storage.Get(), loaded), 1);
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded.At(0).name, u"A4縦");
    EXPECT_EQ(loaded.At(0).record.TopMargin, 1111);
    // The loaded list was built over the second document's stores, so its ids have to be looked up
    // there.
    EXPECT_EQ(OtherText(loaded.At(0).record.HeaderFooter[2].StoreId), u"上");
    EXPECT_EQ(loaded.At(1).record.TopMargin, 2222);
    EXPECT_EQ(OtherText(loaded.At(1).record.PageNumberStoreId), u"");

    plat::ComPtr<plat::IStorage> newer = NewStorage();
    WriteSegments(newer.Get(), u"DocumentViewStyles", {{0xFFFE, VersionSegment(2, 2)}});
    CDocLayoutList refused(other.Stores());
    // The version is checked before any layout is taken over: the list stays empty, and the code
    // is the one a style merge gives.
    EXPECT_EQ(LoadDocumentViewStyles(newer.Get(), refused), -21);
    EXPECT_EQ(refused.GetCount(), 0u);
}

}  // namespace
}  // namespace vlk
