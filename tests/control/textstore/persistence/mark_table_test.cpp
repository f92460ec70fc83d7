/*
 * Checks a table of named marks that stand at places in texts: how edits move or remove them, how
 * undo and redo bring them back, how names are kept distinct and found, and how a save and a load
 * carry them over. The fixture gives a test a body text of 20 letters and the model's position
 * table; tests change the text through the body and the marks through the table, then read the
 * marks back. A save runs PrepareSave, the position segments, WriteMarkTag and ResetAfterSave. A
 * load takes the names first and the positions after them, joined by identifier.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_range_table.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/control/textstore/persistence/text_fixtures.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::ByteStream;

constexpr uint32_t kStreamMode = plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

// A "MarkTag" stream of the given {identifier, name} entries, in their order.
ByteStream MarkTagStream(const std::vector<std::pair<uint16_t, std::u16string>>& entries) {
    ByteStream stream;
    CBufStreamWriter writer(&stream);
    // The header is two four-character tags and a 16-bit count of entries; an entry is a 16-bit
    // identifier followed by its counted name.
    writer.WriteU32(plat::FourCharTag("Mark")).WriteU32(plat::FourCharTag("V.01")).WriteU16(static_cast<uint16_t>(entries.size()));
    for (const auto& [id, name] : entries) {
        writer.WriteU16(id);
        writer.WriteCountedString(name);
    }
    // The writer holds a pointer to the local stream, so it lets go before the stream is rewound
    // and returned. Position 0 makes the reader begin at the tag.
    writer.Detach();
    stream.position = 0;
    return stream;
}

class MarkTableTest : public ::testing::Test {
protected:
    MarkTableTest() {
        test::Append(doc.Body(), test::Letters(20));
        marks = doc.Model().GetPositionTable(1);
    }

    // Store 0 is the body's text. An identifier that is already in use changes that mark instead
    // of adding one, which the renaming tests rely on.
    bool Add(uint32_t id, int32_t position, std::u16string_view name, uint16_t store = 0) {
        const CWString text(name);
        return marks->AddMark(id, store, position, &text);
    }

    // Gives the position alone, whatever text the mark is in. A missing mark is recorded as a
    // failure, but the test goes on.
    int32_t PositionOf(uint16_t id) {
        int32_t store = -1;
        int32_t position = -1;
        EXPECT_TRUE(marks->GetMarkPlace(id, store, position));
        return position;
    }

    // An absent mark becomes a visible string, so a comparison fails with a readable message
    // instead of reading through null.
    std::u16string NameOf(uint16_t id) {
        const CWString* name = marks->GetMarkName(id);
        return name != nullptr ? std::u16string(name->View()) : u"(absent)";
    }

    // Every name that any mark has had is found by name exactly when a mark bears it, and then
    // as the mark of the smallest identifier that bears it.
    void ExpectNameLookupsMatchTheMarks(const char* step) {
        std::map<std::u16string, uint16_t> firstHolder;
        for (uint32_t index = 0; index < marks->GetCount(); ++index) {
            uint16_t id = 0;
            TextMark mark;
            ASSERT_TRUE(marks->GetAt(index, id, mark));
            // emplace keeps the entry already there, so the first mark met with a name stays its
            // holder. This is the smallest identifier as long as GetAt walks the marks in
            // identifier order.
            firstHolder.emplace(std::u16string(mark.name.View()), id);
            namesSeen.insert(std::u16string(mark.name.View()));
        }
        for (const std::u16string& name : namesSeen) {
            uint16_t id = 0;
            const auto holder = firstHolder.find(name);
            // A failed ASSERT leaves this helper but not the test that called it, so the step name
            // tells which call failed.
            ASSERT_EQ(marks->FindMarkByName(name, id), holder != firstHolder.end()) << step;
            if (holder != firstHolder.end()) {
                EXPECT_EQ(id, holder->second) << step;
            }
        }
    }

    test::TestDocument doc;
    CTextPositionTable* marks = nullptr;
    // Grows over the whole test and is never cleared, so names that were removed or replaced are
    // still looked up and must not be found.
    std::set<std::u16string> namesSeen;
};

TEST_F(MarkTableTest, MarksFollowInsertsDeletesAndReplacements) {
    ASSERT_TRUE(Add(1, 2, u"early"));
    ASSERT_TRUE(Add(2, 8, u"middle"));
    ASSERT_TRUE(Add(3, 15, u"late"));
    ASSERT_TRUE(Add(4, 3, u"other text", 7));
    marks->SetCurrentMarkPlace(0, 9);

    const std::u16string typed = u"xyz";
    // A mark exactly at the insertion point moves with the text behind it: 8 becomes 11. The mark
    // at 2 lies before it and stays.
    ASSERT_EQ(doc.Body().InsertChars(8, 3, typed.data()), 3);
    EXPECT_EQ(PositionOf(1), 2);
    EXPECT_EQ(PositionOf(2), 11);
    EXPECT_EQ(PositionOf(3), 18);
    EXPECT_EQ(marks->GetCurrentMark().position, 12);

    // [10, 14) holds the middle mark and the current mark.
    ASSERT_EQ(doc.Body().DeleteChars(10, 4), 4);
    EXPECT_EQ(marks->GetMarkName(2), nullptr);
    EXPECT_EQ(PositionOf(3), 14);
    // A deletion removes a named mark inside it, but the current mark survives and goes to the
    // start of the deleted range, from 12 to 10.
    EXPECT_EQ(marks->GetCurrentMark().position, 10);

    int32_t diff = 0;
    const std::u16string replacement = u"ABCDE";
    // Replaces the 2 units from position 1 by 5. Mark 1 at 2 lies inside and goes; mark 3 lies
    // behind and moves by 5 - 2, from 14 to 17. Mark 4 belongs to text 7 and keeps its 3 through
    // all three edits.
    ASSERT_TRUE(doc.Body().ReplaceCharsDefault(1, 2, 5, replacement.data(), diff));
    EXPECT_EQ(marks->GetMarkName(1), nullptr);
    EXPECT_EQ(PositionOf(3), 17);
    EXPECT_EQ(PositionOf(4), 3);
    EXPECT_TRUE(doc.control.IsModified());
}

// The walk in the order of the places puts marks of one place in the order of their names, so
// that it does not change when a save renumbers the marks.
TEST_F(MarkTableTest, WalkByPlaceOrdersTheMarksOfOnePlaceByName) {
    ASSERT_TRUE(Add(0, 3, u"c"));
    ASSERT_TRUE(Add(1, 3, u"a"));
    ASSERT_TRUE(Add(2, 1, u"z"));
    ASSERT_TRUE(Add(3, 3, u"b"));
    for (const bool renumbered : {false, true}) {
        // Saving numbers the marks by name, so a, b, c and z go from 1, 3, 0 and 2 to 0, 1, 2 and
        // 3. The second pass shows that the walk does not depend on identifiers.
        if (renumbered) marks->PrepareSave();
        marks->BeginOrderedWalk(false);
        std::vector<std::u16string> names;
        for (TextMark mark; marks->NextInOrder(mark);) names.emplace_back(mark.name.View());
        EXPECT_EQ(names, (std::vector<std::u16string>{u"z", u"a", u"b", u"c"})) << renumbered;
    }
}

TEST_F(MarkTableTest, RangesFollowTheTextThroughUndoAndRedo) {
    CTextRangeTable* ranges = doc.Model().GetRangeTable(1);
    uint16_t id = 0;
    // The bounds are passed as 12 and 1, and the entry reads back with start 1 and end 12.
    ASSERT_TRUE(ranges->AddRange(0, 12, 1, id));
    // Closes the step that holds the new range. Without it the Undo below could take back the
    // range together with the deletion.
    doc.Journal().StoreUndoStep();
    ASSERT_EQ(doc.Body().DeleteChars(2, 8), 8);
    TextRange range;
    ASSERT_TRUE(ranges->CopyEntry(id, range));
    // Deleting [2, 10) lies wholly inside the range, so the start stays at 1 and the end goes from
    // 12 to 12 - 8 = 4.
    EXPECT_EQ(range.end, 4);
    ASSERT_EQ(doc.Journal().Undo(), 1);
    ASSERT_TRUE(ranges->CopyEntry(id, range));
    EXPECT_EQ(range.start, 1);
    EXPECT_EQ(range.end, 12);
    ASSERT_EQ(doc.Journal().Redo(), 1);
    ASSERT_TRUE(ranges->CopyEntry(id, range));
    EXPECT_EQ(range.end, 4);
}

TEST_F(MarkTableTest, NameThatAnotherMarkHasIsMadeUnique) {
    ASSERT_TRUE(Add(6, 1, u"place"));
    ASSERT_TRUE(Add(9, 2, u"place"));
    // The ending is a tilde and the identifier plus one, so mark 9 gets ~10. An empty name gets
    // the ending alone.
    EXPECT_EQ(NameOf(9), u"place~10");
    EXPECT_TRUE(marks->IsGeneratedName(9));
    ASSERT_TRUE(Add(10, 3, u""));
    EXPECT_EQ(NameOf(10), u"~11");
    ASSERT_TRUE(Add(11, 4, std::u16string(100, u'n')));
    ASSERT_TRUE(Add(12, 4, std::u16string(100, u'n')));
    // A generated name holds at most 64 units, and the base is cut to make room for the ending: 61
    // letters and the 3 units of ~13.
    EXPECT_EQ(NameOf(12).size(), 64u);
    EXPECT_EQ(NameOf(12).substr(61), u"~13");
    // 0xFFFF is refused as an identifier; the name stream loader skips an entry that has it as
    // well.
    EXPECT_FALSE(Add(0xFFFF, 0, u"terminator"));
}

TEST_F(MarkTableTest, UndoRestoresRemovedAndMovedMarks) {
    ASSERT_TRUE(Add(3, 12, u"kept"));
    ASSERT_TRUE(Add(5, 4, u"removed"));

    doc.Journal().StoreUndoStep();
    ASSERT_TRUE(marks->RemoveMark(5));
    ASSERT_EQ(doc.Journal().Undo(), 1);
    EXPECT_EQ(NameOf(5), u"removed");
    EXPECT_EQ(PositionOf(5), 4);

    doc.Journal().StoreUndoStep();
    // Deletes [2, 7), which holds mark 5 at 4; mark 3 moves from 12 to 7. One Undo must bring back
    // the text, the removed mark and the old position together.
    ASSERT_EQ(doc.Body().DeleteChars(2, 5), 5);
    EXPECT_EQ(marks->GetMarkName(5), nullptr);
    EXPECT_EQ(PositionOf(3), 7);
    ASSERT_EQ(doc.Journal().Undo(), 1);
    EXPECT_EQ(test::TextOf(doc.Body()), test::Letters(20));
    EXPECT_EQ(NameOf(5), u"removed");
    EXPECT_EQ(PositionOf(5), 4);
    EXPECT_EQ(PositionOf(3), 12);

    ASSERT_EQ(doc.Journal().Redo(), 1);
    EXPECT_EQ(marks->GetMarkName(5), nullptr);
    EXPECT_EQ(PositionOf(3), 7);
}

TEST_F(MarkTableTest, RenamingAndMovingByNameAreUndone) {
    ASSERT_TRUE(Add(0, 5, u"first"));
    doc.Journal().StoreUndoStep();
    // The name exists, so its mark moves from 5 to 9 and no mark is added; the result 0 is
    // success. The next call finds no such name and adds a mark, which gets identifier 1.
    EXPECT_EQ(marks->AddOrUpdateMarkByName(0, 9, u"first"), 0u);
    EXPECT_EQ(marks->AddOrUpdateMarkByName(0, 1, u"second"), 0u);
    ASSERT_TRUE(Add(0, 5, u"renamed"));
    uint16_t id = 0;
    ASSERT_TRUE(marks->FindMarkByName(u"second", id));
    EXPECT_EQ(id, 1);
    // The move, the new mark and the renaming all came after one StoreUndoStep, so a single Undo
    // takes back the three of them.
    ASSERT_EQ(doc.Journal().Undo(), 1);
    EXPECT_EQ(NameOf(0), u"first");
    EXPECT_EQ(PositionOf(0), 5);
    EXPECT_EQ(marks->GetCount(), 1u);
    EXPECT_EQ(marks->RemoveMarkByName(u"second"), engine_message::kNoSuchMark);
}

TEST_F(MarkTableTest, CopiedMarksLoseTheirGeneratedEndingAndFindTheirText) {
    ASSERT_TRUE(Add(2, 4, u"a"));
    ASSERT_TRUE(Add(7, 6, u"a"));  // a~8
    ASSERT_TRUE(Add(3, 15, u"outside"));
    // Copies take identifiers after the highest in use, 7, so they are 8 and 9. Their positions
    // count from the start of the copied range: 4 - 3 = 1 and 6 - 3 = 3. Both may bear the name a,
    // since a copy belongs to no text yet.
    ASSERT_TRUE(marks->CopyRangeMarks(0, 3, 10));
    TextMark copy;
    ASSERT_TRUE(marks->GetEntry(8, copy));
    EXPECT_EQ(copy.name.View(), u"a");
    EXPECT_EQ(copy.position, 1);
    EXPECT_EQ(copy.storeId, TextMark::kNoStore);
    ASSERT_TRUE(marks->GetEntry(9, copy));
    EXPECT_EQ(copy.name.View(), u"a");
    EXPECT_EQ(copy.position, 3);
    EXPECT_FALSE(marks->GetEntry(10, copy));

    marks->AssignTemporaryMarks(0x8001);
    ASSERT_TRUE(marks->GetEntry(9, copy));
    EXPECT_EQ(copy.storeId, 0x8001);
    // Drops the copy at 1 and closes the gap, so the copy at 3 moves to 1.
    marks->DropTemporaryRange(0, 2);
    EXPECT_FALSE(marks->GetEntry(8, copy));
    ASSERT_TRUE(marks->GetEntry(9, copy));
    EXPECT_EQ(copy.position, 1);
    marks->PrepareSave();
    // PrepareSave discards the copy that is left, and the three marks of the body remain.
    EXPECT_EQ(marks->GetCount(), 3u);
}

TEST_F(MarkTableTest, CutAndPasteCarryMarksToAnotherText) {
    ASSERT_TRUE(Add(1, 3, u"in"));
    ASSERT_TRUE(Add(2, 9, u"out"));
    // Takes mark 1 out of its text without closing the gap; mark 2 still stands at 9 afterwards.
    marks->DetachRange(0, 2, 5);
    TextMark mark;
    ASSERT_TRUE(marks->GetEntry(1, mark));
    EXPECT_EQ(mark.storeId, TextMark::kNoStore);
    EXPECT_TRUE(mark.flags & TextMark::kDetached);
    marks->ReattachDetached(4, 10);
    int32_t store = -1;
    int32_t position = -1;
    ASSERT_TRUE(marks->GetMarkPlace(1, store, position));
    EXPECT_EQ(store, 4);
    // The detached mark kept its position 3 in the old text, and reattaching adds the given 10 to
    // it.
    EXPECT_EQ(position, 13);
    // Mark 2 stands 1 past the start 8 of the moved range, so it lands 1 past the target 0.
    marks->ShiftRange(0, 8, 4, 0);
    EXPECT_EQ(PositionOf(2), 1);
}

TEST_F(MarkTableTest, PrepareSaveNumbersByNameAroundKeptIdentifiers) {
    ASSERT_TRUE(Add(4, 1, u"delta"));
    ASSERT_TRUE(Add(0, 2, u"charlie"));
    ASSERT_TRUE(Add(7, 3, u"bravo"));
    ASSERT_TRUE(Add(1, 4, u"alpha"));
    // Without this, alpha would get 0 as the first name in order. Now charlie holds 0 and the
    // others take 1, 2 and 3 by name.
    ASSERT_TRUE(marks->KeepMarkIdentifier(0));
    marks->PrepareSave();
    uint16_t id = 0;
    for (const auto& [name, expected] : {std::pair{u"charlie", 0}, {u"alpha", 1}, {u"bravo", 2}, {u"delta", 3}}) {
        ASSERT_TRUE(marks->FindMarkByName(name, id));
        EXPECT_EQ(id, expected);
    }
}

// Saves the marks of the body into a position segment and the "MarkTag" stream, and loads
// them into a second document.
TEST_F(MarkTableTest, MarksAreSavedAndLoadedWithTheirNames) {
    ASSERT_TRUE(Add(0, 3, u"b"));
    ASSERT_TRUE(Add(1, 19, u"b"));  // b~2
    ASSERT_TRUE(Add(2, 7, u"f", 1));

    marks->PrepareSave();
    ByteStream positions;
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(&positions, false, CSegmentStream::kWriteMode));
    ASSERT_TRUE(doc.Body().SavePositionEntries(segments, 0, 0));
    CTextStore& other = doc.NewStore();
    ASSERT_TRUE(other.SavePositionEntries(segments, 1, 0));
    // Asked while the segment stream is still attached for writing, before Detach completes it.
    EXPECT_FALSE(segments.HasSegment(1)) << "a text without marks keeps no position segment";
    ASSERT_TRUE(segments.Detach(true));
    // The two marks of the body count; mark f belongs to another text, which was not saved here.
    EXPECT_EQ(marks->GetWrittenCount(), 2u);

    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    // Must follow the position segments, since the name stream holds the marks that those segments
    // wrote. Otherwise mark f would come back in the loaded table.
    ASSERT_EQ(marks->WriteMarkTag(storage.Get()), 1);
    marks->ResetAfterSave();

    test::TestDocument loaded;
    // Ten letters against the saved 20, so the saved position 19 lies past the end.
    test::Append(loaded.Body(), test::Letters(10));
    CTextPositionTable* table = loaded.Model().GetPositionTable(1);
    plat::ComPtr<plat::IStream> names;
    ASSERT_EQ(storage->OpenStream(u"MarkTag", kStreamMode, names.Out()), plat::S_OK);
    // The names come first: they create the marks, which then await the positions that the segment
    // gives by identifier.
    ASSERT_EQ(table->LoadMarkNames(names.Get()), 1);
    ASSERT_TRUE(segments.Attach(&positions, true, 0));
    ASSERT_TRUE(loaded.Body().LoadPositionEntries(segments, 0));

    int32_t store = -1;
    int32_t position = -1;
    ASSERT_TRUE(table->GetMarkPlace(0, store, position));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(table->GetMarkName(0)->View(), u"b");
    // The generated name was stored without its ending and is generated again; the position
    // past the loaded text is put at its end.
    ASSERT_TRUE(table->GetMarkPlace(1, store, position));
    EXPECT_EQ(store, 0);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(table->GetMarkName(1)->View(), u"b~2");
    EXPECT_TRUE(table->IsGeneratedName(1));
    // The footnote text's mark was not written with the body.
    TextMark absent;
    EXPECT_FALSE(table->GetEntry(2, absent));
}

// A named mark that no position segment placed goes to the start of the given text and is
// written by the next save like any other; a placed mark stays where its segment put it.
TEST_F(MarkTableTest, MarksThatNoSegmentPlacedGoToTheStartOfATextAndAreSaved) {
    ASSERT_TRUE(Add(0, 3, u"x"));
    marks->PrepareSave();
    ByteStream positions;
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(&positions, false, CSegmentStream::kWriteMode));
    ASSERT_TRUE(doc.Body().SavePositionEntries(segments, 0, 0));
    ASSERT_TRUE(segments.Detach(true));

    test::TestDocument loaded;
    test::Append(loaded.Body(), test::Letters(10));
    CTextPositionTable* table = loaded.Model().GetPositionTable(1);
    // The segment and the names meet by identifier alone. Mark 0 was saved as x and is called
    // placed here; mark 1 has a name but no saved position.
    ByteStream names = MarkTagStream({{0, u"placed"}, {1, u"lost"}});
    ASSERT_EQ(table->LoadMarkNames(&names), 1);
    ASSERT_TRUE(segments.Attach(&positions, true, 0));
    ASSERT_TRUE(loaded.Body().LoadPositionEntries(segments, 0));
    // Runs after the segments are loaded, because it takes each mark that still awaits a position.
    table->PlaceAwaitingMarks(0);

    const std::pair<uint16_t, int32_t> places[] = {{0, 3}, {1, 0}};
    for (const auto& [id, expected] : places) {
        TextMark mark;
        ASSERT_TRUE(table->GetEntry(id, mark));
        EXPECT_EQ(mark.storeId, 0) << id;
        EXPECT_EQ(mark.position, expected) << id;
        EXPECT_EQ(mark.flags & TextMark::kAwaitingPosition, 0u) << id;
    }
    table->PrepareSave();
    ByteStream saved;
    ASSERT_TRUE(segments.Attach(&saved, false, CSegmentStream::kWriteMode));
    ASSERT_TRUE(loaded.Body().SavePositionEntries(segments, 0, 0));
    ASSERT_TRUE(segments.Detach(true));
    EXPECT_EQ(table->GetWrittenCount(), 2u);
}

TEST_F(MarkTableTest, NoWrittenMarksRemovesTheNameStream) {
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> old;
    ASSERT_EQ(storage->CreateStream(u"MarkTag", kStreamMode | plat::STGM_CREATE, old.Out()), plat::S_OK);
    // The stream was opened for exclusive use, so it is released before the table removes it.
    old.Reset();
    EXPECT_EQ(marks->WriteMarkTag(storage.Get()), 1);
    EXPECT_EQ(storage->OpenStream(u"MarkTag", kStreamMode, old.Out()), plat::STG_E_FILENOTFOUND);
}

TEST_F(MarkTableTest, NameLookupsFollowEveryChangeOfTheMarks) {
    ASSERT_TRUE(Add(4, 2, u"alpha"));
    ASSERT_TRUE(Add(8, 6, u"beta"));
    ASSERT_TRUE(Add(9, 10, u"beta"));  // beta~10
    ASSERT_TRUE(Add(12, 14, u"gamma"));
    ExpectNameLookupsMatchTheMarks("added");

    doc.Journal().StoreUndoStep();
    ASSERT_TRUE(Add(4, 2, u"renamed"));
    EXPECT_EQ(marks->AddOrUpdateMarkByName(0, 3, u"delta"), 0u);
    EXPECT_EQ(marks->RemoveMarkByName(u"gamma"), 0u);
    // The five changes since StoreUndoStep form one step, this deletion included: [5, 7) holds
    // beta at 6. Undo and Redo must carry the name lookup along with the marks.
    ASSERT_EQ(doc.Body().DeleteChars(5, 2), 2);  // removes beta
    ExpectNameLookupsMatchTheMarks("changed");
    ASSERT_EQ(doc.Journal().Undo(), 1);
    ExpectNameLookupsMatchTheMarks("undone");
    EXPECT_EQ(NameOf(4), u"alpha");
    EXPECT_EQ(NameOf(8), u"beta");
    EXPECT_EQ(NameOf(12), u"gamma");
    ASSERT_EQ(doc.Journal().Redo(), 1);
    ExpectNameLookupsMatchTheMarks("redone");
    // Returns to the four marks of the start, so that copying meets alpha, beta and beta~10 again.
    ASSERT_EQ(doc.Journal().Undo(), 1);

    // Copies bear the names of the marks they copy; the first in identifier order is found.
    ASSERT_TRUE(marks->CopyRangeMarks(0, 0, 12));
    ExpectNameLookupsMatchTheMarks("copied");
    marks->PrepareSave();
    ExpectNameLookupsMatchTheMarks("renumbered");

    ByteStream names = MarkTagStream({{20, u"alpha"}, {21, u"epsilon"}});
    ASSERT_EQ(marks->LoadMarkNames(&names), 1);
    // Alpha belongs to a mark already in the table, so the loaded one gets a generated name from
    // its identifier 20.
    EXPECT_EQ(NameOf(20), u"alpha~21");
    ExpectNameLookupsMatchTheMarks("loaded");
    marks->DeleteAllMarks();
    ExpectNameLookupsMatchTheMarks("cleared");
    ASSERT_TRUE(Add(3, 1, u"alpha"));
    // The plain name shows that clearing also freed the names; a name left behind would give
    // alpha~4.
    EXPECT_EQ(NameOf(3), u"alpha");
}

// Entries in any order: the first of two equal identifiers counts, the later of two equal names
// is generated anew, and identifiers already present are skipped.
TEST_F(MarkTableTest, NameStreamInAnyOrderLoadsEveryMarkOnce) {
    ASSERT_TRUE(Add(1, 2, u"held"));
    ByteStream names =
        MarkTagStream({{9, u"x"}, {5, u"x"}, {9, u"y"}, {2, u""}, {1, u"stranger"}, {7, u"held"}, {0xFFFF, u"z"}});
    ASSERT_EQ(marks->LoadMarkNames(&names), 1);
    // Identifiers 1, 2, 5, 7 and 9. The second 9, the stranger with the held identifier 1 and
    // 0xFFFF add nothing, and the load still succeeds.
    EXPECT_EQ(marks->GetCount(), 5u);
    EXPECT_EQ(NameOf(1), u"held");
    EXPECT_EQ(NameOf(2), u"~3");
    // Stream order decides, not identifier order: 9 came first and keeps x, although 5 is smaller.
    EXPECT_EQ(NameOf(5), u"x~6");
    EXPECT_EQ(NameOf(7), u"held~8");
    EXPECT_EQ(NameOf(9), u"x");
    TextMark mark;
    ASSERT_TRUE(marks->GetEntry(9, mark));
    EXPECT_TRUE(mark.flags & TextMark::kAwaitingPosition);
    ExpectNameLookupsMatchTheMarks("loaded");

    // A stream cut short keeps the marks read before the cut.
    ByteStream cut = MarkTagStream({{30, u"whole"}, {31, u"cut"}});
    // The lost bytes belong to the second name, while the header still announces two entries.
    cut.bytes.resize(cut.bytes.size() - 2);
    EXPECT_EQ(marks->LoadMarkNames(&cut), -32);
    EXPECT_EQ(NameOf(30), u"whole");
    EXPECT_EQ(NameOf(31), u"(absent)");
    ExpectNameLookupsMatchTheMarks("cut");
}

TEST_F(MarkTableTest, DamagedNameStreamFails) {
    // Tags and count are whole, but 0xFF bytes stand where the name's count begins, far more than
    // the few bytes that follow.
    ByteStream damaged({'M', 'a', 'r', 'k', 'V', '.', '0', '1', 0, 2, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0x41});
    EXPECT_EQ(marks->LoadMarkNames(&damaged), -32);
    // The count is zero, so the wrong tag alone makes this load fail.
    ByteStream wrongTag({'M', 'a', 'r', 'x', 'V', '.', '0', '1', 0, 0});
    EXPECT_EQ(marks->LoadMarkNames(&wrongTag), -32);
}

}  // namespace
}  // namespace vlk
