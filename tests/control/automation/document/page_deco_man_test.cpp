// The document's page-decoration setup called by name as a host calls it: the items of the
// caret page's side, Reflect into the style or layout they came from as one undo step, the
// user's defaults RegSystem keeps for new documents, the decoration font read back from them,
// and the margin ranges the page-grid calculator gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/automation/document/page_deco_man.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/decoration_registry.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/util/byte_order.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/support/scoped_registry.h"

namespace vlk::page_deco_man_test {
namespace {

using automation_test::CallMember;
using automation_test::kMethodCall;
using automation_test::kPropertyGet;
using automation_test::kPropertyPut;
using automation_test::MemberAnswer;
using test_support::ScopedRegistry;

// Tests the setup object that loads a page's decorations with Get, hands them out as items to
// change, and writes them back with Reflect or keeps them as registry defaults with RegSystem. The
// order counts: before Get the items are empty and RegSystem fails, and after Reflect they are
// empty again, so an item is fetched after Get and used before Reflect. Results are mostly read
// from the style sheet, the text stores and the registry instead of the setup. Long packs a number
// into four little-endian bytes for the binary registry values.
std::vector<uint8_t> Long(int32_t value) {
    std::vector<uint8_t> bytes(4);
    plat::StoreLittle(bytes.data(), static_cast<uint32_t>(value));
    return bytes;
}

class PageDecoManTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A plain pointer that owns nothing: the next call clears the value it came from, so it
        // counts on the document object to keep the setup alive.
        setup_ = Call(document_.document->DispatchPart(), u"PageDecoSetup", kPropertyGet).object;
        ASSERT_NE(setup_, nullptr);
    }

    // Every call shares last_ and clears it first. An object from an earlier answer is therefore
    // usable only while something else holds it.
    MemberAnswer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                      std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, flags, arguments, last_);
    }
    // An empty answer counts as false, because MemberAnswer's number starts at 0.
    bool Method(const char16_t* name) { return Call(*setup_, name, kMethodCall).ToLong() != 0; }
    // An item of the current side; the setup keeps it.
    kelto::CDispatchPart* Item(const char16_t* name) { return Call(*setup_, name, kPropertyGet).object; }
    void Put(kelto::CDispatchPart& part, const char16_t* name, kelto::CMacroArgSpec value) {
        static_cast<void>(Call(part, name, kPropertyPut, {value}));
    }

    CLayoutStyleSheet& Sheet() { return *GetDocumentModel(document_.control)->GetStyleSheet(); }
    // Reads a fresh copy from the style sheet each time, so a copy taken earlier does not follow
    // later changes or an undo.
    std::unique_ptr<CDocPageLayout> Stored() {
        auto layout = std::make_unique<CDocPageLayout>();
        EXPECT_NE(Sheet().GetDocPageLayout(*layout), 0);
        return layout;
    }
    template <class Change>
    void ChangeStored(Change change) {
        // Reads the whole layout, changes it and writes it back, so the fields that `change`
        // leaves alone keep their values.
        const std::unique_ptr<CDocPageLayout> layout = Stored();
        change(*layout);
        ASSERT_NE(Sheet().SetDocPageLayout(*layout, 0), 0);
    }
    std::u16string StoreText(int16_t id) {
        CTextStore* store = FindDecorationStore(*GetDocumentModel(document_.control)->GetTextStores(), id);
        // The store's count is one more than the length of its text: 社外秘 has three characters and
        // a count of 4. A missing store and an empty one both give an empty string.
        if (store == nullptr || store->GetCount() <= 1) return {};
        std::u16string text(static_cast<size_t>(store->GetCount() - 1), u'\0');
        // The count from GetChars is held at 0 or above before the cast, since a negative one
        // would turn into a huge size.
        text.resize(static_cast<size_t>(std::max(store->GetChars(0, static_cast<int32_t>(text.size()), text.data()), 0)));
        return text;
    }
    void SetDefault(std::u16string_view subKey, std::u16string_view name, plat::RegistryValue value) {
        // `subKey` brings its own leading backslash, as in \OddTop, because it is appended as it
        // stands.
        std::u16string path(kPageDecorationKey);
        path += subKey;
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, path, name, std::move(value)), plat::RegStatus::Success);
    }
    bool HasDefault(std::u16string_view subKey, std::u16string_view name) {
        std::u16string path(kPageDecorationKey);
        path += subKey;
        plat::RegistryValue value;
        return registry_.QueryValue(plat::RegistryRoot::CurrentUser, path, name, value) == plat::RegStatus::Success;
    }

    plat::Registry registry_;
    // The order of these members matters. The scope needs registry_ built before it, and document_
    // comes after it, so the document is created inside the scope and destroyed before the scope
    // ends.
    ScopedRegistry scoped_{registry_};
    automation_test::HostedDocument document_;
    kelto::CDispatchPart* setup_ = nullptr;
    // Declared last and so destroyed first, which lets go of any object it still holds while the
    // document is there.
    kelto::CMacroValue last_;
};

TEST_F(PageDecoManTest, AnEvenPagesItemsGoToBothRecordsOfThePairInOneUndoStep) {
    // An even start number makes the first page an even one.
    ChangeStored([](CDocPageLayout& layout) { layout.StartPageNumber = 2; });
    EXPECT_TRUE(Call(*setup_, u"FontSize", kPropertyGet).empty);
    EXPECT_TRUE(Call(*setup_, u"Head", kPropertyGet).empty);

    ASSERT_TRUE(Method(u"Get"));
    // 0 is the even side, as the first page now has number 2.
    EXPECT_EQ(Call(*setup_, u"OddEven", kPropertyGet).ToLong(), 0);
    EXPECT_FALSE(Call(*setup_, u"FontSize", kPropertyGet).empty);
    kelto::CDispatchPart* head = Item(u"Head");
    ASSERT_NE(head, nullptr);
    Put(*head, u"Visible", test::Bool(true));
    Put(*head, u"Margin", test::Double(12.349));
    Put(*head, u"CenterText", test::Text(u"社外秘"));
    // Counted after the items were changed, so the one step expected below is Reflect's own.
    const int32_t undoSteps = document_.control.GetUndoJournal()->GetUndoCount();
    ASSERT_TRUE(Method(u"Reflect"));

    const std::unique_ptr<CDocPageLayout> layout = Stored();
    const CHeaderFooterRecord& odd = layout->HeaderFooter[CHeaderFooterRecord::kOddTop];
    const CHeaderFooterRecord& even = layout->HeaderFooter[CHeaderFooterRecord::kEvenTop];
    // The caret is on an even page, yet the change lands in the odd record and the even one stays
    // hidden, because odd and even pages are not set apart here.
    EXPECT_EQ(odd.Visible, 1) << "shown on every page by the odd record";
    EXPECT_EQ(even.Visible, 0);
    // Margins are stored in hundredths of a millimetre and cut, not rounded: 12.349 mm is 1234.9
    // hundredths and gives 1234.
    EXPECT_EQ(odd.Margin, 1234);
    EXPECT_EQ(odd.Format.AreaFlag44, 1) << "a centre part alone";
    EXPECT_EQ(StoreText(odd.StoreId), u"社外秘");
    EXPECT_TRUE(Call(*setup_, u"Head", kPropertyGet).empty) << "the items go with Reflect";

    EXPECT_EQ(document_.control.GetUndoJournal()->GetUndoCount(), undoSteps + 1);
    ASSERT_NE(document_.control.GetUndoJournal()->Undo(), 0);
    EXPECT_EQ(Stored()->HeaderFooter[CHeaderFooterRecord::kOddTop].Visible, 0);
    // The undo must restore the store's text along with the record. `odd` still refers to the copy
    // read before the undo, which supplies the store id.
    EXPECT_EQ(StoreText(odd.StoreId), u"");
}

TEST_F(PageDecoManTest, MarginsChangedAfterAReflectKeepTheDecorations) {
    document_.Type(u"本文");
    ASSERT_TRUE(Method(u"Get"));
    kelto::CDispatchPart* head = Item(u"Head");
    Put(*head, u"Visible", test::Bool(true));
    Put(*head, u"CenterText", test::Text(u"見出し"));
    ASSERT_TRUE(Method(u"Reflect"));
    // The page styles' Change of the document's layout before any Item.
    kelto::CDispatchPart* styles = Call(document_.document->DispatchPart(), u"PageStyles", kPropertyGet).object;
    ASSERT_NE(styles, nullptr);
    kelto::CMacroValue changed;
    // Of the 41 optional arguments only the one at index 11, counted from 0, is given: the top
    // margin, 45 mm, stored as 4500. The other 40 are missing.
    EXPECT_EQ(automation_test::CallWithPositions(*styles, u"Change", 41, {{11, test::Double(45)}}, changed).ToLong(), 0);
    const std::unique_ptr<CDocPageLayout> layout = Stored();
    EXPECT_EQ(layout->TopMargin, 4500);
    // Change has to start from the layout as Reflect left it; writing back an older copy would
    // hide the header again.
    EXPECT_EQ(layout->HeaderFooter[CHeaderFooterRecord::kOddTop].Visible, 1);
}

TEST_F(PageDecoManTest, APageStylesDecorationsGoBackIntoTheStyle) {
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 1, 1, 1);
    // The text stores are made before the style is added, so that the records kept with the style
    // already carry their store ids.
    ASSERT_EQ(CreateHeaderFooterStores(style.HeaderFooter, *GetDocumentModel(document_.control)->GetTextStores()), 1);
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddPageStyle(style, u"表紙", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    CALayoutManager* manager = GetLayoutManager(document_.control);
    // The layout has to run first, as the next line uses page 0 without a null check.
    ASSERT_GE(manager->LayoutAllAndGetLastTextPage(), 0);
    // Puts the style on the laid-out page itself, so that Get loads the style's decorations and
    // Reflect writes to the style.
    manager->GetPage(0)->Style = static_cast<uint8_t>(id);

    ASSERT_TRUE(Method(u"Get"));
    kelto::CDispatchPart* foot = Item(u"Foot");
    ASSERT_NE(foot, nullptr);
    Put(*foot, u"Visible", test::Bool(true));
    Put(*foot, u"LeftText", test::Text(u"左"));
    Put(*foot, u"RightText", test::Text(u"右"));
    ASSERT_TRUE(Method(u"Reflect"));

    CPageLayoutStyle stored{};
    ASSERT_NE(Sheet().GetPageStyleById(id, &stored, nullptr), 0);
    EXPECT_NE(stored.HeaderFooter[CHeaderFooterRecord::kOddBottom].Visible, 0);
    // The left and right texts share one store, so this only checks that the left one stands at
    // its start.
    EXPECT_EQ(StoreText(stored.HeaderFooter[CHeaderFooterRecord::kOddBottom].StoreId).find(u'左'), 0U);
    EXPECT_EQ(Stored()->HeaderFooter[CHeaderFooterRecord::kOddBottom].Visible, 0) << "the document's layout is untouched";
}

TEST_F(PageDecoManTest, RegSystemKeepsTheDecorationsThatANewDocumentReadsBack) {
    ASSERT_FALSE(Method(u"RegSystem")) << "nothing loaded";
    ASSERT_TRUE(Method(u"Get"));
    kelto::CDispatchPart* head = Item(u"Head");
    Put(*head, u"Visible", test::Bool(true));
    Put(*head, u"RightText", test::Text(u"第一稿"));
    ASSERT_TRUE(Method(u"RegSystem"));

    EXPECT_TRUE(HasDefault(u"\\OddTop", u"HFText"));
    EXPECT_FALSE(HasDefault(u"\\EvenTop", u"HFInfo")) << "odd and even pages alike: no even keys";
    EXPECT_TRUE(HasDefault(u"", u"AttrInfo"));
    EXPECT_TRUE(HasDefault(u"", u"CharSizeUnit"));

    // A new document of the control.
    document_.control.ClearDocument(false);
    const CHeaderFooterRecord& head1 = Sheet().DocPageLayout().HeaderFooter[CHeaderFooterRecord::kOddTop];
    EXPECT_EQ(head1.Visible, 1);
    // The text has gone from the item to the registry and from there into the new document's own
    // store.
    EXPECT_EQ(StoreText(head1.StoreId), u"第一稿");
}

TEST_F(PageDecoManTest, TheDecorationFontFallsBackToAllDefaultsWhenOneValueIsMissing) {
    SetDefault(u"", u"JFont", plat::RegistryValue::String(u"標準"));
    SetDefault(u"", u"RFont", plat::RegistryValue::String(u"和文ﾌｫﾝﾄ"));
    SetDefault(u"", u"NFont", plat::RegistryValue::String(u"欧文ﾌｫﾝﾄ"));
    SetDefault(u"", u"CharSize", plat::RegistryValue::Binary(Long(370)));
    SetDefault(u"", u"HorzRatio", plat::RegistryValue::Binary(Long(80)));
    SetDefault(u"", u"CharSizeUnit", plat::RegistryValue::Binary(Long(3)));
    struct Case {
        bool vertRatio;
        const char16_t* roman;
        double size;
        int32_t horizontal;
        int32_t unit;
    };
    // With all the values present, a size of 370 hundredths of a millimetre becomes 370 * 72 /
    // 2540, about 10.49 points, and a ratio of 80 reads as 800. Without VertRatio the others are
    // dropped as well: the unit is 2 although CharSizeUnit still holds 3. The complete case must
    // come first, as the second deletes the value it wrote.
    for (const Case c : {Case{true, u"和文ﾌｫﾝﾄ", 370 * 72.0 / 2540, 800, 3}, Case{false, u"標準", 0, 0, 2}}) {
        if (c.vertRatio) {
            SetDefault(u"", u"VertRatio", plat::RegistryValue::Binary(Long(90)));
        } else {
            ASSERT_EQ(registry_.DeleteValue(plat::RegistryRoot::CurrentUser, kPageDecorationKey, u"VertRatio"),
                      plat::RegStatus::Success);
        }
        // Loads again in each round, after the registry has changed; the font is then fetched
        // anew.
        ASSERT_TRUE(Method(u"Get"));
        kelto::CDispatchPart* font = Call(*setup_, u"FontSize", kPropertyGet).object;
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(Call(*font, u"__RomanFontName", kPropertyGet).text, c.roman) << c.vertRatio;
        EXPECT_EQ(Call(*font, u"__KanaFontName", kPropertyGet).text, u"和文ﾌｫﾝﾄ");
        EXPECT_NEAR(Call(*font, u"__Size", kPropertyGet).ToDouble(), c.size, 1e-9);
        EXPECT_EQ(Call(*font, u"__HorizontalRatio", kPropertyGet).ToLong(), c.horizontal);
        EXPECT_EQ(Call(*setup_, u"CharSizeUnit", kPropertyGet).ToLong(), c.unit);
    }
}

TEST_F(PageDecoManTest, MarginRangesRunFromThePrintableBorderToThePageMargin) {
    struct Case {
        uint8_t doubleLeaf;
        double min;
        double max;
        double innerMin;
        double innerMax;
    };
    // A top margin of 30 mm, 4 mm characters, a 5 mm unprintable border; a page split top and
    // bottom caps the head at its 10 mm centre margin.
    for (const Case c : {Case{0, 5, 26, 9, 30}, Case{2, 5, 10, 9, 10}}) {
        // The layout is changed before Get because the items are loaded from it.
        ChangeStored([&](CDocPageLayout& layout) {
            layout.TopMargin = 3000;
            layout.CenterMargin = 1000;
            layout.DoublePrint = c.doubleLeaf;
            layout.Body.CharSize = 400;
            layout.Body.CharVRatio = 100;
        });
        ASSERT_TRUE(Method(u"Get"));
        kelto::CDispatchPart* head = Item(u"Head");
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(Call(*head, u"GetMarginMin", kMethodCall, {test::Bool(false)}).number, c.min) << int{c.doubleLeaf};
        EXPECT_EQ(Call(*head, u"GetMarginMax", kMethodCall, {test::Bool(false)}).number, c.max) << int{c.doubleLeaf};
        // True asks for the limits of the inner edge, false for those of the outer one.
        EXPECT_EQ(Call(*head, u"GetMarginMin", kMethodCall, {test::Bool(true)}).number, c.innerMin) << int{c.doubleLeaf};
        EXPECT_EQ(Call(*head, u"GetMarginMax", kMethodCall, {test::Bool(true)}).number, c.innerMax) << int{c.doubleLeaf};
    }
}

}  // namespace
}  // namespace vlk::page_deco_man_test
