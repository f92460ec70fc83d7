/*
 * Writes a document's view state to a stream of tagged sub-records, reads it back and applies it
 * to the panes. Reading gathers settings inside the view state; Apply then either hands them to
 * the panes or drops them, and writing starts from what the panes show. Records and trailing bytes
 * that the reader does not know are kept and written again until a reset or the emptying of the
 * document. The save kind decides how much is written, and the format code steers conversions for
 * older documents.
 */
#include "control/window/tiles/doc_view_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/core/runtime/registry_key.h"
#include "control/core/shell/document_model_interface.h"
#include "control/search/summary_interface.h"
#include "control/view/panes/view_settings.h"
#include "platform/registry/registry.h"
#include "tests/control/window/tiles/view_state_document.h"

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;

// One sub-record as it lies in the stream, without its 4-byte header.
struct ViewStateSubRecord {
    uint16_t type;
    Bytes body;
};

// Splits a view-state body into its sub-records, the end marker included; fails the test when a
// length runs past the bytes.
std::vector<ViewStateSubRecord> SplitViewStateRecords(const Bytes& bytes) {
    std::vector<ViewStateSubRecord> records;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        // Header words are stored high byte first: 00 03 00 10 is type 3 with a body of 16 bytes.
        const auto type = static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
        const size_t length = static_cast<size_t>(bytes[at + 2] << 8 | bytes[at + 3]);
        at += 4;
        // Checked before the body is copied, as the iterators would otherwise run past the buffer.
        if (at + length > bytes.size()) {
            ADD_FAILURE() << "record " << type << " runs past the end";
            break;
        }
        records.push_back({type, Bytes(bytes.begin() + at, bytes.begin() + at + length)});
        at += length;
    }
    // One to three bytes too few for a header end the loop quietly and are caught here.
    EXPECT_EQ(at, bytes.size());
    return records;
}

// Reduces the records to their types, so that a test can compare their order in one step.
std::vector<uint16_t> SubRecordTypesOf(const std::vector<ViewStateSubRecord>& records) {
    std::vector<uint16_t> types;
    for (const ViewStateSubRecord& record : records) types.push_back(record.type);
    return types;
}

// The writing counterpart of the split above, high byte first: type 5 with 5 bytes of body gives
// 00 05 00 05.
Bytes SubRecordHeader(uint16_t type, uint16_t length) {
    return {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length)};
}

Bytes WrittenViewState(test::ViewStateDocument& doc, int32_t saveKind, int32_t formatCode = 6) {
    Bytes out;
    // Starts at -1 so that a size never filled in cannot match the number of bytes written.
    int32_t size = -1;
    EXPECT_EQ(doc.ViewState().WriteViewState(out, size, saveKind, formatCode), 1);
    EXPECT_EQ(size, static_cast<int32_t>(out.size()));
    return out;
}

CViewSettings ChangedViewSettings() {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    // The three targets get different zooms (75, 150 and 50), so a block stored or read in place
    // of another shows.
    settings.SetZoom(75, kTargetDraft);
    settings.SetZoom(150, kTargetImage);
    settings.SetZoom(50, kTargetPrint);
    settings.SetTabMark(1, kTargetAll);
    settings.SetCommentLine(0, kTargetDraft);
    settings.Grid().hInterval = 1250;
    settings.Grid().color = 0x123456;
    return settings;
}

TEST(DocViewState, DefaultSettingsWriteNoRecord) {
    test::ViewStateDocument doc;
    EXPECT_EQ(doc.ViewState().DiffersFromDefaults(), 0);
    EXPECT_FALSE(doc.ViewState().HasRecordData(0x1002));

    test::ViewStateDocument changed(ChangedViewSettings());
    EXPECT_EQ(changed.ViewState().DiffersFromDefaults(), 1);
    EXPECT_TRUE(changed.ViewState().HasRecordData(0x1002));
}

TEST(DocViewState, SaveKindDecidesTheLevel) {
    test::ViewStateDocument doc(ChangedViewSettings());
    // Save kind 3 writes level 0 and kind 6 writes level 2.
    const std::vector<ViewStateSubRecord> level0 = SplitViewStateRecords(WrittenViewState(doc, 3));
    const std::vector<ViewStateSubRecord> level2 = SplitViewStateRecords(WrittenViewState(doc, 6));
    // The stream order is fixed and not numeric. Level 2 puts record 6 in front of record 4, so
    // index 4 means type 4 in the first list and type 6 in the second; the sizes below go by these
    // positions.
    EXPECT_EQ(SubRecordTypesOf(level0), (std::vector<uint16_t>{3, 0, 1, 2, 4, 0xFFFF}));
    EXPECT_EQ(SubRecordTypesOf(level2), (std::vector<uint16_t>{3, 0, 1, 2, 6, 4, 0xFFFF}));
    // Level 0 carries no extension words: each record is exactly its main words.
    const CViewSettings settings;
    EXPECT_EQ(level0[2].body.size(), settings.Draft().GetStreamSize());
    EXPECT_EQ(level0[3].body.size(), settings.Image().GetStreamSize());
    EXPECT_GT(level2[3].body.size(), level0[3].body.size());
    // The print record is written with format version 2.
    CPrintSettings print;
    print.version = 2;
    EXPECT_EQ(level2[4].body.size(), print.GetStreamSize() + print.GetExtensionSize());
}

TEST(DocViewState, WrittenSettingsReadBack) {
    test::ViewStateDocument author(ChangedViewSettings());
    const Bytes body = WrittenViewState(author, 6);

    test::ViewStateDocument reader;
    reader.ViewState().ResetToDefaults();
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(body, 6, 0), 1);
    // There is no Apply here: the values are taken from the settings gathered while reading,
    // before they reach the panes.
    const CViewSettings& read = *reader.ViewState().GetPrimarySettings(2);
    const CViewSettings expected = ChangedViewSettings();
    EXPECT_EQ(read.GetScreenType(), kScreenDraft);
    for (const int32_t target : {kTargetDraft, kTargetImage, kTargetPrint}) {
        EXPECT_EQ(read.GetTargetBlock(target).zoom, expected.GetTargetBlock(target).zoom) << target;
        EXPECT_EQ(read.GetTargetBlock(target).markFlags, expected.GetTargetBlock(target).markFlags) << target;
    }
    EXPECT_EQ(read.Grid(), expected.Grid());
}

TEST(DocViewState, UnknownRecordsComeBackByteForByteBeforeTheEnd) {
    test::ViewStateDocument author(ChangedViewSettings());
    Bytes body = WrittenViewState(author, 6);
    // The marker is a bare header, FF FF 00 00. It is cut off so that the foreign records can go
    // in front of it and is put back afterwards.
    body.resize(body.size() - 4);  // the end marker
    const Bytes foreign5 = {1, 2, 3, 4, 5};
    const Bytes foreign9 = {9, 8};
    // Types 5 and 9 are not among those the writer makes itself, so they can reach the saved
    // stream only by being kept.
    for (const auto& [type, data] : {std::pair{uint16_t{5}, foreign5}, std::pair{uint16_t{9}, foreign9}}) {
        const Bytes header = SubRecordHeader(type, static_cast<uint16_t>(data.size()));
        body.insert(body.end(), header.begin(), header.end());
        body.insert(body.end(), data.begin(), data.end());
    }
    const Bytes end = SubRecordHeader(0xFFFF, 0);
    body.insert(body.end(), end.begin(), end.end());

    test::ViewStateDocument reader;
    reader.ViewState().ResetToDefaults();
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(body, 6, 0), 1);
    EXPECT_EQ(reader.ViewState().GetPrimarySettings(2)->GetScreenType(), kScreenDraft);
    // Apply uses up the settings that were read, but the foreign records must outlast it for the
    // saving below.
    reader.ViewState().Apply(1);

    const std::vector<ViewStateSubRecord> saved = SplitViewStateRecords(WrittenViewState(reader, 6));
    // The kept records stand behind the writer's own, in the order they were read, and the end
    // marker stays last.
    ASSERT_EQ(SubRecordTypesOf(saved), (std::vector<uint16_t>{3, 0, 1, 2, 6, 4, 5, 9, 0xFFFF}));
    EXPECT_EQ(saved[6].body, foreign5);
    EXPECT_EQ(saved[7].body, foreign9);

    // A reset forgets them.
    reader.ViewState().ResetToDefaults();
    reader.Defaults().SetScreenType(kScreenDraft);
    EXPECT_EQ(SubRecordTypesOf(SplitViewStateRecords(WrittenViewState(reader, 6))), (std::vector<uint16_t>{3, 0, 1, 2, 6, 4, 0xFFFF}));

    // So does emptying the document, though the view stays.
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(body, 6, 0), 1);
    reader.ViewState().Apply(1);
    reader.control.ClearDocument(true);
    EXPECT_EQ(reader.Defaults().GetScreenType(), kScreenDraft);
    EXPECT_EQ(SubRecordTypesOf(SplitViewStateRecords(WrittenViewState(reader, 6))), (std::vector<uint16_t>{3, 0, 1, 2, 6, 4, 0xFFFF}));
}

// Bytes a record carries past its words are written back inside that record: its length
// counts them, so the next reader finds the next header where it is.
TEST(DocViewState, KeptExtensionBytesAreCountedInTheirRecord) {
    test::ViewStateDocument author(ChangedViewSettings());
    const std::vector<ViewStateSubRecord> records = SplitViewStateRecords(WrittenViewState(author, 6));
    const Bytes tail = {0xAB, 0xCD, 0xEF};
    Bytes body;
    for (const ViewStateSubRecord& record : records) {
        Bytes data = record.body;
        // Type 2 is the image record; the other records are passed on unchanged.
        if (record.type == 2) data.insert(data.end(), tail.begin(), tail.end());
        // Built after the tail is added, so that the length in the header counts the three extra
        // bytes.
        const Bytes header = SubRecordHeader(record.type, static_cast<uint16_t>(data.size()));
        body.insert(body.end(), header.begin(), header.end());
        body.insert(body.end(), data.begin(), data.end());
    }

    test::ViewStateDocument reader;
    reader.ViewState().ResetToDefaults();
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(body, 6, 0), 1);
    reader.ViewState().Apply(1);

    // Saved at level 0 the image record carries no extension words but keeps the bytes it
    // did not read (its extension words and the tail), all counted in its length.
    const std::vector<ViewStateSubRecord> saved = SplitViewStateRecords(WrittenViewState(reader, 3));
    // No stray type appears: bytes left out of the length would have been split off here as a
    // record of their own.
    ASSERT_EQ(SubRecordTypesOf(saved), (std::vector<uint16_t>{3, 0, 1, 2, 4, 0xFFFF}));
    const Bytes& image = saved[3].body;
    ASSERT_GE(image.size(), tail.size());
    // The tail comes last, behind the extension words that were kept with it.
    EXPECT_EQ(Bytes(image.end() - 3, image.end()), tail);

    test::ViewStateDocument again;
    again.ViewState().ResetToDefaults();
    // A second round at level 2 must also be readable, with the kept bytes now going through a
    // record that has its extension words.
    EXPECT_EQ(again.ViewState().ReadViewStateRecords(WrittenViewState(reader, 6), 6, 0), 1);
}

TEST(DocViewState, DamagedStreamsAreRefused) {
    test::ViewStateDocument author(ChangedViewSettings());
    const Bytes good = WrittenViewState(author, 6);
    Bytes longRecord = good;
    // Byte 3 is the low byte of the first length, so the record now claims at least 255 bytes.
    longRecord[3] = 0xFF;  // the first record claims more than remains
    Bytes badScreen = good;
    // The first header takes bytes 0 to 3, so byte 7 is the fourth byte of the first record's
    // body.
    badScreen[7] = 9;  // screen type 9 in the header record
    const struct {
        // Broken framing gives -1, while a well-framed record with an impossible value gives -2.
        const char* name;
        Bytes bytes;
        int32_t result;
    } cases[] = {{"cut in a header", Bytes(good.begin(), good.begin() + 2), -1},
                 {"longer than what remains", longRecord, -1},
                 {"unknown screen type", badScreen, -2}};
    for (const auto& c : cases) {
        test::ViewStateDocument reader;
        reader.ViewState().ResetToDefaults();
        EXPECT_EQ(reader.ViewState().ReadViewStateRecords(c.bytes, 6, 0), c.result) << c.name;
        // The undamaged stream says draft, so finding the image screen shows that a refused stream
        // leaves the defaults in place.
        EXPECT_EQ(reader.ViewState().GetPrimarySettings(2)->GetScreenType(), kScreenImage) << c.name;
    }
}

TEST(DocViewState, ApplyResetsPickOutsAndReachesThePanes) {
    CViewSettings settings = ChangedViewSettings();
    // Both fields are set away from their resting values, -1 and a clear low bit, to which Apply
    // must bring them back.
    settings.Draft().pickOut1 = 3;
    settings.Draft().pickOutFlag = 1;
    test::ViewStateDocument author(settings);
    const Bytes body = WrittenViewState(author, 6);

    test::ViewStateDocument reader;
    reader.ViewState().ResetToDefaults();
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(body, 6, 0), 1);
    reader.ViewState().Apply(1);
    const CViewSettings& shown = reader.Defaults();
    EXPECT_EQ(shown.GetScreenType(), kScreenDraft);
    EXPECT_EQ(shown.Draft().zoom, 75);
    EXPECT_EQ(shown.Draft().pickOut1, -1);
    EXPECT_EQ(shown.Draft().pickOutFlag & 1, 0);
    // The draft comment line was set to 0 and the bit is on, so the bit runs opposite to the
    // setter's argument.
    EXPECT_NE(shown.Draft().markFlags & kMarkCommentLine, 0u);
    // Applied once: the read settings are gone.
    EXPECT_EQ(reader.ViewState().GetSecondarySettings(), nullptr);
}

TEST(DocViewState, TheSummarysAbstractDisplayPicksOutOnReadingAndIsNotWritten) {
    CViewSettings picked;
    picked.Draft().pickOutFlag = 1;
    test::ViewStateDocument author(picked);
    // The pick-out bit is written in format 6 and left out in format 8, so the two streams of the
    // same settings differ.
    EXPECT_NE(WrittenViewState(author, 6), WrittenViewState(author, 6, 8)) << "format 8 leaves the pick-out out";
    const Bytes plain = WrittenViewState(author, 6, 8);
    CSmIFace* summary = author.control.GetDocumentModel()->GetSmIFace(1);
    ASSERT_NE(summary, nullptr);
    summary->SetStatus(kSummaryOtherHighlight);
    // With the abstract display on, format 6 gives the same bytes as format 8: the bit now belongs
    // to the display and is held back.
    EXPECT_EQ(WrittenViewState(author, 6), plain) << "the abstract display's pick-out is not the document's";

    test::ViewStateDocument reader;
    reader.ViewState().ResetToDefaults();
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(plain, 6, 0), 1);
    EXPECT_EQ(reader.ViewState().GetPrimarySettings(2)->Draft().pickOutFlag & 1, 0);
    // The status is set on the reader's own document, and the same bytes are then read again. They
    // carry no pick-out, so the bit found afterwards comes from the status at the time of reading.
    reader.control.GetDocumentModel()->GetSmIFace(1)->SetStatus(kSummaryOtherHighlight);
    reader.ViewState().ResetToDefaults();
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(plain, 6, 0), 1);
    EXPECT_EQ(reader.ViewState().GetPrimarySettings(2)->Draft().pickOutFlag & 1, 1) << "while the abstract shows";
}

TEST(DocViewState, DiscardedStateLeavesThePanes) {
    test::ViewStateDocument author(ChangedViewSettings());
    test::ViewStateDocument reader;
    ASSERT_EQ(reader.ViewState().ReadViewStateRecords(WrittenViewState(author, 6), 6, 0), 1);
    // 0 drops what was read: the author's draft screen does not reach the panes, which keep the
    // image screen.
    reader.ViewState().Apply(0);
    EXPECT_EQ(reader.Defaults().GetScreenType(), kScreenImage);
}

// Puts a registry of its own in place of the installed one for the length of a test and gives the
// former one back, so the values set here do not leak into other tests.
class DocViewStateRegistry : public ::testing::Test {
protected:
    void SetUp() override { previous_ = plat::InstallRegistry(&registry_); }
    void TearDown() override { plat::InstallRegistry(previous_); }

    void SetInt(std::u16string_view key, std::u16string_view name, int32_t value) {
        // The name is relative to the user profile key. The signed value is stored as an unsigned
        // 32-bit number with the same bits, so negative values fit too.
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, std::u16string(kUserProfileKey) + std::u16string(key),
                                     name, plat::RegistryValue::Dword(static_cast<uint32_t>(value))),
                  plat::RegStatus::Success);
    }

private:
    // Installed by address, so it must live until TearDown has put the former registry back;
    // members are destroyed after that.
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

// An old document in the image view: the margin area comes on and the print zoom comes from
// the registry defaults.
TEST_F(DocViewStateRegistry, OldImageDocumentTakesThePrintZoomFromTheDefaults) {
    // Set before the documents are made, so that the default is there whenever the settings are
    // looked up.
    SetInt(u"System\\Pane\\Print", u"ZoomSpecial", 101);
    CViewSettings settings;
    settings.SetZoom(150, kTargetPrint);
    test::ViewStateDocument author(settings);
    author.Defaults().SetTabMark(1, kTargetAll);
    const Bytes body = WrittenViewState(author, 5);

    // Elsewhere in these tests the streams are read with format code 6; the codes 5 and 10 mark
    // the same bytes as old and bring the conversion level to 1.
    for (const int32_t variant : {5, 10}) {
        test::ViewStateDocument reader;
        reader.ViewState().ResetToDefaults();
        ASSERT_EQ(reader.ViewState().ReadViewStateRecords(body, variant, 0), 1);
        EXPECT_EQ(reader.ViewState().GetConversionLevel(), 1);
        reader.ViewState().Apply(1);
        const CViewSettings& shown = reader.Defaults();
        EXPECT_TRUE(shown.IsMarginAreaShown(kTargetImage)) << variant;
        EXPECT_EQ(shown.GetZoomSpecial(kTargetPrint), 101) << variant;
        // The document's own print zoom was 150. The conversion puts the special code 101 from the
        // registry in its place, and the zoom comes out as 50.
        EXPECT_EQ(shown.Print().zoom, 50) << variant;
    }
}

}  // namespace
}  // namespace vlk
