// The HTML export's runs: a paragraph of a working text walked into the model, the page the
// model and parser make of it read back by gumbo, and the working text as the walk left it.
#include "control/html/html_export_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "control/html/html_attribute_mapping.h"
#include "control/html/html_export_site.h"
#include "control/html/html_import_site.h"
#include "control/html/html_kept_fields.h"
#include "control/html/html_link_list.h"
#include "control/html/html_link_converter.h"
#include "control/html/html_object_table.h"
#include "control/html/html_style_set.h"
#include "control/html/html_text_buffer.h"
#include "control/links/note_table.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/picture.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_parser_library.h"
#include "tests/control/frames/click_map_blocks.h"
#include "tests/control/html/html_style_fixture.h"
#include "tests/control/html/store_units.h"
#include "tests/support/html_dom_text.h"
#include "tests/support/temp_folder.h"

namespace vlk::html_style_test {
namespace {

namespace html = plat::html;

// A text document with only the tables these tests fill: marks, notes and frames live here as
// members, and the other table and store getters answer null. Style sheet and fonts are held by
// reference, so the fixture that owns them has to outlive this object.
class RunsDocument final : public ITextDocument {
public:
    RunsDocument(CLayoutStyleSheet& styles, CFontTable& fonts) : styles_(styles), fonts_(fonts) {}
    CDocTextStores* GetTextStores() const override { return nullptr; }
    CTextStore* FindTextStore(const AreaDescriptor&) override { return nullptr; }
    CTextPositionTable* GetPositionTable(int32_t) override { return &positions; }
    CTextRangeTable* GetRangeTable(int32_t) override { return nullptr; }
    CLayoutStyleSheet* GetStyleSheet() const override { return &styles_; }
    CFontTable* GetFontTable() const override { return &fonts_; }
    CNumberingSettings* GetNumberingSettings(int32_t) override { return nullptr; }
    CPageRefManager* GetPageReferSettings(int32_t) override { return nullptr; }
    CFootnoteManager* GetFootnoteSettings(int32_t) override { return nullptr; }
    CNoteTable* GetNoteTable(int32_t) override { return &notes; }
    // Hands out a pointer to the member table, so ownership stays with this document and the
    // caller must not delete it. Any type but the frame table sets the output to null and returns
    // 0.
    int32_t CreateAreaObject(int32_t type, void*& out, const AreaDescriptor*) override {
        out = type == area_object_type::kFrameTable ? &frames : nullptr;
        return out != nullptr ? 1 : 0;
    }

    CNoteTable notes;
    CTextPositionTable positions{nullptr};
    CDocFrameTable frames{nullptr};

private:
    CLayoutStyleSheet& styles_;
    CFontTable& fonts_;
};

class RunsNoImportSite final : public IHtmlImportSite {};

// One embedded object of another application (the frame `object`) that draws a red
// presentation, linked to a mail address.
class RunsObjectSite final : public IHtmlExportSite {
public:
    IHtmlImportSite& EngineSite() override { return engine_; }
    // Succeeds for the one index stored in `object` and leaves `out` untouched for others. The
    // embedded object test relies on that refusal for its second placeholder, at index frame + 1.
    bool ReadObjectFrame(int32_t frame, HtmlObjectFrame& out) override {
        if (frame != object) return false;
        out.progId = u"Paint.Picture";
        out.size = {2540, 1270};
        out.oleState = 1;
        out.linkUrl = u"mailto:a@b";
        return true;
    }
    // Paints the whole requested pixel rectangle, so the presentation has the size the export asks
    // for. The colour keeps red in its low byte, which makes 0x0000FF red. An empty pointer
    // reports that the device could not be made or filled.
    std::shared_ptr<const plat::gfx::Picture> ObjectPresentation(int32_t, plat::gfx::Size pixels) override {
        const plat::gfx::Rect rect{0, 0, pixels.width, pixels.height};
        auto device = plat::gfx::PictureDevice::Create(rect, 1);
        if (!device || !device->FillRect(rect, 0x0000FF)) return {};
        return device->EndPicture();
    }

    int32_t object = -1;

private:
    RunsNoImportSite engine_;
};

class HtmlExportRuns : public HtmlStyleTest {
protected:
    // The order matters: both libraries have to be registered in the module table before their
    // handles are requested, and a zero handle stops the test. The session only points at the
    // fixture's stores and object table, so tests add objects to `objects_` directly.
    void SetUp() override {
        ASSERT_EQ(CreateHtmlStyleSet(styles, fonts), 1);
        ASSERT_TRUE(plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable()));
        ASSERT_TRUE(plat::html::EnsureParserLibraryRegistered(plat::TheModuleTable()));
        model_ = rtlib::HteInitialize();
        parser_ = rtlib::HP_InitializeParser();
        ASSERT_NE(model_, 0u);
        ASSERT_NE(parser_, 0u);
        stores_.SetTextDocument(&document_);
        session_.stores = &stores_;
        session_.objects = &objects_;
    }
    // Ends whichever model is current. A test that swaps the model must terminate the old one
    // itself and store the new handle in `model_`, or this check ends the wrong one.
    void TearDown() override {
        EXPECT_EQ(rtlib::HteTerminate(model_), 1u);
        EXPECT_EQ(rtlib::HP_TerminateParser(parser_), 1u);
    }

    // Inserts in front of the store's last unit, which therefore stays last however often this is
    // called. The attribute array needs one record per unit, so the single record is repeated
    // across the whole string.
    void Append(std::u16string_view units, const CTextAttrRecord& record = CTextAttrRecord::Blank()) {
        const std::vector<CTextAttrRecord> records(units.size(), record);
        ASSERT_EQ(text_.InsertCharsWithAttrs(text_.GetCount() - 1, static_cast<int32_t>(units.size()), units.data(),
                                             records.data()),
                  static_cast<int32_t>(units.size()));
    }
    // Position just before the store's last unit, where appended text and fields go. After the
    // first Append of two characters it is 2, and the text occupies positions 0 and 1.
    int32_t End() { return text_.GetCount() - 1; }
    // A field at the text's end with one parameter of key 0.
    void AppendField(uint16_t kind, uint32_t flags, uint16_t word, std::u16string_view data, uint16_t paramFlags,
                     std::u16string_view shown) {
        ASSERT_GT(fields_.InsertField(End(), kind, flags, word, data.data(), static_cast<int32_t>(data.size()), 0,
                                      paramFlags, static_cast<int32_t>(shown.size()), shown.data(), nullptr, nullptr),
                  0);
    }
    // Sets only the style id and its flag; bold or italic implied by the element is not copied
    // into the record. Tests that want the look as a direct attribute set it afterwards.
    CTextAttrRecord Styled(int32_t element) {
        uint16_t id = kNoHtmlStyle;
        EXPECT_TRUE(EnsureCharStyle(styles, fonts, element, id));
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.StyleFormatId = id;
        record.Flags |= CTextAttrRecord::kNotBlank;
        return record;
    }

    // Walks the whole text as one paragraph of the element: the body's markup as gumbo reads
    // it, the filler units of non-character ranges left out.
    std::string Page(int32_t element = html_para::kP, HtmlRunResult* out = nullptr) {
        // Resolver and walker are built anew for each call because tests change the text between
        // pages. The last context value is the text width in hundredths of a millimetre, 16000 for
        // 160 mm, against which the width of a drawn line becomes a percentage.
        CConvAttrResolver resolver(text_, &styles);
        CConvTextWalker walker(text_, nullptr);
        HtmlRunContext context{session_, model_, text_, resolver, walker, 16000};
        const html::HtmlParaRecord record{element, 0, 10, 0, 0, 0};
        // Position of the paragraph's closing newline. The defaults are taken from the characters
        // before it, so their range ends at end - 1, and they have to be known before the runs are
        // added.
        int32_t end = End() - 1;
        html::HtmlCharStyle defaults;
        EXPECT_TRUE(ParagraphCharDefaults(context, &record, defaults, 0, end - 1));
        HtmlRunResult result;
        // The walk rewrites fields in the stored text, which moves the newline, so `end` is passed
        // by reference and comes back adjusted. The next check compares it with the store's real
        // length; a wrong value would also give the paragraph style a wrong range.
        EXPECT_TRUE(AddRuns(context, defaults, 0, end, result));
        EXPECT_EQ(end, End() - 1);
        if (out != nullptr) *out = result;
        // The paragraph's own end closes it.
        EXPECT_EQ(rtlib::HteSetParaStyle(model_, 0, end - 1, &record), 1u);
        // The units are read only now, after the walk, because the model's positions refer to the
        // rewritten text. Units taken before it would no longer line up with the runs.
        return Markup(testing::StoreUnits(text_));
    }
    // Turns units plus the model's recorded runs into body markup: the model fills three blocks,
    // the parser makes HTML from the third, and gumbo's reading of that is cut down to what stands
    // between the body tags. If no body is found the whole DOM text is returned, so a failing
    // comparison shows what came out.
    std::string Markup(const std::u16string& text) {
        html::HtmlDataBlock blocks[3];
        EXPECT_EQ(rtlib::HteMakeHTML(model_, text.c_str(), static_cast<int32_t>(text.size()), 0, &blocks[0], &blocks[1],
                                     &blocks[2]),
                  1u);
        char16_t* made = nullptr;
        int32_t length = 0;
        EXPECT_EQ(rtlib::HP_MakePartHtml(parser_, &blocks[2], &made, &length), 1u);
        // All three block texts are malloc memory owned by the caller, including the two not used
        // here. They can be released only after the parser has read the third.
        for (auto& block : blocks) std::free(block.text);
        // The null check matters because building a string from a null pointer is undefined; a
        // failed conversion yields an empty body instead.
        std::u16string body(made != nullptr ? made : u"", made != nullptr ? static_cast<size_t>(length) : 0);
        std::free(made);
        std::erase(body, u'\1');
        std::replace(body.begin(), body.end(), u'\x10', u'\n');  // a line break's unit ends a line of the file
        const std::string dom = html::testing::Dom(body);
        const size_t open = dom.find("<body>");
        const size_t close = dom.rfind("</body>");
        return open == std::string::npos || close == std::string::npos ? dom : dom.substr(open + 6, close - open - 6);
    }

    CTextStore text_{nullptr, 5, false};
    CTextFieldAccess fields_{&text_, nullptr};
    RunsDocument document_{styles, fonts};
    CDocTextStores stores_{nullptr};
    CHtmlObjectTable objects_;
    HtmlExportSession session_;
    plat::ModuleWord model_ = 0;
    plat::ModuleWord parser_ = 0;
};

TEST(HtmlExportRunValues, SizesLeadersAndLinkTargets) {
    // Neighbouring values pin the steps: 259 still gives size 1 and 260 gives 2, while 679 gives 5
    // and 680 gives 6. The default size 370 gives 3, which is the size seen in the page tests.
    const std::pair<int32_t, int32_t> sizes[] = {{176, 1}, {259, 1}, {260, 2}, {333, 2}, {370, 3}, {433, 4},
                                                 {494, 4}, {557, 5}, {679, 5}, {680, 6}, {926, 6}, {1111, 7}};
    for (const auto& [size, html] : sizes) EXPECT_EQ(HtmlSizeOf(size), html) << size;

    struct Leader {
        int32_t type, kind;
        std::u16string_view units;
        int32_t width;
    };
    // Width belongs to one unit of the pattern, not to the whole pattern: the three units of type
    // 10 still report 1. Full-width forms report 2, so a leader over ten half-width columns needs
    // 10 / 2 = 5 of them.
    const Leader leaders[] = {{1, 1, u"\uFFE3", 2},   {3, 3, u"\uFF3F", 2},   {2, 0, u"\u2015", 2},
                              {5, 9, u"\uFF65", 1},   {101, 0, u"\uFF65", 1}, {7, 4, u"\uFF1D", 2},
                              {9, 0, u"\uFF65-", 1},  {10, 0, u"\uFF65--", 1}, {13, 0, u"\uFF5E", 2},
                              {15, 0, u" ", 1},       {0, 0, u" ", 1},        {103, 0, u" ", 1}};
    for (const Leader& l : leaders) {
        const HtmlLeader got = LeaderCharsOf(l.type, l.kind);
        EXPECT_EQ(got.Units, l.units) << l.type;
        EXPECT_EQ(got.Width, l.width) << l.type;
    }
    // Links that name no file keep their URL; a file that does not exist gives none.
    EXPECT_EQ(NormalizeLinkTarget(u"mailto:x@y"), std::nullopt);
    EXPECT_EQ(NormalizeLinkTarget(u"/no/such/file.htm"), std::nullopt);
}

TEST_F(HtmlExportRuns, HeadingWritesNothingItsElementImplies) {
    uint16_t h2 = kNoHtmlStyle;
    ASSERT_TRUE(EnsureParaStyle(styles, fonts, 4, h2));
    Append(u"見出し\n");
    int32_t inserted = 0;
    // The style is applied after the text is in place, and the page is then made with the same
    // element number, 4. Since the characters look as the heading implies, the exact result has no
    // font element, unlike the plain paragraphs in the other tests.
    ASSERT_TRUE(ApplyParaAttrs(text_, {4, 0, 10, 0, 0, 0}, 0, h2, inserted));
    EXPECT_EQ(Page(4), "<h2>見出し</h2>");
}

TEST_F(HtmlExportRuns, PhraseElementsTakeTheLookTheyImply) {
    // Style and direct bold are both set on purpose. The element already implies bold, so the page
    // must show strong alone, with no extra b element; the italic of the next record is treated
    // the same way.
    CTextAttrRecord strong = Styled(html_char::kStrong);
    strong.SetBold(true);
    CTextAttrRecord em = Styled(html_char::kEm);
    em.SetItalic(true);
    CTextAttrRecord big = CTextAttrRecord::Blank();
    // Size 1111 maps to HTML size 7, as in the size table above, and the colour's low byte is red,
    // so 0x0000FF is written as #FF0000.
    big.CharSize = 1111;
    big.CharColor = 0x0000FF;  // red, as the document keeps colours
    big.Flags |= CTextAttrRecord::kNotBlank;
    Append(u"a");
    Append(u"強", strong);
    Append(u"b");
    Append(u"強調", em);
    Append(u"大", big);
    Append(u"\n");
    const std::string page = Page();
    EXPECT_NE(page.find("<strong>強</strong>"), std::string::npos) << page;
    EXPECT_NE(page.find("<em>強調</em>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<i>"), std::string::npos) << page;
    EXPECT_NE(page.find("size=\"7\""), std::string::npos) << page;
    EXPECT_NE(page.find("color=\"#FF0000\""), std::string::npos) << page;
}

TEST_F(HtmlExportRuns, FieldsAreRewrittenInTheTextTheModelFollows) {
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    Append(u"漢字");
    // The field covers the two characters at 0 and 1 and carries the reading as its parameter. The
    // walk replaces it with the base text followed by the reading in parentheses, in the store as
    // well as on the page.
    ASSERT_GT(fields_.WrapTextInFieldWithParam(0, 2, 5, 0x2000205, 0, nullptr, 0, 0, 1, 1, 0x80, u"かんじ"), 0);
    // A field that shows no result leaves nothing.
    AppendField(53, 0x4, 0, u"", 1, u"");
    // A tab with leader 7 over ten characters.
    Append(u"x");
    // The first data unit, 7, is the leader type, which draws with U+FF1D of width 2, so ten
    // columns become five units. The leader gets a font element of its own because its colour
    // differs from the text around it.
    AppendField(9, 0x90000F, 100, std::u16string{7, 0, 0, 0xFF, 0}, 1, u"\x05");
    Append(u"太", bold);
    Append(u"mail");
    // The link range is inclusive: `link` is the m of the word just appended and link + 3 its last
    // letter. It has to be computed before anything else is appended.
    const int32_t link = End() - 4;
    ASSERT_GT(InsertHyperlinkField(text_, {link, link + 3, u"mailto:x@y", u""}, [](int32_t, int32_t) {}), 0);
    Append(u"\x10z\n");
    const std::string page = Page();
    // Page has already rewritten the store, so this checks the text the model's runs refer to:
    // field units are gone and only visible characters are left. The line break unit stays in the
    // text and becomes a br element only in the markup.
    EXPECT_EQ(testing::StoreUnits(text_), u"漢字(かんじ)x\uFF1D\uFF1D\uFF1D\uFF1D\uFF1D太mail\x10z\n");
    // Every run of the paragraph stands in its default size (3); the leader in its colour.
    EXPECT_EQ(page,
              "<p><font size=\"3\">漢字(かんじ)x</font><font size=\"3\" color=\"#FF0000\">＝＝＝＝＝</font>"
              "<font size=\"3\"><b>太</b></font><a href=\"mailto:x@y\"><font size=\"3\">mail</font></a>"
              "<font size=\"3\"><br>z</font></p>")
        << page;
}

TEST_F(HtmlExportRuns, KeptElementsBecomeTheirElementsOrNothing) {
    Append(u"a");
    ASSERT_GT(InsertScriptField(text_, End(), u"STYLE", u"", u"P {color: red}"), 0);
    // Both kinds go in through the same call, but the walk treats them differently: the STYLE
    // field becomes its element, while FORM has to vanish. Both letter cases are searched for
    // below, since gumbo lower-cases tag names.
    ASSERT_GT(InsertScriptField(text_, End(), u"FORM", u"", u"<FORM></FORM>"), 0);
    ASSERT_GT(InsertKeptElementField(text_, End(), u"<HR>", kKeptBodyElementKind), 0);
    Append(u"b\n");
    const std::string page = Page();
    EXPECT_NE(page.find("<style>P {color: red}</style>"), std::string::npos) << page;
    EXPECT_NE(page.find("<hr>"), std::string::npos) << page;
    EXPECT_EQ(page.find("FORM"), std::string::npos) << page;
    EXPECT_EQ(page.find("form"), std::string::npos) << page;
}

TEST_F(HtmlExportRuns, NotesAndRulesBecomeSolids) {
    const int32_t id = document_.notes.AddNote(u"");
    ASSERT_GE(id, 0);
    // The note's carriage return and line feed read back as a single newline inside the HTML
    // comment checked at the end of this test.
    ASSERT_EQ(document_.notes.SetText(id, u"one\r\ntwo"), 1);
    AppendField(21, 0x900017, 0, std::u16string{1, 0, 0, 0xFF, 0, 0}, 1, u"\x03");
    Append(u"\n");
    HtmlRunResult result;
    std::string page = Page(html_para::kP, &result);
    EXPECT_TRUE(result.Rule);
    EXPECT_NE(page.find("<hr"), std::string::npos) << page;
    EXPECT_NE(page.find("color=\"#FF0000\""), std::string::npos) << page;

    // A tab drawn as a line, 80 mm of the 160 mm text width, alone after a frame anchor.
    const auto again = [this] {
        // Starts a clean page: deleting up to End() keeps the store's last unit, and a new model
        // is needed because the old one still holds the runs of the previous text. TearDown then
        // ends the replacement.
        ASSERT_EQ(text_.DeleteChars(0, End()), End());
        ASSERT_EQ(rtlib::HteTerminate(model_), 1u);
        model_ = rtlib::HteInitialize();
    };
    again();
    const char16_t frame[2] = {4, 0};
    // The anchor occupies 14 units ahead of the tab. They are not text, so the tab still counts as
    // alone in the paragraph and can become a rule.
    ASSERT_EQ(fields_.InsertFieldItem(0, 48, 0, 0, frame, 2, nullptr), 14);
    // Width 8000 of the 16000 text width gives the 50% below, and line style 3 gives size 5, the
    // same value RuleSizeOfStyle(3) returns.
    AppendField(9, 0x90001F, 8000, std::u16string{3, 0, 0, 0, 0}, 1, u"\x05");
    Append(u"\n");
    page = Page(html_para::kP, &result);
    EXPECT_TRUE(result.Rule);
    EXPECT_NE(page.find("<hr align=\"left\" width=\"50%\" size=\"5\""), std::string::npos) << page;

    again();
    Append(u"n");
    // The field's data is the note's id, through which the walk finds the text in the document's
    // note table. The shown asterisk does not reach the page, and with a letter beside it the
    // paragraph is no rule.
    AppendField(25, 0x105, 0, std::u16string{static_cast<char16_t>(id)}, 1, u"*");
    Append(u"\n");
    page = Page(html_para::kP, &result);
    EXPECT_FALSE(result.Rule);
    EXPECT_EQ(page, "<p><font size=\"3\">n<!--NOTE:one\ntwo--></font></p>") << page;
}

TEST_F(HtmlExportRuns, ItemsAtTheParagraphStartAreNoText) {
    const CWString name(u"top");
    ASSERT_TRUE(document_.positions.AddMark(3, 0, 0, &name));
    // The object's single word, 3, is the key the mark was added under. That is how the export
    // gets from the placeholder in the text to the name in the position table.
    const std::array<HtmlObjectWord, 1> mark = {3};
    const int32_t key = objects_.Add(13, mark);
    ASSERT_GT(key, 0);
    const char16_t frame[2] = {4, 0};
    ASSERT_EQ(fields_.InsertFieldItem(0, 48, 0, 0, frame, 2, nullptr), 14);
    ASSERT_EQ(objects_.InsertPlaceholder(13, key, text_, End()), 18);
    Append(u"\n");
    const std::u16string before = testing::StoreUnits(text_);
    HtmlRunResult result;
    EXPECT_EQ(Page(html_para::kP, &result), "<p><font size=\"3\"><a name=\"top\"></a></font></p>");
    // The 14 units of the frame anchor and the 18 of the mark's placeholder make 32 leading units
    // without text. They are counted but not removed, so the stored text has to equal the copy
    // taken before the walk.
    EXPECT_EQ(result.LeadingNonText, 14 + 18);
    EXPECT_EQ(result.Removed, 0);
    EXPECT_FALSE(result.Rule);
    EXPECT_EQ(testing::StoreUnits(text_), before);
}

TEST_F(HtmlExportRuns, EmbeddedObjectsTakeTheirSolidLinkAndMapOrAreLeftOut) {
    const test_support::TempFolder folder("html-export-runs");
    const char* previous = ::getenv("TMPDIR");
    // The value is copied before the variable is overwritten, because the pointer from getenv may
    // no longer be valid after setenv. Later only its nullness is used, to choose between
    // restoring and unsetting.
    const std::string previousTmp = previous != nullptr ? previous : "";
    ASSERT_EQ(::setenv("TMPDIR", folder.Path().c_str(), 1), 0);
    // A frame of 2540 x 1270 whose object's natural extent is half that; its map's area is the
    // natural extent's left half, shown at twice its size.
    const int32_t frame = document_.frames.RegisterFrame(std::make_unique<CEmbedDocFrame>());
    ASSERT_GE(frame, 0);
    document_.frames.SetSize(frame, 2540, 1270);
    CVadFrameInfo item(frame);
    // At 2540 units to the inch and 96 pixels to the inch, the frame is 96 x 48 pixels. The map's
    // 635 x 635 area lies in the natural extent and doubles to 1270 x 1270, hence the coordinates
    // 0,0,48,48.
    item.SetNaturalExtent({1270, 635});
    static_cast<CEmbedDocFrame*>(document_.frames.GetFrame(frame))->SetOleItem(&item);
    ASSERT_EQ(document_.frames.GetClickableMapRecord(frame)->SetMap(
                  testing::RectangleMapBlock({0, 0, 635, 635}, u"mailto:m@n", u"main")),
              1);
    RunsObjectSite site;
    site.object = frame;
    CHtmlLinkList links;
    session_.site = &site;
    session_.links = &links;
    const std::string page = (folder.Path() / "page.htm").string();
    // The picture's name is built from the page's name and the next figure number: page.htm and 1
    // give page_fig1.gif.
    session_.fileName = std::u16string(page.begin(), page.end());
    session_.outputKind = 1;
    session_.nextFigure = 1;
    // Two placeholders are inserted, the second for an index the site refuses. With nothing left
    // between b and c, they have to come out joined in one font element.
    for (const int32_t index : {frame, frame + 1}) {
        const std::array<HtmlObjectWord, 1> words = {static_cast<HtmlObjectWord>(index)};
        const int32_t key = objects_.Add(1, words);
        ASSERT_GT(key, 0);
        Append(index == frame ? u"a" : u"b");
        ASSERT_EQ(objects_.InsertPlaceholder(1, key, text_, End()), 18);
    }
    Append(u"c\n");
    // The second frame gives no object: it is left out, the text around it stays.
    const std::string markup = Page();
    // The frame holds a plain pointer to `item`, a local of this test, while the document belongs
    // to the fixture and lives longer. It must be detached before the test body ends.
    static_cast<CEmbedDocFrame*>(document_.frames.GetFrame(frame))->SetOleItem(nullptr);
    EXPECT_NE(markup.find("<font size=\"3\">a</font><a href=\"mailto:a@b\"><font size=\"3\"><img "
                          "src=\"page_fig1.gif\" width=\"96\" height=\"48\" align=\"top\" usemap=\"#"),
              std::string::npos)
        << markup;
    EXPECT_NE(markup.find("<area shape=\"rect\" coords=\"0,0,48,48\" href=\"mailto:m@n\" target=\"main\">"),
              std::string::npos)
        << markup;
    EXPECT_NE(markup.find("<font size=\"3\">bc</font></p>"), std::string::npos) << markup;
    EXPECT_EQ(links.Count(), 1);
    links.Clear();
    // The environment is shared by the whole process, so later tests would otherwise use a
    // temporary folder that has been removed.
    if (previous != nullptr) static_cast<void>(::setenv("TMPDIR", previousTmp.c_str(), 1));
    else static_cast<void>(::unsetenv("TMPDIR"));
}

TEST_F(HtmlExportRuns, ResolverTellsHalfSizeFormsDecorationsAndElementLooks) {
    struct Case {
        int32_t position;  // SetBasePosition: 0, 1 raised, 2 lowered
        uint32_t unit;     // offset unit switch: 0 none, 1 relative, 2 absolute
        int16_t offset;
        uint8_t ratio;
        bool superscript, subscript;
    };
    // With ratio 50, superscript needs a relative offset of 25 times the position (0, 25, 50) and
    // subscript the same less 50 (-50, -25, 0); a zero offset needs no unit. The last three rows
    // miss by one condition each: another ratio, an absolute offset, or no offset at position 1.
    const Case cases[] = {
        {0, 0, 0, 50, true, false},   {1, 1, 25, 50, true, false},  {2, 1, 50, 50, true, false},
        {0, 1, -50, 50, false, true}, {1, 1, -25, 50, false, true}, {2, 0, 0, 50, false, true},
        {1, 1, 25, 60, false, false}, {1, 2, 25, 50, false, false}, {1, 0, 0, 50, false, false},
    };
    CConvAttrResolver resolver(text_, &styles);
    for (const Case& c : cases) {
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.CharHRatio = record.CharVRatio = c.ratio;
        record.SetBasePosition(c.position);
        // The unit switch is a two-bit field, so both bits are cleared before the new value is put
        // in; otherwise leftover bits could combine into another unit.
        record.Flags = (record.Flags & ~(3u << CTextAttrRecord::kBaseShiftUnitShift)) |
                       (c.unit << CTextAttrRecord::kBaseShiftUnitShift);
        record.BaseShift = c.offset;
        EXPECT_EQ(resolver.IsSuperscriptForm(record), c.superscript) << c.position << " " << c.offset;
        EXPECT_EQ(resolver.IsSubscriptForm(record), c.subscript) << c.position << " " << c.offset;
        record.CharSize = 370;  // a size of its own: an ordinary character
        EXPECT_FALSE(resolver.IsSuperscriptForm(record) || resolver.IsSubscriptForm(record));
    }

    CTextAttrRecord edged = CTextAttrRecord::Blank();
    EXPECT_FALSE(resolver.HasCharDecoration(edged));
    edged.BoldEdge = 2;
    EXPECT_TRUE(resolver.HasCharDecoration(edged));

    CTextAttrRecord em = Styled(html_char::kEm);
    // The record carries no direct italic, only the style id, so the answer comes from the style
    // in the sheet. Changing that style's font below therefore turns the same record's answer to
    // false.
    EXPECT_TRUE(resolver.CharStyleLooksLike(em, html_char::kEm, fonts));
    EXPECT_FALSE(resolver.CharStyleLooksLike(em, html_char::kCode, fonts));
    // A user's EM in "ＭＳ ゴシック" is no longer the element.
    CTextLayoutStyle* style = styles.FindTextStyleRecord(em.StyleFormatId);
    ASSERT_NE(style, nullptr);
    style->FontIds[0] = HtmlFontId(fonts, u"ＭＳ ゴシック", u"標準");
    ASSERT_GE(style->FontIds[0], 0);
    EXPECT_FALSE(resolver.CharStyleLooksLike(em, html_char::kEm, fonts));
    EXPECT_EQ(CConvAttrResolver::RuleSizeOfStyle(3), 5);
    EXPECT_EQ(CConvAttrResolver::RuleSizeOfStyle(16), 3);
}

TEST_F(HtmlExportRuns, CellRangesAreCopiedIntoTheCellText) {
    Append(u"漢字");
    ASSERT_GT(fields_.WrapTextInFieldWithParam(0, 2, 5, 0x2000205, 0, nullptr, 0, 0, 1, 1, 0x80, u"かな"), 0);
    ASSERT_GT(InsertScriptField(text_, End(), u"SCRIPT", u"", u"go()"), 0);
    Append(u"x\n");
    const std::u16string before = testing::StoreUnits(text_);
    CConvAttrResolver resolver(text_, &styles);
    CConvTextWalker walker(text_, nullptr);
    HtmlRunContext context{session_, model_, text_, resolver, walker, 16000};
    CHtmlTextBuffer cell;
    cell.Init();
    // The buffer already holds one unit, so the copied runs have to be placed after existing cell
    // text. A position counted from the start of the range would be off by one.
    ASSERT_EQ(cell.Append(1, u"c"), 1u);
    // Unlike AddRuns, this writes into the cell buffer and leaves the document as it was. The
    // range takes in the paragraph's newline, yet the newline is absent from the cell text.
    ASSERT_TRUE(AddRangeRuns(context, 0, End(), cell, true));
    EXPECT_EQ(testing::StoreUnits(text_), before);  // the document's text stays
    // Join returns malloc memory that the caller must free, so the units are copied into a string
    // first.
    char16_t* joined = cell.Join();
    ASSERT_NE(joined, nullptr);
    const std::u16string units(joined);
    std::free(joined);
    // One U+3042 unit holds the place of the script field, giving the model a position for it. In
    // the markup the script element appears there and the filler does not.
    EXPECT_EQ(units, u"c漢字(かな)\u3042x");
    EXPECT_EQ(Markup(units), "<p>c漢字(かな)<script>go()</script>x</p>");
}

}  // namespace
}  // namespace vlk::html_style_test
