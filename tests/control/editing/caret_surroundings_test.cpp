// What the caret keeps about its surroundings over laid-out body text: the place it had in the
// text it leaves and in the tile it leaves, the status lines of other tiles, other texts and a
// caret an object stands for, the host's notice of a changed present style and status flag 50
// of the ruled-line cursor.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// A view with the focus, an active tile and the position slots of one status line.
class TileView final : public IEditViewSite {
public:
    bool HasFocus() const override { return true; }
    int32_t DefaultScreenType() const override { return 1; }
    int32_t ActiveTileScreenType() const override { return 1; }
    int32_t ActiveTile() const override { return tile; }
    void RemoveSlot(int32_t id) override {
        numbers.erase(id);
        labels.erase(id);
    }
    void AddNumberSlot(int32_t id, int32_t) override { numbers[id] = 0; }
    void AddLabelSlot(int32_t id, int32_t, std::u16string_view text) override { labels[id] = std::u16string(text); }
    void SetNumberSlot(int32_t id, int32_t value) override { numbers[id] = value; }

    int32_t tile = 0;
    std::map<int32_t, int32_t> numbers;
    std::map<int32_t, std::u16string> labels;
};

class StyleHost final : public IControlEventSink {
public:
    void PresentStyleChanged(bool font, bool point, bool paragraphStyle) override {
        events.push_back({font, point, paragraphStyle});
    }
    std::vector<std::tuple<bool, bool, bool>> events;
};

class RuledTableController final : public IEditControllerSite {
public:
    std::optional<bool> RuledTableAcceptsPosition(const CTextPos& position) override {
        return position.Line != refusedLine;
    }
    int32_t refusedLine = -1;
};

class CaretSurroundingsTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdef\nghij\n\nklm");
        EditRoot().SetViewSite(&view_);
        Control().SetEventSink(&host_);
    }
    void TearDown() override {
        Control().SetEventSink(nullptr);
        EditRoot().SetViewSite(nullptr);
        EditRoot().SetControllerSite(nullptr);
        EditEngineFixture::TearDown();
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    int32_t PlaceAt(int32_t index) {
        Caret().GetPosition().CharIndex = index;
        Caret().SetState2Bits(caret_state2::kStale);
        return Caret().PlaceCaret(0);
    }

    TileView view_;
    StyleHost host_;
};

TEST_F(CaretSurroundingsTest, LeavingAnAreaRemembersThePlaceForItsTextClassUnlessItWasAlreadyLeft) {
    ASSERT_EQ(PlaceAt(9), 1);  // line 1, item 2
    // The caret stood in header area 1 (text class 2) at line 1, item 2; a placement in the
    // body leaves it.
    Caret().StoreLayoutKey(CALayoutKey{layout_kind::kHeaderFooter, 1});
    Caret().ClearState2Bits(caret_state2::kAreaChanged);
    ASSERT_EQ(PlaceAt(14), 1);
    const CPlaceRecord* header = Caret().FindPlace(2);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->line, 1);
    EXPECT_EQ(header->item, 2);

    // An area already left (its place taken when the text changed) stores nothing again.
    Caret().StoreLayoutKey(CALayoutKey{layout_kind::kHeaderFooter, 3});
    Caret().SetState2Bits(caret_state2::kAreaChanged);
    ASSERT_EQ(PlaceAt(2), 1);
    EXPECT_EQ(Caret().FindPlace(4), nullptr);
}

TEST_F(CaretSurroundingsTest, ACaretWhoseTextIsGoneReturnsToItsPlaceInTheBody) {
    ASSERT_EQ(PlaceAt(14), 1);  // line 3
    Caret().RememberPlace(77);  // into a text no store holds
    ASSERT_EQ(Caret().PlaceCaret(0), 1);
    EXPECT_EQ(Caret().GetTextId(), CTextPos::kBodyText);
    EXPECT_EQ(Caret().GetParaIndex(), 3);
}

TEST_F(CaretSurroundingsTest, AnotherTilesStatusLineShowsThePlaceTheCaretHadThere) {
    ASSERT_EQ(PlaceAt(9), 1);  // tile 0: line 1, item 2
    view_.tile = 1;
    ASSERT_EQ(PlaceAt(14), 1);  // tile 1: line 3, item 1
    const CEditCaret::TilePlace* first = Caret().FindTilePlace(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->line, 1);
    EXPECT_EQ(first->item, 2);
    EXPECT_EQ(Caret().FindTilePlace(1), nullptr);

    struct Case {
        int32_t tile;
        int32_t row;
        int32_t column;
    };
    for (const Case& c : {Case{0, 2, 3}, Case{1, 4, 2}, Case{-1, 4, 2}, Case{5, 4, 2}}) {
        view_.numbers.clear();
        Caret().RebuildStatusLineFor(c.tile);
        EXPECT_EQ(view_.numbers[20], 1) << c.tile;
        EXPECT_EQ(view_.numbers[22], c.row) << c.tile;
        EXPECT_EQ(view_.numbers[24], c.column) << c.tile;
    }
}

TEST_F(CaretSurroundingsTest, EnteringTheBoxOfAnotherTextRemembersThePlaceForTheTileLeft) {
    // The caret with and without a caret shown, each between two tiles of its own.
    for (const int32_t kind : {caret_kind::kText, caret_kind::kNone}) {
        SCOPED_TRACE(kind);
        const int32_t left = kind * 2;
        view_.tile = left;
        Caret().SetCaretKind(caret_kind::kText);
        ASSERT_EQ(PlaceAt(9), 1);  // line 1, item 2
        Caret().SetCaretKind(kind);
        view_.tile = left + 1;
        const CALayoutKey key = Caret().StoredLayoutKey();
        Caret().GetPosition().TextId = 7;
        ASSERT_EQ(Caret().MoveToBox(key, 0), 1);
        const CEditCaret::TilePlace* place = Caret().FindTilePlace(left);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->line, 1);
        EXPECT_EQ(place->item, 2);
        EXPECT_EQ(Caret().FindTilePlace(left + 1), nullptr);
    }
}

TEST_F(CaretSurroundingsTest, TheStatusLineOfACaretThatAnObjectStandsForShowsItsPageAlone) {
    ASSERT_EQ(PlaceAt(9), 1);
    Caret().SetCaretKind(caret_kind::kNone);
    Caret().RebuildStatusLine();
    EXPECT_EQ(view_.numbers, (std::map<int32_t, int32_t>{{20, 1}}));
    EXPECT_EQ(view_.labels, (std::map<int32_t, std::u16string>{{21, u"\uFF8D\uFF9F\uFF70\uFF7C\uFF9E"}}));
    Caret().SetCaretKind(caret_kind::kText);
}

TEST_F(CaretSurroundingsTest, ThePresentStyleReportsWhatChangedAtTheCaret) {
    CTextAttrRecord large{};
    ASSERT_TRUE(Body()->GetCharAttr(0, large));
    large.CharSize = static_cast<uint16_t>(large.CharSize + 20);
    ASSERT_EQ(Body()->SetCharAttrs(2, 1, &large), 1);  // "c" is larger
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    ASSERT_EQ(PlaceAt(0), 1);
    host_.events.clear();
    struct Case {
        int32_t index;
        std::vector<std::tuple<bool, bool, bool>> events;
    };
    const Case cases[] = {
        {1, {}},                     // "b" like "a"
        {2, {{false, true, false}}}, // "c" is larger
        {3, {{false, true, false}}},
        {6, {{true, true, false}}},  // the line end holds no character: every bit but the paragraph style
        {7, {{true, true, false}}},
    };
    for (const Case& c : cases) {
        host_.events.clear();
        ASSERT_EQ(PlaceAt(c.index), 1);
        EXPECT_EQ(host_.events, c.events) << c.index;
    }
}

TEST_F(CaretSurroundingsTest, TheRuledLineCursorSetsFlag50WhereTheTableRefusesItsPosition) {
    RuledTableController controller;
    EditRoot().SetControllerSite(&controller);
    ASSERT_EQ(PlaceAt(9), 1);
    Control().SetStatusFlag(50);
    ASSERT_EQ(PlaceAt(2), 1);
    EXPECT_TRUE(Control().TestStatusFlag(50)) << "the text caret leaves the flag alone";

    Caret().SetCaretKind(caret_kind::kRuledLine);
    ASSERT_EQ(Caret().SetFunctionMode(caret_mode::kRuledLine), 1);
    for (const int32_t refused : {-1, 1}) {
        controller.refusedLine = refused;
        Caret().GetPosition().Line = 1;
        Caret().GetPosition().Item = 1;
        ASSERT_EQ(Caret().PlaceCaret(0), 1);
        EXPECT_EQ(Control().TestStatusFlag(50), refused == 1) << refused;
    }
}

}  // namespace
}  // namespace vlk::testing
