// The style formats collections by member name: the rank styles' seven slots, the document's
// styles with Add and its refusals, the name lists, the enumerator, items kept after the
// collection let them go, and the style files of the style-file and rank collections (a file
// that does not read whole changes nothing, a save keeps the file's other elements).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dispatch/macro_enum.h"
#include "control/core/shell/undo_journal.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_setup_list.h"
#include "control/styles/style_file_sheet.h"
#include "tests/control/automation/formats/style_formats_fixture.h"

namespace vlk::style_formats_test {
namespace {

namespace sr = style_format_result;

class StyleFormatsTest : public StyleFormatsFixture {
protected:
    std::vector<std::u16string> Names(kelto::CDispatchPart& collection, std::initializer_list<kelto::CMacroArgSpec> type) {
        const MemberAnswer answer = Call(collection, u"GetNameList", kMethodCall, type);
        std::vector<std::u16string> names;
        if (answer.array == nullptr) return names;
        answer.array->ForEach([&](const auto&, const kelto::CMacroValue& name) {
            kelto::CMacroString text;
            name.ToString(text);
            names.emplace_back(text.View());
        });
        return names;
    }
    std::u16string NameOf(kelto::CDispatchPart* item) { return item != nullptr ? Call(*item, u"name", kPropertyGet).text : u""; }
};

TEST_F(StyleFormatsTest, TheRankCollectionHasSevenSlotsOneALevel) {
    EXPECT_EQ(Long(Ranks(), u"Count", kPropertyGet), 7);
    for (const int32_t index : {0, 8, -1}) EXPECT_EQ(Item(Ranks(), test::Long(index)), nullptr) << index;
    EXPECT_EQ(Item(Ranks(), test::Text(u"none")), nullptr);
    kelto::CDispatchPart* first = Item(Ranks(), test::Long(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NameOf(first), u"<ランク１>");
    EXPECT_EQ(Item(Ranks(), test::Double(1.0)), Item(Ranks(), test::Text(u"<ランク１>"))) << "one object a level";
    EXPECT_EQ(NameOf(Item(Ranks(), test::Short(7))), u"<ランク７>");
    const std::vector<std::u16string> names = Names(Ranks(), {});
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.back(), u"<ランク７>");
    // The rank styles are the document's, made on the way, but neither counted nor listed there.
    EXPECT_EQ(Sheet().CountRankedTextStyles(), 7u);
    EXPECT_EQ(Long(Styles(), u"Count", kPropertyGet), static_cast<int32_t>(Sheet().GetTextStyleCount()) - 7);
    for (const std::u16string& name : Names(Styles(), {})) EXPECT_EQ(name.find(u"ランク"), std::u16string::npos);
    EXPECT_EQ(NameOf(Item(Styles(), u"<ランク３>")), u"<ランク３>") << "a rank style is found by the name it shows";
    EXPECT_EQ(Long(Ranks(), u"Add", kMethodCall, {test::Text(u"見出し")}), -1) << "no Add on the ranks";
    EXPECT_TRUE(Call(Styles(), u"FileName", kPropertyGet).empty);
}

TEST_F(StyleFormatsTest, AddRefusesLongAndTakenNamesAndItemsComeFromLookups) {
    const int32_t count = Long(Styles(), u"Count", kPropertyGet);
    struct Case {
        std::u16string name;
        int32_t result;
    };
    const Case cases[] = {
        {std::u16string(32, u'名'), 0},
        {std::u16string(33, u'名'), sr::kAddFailed},
        {u"見出し", 0},
        {u"見出し", sr::kAddFailed},
        {u"<ランク１>", sr::kAddFailed},  // a name a rank style shows
    };
    for (const Case& c : cases) EXPECT_EQ(Add(Styles(), c.name.c_str(), 2), c.result) << plat::Utf16ToUtf8(c.name);
    EXPECT_EQ(Long(Styles(), u"Add", kMethodCall, {test::Text(u"強調")}), 0);
    EXPECT_EQ(Long(Styles(), u"Count", kPropertyGet), count + 3);
    EXPECT_EQ(Long(*Item(Styles(), u"強調"), u"Type", kPropertyGet), 1) << "a character style without a type";
    EXPECT_EQ(Long(*Item(Styles(), u"見出し"), u"Type", kPropertyGet), 2);

    // A number reaches the items made so far: those of Add and of lookups, in that order.
    EXPECT_EQ(NameOf(Item(Styles(), test::Long(2))), u"見出し");
    EXPECT_EQ(Item(Styles(), test::Long(4)), nullptr);
    EXPECT_EQ(Names(Styles(), {test::Long(1)}), std::vector<std::u16string>{u"強調"});
    std::vector<std::u16string> paragraphs = Names(Styles(), {test::Long(2)});
    EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), u"見出し"), paragraphs.end());
    EXPECT_TRUE(Names(Styles(), {test::Long(3)}).empty());
    EXPECT_EQ(Names(Styles(), {}).size(), static_cast<size_t>(count + 3));

    // The enumerator steps over the items made so far.
    const plat::ComPtr<kelto::IMacroEnumVariant> enumerator = kelto::NewEnumerator(Styles());
    ASSERT_NE(enumerator.Get(), nullptr);
    kelto::CMacroValue element;
    uint32_t fetched = 0;
    std::vector<std::u16string> seen;
    while (enumerator->Next(1, &element, &fetched) == 0 && fetched == 1) {
        seen.push_back(NameOf(dynamic_cast<kelto::CDispatchPart*>(element.GetObject())));
        element.Clear();
    }
    EXPECT_EQ(seen.size(), 3u);
}

// An undo that takes a style's addition back takes the style's item out of the document's
// collection too.
TEST_F(StyleFormatsTest, UndoingAnAddLetsTheItemGo) {
    ASSERT_EQ(Add(Styles(), u"取消", 2), 0);
    ASSERT_EQ(Formats(CStyleFormats::kDocumentKind).SlotCount(), 1u);
    ASSERT_EQ(engine_.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Sheet().GetTextStyleByName(u"取消", nullptr, nullptr), 0);
    EXPECT_EQ(Formats(CStyleFormats::kDocumentKind).SlotCount(), 0u);
    EXPECT_EQ(Item(Styles(), test::Long(1)), nullptr);
}

// An item a caller holds outlives its collection's hold: after ReleaseItems it still reads its
// copy, and a lookup makes a new one.
TEST_F(StyleFormatsTest, AnItemKeptByACallerStaysUsableAfterTheCollectionLetItGo) {
    ASSERT_EQ(Add(Styles(), u"本文", 2), 0);
    const plat::ComPtr<kelto::CDispatchPart> kept(Item(Styles(), u"本文"));
    Formats(CStyleFormats::kDocumentKind).ReleaseItems();
    EXPECT_EQ(Formats(CStyleFormats::kDocumentKind).SlotCount(), 0u);
    EXPECT_EQ(NameOf(kept.Get()), u"本文");
    EXPECT_NE(Item(Styles(), u"本文"), kept.Get());
    Formats(CStyleFormats::kDocumentKind).DetachOwner();
    EXPECT_TRUE(Call(Styles(), u"Parent", kPropertyGet).empty);
    EXPECT_EQ(Call(*kept.Get(), u"Parent", kPropertyGet).object, &Styles());
}

TEST_F(StyleFormatsTest, LoadKeepsTheNameOfAStyleFileOnlyAndRefusesTheDocumentsStyles) {
    EXPECT_EQ(Long(Styles(), u"Load", kMethodCall, {test::Text(u"any.pfs")}), sr::kLoadRefused);
    const std::u16string missing = PathOf("missing.pfs");
    const std::u16string other = PathOf("missing.txt");
    for (kelto::CDispatchPart* collection : {&FileStyles(), &Ranks()}) {
        EXPECT_EQ(Long(*collection, u"Load", kMethodCall, {test::Text(missing.c_str())}), sr::kNoStyleFile);
        EXPECT_EQ(Call(*collection, u"FileName", kPropertyGet).text, missing);
        EXPECT_EQ(Long(*collection, u"Load", kMethodCall, {test::Text(other.c_str())}), sr::kLoadRefused);
        EXPECT_EQ(Call(*collection, u"FileName", kPropertyGet).text, missing) << "the old name is kept";
    }
    EXPECT_EQ(Long(Ranks(), u"Count", kPropertyGet), 7);
    EXPECT_NE(Item(Ranks(), test::Long(1)), nullptr) << "a failed load keeps the rank slots";
    EXPECT_EQ(Long(Ranks(), u"Save", kMethodCall), sr::kNoStyleFile);
    EXPECT_EQ(Long(Ranks(), u"Save", kMethodCall, {test::Text(other.c_str())}), sr::kNoStyleFile);
}

// The style-file collection edits a file's styles apart from the document: made, set, saved,
// and read back by another collection; a save keeps the file's page setups, whose fonts still
// name theirs.
TEST_F(StyleFormatsTest, AStyleFileRoundTripsAndKeepsItsOtherElements) {
    const std::u16string path = PathOf("styles.pfs");
    CFontTable& documentFonts = *GetDocumentModel(engine_.Control())->GetFontTable();
    int16_t mincho = -1;
    ASSERT_EQ(documentFonts.FindOrAddByName(mincho, u"IPAMincho"), 1);
    {
        CPageSetupList setups;
        ASSERT_EQ(setups.AddDefault(u"葉書"), 0);
        CDocPageLayout layout{};
        ASSERT_TRUE(setups.Get(u"葉書", layout, documentFonts));
        layout.Body.FontIds[0] = mincho;
        ASSERT_TRUE(setups.Set(u"葉書", layout, documentFonts));
        ASSERT_EQ(setups.Save(path), 0);
    }
    ASSERT_EQ(Long(FileStyles(), u"Load", kMethodCall, {test::Text(path.c_str())}), sr::kStyleFileHasNoStyles)
        << "a file of page setups only";
    ASSERT_EQ(Add(FileStyles(), u"見出し", 2), 0);
    kelto::CDispatchPart* heading = Item(FileStyles(), u"見出し");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(Long(*heading, u"SetStyleItem", kMethodCall, {test::Double(10.5), {}, {}, {}, {}, {}, {}, {}, test::Text(u"IPAGothic")}),
              0);
    EXPECT_EQ(Call(*heading, u"JapaneseFontName", kPropertyGet).text, u"IPAGothic,標準");
    EXPECT_TRUE(Call(FileStyles(), u"Save", kMethodCall).number != 0);
    EXPECT_EQ(Sheet().GetTextStyleByName(u"見出し", nullptr, nullptr), 0) << "the document has no such style";

    auto* reader = new CStyleFormats(engine_.Control(), CStyleFormats::kStyleFileKind, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> readerRef = kelto::AdoptDispatch(reader);
    ASSERT_EQ(Long(*readerRef.Get(), u"Load", kMethodCall, {test::Text(path.c_str())}), 0);
    EXPECT_EQ(Long(*readerRef.Get(), u"Count", kPropertyGet), 1);
    kelto::CDispatchPart* read = Item(*readerRef.Get(), u"見出し");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Call(*read, u"CharSize", kPropertyGet).ToDouble(), 10.5);
    EXPECT_EQ(Call(*read, u"JapaneseFontName", kPropertyGet).text, u"IPAGothic,標準");
    EXPECT_NE(Call(*read, u"Deletable", kPropertyGet).number, 0);
    reader->ReleaseItems();

    CPageSetupList setups;
    ASSERT_EQ(setups.Load(path), 0);
    ASSERT_EQ(setups.Count(), 1u);
    CDocPageLayout layout{};
    ASSERT_TRUE(setups.Get(u"葉書", layout, documentFonts));
    EXPECT_EQ(layout.Body.FontIds[0], mincho) << "the page setup's font is still in the file";
}

TEST_F(StyleFormatsTest, ADamagedStyleFileChangesNothing) {
    const std::u16string path = PathOf("damaged.pfs");
    {
        std::ofstream out(plat::Utf16ToUtf8(path), std::ios::binary);
        out << "not a compound file";
    }
    ASSERT_EQ(Add(FileStyles(), u"残る", 2), 0);
    EXPECT_EQ(Long(FileStyles(), u"Load", kMethodCall, {test::Text(path.c_str())}), sr::kNoStyleFile);
    EXPECT_NE(Item(FileStyles(), u"残る"), nullptr);
    const size_t documentStyles = Sheet().GetTextStyleCount();
    EXPECT_EQ(Long(Ranks(), u"Load", kMethodCall, {test::Text(path.c_str())}), sr::kNoStyleFile);
    EXPECT_EQ(Sheet().GetTextStyleCount(), documentStyles);
}

// The rank styles go into a style file and come back into another document's rank styles; a
// file without styles of its own leaves the document's styles.
TEST_F(StyleFormatsTest, RankStylesAreFiledAndLoadedIntoTheDocument) {
    const std::u16string path = PathOf("ranks.pfs");
    kelto::CDispatchPart* first = Item(Ranks(), test::Long(1));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Long(*first, u"SetIndent", kMethodCall, {test::Long(2), test::Long(0), test::Long(0), test::Long(0), test::Long(0)}),
              0);
    EXPECT_EQ(Long(Ranks(), u"Save", kMethodCall, {test::Text(path.c_str())}), 0);

    // Only rank styles in the file: the rank collection does not take it.
    EXPECT_EQ(Long(Ranks(), u"Load", kMethodCall, {test::Text(path.c_str())}), sr::kLoadRefused);
    ASSERT_EQ(Long(FileStyles(), u"Load", kMethodCall, {test::Text(path.c_str())}), sr::kStyleFileHasNoStyles);
    ASSERT_EQ(Add(FileStyles(), u"本文", 2), 0);
    EXPECT_NE(Call(FileStyles(), u"Save", kMethodCall).number, 0);

    ASSERT_EQ(Long(*Item(Ranks(), test::Long(1)), u"SetIndent", kMethodCall,
                   {test::Long(5), test::Long(0), test::Long(0), test::Long(0), test::Long(0)}),
              0);
    EXPECT_EQ(Long(Ranks(), u"Load", kMethodCall, {test::Text(path.c_str())}), 0);
    EXPECT_EQ(Long(*Item(Ranks(), test::Long(1)), u"RelIndentHead", kPropertyGet), 2) << "the filed rank style";
    EXPECT_NE(Sheet().GetTextStyleByName(u"本文", nullptr, nullptr), 0) << "the file's styles are the document's";
}

}  // namespace
}  // namespace vlk::style_formats_test
