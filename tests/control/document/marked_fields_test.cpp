// Page references, page-index entries, notes and named ranges reach their tables through their
// fields: a field that goes releases its link, a recomputed field takes its result from its
// table, and after a save and a load the fields and tables still agree. With
// KELTO_MARKED_FIXTURE set, the saved file goes to that path for the end-to-end test that loads
// it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "control/fileio/format_codes.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/document/linked_body.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using document_test::FiledDocument;
using document_test::LinkedBody;

constexpr uint16_t kAnchor = CPageRefManager::kAnchorKind;
constexpr uint16_t kReference = CPageRefManager::kReferenceKind;
constexpr uint16_t kIndexEntry = 17;
constexpr uint16_t kNote = 25;
constexpr uint16_t kRangeMark = 69;
constexpr char16_t kLostTarget[] = u"=======";

// An anchor with its reference behind it, under a new link id.
int16_t AddPageReference(LinkedBody& body) {
    CPageRefManager& references = *body.Model().GetPageReferSettings(0);
    const int16_t id = references.NewLinkId();
    // The link is in the table before the two fields that name it go into the body. EXPECT rather
    // than ASSERT, because a googletest ASSERT can only be used in a function that returns void.
    EXPECT_GT(references.AddLink(id, 0), 0);
    body.Text(u"ここ");
    // The anchor adds no text of its own, so the body reads ここ, は and then whatever the reference
    // works out from its link.
    body.Field(kAnchor, id, u"");
    body.Text(u"は");
    body.Field(kReference, id);
    return id;
}

// The level follows from the parent: number 1 with no parent is a level 1 entry, number 2 with
// parent 1 is a level 2 entry below it. A parent of 0 means none, so entries are numbered from 1.
PageIndexEntry IndexEntry(int32_t number, std::u16string_view word, int32_t parent = 0) {
    PageIndexEntry entry;
    entry.number = number;
    entry.word = word;
    entry.parent = parent;
    entry.level = parent == 0 ? 1 : 2;
    return entry;
}

bool HoldsPageReference(CDocumentModel& model, int16_t id) {
    PageRefLink link;
    return model.GetPageReferSettings(1)->ReadLink(id, link);
}

// Saves the writer's document at path and loads it into the reader.
void SaveAndLoad(FiledDocument& writer, const std::u16string& path, FiledDocument& reader) {
    writer.file.Converter()->SetConverterName(converter_name::kVersion8);
    ASSERT_EQ(writer.file.Save(path, SecretText(), format_code::kVersion8, 0x1000000, nullptr), file_result::kOk);
    ASSERT_EQ(reader.file.Load(path, SecretText(), format_code::kByConverterName, 0, nullptr), file_result::kOk);
}

// The link has two users, the anchor and the reference, and is freed when the second of them goes.
// Here the anchor goes first: the link stays, and the reference's whole result, P.2参照, gives way
// to the equals signs.
TEST(MarkedFieldsTest, AnAnchorGoneShowsEqualsAndTheReferenceGoneFreesTheLink) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    LinkedBody body(document);
    const int16_t id = AddPageReference(body);
    // The fields stand on page index 1: the second page from the first page number 1.
    EXPECT_EQ(body.Shown(), u"ここはP.2参照");

    EXPECT_GT(body.RemoveFieldOfKind(kAnchor), 0);
    ASSERT_TRUE(HoldsPageReference(body.Model(), id));
    EXPECT_EQ(body.Shown(), std::u16string(u"ここは") + kLostTarget);

    EXPECT_GT(body.RemoveFieldOfKind(kReference), 0);
    EXPECT_FALSE(HoldsPageReference(body.Model(), id));
    EXPECT_EQ(body.Model().GetPageReferSettings(1)->GetCount(), 0);
}

// The reverse order of the test above: with the reference gone, the link waits for its anchor,
// unpaired and with a reference position of -1.
TEST(MarkedFieldsTest, AReferenceGoneKeepsItsAnchorUntilTheAnchorGoes) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    LinkedBody body(document);
    const int16_t id = AddPageReference(body);
    EXPECT_GT(body.RemoveFieldOfKind(kReference), 0);
    PageRefLink link;
    ASSERT_TRUE(body.Model().GetPageReferSettings(1)->ReadLink(id, link));
    EXPECT_EQ(link.paired, 0);
    EXPECT_EQ(link.refPos, -1);
    EXPECT_GT(body.RemoveFieldOfKind(kAnchor), 0);
    EXPECT_FALSE(HoldsPageReference(body.Model(), id));
}

// The ids 7, 3, 4 and 2 were never added to a table. A removal that finds no link to release must
// still take the field and its text, including the range mark's question mark, out of the body.
TEST(MarkedFieldsTest, FieldsWhoseTablesHoldNoLinkStillGo) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    LinkedBody body(document);
    body.Field(kReference, 7);
    body.Field(kIndexEntry, 3);
    body.Field(kNote, 4);
    body.Field(kRangeMark, 2, u"?", 1);
    for (const uint16_t kind : {kReference, kIndexEntry, kNote, kRangeMark}) {
        EXPECT_GT(body.RemoveFieldOfKind(kind), 0) << kind;
    }
    EXPECT_EQ(body.Shown(), u"");
}

// Two things are traced here: the entry's word follows the text of its field, so 見出し becomes 索引語,
// and a sub-entry outlives its parent by moving up to level 1.
TEST(MarkedFieldsTest, AnIndexEntryFollowsItsFieldAndGoesWithIt) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    LinkedBody body(document);
    CPageIndexManager& index = *body.Model().GetPageIndexLinks(1);
    ASSERT_EQ(index.AddEntry(IndexEntry(1, u"見出し")), 1);
    ASSERT_EQ(index.AddEntry(IndexEntry(2, u"小見出し", 1)), 1);
    body.Text(u"前");
    body.Field(kIndexEntry, 1, u"索引語");
    body.Field(kIndexEntry, 2, u"小見出し");
    EXPECT_EQ(body.Shown(), u"前索引語小見出し");
    const PageIndexEntry* main = index.FindEntry(1, CPageIndexManager::kDocumentList);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->word, u"索引語");
    EXPECT_EQ(main->pos, body.FieldOfKind(kIndexEntry));
    EXPECT_EQ(main->pageValue, 1);

    // Without a second argument the first field of the kind goes, here that of entry 1. The
    // removal changes the table, so the entries are looked up afresh afterwards instead of through
    // main.
    EXPECT_GT(body.RemoveFieldOfKind(kIndexEntry), 0);
    EXPECT_EQ(index.FindEntry(1, CPageIndexManager::kDocumentList), nullptr);
    const PageIndexEntry* sub = index.FindEntry(2, CPageIndexManager::kDocumentList);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->level, 1);
    EXPECT_EQ(sub->parent, 0);
}

TEST(MarkedFieldsTest, ANoteGoesWithItsField) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    LinkedBody body(document);
    CNoteTable& notes = *body.Model().GetNoteTable(1);
    const int32_t kept = notes.AddNote(u"甲");
    const int32_t freed = notes.AddNote(u"乙");
    ASSERT_GE(kept, 0);
    ASSERT_GE(freed, 0);
    body.Field(kNote, static_cast<int16_t>(kept), u"");
    body.Field(kNote, static_cast<int16_t>(freed), u"");
    // The second argument picks among the fields of one kind, counted from 0: index 1 is the field
    // of freed, since kept was inserted first.
    EXPECT_GT(body.RemoveFieldOfKind(kNote, 1), 0);
    EXPECT_EQ(notes.Find(freed), nullptr);
    EXPECT_NE(notes.Find(kept), nullptr);
}

// Two items under one name, with two marks around each, make four fields, and they are removed
// from the front. After two removals the first item is gone and Live() is 1; the third leaves a
// single mark, which still holds the name; the fourth takes the last item and the name with it.
TEST(MarkedFieldsTest, ANamedRangeGoesWithTheFieldsOfItsLastItem) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    LinkedBody body(document);
    CNamedRangeTable& ranges = *body.Model().GetNamedRangeTable(1);
    const uint16_t name = ranges.FindOrAddName(u"範囲", true);
    // Values from kTableFull up are no names, so this must hold before items are added under the
    // name.
    ASSERT_LT(name, CNamedRangeTable::kTableFull);
    const uint16_t first = ranges.AddItem(name);
    const uint16_t second = ranges.AddItem(name);
    for (const uint16_t item : {first, second}) {
        body.Field(kRangeMark, static_cast<int16_t>(name), u"", item);
        body.Text(u"中");
        body.Field(kRangeMark, static_cast<int16_t>(name), u"", item);
    }
    EXPECT_GT(body.RemoveFieldOfKind(kRangeMark), 0);
    EXPECT_GT(body.RemoveFieldOfKind(kRangeMark), 0);
    ASSERT_NE(ranges.Find(name), nullptr);
    EXPECT_EQ(ranges.Find(name)->Live(), 1);
    EXPECT_GT(body.RemoveFieldOfKind(kRangeMark), 0);
    EXPECT_NE(ranges.Find(name), nullptr);
    EXPECT_GT(body.RemoveFieldOfKind(kRangeMark), 0);
    EXPECT_EQ(ranges.Find(name), nullptr);
    EXPECT_EQ(ranges.Count(), 0U);
    EXPECT_EQ(body.Shown(), u"中中");
}

TEST(MarkedFieldsTest, MarkedFieldsAndTheirTablesSurviveASaveAndALoad) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-marked-fields"};
    // With the variable unset, getenv gives a null pointer, which must not reach the path
    // constructor; the file then goes into the temporary folder.
    const char* fixture = std::getenv("KELTO_MARKED_FIXTURE");
    const std::filesystem::path file = fixture != nullptr ? std::filesystem::path(fixture) : folder.Path() / "marked.qkd";
    std::filesystem::create_directories(file.parent_path());
    const std::u16string path = plat::Utf8ToUtf16(file.string());

    FiledDocument writer;
    LinkedBody body(writer);
    CDocumentModel& model = body.Model();
    const int16_t reference = AddPageReference(body);
    ASSERT_EQ(model.GetPageIndexLinks(1)->AddEntry(IndexEntry(1, u"語")), 1);
    body.Field(kIndexEntry, 1, u"語");
    const int32_t note = model.GetNoteTable(1)->AddNote(u"甲");
    ASSERT_EQ(model.GetNoteTable(1)->SetText(note, u"注記"), 1);
    body.Field(kNote, static_cast<int16_t>(note), u"");
    const uint16_t name = model.GetNamedRangeTable(1)->FindOrAddName(u"範囲", true);
    const uint16_t item = model.GetNamedRangeTable(1)->AddItem(name);
    body.Field(kRangeMark, static_cast<int16_t>(name), u"", item);
    body.Text(u"末");
    body.Field(kRangeMark, static_cast<int16_t>(name), u"", item);
    const std::u16string shown = body.Shown();
    FiledDocument reader;
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad(writer, path, reader));
    LinkedBody loaded(reader);
    CDocumentModel& back = loaded.Model();
    EXPECT_EQ(loaded.Shown(), shown);
    ASSERT_NE(back.GetPageReferSettings(1), nullptr);
    EXPECT_EQ(back.GetPageReferSettings(1)->GetCount(), 1);
    ASSERT_NE(back.GetPageIndexLinks(0), nullptr);
    EXPECT_EQ(back.GetPageIndexLinks(0)->Count(CPageIndexManager::kDocumentList), 1);
    ASSERT_NE(back.GetNoteTable(0), nullptr);
    // The writer's note id is used on the reader, so this also checks that a load keeps the
    // numbers by which fields find their notes.
    ASSERT_NE(back.GetNoteTable(0)->Find(note), nullptr);
    EXPECT_EQ(back.GetNoteTable(0)->Find(note)->text, u"注記");
    ASSERT_NE(back.GetNamedRangeTable(0), nullptr);
    EXPECT_EQ(back.GetNamedRangeTable(0)->Count(), 1U);

    // The loaded links are live: the anchor gone shows "=", the note and the range go with
    // their fields.
    EXPECT_GT(loaded.RemoveFieldOfKind(kAnchor), 0);
    // A search instead of a comparison, because the index word and the range text stand after the
    // reference.
    EXPECT_NE(loaded.Shown().find(kLostTarget), std::u16string::npos);
    EXPECT_GT(loaded.RemoveFieldOfKind(kReference), 0);
    EXPECT_FALSE(HoldsPageReference(back, reference));
    EXPECT_GT(loaded.RemoveFieldOfKind(kNote), 0);
    EXPECT_EQ(back.GetNoteTable(0)->Find(note), nullptr);
    EXPECT_GT(loaded.RemoveFieldOfKind(kRangeMark), 0);
    EXPECT_GT(loaded.RemoveFieldOfKind(kRangeMark), 0);
    EXPECT_EQ(back.GetNamedRangeTable(0)->Count(), 0U);
    EXPECT_GT(loaded.RemoveFieldOfKind(kIndexEntry), 0);
    EXPECT_EQ(back.GetPageIndexLinks(0)->Count(CPageIndexManager::kDocumentList), 0);
}

TEST(MarkedFieldsTest, AReferenceLoadedWithoutItsAnchorKeepsItsTextAndLosesItsLink) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-marked-orphan"};
    FiledDocument writer;
    LinkedBody body(writer);
    const int16_t id = AddPageReference(body);
    EXPECT_GT(body.RemoveFieldOfKind(kAnchor), 0);
    const std::u16string shown = body.Shown();
    EXPECT_EQ(shown, std::u16string(u"ここは") + kLostTarget);

    FiledDocument reader;
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad(writer, plat::Utf8ToUtf16((folder.Path() / "orphan.qkd").string()), reader));
    LinkedBody loaded(reader);
    // The order of these checks matters: right after the load the link is still held, and it is
    // gone once the body has been read through Shown() and FieldOfKind(). Moved below them, this
    // assert would fail.
    ASSERT_TRUE(HoldsPageReference(loaded.Model(), id));
    EXPECT_EQ(loaded.Shown(), shown);
    // A result of -1 means no such field: the equals signs stay behind as ordinary text, so the
    // shown text is unchanged although the reference is gone.
    EXPECT_EQ(loaded.FieldOfKind(kReference), -1);
    EXPECT_FALSE(HoldsPageReference(loaded.Model(), id));
    EXPECT_EQ(loaded.Model().GetPageReferSettings(1)->GetCount(), 0);
}

}  // namespace
}  // namespace vlk
