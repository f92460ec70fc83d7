// The document's page styles called by name as a host calls them: the one scratch style that
// every Item loads, the document's own layout as style 0, Change through the page-grid
// calculator with the layout's refusal, and Remove of a style that a laid-out page uses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/document/page_styles_object.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::page_styles_test {
namespace {

using automation_test::CallMember;
using automation_test::HostedDocument;
using automation_test::MemberAnswer;

constexpr uint32_t kGet = 2;
constexpr uint32_t kMethod = 1;
// Change is called with 41 arguments in fixed order, positions 0 to 40; CallWithPositions fills
// the places that a test names and passes the rest as missing.
constexpr size_t kChangeSettings = 41;
// Positions of Change's settings used here.
constexpr size_t kStyleNameSetting = 0;
constexpr size_t kTopMarginSetting = 11;
constexpr size_t kBottomMarginSetting = 12;
constexpr size_t kLeftMarginSetting = 13;

// Fixture that takes the PageStyles collection from the document object, as a host does, and
// checks its effects in the style sheet directly. Sheet, AddStyle and StoredLayout go past the
// dispatch members, so a test compares what a member answers with what the document stores.
class PageStylesObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        kelto::CMacroValue styles;
        kelto::CDispatchPart& document = document_.document->DispatchPart();
        const auto none = test::MakeFrame({});
        document.InvokeByDispid(document.GetDispidOfName(u"PageStyles"), u"PageStyles", kGet, *none, styles);
        // styles releases its value when SetUp returns, so styles_ is a bare pointer that counts
        // on the document to keep the collection.
        styles_ = dynamic_cast<kelto::CDispatchPart*>(styles.GetObject());
        ASSERT_NE(styles_, nullptr);
    }

    CLayoutStyleSheet& Sheet() { return *GetDocumentModel(document_.control)->GetStyleSheet(); }
    // A page style of the sheet with its own decoration stores and the top margin given.
    uint16_t AddStyle(const char16_t* name, int32_t topMargin) {
        CPageLayoutStyle style{};
        ResetPageLayoutStyle(style, 1, 1, 1);
        style.TopMargin = topMargin;
        // The stores are made before the style is added, since AddPageStyle takes the record
        // together with the store ids in it.
        EXPECT_EQ(CreateHeaderFooterStores(style.HeaderFooter, *GetDocumentModel(document_.control)->GetTextStores()), 1);
        uint16_t id = 0;
        EXPECT_EQ(Sheet().AddPageStyle(style, name, &id, CLayoutStyleSheet::kAnyStyleId), 0);
        return id;
    }
    CPageLayoutStyle StoredStyle(uint16_t id) {
        CPageLayoutStyle style{};
        EXPECT_NE(Sheet().GetPageStyleById(id, &style, nullptr), 0);
        return style;
    }
    std::unique_ptr<CDocPageLayout> StoredLayout() {
        auto layout = std::make_unique<CDocPageLayout>();
        EXPECT_NE(Sheet().GetDocPageLayout(*layout), 0);
        return layout;
    }

    MemberAnswer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                      std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, flags, arguments, last_);
    }
    kelto::CDispatchPart* Item(kelto::CMacroArgSpec index) { return Call(*styles_, u"Item", kMethod, {index}).object; }
    static std::u16string Text(const MemberAnswer& answer) { return answer.text; }
    int32_t Count() { return Call(*styles_, u"Count", kGet).ToLong(); }
    // Change with the settings given by their interface position, the others missing.
    int32_t Change(const std::vector<std::pair<size_t, kelto::CMacroArgSpec>>& given) {
        return automation_test::CallWithPositions(*styles_, u"Change", kChangeSettings, given, last_).ToLong();
    }

    HostedDocument document_;
    kelto::CDispatchPart* styles_ = nullptr;
    kelto::CMacroValue last_;  // the last answer, kept while the test reads it
};

TEST_F(PageStylesObjectTest, EveryItemIsTheOneScratchShowingTheStyleLoadedLast) {
    const uint16_t cover = AddStyle(u"表紙", 3000);
    const uint16_t body = AddStyle(u"本文", 4500);
    EXPECT_EQ(Count(), 2);

    kelto::CDispatchPart* first = Item(test::Text(u"表紙"));
    ASSERT_NE(first, nullptr);
    // Margins are stored in hundredths of a millimetre and read in millimetres: 3000 comes back as
    // 30.0 and 4500 as 45.0.
    EXPECT_EQ(Call(*first, u"TopMargin", kGet).ToDouble(), 30.0);
    // Item(2) loads 本文 into the object that first already points to, so the margin read through
    // first changes from 30.0 to 45.0.
    kelto::CDispatchPart* second = Item(test::Long(2));
    EXPECT_EQ(second, first);
    EXPECT_EQ(Call(*first, u"TopMargin", kGet).ToDouble(), 45.0);
    EXPECT_EQ(Text(Call(*first, u"StyleName", kGet)), u"本文");
    EXPECT_EQ(Call(*first, u"styleID", kGet).ToLong(), body);

    // SetPageStylebyID takes the record only: the name and id stay those of the last Item.
    ASSERT_EQ(Call(*styles_, u"SetPageStylebyID", kMethod, {test::Short(static_cast<int16_t>(cover))}).object, first);
    EXPECT_EQ(Call(*first, u"TopMargin", kGet).ToDouble(), 30.0);
    EXPECT_EQ(Text(Call(*first, u"StyleName", kGet)), u"本文");
    EXPECT_EQ(Text(Call(*styles_, u"GetPageStyleNamebyID", kMethod, {test::Short(static_cast<int16_t>(cover))})), u"表紙");

    const MemberAnswer names = Call(*styles_, u"GetNameList", kMethod);
    ASSERT_NE(names.array, nullptr);
    EXPECT_EQ(names.array->Count(), 2U);
}

TEST_F(PageStylesObjectTest, ItemZeroOrAnEmptyNameIsTheDocumentLayoutAndAMissingStyleGivesNothing) {
    static_cast<void>(AddStyle(u"表紙", 3000));
    // 表紙 is loaded at the start of each round, so the empty name and the id 0 must come from
    // Item(index) and cannot be left over from the round before.
    for (const kelto::CMacroArgSpec& index : {test::Long(0), test::Text(u"")}) {
        ASSERT_NE(Item(test::Text(u"表紙")), nullptr);
        kelto::CDispatchPart* style = Item(index);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(Text(Call(*style, u"StyleName", kGet)), u"");
        EXPECT_EQ(Call(*style, u"styleID", kGet).ToLong(), 0);
        EXPECT_EQ(Call(*style, u"TopMargin", kGet).ToDouble(), StoredLayout()->TopMargin * 0.01);
    }
    // One style exists, so 2 is just past the end. A miss answers a null object here and raises
    // nothing.
    for (const kelto::CMacroArgSpec& index : {test::Long(2), test::Long(-1), test::Text(u"無い")}) {
        EXPECT_EQ(Item(index), nullptr);
    }
    EXPECT_TRUE(Call(*styles_, u"GetPageStyleNamebyID", kMethod, {test::Short(99)}).empty);
}

TEST_F(PageStylesObjectTest, ChangeOfTheDocumentLayoutStoresItsMarginsOrAnswersTheLayoutsRefusal) {
    document_.Type(u"本文の行");
    // Item(0) puts the document's layout into the scratch; the Change that follows names no style
    // and is stored in that layout.
    ASSERT_NE(Item(test::Long(0)), nullptr);
    const int32_t bottom = StoredLayout()->BottomMargin;
    // 40.0 mm is stored as 4000 and 31.5 mm as 3150; the bottom margin is passed as missing and
    // must keep its value.
    EXPECT_EQ(Change({{kTopMarginSetting, test::Double(40.0)}, {kLeftMarginSetting, test::Double(31.5)}}), 0);
    EXPECT_EQ(StoredLayout()->TopMargin, 4000);
    EXPECT_EQ(StoredLayout()->LeftMargin, 3150);
    EXPECT_EQ(StoredLayout()->BottomMargin, bottom);

    // Margins that leave the paper no room for text are refused and change nothing.
    const int32_t steps = document_.control.GetUndoJournal()->GetUndoCount();
    // Top and bottom ask for 300 mm together. The refusal leaves nothing behind: the top margin
    // stays at the 4000 of the first Change and no undo step is added.
    EXPECT_EQ(Change({{kTopMarginSetting, test::Double(150.0)}, {kBottomMarginSetting, test::Double(150.0)}}),
              kPageStyleChangeRefused);
    EXPECT_EQ(StoredLayout()->TopMargin, 4000);
    EXPECT_EQ(document_.control.GetUndoJournal()->GetUndoCount(), steps);
}

TEST_F(PageStylesObjectTest, ChangeOfAStyleStoresItsRecordAndNameAndAddedStylesTakeChangesByName) {
    ASSERT_EQ(Call(*styles_, u"Add", kMethod, {test::Text(u"新規")}).ToLong(), 0);
    EXPECT_EQ(Count(), 1);
    // The character size comes from the scratch's font object: 10.5 points are 370 hundredths
    // of a millimetre, which read back as about 10.488 points.
    kelto::CDispatchPart* font = Call(*Item(test::Long(1)), u"Font", kGet).object;
    ASSERT_NE(font, nullptr);
    // Every Call replaces last_, which held the font, so a reference is taken before the size is
    // put and read.
    const plat::ComPtr<kelto::CDispatchPart> keptFont(font);
    Call(*font, u"__Size", automation_test::kPropertyPut, {test::Double(10.5)});
    EXPECT_NEAR(Call(*font, u"__Size", kGet).ToDouble(), 370 * 72.0 / 2540, 1e-9);
    // Change is given a name and a top margin but no character size; the 370 stored below comes
    // from the scratch, where the font put it.
    EXPECT_EQ(Change({{kStyleNameSetting, test::Text(u"目次")}, {kTopMarginSetting, test::Double(25.0)}}), 0);
    uint16_t id = 0;
    CPageLayoutStyle stored{};
    ASSERT_NE(Sheet().GetPageStyleByName(u"目次", &id, &stored), 0);
    EXPECT_EQ(stored.TopMargin, 2500);
    EXPECT_EQ(stored.Body.CharSize, 370);
    // The old name must be gone, since Change with a new name renames the loaded style and makes
    // no second one.
    EXPECT_EQ(Sheet().GetPageStyleByName(u"新規", nullptr, nullptr), 0);

    // A second Add of a name taken is the sheet's refusal.
    EXPECT_EQ(Call(*styles_, u"Add", kMethod, {test::Text(u"目次")}).ToLong(), -1);
    EXPECT_EQ(Count(), 1);
}

TEST_F(PageStylesObjectTest, RemoveOfAStyleALaidOutPageUsesIsRefusedAndCountStays) {
    document_.Type(u"本文の行");
    const uint16_t used = AddStyle(u"使用中", 3000);
    static_cast<void>(AddStyle(u"未使用", 3000));
    CALayoutManager* manager = GetLayoutManager(document_.control);
    ASSERT_GE(manager->LayoutAllAndGetLastTextPage(), 0);
    ASSERT_NE(manager->GetPage(0), nullptr);
    // The style is written straight into the laid-out page. The id is narrowed to eight bits here,
    // so it must lie below 256 for the comparison with used to hold.
    manager->GetPage(0)->Style = static_cast<uint8_t>(used);
    EXPECT_EQ(Call(*styles_, u"GetCaretPageStyleID", kMethod).ToLong(), used);

    EXPECT_EQ(Call(*styles_, u"Remove", kMethod, {test::Text(u"使用中")}).ToLong(), kPageStyleInUse);
    // Index 1 is the same style, 使用中, as it was added first; the refusal holds by name and by
    // index.
    EXPECT_EQ(Call(*styles_, u"Remove", kMethod, {test::Long(1)}).ToLong(), kPageStyleInUse);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Call(*styles_, u"Remove", kMethod, {test::Text(u"無い")}).ToLong(), kPageStyleNotFound);
    EXPECT_EQ(Call(*styles_, u"Remove", kMethod, {test::Long(3)}).ToLong(), kPageStyleNotFound);
    EXPECT_EQ(Count(), 2);

    // The style that no page uses goes, so the refusals above hang on the use and not on Remove
    // itself.
    EXPECT_EQ(Call(*styles_, u"Remove", kMethod, {test::Text(u"未使用")}).ToLong(), 0);
    EXPECT_EQ(Count(), 1);
}

TEST_F(PageStylesObjectTest, OverlayPageSetMarksWholePagesAndRefusesPagesItCannotTake) {
    std::u16string text;
    for (int line = 0; line < 200; ++line) text += u"重ね刷りの行\n";
    document_.Type(text);
    const int32_t lastPage = GetLayoutManager(document_.control)->LayoutAllAndGetLastTextPage();
    // At least four pages are needed: lastPage counts from 0, while OverlayPageSet counts from 1.
    // With lastPage 3 the pages are 1 to 4 and lastPage + 2 is 5, the first number past the end.
    ASSERT_GE(lastPage, 3);
    const auto overlay = [&](int32_t start, int32_t end) {
        return Call(*styles_, u"OverlayPageSet", kMethod, {test::Long(start), test::Long(end), test::Short(1)}).ToLong();
    };
    struct Case {
        int32_t start;
        int32_t end;
        int32_t code;
    };
    // Refused are a start of 0, a start past the end, a range that runs backwards, and INT32_MIN
    // at either end; 2 to 2 has a code of its own.
    for (const Case c : {Case{0, 2, 0x10110A4}, Case{lastPage + 2, lastPage + 3, 0x10110A4}, Case{3, 2, 0x10110A4},
                         Case{2, 2, 0x10110A9}, Case{INT32_MIN, 2, 0x10110A4}, Case{1, INT32_MIN, 0x10110A4}}) {
        EXPECT_EQ(overlay(c.start, c.end), c.code) << c.start << "-" << c.end;
    }
    // Some refused ranges named page 1 or 2; that this call still succeeds shows that a refusal
    // marks no page.
    EXPECT_EQ(overlay(1, 2), 0);
    // The pages lie in an overlay now: the same pages again are refused.
    EXPECT_EQ(overlay(1, 2), 0x010110AB);
}

TEST_F(PageStylesObjectTest, TheSystemFilesMembersAnswerAnEmptyValueAndChangeNothing) {
    static_cast<void>(AddStyle(u"表紙", 3000));
    for (const char16_t* member : {u"RemoveAll", u"Load", u"Save", u"GetDocStyleFromFile"}) {
        const bool named = std::u16string_view(member) != u"RemoveAll";
        const MemberAnswer result =
            named ? Call(*styles_, member, kMethod, {test::Text(u"a.qkd"), test::Text(u"")}) : Call(*styles_, member, kMethod);
        EXPECT_TRUE(result.empty);
    }
    // RemoveAll and Load have been called by now, and the style still stands: on the document's
    // collection they answer empty and leave the sheet as it was.
    EXPECT_EQ(Count(), 1);
}

}  // namespace
}  // namespace vlk::page_styles_test
