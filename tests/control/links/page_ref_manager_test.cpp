#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "control/links/page_ref_format.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/profile_values.h"
#include "control/textstore/text_attr_record.h"
#include "platform/registry/registry.h"

namespace vlk::page_ref_manager_test {
namespace {

// The result a reference field shows, through the manager's field update.
std::u16string ReferenceResult(CPageRefManager& manager, int16_t id) {
    std::array<char16_t, 64> text{};
    std::array<CTextAttrRecord, 64> records{};
    FieldResultBuffer buffer{text.data(), records.data(), 64, 0};
    const int32_t length = manager.UpdateField(id, 10, 0, CPageRefManager::kReferenceKind, buffer, nullptr);
    return std::u16string(text.data(), static_cast<size_t>(std::max(length, 0)));
}

CPageRefManager& Initialised(CPageRefManager& manager) {
    EXPECT_EQ(manager.Init(nullptr), 1);
    return manager;
}

TEST(PageRefFormatTest, TextFormsParseAndPrintBack) {
    struct Case {
        std::u16string text;
        int32_t parsed;
        std::u16string printed;
    };
    const Case cases[] = {
        {u"P.%1参照", 1, u"P.%1参照"},
        {u"%１頁", 1, u"%１頁"},
        {u"第%一頁", 1, u"第%一頁"},
        {u"%x", 1, u"%1"},             // any other style character is Arabic digits
        {u"\\%%1", 1, u"\\%%1"},       // an escaped percent sign is a literal
        {u"a\\\\b", 1, u"a\\\\b"},     // and so is an escaped backslash
        {u"ab\\cd", 0, u"ab"},         // a backslash before anything else stops the parse
        {u"P%", 1, u"P"},              // a lone trailing percent sign names nothing
        {std::u16string(80, u'x'), 1, std::u16string(49, u'x')},  // bounded to the array
    };
    for (const Case& c : cases) {
        PageRefFormat format;
        EXPECT_EQ(ParsePageRefFormat(c.text, format), c.parsed);
        EXPECT_EQ(PageRefFormatText(format), c.printed);
    }
}

TEST(PageRefManagerTest, DefaultsComeFromTheBuiltInResources) {
    CPageRefManager manager;
    Initialised(manager);
    EXPECT_EQ(manager.GetFormat(), u"P.%1参照");
    EXPECT_EQ(manager.GetStyleSheetName(), u"標準");
    EXPECT_FALSE(manager.IsNonDefault());
    EXPECT_EQ(manager.SetFormat(u"%１頁"), 1);
    EXPECT_TRUE(manager.IsNonDefault());
}

TEST(PageRefManagerTest, TheUsersSettingsComeBeforeTheResources) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    const std::u16string key = ProfilePath(u"System\\Document\\PageRefer");
    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::CurrentUser, key, u"Format", plat::RegistryValue::String(u"%一頁")),
              plat::RegStatus::Success);
    CPageRefManager onlyFormat;
    Initialised(onlyFormat);
    EXPECT_EQ(onlyFormat.GetFormat(), u"P.%1参照");  // both values or neither
    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::CurrentUser, key, u"StyleSheetName",
                                plat::RegistryValue::String(u"無い様式")),
              plat::RegStatus::Success);
    CPageRefManager manager;
    Initialised(manager);
    EXPECT_EQ(manager.GetFormat(), u"%一頁");
    EXPECT_EQ(manager.GetStyleSheetName(), u"標準");  // a name of no style falls back
    plat::InstallRegistry(previous);
}

TEST(PageRefManagerTest, AReferenceShowsItsPageThenEqualsSignsThenItsLinkGoes) {
    CPageRefManager manager;
    Initialised(manager);
    const int16_t id = manager.NewLinkId();
    ASSERT_GE(id, 0);
    EXPECT_EQ(manager.AddLink(id, 2), 3);  // start page 1 + page index 2
    EXPECT_EQ(ReferenceResult(manager, id), u"P.3参照");
    EXPECT_EQ(ReferenceResult(manager, id), u"");  // unchanged: nothing to write

    // The anchor goes: seven "=" (P . 1 one byte each, 参 照 two each).
    EXPECT_EQ(manager.AnchorDeleted(id), 1);
    EXPECT_EQ(ReferenceResult(manager, id), u"=======");
    EXPECT_EQ(manager.GetCount(), 1);
    // Then the reference goes, and the link with it.
    EXPECT_EQ(manager.ReferenceDeleted(id), 1);
    EXPECT_EQ(manager.GetCount(), 0);
    PageRefLink link;
    EXPECT_FALSE(manager.ReadLink(id, link));
}

TEST(PageRefManagerTest, AnAnchorLaidOutOnAnotherPageMarksItsReferenceOnce) {
    CPageRefManager manager;
    Initialised(manager);
    const int16_t id = manager.NewLinkId();
    const int16_t other = manager.NewLinkId();
    ASSERT_GE(other, 0);
    ASSERT_EQ(manager.AddLink(id, 0), 1);
    ASSERT_EQ(manager.AddLink(other, 0), 1);
    EXPECT_EQ(ReferenceResult(manager, id), u"P.1参照");
    EXPECT_EQ(ReferenceResult(manager, other), u"P.1参照");

    // Laid out where it was, or only further along its page: nothing to show again.
    EXPECT_EQ(manager.NoteAnchorPage(id, 0, 40), 1);
    EXPECT_TRUE(manager.TakeMovedAnchors().empty());
    EXPECT_EQ(ReferenceResult(manager, id), u"");
    // On the next page, reported twice in one pass: taken once, and the reference shows it.
    EXPECT_EQ(manager.NoteAnchorPage(id, 1, 90), 1);
    EXPECT_EQ(manager.NoteAnchorPage(id, 1, 90), 1);
    EXPECT_EQ(manager.TakeMovedAnchors(), std::vector<int16_t>{id});
    EXPECT_TRUE(manager.TakeMovedAnchors().empty());
    PageRefLink link;
    ASSERT_TRUE(manager.ReadLink(id, link));
    EXPECT_EQ(link.anchorPos, 90);
    EXPECT_EQ(ReferenceResult(manager, id), u"P.2参照");
    EXPECT_EQ(ReferenceResult(manager, other), u"");

    // A reference gone leaves its anchor unpaired: its page is kept, nothing is to be shown.
    ASSERT_EQ(manager.ReferenceDeleted(other), 1);
    EXPECT_EQ(manager.NoteAnchorPage(other, 4, 10), 1);
    EXPECT_TRUE(manager.TakeMovedAnchors().empty());
    ASSERT_TRUE(manager.ReadLink(other, link));
    EXPECT_EQ(link.page, 5);
    EXPECT_EQ(link.changed, 0);
    // A link that is not there is refused.
    EXPECT_EQ(manager.NoteAnchorPage(static_cast<int16_t>(other + 5), 1, 0), 0);
    EXPECT_TRUE(manager.TakeMovedAnchors().empty());
}

TEST(PageRefManagerTest, LinksAndSettingsComeBackFromTheirBytes) {
    CPageRefManager manager;
    Initialised(manager);
    const int16_t first = manager.NewLinkId();
    ASSERT_EQ(manager.AddLink(first, 0), 1);
    const int16_t second = manager.NewLinkId();
    ASSERT_EQ(manager.AddLink(second, 4), 5);
    ASSERT_EQ(manager.AnchorDeleted(second), 1);
    ASSERT_EQ(manager.SetFormat(u"%１頁\\%"), 1);
    manager.SetStyleSheetName(u"見出し");

    CPageRefManager loaded;
    Initialised(loaded);
    ASSERT_EQ(loaded.LoadLinkBytes(manager.LinkBytes(false)), 1);
    ASSERT_EQ(loaded.LoadSettingsRecord(manager.SettingsRecordBody(), 8), 1);
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetFormat(), u"%１頁\\%");
    EXPECT_EQ(loaded.GetStyleSheetName(), u"見出し");
    EXPECT_EQ(loaded.LinkBytes(false), manager.LinkBytes(false));
    PageRefLink link;
    ASSERT_TRUE(loaded.ReadLink(second, link));
    EXPECT_EQ(link.paired, 0);
    EXPECT_EQ(link.orphan, 1);  // until an anchor is found in the body

    // A loaded reference whose anchor never turns up is stripped at its next update: without a
    // field access nothing is stripped and nothing changes.
    std::array<char16_t, 8> text{};
    std::array<CTextAttrRecord, 8> records{};
    FieldResultBuffer buffer{text.data(), records.data(), 8, 0};
    EXPECT_EQ(loaded.UpdateField(first, 0, 0, CPageRefManager::kReferenceKind, buffer, nullptr), 0);
    EXPECT_EQ(loaded.GetCount(), 2);
}

TEST(PageRefManagerTest, DamagedStreamsAreRefused) {
    CPageRefManager manager;
    Initialised(manager);
    const int16_t id = manager.NewLinkId();
    ASSERT_EQ(manager.AddLink(id, 0), 1);
    std::vector<uint8_t> bytes = manager.LinkBytes(false);

    CPageRefManager loaded;
    Initialised(loaded);
    std::vector<uint8_t> version = bytes;
    version[3] = 2;
    EXPECT_EQ(loaded.LoadLinkBytes(version), -21);
    EXPECT_EQ(loaded.LoadLinkBytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - 10)), -2);
    std::vector<uint8_t> hugeId = bytes;
    hugeId[8 + 2 + 4 + 8 + 2] = 0xFF;  // the id's high byte
    hugeId[8 + 2 + 4 + 8 + 3] = 0xFF;
    EXPECT_EQ(loaded.LoadLinkBytes(hugeId), -2);
    EXPECT_EQ(loaded.GetCount(), 0);
    // An unclosed settings record falls back to the defaults.
    EXPECT_EQ(loaded.LoadSettingsRecord(std::vector<uint8_t>{0, 0, 0, 4, 0, 'X'}, 8), 1);
    EXPECT_EQ(loaded.GetFormat(), u"P.%1参照");
}

TEST(PageRefManagerTest, AHalfPastedBackReattachesAndElsewhereGetsNoLink) {
    CPageRefManager source;
    Initialised(source);
    const int16_t id = source.NewLinkId();
    ASSERT_EQ(source.AddLink(id, 0), 1);
    PageRefLink link;
    ASSERT_TRUE(source.ReadLink(id, link));
    link.refPos = 40;
    link.anchorPos = 5;
    ASSERT_TRUE(source.WriteLink(id, link));
    source.MarkForCopy(id, CPageRefManager::kReferenceKind);
    const std::vector<uint8_t> copy = source.LinkBytes(true);

    // Into another document: no link.
    CPageRefManager other;
    Initialised(other);
    ASSERT_EQ(other.ReadPastedBytes(copy), 1);
    EXPECT_EQ(other.ResolvePasted(static_cast<uint16_t>(id), CPageRefManager::kReferenceKind, 0, 0), 0xFFFF);

    // Back into the source after its reference went: the old id again, paired.
    ASSERT_EQ(source.ReferenceDeleted(id), 1);
    ASSERT_EQ(source.ReadPastedBytes(copy), 1);
    EXPECT_EQ(source.ResolvePasted(static_cast<uint16_t>(id), CPageRefManager::kReferenceKind,
                                   CPageRefManager::kPasteIntoSource, 0),
              id);
    ASSERT_TRUE(source.ReadLink(id, link));
    EXPECT_EQ(link.paired, 1);

    // Both halves pasted (the reference recomputed first, so that it stands somewhere): a new
    // link, the same for both fields.
    EXPECT_EQ(ReferenceResult(source, id), u"P.1参照");
    source.MarkForCopy(id, CPageRefManager::kAnchorKind);
    source.MarkForCopy(id, CPageRefManager::kReferenceKind);
    ASSERT_EQ(other.ReadPastedBytes(source.LinkBytes(true)), 1);
    const int32_t pasted = other.ResolvePasted(static_cast<uint16_t>(id), CPageRefManager::kAnchorKind,
                                               CPageRefManager::kPasteBody, 0);
    EXPECT_GE(pasted, 0);
    EXPECT_EQ(other.ResolvePasted(static_cast<uint16_t>(id), CPageRefManager::kReferenceKind, CPageRefManager::kPasteBody, 0),
              pasted);
    EXPECT_EQ(other.GetCount(), 1);
}

}  // namespace
}  // namespace vlk::page_ref_manager_test
