/*
 * Checks how links become hyperlink fields in a text store, from the single insertion up to the
 * pass over a whole document. A field is put around the link's text, which stays in place as
 * parameter 0, while address and frame follow as parameters 1 and 2. Each insertion is reported,
 * because whoever holds positions in the same text has to shift them. Addresses are settled
 * separately, against a base and the page's own address, and the last test runs all of it on a
 * real model.
 */
#include "control/html/html_link_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/convert/store_text.h"
#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_import_session.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_model_library.h"
#include "tests/support/html_tag_page.h"
#include "tests/control/html/store_units.h"

namespace vlk {
namespace {

using testing::StoreUnits;

TEST(HtmlLinkConverter, LinkTextBecomesAHyperlinkFieldWithItsTargets) {
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"see here now"));
    std::vector<std::pair<int32_t, int32_t>> reported;
    // The span 4 to 7 includes its last character. The result, 57, counts only added units, so the
    // four of "here" are not in it.
    const int32_t inserted = InsertHyperlinkField(store, {4, 7, u"a.htm", u"main"},
                                                  [&](int32_t pos, int32_t count) { reported.emplace_back(pos, count); });
    ASSERT_EQ(inserted, 12 + 7 + 5 + (7 + 5 + 5) + (7 + 4 + 5));

    const std::u16string header{28, 0, 12, 0, 72, 0, 0x0325, 0x0001, 12, 0, 0, 31};
    const std::u16string param0{28, 1, 7, 0, 0, 1, 29};
    const std::u16string param1{28, 1, 7, 0, 1, 0, 29};
    const std::u16string param2{28, 1, 7, 0, 2, 0, 29};
    const std::u16string end{30, 5, 0, 1, 31};
    EXPECT_EQ(StoreUnits(store), u"see " + header + param0 + u"here" + end + param1 + u"a.htm" + end + param2 + u"main" + end + u" now");

    // Each insertion at the position it was made, in order.
    const std::vector<std::pair<int32_t, int32_t>> expected{{4, 12}, {16, 7}, {27, 5}, {32, 7}, {39, 5}, {44, 5},
                                                            {49, 7}, {56, 4}, {60, 5}};
    EXPECT_EQ(reported, expected);

    CTextAttrRecord look;
    // The link's look already begins on the field's first unit, not just on the visible word.
    ASSERT_EQ(store.GetCharAttr(4, look), 1);
    EXPECT_EQ(look.LineKinds & 0xF, 1);
    EXPECT_NE(look.Flags & CTextAttrRecord::kUnderLinePresent, 0u);
    EXPECT_EQ(look.CharColor, 0xFF0000u);
    EXPECT_EQ(look.DecoColor, 0xFF0000u);
    EXPECT_NE(look.Flags & CTextAttrRecord::kNotBlank, 0u);

    CTextFieldAccess fields(&store, nullptr);
    EXPECT_EQ(fields.ReadParamText(4, 0), u"here");
    EXPECT_EQ(fields.ReadParamText(4, 1), u"a.htm");
    EXPECT_EQ(fields.ReadParamText(4, 2), u"main");
}

TEST(HtmlLinkConverter, SpansOutsideTheTextChangeNothing) {
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"abc"));
    int reports = 0;
    const auto count = [&](int32_t, int32_t) { ++reports; };
    // A negative start, an end before the start, and an end of 3 in a text whose last position is
    // 2. Each must be refused before the first insertion, or half a field would be left behind.
    const HtmlLinkSpan bad[] = {{-1, 1, u"t", u""}, {2, 1, u"t", u""}, {1, 3, u"t", u""}};
    for (const HtmlLinkSpan& span : bad) EXPECT_EQ(InsertHyperlinkField(store, span, count), 0);
    EXPECT_EQ(StoreUnits(store), u"abc");
    EXPECT_EQ(reports, 0);
    // Empty targets still get their parameters.
    EXPECT_EQ(InsertHyperlinkField(store, {0, 2, u"", u""}, count), 12 + 7 + 5 + 2 * (7 + 5));
}

TEST(HtmlLinkConverter, TargetsAreResolvedOnlyWhenTheyNameAFile) {
    struct Case {
        const char16_t* target;
        const char16_t* base;
        std::u16string stored;
    };
    const std::u16string page = u"http://host/web/index.htm";
    const Case cases[] = {
        {u"mailto:someone@host", u"http://host/web/", u"mailto:someone@host"},
        {u"HTTPS://secure/a", u"http://host/web/", u"HTTPS://secure/a"},
        {u"sub/b.htm", nullptr, u"sub/b.htm"},            // no base of its own: as written
        {u"sub/b.htm", u"http://host/web/", u"sub/b.htm"},  // resolved and made relative again
        {u"../up.htm", u"http://host/web/", u"../up.htm"},
        {u"http://other/c.htm", u"http://host/web/", u"http://other/c.htm"},
    };
    for (const Case& c : cases) {
        const std::optional<std::u16string> stored = StoredLinkTarget(c.target, c.base, page);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, c.stored);
    }
}

// The pass over a real model: the second link is found where the first link's field moved it.
TEST(HtmlLinkConverter, PassTurnsEveryModelLinkIntoAField) {
    using plat::html::testing::FreeHtmlTestBlock;
    using plat::html::testing::MakeHtmlTagPage;
    using plat::html::testing::MakeHtmlTestBlock;
    ASSERT_TRUE(plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable()));
    const plat::ModuleWord model = rtlib::HteInitialize();
    ASSERT_NE(model, 0u);
    const std::u16string_view body =
        u"<p>see <a href=\"sub/b.htm\" target=main>here</a> or <a href=\"mailto:x@y\">mail</a>\n</p>";
    // Only the third block carries the text; the first supplies the base address and the second is
    // empty.
    plat::html::HtmlDataBlock blocks[3] = {MakeHtmlTestBlock(MakeHtmlTagPage(u"<base href=\"http://host/web/\"/>")),
                                           MakeHtmlTestBlock(MakeHtmlTagPage(u"")),
                                           MakeHtmlTestBlock(MakeHtmlTagPage(body))};
    ASSERT_EQ(rtlib::HteSetupDocument(model, 1, &blocks[0], &blocks[1], &blocks[2]), 1u);
    CTextStore store(nullptr, 5, false);
    // Store and model must begin with the same text, since the link positions found in the model
    // are used in the store.
    ASSERT_TRUE(ReplaceStoreText(store, MakeHtmlTagPage(body).text));
    // Freed before the pass runs, so nothing below may reach into the blocks again.
    for (auto& block : blocks) FreeHtmlTestBlock(block);

    HtmlImportSession session;
    session.model = model;
    session.body = &store;
    session.baseUrl = u"http://host/web/index.htm";
    // The 1 reports success and is not a count: two links are converted.
    EXPECT_EQ(ConvertHtmlLinks(session), 1);

    CTextFieldAccess fields(&store, nullptr);
    ASSERT_TRUE(fields.IsFieldAt(4));
    EXPECT_EQ(fields.ReadParamText(4, 0), u"here");
    EXPECT_EQ(fields.ReadParamText(4, 1), u"sub/b.htm");
    EXPECT_EQ(fields.ReadParamText(4, 2), u"main");
    // The first field adds 61 units, so the second link moves from 12 to 73. The field's length of
    // 65 includes the word "here".
    const int32_t second = 4 + fields.GetFieldCodeLength(4) + 4;  // after " or "
    ASSERT_TRUE(fields.IsFieldAt(second));
    EXPECT_EQ(fields.ReadParamText(second, 0), u"mail");
    EXPECT_EQ(fields.ReadParamText(second, 1), u"mailto:x@y");
    // The model follows the text: the unit after the fields is still a paragraph's.
    plat::html::HtmlParaInfo info;
    // The fields add 61 and 58 units, so a model that had not followed would end long before this
    // position.
    EXPECT_EQ(rtlib::HteGetParaStyle(model, store.GetCount() - 2, &info), 1u);
    EXPECT_EQ(rtlib::HteTerminate(model), 1u);
}

}  // namespace
}  // namespace vlk
