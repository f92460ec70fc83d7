// Footnotes: formats, numbering per page or through the document, fixed and unnumbered
// footnotes, deletion, the settings record 0x2002 and the stream "FootnoteLink".
#include "control/links/footnote_manager.h"

#include <gtest/gtest.h>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/links/link_stream_io.h"
#include "control/links/link_snapshot.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/links/link_field_fixture.h"

namespace vlk {
namespace {

using link_test::LinkFieldDocument;

TEST(FootnoteFormatTest, FormatTextParsesAndPrintsBack) {
    struct Case {
        std::u16string text;
        std::u16string printed;
        // 1 when the whole text was taken, 0 when parsing stopped early. After a 0 the format
        // still holds the part read so far, which is why the printed text is checked in every
        // case.
        int32_t parsed;
        bool placeholder;
    };
    // With the C++ escapes removed, the second text is a backslash, "%" and "%1", and the fifth
    // two backslashes and "%a". Printing escapes a literal "%" again, so the lone "%" comes back
    // with a backslash before it and can be parsed to the same format.
    const Case cases[] = {
        {u"*%1", u"*%1", 1, true},
        {u"\\%%1", u"\\%%1", 1, true},      // a literal "%" and an arabic placeholder
        {u"%Q", u"%1", 1, true},            // outside the table: arabic
        {u"†", u"†", 1, false},
        {u"\\\\%a", u"\\\\%a", 1, true},
        {u"a\\b", u"a", 0, false},          // a backslash before anything else stops
        {u"%", u"\\%", 1, false},           // a lone "%" is literal
        {u"123456789012345", u"12345678901", 0, false},  // cut at 11 units
    };
    for (const Case& c : cases) {
        FootnoteFormat format;
        EXPECT_EQ(ParseFootnoteFormat(c.text, format), c.parsed) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(PrintFootnoteFormat(format), c.printed);
        EXPECT_EQ(format.HasPlaceholder(), c.placeholder);
    }
}

CFootnoteManager& ManagerOf(LinkFieldDocument& doc) { return *doc.document.Model().GetFootnoteSettings(0); }

// Some text and a reference mark of a new footnote at the end of the body.
int16_t AddFootnote(LinkFieldDocument& doc, uint8_t fixed = 0, int16_t fixedNumber = 0) {
    // The id and its record are made before the mark, because the mark carries nothing but the id.
    // The text put in between keeps two marks from standing side by side.
    const int16_t id = ManagerOf(doc).AllocLinkId();
    EXPECT_EQ(ManagerOf(doc).CreateLink(id, fixed, fixedNumber, 0), 1);
    doc.Text(u"x");
    doc.Field(CFootnoteManager::kMarkKind, id);
    return id;
}

plat::ComPtr<plat::IStream> OpenStream(plat::IStorage* storage, const char* name) {
    plat::ComPtr<plat::IStream> stream;
    // The result code is dropped on purpose: a null pointer tells the caller that the element
    // could not be opened, and one test expects just that.
    static_cast<void>(OpenStorageStream(storage, name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()));
    return stream;
}

class FootnoteTest : public ::testing::Test {
protected:
    CFootnoteManager& Manager() { return ManagerOf(doc); }
    // The qualified name is needed, since this member hides the function of the same name in the
    // namespace and would otherwise call itself.
    int16_t AddFootnote(uint8_t fixed = 0, int16_t fixedNumber = 0) { return vlk::AddFootnote(doc, fixed, fixedNumber); }

    LinkFieldDocument doc;
};

TEST_F(FootnoteTest, TheDefaultsNumberWithAnAsteriskAndNeedNoRecord) {
    EXPECT_EQ(Manager().GetFormatString(), u"*%1");
    EXPECT_EQ(Manager().GetStyleSheetName(false), u"脚注(標準)");
    // The default area name is spelled with half-width katakana, while the name given on loading a
    // document is full-width. The two strings are different and must not be unified.
    EXPECT_EQ(Manager().GetStyleSheetName(true), u"脚注ｴﾘｱ(標準)");
    EXPECT_EQ(Manager().DiffersFromDefaults(false), 0);
    std::vector<uint8_t> record;
    // Having nothing to write is a success: the call gives 1 and leaves the record empty.
    EXPECT_EQ(Manager().SaveSettings(record), 1);
    EXPECT_TRUE(record.empty());
}

TEST(FootnotePagesTest, PagesRestartTheNumbersInModeZeroAndNotOtherwise) {
    for (const uint8_t mode : {0, 1}) {
        LinkFieldDocument doc;
        CLayoutStyleSheet& sheet = *doc.document.Model().GetStyleSheet();
        CDocPageLayout layout = sheet.DocPageLayout();
        // The layout is a local copy; the mode takes effect when it is handed back through
        // SetDocPageLayout.
        layout.FootNoteNumber = mode;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 0), 1);
        for (int i = 0; i < 3; ++i) AddFootnote(doc);
        // The pages of the three references in text order: two on page 1 and one on page 2. Mode 0
        // starts again at 1 for the third, mode 1 goes on to 3.
        doc.Refresh({1, 1, 2});
        const std::vector<std::u16string> expected =
            mode == 0 ? std::vector<std::u16string>{u"*1", u"*2", u"*1"} : std::vector<std::u16string>{u"*1", u"*2", u"*3"};
        EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), expected) << int(mode);
    }
}

TEST(FootnotePagesTest, PagesReportedByThePaginationRenumberOnlyWhatChanged) {
    for (const uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        LinkFieldDocument doc;
        CLayoutStyleSheet& sheet = *doc.document.Model().GetStyleSheet();
        CDocPageLayout layout = sheet.DocPageLayout();
        layout.FootNoteNumber = mode;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 0), 1);
        CFootnoteManager& manager = ManagerOf(doc);
        std::vector<int16_t> ids;
        for (int i = 0; i < 4; ++i) ids.push_back(AddFootnote(doc));
        doc.Refresh({0});
        ASSERT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1", u"*2", u"*3", u"*4"}));
        // Nothing moved: nothing to draw again.
        for (const int16_t id : ids) {
            FootnoteLink link;
            ASSERT_EQ(manager.ReadLink(id, link), 1);
            // Reports the page the mark is already on, so that the renumbering finds no
            // difference.
            ASSERT_EQ(manager.NoteReferencePage(id, 0, link.markPosition), 1);
        }
        EXPECT_TRUE(manager.RenumberAfterPagination().empty());
        // The last two go to pages 1 and 2: in mode 0 both restart, the others keep theirs.
        std::vector<int32_t> positions;
        // The positions are kept before the pages change, to be compared with the redraw list
        // later.
        for (const int16_t id : ids) {
            FootnoteLink link;
            ASSERT_EQ(manager.ReadLink(id, link), 1);
            positions.push_back(link.markPosition);
        }
        ASSERT_EQ(manager.NoteReferencePage(ids[2], 1, positions[2]), 1);
        ASSERT_EQ(manager.NoteReferencePage(ids[3], 2, positions[3]), 1);
        // In mode 0 the third reference is now the first on page 1 and the fourth the first on
        // page 2, so 3 and 4 both become 1. The first two stay on page 0 with 1 and 2 and are not
        // listed.
        const std::vector<CFootnoteManager::Redraw> redraw = manager.RenumberAfterPagination();
        // With numbers running through the document a new page changes none of them, so there is
        // nothing to draw.
        if (mode != 0) {
            EXPECT_TRUE(redraw.empty());
            continue;
        }
        ASSERT_EQ(redraw.size(), 2U);
        for (size_t i = 0; i < redraw.size(); ++i) {
            // Entry 0 is the third footnote on page 1 and entry 1 the fourth on page 2, hence the
            // offsets of 2 for the id and 1 for the page.
            EXPECT_EQ(redraw[i].id, ids[i + 2]);
            EXPECT_EQ(redraw[i].markPosition, positions[i + 2]);
            EXPECT_EQ(redraw[i].page, static_cast<int32_t>(i + 1));
            FieldResultReport report;
            report.page = redraw[i].page;
            // The renumbering names the marks to draw again; the shown text is brought up to date
            // by this update of each one, given its page.
            static_cast<void>(doc.fields.UpdateFieldResult(redraw[i].markPosition, report));
        }
        EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1", u"*2", u"*1", u"*1"}));
        // The changes were handed out once, so a second call without new page reports lists
        // nothing.
        EXPECT_TRUE(manager.RenumberAfterPagination().empty());
        // A record that is gone is refused.
        EXPECT_EQ(manager.NoteReferencePage(200, 1, 0), 0);
    }
}

TEST_F(FootnoteTest, TheRenumberingAfterAPassEndsAtThePagesItDidNotLayOut) {
    std::vector<int16_t> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(AddFootnote());
    doc.Refresh({0});
    // The pass laid out the second reference alone, on page 1: the two after it, not laid out
    // yet, start another page and keep their numbers.
    FootnoteLink second;
    ASSERT_EQ(Manager().ReadLink(ids[1], second), 1);
    ASSERT_EQ(Manager().NoteReferencePage(ids[1], 1, second.markPosition), 1);
    const std::vector<CFootnoteManager::Redraw> redraw = Manager().RenumberAfterPagination();
    // Just the second is listed. The third and fourth still carry page 0 from the earlier pass,
    // and renumbering them now would give them numbers that the next pass changes again.
    ASSERT_EQ(redraw.size(), 1U);
    EXPECT_EQ(redraw[0].id, ids[1]);
    FieldResultReport report;
    report.page = 1;
    static_cast<void>(doc.fields.UpdateFieldResult(redraw[0].markPosition, report));
    EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1", u"*1", u"*3", u"*4"}));
    // Laid out next, they follow: page 1 continues the second's numbers.
    for (const int16_t id : {ids[2], ids[3]}) {
        FootnoteLink link;
        ASSERT_EQ(Manager().ReadLink(id, link), 1);
        ASSERT_EQ(Manager().NoteReferencePage(id, 1, link.markPosition), 1);
    }
    // The returned list is a temporary, which the range-based loop keeps alive until it ends, so
    // updating fields inside the loop is possible.
    for (const CFootnoteManager::Redraw& footnote : Manager().RenumberAfterPagination()) {
        FieldResultReport again;
        again.page = footnote.page;
        static_cast<void>(doc.fields.UpdateFieldResult(footnote.markPosition, again));
    }
    // Page 1 now holds the last three references, numbered 1, 2 and 3 after the single one on page
    // 0.
    EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1", u"*1", u"*2", u"*3"}));
}

TEST_F(FootnoteTest, AnUnnumberedFootnoteShowsTheNumberBeforeItAndShiftsNothing) {
    AddFootnote();
    // The format in force when a footnote is created decides whether it is numbered. This one has
    // no placeholder, so it must be set before the record is made and changed back before the next
    // footnote.
    ASSERT_EQ(Manager().SetFormatString(u"†"), 1);
    const int16_t unnumbered = AddFootnote();
    ASSERT_EQ(Manager().SetFormatString(u"*%1"), 1);
    AddFootnote();
    doc.Refresh();
    // It renders its number through the current format.
    EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1", u"*1", u"*2"}));
    // It takes the number of the footnote before it, 1, and does not advance the count, so the
    // third footnote gets 2.
    EXPECT_EQ(Manager().ComputeNumber(unnumbered), 1);
    EXPECT_EQ(Manager().GetFormatString(), u"*%1");
}

TEST_F(FootnoteTest, AFixedNumberStandsAndTheNextFollowsIt) {
    AddFootnote();
    // The arguments are the fixed flag and the number. Counting goes on from the fixed value, so
    // the third footnote is 7 + 1 = 8 and not 3.
    AddFootnote(1, 7);
    AddFootnote();
    doc.Refresh();
    EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1", u"*7", u"*8"}));
}

TEST_F(FootnoteTest, ANewFootnoteAtTheStartRenumbersTheOthers) {
    AddFootnote();
    AddFootnote();
    doc.Refresh();
    const int16_t id = Manager().AllocLinkId();
    ASSERT_EQ(Manager().CreateLink(id, 0, 0, 0), 1);
    doc.Field(CFootnoteManager::kMarkKind, id, 0);
    // The two old marks already have results. Invalidating from position 0 makes the refresh
    // compute them again, after the new mark in front of them.
    Manager().InvalidateFrom(0);
    doc.Refresh();
    EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1", u"*2", u"*3"}));
    // The chain follows the order of the marks in the text, not the order of creation: the
    // footnote made last is the first.
    EXPECT_EQ(Manager().GetFirst(), id);
}

TEST_F(FootnoteTest, DeletingTheFieldsFreesTheLinksAndRenumbers) {
    AddFootnote();
    AddFootnote();
    doc.Refresh();
    int32_t pos = 0;
    // The position goes in as the place to search from and comes back as that of the field found,
    // which RemoveField then needs.
    ASSERT_EQ(doc.fields.NextFieldAt(pos, -1), 1);
    EXPECT_GT(doc.fields.RemoveField(pos), 0);
    doc.Refresh();
    EXPECT_EQ(doc.Results(CFootnoteManager::kMarkKind), (std::vector<std::u16string>{u"*1"}));
    // Removing the mark freed its record as well; no separate call deletes the link.
    EXPECT_EQ(Manager().GetCount(), 1);
    // The earlier search moved the position, so it starts again from the beginning of the text.
    pos = 0;
    ASSERT_EQ(doc.fields.NextFieldAt(pos, -1), 1);
    EXPECT_GT(doc.fields.RemoveField(pos), 0);
    EXPECT_EQ(Manager().GetCount(), 0);
    // An empty chain has -1 at both ends, so -1 must not be taken for a footnote's id.
    EXPECT_EQ(Manager().GetFirst(), -1);
    EXPECT_EQ(Manager().GetLast(), -1);
}

TEST_F(FootnoteTest, TheSettingsRecordRoundTripsAndFallsBack) {
    ASSERT_EQ(Manager().SetFormatString(u"(%a)"), 1);
    ASSERT_EQ(Manager().SetStyleSheetName(u"注", false), 1);
    ASSERT_EQ(Manager().SetStyleSheetName(u"欄", true), 1);
    std::vector<uint8_t> record;
    ASSERT_EQ(Manager().SaveSettings(record), 1);
    ASSERT_FALSE(record.empty());
    // items 0, 1, 2, 3 and the end item
    EXPECT_EQ(plat::LoadBig<uint16_t>(record.data()), 0);
    // The end item begins with 0xFFFF and takes 4 bytes, so its first word sits 4 bytes before the
    // end of the record.
    EXPECT_EQ(plat::LoadBig<uint16_t>(record.data() + record.size() - 4), 0xFFFF);

    LinkFieldDocument other;
    CFootnoteManager& loaded = *other.document.Model().GetFootnoteSettings(0);
    // Mode 0 takes the style names as they stand, without asking whether this document has such
    // styles.
    ASSERT_EQ(loaded.LoadSettings(record, 0), 1);
    EXPECT_EQ(loaded.GetFormatString(), u"(%a)");
    EXPECT_EQ(loaded.GetStyleSheetName(false), u"注");
    // Read with a document: names that are no styles fall back, the area one to its full-width form.
    ASSERT_EQ(loaded.LoadSettings(record, CFootnoteManager::kLoadingDocumentMode), 1);
    EXPECT_EQ(loaded.GetStyleSheetName(false), u"脚注(標準)");
    EXPECT_EQ(loaded.GetStyleSheetName(true), u"脚注エリア(標準)");

    // An item longer than its field, or a record without its end, gives the defaults.
    for (std::vector<uint8_t> bad : {std::vector<uint8_t>{0, 0, 0, 30}, std::vector<uint8_t>{0, 2, 0, 0}}) {
        // The padding supplies the 30 bytes the first record announces for item 0, so it fails
        // because the item is too long for its field and not because data is missing. The second
        // record has an empty item 2 and then no end item. Both still return 1, and the earlier
        // "(%a)" gives way to the default format.
        bad.resize(bad.size() + 30, 0x31);
        ASSERT_EQ(loaded.LoadSettings(bad, 0), 1);
        EXPECT_EQ(loaded.GetFormatString(), u"*%1");
    }
}

TEST_F(FootnoteTest, UnknownFormatKindsReadAsLiteralFromTheRecordAndTheSnapshot) {
    ASSERT_EQ(Manager().SetFormatString(u"(%a)"), 1);
    std::vector<uint8_t> sound;
    ASSERT_EQ(Manager().SaveSettings(sound), 1);
    std::vector<uint8_t> record = sound;
    constexpr uint16_t kKindsItem = 1;
    ASSERT_TRUE(link_test::MakeLiteralKindsUnknown(record, kKindsItem, 0));
    // Makes sure that the helper did change the record; otherwise the checks below would pass
    // without testing anything.
    ASSERT_NE(record, sound);

    LinkFieldDocument other;
    CFootnoteManager& loaded = *other.document.Model().GetFootnoteSettings(0);
    ASSERT_EQ(loaded.LoadSettings(record, 0), 1);
    EXPECT_EQ(loaded.GetFormatString(), u"(%a)");
    std::vector<uint8_t> saved;
    ASSERT_EQ(loaded.SaveSettings(saved), 1);
    // Loading already turns the unknown kinds into literal ones, so saving gives the bytes of the
    // untouched record again.
    EXPECT_EQ(saved, sound) << "the unknown kinds are saved as literal";

    // A settings snapshot: two formats (characters, kinds, fonts flag, fonts), then two names.
    std::vector<uint8_t> snapshot;
    // The snapshot is little-endian, while the settings record above is read as big-endian.
    plat::LittleEndianAppender out(snapshot);
    FootnoteFormat format;
    format.characters[0] = u'*';
    // An unknown kind on the one character in use and another on the unused place after it. Both
    // must become literal, as the whole array is taken over and not just the part in use.
    format.kinds[0] = 9;
    format.kinds[1] = 0xFFFF;
    // The same format is written twice, once for the numbered format and once for the current one;
    // the loop after the replay checks both.
    for (int i = 0; i < 2; ++i) AppendFormatArrays(out, format.characters, format.kinds, format.fontsPresent, format.fonts);
    for (int i = 0; i < 2; ++i) AppendSnapshotText(out, u"");
    ASSERT_TRUE(loaded.ReplaySnapshot(undo_code::kFootnoteSettingsSnapshot, snapshot));
    for (const FootnoteFormat* taken : {&loaded.NumberedFormat(), &loaded.CurrentFormat()}) {
        EXPECT_EQ(taken->kinds[0], FootnoteFormat::kLiteral);
        EXPECT_EQ(taken->kinds[1], FootnoteFormat::kLiteral);
        EXPECT_EQ(taken->Length(), 1U);
    }
}

TEST_F(FootnoteTest, TheLinkStreamRoundTripsAndRefusesOtherVersions) {
    AddFootnote();
    AddFootnote(1, 5);
    doc.Refresh();
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(Manager().SaveLinks(storage.Get()), 1);

    LinkFieldDocument other;
    CFootnoteManager& loaded = *other.document.Model().GetFootnoteSettings(0);
    plat::ComPtr<plat::IStream> stream = OpenStream(storage.Get(), "FootnoteLink");
    ASSERT_NE(stream.Get(), nullptr);
    std::vector<uint8_t> bytes(4096);
    uint32_t read = 0;
    ASSERT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    // A 10-byte header, 30 bytes for each of the two footnotes and 4 closing bytes make 74.
    ASSERT_EQ(bytes.size(), 10u + 2 * 30 + 4);
    ASSERT_EQ(loaded.LoadLinkBytes(bytes), 1);
    EXPECT_EQ(loaded.GetCount(), 2);
    // The receiving document has no marks, so the order and the numbers come from the loaded
    // records alone: 1, then the fixed 5.
    EXPECT_EQ(loaded.ComputeNumber(loaded.GetFirst()), 1);
    EXPECT_EQ(loaded.ComputeNumber(loaded.GetNext(loaded.GetFirst())), 5);

    std::vector<uint8_t> version = bytes;
    // Byte 3 belongs to the version in the header; changing it must give the version code and not
    // the one for damaged data.
    version[3] = 2;
    EXPECT_EQ(loaded.LoadLinkBytes(version), engine_result::kUnsupportedVersion);
    // The cuts end inside the header, 2 bytes into the first record, and at 74 - 8 = 66, which
    // takes the 4 closing bytes and the last 4 of the second record.
    for (size_t cut : {size_t{4}, size_t{12}, bytes.size() - 8}) {
        std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(loaded.LoadLinkBytes(shorter), engine_result::kBadData) << cut;
    }
    // Without footnotes the stream goes.
    LinkFieldDocument empty;
    // Saving without footnotes succeeds and removes the element left by the earlier save, so old
    // links cannot be loaded with this document.
    ASSERT_EQ(empty.document.Model().GetFootnoteSettings(0)->SaveLinks(storage.Get()), 1);
    EXPECT_EQ(OpenStream(storage.Get(), "FootnoteLink").Get(), nullptr);
}

// A copy writes only the marked footnotes; a paste adopts each into a new slot, numbered and
// fixed as it was, chained by its mark's first update.
TEST_F(FootnoteTest, MarkedLinksTravelAndAreAdoptedIntoNewSlots) {
    AddFootnote();
    const int16_t fixed = AddFootnote(1, 7);
    doc.Refresh();
    // Clears marks left from before, so that the copy holds the footnote marked next and no other.
    Manager().ResetMarks();
    Manager().MarkLink(fixed);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(Manager().SaveMarkedLinks(storage.Get()), 1);
    plat::ComPtr<plat::IStream> stream = OpenStream(storage.Get(), "FootnoteLink");
    ASSERT_NE(stream.Get(), nullptr);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadWholeLinkStream(stream.Get(), bytes), 1);
    std::vector<FootnoteLink> pasted;
    ASSERT_EQ(CFootnoteManager::ReadPastedLinks(bytes, pasted), 1);
    ASSERT_EQ(pasted.size(), 1u);
    // The entry still carries the id it had in the source document; the paste below gives it a new
    // one.
    EXPECT_EQ(pasted[0].id, fixed);

    LinkFieldDocument other;
    CFootnoteManager& target = ManagerOf(other);
    // The target has a footnote of its own, so the pasted one has to get a free slot and find its
    // place in an existing chain.
    vlk::AddFootnote(other);
    const int16_t id = target.AllocLinkId();
    // Adopted before its mark is inserted. The record joins the chain when the refresh below first
    // updates the mark.
    ASSERT_EQ(target.AdoptPastedLink(id, pasted[0]), 1);
    other.Text(u"y");
    other.Field(CFootnoteManager::kMarkKind, id);
    other.Refresh();
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.GetNext(target.GetFirst()), id);
    // The fixed number travels with the record: it stays 7 although the footnote is the second in
    // this document.
    EXPECT_EQ(target.ComputeNumber(id), 7);

    std::vector<uint8_t> version = bytes;
    version[3] = 2;
    EXPECT_EQ(CFootnoteManager::ReadPastedLinks(version, pasted), engine_result::kUnsupportedVersion);
    // The list still held the footnote read before, so a refused stream must also clear what the
    // caller passes in.
    EXPECT_TRUE(pasted.empty());
    // One footnote makes 10 + 30 + 4 = 44 bytes. The 36 that remain end inside its record, which
    // starts at 10 and needs to reach 40.
    bytes.resize(bytes.size() - 8);
    EXPECT_EQ(CFootnoteManager::ReadPastedLinks(bytes, pasted), engine_result::kBadData);
}

}  // namespace
}  // namespace vlk
