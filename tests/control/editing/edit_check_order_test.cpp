// The order of the element checks of Delete, BackSpace, the overwrite and DeleteLine over lines of
// every kind: a plain paragraph, one whose item is flagged 0x400 (as a cell column is), and an
// item line (an object line of kind 16). Each case meets several refusals at once; the first in
// the check's order gives the code.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/para_table.h"
#include "control/layout/line_records.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/typing_fixture.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kFieldModeBit = 1u << 0;
constexpr uint16_t kItemLineKind = 16;

// "one", "two", an item line, "three".
class EditCheckOrderTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"one\ntwo\nthree");
        const std::u16string text = Text();
        const auto three = static_cast<int32_t>(text.find(u"three"));
        int32_t length = 0;
        ASSERT_EQ(CCode32Item(Body()).Insert(three, kItemLineKind, 0, 0, nullptr, 0, length), 1);
        const char16_t end = u'\n';
        ASSERT_EQ(Body()->InsertChars(three + length, 1, &end), 1);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        EditRoot().SetDocumentSite(&document_);
        ASSERT_EQ(Cursor().SelectText(0), 1);
        ASSERT_EQ(Cursor().SeekCharIndex(three), kItemLine);
    }
    // Flags item 1 of line "one" 0x400 in the loaded items, which stay until the line is loaded
    // again.
    void FlagItemOfLineOne() {
        CALineItemArray* items = Cursor().GetTable().GetLineLayout(0, false);
        ASSERT_NE(items, nullptr);
        ASSERT_NE(items->GetItem(1), nullptr);
        items->GetItem(1)->Flags |= CParaTable::kItemFlag400;
    }
    void TearDown() override {
        EditRoot().SetDocumentSite(nullptr);
        EditEngineFixture::TearDown();
    }
    CEditParaCursor& Cursor() { return EditRoot().GetEditCursor(); }
    std::u16string Text() {
        std::u16string text(static_cast<size_t>(Body()->GetCount()), u'\0');
        EXPECT_EQ(Body()->GetChars(0, Body()->GetCount(), text.data()), Body()->GetCount());
        return text;
    }

    static constexpr int32_t kLineOne = 0;
    static constexpr int32_t kLineTwo = 1;
    static constexpr int32_t kItemLine = 2;
    DocumentState document_;
};

struct CheckCase {
    const char* name;
    int32_t line;
    int32_t item;
    bool flagged;  // item 1 of line "one" flagged 0x400
    int32_t element;
    uint32_t state;
    int32_t insertMode;
    int result;
    int32_t error;
};

// An item line holds no item that Delete or the overwrite may take: they refuse it by the item
// (204) or as a line not shown (221) before they look at the line's kind; DeleteLine refuses it
// by its kind (201).
TEST_F(EditCheckOrderTest, DeleteChecksTheItemThenTheLineThenFieldModeThenTheBreak) {
    // "one" holds o, n, e and its break (item 3); "two" likewise, its break before the item line.
    const CheckCase cases[] = {
        {"a character", kLineOne, 1, false, 0, 0, 0, 1, 0},
        {"a plain break joins", kLineOne, 3, false, 0, 0, 0, 1, 0},
        {"an unusable item before all", kLineOne, 50, true, 0, kFieldModeBit, 0, 0, 204},
        {"an item line holds no usable item", kItemLine, 0, false, 0, kFieldModeBit, 0, 0, 204},
        {"a flagged item before field mode", kLineOne, 1, true, 0, kFieldModeBit, 0, 0, 202},
        {"field mode before the break", kLineOne, 3, true, 0, kFieldModeBit, 1, 0, 103},
        {"a break in overwrite mode", kLineOne, 3, true, 0, 0, 1, 0, 205},
        {"a break joining a line with an item line", kLineTwo, 3, false, 0, 0, 0, 0, 213},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        document_.word = c.state;
        EditRoot().GetEditSetup().SetInsertMode(c.insertMode);
        ASSERT_EQ(Cursor().SeekPara(c.line), c.line);
        const int32_t at = Cursor().GetParaStart() + c.item;
        if (c.flagged) FlagItemOfLineOne();
        Cursor().ClearError();
        EXPECT_EQ(Cursor().CheckDeleteAt(c.item, c.line, c.element, at, at + 1, false), c.result);
        EXPECT_EQ(Cursor().GetError(), c.error);
    }
    document_.word = 0;
    EditRoot().GetEditSetup().SetInsertMode(0);
}

TEST_F(EditCheckOrderTest, TheOverwriteChecksTheElementThenTheItemThenFieldModeThenTheLine) {
    const CheckCase cases[] = {
        {"a character", kLineOne, 1, false, 0, 0, 0, 1, 0},
        {"an element beyond the item before an unusable item", kLineOne, 50, true, 5, kFieldModeBit, 0, 0, 211},
        {"an unusable item before field mode", kLineOne, 50, true, 0, kFieldModeBit, 0, 0, 204},
        {"a break before field mode", kLineOne, 3, true, 0, kFieldModeBit, 0, 0, 205},
        {"an item line is not shown: before field mode", kItemLine, 0, false, 0, kFieldModeBit, 0, 0, 221},
        {"field mode before a flagged item", kLineOne, 1, true, 0, kFieldModeBit, 0, 0, 103},
        {"a flagged item", kLineOne, 1, true, 0, 0, 0, 0, 202},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        document_.word = c.state;
        ASSERT_EQ(Cursor().SeekPara(c.line), c.line);
        if (c.flagged) FlagItemOfLineOne();
        Cursor().ClearError();
        EXPECT_EQ(Cursor().CheckOverwriteAt(c.item, c.line, c.element), c.result);
        EXPECT_EQ(Cursor().GetError(), c.error);
    }
    document_.word = 0;
}

TEST_F(EditCheckOrderTest, DeleteLineKeepsAnItemLine) {
    Cursor().ClearError();
    EXPECT_EQ(Cursor().CheckDeleteLine(kItemLine, 0), 0);
    EXPECT_EQ(Cursor().GetError(), 201);
    Cursor().ClearError();
    EXPECT_EQ(Cursor().CheckDeleteLine(kLineTwo, 0), 1);
    EXPECT_EQ(Cursor().GetError(), 0);
}

}  // namespace
}  // namespace vlk::testing
