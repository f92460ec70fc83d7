// Numbering: format text, the built-in levels, numbers by level and parent, level references,
// references whose target goes, parent cycles, record 0x2001 and the stream "NumberingLink".
#include "control/links/numbering_settings.h"

#include <gtest/gtest.h>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/links/link_stream_io.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/links/link_field_fixture.h"

namespace vlk {
namespace {

using link_test::LinkFieldDocument;

constexpr uint16_t kPlaceholder = NumberingLevel::kPlaceholder;

TEST(NumberingFormatTest, FormatTextParsesIntoPlaceholdersAndPrintsBack) {
    NumberingLevel level;
    ASSERT_EQ(ParseNumberingFormat(u"第%１章", kNumberingLevels, level), 1);
    // The percent sign and the character after it merge into one cell, so four typed characters
    // give three cells.
    EXPECT_EQ(level.Length(), 3u);
    EXPECT_EQ(level.characters[1], 2);  // full-width digits
    EXPECT_EQ(level.kinds[1], kPlaceholder);
    std::u16string text;
    ASSERT_EQ(PrintNumberingFormat(level, kNumberingLevels, text), 1);
    EXPECT_EQ(text, u"第%１章");

    // A level reference is stored as its three characters {4}, each marked as a placeholder. The
    // cells are {, 4, }, style 2, －, style 2, which leaves index 4 as the only literal.
    ASSERT_EQ(ParseNumberingFormat(u"%{4}%１－%１", kNumberingLevels, level), 1);
    EXPECT_EQ(std::u16string(level.characters.data(), 3), u"{4}");
    for (size_t i : {0, 1, 2, 3, 5}) EXPECT_EQ(level.kinds[i], kPlaceholder) << i;
    EXPECT_EQ(level.kinds[4], NumberingLevel::kLiteral);
    ASSERT_EQ(PrintNumberingFormat(level, kNumberingLevels, text), 1);
    EXPECT_EQ(text, u"%{4}%１－%１");
    // The display form drops the reference marker and shows each number by its format character.
    EXPECT_EQ(DisplayNumberingFormat(level), u"１－１");

    // References count levels from 1, so with 14 levels both 0 and 15 are out of range. The other
    // texts fail for a reference that is no number, a backslash, and too great a length.
    for (const std::u16string& bad : std::vector<std::u16string>{u"%{15}%1", u"%{0}%1", u"%{x}", u"a\\b", std::u16string(60, u'a')}) {
        EXPECT_EQ(ParseNumberingFormat(bad, kNumberingLevels, level), 0);
    }
    // An unknown format character is not a parse error. The cell stays a placeholder and holds
    // 0xFFFF instead of a style code.
    ASSERT_EQ(ParseNumberingFormat(u"%Q", kNumberingLevels, level), 1);
    EXPECT_EQ(level.characters[0], 0xFFFF);  // no style
}

TEST(NumberingFormatTest, TheBuiltInLevelsComeFromTheResource) {
    const auto levels = BuiltInNumberingLevels();
    ASSERT_TRUE(levels);
    std::u16string text;
    ASSERT_EQ(PrintNumberingFormat((*levels)[0], kNumberingLevels, text), 1);
    EXPECT_EQ(text, u"第%１章");
    // References in the text count from 1 but the array from 0: {8} and {9} name entries 7 and 8,
    // the grandparent and parent of entry 9.
    ASSERT_EQ(PrintNumberingFormat((*levels)[9], kNumberingLevels, text), 1);
    EXPECT_EQ(text, u"%{8}%1.%{9}%1.%1");
    ASSERT_EQ(PrintNumberingFormat((*levels)[12], kNumberingLevels, text), 1);
    EXPECT_EQ(text, u"(%ｱ)");
    // -1 means no parent. Entry 10 hangs from 7 like entry 8 does, so a parent can have several
    // child levels.
    const int16_t parents[kNumberingLevels] = {-1, 0, 1, -1, 3, -1, -1, -1, 7, 8, 7, -1, -1, -1};
    for (int16_t i = 0; i < kNumberingLevels; ++i) {
        EXPECT_EQ((*levels)[static_cast<size_t>(i)].parent, parents[i]) << i;
        EXPECT_EQ((*levels)[static_cast<size_t>(i)].styleName, u"標準");
    }
}

class NumberingTest : public ::testing::Test {
protected:
    CNumberingSettings& Settings() { return *doc.document.Model().GetNumberingSettings(0); }
    // Creates the link first and then the field that carries its id. The default of -1 means the
    // number is counted and not fixed.
    int16_t AddNumbering(int16_t level, int16_t fixedNumber = -1) {
        const int16_t id = Settings().AllocLinkId();
        // A fatal assertion needs a void function, and this one returns the id, so a failure here
        // is recorded and the helper goes on.
        EXPECT_EQ(Settings().CreateLink(level, fixedNumber, id), 1);
        doc.Text(u" ");
        doc.Field(CNumberingSettings::kNumberingKind, id);
        return id;
    }
    std::vector<std::u16string> Numbers() { return doc.Results(CNumberingSettings::kNumberingKind); }
    // A chapter numbering field at the end of a layout-box text.
    void AddBoxNumbering(CTextStore& box) {
        CTextFieldAccess fields(&box, &doc.document.Model());
        const int16_t id = Settings().AllocLinkId();
        ASSERT_EQ(Settings().CreateLink(0, -1, id), 1);
        // The field's parameter data starts with the link id, which ties the field to the link
        // created above.
        const std::array<char16_t, 2> data{static_cast<char16_t>(id), 0};
        const char16_t text = u'?';
        // The field goes in before the store's last unit, so repeated calls append in order. The
        // question mark is only a first result, which BoxNumbers replaces when it updates the
        // field.
        ASSERT_GT(fields.InsertField(box.GetCount() - 1, CNumberingSettings::kNumberingKind,
                                     CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, data.data(),
                                     2, 0, CTextFieldAccess::kVisibleParam, 1, &text, nullptr, nullptr),
                  0);
    }
    // The layout-box text's field results, each brought up to date.
    std::vector<std::u16string> BoxNumbers(CTextStore& box) {
        CTextFieldAccess fields(&box, &doc.document.Model());
        std::vector<std::u16string> results;
        // NextFieldAt moves pos to the field it finds, and the increment then steps past that
        // start so the same field is not found twice.
        for (int32_t pos = 0; fields.NextFieldAt(pos, -1) != 0; ++pos) {
            FieldResultReport report;
            // The update must come before the text is read, or the result could still be the old
            // one. Its return value is dropped because the tests compare the text itself.
            static_cast<void>(fields.UpdateFieldResult(pos, report));
            std::array<char16_t, 64> text{};
            const int32_t n = fields.GetParamText(pos, 0, text.data(), 64, nullptr);
            results.emplace_back(text.data(), static_cast<size_t>(n));
        }
        return results;
    }

    LinkFieldDocument doc;
};

TEST_F(NumberingTest, SectionsRestartUnderEachChapter) {
    // Level 0 is the parent of level 1, so the second chapter sets the section count back and the
    // last section is 1 again, not 3.
    for (const int16_t level : {0, 1, 1, 0, 1}) AddNumbering(level);
    doc.Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::u16string>{u"第１章", u"第１節", u"第２節", u"第２章", u"第１節"}));
}

TEST_F(NumberingTest, UnrelatedLevelsAndOutOfRangeFixedNumbersDoNotInterrupt) {
    // A section with no chapter before it still counts from 1.
    AddNumbering(1);
    AddNumbering(6);          // a table between two sections
    AddNumbering(1, 1000);    // not fixed: numbered normally
    // A fixed number also moves the count on: the section after this 7 becomes 8, not 3.
    AddNumbering(1, 7);
    AddNumbering(1);
    doc.Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::u16string>{u"第１節", u"表１", u"第２節", u"第７節", u"第８節"}));
}

TEST_F(NumberingTest, ALevelReferenceShowsTheNumberOfTheLevelBefore) {
    // No level 3 number precedes this one, so the reference part shows two equal signs while its
    // own number is still 1.
    AddNumbering(4);
    AddNumbering(3);
    AddNumbering(4);
    AddNumbering(4);
    // Level 3 is the parent of level 4, so the next level 4 number changes in both parts, from １－２
    // to ２－１.
    AddNumbering(3);
    AddNumbering(4);
    doc.Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::u16string>{u"==－１", u"１", u"１－１", u"１－２", u"２", u"２－１"}));
}

TEST_F(NumberingTest, AnInsertAtTheStartRenumbersTheRest) {
    AddNumbering(0);
    AddNumbering(0);
    // Numbers the two existing chapters first, so that the second refresh has to change results
    // already in place.
    doc.Refresh();
    const int16_t id = Settings().AllocLinkId();
    ASSERT_EQ(Settings().CreateLink(0, -1, id), 1);
    // The last argument puts the field at the start of the text, although its link was created
    // last.
    doc.Field(CNumberingSettings::kNumberingKind, id, 0);
    doc.Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::u16string>{u"第１章", u"第２章", u"第３章"}));
    // The chain follows the text and not the order of creation: the newest link is now its head.
    EXPECT_EQ(Settings().GetFirst(), id);
}

TEST_F(NumberingTest, AReferenceShowsItsTargetAndEqualSignsOnceItGoes) {
    const int16_t target = AddNumbering(0);
    // References draw their ids from a separate call, and the target is passed as the id of a
    // numbering link.
    const int16_t reference = Settings().AllocReferenceId();
    ASSERT_EQ(Settings().CreateReference(reference, target), 1);
    doc.Text(u" see ");
    doc.Field(CNumberingSettings::kReferenceKind, reference);
    doc.Refresh();
    EXPECT_EQ(doc.Results(CNumberingSettings::kReferenceKind), std::vector<std::u16string>{u"第１章"});

    int32_t pos = 0;
    // The search starts at 0 and stops at the target, which was added before the reference.
    ASSERT_EQ(doc.fields.NextFieldAt(pos, -1), 1);
    EXPECT_GT(doc.fields.RemoveField(pos), 0);
    doc.Refresh();
    // one "=" per code-page-932 byte of 第１章
    EXPECT_EQ(doc.Results(CNumberingSettings::kReferenceKind), std::vector<std::u16string>{u"======"});
    // Removing the field also removed its link. The reference field stays in the text, with its
    // result now six equal signs for three double-byte characters.
    EXPECT_EQ(Settings().GetCount(), 0);
}

TEST_F(NumberingTest, LayoutBoxNumberingRestartsAndIgnoresTheBody) {
    AddNumbering(0);
    AddNumbering(0);
    doc.Refresh();
    // A store of its own has its own sequence, so the two chapters in the body do not push the
    // box's first one to 3.
    CTextStore& box = doc.document.NewStore();
    // A fatal failure inside the helper leaves only the helper, so this wrapper is needed to stop
    // the test as well.
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(AddBoxNumbering(box));
    EXPECT_EQ(BoxNumbers(box), (std::vector<std::u16string>{u"第１章", u"第２章"}));
}

// A box text appended to another's (two layout boxes linked): its links follow the other text's,
// although they were chained before them, and number on from them.
TEST_F(NumberingTest, AMergedBoxTextNumbersOnFromTheTextItJoins) {
    CTextStore& first = doc.document.NewStore();
    CTextStore& second = doc.document.NewStore();
    // Fills the second text before the first, so the links are chained in the opposite order to
    // the one the merged text needs.
    for (CTextStore* box : {&second, &second, &first}) ASSERT_NO_FATAL_FAILURE(AddBoxNumbering(*box));
    EXPECT_EQ(BoxNumbers(second), (std::vector<std::u16string>{u"第１章", u"第２章"}));
    EXPECT_EQ(BoxNumbers(first), std::vector<std::u16string>{u"第１章"});

    // Must be taken before the append, while the count still describes the first text alone. It
    // marks where the joined text begins.
    const int32_t offset = first.GetCount() - 1;
    ASSERT_TRUE(first.AppendStore(second));
    // AppendStore joins the texts, and this call then brings the links over. The first text's
    // chapter stays 1 and the two joined ones become 2 and 3.
    ASSERT_EQ(Settings().MergeStore(first.GetId(), second.GetId(), offset), 1);
    EXPECT_EQ(BoxNumbers(first), (std::vector<std::u16string>{u"第１章", u"第２章", u"第３章"}));
}

TEST_F(NumberingTest, ParentCyclesAreRefused) {
    // The 0 here is a level index, the built-in parent of level 1, and not a failure code.
    EXPECT_EQ(Settings().GetParent(1), 0);
    EXPECT_EQ(Settings().SetParent(0, 1), 0);  // 1's parent is 0
    // A level cannot be its own parent, the shortest possible circle.
    EXPECT_EQ(Settings().SetParent(2, 2), 0);
    EXPECT_EQ(Settings().SetParent(3, 0), 1);
    EXPECT_EQ(Settings().GetParent(3), 0);
    // Levels run from 0 to 13, so 14 is refused with the same 0 as a circle.
    EXPECT_EQ(Settings().SetParent(14, 0), 0);
}

TEST_F(NumberingTest, TheSettingsRecordIsWrittenOnlyWhenNeededAndRoundTrips) {
    std::vector<uint8_t> record;
    // With the built-in levels unchanged the save succeeds but leaves the record empty, so an
    // empty record is no sign of failure.
    ASSERT_EQ(Settings().SaveSettings(record), 1);
    EXPECT_TRUE(record.empty());
    ASSERT_EQ(Settings().SetFormatText(0, u"Chapter %I"), 1);
    ASSERT_EQ(Settings().SetParent(5, 4), 1);
    ASSERT_EQ(Settings().SaveSettings(record), 1);
    ASSERT_FALSE(record.empty());

    LinkFieldDocument other;
    CNumberingSettings& loaded = *other.document.Model().GetNumberingSettings(0);
    ASSERT_EQ(loaded.LoadSettings(record, 3), 1);
    std::u16string text;
    ASSERT_EQ(loaded.GetFormatText(0, text), 1);
    EXPECT_EQ(text, u"Chapter %I");
    EXPECT_EQ(loaded.GetParent(5), 4);

    // A record whose parents run in a circle, or cut short, falls back to the built-in levels.
    std::vector<uint8_t> cut(record.begin(), record.begin() + 40);
    // Damaged data still returns 1. The table held "Chapter %I" from the load before, so the
    // built-in text below shows that the levels were really reset and not just left alone.
    ASSERT_EQ(loaded.LoadSettings(cut, 3), 1);
    ASSERT_EQ(loaded.GetFormatText(0, text), 1);
    EXPECT_EQ(text, u"第%１章");
}

TEST_F(NumberingTest, UnknownFormatKindsInTheRecordReadAsLiteral) {
    ASSERT_EQ(Settings().SetFormatText(0, u"Chapter %I"), 1);
    std::vector<uint8_t> sound;
    ASSERT_EQ(Settings().SaveSettings(sound), 1);
    std::vector<uint8_t> record = sound;
    // The kinds of level 0 follow the level index.
    constexpr uint16_t kKindsItem = 2;
    ASSERT_TRUE(link_test::MakeLiteralKindsUnknown(record, kKindsItem, 2));
    // Without this check the test would pass even if the helper had changed nothing.
    ASSERT_NE(record, sound);

    LinkFieldDocument other;
    CNumberingSettings& loaded = *other.document.Model().GetNumberingSettings(0);
    ASSERT_EQ(loaded.LoadSettings(record, 3), 1);
    std::u16string text;
    ASSERT_EQ(loaded.GetFormatText(0, text), 1);
    EXPECT_EQ(text, u"Chapter %I");
    std::vector<uint8_t> saved;
    // Saving again must give the original bytes, which shows that the unknown kinds were turned
    // into literals on loading and not carried along.
    ASSERT_EQ(loaded.SaveSettings(saved), 1);
    EXPECT_EQ(saved, sound) << "the unknown kinds are saved as literal";
}

TEST_F(NumberingTest, TheLinkStreamWritesWordTwentyFourAndRoundTrips) {
    AddNumbering(0);
    AddNumbering(1, 5);
    doc.Refresh();
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(Settings().SaveLinks(storage.Get()), 1);
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(plat::Succeeded(
        OpenStorageStream(storage.Get(), "NumberingLink", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out())));
    // Larger than the stream can be here, so one read takes it whole, and the resize below trims
    // the buffer to the bytes received.
    std::vector<uint8_t> bytes(4096);
    uint32_t read = 0;
    ASSERT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    EXPECT_EQ(plat::LoadBig<uint16_t>(bytes.data()), 1);
    EXPECT_EQ(plat::LoadBig<uint16_t>(bytes.data() + 2), 2);
    EXPECT_EQ(plat::LoadBig<uint16_t>(bytes.data() + 8), 2);   // count
    EXPECT_EQ(plat::LoadBig<uint16_t>(bytes.data() + 12), 24);  // the record word
    // A 10-byte header, two records of 30 bytes and 4 closing bytes make 74.
    ASSERT_EQ(bytes.size(), 10u + 2 * 30 + 4);

    LinkFieldDocument other;
    CNumberingSettings& loaded = *other.document.Model().GetNumberingSettings(0);
    ASSERT_EQ(loaded.LoadLinkBytes(bytes), 1);
    EXPECT_EQ(loaded.GetCount(), 2);
    NumberingLink second;
    // The second link has id 1, and its prev of 0 shows that the chain order came through the
    // stream as well.
    ASSERT_EQ(loaded.ReadLink(1, second), 1);
    EXPECT_EQ(second.fixed, 1);
    EXPECT_EQ(second.fixedNumber, 5);
    EXPECT_EQ(second.prev, 0);
    // The cuts fall in three places: 6 is inside the header, 20 inside the first record, and 74 -
    // 10 = 64 inside the second, which spans bytes 40 to 69.
    for (size_t cut : {size_t{6}, size_t{20}, bytes.size() - 10}) {
        std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(loaded.LoadLinkBytes(shorter), engine_result::kBadData) << cut;
    }
    std::vector<uint8_t> badLevel = bytes;
    // The level word sits 14 bytes into the record after the 10-byte header, and the extra 1 picks
    // its low byte. 20 lies above the highest level, 13.
    badLevel[10 + 14 + 1] = 20;  // the first record's level
    EXPECT_EQ(loaded.LoadLinkBytes(badLevel), engine_result::kBadData);
}

// A copy writes only the marked numberings and references, in chain order; a paste reads them
// and every numbering adopted gets a new, unchained link with its level and fixed number.
TEST_F(NumberingTest, MarkedLinksTravelAndAreAdoptedUnderNewIds) {
    AddNumbering(0);
    const int16_t section = AddNumbering(1, 5);
    const int16_t chapter = AddNumbering(0);
    const int16_t reference = Settings().AllocReferenceId();
    ASSERT_EQ(Settings().CreateReference(reference, section), 1);
    doc.Refresh();
    // Clears the marks first, so that only those set below reach the storage.
    Settings().ResetMarks();
    // Marked in the reverse of their order in the text, so that the check on chain order further
    // down means something.
    Settings().MarkLink(chapter);
    Settings().MarkLink(section);
    Settings().MarkLink(40);  // no such link: not marked
    Settings().MarkReference(reference);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(Settings().SaveMarkedLinks(storage.Get()), 1);
    // Opens a stream by name and reads it whole. It returns a value, so it can use only non-fatal
    // checks.
    const auto bytesOf = [&](const char* name) {
        plat::ComPtr<plat::IStream> stream;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(plat::Succeeded(
            OpenStorageStream(storage.Get(), name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out())));
        EXPECT_EQ(ReadWholeLinkStream(stream.Get(), bytes), 1);
        return bytes;
    };
    std::vector<NumberingLink> links;
    ASSERT_EQ(CNumberingSettings::ReadPastedLinks(bytesOf("NumberingLink"), links), 1);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].id, section);  // chain order
    EXPECT_EQ(links[1].id, chapter);
    std::vector<NumberingReference> references;
    ASSERT_EQ(CNumberingSettings::ReadPastedReferences(bytesOf("NumberingReferenceLink"), references), 1);
    ASSERT_EQ(references.size(), 1u);
    // The target is still the id from the source document. Whoever pastes has to replace it with
    // the id the numbering received on adoption.
    EXPECT_EQ(references[0].target, section);
    // The marks went with the save.
    plat::ComPtr<plat::IStorage> second;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(second.Out())));
    // With no marks left the save still returns 1 but creates no stream, so a reader must accept a
    // missing NumberingLink.
    ASSERT_EQ(Settings().SaveMarkedLinks(second.Get()), 1);
    plat::ComPtr<plat::IStream> none;
    EXPECT_FALSE(plat::Succeeded(OpenStorageStream(second.Get(), "NumberingLink",
                                                   plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, none.Out())));

    LinkFieldDocument other;
    CNumberingSettings& target = *other.document.Model().GetNumberingSettings(0);
    // The new id belongs to the receiving document and is the one to use from here on, not
    // links[0].id.
    const int16_t adopted = target.AdoptPastedLink(links[0], {0, 0});
    ASSERT_GE(adopted, 0);
    NumberingLink link;
    ASSERT_EQ(target.ReadLink(adopted, link), 1);
    EXPECT_EQ(link.level, 1);
    EXPECT_EQ(link.fixed, 1);
    EXPECT_EQ(link.fixedNumber, 5);
    // The adopted link has no place in the text yet, and -1 stands for that. It counts towards
    // GetCount all the same.
    EXPECT_EQ(link.position, -1);
    EXPECT_EQ(target.GetCount(), 1);
    // Takes the adopted numbering's new id, so numberings have to be adopted before the references
    // that point to them.
    const int16_t pastedReference = target.AdoptPastedReference(adopted);
    ASSERT_GE(pastedReference, 0);
    EXPECT_EQ(target.AdoptPastedReference(30), -1);  // no such numbering
    // The refused adoption above left no half-made reference behind, so the count is still 1.
    EXPECT_EQ(target.GetReferenceCount(), 1);

    std::vector<uint8_t> bytes = bytesOf("NumberingLink");
    bytes[10 + 14 + 1] = 20;  // a level out of range
    // links still holds two entries from the earlier read. A failed read empties the list, so a
    // caller never sees old or partial links.
    EXPECT_EQ(CNumberingSettings::ReadPastedLinks(bytes, links), engine_result::kBadData);
    EXPECT_TRUE(links.empty());
    // Four bytes are too few for a complete stream, and the references list is emptied in the same
    // way.
    EXPECT_EQ(CNumberingSettings::ReadPastedReferences(std::vector<uint8_t>{0, 1, 0, 1}, references),
              engine_result::kBadData);
    EXPECT_TRUE(references.empty());
}

}  // namespace
}  // namespace vlk
