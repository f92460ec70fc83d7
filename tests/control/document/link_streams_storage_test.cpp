// The document's link tables in its storage: footnotes, numbering and its references, notes,
// named ranges, page references (with their settings record) and the page index save, load into
// a fresh document and save again to the same bytes; a document without them leaves none of
// their streams behind.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/document_io_flags.h"
#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk::link_streams_storage_test {
namespace {

namespace io = document_io;

// OpenStream on a structured storage requires the exclusive share mode, so a stream can't be read
// while another exclusive opening of it is alive.
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
// Both loops of the round-trip test walk this list, one for equal bytes and one for streams that
// are gone; a table's stream has to be named here to be covered by either.
constexpr const char16_t* kLinkStreams[] = {u"FootnoteLink", u"NumberingLink", u"NumberingReferenceLink",
                                            u"Note",         u"NamedRange",    u"PageReferenceLink",
                                            u"PageIndexLink"};

// A control with a running engine for the length of a test. The engine is created once both
// members exist and destroyed in the destructor's body, while both are still alive.
class Document {
public:
    // EXPECT, because the ASSERT macros return from the function and can't be used in a
    // constructor. A failure is recorded and the test goes on.
    Document() { EXPECT_EQ(CreateEngine(control, site), 1); }
    ~Document() { control.DestroyEngine(); }

    // Dereferences the model without a check, so it relies on the engine having been created.
    CDocumentModel& Model() { return *GetDocumentModel(control); }
    // Save and Load pass the same name set and scope flags, so a load looks for what a save wrote.
    // Both give 1 on success.
    int32_t Save(plat::IStorage* storage) { return control.SaveToStorage(storage, io::kCurrentNamed, io::kWholeDocument, true); }
    int32_t Load(plat::IStorage* storage) { return control.LoadFromStorage(storage, io::kCurrentNamed, io::kWholeDocument, true); }

    CVireonControl control;
    // Declared after `control` because it is built from it; members are destroyed in reverse, so
    // the site goes first.
    HeadlessUndoSite site{control};
};

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

// At most 65536 bytes are read, and the vector is cut to what arrived. A stream that can't be
// opened gives the same empty result as one of zero length, so callers that need a stream to exist
// must check for a non-empty result.
std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(name, kReadMode, stream.Out()))) return {};
    std::vector<uint8_t> bytes(1 << 16);
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
    bytes.resize(read);
    return bytes;
}

// A field of the kind linked to `id` at the end of the body: its link joins its table's chain.
void AddLinkedField(CDocumentModel& model, uint16_t kind, int16_t id) {
    CTextStore* body = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    CTextFieldAccess fields(body, &model);
    // The link id is the first unit of the field's data, which ties the field to its table entry.
    const std::array<char16_t, 2> data{static_cast<char16_t>(id), 0};
    const char16_t shown = u'?';
    // Count minus one is the position in front of the store's last unit, which therefore stays
    // last.
    ASSERT_GT(fields.InsertField(body->GetCount() - 1, kind, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams,
                                 0xFFFF, data.data(), 2, 0, CTextFieldAccess::kVisibleParam, 1, &shown, nullptr, nullptr),
              0);
    // Its first result puts the link into its table's order.
    int32_t pos = 0;
    // The search starts at 0 and stops at the first field of the kind. That is the field just
    // inserted only while the body holds one of each kind, as after FillLinks on a new document.
    ASSERT_EQ(fields.FindFieldOfKind(pos, -1, kind), 1);
    FieldResultReport report;
    static_cast<void>(fields.UpdateFieldResult(pos, report));
}

// Puts one entry in each table. Where a field is added, the order is id, link, field, since the
// field carries the id of an existing link. The getters' argument differs by table: 0 here for
// footnotes, numbering and page references, 1 for notes, ranges and the index; the checks for null
// after a load pass the opposite value.
void FillLinks(CDocumentModel& model) {
    CFootnoteManager& footnotes = *model.GetFootnoteSettings(0);
    const int16_t footnote = footnotes.AllocLinkId();
    ASSERT_EQ(footnotes.CreateLink(footnote, 1, 7, 0), 1);
    AddLinkedField(model, CFootnoteManager::kMarkKind, footnote);
    CNumberingSettings& numbering = *model.GetNumberingSettings(0);
    const int16_t chapter = numbering.AllocLinkId();
    ASSERT_EQ(numbering.CreateLink(0, -1, chapter), 1);
    AddLinkedField(model, CNumberingSettings::kNumberingKind, chapter);
    const int16_t reference = numbering.AllocReferenceId();
    // The reference names its target by id, so the chapter's link is created first.
    ASSERT_EQ(numbering.CreateReference(reference, chapter), 1);
    AddLinkedField(model, CNumberingSettings::kReferenceKind, reference);
    CNoteTable& notes = *model.GetNoteTable(1);
    ASSERT_EQ(notes.SetText(notes.AddNote(u"山田"), u"確認してください\n二行目"), 1);
    CNamedRangeTable& ranges = *model.GetNamedRangeTable(1);
    const uint16_t range = ranges.FindOrAddName(u"範囲一", true);
    ASSERT_EQ(ranges.AddItem(range, {2, 0}), 0);
    CPageRefManager& references = *model.GetPageReferSettings(0);
    // This link gets no field in the body, yet the test expects it to be counted after the load.
    // The result follows the second argument: 1 gives 2 here, while 0 gives 1 in the orphan test.
    ASSERT_EQ(references.AddLink(references.NewLinkId(), 1), 2);
    // Differs from the default format expected at the end of the round-trip test, so finding it
    // after a load shows that the settings record was read.
    ASSERT_EQ(references.SetFormat(u"%１頁"), 1);
    CPageIndexManager& index = *model.GetPageIndexLinks(1);
    PageIndexEntry entry;
    entry.number = index.NextNumber();
    entry.word = u"見出し";
    entry.reading = u"みだし";
    ASSERT_EQ(index.AddEntry(entry), 1);
}

TEST(LinkStreamsStorageTest, AllKindsComeBackIntoAFreshDocumentAndSaveToTheSameBytes) {
    document_test::FixedDocumentEnvironment environment;
    Document author;
    FillLinks(author.Model());
    plat::ComPtr<plat::IStorage> first = NewStorage();
    ASSERT_EQ(author.Save(first.Get()), 1);

    Document fresh;
    ASSERT_EQ(fresh.Load(first.Get()), 1);
    CDocumentModel& model = fresh.Model();
    ASSERT_NE(model.GetNoteTable(0), nullptr);
    EXPECT_EQ(model.GetNoteTable(0)->Find(0)->text, u"確認してください\n二行目");
    ASSERT_NE(model.GetNamedRangeTable(0), nullptr);
    EXPECT_EQ(model.GetNamedRangeTable(0)->Find(1)->name, u"範囲一");
    ASSERT_NE(model.GetPageReferSettings(1), nullptr);
    EXPECT_EQ(model.GetPageReferSettings(1)->GetFormat(), u"%１頁");
    EXPECT_EQ(model.GetPageReferSettings(1)->GetCount(), 1);
    ASSERT_NE(model.GetPageIndexLinks(0), nullptr);
    EXPECT_EQ(model.GetPageIndexLinks(0)->Entries(1).at(0).reading, u"みだし");

    plat::ComPtr<plat::IStorage> second = NewStorage();
    ASSERT_EQ(fresh.Save(second.Get()), 1);
    for (const char16_t* name : kLinkStreams) {
        const std::vector<uint8_t> bytes = StreamBytes(first.Get(), name);
        // Two missing streams would also compare equal, so the first save must be shown to have
        // written each one.
        EXPECT_FALSE(bytes.empty()) << std::string(name, name + std::char_traits<char16_t>::length(name));
        EXPECT_EQ(StreamBytes(second.Get(), name), bytes);
    }

    // Loading a document without them empties the tables, and the next save drops the streams.
    Document empty;
    plat::ComPtr<plat::IStorage> none = NewStorage();
    ASSERT_EQ(empty.Save(none.Get()), 1);
    ASSERT_EQ(fresh.Load(none.Get()), 1);
    // Saves over the storage that still holds the streams of the earlier save, so empty results
    // show that they were removed, not merely left unwritten.
    ASSERT_EQ(fresh.Save(second.Get()), 1);
    for (const char16_t* name : kLinkStreams) EXPECT_TRUE(StreamBytes(second.Get(), name).empty());
    // The format falls back too: without a settings record the load doesn't keep the one from the
    // previous document.
    EXPECT_EQ(fresh.Model().GetPageReferSettings(1)->GetFormat(), u"P.%1参照");
}

CTextStore& BodyOf(CDocumentModel& model) {
    CTextStore* body = nullptr;
    EXPECT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    return *body;
}

// Two links are saved, one with an anchor and one with only a reference, so the load has to tell
// them apart and the update must remove just the second.
TEST(LinkStreamsStorageTest, ALoadedReferenceWithoutAnAnchorInTheBodyGoesAtItsNextUpdate) {
    document_test::FixedDocumentEnvironment environment;
    Document author;
    CPageRefManager& references = *author.Model().GetPageReferSettings(0);
    const int16_t anchored = references.NewLinkId();
    ASSERT_EQ(references.AddLink(anchored, 0), 1);
    const int16_t lost = references.NewLinkId();
    ASSERT_EQ(references.AddLink(lost, 0), 1);
    // The body: an anchor of the first link, then a reference of the second showing its text.
    CTextFieldAccess fields(&BodyOf(author.Model()), &author.Model());
    const char16_t anchorData = static_cast<char16_t>(anchored);
    // The returned length is also the position right behind the anchor, where the reference goes
    // and where the loaded document is examined later.
    const int32_t anchorLength = fields.InsertFieldItem(0, CPageRefManager::kAnchorKind, 0, 0, &anchorData, 1, nullptr);
    ASSERT_GT(anchorLength, 0);
    const char16_t referenceData = static_cast<char16_t>(lost);
    const std::u16string shown = u"P.1参照";
    // The shown text is given directly and never recomputed before the save, so the link is still
    // there to be written.
    ASSERT_GT(fields.InsertField(anchorLength, CPageRefManager::kReferenceKind, CTextFieldAccess::kHasParams, 0,
                                 &referenceData, 1, 0, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(shown.size()),
                                 shown.data(), nullptr, nullptr),
              0);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(author.Save(storage.Get()), 1);

    Document reader;
    ASSERT_EQ(reader.Load(storage.Get()), 1);
    CPageRefManager& loaded = *reader.Model().GetPageReferSettings(0);
    PageRefLink link;
    ASSERT_TRUE(loaded.ReadLink(anchored, link));
    EXPECT_EQ(link.orphan, 0);  // its anchor stands in the body
    ASSERT_TRUE(loaded.ReadLink(lost, link));
    EXPECT_EQ(link.orphan, 1);

    // The reference of the lost link is stripped to its text and the link goes.
    CTextStore& body = BodyOf(reader.Model());
    CTextFieldAccess loadedFields(&body, &reader.Model());
    const int32_t before = body.GetCount();
    std::array<char16_t, 16> text{};
    std::array<CTextAttrRecord, 16> records{};
    FieldResultBuffer buffer{text.data(), records.data(), 16, 0};
    // The result is the change in the body's length, negative when units are deleted: the field's
    // wrapping goes and its shown text stays.
    const int32_t removed =
        loaded.UpdateField(lost, anchorLength, 0, CPageRefManager::kReferenceKind, buffer, &loadedFields);
    EXPECT_LT(removed, 0);
    EXPECT_EQ(body.GetCount(), before + removed);
    EXPECT_FALSE(loaded.ReadLink(lost, link));
    EXPECT_EQ(loaded.GetCount(), 1);
    // What lies between the anchor and the body's last unit. With the field stripped, that is the
    // five units of "P.1参照".
    std::u16string rest(static_cast<size_t>(body.GetCount() - anchorLength - 1), u'\0');
    ASSERT_EQ(body.GetChars(anchorLength, static_cast<int32_t>(rest.size()), rest.data()), static_cast<int32_t>(rest.size()));
    EXPECT_EQ(rest, shown);
}

TEST(LinkStreamsStorageTest, ADamagedLinkStreamFailsTheLoad) {
    document_test::FixedDocumentEnvironment environment;
    Document author;
    FillLinks(author.Model());
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(author.Save(storage.Get()), 1);
    plat::ComPtr<plat::IStream> stream;
    // The create flag replaces the valid stream of the save, so the load meets only the bytes
    // written below.
    ASSERT_EQ(storage->CreateStream(u"Note", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                    stream.Out()),
              plat::S_OK);
    const uint8_t bad[] = {0, 9, 0, 9, 0, 0, 0, 10, 0, 0};
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(bad, sizeof bad, &written), plat::S_OK);
    // Closes the exclusive opening before the load. Otherwise the load could fail because the
    // stream is held, as in the next test, and not because of its content.
    stream.Reset();
    Document reader;
    EXPECT_NE(reader.Load(storage.Get()), 1);
}

// A stream that is there but cannot be opened (here: held open elsewhere) is not taken as
// absent, which would drop its table and, at the next save, the stream.
TEST(LinkStreamsStorageTest, ALinkStreamThatCannotBeOpenedFailsTheLoad) {
    document_test::FixedDocumentEnvironment environment;
    Document author;
    FillLinks(author.Model());
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(author.Save(storage.Get()), 1);
    // Stays in scope until after the load, which keeps the stream open for the whole attempt. The
    // stream's content is valid, so the opening alone accounts for the failure.
    plat::ComPtr<plat::IStream> held;
    ASSERT_EQ(storage->OpenStream(u"Note", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, held.Out()), plat::S_OK);
    Document reader;
    EXPECT_NE(reader.Load(storage.Get()), 1);
}

}  // namespace
}  // namespace vlk::link_streams_storage_test
