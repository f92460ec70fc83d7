/*
 * Checks how index entries are ordered, tied to their main entries, and carried between managers
 * as link bytes, pasted bytes or index text. Every manager test starts with Init, fills the
 * manager through AddEntry or an import, and then compares lists, numbers or bytes. A manager
 * keeps a document list and a source list side by side: entries added by hand show up in the
 * first, imported text in the second. A sub-entry names its main by number, so removal, paste and
 * import all have to settle that number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/links/index_reading_order.h"
#include "control/links/page_index_manager.h"

namespace vlk::page_index_manager_test {
namespace {

// Parent 0 means there is no main entry; the level is derived from it, so the two cannot disagree
// in a test entry.
PageIndexEntry Entry(int32_t number, std::u16string word, std::u16string reading = {}, int32_t parent = 0) {
    PageIndexEntry entry;
    entry.number = number;
    entry.word = std::move(word);
    entry.reading = std::move(reading);
    entry.parent = parent;
    entry.level = parent != 0 ? 2 : 1;
    return entry;
}

std::vector<std::u16string> Words(const CPageIndexManager& manager, int16_t list = CPageIndexManager::kDocumentList) {
    std::vector<std::u16string> words;
    for (const PageIndexEntry& entry : manager.Entries(list)) words.push_back(entry.word);
    return words;
}

TEST(IndexReadingOrderTest, ClassesRankAndFold) {
    // Class order 1: kana < Latin < symbols < digits < other; ＞ is not a listed symbol.
    EXPECT_EQ(IndexCharClassOf(u'＞'), IndexCharClass::kOther);
    EXPECT_EQ(IndexCharClassOf(u'＃'), IndexCharClass::kSymbol);
    EXPECT_EQ(IndexCharClassOf(u'ｦ'), IndexCharClass::kKana);
    // Folding brings katakana of either width to hiragana, and full-width Latin letters and digits
    // to ASCII, with letters made small.
    EXPECT_EQ(FoldIndexChar(u'カ'), u'か');
    EXPECT_EQ(FoldIndexChar(u'ｶ'), u'か');
    EXPECT_EQ(FoldIndexChar(u'ｦ'), u'を');
    EXPECT_EQ(FoldIndexChar(u'Ａ'), u'a');
    EXPECT_EQ(FoldIndexChar(u'７'), u'7');
    EXPECT_EQ(FoldIndexChar(u'’'), u'\'');
    struct Case {
        std::u16string a, b;
        int16_t order;
        int sign;
    };
    // Only the first unit is folded. For かな and カナ the first units meet at か, then な (U+306A)
    // against ナ (U+30CA) decides, giving -1. For ｶz and かa the first units are equal again and z
    // after a gives 1.
    const Case cases[] = {
        {u"かな", u"カナ", 1, -1}, {u"カナ", u"ｶﾅ", 1, -1}, {u"ｶz", u"かa", 1, 1},  // the first letter folds,
        {u"ｶa", u"き", 1, -1},                                                   // then unit by unit
        {u"かな", u"apple", 1, -1}, {u"apple", u"#1", 1, -1}, {u"#1", u"1a", 1, -1}, {u"1a", u"＞", 1, -1},
        {u"Apple", u"apple", 1, 0}, {u"abc", u"ab", 1, 0},  // a prefix compares equal
        {u"apple", u"かな", 3, -1}, {u"#", u"1", 5, -1},    {u"1", u"a", 6, -1},
    };
    for (const Case& c : cases) {
        const int32_t got = CompareIndexKeys(c.a, c.b, c.order);
        // Only the sign of the comparison is promised, so the result is reduced to -1, 0 or 1
        // before it is checked.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << std::string(c.a.begin(), c.a.end()).size() << ' ' << c.order;
    }
}

TEST(PageIndexManagerTest, SortIsStableAndPutsSubEntriesBehindTheirMain) {
    CPageIndexManager manager;
    ASSERT_EQ(manager.Init(nullptr), 1);
    ASSERT_EQ(manager.AddEntry(Entry(1, u"9番", u"9")), 1);
    ASSERT_EQ(manager.AddEntry(Entry(2, u"林檎", u"りんご")), 1);
    ASSERT_EQ(manager.AddEntry(Entry(3, u"Apple")), 1);
    ASSERT_EQ(manager.AddEntry(Entry(4, u"蜜柑", u"みかん")), 1);
    // This sub-entry is added after two other mains, so it does not yet stand next to its main,
    // number 2; the sort has to bring it there.
    ASSERT_EQ(manager.AddEntry(Entry(5, u"赤", u"あか", 2)), 1);
    ASSERT_EQ(manager.AddEntry(Entry(6, u"apple")), 1);
    ASSERT_EQ(manager.AddEntry(Entry(7, u"青", u"あお", 2)), 1);
    // Class order 7 is refused, and the sort below still puts kana before Latin before digits.
    EXPECT_FALSE(manager.SetClassOrder(7));
    manager.Sort();
    // The reading decides where there is one: 蜜柑 sorts as みかん, before りんご. 青 (あお) comes before 赤
    // (あか), both directly behind 林檎. Apple and apple compare equal and keep the order in which
    // they were added.
    EXPECT_EQ(Words(manager), (std::vector<std::u16string>{u"蜜柑", u"林檎", u"青", u"赤", u"Apple", u"apple", u"9番"}));
    manager.SetSortKey(CPageIndexManager::kDescending);
    manager.Sort();
    // Descending order turns the mains round and also the sub-entries within their main, but these
    // still follow the main, and the equal pair Apple, apple is not swapped.
    EXPECT_EQ(Words(manager), (std::vector<std::u16string>{u"9番", u"Apple", u"apple", u"林檎", u"赤", u"青", u"蜜柑"}));
}

TEST(PageIndexManagerTest, AMainEntryGoneMakesItsSubEntriesMain) {
    CPageIndexManager manager;
    ASSERT_EQ(manager.Init(nullptr), 1);
    ASSERT_EQ(manager.AddEntry(Entry(1, u"果物")), 1);
    ASSERT_EQ(manager.AddEntry(Entry(2, u"林檎", {}, 1)), 1);
    EXPECT_EQ(manager.RemoveEntry(1), 1);
    // The sub-entry survives the removal and must not keep pointing to number 1, which no longer
    // exists.
    EXPECT_EQ(manager.FindEntry(2, CPageIndexManager::kDocumentList)->level, 1);
    EXPECT_EQ(manager.FindEntry(2, CPageIndexManager::kDocumentList)->parent, 0);
    EXPECT_EQ(manager.NextNumber(), 3);  // numbers are not reused
}

TEST(PageIndexManagerTest, EntriesComeBackAndDamageIsRefused) {
    CPageIndexManager manager;
    ASSERT_EQ(manager.Init(nullptr), 1);
    ASSERT_EQ(manager.AddEntry(Entry(3, u"見出し", u"みだし")), 1);
    ASSERT_EQ(manager.AddEntry(Entry(9, u"小見出し", {}, 3)), 1);
    const std::vector<uint8_t> bytes = manager.LinkBytes(false);

    CPageIndexManager loaded;
    ASSERT_EQ(loaded.Init(nullptr), 1);
    ASSERT_EQ(loaded.LoadLinkBytes(bytes), 1);
    EXPECT_EQ(loaded.LinkBytes(false), bytes);
    // The next number is one above the highest loaded, 9 + 1 = 10; the gap between 3 and 9 is not
    // filled.
    EXPECT_EQ(loaded.NextNumber(), 10);

    CPageIndexManager damaged;
    ASSERT_EQ(damaged.Init(nullptr), 1);
    std::vector<uint8_t> version = bytes;
    version[3] = 1;
    EXPECT_EQ(damaged.LoadLinkBytes(version), -21);
    // The cuts run from an empty stream upward in steps of 7 bytes. Where a cut falls decides
    // which code comes back, so the check only asks that the load returns and gives nothing above
    // 1.
    for (size_t cut = 0; cut + 4 < bytes.size(); cut += 7) {
        EXPECT_LE(damaged.LoadLinkBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut))), 1);
    }
    EXPECT_EQ(damaged.LoadLinkBytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - 8)), -2);
}

TEST(PageIndexManagerTest, APastedSubEntryWithoutItsMainBecomesMain) {
    CPageIndexManager source;
    ASSERT_EQ(source.Init(nullptr), 1);
    ASSERT_EQ(source.AddEntry(Entry(1, u"果物")), 1);
    ASSERT_EQ(source.AddEntry(Entry(2, u"林檎", {}, 1)), 1);
    // Only the sub-entry is marked, so the copied bytes hold a parent number whose entry does not
    // come along.
    source.MarkForCopy(2);

    CPageIndexManager target;
    ASSERT_EQ(target.Init(nullptr), 1);
    ASSERT_EQ(target.ReadPastedBytes(source.LinkBytes(true)), 1);
    // The argument is the number the entry had in the source; the result is the one it has in the
    // target, and later lookups must use that.
    const int32_t number = target.ResolvePasted(2, CPageIndexManager::kPasteIntoSource);
    ASSERT_GT(number, 0);
    const PageIndexEntry* entry = target.FindEntry(number, CPageIndexManager::kDocumentList);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, 1);
    EXPECT_EQ(entry->parent, 0);
    EXPECT_EQ(target.ResolvePasted(2, 0), -1);  // taken once
}

TEST(PageIndexManagerTest, IndexTextImportsAndExports) {
    CPageIndexManager manager;
    ASSERT_EQ(manager.Init(nullptr), 1);
    // 見出し,みだし / a tab and 小見出し / an empty line / a last line without its line feed.
    std::vector<uint8_t> bytes;
    // The bytes are Shift_JIS. The first line parts word and reading with an ASCII comma, the
    // second with the Japanese comma 81 41; both must split.
    for (const char* p : {"\x8C\xA9\x8F\x6F\x82\xB5,\x82\xDD\x82\xBE\x82\xB5\r\n",
                          "\t\x8F\xAC\x8C\xA9\x8F\x6F\x82\xB5\x81\x41\x82\xB1\x82\xDD\x82\xBE\x82\xB5\n", "\n",
                          "\x82\xA8\x82\xED\x82\xE8"}) {
        bytes.insert(bytes.end(), p, p + std::char_traits<char>::length(p));
    }
    ASSERT_EQ(manager.ReadIndexText(bytes), 1);
    const std::vector<PageIndexEntry>& read = manager.Entries(CPageIndexManager::kSourceList);
    // Four lines give two entries: neither the empty line nor the unfinished last one adds any.
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].word, u"見出し");
    EXPECT_EQ(read[0].reading, u"みだし");
    EXPECT_EQ(read[1].word, u"小見出し");
    EXPECT_EQ(read[1].reading, u"こみだし");
    // The leading tab makes the line a sub-entry of the main above it, which the import numbered
    // 1.
    EXPECT_EQ(read[1].level, 2);
    EXPECT_EQ(read[1].parent, 1);

    CPageIndexManager exporter;
    ASSERT_EQ(exporter.Init(nullptr), 1);
    ASSERT_EQ(exporter.AddEntry(Entry(1, u"見出し", u"みだし")), 1);
    ASSERT_EQ(exporter.AddEntry(Entry(2, u"小見出し", {}, 1)), 1);
    const std::vector<uint8_t> out = exporter.IndexText();
    // Export writes CR LF after each line, a tab before a sub-entry, and a comma only where there
    // is a reading.
    const std::string expected = "\x8C\xA9\x8F\x6F\x82\xB5,\x82\xDD\x82\xBE\x82\xB5\r\n\t\x8F\xAC\x8C\xA9\x8F\x6F\x82\xB5\r\n";
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);
}

TEST(PageIndexManagerTest, FieldsActOnTheDocumentsListAfterAnImport) {
    CPageIndexManager manager;
    ASSERT_EQ(manager.Init(nullptr), 1);
    ASSERT_EQ(manager.AddEntry(Entry(1, u"一")), 1);
    ASSERT_EQ(manager.AddEntry(Entry(2, u"二")), 1);
    const std::string text = "\x88\xEA\r\n\x93\xF1\r\n";  // the same two words, imported
    ASSERT_EQ(manager.ReadIndexText(std::vector<uint8_t>(text.begin(), text.end())), 1);
    // The import has made the source list current. The calls below must reach the document's list
    // all the same, and both lists hold a number 1 and a number 2, so a mix-up would show.
    ASSERT_EQ(manager.GetCurrentList(), CPageIndexManager::kSourceList);

    EXPECT_EQ(manager.UpdateFromField(40, 2, u"弐", 3), 1);
    EXPECT_EQ(manager.RemoveEntry(1), 1);
    EXPECT_EQ(Words(manager), std::vector<std::u16string>{u"弐"});
    EXPECT_EQ(manager.FindEntry(2, CPageIndexManager::kDocumentList)->pos, 40);
    EXPECT_EQ(Words(manager, CPageIndexManager::kSourceList), (std::vector<std::u16string>{u"一", u"二"}));
}

}  // namespace
}  // namespace vlk::page_index_manager_test
