/*
 * Checks text measurement through FreeType: character widths, line metrics, the full-width and
 * proportional tests, and which font opens when the wanted one can't. Widths and metrics come in
 * 1024ths of the em, so a full cell is 1024 and a half cell 512. The first fixture measures the
 * IPA fonts that fontconfig finds; a derived one puts damaged files in a catalogue beside
 * IPAMincho. Two small sample fonts, opened without a fixture, give exact widths that don't depend
 * on the machine's fonts.
 */
#include "platform/text/measuring_freetype_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/text/font_catalog_service.h"
#include "tests/support/temp_folder.h"

namespace plat {
namespace {

FontDescription Face(std::u16string_view name) {
    FontDescription description;
    description.SetFaceName(name);
    description.weight = kRegularWeight;
    return description;
}

// The file of an IPA face on this machine; "" when fontconfig finds none.
std::string IpaFile(std::u16string_view face) {
    FontFileLocation file;
    return MachineFontService().FindFontFile(Face(face), file) ? file.path : std::string{};
}

class FreeTypeMeasuringServiceTest : public ::testing::Test {
protected:
    // Runs before each test body, in DamagedFontTest too, and a skip here keeps the body from
    // running. One missing face of the four is enough, even for a test that doesn't use it.
    void SetUp() override {
        for (const std::u16string_view face : {u"IPAGothic", u"IPAPGothic", u"IPAMincho", u"IPAPMincho"}) {
            if (IpaFile(face).empty()) GTEST_SKIP() << "fontconfig finds no IPA font (Debian package fonts-ipafont)";
        }
    }

    // ASSERT can't be used in a function that returns a value, so a failed open is only recorded
    // and the pointer may come back null; callers assert it before use. A substituted font counts
    // as a failure here.
    std::unique_ptr<MeasuringFont> Open(std::u16string_view face, TextDirection direction = TextDirection::kHorizontal) {
        std::unique_ptr<MeasuringFont> font;
        EXPECT_EQ(measuring_.OpenFont(Face(face), 1024, direction, font), FontOpenResult::kOpened);
        return font;
    }

    FreeTypeMeasuringService measuring_{MachineFontService()};
};

TEST_F(FreeTypeMeasuringServiceTest, IpaFontsMeasureTheirKnownProportions) {
    const auto gothic = Open(u"IPAGothic");
    const auto mincho = Open(u"IPAMincho");
    const auto pgothic = Open(u"IPAPGothic");
    ASSERT_TRUE(gothic && mincho && pgothic);
    for (const char32_t kanji : {U'漢', U'字', U'あ', U'ア', U'、', U'　', U'Ａ'}) {
        EXPECT_EQ(gothic->CharWidth(kanji), 1024) << static_cast<uint32_t>(kanji);
        EXPECT_EQ(mincho->CharWidth(kanji), 1024) << static_cast<uint32_t>(kanji);
    }
    for (const char32_t latin : {U'A', U'i', U'M', U'0', U' ', U'ｱ'}) {
        EXPECT_EQ(gothic->CharWidth(latin), 512) << static_cast<uint32_t>(latin);
    }
    EXPECT_EQ(pgothic->CharWidth(U'漢'), 1024);
    for (const char32_t latin : {U'A', U'i', U'M', U'0'}) {
        EXPECT_LT(pgothic->CharWidth(latin), 1024) << static_cast<uint32_t>(latin);
        EXPECT_NE(pgothic->CharWidth(latin), 512) << static_cast<uint32_t>(latin);
    }
    EXPECT_LT(pgothic->CharWidth(U'i'), pgothic->CharWidth(U'A'));
    EXPECT_LT(pgothic->CharWidth(U'A'), pgothic->CharWidth(U'M'));
    EXPECT_LT(pgothic->CharWidth(U'あ'), 1024) << "proportional kana";

    const FontLineMetrics line = gothic->LineMetrics();
    EXPECT_GT(line.ascent, 850);
    EXPECT_GT(line.descent, 0);
    // A tolerance of 2 lets the sum run from 1022 to 1026, which leaves room for the two parts
    // being rounded separately.
    EXPECT_NEAR(line.ascent + line.descent, 1024, 2);
}

TEST_F(FreeTypeMeasuringServiceTest, VerticalAdvances) {
    const auto vertical = Open(u"IPAPGothic", TextDirection::kVertical);
    const auto horizontal = Open(u"IPAPGothic");
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_EQ(vertical->CharWidth(U'漢'), 1024);
    EXPECT_EQ(vertical->CharWidth(U'あ'), 1024) << "kana stand upright at the face's vertical advance";
    EXPECT_EQ(vertical->CharWidth(U'A'), horizontal->CharWidth(U'A')) << "Latin lies on its side";
    // In a column the line is centred on the em, so the ascent is 1024 / 2 = 512 whatever the
    // face's own ascender.
    EXPECT_EQ(vertical->LineMetrics().ascent, 512);
}

TEST_F(FreeTypeMeasuringServiceTest, FullWidthAndProportionalTests) {
    const auto gothic = Open(u"IPAGothic");
    const auto pgothic = Open(u"IPAPGothic");
    ASSERT_TRUE(gothic && pgothic);
    struct Case {
        char32_t code;
        bool fullWidth;
        bool proportionalInPGothic;
    };
    // The two questions are separate: あ and 、 fill a full cell in IPAGothic, yet are proportional
    // in IPAPGothic. 0xFFFF has no glyph and still gets definite answers, half-width and
    // proportional.
    const Case cases[] = {
        {U'漢', true, false}, {U'　', true, false}, {U'あ', true, true}, {U'、', true, true},
        {U'A', false, true},  {U'ｱ', false, true},  {0xFFFF, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.code));
        EXPECT_EQ(gothic->IsFullWidth(c.code), c.fullWidth);
        EXPECT_FALSE(gothic->IsProportional(c.code));
        EXPECT_EQ(pgothic->IsProportional(c.code), c.proportionalInPGothic);
    }
}

TEST_F(FreeTypeMeasuringServiceTest, MissingFontFallsBackAndBadInputIsHandled) {
    std::unique_ptr<MeasuringFont> font;
    ASSERT_EQ(measuring_.OpenFont(Face(u"No Such Face Anywhere"), 1024, TextDirection::kHorizontal, font),
              FontOpenResult::kSubstituted);
    EXPECT_EQ(font->Description().FaceName(), MachineFontService().DefaultDescription(DefaultFont::kB).FaceName());
    EXPECT_EQ(font->CharWidth(U'漢'), 1024);
    EXPECT_EQ(measuring_.OpenFont(Face(u"IPAGothic"), 0, TextDirection::kHorizontal, font), FontOpenResult::kBadSize);
    EXPECT_EQ(measuring_.OpenFont(Face(u"IPAGothic"), -12, TextDirection::kVertical, font), FontOpenResult::kBadSize);

    const auto gothic = Open(u"IPAGothic");
    ASSERT_TRUE(gothic);
    // 0xDC00 before 0xD800 is the wrong order for a pair, so each stands alone and takes the half
    // cell. 0xD842 0xDFB7 is a proper pair, 0x10000 + (0x42 << 10) + 0x3B7 = U+20BB7: its 1024
    // goes to the first unit and 0 to the second, so the units still add up to the text's width.
    // The brace list keeps the zero unit inside the string.
    const std::u16string odd = {0xFFFF, 0xDC00, 0xD800, 0x0000, 0xE000, 0xD842, 0xDFB7};
    std::vector<int32_t> widths(odd.size(), -1);
    ASSERT_TRUE(gothic->GetCharWidths(odd, widths));
    EXPECT_EQ(widths, (std::vector<int32_t>{512, 512, 512, 512, 1024, 1024, 0}))
        << "codes without a glyph measure their cell (user-defined characters are full-width)";
    EXPECT_EQ(gothic->CharWidth(0x10FFFF), 512);
    EXPECT_EQ(gothic->CharWidth(0xFFFFFFFF), 512);
}

TEST_F(FreeTypeMeasuringServiceTest, ThreadsMeasureOneFaceAlike) {
    const auto gothic = Open(u"IPAPMincho");
    ASSERT_TRUE(gothic);
    // Sized before the threads start, so the references they capture stay valid. Each thread
    // appends to its own vector, which leaves the font as the only object they share.
    std::vector<std::vector<int32_t>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&gothic, &result] {
            for (char32_t code = 0x3000; code < 0x3400; ++code) result.push_back(gothic->CharWidth(code));
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, results.front());
}

// Two small fonts of known measures (1000 units to the em): 'A' 600 wide, U+6F22 1000 wide,
// ascender 800, descender 100; one of them with vertical metrics (U+6F22 1100 high).
TEST(FreeTypeSmallFontTest, KnownMeasuresAndTheEmBoxWithoutVerticalMetrics) {
    FontFace horizontalOnly;
    horizontalOnly.names = {u"Horizontal Only"};
    horizontalOnly.pitchAndFamily = FacePitchAndFamily(false);
    horizontalOnly.styles = {{u"Regular", kRegularWeight, false, true, KELTO_FONT_SAMPLES "/horizontal-only.ttf", 0}};
    FontFace withVertical = horizontalOnly;
    withVertical.names = {u"With Vertical"};
    withVertical.styles.front().file = KELTO_FONT_SAMPLES "/with-vertical.ttf";
    const CatalogFontService fonts(FontCatalog({horizontalOnly, withVertical}, {u"Horizontal Only", u"", u"", u"", u"", u""}));
    FreeTypeMeasuringService measuring(fonts);

    struct Case {
        std::u16string_view face;
        TextDirection direction;
        // Font units scale by 1024 / 1000: the width 600 gives 614.4, kept as 614, and the height
        // 1100 gives 1126.4, kept as 1126. In the same way 800 and 100 become the line metrics 819
        // and 102.
        std::vector<int32_t> widths;  // of A, U+6F22, i and あ (the last two without glyphs)
        FontLineMetrics line;
    };
    // Only U+6F22 changes with vertical metrics: its advance in a column is the font's 1126, or
    // the em, 1024, where the font has none. A lies on its side and keeps 614 in both directions.
    const Case cases[] = {
        {u"Horizontal Only", TextDirection::kHorizontal, {614, 1024, 512, 1024}, {819, 102}},
        {u"Horizontal Only", TextDirection::kVertical, {614, 1024, 512, 1024}, {512, 512}},
        {u"With Vertical", TextDirection::kHorizontal, {614, 1024, 512, 1024}, {819, 102}},
        {u"With Vertical", TextDirection::kVertical, {614, 1126, 512, 1024}, {512, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face.begin(), c.face.end()) + (c.direction == TextDirection::kVertical ? " vertical" : ""));
        std::unique_ptr<MeasuringFont> font;
        // At size 10 the widths still come in 1024ths of the em: the size asked for doesn't scale
        // them.
        ASSERT_EQ(measuring.OpenFont(Face(c.face), 10, c.direction, font), FontOpenResult::kOpened);
        std::vector<int32_t> widths(4, -1);
        ASSERT_TRUE(font->GetCharWidths(u"A漢iあ", widths));
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(font->LineMetrics().ascent, c.line.ascent);
        EXPECT_EQ(font->LineMetrics().descent, c.line.descent);
        EXPECT_TRUE(font->IsProportional(U'A'));
        EXPECT_FALSE(font->IsProportional(U'漢'));
    }
}

// A catalogue of one face drawn by a given file, with IPAMincho (the machine's) as default B.
class DamagedFontTest : public FreeTypeMeasuringServiceTest {
protected:
    // With damagedDefault the same file also stands behind IPAMincho, so the fallback fails too.
    // Otherwise IPAMincho is drawn by the machine's file, which SetUp has made sure of.
    CatalogFontService Catalog(const std::string& damagedFile, bool damagedDefault = false) {
        FontFace damaged;
        damaged.names = {u"Damaged"};
        damaged.classBits = font_class::kJapanese;
        damaged.styles = {{u"Regular", kRegularWeight, false, true, damagedFile, 0}};
        FontFace mincho;
        mincho.names = {u"IPAMincho"};
        mincho.classBits = font_class::kJapanese;
        mincho.pitchAndFamily = FacePitchAndFamily(true);
        mincho.styles = {{u"Regular", kRegularWeight, false, true, damagedDefault ? damagedFile : IpaFile(u"IPAMincho"), 0}};
        return CatalogFontService(FontCatalog({damaged, mincho}, {u"IPAMincho", u"", u"", u"", u"", u""}));
    }

    std::string Write(const std::string& name, const std::vector<char>& bytes) {
        const std::string path = (folder_.Path() / name).string();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<char> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test_support::TempFolder folder_{"kelto-fonts"};
};

TEST_F(DamagedFontTest, UnreadableFilesFallBack) {
    const std::vector<char> good = Read(IpaFile(u"IPAGothic"));
    // Also covers the 12-byte copy below. Those bytes are the font's header alone: it announces
    // tables, but the directory that would list them is cut off.
    ASSERT_GT(good.size(), 4096u);
    const std::vector<std::string> files = {
        (folder_.Path() / "missing.ttf").string(),
        folder_.Path().string(),  // a folder
        Write("empty.ttf", {}),
        Write("garbage.ttf", std::vector<char>(4096, '\x5A')),
        Write("head.ttf", std::vector<char>(good.begin(), good.begin() + 12)),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const CatalogFontService fonts = Catalog(file);
        FreeTypeMeasuringService measuring(fonts);
        std::unique_ptr<MeasuringFont> font;
        ASSERT_EQ(measuring.OpenFont(Face(u"Damaged"), 1024, TextDirection::kHorizontal, font), FontOpenResult::kSubstituted);
        EXPECT_EQ(font->Description().FaceName(), u"IPAMincho");
        EXPECT_EQ(font->CharWidth(U'A'), 512);

        const CatalogFontService nothingGood = Catalog(file, true);
        FreeTypeMeasuringService noFallback(nothingGood);
        // The pointer still holds IPAMincho from the first open; clearing it makes the null check
        // below speak of the failed open alone.
        font.reset();
        EXPECT_EQ(noFallback.OpenFont(Face(u"Damaged"), 1024, TextDirection::kHorizontal, font), FontOpenResult::kNoFont);
        EXPECT_EQ(font, nullptr);
    }
}

// Big-endian 32-bit number at an offset of a font image.
uint32_t Load32(const std::vector<char>& bytes, size_t at) {
    uint32_t value = 0;
    // The cast matters where char is signed: 0xFF would otherwise widen to 0xFFFFFFFF and
    // overwrite the bytes already gathered. Bytes 00 01 02 03 give 0x00010203.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

void Store32(std::vector<char>& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST_F(DamagedFontTest, DamagedTablesNeverCrash) {
    const std::vector<char> good = Read(IpaFile(u"IPAGothic"));
    ASSERT_GT(good.size(), 4096u);
    // A TrueType file starts with a 12-byte header whose bytes 4 and 5 hold the table count, high
    // byte first; one 16-byte directory entry per table follows. The assertion below keeps the
    // entries read in the loop inside the file.
    const size_t tableCount = static_cast<uint8_t>(good[4]) << 8 | static_cast<uint8_t>(good[5]);
    ASSERT_LE(12 + 16 * tableCount, good.size());

    // Each table in turn: filled with 0xFF, pointed past the end of the file, and given a
    // length far beyond it; then the whole file cut short at a few places.
    std::vector<std::vector<char>> damaged;
    for (size_t table = 0; table < tableCount; ++table) {
        const size_t entry = 12 + 16 * table;
        const uint32_t offset = Load32(good, entry + 8);
        const uint32_t length = Load32(good, entry + 12);
        // The offset is tested first so that the subtraction can't wrap around. A table that isn't
        // wholly in the file is left out, since memset would write past the buffer.
        if (offset > good.size() || length > good.size() - offset) continue;
        std::vector<char> filled = good;
        std::memset(filled.data() + offset, 0xFF, length);
        damaged.push_back(std::move(filled));
        std::vector<char> moved = good;
        Store32(moved, entry + 8, 0xFFFFFF00u);
        damaged.push_back(std::move(moved));
        std::vector<char> long_ = good;
        Store32(long_, entry + 12, 0x7FFFFFFFu);
        damaged.push_back(std::move(long_));
    }
    for (const size_t cut : {size_t{100}, size_t{5000}, good.size() / 2, good.size() - 1}) {
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }

    const std::u16string probe = u"漢あAi 0ｱ、\uFFFF";
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // Each round overwrites the same path, so the catalogue and the measuring service are made
        // anew; one kept from an earlier round might still hold the earlier bytes.
        const std::string file = Write("damaged.ttf", damaged[i]);
        const CatalogFontService fonts = Catalog(file);
        FreeTypeMeasuringService measuring(fonts);
        for (const TextDirection direction : {TextDirection::kHorizontal, TextDirection::kVertical}) {
            std::unique_ptr<MeasuringFont> font;
            // Either outcome will do: the damaged face opens, or IPAMincho takes its place.
            ASSERT_TRUE(Opened(measuring.OpenFont(Face(u"Damaged"), 1024, direction, font)));
            std::vector<int32_t> widths(probe.size(), -1);
            ASSERT_TRUE(font->GetCharWidths(probe, widths));
            for (const int32_t width : widths) {
                EXPECT_GE(width, 0);
                // Damage may change the numbers, so only wide limits are asked: not negative, and
                // under 32 ems (32 * 1024 = 32768).
                EXPECT_LT(width, 32 * 1024);
            }
            EXPECT_GE(font->LineMetrics().ascent, 0);
            EXPECT_GE(font->LineMetrics().descent, 0);
        }
    }
}

}  // namespace
}  // namespace plat
