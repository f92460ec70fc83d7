// The ruled-line cell contents (IKeisenCellContents, IKeisenCellContent) by member name, as a host
// reads them, over a table read from an RTF file: one item per cell where its cell begins, its
// place and text, the listing anew after an edit, the enumerator and the highlight.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/macro_enum.h"
#include "common/macro_string.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/ruled_table_rtf.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/temp_folder.h"

namespace vlk::keisen_cell_contents_test {
namespace {

using automation_test::HostedDocument;
using Object = plat::ComPtr<kelto::CDispatchPart>;

// The kind of access passed with each name: a call, a property read or a property write.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

// Each test loads its own RTF text through the document object and then reads the cells through
// contents_, the object that the document's KeisenCellContents property answers.
class KeisenCellContentsTest : public ::testing::Test {
protected:
    void Load(const std::string& rtf) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it. Binary mode keeps the RTF bytes as given.
        std::ofstream(folder_.Path() / "table.rtf", std::ios::binary) << rtf;
        const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "table.rtf").string());
        kelto::CMacroValue loaded;
        Invoke(document_.document->DispatchPart(), u"Load", kMethod, {test::Text(path.c_str())}, loaded);
        ASSERT_EQ(loaded.ToLong(), 0);
        kelto::CMacroValue value;
        Invoke(document_.document->DispatchPart(), u"KeisenCellContents", kGet, {}, value);
        contents_ = Object(static_cast<kelto::CDispatchPart*>(value.GetObject()));
        ASSERT_NE(contents_.Get(), nullptr);
    }

    static void Invoke(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
                       std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        // The frame is a named local so that the arguments live until the call returns.
        const auto frame = test::MakeFrame(arguments);
        object.InvokeByDispid(object.GetDispidOfName(name), name, flags, *frame, result);
    }
    static int32_t Long(kelto::CDispatchPart& object, const char16_t* name) {
        kelto::CMacroValue value;
        Invoke(object, name, kGet, {}, value);
        return value.ToLong();
    }
    static std::u16string Text(kelto::CDispatchPart& cell) {
        kelto::CMacroValue value;
        Invoke(cell, u"Text", kGet, {}, value);
        kelto::CMacroString text;
        value.ToString(text);
        return std::u16string(text.View());
    }
    int32_t Count() { return Long(*contents_, u"Count"); }
    // Counts from 1. An index outside the list gives a null object, which the tests check with
    // Get() before using it.
    Object Item(int32_t index) {
        kelto::CMacroValue value;
        Invoke(*contents_, u"Item", kMethod, {test::Long(index)}, value);
        return Object(static_cast<kelto::CDispatchPart*>(value.GetObject()));
    }
    // The texts of the listed cells up to their first control unit.
    std::vector<std::u16string> Texts() {
        // Without a control unit find_first_of answers npos, and substr then keeps the whole text.
        // A cell that starts with one gives an empty string, which still takes its place in the
        // list.
        std::vector<std::u16string> texts;
        for (int32_t i = 1; i <= Count(); ++i) {
            const std::u16string text = Text(*Item(i));
            texts.push_back(text.substr(0, text.find_first_of(u"\r\n\x0e")));
        }
        return texts;
    }

    // Members are destroyed in reverse order, so contents_ lets go of its object before the
    // document closes, and the folder and the environment outlast both.
    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-keisen-cell-contents"};
    HostedDocument document_;
    Object contents_;
};

TEST_F(KeisenCellContentsTest, ATextWithoutTablesHasNoCells) {
    Load("{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Century;}}\\pard plain text\\par}");
    EXPECT_EQ(Count(), 0);
    // With no cells even the first index is out of range, and the answer is a null object.
    EXPECT_EQ(Item(1).Get(), nullptr);
}

// One item per cell, in layout order, the row's margin after its three cells: where it begins,
// its text position and its column.
TEST_F(KeisenCellContentsTest, EveryCellIsListedWhereItBegins) {
    Load(automation_test::RuledTableRtf({{"a", "bb", "c"}, {"d", "e", "f"}}));
    // Two rows of three cells give eight entries, because each row's margin is listed as a cell
    // with no text before its control unit.
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"bb", u"c", u"", u"d", u"e", u"f", u""}));
    const Object first = Item(1);
    const Object second = Item(2);
    // The first row takes items 1 to 4 with its margin, so item 5 is the cell holding d.
    const Object nextRow = Item(5);
    // Index counts from 0 although Item counts from 1.
    EXPECT_EQ(Long(*first, u"Index"), 0);
    EXPECT_EQ(Long(*second, u"Index"), 1);
    // Cells of one row share their Ldp, and a later row has a greater one. Column is what tells
    // the cells within a row apart.
    EXPECT_EQ(Long(*first, u"Ldp"), Long(*second, u"Ldp"));
    EXPECT_LT(Long(*first, u"Ldp"), Long(*nextRow, u"Ldp"));
    // Tdp is a position in the body text, here that of the cell's first character.
    EXPECT_EQ(document_.Body().GetChar(Long(*first, u"Tdp")), u'a');
    EXPECT_LT(Long(*first, u"Column"), Long(*second, u"Column"));
    // The list ends at both sides without wrapping: with eight cells, 0 and 9 both give a null
    // object.
    EXPECT_EQ(Item(0).Get(), nullptr);
    EXPECT_EQ(Item(Count() + 1).Get(), nullptr);
    kelto::CMacroValue parent;
    Invoke(*first, u"Parent", kGet, {}, parent);
    EXPECT_EQ(parent.GetObject(), contents_.Get());
}

// Every change of the text lists the cells anew; an item listed before keeps what it read.
TEST_F(KeisenCellContentsTest, AnEditListsTheCellsAnew) {
    Load(automation_test::RuledTableRtf({{"a", "b", "c"}}));
    // Holding the old item also keeps its address from being used again, so the pointer comparison
    // after the edit can tell it from a new item.
    const Object before = Item(2);
    ASSERT_EQ(Text(*before).substr(0, 1), u"b");
    // The editing engine's insertion, laid out again.
    CParaCursor cursor(GetEditRoot(document_.control)->GetLayoutState());
    // The cursor has to be on the body text first, since Tdp is a position in that text.
    ASSERT_NE(cursor.SelectText(CTextPos::kBodyText), 0);
    // Inserting at the cell's own start puts x ahead of b, so the new listing must read xb.
    ASSERT_EQ(cursor.InsertChars(Long(*before, u"Tdp"), 1, u"x", true), 1);
    EXPECT_EQ(Item(2).Get() == before.Get(), false);
    EXPECT_EQ(Texts().at(1), u"xb");
    EXPECT_EQ(Text(*before).substr(0, 1), u"b");
}

TEST_F(KeisenCellContentsTest, TheEnumeratorHandsOutEveryCellOnce) {
    Load(automation_test::RuledTableRtf({{"a", "b", "c"}}));
    const plat::ComPtr<kelto::IMacroEnumVariant> enumerator = kelto::NewEnumerator(*contents_);
    ASSERT_TRUE(enumerator);
    // The addresses are only compared, never followed, so no references are kept. The text is not
    // edited in between, so Item must answer the same objects.
    std::vector<void*> seen;
    for (;;) {
        kelto::CMacroValue element;
        uint32_t fetched = 0;
        // Asking for one element at a time, the loop ends at the first answer other than S_OK or
        // with nothing fetched.
        if (enumerator->Next(1, &element, &fetched) != plat::S_OK || fetched == 0) break;
        seen.push_back(element.GetObject());
    }
    // The equal count comes first: it rules out an early end or extra elements and keeps the index
    // below within seen. The loop then checks that the order is that of Item.
    ASSERT_EQ(static_cast<int32_t>(seen.size()), Count());
    for (int32_t i = 0; i < Count(); ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], Item(i + 1).Get());
}

TEST_F(KeisenCellContentsTest, SelectHighlightsTheCellAndTakesItOff) {
    Load(automation_test::RuledTableRtf({{"a", "b", "c"}}));
    const Object cell = Item(2);
    kelto::CMacroValue none;
    // Each value is put twice in a row, so a put that toggled the highlight instead of setting it
    // would fail at the second true.
    for (const bool select : {true, true, false, false}) {
        Invoke(*cell, u"Select", kPut, {test::Bool(select)}, none);
        EXPECT_EQ(Long(*cell, u"Select") != 0, select);
    }
}

}  // namespace
}  // namespace vlk::keisen_cell_contents_test
