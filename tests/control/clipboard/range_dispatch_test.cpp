#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "control/clipboard/range_clear.h"
#include "control/clipboard/range_dispatch.h"
#include "control/clipboard/transfer_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/control/tablerows/ruled_table_text.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

// A document state word, as the document object reports it.
class StateSite final : public IEditDocumentSite {
public:
    explicit StateSite(uint32_t word) : word_(word) {}
    uint32_t StateWord() const override { return word_; }

private:
    uint32_t word_;
};

// A range of one line's items (the ends ordered by item).
CRangeUnit MakeUnit(int32_t type, int32_t start, int32_t end) {
    CTextPos anchor;
    anchor.CharIndex = start;
    anchor.Item = start;
    CTextPos extent;
    extent.CharIndex = end;
    extent.Item = end;
    CRangeUnit unit;
    unit.Begin(type, anchor, extent);
    unit.Extend(extent);
    return unit;
}

std::u16string UnitsOfStore(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
    return units;
}

class RangeDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine.Create(), 1); }

    CEditPublic& Root() { return *GetEditRoot(engine.Control()); }
    std::u16string Body() { return UnitsOfStore(*engine.Body()); }
    // One command on one unit through the dispatcher the document installed.
    int Run(const CRangeUnit& unit, int32_t code, CRangeCommandRecord* record) {
        return Root().RangeCommands().RunRangeCommand(Root(), unit, code, record);
    }
    CUndoJournal& Journal() { return *engine.Control().GetUndoJournal(); }

    testing::FixedEngine engine;
};

// Clears run only on ranges of characters and on rectangles: other types answer -19 and the
// text stays as it was.
TEST_F(RangeDispatchTest, ClearsRefuseRangesOfLinesParagraphsPagesAndTextEnds) {
    engine.SetBodyText(u"abcdef\nghij");
    for (const int32_t type : {2, 3, 4, 6, 7}) {
        for (int32_t code = range_command::kClearAll; code <= range_command::kClearFrames; ++code) {
            CRangeCommandRecord record;
            EXPECT_EQ(Run(MakeUnit(type, 1, 4), code, &record), 0) << type << " " << code;
            EXPECT_EQ(record.result, range_result::kWrongType) << type << " " << code;
        }
    }
    EXPECT_EQ(Body(), u"abcdef\nghij");
}

// Copy, cut and delete on an empty range list write -98 and still answer 1; other codes answer
// 1 without writing.
TEST_F(RangeDispatchTest, AnEmptyRangeListAnswersNoRange) {
    engine.SetBodyText(u"abc");
    for (const int32_t code : {0, 1, 2}) {
        CRangeCommandRecord record;
        EXPECT_EQ(Root().RangeCommands().RunListCommand(Root(), code, &record), 1);
        EXPECT_EQ(record.result, range_result::kNoRange);
    }
    CRangeCommandRecord record;
    EXPECT_EQ(Root().RangeCommands().RunListCommand(Root(), range_command::kClearText, &record), 1);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(Body(), u"abc");
}

// Codes the dispatcher does not list, and the codes of operations that are not built yet
// (fields, ruby, index entries, hyperlinks, printing, conversion, page styles, corrections),
// answer 0 and change nothing.
TEST_F(RangeDispatchTest, UnlistedAndLaterCodesAnswerZero) {
    engine.SetBodyText(u"abcdef");
    const CRangeUnit unit = MakeUnit(CRangeUnit::kTypeCharacters, 1, 4);
    for (const int32_t code : {-1, 7, 9, 13, 14, 15, 16, 21, 22, 26, 28, 122, 125, 179, 183, 203, 204, 205, 209, 500}) {
        CRangeCommandRecord record;
        EXPECT_EQ(Run(unit, code, &record), 0) << code;
        EXPECT_EQ(record.result, 0) << code;
    }
    EXPECT_EQ(Body(), u"abcdef");
    EXPECT_EQ(Journal().GetChangedStepCount(), 0);
}

// A rectangle's delete removes its rows' characters, its clears and its cut turn them into
// blanks (the cut after putting the block on the clipboard, the caret at the box's start), each
// in one undo step; in correction mode its delete is refused by the document's state, and while
// editing is disapproved its cut.
TEST_F(RangeDispatchTest, RectangleDeleteAndClearTakeItsColumns) {
    engine.SetBodyText(u"abcdef");
    const CRangeUnit rectangle = MakeUnit(CRangeUnit::kTypeRectangle, 1, 4);
    StateSite correction(IEditDocumentSite::kCorrectionModeBit);
    Root().SetDocumentSite(&correction);
    CRangeCommandRecord record;
    EXPECT_EQ(Run(rectangle, range_command::kDelete, &record), 0);
    EXPECT_EQ(record.result, range_result::kRefusedByState);
    Root().SetDocumentSite(nullptr);
    EXPECT_EQ(Body(), u"abcdef");

    EXPECT_EQ(Run(rectangle, range_command::kClearText, &record), 1);
    EXPECT_EQ(Body(), u"a   ef");
    ASSERT_EQ(Journal().Undo(), 1);
    // What a box cut leaves is cleared as by a clear of all.
    CRangeClearOp boxContents(Root());
    EXPECT_EQ(boxContents.Run(rectangle, CRangeClearOp::kClearBoxContents), 1);
    EXPECT_EQ(Body(), u"a   ef");
    ASSERT_EQ(Journal().Undo(), 1);
    StateSite disapproved(IEditDocumentSite::kDisapproveEditingBit);
    Root().SetDocumentSite(&disapproved);
    EXPECT_EQ(Run(rectangle, range_command::kCut, &record), 0);
    EXPECT_EQ(record.result, range_result::kRefusedByState);
    Root().SetDocumentSite(nullptr);
    EXPECT_EQ(Body(), u"abcdef");
    EXPECT_EQ(Run(rectangle, range_command::kCut, &record), 1);
    EXPECT_EQ(record.result, range_result::kDone);
    EXPECT_EQ(Body(), u"a   ef");
    EXPECT_EQ(Root().GetCaret().GetCharIndex(), 1);
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Body(), u"abcdef");
    EXPECT_EQ(Run(rectangle, range_command::kDelete, &record), 1);
    EXPECT_EQ(record.result, range_result::kDone);
    EXPECT_EQ(Body(), u"aef");
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Body(), u"abcdef");
}

// Delete runs the transfer operation on the unit; a listed range is reached through the list.
TEST_F(RangeDispatchTest, DeleteRemovesTheListedRange) {
    engine.SetBodyText(u"abcdef");
    Root().GetRanges().Append(std::make_unique<CRangeUnit>(MakeUnit(CRangeUnit::kTypeCharacters, 1, 3)));
    CRangeCommandRecord record;
    EXPECT_EQ(Root().RangeCommands().RunListCommand(Root(), range_command::kDelete, &record), 1);
    EXPECT_EQ(record.result, range_result::kDone);
    EXPECT_EQ(Body(), u"adef");
    Root().GetRanges().ReleaseAll();
}

// A cut puts the range on the clipboard before it removes it; a copy leaves the text.
TEST_F(RangeDispatchTest, CopyAndCutOfAUnit) {
    engine.SetBodyText(u"abcdef");
    const CRangeUnit unit = MakeUnit(CRangeUnit::kTypeCharacters, 1, 3);
    CRangeCommandRecord record;
    EXPECT_EQ(Run(unit, range_command::kCopy, &record), 1);
    EXPECT_EQ(record.result, range_result::kDone);
    EXPECT_EQ(Body(), u"abcdef");
    EXPECT_EQ(Run(unit, range_command::kCut, &record), 1);
    EXPECT_EQ(Body(), u"adef");
    // Ends that stand together hold nothing.
    EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, 2, 2), range_command::kCopy, &record), 0);
    EXPECT_EQ(record.result, range_result::kNoRange);
}

// A character-attribute code goes to the character attribute commands with the record's value.
TEST_F(RangeDispatchTest, CharacterCodesSetTheAttribute) {
    engine.SetBodyText(u"abcdef");
    CRangeCommandRecord record;
    record.value.value = 1;
    constexpr int32_t kBoldInRange = 117;
    ASSERT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, 1, 3), kBoldInRange, &record), 1);
    CTextAttrRecord attrs;
    ASSERT_TRUE(engine.Body()->GetCharAttr(1, attrs));
    EXPECT_EQ(attrs.GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    ASSERT_TRUE(engine.Body()->GetCharAttr(3, attrs));
    EXPECT_NE(attrs.GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, 1, 3), kBoldInRange, nullptr), 0);
}

// The size steps reach the characters of the range, the character after it keeps its size.
TEST_F(RangeDispatchTest, SizeStepsChangeTheRangesCharacters) {
    engine.SetBodyText(u"abcdef");
    const CRangeUnit unit = MakeUnit(CRangeUnit::kTypeCharacters, 1, 3);
    CTextAttrRecord before;
    ASSERT_TRUE(engine.Body()->GetCharAttr(3, before));
    constexpr int32_t kSizeUp = 187;
    CRangeCommandRecord record;
    ASSERT_EQ(Run(unit, kSizeUp, &record), 1);
    CTextAttrRecord stepped;
    ASSERT_TRUE(engine.Body()->GetCharAttr(1, stepped));
    EXPECT_GT(stepped.CharSize, 0);
    CTextAttrRecord after;
    ASSERT_TRUE(engine.Body()->GetCharAttr(3, after));
    EXPECT_EQ(after.CharSize, before.CharSize);
}

// A clear replaces what it covers by half-width spaces of the same width: a full-width
// character by two; the paragraph break in the range stays. It is one undo step.
TEST_F(RangeDispatchTest, ClearFillsWithSpacesAndKeepsTheBreak) {
    struct Case {
        std::u16string text;
        int32_t start;
        int32_t end;
        std::u16string cleared;
    };
    const Case cases[] = {
        {u"abcdef", 1, 4, u"a   ef"},
        {u"aあいb", 1, 3, u"a    b"},
        {u"ab\ncd", 1, 4, u"a \n d"},
        {u"abc\ndefg\nhij", 1, 10, u"a  \n    \n ij"},
        {u"abc\ndefg\nhij", 5, 7, u"abc\nd  g\nhij"},
        {u"abc\ndefg\nhij", 4, 8, u"abc\n    \nhij"},
        {u"abc\ndefg\nhij", 5, 8, u"abc\nd   \nhij"},
        {u"abc\ndefg\nhij", 4, 7, u"abc\n   g\nhij"},
        {u"abcdefgh", 0, 8, u"        "},
        {u"abcdefgh", 0, 3, u"   defgh"},
    };
    for (const Case& c : cases) {
        engine.SetBodyText(c.text);
        const int32_t steps = Journal().GetChangedStepCount();
        CRangeCommandRecord record;
        EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, c.start, c.end), range_command::kClearText, &record), 1);
        EXPECT_EQ(record.result, range_result::kDone);
        EXPECT_EQ(Body(), c.cleared);
        EXPECT_EQ(Journal().GetChangedStepCount(), steps + 1);
        ASSERT_EQ(Journal().Undo(), 1);
        EXPECT_EQ(Body(), c.text);
    }
}

// A document state that refuses editing and an empty range change nothing.
TEST_F(RangeDispatchTest, ClearsThatCannotRunChangeNothing) {
    engine.SetBodyText(u"abcdef");
    const CRangeUnit unit = MakeUnit(CRangeUnit::kTypeCharacters, 1, 4);
    CRangeCommandRecord record;
    StateSite disapproved(IEditDocumentSite::kDisapproveEditingBit);
    Root().SetDocumentSite(&disapproved);
    EXPECT_EQ(Run(unit, range_command::kClearAll, &record), 0);
    EXPECT_EQ(record.result, range_result::kRefusedByState);
    Root().SetDocumentSite(nullptr);
    EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, 2, 2), range_command::kClearText, &record), 0);
    EXPECT_EQ(Body(), u"abcdef");
}

// The frame controller of the frame-clear tests: which frames it lets go, and those it deleted.
class FrameKeeper final : public IEditControllerSite {
public:
    explicit FrameKeeper(bool letsGo) : letsGo_(letsGo) {}
    bool CanDeleteFrame(int32_t) override { return letsGo_; }
    bool DeleteFrame(int32_t frame) override {
        deleted.push_back(frame);
        return letsGo_;
    }
    std::vector<int32_t> deleted;

private:
    bool letsGo_;
};

// Clearing the frames removes the anchors of the range and deletes their frames as one undo
// step; the text stays, unless all is cleared. A range without frames is cleared at once and
// stores no step; a frame the controller keeps makes the clear not done.
TEST_F(RangeDispatchTest, ClearingFramesTakesTheAnchorsAndTheirFrames) {
    std::u16string frameData(15, u'\0');
    frameData[0] = 7;  // the frame's index, low word first
    const std::u16string anchor = test::Field(48, 0, frameData);
    const std::u16string anchored = u"ab" + anchor + u"cd";
    const auto end = static_cast<int32_t>(anchored.size());
    struct Case {
        const char* name;
        int32_t code;
        bool letsGo;
        int32_t start;
        int32_t answer;
        std::u16string text;
        std::vector<int32_t> deleted;
    };
    const Case cases[] = {
        {"no frame in the range", range_command::kClearFrames, true, end - 2, 1, anchored, {}},
        {"a frame the controller lets go", range_command::kClearFrames, true, 0, 1, u"abcd", {7}},
        {"a frame the controller keeps", range_command::kClearFrames, false, 0, 0, anchored, {}},
        // Clearing all takes the frames with the text, in the same undo step.
        {"all with a frame the controller lets go", range_command::kClearAll, true, 0, 1, u"    ", {7}},
        {"all with a frame the controller keeps", range_command::kClearAll, false, 0, 0, anchored, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.SetBodyText(anchored);
        FrameKeeper keeper(c.letsGo);
        Root().SetControllerSite(&keeper);
        CRangeCommandRecord record;
        const CRangeUnit unit = MakeUnit(CRangeUnit::kTypeCharacters, c.start, end);
        const int32_t stepsBefore = Journal().GetUndoCount();
        EXPECT_EQ(Run(unit, c.code, &record), c.answer);
        EXPECT_EQ(Body(), c.text);
        EXPECT_EQ(keeper.deleted, c.deleted);
        if (!c.deleted.empty()) {
            ASSERT_EQ(Journal().Undo(), 1);
            EXPECT_EQ(Body(), anchored) << "the anchor comes back with one undo";
        } else {
            EXPECT_EQ(Journal().GetUndoCount(), stepsBefore) << "no step stored";
        }
        Root().SetControllerSite(nullptr);
    }
}

// A clear that fails part way (memory running out at any allocation) rolls back: the text is
// either cleared or as it was, and the answer says which.
TEST_F(RangeDispatchTest, AFailedClearRollsBack) {
    const std::u16string text = u"abc\ndefg\nhij";
    engine.SetBodyText(text);
    int32_t result = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            result = 0;
            try {
                CRangeClearOp clear(Root());
                result = clear.Run(MakeUnit(CRangeUnit::kTypeCharacters, 1, 10), range_command::kClearText);
            } catch (const std::bad_alloc&) {
            }
        },
        [&](bool) {
            if (result == transfer_code::kOk) {
                EXPECT_EQ(Body(), u"a  \n    \n ij");
                ASSERT_EQ(Journal().Undo(), 1);
            }
            EXPECT_EQ(Body(), text);
        });
    EXPECT_GT(failures, 0u);
}

// The flag words of the grid of the row that opens at rowStart; empty when it has none.
std::vector<uint16_t> RowFlags(CTextStore& store, int32_t rowStart) {
    std::vector<LineGridEntry> entries;
    std::vector<uint16_t> flags;
    if (!ReadLineGridItem(store, rowStart, -1, entries)) return flags;
    for (const LineGridEntry& entry : entries) flags.push_back(entry.Flags & keisen_flag::kLineBits);
    return flags;
}

// The text without the attribute block that opens the row at rowStart.
std::u16string WithoutBlock(CTextStore& store, int32_t rowStart) {
    const std::u16string units = UnitsOfStore(store);
    CAttrBlock block(&store);
    if (block.Attach(rowStart) != 1) return units;
    return units.substr(0, static_cast<size_t>(rowStart)) + units.substr(static_cast<size_t>(rowStart + block.Length()));
}

// Line 1 of "XY\n" + row + "ZW" is a table row of the cells [0, 8) "ab" and [8, 16) "x", closed by
// a bottom line. Clearing the ruled lines takes the lines over the range out of the row's grid
// and keeps every character; clearing all also fills the text outside the table; the text-only
// clear leaves the row alone. Each is one undo step; ruled lines over plain text are cleared at
// once, with no step.
TEST_F(RangeDispatchTest, ClearingRuledLinesTakesTheRowsLinesOverTheRange) {
    engine.SetBodyText(u"XY\nZW");
    std::vector<int32_t> textStarts;
    const std::vector<testing::RuledCell> row = {{0, 8, u"ab", 255, 0, {}}, {8, 16, u"x", 255, 0, {}}};
    ASSERT_GT(testing::InsertRuledRow(*engine.Body(), 3, row, true, &textStarts), 0);
    const std::u16string table = Body();
    engine.SetBodyText(table);
    const std::u16string cells = WithoutBlock(*engine.Body(), 3);
    const std::vector<uint16_t> closed = RowFlags(*engine.Body(), 3);
    ASSERT_EQ(closed.size(), 16u);
    const auto end = static_cast<int32_t>(table.size());
    const std::vector<uint16_t> none(16, 0);
    std::vector<uint16_t> secondCellOnly(16, 0);
    for (size_t p = 8; p < 16; ++p) secondCellOnly[p] = keisen_flag::kBottomLine;
    std::u16string filled = cells;
    for (const size_t at : {size_t{0}, size_t{1}, cells.size() - 2, cells.size() - 1}) filled[at] = u' ';
    struct Case {
        const char* what;
        int32_t code;
        int32_t start, end;
        std::u16string text;
        std::vector<uint16_t> flags;
    };
    const Case cases[] = {
        {"ruled lines over everything", range_command::kClearRuledLines, 0, end, cells, none},
        {"ruled lines over the first cell's text", range_command::kClearRuledLines, textStarts[0], textStarts[0] + 2,
         cells, secondCellOnly},
        {"all over everything", range_command::kClearAll, 0, end, filled, none},
        {"the text over everything", range_command::kClearText, 0, end, filled, closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.SetBodyText(table);
        const int32_t steps = Journal().GetChangedStepCount();
        CRangeCommandRecord record;
        EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, c.start, c.end), c.code, &record), 1);
        EXPECT_EQ(record.result, range_result::kDone);
        EXPECT_EQ(WithoutBlock(*engine.Body(), 3), c.text) << "the characters outside the row's block";
        EXPECT_EQ(RowFlags(*engine.Body(), 3), c.flags);
        EXPECT_EQ(Journal().GetChangedStepCount(), steps + 1);
        ASSERT_EQ(Journal().Undo(), 1);
        EXPECT_EQ(Body(), table);
        EXPECT_EQ(RowFlags(*engine.Body(), 3), closed);
    }
    engine.SetBodyText(u"abc\ndef");
    const int32_t steps = Journal().GetUndoCount();
    CRangeCommandRecord record;
    EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, 1, 6), range_command::kClearRuledLines, &record), 1);
    EXPECT_EQ(record.result, range_result::kDone);
    EXPECT_EQ(Body(), u"abc\ndef");
    EXPECT_EQ(Journal().GetUndoCount(), steps) << "no step stored";
}

// A diagonal as (start position, start x, end position, end x).
using DiagonalEnds = std::array<int32_t, 4>;

// The document's diagonals in list order; with onlyX, their x values alone (their positions
// follow the row's grid item when its length changes).
std::vector<DiagonalEnds> Diagonals(CKeisenManager& manager, bool onlyX = false) {
    std::vector<DiagonalEnds> found;
    for (int32_t i = 0; i < manager.GetObjectCount(); ++i) {
        CKeisenObject object;
        if (manager.GetObject(i, object) != 1) break;
        found.push_back({onlyX ? 0 : object.GetStartPos(), object.GetStartX(), onlyX ? 0 : object.GetEndPos(), object.GetEndX()});
    }
    return found;
}

std::vector<DiagonalEnds> OnlyX(std::vector<DiagonalEnds> diagonals) {
    for (DiagonalEnds& d : diagonals) d[0] = d[2] = 0;
    return diagonals;
}

// The body's diagonals become these, each from the top edge of its start's line to the bottom
// edge of its end's.
void DrawDiagonals(CKeisenManager& manager, CUndoJournal& journal, const std::vector<DiagonalEnds>& diagonals) {
    CUndoSuspension unrecorded(&journal);
    ASSERT_EQ(manager.EnsureList(), 1);
    ASSERT_EQ(manager.RemoveTextObjects(CDocTextStores::kBodyStoreId), 1);
    for (const DiagonalEnds& d : diagonals) {
        CKeisenObject object;
        object.SetTextId(CDocTextStores::kBodyStoreId);
        object.SetStart(d[0], CKeisenObject::kTopSide, d[1]);
        object.SetEnd(d[2], CKeisenObject::kBottomSide, d[3]);
        int32_t index = 0;
        ASSERT_EQ(manager.FindInsertIndex(object, index), 1);
        ASSERT_EQ(manager.InsertObject(index, object), 1);
    }
}

// The same table row as above with a diagonal in each cell, one across both cells and one over
// "XY" before the table. A clear of ruled lines, or of all, takes the diagonals whose two ends
// lie over the part of a line it clears (of a cell, the cell's width when it takes all of its
// text; of plain text, the columns laid out, or the line's whole width when it takes the
// break), in the clear's undo step; the ones reaching out of it and every one under a text-only
// clear stay. A clear of ruled lines that takes nothing stores no step.
TEST_F(RangeDispatchTest, ClearingRuledLinesTakesTheDiagonalsWhollyOverTheClearedPart) {
    engine.SetBodyText(u"XY\nZW");
    std::vector<int32_t> textStarts;
    const std::vector<testing::RuledCell> row = {{0, 8, u"ab", 255, 0, {}}, {8, 16, u"x", 255, 0, {}}};
    ASSERT_GT(testing::InsertRuledRow(*engine.Body(), 3, row, true, &textStarts), 0);
    const std::u16string table = Body();
    const auto end = static_cast<int32_t>(table.size());
    CKeisenManager& manager = *GetDocumentModel(engine.Control())->GetKeisenManager();
    // Cell half positions [0, 8) and [8, 16) lie between the grid's x 1 and 9, and 9 and 17.
    const DiagonalEnds plain{0, 1, 1, 3};
    const DiagonalEnds firstCell{textStarts[0], 1, textStarts[0], 9};
    const DiagonalEnds bothCells{textStarts[0], 1, textStarts[1], 17};
    const DiagonalEnds secondCell{textStarts[1], 9, textStarts[1], 17};
    const std::vector<DiagonalEnds> drawn = {plain, firstCell, bothCells, secondCell};
    struct Case {
        const char* what;
        int32_t code;
        int32_t start, end;
        std::vector<DiagonalEnds> left;
    };
    const Case cases[] = {
        {"ruled lines over the first cell's text", range_command::kClearRuledLines, textStarts[0], textStarts[0] + 2,
         {plain, bothCells, secondCell}},
        {"ruled lines over \"X\"", range_command::kClearRuledLines, 0, 1, drawn},
        {"ruled lines over \"XY\"", range_command::kClearRuledLines, 0, 2, {firstCell, bothCells, secondCell}},
        {"ruled lines over everything", range_command::kClearRuledLines, 0, end, {}},
        {"all over everything", range_command::kClearAll, 0, end, {}},
        {"the text over everything", range_command::kClearText, 0, end, drawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.SetBodyText(table);
        DrawDiagonals(manager, Journal(), drawn);
        ASSERT_EQ(Diagonals(manager), drawn);
        const int32_t steps = Journal().GetUndoCount();
        CRangeCommandRecord record;
        EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, c.start, c.end), c.code, &record), 1);
        EXPECT_EQ(Diagonals(manager, true), OnlyX(c.left));
        if (c.code == range_command::kClearRuledLines && c.left == drawn) {
            EXPECT_EQ(Journal().GetUndoCount(), steps) << "no step stored";
            continue;
        }
        ASSERT_EQ(Journal().Undo(), 1);
        EXPECT_EQ(Diagonals(manager), drawn);
    }
}

// In field mode a clear empties the input fields of the range whose texts may be cleared, as one
// undo step, and leaves every other text; clears of ruled lines or frames do nothing there.
TEST_F(RangeDispatchTest, ClearingInFieldModeEmptiesTheInputFields) {
    // Both fields carry parameters (flag 4); only the first may be emptied (flag 0x200).
    const std::u16string kept = test::Field(51, 0x4, {}) + test::Param(u"keep");
    const std::u16string text = u"ab" + test::Field(50, 0x204, {}) + test::Param(u"xyz") + u"cd" + kept;
    const std::u16string emptied = u"ab" + test::Field(50, 0x204, {}) + test::Param(u"") + u"cd" + kept;
    const auto end = static_cast<int32_t>(text.size());
    StateSite fieldMode(IEditDocumentSite::kFieldModeBit);
    struct Case {
        int32_t code;
        std::u16string after;
    };
    const Case cases[] = {
        {range_command::kClearText, emptied},
        {range_command::kClearAll, emptied},
        {range_command::kClearRuledLines, text},
        {range_command::kClearFrames, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        engine.SetBodyText(text);
        Root().SetDocumentSite(&fieldMode);
        const int32_t steps = Journal().GetUndoCount();
        CRangeCommandRecord record;
        EXPECT_EQ(Run(MakeUnit(CRangeUnit::kTypeCharacters, 0, end), c.code, &record), 1);
        EXPECT_EQ(Body(), c.after);
        Root().SetDocumentSite(nullptr);
        if (c.after == text) {
            EXPECT_EQ(Journal().GetUndoCount(), steps);
            continue;
        }
        ASSERT_EQ(Journal().Undo(), 1);
        EXPECT_EQ(Body(), text);
    }
}

}  // namespace
}  // namespace vlk
