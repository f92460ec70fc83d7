/*
 * Exercises CFontTable, which gives each requested face and style an int16_t id and keeps the
 * description as asked for beside a normalized one. Requests enter by description, by name or
 * under a chosen id, and the tests read them back by id as keys, descriptions and font records.
 * Later tests go from one id to another through bold and italic variants, and to default faces
 * when the table holds no suitable one. Many expectations rest on the fonts the active font
 * service knows, so the last default-face test puts a one-face catalog in its place.
 */
#include "control/styles/font_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/text/code_page_932.h"
#include "platform/text/font_catalog_service.h"
#include "platform/util/byte_order.h"
#include "tests/control/styles/font_table_fixture.h"

namespace vlk::font_test {
namespace {

// Starts from a zeroed record, so two results compare equal only through what StoreFontRecord
// wrote and not through leftover contents.
FontRecord RecordOf(const CFontDescription& description) {
    FontRecord record{};
    StoreFontRecord(description, record);
    return record;
}

// A name as a field of code page 932 bytes, two to a unit, low byte first.
void SetCp932Field(char16_t (&field)[plat::kFontNameUnits], std::u16string_view name) {
    const std::string bytes = plat::Utf16ToCp932(name).value();
    // The zero fill ends short names and blanks the rest of the field. The min() on the next line
    // cuts a longer name at the field's size, so the copy cannot run past the array.
    std::array<uint8_t, 2 * plat::kFontNameUnits> image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    plat::LoadInts<plat::ByteOrder::kLittle>(image.data(), std::span<char16_t>(field));
}

TEST_F(FontTableTest, RecordsOfIdsOutsideTheTableAreTheDefaults) {
    const int16_t mincho = Add(u"IPAMincho");
    const FontRecord defaultA = RecordOf(DefaultFontDescription(plat::DefaultFont::kA));
    const FontRecord defaultB = RecordOf(DefaultFontDescription(plat::DefaultFont::kB));
    // Without this difference the checks below could not tell which of the two defaults was
    // returned.
    ASSERT_NE(defaultA, defaultB);

    FontRecord record{};
    table.GetFontRecord(static_cast<uint16_t>(CFontTable::kDefaultAId), record);
    EXPECT_EQ(record, defaultA);
    // The record still holds default A when the loop begins, so each call has to overwrite it. Id
    // 7 lies past the single font added, and the negative ids become large values in the uint16_t
    // parameter, -1 being 65535.
    for (const int16_t id : {int16_t{-1}, int16_t{-2}, int16_t{7}}) {
        table.GetFontRecord(static_cast<uint16_t>(id), record);
        EXPECT_EQ(record, defaultB) << id;
    }
    table.GetFontRecord(static_cast<uint16_t>(mincho), record);
    EXPECT_EQ(record, RecordOf(table.GetEntry(mincho)->Normalized));
    EXPECT_EQ(table.GetFontRecordRef(mincho).FaceName(), u"IPAMincho");
}

TEST_F(FontTableTest, SameFaceAndStyleGiveOneIdAndAnEmptyStyleIsStandard) {
    // The description is passed by reference and changed: the empty style name is filled in with
    // 標準. That is why a later request naming 標準 outright meets the same key and gets the same id.
    CFontDescription unnamed = RequestedFont(u"IPAMincho");
    int16_t first = CFontTable::kNoFont;
    ASSERT_TRUE(table.FindOrAddFont(first, unnamed));
    EXPECT_EQ(unnamed.StyleName(), u"標準");
    EXPECT_EQ(Add(u"IPAMincho", u"標準"), first);
    EXPECT_NE(Add(u"IPAGothic"), first);
    EXPECT_EQ(table.GetCount(), 2u);

    int16_t found = CFontTable::kNoFont;
    // A key is the face name, a comma and the style name. FindByKey and GetFontKey are inverse to
    // each other for a font in the table.
    EXPECT_TRUE(table.FindByKey(u"IPAMincho,標準", found));
    EXPECT_EQ(found, first);
    CWString text;
    EXPECT_TRUE(table.GetFontKey(first, text));
    EXPECT_EQ(text.View(), u"IPAMincho,標準");
    EXPECT_TRUE(table.GetFaceName(first, text));
    EXPECT_EQ(text.View(), u"IPAMincho");
    EXPECT_TRUE(table.GetStyleName(first, text));
    EXPECT_EQ(text.View(), u"標準");
    EXPECT_TRUE(table.IsJapaneseFont(first));
    EXPECT_FALSE(table.IsRomanFont(first));
}

TEST_F(FontTableTest, LookupsOfIdsOutsideTheTableFail) {
    Add(u"IPAMincho");
    // The text starts non-empty to show that a failed GetFontKey empties its output instead of
    // leaving the old value behind.
    CWString text(u"left over");
    CFontDescription description;
    int16_t id = 3;
    // One font is present and takes id 0, so 1 is the first id past the end and -1 lies below the
    // range.
    for (const int16_t missing : {int16_t{1}, int16_t{-1}}) {
        EXPECT_EQ(table.GetEntry(missing), nullptr);
        EXPECT_FALSE(table.GetDescription(missing, description));
        EXPECT_EQ(table.GetDescriptionKind(missing, description), 0);
        EXPECT_FALSE(table.GetFontKey(missing, text));
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_FALSE(table.GetStyleName(missing, text));
        EXPECT_FALSE(table.GetRecordKey(missing, text));
        EXPECT_FALSE(table.IsJapaneseFont(missing));
        EXPECT_EQ(table.GetStyleSimulation(missing), CFontTable::kNoSimulation);
    }
    // IPAGothic was never added to this table, and a look-up by name does not add it. The failure
    // replaces the starting id 3 with kNoFont.
    EXPECT_FALSE(table.GetFontByName(u"IPAGothic,標準", id, description));
    EXPECT_EQ(id, CFontTable::kNoFont);
}

TEST_F(FontTableTest, AliasNamesKeepTheirKeyAndGiveTheFacesRecord) {
    // An alias is another name of an installed face. The font key keeps the name that was asked
    // for, while the record key and the effective description carry the face's own name, so
    // documents and drawing can each use the one they need.
    const int16_t id = Add(u"IPA明朝");
    CWString text;
    ASSERT_TRUE(table.GetFontKey(id, text));
    EXPECT_EQ(text.View(), u"IPA明朝,標準");
    ASSERT_TRUE(table.GetRecordKey(id, text));
    EXPECT_EQ(text.View(), u"IPAMincho,標準");
    CFontDescription description;
    EXPECT_EQ(table.GetDescriptionKind(id, description), 1);
    EXPECT_EQ(description.FaceName(), u"IPAMincho");
}

TEST_F(FontTableTest, UnknownFacesAreKeptAsGivenAndCounted) {
    const int16_t unknownA = Add(u"No Such Face");
    const int16_t unknownB = Add(u"Other Missing Face");
    Add(u"IPAGothic");
    // The two missing faces are counted and IPAGothic is not, because it could be matched to an
    // installed face.
    EXPECT_EQ(table.CountUnnormalizedFonts(), 2);
    CFontDescription description;
    // The kind tells three cases apart in these tests: 1 for a matched face, -1 for a face that is
    // in the table but unknown to the service, and 0 for an id without an entry.
    EXPECT_EQ(table.GetDescriptionKind(unknownA, description), -1);
    EXPECT_EQ(description.FaceName(), u"No Such Face");
    FontRecord recordA{};
    FontRecord recordB{};
    table.GetFontRecord(static_cast<uint16_t>(unknownA), recordA);
    table.GetFontRecord(static_cast<uint16_t>(unknownB), recordB);
    // Each unknown face keeps its own name in its record, so the two are not merged into one
    // default record.
    EXPECT_NE(recordA, recordB);
}

TEST_F(FontTableTest, DescriptionsAskingToBeKeptStayAsGiven) {
    CFontDescription given = RequestedFont(u"IPAGothic", u"Custom", 555);
    given.flags = 0x00100000;
    given.height = -21;
    // Copied before the call because FindOrAddFont may write to its argument, as it does with an
    // empty style name. The comparison below needs the values as they were requested.
    CFontDescription asGiven = given;
    int16_t id = CFontTable::kNoFont;
    ASSERT_TRUE(table.FindOrAddFont(id, given));
    CFontDescription effective;
    ASSERT_EQ(table.GetDescriptionKind(id, effective), 1);
    // With this flag set, the effective description is the request itself, down to style, weight
    // and height. The normalized description is still worked out and kept in the entry, with a
    // style other than "Custom".
    EXPECT_EQ(effective, asGiven);
    EXPECT_EQ(table.GetEntry(id)->Normalized.FaceName(), u"IPAGothic");
    EXPECT_NE(table.GetEntry(id)->Normalized.StyleName(), u"Custom");
}

TEST_F(FontTableTest, CodePageNamesAreConvertedOnce) {
    CFontDescription converted;
    SetCp932Field(converted.faceName, u"IPA明朝");
    SetCp932Field(converted.styleName, u"");
    // An orientation of 1 makes FindOrAddFont read both name fields as code page 932 bytes. It
    // writes the decoded names back and sets the orientation to 0, so that a second pass does not
    // decode text that is already UTF-16.
    converted.orientation = 1;
    int16_t id = CFontTable::kNoFont;
    ASSERT_TRUE(table.FindOrAddFont(id, converted));
    EXPECT_EQ(converted.orientation, 0);
    EXPECT_EQ(converted.FaceName(), u"IPA明朝");
    EXPECT_EQ(converted.StyleName(), u"標準");

    CFontDescription again = converted;
    int16_t againId = CFontTable::kNoFont;
    ASSERT_TRUE(table.FindOrAddFont(againId, again));
    EXPECT_EQ(againId, id);
    // The second call gets the converted description with orientation 0, leaves it unchanged and
    // finds the first entry, so the count stays at one.
    EXPECT_EQ(again, converted);
    EXPECT_EQ(table.GetCount(), 1u);
}

TEST_F(FontTableTest, AddingUnderGivenIdsRefusesTakenAndInvalidIds) {
    const CFontDescription mincho = RequestedFont(u"IPAMincho");
    // An id may be chosen freely as long as it is not negative or taken. Id 9 is accepted in an
    // empty table, which leaves ids 0 to 8 free for the additions below.
    EXPECT_TRUE(table.AddEntryWithId(9, mincho));
    EXPECT_FALSE(table.AddEntryWithId(9, RequestedFont(u"IPAGothic")));
    EXPECT_FALSE(table.AddEntryWithId(-3, RequestedFont(u"IPAGothic")));
    EXPECT_EQ(table.GetCount(), 1u);
    // New fonts take the lowest free id.
    EXPECT_EQ(Add(u"IPAGothic"), 0);
    EXPECT_EQ(Add(u"IPAPGothic"), 1);
}

TEST_F(FontTableTest, ByNameAddsUnderTheServicesKey) {
    int16_t id = CFontTable::kNoFont;
    // The service translates the English style name, so "Bold" and 太字 lead to one entry and one
    // id. The stored key uses the Japanese form.
    ASSERT_EQ(table.FindOrAddByName(id, u"DejaVu Serif,Bold"), 1);
    CWString key;
    ASSERT_TRUE(table.GetFontKey(id, key));
    EXPECT_EQ(key.View(), u"DejaVu Serif,太字");
    int16_t again = CFontTable::kNoFont;
    EXPECT_EQ(table.FindOrAddByName(again, u"DejaVu Serif,太字"), 1);
    EXPECT_EQ(again, id);
    // Unlike FindOrAddFont, adding by name does not keep an unknown face: it returns 0 and
    // replaces the id left from the call above with kNoFont.
    EXPECT_EQ(table.FindOrAddByName(again, u"No Such Face,標準"), 0);
    EXPECT_EQ(again, CFontTable::kNoFont);
}

TEST_F(FontTableTest, StyledVariantsAreFoundOnceAndRemembered) {
    const int16_t regular = Add(u"DejaVu Serif");
    int16_t bold = CFontTable::kNoFont;
    // The two numbers ask for bold and italic in that order: 1 turns the emphasis on, 0 turns it
    // off and -1 leaves it open.
    ASSERT_TRUE(table.ResolveStyledFont(regular, 1, -1, bold));
    ASSERT_NE(bold, regular);
    CWString key;
    ASSERT_TRUE(table.GetFontKey(bold, key));
    EXPECT_EQ(key.View(), u"DejaVu Serif,太字");
    // The answer is stored in the regular font's own entry, in slot 1 for bold. The repeated call
    // below must give the same id without adding a font.
    EXPECT_EQ(table.GetEntry(regular)->VariantIds[1], bold);
    EXPECT_EQ(table.GetStyleSimulation(bold), CFontTable::kSimulatedBold);
    EXPECT_EQ(table.GetStyleSimulation(regular), CFontTable::kNoSimulation);

    const uint32_t count = table.GetCount();
    int16_t again = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(regular, 1, -1, again));
    EXPECT_EQ(again, bold);
    EXPECT_EQ(table.GetCount(), count);

    // Taking the emphasis away finds the regular font again.
    int16_t back = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(bold, 0, -1, back));
    EXPECT_EQ(back, regular);

    int16_t boldItalic = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(regular, 1, 1, boldItalic));
    // The simulation value is a set of bits, so a bold italic font carries both.
    EXPECT_EQ(table.GetStyleSimulation(boldItalic), CFontTable::kSimulatedBold | CFontTable::kSimulatedItalic);
}

TEST_F(FontTableTest, ResolvingTheFontsOwnEmphasisGivesItself) {
    // IPAMincho has no bold style: at weight 700 it is drawn emboldened.
    const int16_t simulatedBold = Add(u"IPAMincho", {}, plat::kBoldWeight);
    EXPECT_EQ(table.GetStyleSimulation(simulatedBold), CFontTable::kSimulatedBold);
    int16_t out = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(simulatedBold, 1, -1, out));
    EXPECT_EQ(out, simulatedBold);
    // A font that already has the emphasis asked for is its own variant, and its slot 1 refers
    // back to itself.
    EXPECT_EQ(table.GetEntry(simulatedBold)->VariantIds[1], simulatedBold);

    // Neither emphasis asked: the id is given back without a look-up.
    out = CFontTable::kNoFont;
    // Id 40 has no entry, so success here shows that the table is not consulted. The same id fails
    // below once bold is asked for.
    EXPECT_TRUE(table.ResolveStyledFont(40, -1, -1, out));
    EXPECT_EQ(out, 40);

    // A value other than kNoFont shows that a failed call leaves the output as it was, unlike the
    // look-ups by name, which reset it.
    out = 5;
    EXPECT_FALSE(table.ResolveStyledFont(-2, 1, -1, out));
    EXPECT_EQ(out, 5);
    EXPECT_FALSE(table.ResolveStyledFont(40, 1, -1, out));
    const int16_t unknown = Add(u"No Such Face");
    EXPECT_FALSE(table.ResolveStyledFont(unknown, 1, -1, out));
}

TEST_F(FontTableTest, DefaultFacesPreferTheTableThenTheWellKnownFace) {
    int16_t id = CFontTable::kNoFont;
    // No font has been added yet, so the well-known face is put into the table and its new id
    // returned.
    ASSERT_NE(table.GetDefaultJapaneseFont(id), 0);
    CWString key;
    ASSERT_TRUE(table.GetFontKey(id, key));
    EXPECT_EQ(key.View(), u"ＭＳ 明朝,標準");
    EXPECT_TRUE(table.IsJapaneseFont(id));

    // The table now holds a Japanese font, but it does not count as a Roman one, so Times New
    // Roman is added as well.
    ASSERT_NE(table.GetDefaultRomanFont(id), 0);
    ASSERT_TRUE(table.GetFontKey(id, key));
    EXPECT_EQ(key.View(), u"Times New Roman,標準");
    EXPECT_TRUE(table.IsRomanFont(id));

    CFontTable other(nullptr);
    const int16_t gothic = AddTo(other, u"IPAGothic");
    AddTo(other, u"DejaVu Sans");
    // A Japanese font already in the table wins over the well-known face, and the unchanged count
    // shows that nothing was added.
    ASSERT_NE(other.GetDefaultJapaneseFont(id), 0);
    EXPECT_EQ(id, gothic);
    EXPECT_EQ(other.GetCount(), 2u);
}

TEST_F(FontTableTest, DefaultFacesFallBackToTheInstalledFaces) {
    plat::FontFace face;
    face.names = {u"Only Gothic"};
    face.classBits = plat::font_class::kJapanese;
    // Every role is left without a name, so the catalog can offer its single face only by its
    // class bits.
    std::array<std::u16string, plat::kFontRoleCount> noRoles;
    plat::CatalogFontService catalog{plat::FontCatalog({face}, noRoles)};
    // Declared after the catalog it refers to, so it is destroyed first and the catalog outlives
    // its use.
    const plat::ScopedFontService onlyOneFace(catalog);

    int16_t id = CFontTable::kNoFont;
    ASSERT_NE(table.GetDefaultJapaneseFont(id), 0);
    CWString key;
    ASSERT_TRUE(table.GetFontKey(id, key));
    EXPECT_EQ(key.View(), u"Only Gothic,標準");
    EXPECT_TRUE(table.IsJapaneseFont(id));

    // The only installed face is marked Japanese, so there is nothing to fall back to for Roman
    // text. The id of the Japanese font from above is overwritten with kNoFont.
    EXPECT_EQ(table.GetDefaultRomanFont(id), 0);
    EXPECT_EQ(id, CFontTable::kNoFont);
}

TEST_F(FontTableTest, ExternalCharacterFontsAreNamedByTheirFiles) {
    CFontDescription font;
    ASSERT_TRUE(table.GetExtCharFont(font));
    EXPECT_EQ(font.FaceName(), u"QFGAIJ");
    ASSERT_TRUE(table.GetExtCharFont2(font));
    EXPECT_EQ(font.FaceName(), u"QFHGAIJ");

    // The first font now points to the file of the second, and its face name changes with the
    // path. A path to a file that cannot be found makes the call fail.
    table.SetExtCharFontPath(u"C:\\Fonts\\QFHGAIJ.TTE");
    ASSERT_TRUE(table.GetExtCharFont(font));
    EXPECT_EQ(font.FaceName(), u"QFHGAIJ");
    table.SetExtCharFontPath2(u"D:\\gaiji\\missing.tte");
    EXPECT_FALSE(table.GetExtCharFont2(font));

    table.Clear();
    EXPECT_TRUE(table.GetExtCharFontPath().IsEmpty());
    EXPECT_TRUE(table.GetExtCharFontPath2().IsEmpty());
}

}  // namespace
}  // namespace vlk::font_test
