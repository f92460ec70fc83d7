// Undo and redo of edits that add, remove or renumber linked fields: the link records, the
// chains' ends and counts and the results in the text come back as they were, and a damaged
// chain-state record in the journal is refused. The same for the settings, the notes, the
// index entries and the named ranges, journaled as snapshots.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "control/links/footnote_format.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_table.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "platform/util/byte_order.h"
#include "tests/control/links/link_field_fixture.h"

namespace vlk {
namespace link_undo_test {

using link_test::LinkFieldDocument;

CFootnoteManager& Footnotes(LinkFieldDocument& doc) { return *doc.document.Model().GetFootnoteSettings(0); }
CNumberingSettings& Numbering(LinkFieldDocument& doc) { return *doc.document.Model().GetNumberingSettings(0); }
CPageRefManager& PageRefs(LinkFieldDocument& doc) { return *doc.document.Model().GetPageReferSettings(0); }

// Allocates the link id, creates the link record, and only then puts the mark field that carries
// the id into the text. With the default at of -1 a letter goes in first and the field follows it;
// with a position of 0 or above no letter is added. The id is returned so that a caller can refer
// to the link.
int16_t AddFootnote(LinkFieldDocument& doc, int32_t at = -1) {
    const int16_t id = Footnotes(doc).AllocLinkId();
    // EXPECT is used because the fatal ASSERT macros need a function that returns void, and this
    // one returns the id.
    EXPECT_EQ(Footnotes(doc).CreateLink(id, 0, 0, 0), 1);
    if (at < 0) doc.Text(u"x");
    doc.Field(CFootnoteManager::kMarkKind, id, at);
    return id;
}

// Works like AddFootnote, but the numbering's CreateLink takes the level first and the id last,
// where the footnotes' call takes the id first. Swapping them would still compile, since both are
// int16_t here.
int16_t AddNumbering(LinkFieldDocument& doc, int16_t level, int32_t at = -1) {
    const int16_t id = Numbering(doc).AllocLinkId();
    EXPECT_EQ(Numbering(doc).CreateLink(level, -1, id), 1);
    if (at < 0) doc.Text(u"y");
    doc.Field(CNumberingSettings::kNumberingKind, id, at);
    return id;
}

// References draw their ids from AllocReferenceId, apart from the numbering links' own ids. The
// target must be an id that AddNumbering returned for the same document. The field goes in without
// a position, after a new letter.
int16_t AddNumberingReference(LinkFieldDocument& doc, int16_t target) {
    const int16_t id = Numbering(doc).AllocReferenceId();
    EXPECT_EQ(Numbering(doc).CreateReference(id, target), 1);
    doc.Text(u"z");
    doc.Field(CNumberingSettings::kReferenceKind, id);
    return id;
}

// Looks from position 0 for the first field of the kind and returns right after removing it, so no
// position from before the removal is used again. If no field matches, the test fails here rather
// than going on with an edit that did nothing.
void RemoveFirstField(LinkFieldDocument& doc, uint16_t kind) {
    for (int32_t pos = 0; doc.fields.NextFieldAt(pos, -1) != 0; ++pos) {
        if (doc.fields.GetFieldKind(pos) != kind) continue;
        EXPECT_GT(doc.fields.RemoveField(pos), 0);
        return;
    }
    ADD_FAILURE() << "no field of kind " << kind;
}

// What an edit changes: every table's chain state and the results in the text.
struct LinkState {
    // Three numbers per chain, first, last and count, in the order footnotes, numbering, numbering
    // references, page references: twelve in all. The order is fixed by StateOf.
    std::vector<int> chains;
    std::vector<std::u16string> footnotes;
    std::vector<std::u16string> numbers;
    std::vector<std::u16string> references;
    // The defaulted comparison takes in every member, so a member added later is compared without
    // a change here.
    bool operator==(const LinkState&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// LinkState. A failed comparison then shows the chain numbers in full and the result texts by
// their number only.
void PrintTo(const LinkState& state, std::ostream* out) {
    *out << "chains";
    for (const int word : state.chains) *out << ' ' << word;
    *out << ", " << state.footnotes.size() << " footnotes, " << state.numbers.size() << " numbers, "
         << state.references.size() << " references";
}

// Reads the state without refreshing first: results that are out of date are returned as they
// stand in the text. The tests rely on this to see what Undo itself has put back. Page references
// are covered by their chain alone, without result texts.
LinkState StateOf(LinkFieldDocument& doc) {
    std::vector<int> chains;
    const auto add = [&chains](const LinkChainState& state) { chains.insert(chains.end(), {state.first, state.last, state.count}); };
    add(Footnotes(doc).CurrentChainState(undo_code::kFootnoteChainState));
    add(Numbering(doc).CurrentChainState(undo_code::kNumberingChainState));
    add(Numbering(doc).CurrentChainState(undo_code::kNumberingReferenceChainState));
    add(PageRefs(doc).CurrentChainState(undo_code::kPageReferenceCount));
    return {chains,
            doc.Results(CFootnoteManager::kMarkKind),
            doc.Results(CNumberingSettings::kNumberingKind),
            doc.Results(CNumberingSettings::kReferenceKind)};
}

// Each case gets a document of its own. The set-up is done and refreshed before the undo step is
// stored, so the step holds just the edit and the refresh after it.
TEST(LinkUndoTest, UndoAndRedoRestoreTheTablesAndTheirResults) {
    struct Case {
        const char* what;
        std::function<void(LinkFieldDocument&)> setUp;
        std::function<void(LinkFieldDocument&)> edit;
    };
    const Case cases[] = {
        {"a footnote added at the end", [](LinkFieldDocument& doc) { AddFootnote(doc); },
         [](LinkFieldDocument& doc) { AddFootnote(doc); }},
        {"a footnote added at the start renumbers the others",
         [](LinkFieldDocument& doc) {
             AddFootnote(doc);
             AddFootnote(doc);
         },
         [](LinkFieldDocument& doc) {
             // The new footnote goes in at position 0, ahead of the two from the set-up.
             // InvalidateFrom(0) comes before the loop's Refresh, so that the older footnotes'
             // results are worked out again as well.
             AddFootnote(doc, 0);
             Footnotes(doc).InvalidateFrom(0);
         }},
        {"the first footnote deleted",
         [](LinkFieldDocument& doc) {
             AddFootnote(doc);
             AddFootnote(doc);
             AddFootnote(doc);
         },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CFootnoteManager::kMarkKind); }},
        {"the only footnote deleted", [](LinkFieldDocument& doc) { AddFootnote(doc); },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CFootnoteManager::kMarkKind); }},
        {"a chapter inserted before two",
         [](LinkFieldDocument& doc) {
             AddNumbering(doc, 0);
             AddNumbering(doc, 0);
         },
         [](LinkFieldDocument& doc) { AddNumbering(doc, 0, 0); }},
        {"a numbering field deleted, its reference shows the lost target",
         [](LinkFieldDocument& doc) {
             AddNumbering(doc, 0);
             const int16_t target = AddNumbering(doc, 0);
             AddNumberingReference(doc, target);
         },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CNumberingSettings::kNumberingKind); }},
        {"a numbering reference deleted",
         [](LinkFieldDocument& doc) {
             const int16_t target = AddNumbering(doc, 0);
             AddNumberingReference(doc, target);
         },
         [](LinkFieldDocument& doc) { RemoveFirstField(doc, CNumberingSettings::kReferenceKind); }},
        {"a page reference added", [](LinkFieldDocument&) {},
         [](LinkFieldDocument& doc) {
             // No field is put into the text here, so this edit can show only in the
             // page-reference chain: its ends and its count are what make the state after differ
             // from the state before.
             const int16_t id = PageRefs(doc).NewLinkId();
             EXPECT_EQ(PageRefs(doc).AddLink(id, 0), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFieldDocument doc;
        c.setUp(doc);
        // Without this refresh the first state could hold results not yet computed, and the
        // refresh after the edit would then change more than the edit did.
        doc.Refresh();
        const LinkState before = StateOf(doc);

        // Marks where the step begins. Everything journaled from here to Undo is taken back
        // together, the set-up above is not.
        doc.document.Journal().StoreUndoStep();
        c.edit(doc);
        doc.Refresh();
        const LinkState after = StateOf(doc);
        // An edit that changed nothing would let the undo check below pass without proving
        // anything, so the case stops here.
        ASSERT_NE(after, before);

        ASSERT_EQ(doc.document.Journal().Undo(), 1);
        // Compared without a Refresh in between: both the tables and the texts must come back from
        // the journal, not from a new computation. The same holds for the check after Redo.
        EXPECT_EQ(StateOf(doc), before);
        ASSERT_EQ(doc.document.Journal().Redo(), 1);
        EXPECT_EQ(StateOf(doc), after);
        // The tables work on after the round trip: the results are computed again the same.
        doc.Refresh();
        EXPECT_EQ(StateOf(doc), after);
    }
}

// Each case adds one hand-made record to a document with a single footnote and expects Undo to
// refuse it whole. The bytes are written directly, since the managers' own calls would not be
// expected to journal such values.
TEST(LinkUndoTest, ADamagedChainStateRecordIsRefused) {
    struct Case {
        const char* what;
        // The journal code the record is filed under. It is kept apart from the bytes, so that a
        // well-formed record can be tried under a code that belongs to another chain.
        uint32_t code;
        std::vector<uint8_t> bytes;
    };
    // The footnote manager is the first chain owner of a document: id 2 after its table (1).
    const auto record = [](uint32_t owner, int16_t first, int16_t last, int16_t count) {
        // The layout is little-endian: the owner's id in bytes 0 to 3, then first, last and count
        // as 16-bit numbers at 4, 6 and 8. For example record(2, 0, -1, 1) gives 02 00 00 00, 00
        // 00, FF FF, 01 00.
        std::vector<uint8_t> bytes(LinkChainState::kSize);
        plat::StoreLittle<uint32_t>(bytes.data(), owner);
        plat::StoreLittle<int16_t>(bytes.data() + 4, first);
        plat::StoreLittle<int16_t>(bytes.data() + 6, last);
        plat::StoreLittle<int16_t>(bytes.data() + 8, count);
        return bytes;
    };
    // Ends 0 and 0 with count 1 describe a chain of one link, so the records with a wrong owner or
    // a wrong code are at fault in that alone. An end of -1 stands for no link and belongs with -1
    // at the other end and a count of 0, which is why one such end by itself must be refused.
    const Case cases[] = {
        {"an owner the journal does not know", undo_code::kFootnoteChainState, record(999, 0, 0, 1)},
        {"a table's id in place of an owner's", undo_code::kFootnoteChainState, record(1, 0, 0, 1)},
        {"a negative count", undo_code::kFootnoteChainState, record(2, 0, 0, -3)},
        {"one end only", undo_code::kFootnoteChainState, record(2, 0, -1, 1)},
        {"an end below -1", undo_code::kFootnoteChainState, record(2, -7, 0, 1)},
        {"a code of another chain", undo_code::kPageReferenceCount, record(2, 0, 0, 1)},
        {"a short record", undo_code::kFootnoteChainState, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFieldDocument doc;
        AddFootnote(doc);
        doc.Refresh();
        const LinkState before = StateOf(doc);
        CUndoJournal& journal = doc.document.Journal();
        // Gives the hand-made record a step of its own, so that Undo does not take back the
        // footnote added above along with it.
        journal.StoreUndoStep();
        // The journal must accept even a damaged record at this point. The refusal is due in Undo,
        // which returns 0 for it.
        ASSERT_EQ(journal.AddRecord(c.code, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), 1);
        EXPECT_EQ(journal.Undo(), 0);
        // The return value alone would not show a record applied halfway, so chains and texts are
        // compared too.
        EXPECT_EQ(StateOf(doc), before);
    }
}

// The counterpart of the refusals above: the same layout, owner and code with consistent values
// must be applied. This shows that those records were refused for their damage and not because the
// bytes were laid out wrongly here.
TEST(LinkUndoTest, ASoundRecordOfTheSameShapeIsTakenBack) {
    LinkFieldDocument doc;
    AddFootnote(doc);
    doc.Refresh();
    CUndoJournal& journal = doc.document.Journal();
    journal.StoreUndoStep();
    std::vector<uint8_t> bytes(LinkChainState::kSize);
    plat::StoreLittle<uint32_t>(bytes.data(), 2);
    // Both ends -1 and count 0 describe an empty chain. Undo must install it although the document
    // still has its footnote, so the count and the first link read below can only come from the
    // record.
    plat::StoreLittle<int16_t>(bytes.data() + 4, -1);
    plat::StoreLittle<int16_t>(bytes.data() + 6, -1);
    plat::StoreLittle<int16_t>(bytes.data() + 8, 0);
    ASSERT_EQ(journal.AddRecord(undo_code::kFootnoteChainState, bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Footnotes(doc).GetCount(), 0);
    EXPECT_EQ(Footnotes(doc).GetFirst(), -1);
}

}  // namespace link_undo_test
}  // namespace vlk

namespace vlk {
namespace link_undo_test {

CNoteTable& Notes(LinkFieldDocument& doc) { return *doc.document.Model().GetNoteTable(1); }
CPageIndexManager& Index(LinkFieldDocument& doc) { return *doc.document.Model().GetPageIndexLinks(1); }
CNamedRangeTable& Names(LinkFieldDocument& doc) { return *doc.document.Model().GetNamedRangeTable(1); }

// The settings, notes, index entries and names as one text, to compare before and after.
std::string SettingsAndListsOf(LinkFieldDocument& doc) {
    std::string state;
    const auto add = [&state](std::u16string_view text) {
        // Each UTF-16 unit is written as a decimal number with a comma and each text ends in a
        // bar, so "(%1)" becomes 40,37,49,41,| and an empty text leaves a bar alone. A text that
        // moves from one setting to the next therefore changes the result.
        for (const char16_t unit : text) state += std::to_string(unit) + ',';
        state += '|';
    };
    const auto addBytes = [&state](const std::vector<uint8_t>& bytes) {
        // The bytes go in raw and may themselves contain a bar or a zero. That does no harm, as
        // the result is only compared with others built the same way and not taken apart again.
        state.append(bytes.begin(), bytes.end());
        state += '|';
    };
    add(PrintFootnoteFormat(Footnotes(doc).NumberedFormat()));
    add(PrintFootnoteFormat(Footnotes(doc).CurrentFormat()));
    add(Footnotes(doc).GetStyleSheetName(false));
    add(Footnotes(doc).GetStyleSheetName(true));
    // Only levels 0 and 1 are read, the ones that the cases below edit. A case that edits a deeper
    // level needs a higher bound here, or its edit will not show.
    for (int16_t level = 0; level < 2; ++level) {
        // A new string for each level: should the call write nothing, an empty text is compared
        // and not the text of the level before.
        std::u16string text;
        static_cast<void>(Numbering(doc).GetFormatText(level, text));
        add(text);
        add(Numbering(doc).GetLevelStyleName(level));
        state += std::to_string(Numbering(doc).GetParent(level)) + '|';
    }
    add(Numbering(doc).GetReferenceStyleName());
    add(PageRefs(doc).GetFormat());
    addBytes(Notes(doc).NativeBytes());
    // Both lists are read, each closed by a hash sign, so an entry that turned up in the wrong
    // list would be noticed. The sub-entry that twoEntries makes reads 2/1/2 12356,| for its
    // number, parent, level and word.
    for (const int16_t list : {CPageIndexManager::kDocumentList, CPageIndexManager::kSourceList}) {
        for (const PageIndexEntry& entry : Index(doc).Entries(list)) {
            state += std::to_string(entry.number) + '/' + std::to_string(entry.parent) + '/' + std::to_string(entry.level) + ' ';
            add(entry.word);
        }
        state += '#';
    }
    // The current list is a setting as well: an undo that restored the entries but left another
    // list selected would fail here.
    state += std::to_string(Index(doc).GetCurrentList()) + '|';
    addBytes(Names(doc).StreamBytes());
    return state;
}

// The level follows from the parent: 0 means a main entry at level 1, any other number a sub-entry
// at level 2. IndexEntry(2, word, 1) is thus a sub-entry of entry 1.
PageIndexEntry IndexEntry(int32_t number, std::u16string word, int32_t parent = 0) {
    PageIndexEntry entry;
    entry.number = number;
    entry.word = std::move(word);
    entry.parent = parent;
    entry.level = parent != 0 ? 2 : 1;
    return entry;
}

// Runs without Refresh, because only settings and lists are compared and no results in the text.
// Each edit must be taken back by one Undo, even where it makes several calls.
TEST(LinkUndoTest, UndoAndRedoRestoreSettingsNotesIndexEntriesAndNames) {
    struct Case {
        const char* what;
        std::function<void(LinkFieldDocument&)> setUp;
        std::function<void(LinkFieldDocument&)> edit;
    };
    const auto noSetUp = [](LinkFieldDocument&) {};
    // Makes three entries: main entry 1 with sub-entry 2 beneath it, and main entry 3. Entry 1 has
    // to come first, since entry 2 names it as its parent. A failed ASSERT leaves just this
    // lambda, not the test around it.
    const auto twoEntries = [](LinkFieldDocument& doc) {
        ASSERT_EQ(Index(doc).AddEntry(IndexEntry(1, u"あ")), 1);
        ASSERT_EQ(Index(doc).AddEntry(IndexEntry(2, u"い", 1)), 1);
        ASSERT_EQ(Index(doc).AddEntry(IndexEntry(3, u"う")), 1);
    };
    // Leaves one name with two live items at places 0 and 1. The id is not passed on, so the edits
    // that build on this look it up at the front of the index.
    const auto oneName = [](LinkFieldDocument& doc) {
        const uint16_t id = Names(doc).FindOrAddName(u"範囲", true);
        ASSERT_NE(Names(doc).AddItem(id), CNamedRangeTable::kFailed);
        ASSERT_NE(Names(doc).AddItem(id), CNamedRangeTable::kFailed);
    };
    const Case cases[] = {
        {"the footnote format", noSetUp, [](LinkFieldDocument& doc) { EXPECT_EQ(Footnotes(doc).SetFormatString(u"(%1)"), 1); }},
        {"a footnote style name", noSetUp,
         [](LinkFieldDocument& doc) { EXPECT_EQ(Footnotes(doc).SetStyleSheetName(u"注記", true), 1); }},
        {"a numbering level's format", noSetUp,
         [](LinkFieldDocument& doc) { EXPECT_EQ(Numbering(doc).SetFormatText(0, u"第%1章"), 1); }},
        {"a numbering level's parent and style", noSetUp,
         [](LinkFieldDocument& doc) {
             // Two settings of one level change in the same step, and a single Undo has to bring
             // back both.
             EXPECT_EQ(Numbering(doc).SetParent(1, -1), 1);
             EXPECT_EQ(Numbering(doc).SetLevelStyleName(1, u"節"), 1);
         }},
        {"the numbering references' style", noSetUp,
         [](LinkFieldDocument& doc) { EXPECT_EQ(Numbering(doc).SetReferenceStyleName(u"参照"), 1); }},
        {"the page-reference format and style", noSetUp,
         [](LinkFieldDocument& doc) {
             static_cast<void>(PageRefs(doc).SetFormat(u"%1頁"));
             PageRefs(doc).SetStyleSheetName(u"頁");
         }},
        {"a note added and written", noSetUp,
         [](LinkFieldDocument& doc) {
             const int32_t id = Notes(doc).AddNote(u"山田");
             EXPECT_EQ(Notes(doc).SetText(id, u"確認"), 1);
         }},
        {"a note removed",
         [](LinkFieldDocument& doc) {
             // The note is given a text and a window size before the step begins, so that undoing
             // its removal has to restore its contents and not just its presence.
             const int32_t id = Notes(doc).AddNote(u"山田");
             ASSERT_EQ(Notes(doc).SetText(id, u"確認"), 1);
             ASSERT_EQ(Notes(doc).SetWindowSize(id, 200, 100), 1);
         },
         [](LinkFieldDocument& doc) { EXPECT_EQ(Notes(doc).FreeForDeletedField(0), 0); }},
        {"an index entry added", twoEntries,
         [](LinkFieldDocument& doc) { EXPECT_EQ(Index(doc).AddEntry(IndexEntry(4, u"え")), 1); }},
        {"a main entry removed: its sub-entry becomes a main entry", twoEntries,
         [](LinkFieldDocument& doc) { EXPECT_EQ(Index(doc).RemoveEntry(1), 1); }},
        {"the index sorted", twoEntries, [](LinkFieldDocument& doc) {
             // The entries were added in ascending order of their words. A descending key makes
             // sure that the sort moves them, which the check that the state has changed needs.
             Index(doc).SetSortKey(CPageIndexManager::kDescending);
             Index(doc).Sort();
         }},
        {"an index text imported", twoEntries,
         [](LinkFieldDocument& doc) {
             const std::string text = "fruit\r\n\tapple,a\r\n";
             // The reader takes bytes, so the string is viewed as such, without its closing zero.
             // The string must live until the call returns, as the span does not own it.
             EXPECT_EQ(Index(doc).ReadIndexText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())), 1);
         }},
        {"a name added with an item", noSetUp,
         [](LinkFieldDocument& doc) {
             const uint16_t id = Names(doc).FindOrAddName(u"表", false);
             EXPECT_NE(Names(doc).AddItem(id), CNamedRangeTable::kFailed);
         }},
        {"items of a name added, marked and freed", oneName,
         [](LinkFieldDocument& doc) {
             const uint16_t id = Names(doc).Index().front();
             // Places 0 and 1 are taken by the set-up, so the new item gets place 2.
             EXPECT_EQ(Names(doc).AddItem(id), 2);
             EXPECT_EQ(Names(doc).SetSubtype(id, 2, 3), 0);
             // An item has two fields and is freed when both are gone. Item 0 loses both and
             // leaves a free place; item 2 loses one and stays, marked. The AddItem below then
             // returns 0, the place just freed.
             for (const uint16_t item : {0, 0, 2}) EXPECT_EQ(Names(doc).FieldDeleted(id, item), 0);
             EXPECT_EQ(Names(doc).AddItem(id), 0);
         }},
        {"a name's last item gone", oneName,
         [](LinkFieldDocument& doc) {
             const uint16_t id = Names(doc).Index().front();
             // Both fields of both items go. The fourth deletion removes the last live item and
             // the name with it, so Undo has to bring back the name as well as its items.
             for (const uint16_t item : {0, 0, 1, 1}) EXPECT_EQ(Names(doc).FieldDeleted(id, item), 0);
             EXPECT_EQ(Names(doc).Count(), 0U);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFieldDocument doc;
        c.setUp(doc);
        const std::string before = SettingsAndListsOf(doc);
        CUndoJournal& journal = doc.document.Journal();
        journal.StoreUndoStep();
        c.edit(doc);
        const std::string after = SettingsAndListsOf(doc);
        ASSERT_NE(after, before);
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(SettingsAndListsOf(doc), before);
        ASSERT_EQ(journal.Redo(), 1);
        EXPECT_EQ(SettingsAndListsOf(doc), after);
        // A second Undo shows that Redo has journaled the way back again, and that it still leads
        // to the same state.
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(SettingsAndListsOf(doc), before);
    }
}

// The id under which an owner journals: the one that takes a sound record of `code` back.
uint32_t SnapshotOwnerId(LinkFieldDocument& doc, uint32_t code, const std::vector<uint8_t>& body) {
    // Tries the ids 1 to 31 in turn with the same body and returns the first whose record Undo
    // applies; a wrong owner's record is refused with 0. The accepted record does take effect on
    // the document, so a caller must read the state to compare with after this call.
    for (uint32_t owner = 1; owner < 32; ++owner) {
        std::vector<uint8_t> record(4);
        plat::StoreLittle<uint32_t>(record.data(), owner);
        record.insert(record.end(), body.begin(), body.end());
        CUndoJournal& journal = doc.document.Journal();
        // Each try gets a step of its own, so that Undo's answer concerns this one record.
        journal.StoreUndoStep();
        EXPECT_EQ(journal.AddRecord(code, record.data(), static_cast<uint32_t>(record.size())), 1);
        if (journal.Undo() == 1) return owner;
    }
    ADD_FAILURE() << "no owner takes code " << code;
    // The search starts at 1, so 0 cannot be an owner that was found, and the callers use it to
    // stop the case.
    return 0;
}

TEST(LinkUndoTest, ADamagedSettingsSnapshotIsRefused) {
    // Sound records that find each owner's id: a reference style name ("参照") for the numbering,
    // an empty chain for the footnotes and the page references.
    const std::vector<uint8_t> soundName{2, 0, 0xC2, 0x53, 0x67, 0x71};
    // The part of a chain record that follows the owner's id: first -1, last -1, count 0. It suits
    // a new document, whose chains it leaves empty.
    const std::vector<uint8_t> emptyChain{0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    struct Case {
        const char* what;
        // The code used to find the owner's id, with a body known to be sound. It may differ from
        // the code under test, so that one owner's id can be tried with another owner's code.
        uint32_t ownerCode;
        uint32_t code;
        std::vector<uint8_t> body;
    };
    constexpr uint32_t kNumbering = undo_code::kNumberingReferenceStyleSnapshot;
    const Case cases[] = {
        {"a name longer than its field", kNumbering, kNumbering, {40, 0}},
        {"a name cut short", kNumbering, kNumbering, {2, 0, 0x42}},
        {"bytes after the name", kNumbering, kNumbering, {0, 0, 9}},
        {"an empty record", kNumbering, kNumbering, {}},
        {"a level of a format that does not exist", kNumbering, undo_code::kNumberingLevelSnapshot, std::vector<uint8_t>(320, 7)},
        {"a short footnote snapshot", undo_code::kFootnoteChainState, undo_code::kFootnoteSettingsSnapshot, {1, 2, 3}},
        {"a footnote snapshot of another owner's code", undo_code::kFootnoteChainState, kNumbering, soundName},
        {"a short page-reference snapshot", undo_code::kPageReferenceCount, undo_code::kPageReferenceSettingsSnapshot, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFieldDocument doc;
        Footnotes(doc);
        Numbering(doc);
        PageRefs(doc);
        // The sound body has to match the code: the numbering is searched for with a style name,
        // the other two with an empty chain. Any other body would be refused by the right owner
        // too, and the search would find nobody.
        const uint32_t owner = SnapshotOwnerId(doc, c.ownerCode, c.ownerCode == kNumbering ? soundName : emptyChain);
        ASSERT_NE(owner, 0U);
        // Read after the search, because the accepted record may have changed a setting, such as
        // the reference style name.
        const std::string before = SettingsAndListsOf(doc);
        std::vector<uint8_t> record(4);
        plat::StoreLittle<uint32_t>(record.data(), owner);
        record.insert(record.end(), c.body.begin(), c.body.end());
        CUndoJournal& journal = doc.document.Journal();
        journal.StoreUndoStep();
        ASSERT_EQ(journal.AddRecord(c.code, record.data(), static_cast<uint32_t>(record.size())), 1);
        EXPECT_EQ(journal.Undo(), 0);
        EXPECT_EQ(SettingsAndListsOf(doc), before);
    }
}

// Here the search and the damaged record share one code. Since the sound body was accepted for the
// same owner and code just before, the refusal can only be due to the damaged body.
TEST(LinkUndoTest, DamagedIndexNameAndNoteSnapshotsAreRefused) {
    struct Case {
        const char* what;
        uint32_t code;
        std::vector<uint8_t> sound;
        std::vector<uint8_t> damaged;
    };
    const Case cases[] = {
        // Entry 9 removed at place 0 with no sub-entries; entry 8 put past the list's end or
        // with more sub-entries than the list holds; entry 9 added to a list that is none.
        {"an index entry's place past the list", undo_code::kPageIndexListChange,
         {2, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x42, 0x30, 0, 0, 0, 0, 0, 0},
         {2, 1, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x42, 0x30, 0, 0, 0, 0, 0, 0}},
        {"an index entry's sub-entry count past the list", undo_code::kPageIndexListChange,
         {2, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x42, 0x30, 0, 0, 0, 0, 0, 0},
         {2, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x42, 0x30, 0, 0, 0xFF, 0xFF, 0, 0}},
        {"an index entry of another list kind", undo_code::kPageIndexListChange,
         {2, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x42, 0x30, 0, 0, 0, 0, 0, 0},
         {1, 3, 0, 9, 0, 0, 0}},
        // List 1, current, last number 0, with five entries and no bytes for them.
        {"a whole index list with more entries than bytes", undo_code::kPageIndexListChange,
         {2, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x42, 0x30, 0, 0, 0, 0, 0, 0},
         {3, 1, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0}},
        // Name 1 ("A") whole at place 0 with one item, and with more items than bytes; its
        // item 7 put back past the end of its items.
        {"a name with more items than bytes", undo_code::kNamedRangeChanged,
         {1, 0, 0, 0, 0, 0, 0, 1, 0, 0x41, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         {1, 0, 0, 0, 0, 0, 0, 1, 0, 0x41, 0, 9, 0, 0, 0, 0, 0, 0, 0}},
        {"an item place past the name's items", undo_code::kNamedRangeChanged,
         {1, 0, 0, 0, 0, 0, 0, 1, 0, 0x41, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         {1, 0, 1, 7, 0, 1, 0, 0, 0, 0}},
        {"a record of no known form", undo_code::kNamedRangeChanged,
         {1, 0, 0, 0, 0, 0, 0, 1, 0, 0x41, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         {1, 0, 5, 0, 0}},
        {"a name of id 0", undo_code::kNamedRangeAdded, {1, 0}, {0, 0}},
        // Note 3 absent, and a note whose text is longer than its field.
        {"a note text past 500 units", undo_code::kNoteChanged, {3, 0, 0, 0, 0},
         {3, 0, 0, 0, 1, 0, 0, 0xE4, 7, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xF5, 1}},
        {"a note id past the last", undo_code::kNoteChanged, {3, 0, 0, 0, 0}, {0xFF, 0x7F, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFieldDocument doc;
        // The results are dropped; the calls ask the model for the three tables before the search
        // looks for their ids.
        Index(doc);
        Names(doc);
        Notes(doc);
        const uint32_t owner = SnapshotOwnerId(doc, c.code, c.sound);
        ASSERT_NE(owner, 0U);
        // The sound record has been applied by now, so the state is read here and not before the
        // search.
        const std::string before = SettingsAndListsOf(doc);
        std::vector<uint8_t> record(4);
        plat::StoreLittle<uint32_t>(record.data(), owner);
        record.insert(record.end(), c.damaged.begin(), c.damaged.end());
        CUndoJournal& journal = doc.document.Journal();
        journal.StoreUndoStep();
        ASSERT_EQ(journal.AddRecord(c.code, record.data(), static_cast<uint32_t>(record.size())), 1);
        EXPECT_EQ(journal.Undo(), 0);
        // A refused record must leave no trace, not even the part of it that could be read before
        // the damage.
        EXPECT_EQ(SettingsAndListsOf(doc), before);
    }
}

}  // namespace link_undo_test
}  // namespace vlk
