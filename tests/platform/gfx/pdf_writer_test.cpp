// The PDF writer behind printing: its numbers, its fonts as poppler sees them, and pages that
// render as a bitmap device draws the same calls.

#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/devices.h"
#include "platform/gfx/pdf/pdf_number.h"
#include "platform/gfx/pdf/to_unicode.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/text/font_catalog_service.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"

namespace plat::gfx {
namespace {

TEST(PdfNumberTest, RealsAreFixedToThousandthsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {1, "1"},           {-1, "-1"},         {0.5, "0.5"},       {-0.25, "-0.25"},
        {1.0005, "1.001"}, {2.0004, "2"},      {-0.0004, "0"},     {123456.789, "123456.789"},
        {1e12, "1000000000"}, {-1e12, "-1000000000"}, {std::nan(""), "0"}, {0.1 + 0.2, "0.3"},
    };
    for (const auto& [value, text] : cases) {
        std::string out;
        pdf::AppendReal(out, value);
        EXPECT_EQ(out, text) << value;
    }
    std::string out;
    pdf::AppendInt(out, INT64_MIN);
    EXPECT_EQ(out, "-9223372036854775808");
}

// Each glyph's text as UTF-16 in blocks of at most 100 entries; text that is not sound UTF-8
// (overlong forms, surrogates, cut sequences) is left out rather than passed on.
TEST(PdfTextMapTest, HoldsSoundTextOnly) {
    std::map<uint32_t, std::string> text = {
        {5, "A"}, {6, "\xF0\x9F\x98\x80"}, {7, "\xC0\x80"}, {8, "\xED\xA0\x80"}, {9, "\xE6\x96"}, {10, "\xE6\x96\x87\xE6\x9B\xB8"}};
    for (uint32_t glyph = 100; glyph < 250; ++glyph) text[glyph] = "x";
    const std::string map = pdf::ToUnicodeMap(text);
    EXPECT_NE(map.find("<0005><0041>"), std::string::npos);
    EXPECT_NE(map.find("<0006><D83DDE00>"), std::string::npos);
    EXPECT_NE(map.find("<000A><658766F8>"), std::string::npos);
    for (const char* left : {"<0007>", "<0008>", "<0009>"}) EXPECT_EQ(map.find(left), std::string::npos) << left;
    // 3 + 150 entries: a full block of 100 and one of 53.
    EXPECT_NE(map.find("100 beginbfchar"), std::string::npos);
    EXPECT_NE(map.find("53 beginbfchar"), std::string::npos);
}

bool Available(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string RunTool(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// One page of 72 dots an inch (a pixel is a point) drawn by draw, written to a file.
class PdfPage {
public:
    PdfPage(const char* name, Size size, const std::function<void(Device&)>& draw) : file_(folder_.Path() / name) {
        std::ofstream out(file_, std::ios::binary);
        auto pdf = PdfDocument::Create(
            [&out](std::span<const uint8_t> b) {
                out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
                return true;
            },
            72);
        Device* page = pdf ? pdf->StartPage(size) : nullptr;
        if (!page) return;
        draw(*page);
        written_ = pdf->EndPage() && pdf->Finish();
    }
    bool Written() const { return written_; }
    const std::filesystem::path& File() const { return file_; }

    // The page rendered by poppler without smoothing, one colour a pixel; empty on failure.
    std::vector<Colour> Render(Size size) const {
        const std::string ppm = RunTool("pdftoppm -r 72 -aa no -aaVector no '" + file_.string() + "' 2>/dev/null");
        // "P6\n<w> <h>\n255\n" then RGB bytes.
        int width = 0, height = 0, max = 0, used = 0;
        if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &used) != 3 || width != size.width ||
            height != size.height)
            return {};
        const size_t at = static_cast<size_t>(used) + 1;
        if (ppm.size() < at + size_t(width) * size_t(height) * 3) return {};
        std::vector<Colour> pixels;
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
            const auto* p = reinterpret_cast<const uint8_t*>(ppm.data() + at + i * 3);
            pixels.push_back(MakeColour(p[0], p[1], p[2]));
        }
        return pixels;
    }

private:
    test_support::TempFolder folder_{"pdf-writer"};
    std::filesystem::path file_;
    bool written_ = false;
};

// Brushes of every hatch kind, rectangles, polygons, dashed lines and clip regions: a PDF page renders them
// pixel for pixel (within the edges' rounding) as the bitmap device draws them.
TEST(PdfWriterTest, ShapesAndHatchesRenderAsOnABitmap) {
    if (!Available("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    const Size size{240, 160};
    const auto draw = [](Device& d) {
        (void)d.SelectObject(d.CreatePen(Pen{PenStyle::kNull, 0, kBlack}));
        for (int32_t kind = 0; kind < 6; ++kind) {
            (void)d.SelectObject(d.CreateBrush(Brush{false, MakeColour(0, 0, 0x80), kind}));
            const int32_t x = 8 + kind * 38;
            ASSERT_TRUE(d.FillRect(Rect{x, 8, x + 33, 61}, MakeColour(0xFF, 0xFF, 0xC0)));
            ASSERT_TRUE(d.DrawRectangle(Rect{x + 3, 11, x + 30, 58}));
        }
        (void)d.SelectObject(d.CreateBrush(Brush{false, MakeColour(0xC0, 0, 0), kBrushSolid}));
        (void)d.SelectObject(d.CreatePen(Pen{PenStyle::kDash, 1, kBlack}));
        ASSERT_TRUE(d.DrawRectangle(Rect{10, 80, 110, 150}));
        const Point triangle[] = {{130, 150}, {180, 80}, {230, 150}};
        ASSERT_TRUE(d.DrawPolygon(triangle));
        // Through a clip region of two boxes only they are filled; through an empty one nothing.
        Region boxes(Rect{10, 153, 40, 158});
        boxes.Unite(Rect{60, 153, 90, 158});
        d.SelectClipRegion(&boxes);
        ASSERT_TRUE(d.FillRect(Rect{0, 151, 240, 160}, kBlack));
        const Region none;
        d.SelectClipRegion(&none);
        ASSERT_TRUE(d.FillRect(Rect{0, 0, 240, 160}, kBlack));
        d.SelectClipRegion(nullptr);
    };
    PdfPage pdf("shapes.pdf", size, draw);
    ASSERT_TRUE(pdf.Written());
    const std::vector<Colour> rendered = pdf.Render(size);
    ASSERT_EQ(rendered.size(), size_t(size.width) * size_t(size.height));
    auto bitmap = CreateBitmapDevice(Rect{0, 0, size.width, size.height}, 24, kWhite);
    ASSERT_TRUE(bitmap);
    draw(*bitmap);
    // Poppler tints a few pixels next to thin lines, draws slanted strokes a pixel wider and
    // rounds the fill's slanted edges under them its own way: pixels count as different when a
    // channel is off by more than a quarter, and within two pixels of an outline pixel of the
    // bitmap (black) not at all.
    const auto far = [](Colour a, Colour b) {
        const auto off = [](uint8_t u, uint8_t v) { return std::abs(int{u} - int{v}) > 64; };
        return off(RedOf(a), RedOf(b)) || off(GreenOf(a), GreenOf(b)) || off(BlueOf(a), BlueOf(b));
    };
    const auto besideOutline = [&](int32_t x, int32_t y) {
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const Point p{std::clamp(x + dx, 0, size.width - 1), std::clamp(y + dy, 0, size.height - 1)};
                if (bitmap->Pixels()->ColourAt(p) == kBlack) return true;
            }
        return false;
    };
    size_t differ = 0;
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
            differ += far(rendered[size_t(y) * size_t(size.width) + size_t(x)], bitmap->Pixels()->ColourAt({x, y})) &&
                      !besideOutline(x, y);
    EXPECT_EQ(differ, 0u);
}

// Text in two faces, bold and slanted by drawing, and outlined: each face is one embedded subset
// with its text map, and the page still reads back as its characters.
TEST(PdfWriterTest, FacesAreEmbeddedSubsetsWithTheirText) {
    if (!Available("pdffonts") || !Available("pdftotext")) GTEST_SKIP() << "poppler's tools are not installed";
    PdfPage pdf("fonts.pdf", {400, 200}, [](Device& d) {
        int32_t y = 10;
        for (const auto& [face, weight, italic, outline] : {std::tuple{u"IPAMincho", 400, false, 0},
                                                            {u"IPAGothic", 700, true, 0},
                                                            {u"IPAMincho", 400, false, 1}}) {
            Font font;
            font.face = face;
            font.height = 24;
            font.weight = weight;
            font.italic = italic;
            font.effects.outlineKind = outline;
            (void)d.SelectObject(d.CreateFont(font));
            ASSERT_TRUE(d.TextOut({10, y}, 0, nullptr, TextRun{u"文書を印刷", {}, {}, 0}));
            y += 50;
        }
    });
    ASSERT_TRUE(pdf.Written());
    const std::string fonts = RunTool("pdffonts '" + pdf.File().string() + "' 2>/dev/null");
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = fonts.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(fonts.substr(at, end - at));
    ASSERT_EQ(lines.size(), 2u + 2u) << fonts;  // a face of its own for the synthetic bold and slant
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("CID TrueType"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("Identity-H"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("yes yes yes"), std::string::npos) << lines[i];  // embedded, subset, text map
    }
    const std::string text = RunTool("pdftotext '" + pdf.File().string() + "' - 2>/dev/null");
    size_t found = 0;
    for (size_t at = 0; (at = text.find("文書を印刷", at)) != std::string::npos; ++at) ++found;
    EXPECT_EQ(found, 3u) << text;
}

// A face cut down to other glyphs is named apart (six capitals and a plus before the face's name),
// so that documents joined into one do not show two subsets under one name.
TEST(PdfWriterTest, SubsetsOfOtherGlyphsAreNamedApart) {
    if (!Available("pdffonts")) GTEST_SKIP() << "pdffonts is not installed";
    const auto subsetName = [](const char* file, const std::u16string& text) {
        PdfPage pdf(file, {200, 100}, [&](Device& d) {
            Font font;
            font.face = u"IPAMincho";
            font.height = 20;
            (void)d.SelectObject(d.CreateFont(font));
            ASSERT_TRUE(d.TextOut({10, 10}, 0, nullptr, TextRun{text, {}, {}, 0}));
        });
        const std::string fonts = RunTool("pdffonts '" + pdf.File().string() + "' 2>/dev/null");
        const size_t line = fonts.find('\n', fonts.find('\n') + 1) + 1;
        return fonts.substr(line, fonts.find(' ', line) - line);
    };
    const std::string first = subsetName("first.pdf", u"文書"), second = subsetName("second.pdf", u"印刷");
    for (const std::string& name : {first, second}) {
        ASSERT_GT(name.size(), 7u) << name;
        EXPECT_TRUE(std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) << name;
        EXPECT_EQ(name[6], '+') << name;
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(6), second.substr(6));
}

// Characters whose codes share a glyph (two dashes, the wave dash and the full-width tilde) each
// read back as themselves, in any order and however often they recur.
TEST(PdfWriterTest, CharactersThatShareAGlyphKeepTheirOwnText) {
    if (!Available("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const std::u16string line = u"\u2015\u2014\u2015\uFF5E\u301C\u2014\uFF5E\u301C";
    PdfPage pdf("shared.pdf", {400, 100}, [&](Device& d) {
        Font font;
        font.face = u"IPAMincho";
        font.height = 20;
        (void)d.SelectObject(d.CreateFont(font));
        ASSERT_TRUE(d.TextOut({10, 10}, 0, nullptr, TextRun{line, {}, {}, 0}));
    });
    ASSERT_TRUE(pdf.Written());
    const std::string text = RunTool("pdftotext '" + pdf.File().string() + "' - 2>/dev/null");
    EXPECT_NE(text.find("\u2015\u2014\u2015\uFF5E\u301C\u2014\uFF5E\u301C"), std::string::npos) << text;
}

// A column of upright glyphs is a line a glyph: each stands at its own place, however long the
// column (the lines' offsets, rounded as written, do not add up).
TEST(PdfWriterTest, AColumnsGlyphsStandAtTheirPlaces) {
    if (!Available("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    constexpr int32_t kGlyphs = 70, kPitch = 11;
    std::u16string column;
    std::vector<int32_t> down;
    for (int32_t i = 0; i < kGlyphs; ++i) {
        column += static_cast<char16_t>(0x4E00 + 7 * i);
        down.push_back(kPitch * i);
    }
    PdfPage pdf("column.pdf", {200, 842}, [&](Device& d) {
        Font font;
        font.face = u"@IPAMincho";
        font.height = 7;  // the pitch is 1.571428... ems, which no thousandths hold
        (void)d.SelectObject(d.CreateFont(font));
        ASSERT_TRUE(d.TextOut({100, 10}, 0, nullptr, TextRun{column, down, {}, 0}));
    });
    ASSERT_TRUE(pdf.Written());
    const std::vector<test_support::PdfWord> words = test_support::ReadPdfWords(pdf.File());
    std::vector<double> tops;
    for (const auto& word : words)
        for (size_t at = 0; at < word.text.size(); at += 3) tops.push_back(word.yMin + (at / 3) * double{kPitch});
    ASSERT_EQ(tops.size(), size_t{kGlyphs});
    for (int32_t i = 0; i < kGlyphs; ++i) EXPECT_NEAR(tops[i] - tops[0], kPitch * i, 0.01) << i;
}

// A recorded picture drawn on the page becomes an image that renders in its place.
TEST(PdfWriterTest, PicturesRenderInTheirRectangle) {
    if (!Available("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    auto recorder = PictureDevice::Create(Rect{0, 0, 10, 10}, 1);
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->FillRect(Rect{0, 0, 5, 10}, MakeColour(0xFF, 0, 0)));
    const auto picture = recorder->EndPicture();
    ASSERT_TRUE(picture);
    const Size size{100, 60};
    PdfPage pdf("picture.pdf", size, [&](Device& d) {
        ASSERT_TRUE(d.FillRect(Rect{0, 0, 100, 60}, MakeColour(0, 0xFF, 0)));
        ASSERT_TRUE(d.DrawPicture(Rect{20, 10, 80, 50}, *picture));
    });
    ASSERT_TRUE(pdf.Written());
    const std::vector<Colour> rendered = pdf.Render(size);
    ASSERT_FALSE(rendered.empty());
    const auto at = [&](int32_t x, int32_t y) { return rendered[size_t(y) * size_t(size.width) + size_t(x)]; };
    EXPECT_EQ(at(30, 30), MakeColour(0xFF, 0, 0));
    EXPECT_EQ(at(70, 30), MakeColour(0, 0xFF, 0)) << "the picture's unpainted half lets the page show";
    EXPECT_EQ(at(10, 30), MakeColour(0, 0xFF, 0));
}

// A picture over a whole page of 600 dots an inch (35 megapixels) is rendered within the image
// budget, at the page's proportions.
TEST(PdfWriterTest, AWholePagePictureIsHeldToTheImageBudget) {
    if (!Available("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
    auto recorder = PictureDevice::Create(Rect{0, 0, 10, 10}, 1);
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->FillRect(Rect{0, 0, 5, 10}, MakeColour(0xFF, 0, 0)));
    const auto picture = recorder->EndPicture();
    ASSERT_TRUE(picture);
    test_support::TempFolder folder("pdf-picture");
    const auto file = folder.Path() / "page.pdf";
    std::ofstream out(file, std::ios::binary);
    auto pdf = PdfDocument::Create(
        [&out](std::span<const uint8_t> b) {
            out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
            return true;
        },
        600);
    ASSERT_TRUE(pdf);
    Device* page = pdf->StartPage({4961, 7016});
    ASSERT_TRUE(page);
    // Beyond the page too: only the part on it is rendered.
    ASSERT_TRUE(page->DrawPicture(Rect{0, 0, 4961, 7016 * 2}, *picture));
    ASSERT_TRUE(pdf->EndPage() && pdf->Finish());
    out.close();
    // "page num type width height ...": the one image's size.
    const std::string list = RunTool("pdfimages -list '" + file.string() + "' 2>/dev/null");
    int width = 0, height = 0;
    const size_t row = list.find("\n   1 ");
    ASSERT_NE(row, std::string::npos) << list;
    ASSERT_EQ(std::sscanf(list.c_str() + row, " %*d %*d %*s %d %d", &width, &height), 2) << list;
    EXPECT_LE(int64_t{width} * height, int64_t{2} << 20);
    EXPECT_GT(int64_t{width} * height, int64_t{1} << 20);
    EXPECT_NEAR(static_cast<double>(height) / width, 7016.0 / 4961, 0.01);
}

// A face whose tables do not hold together (maxp counts more glyphs than loca indexes; FreeType
// draws it all the same) is not embedded: its glyphs become filled outlines, and the page's other
// text stays text.
TEST(PdfWriterTest, AFaceThatCannotBeCutDownIsDrawnAsOutlines) {
    if (!Available("pdftoppm") || !Available("pdffonts")) GTEST_SKIP() << "poppler's tools are not installed";
    FontDescription gothic;
    gothic.SetFaceName(u"IPAGothic");
    FontFileLocation sound;
    if (!MachineFontService().FindFontFile(gothic, sound)) GTEST_SKIP() << "fontconfig finds no IPAGothic";
    std::ifstream in(sound.path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 12u);
    const auto u16 = [&](size_t at) { return size_t(uint8_t(bytes[at])) << 8 | uint8_t(bytes[at + 1]); };
    const auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    bool patched = false;
    for (size_t i = 0; i < u16(4) && 28 + 16 * i <= bytes.size(); ++i) {
        const size_t entry = 12 + 16 * i;
        if (std::string(&bytes[entry], 4) != "maxp" || u32(entry + 8) + 6 > bytes.size()) continue;
        bytes[u32(entry + 8) + 4] = bytes[u32(entry + 8) + 5] = '\xFF';
        patched = true;
    }
    ASSERT_TRUE(patched);
    test_support::TempFolder folder("pdf-damaged-face");
    const std::string damagedFile = (folder.Path() / "damaged.ttf").string();
    std::ofstream(damagedFile, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FontFace damaged;
    damaged.names = {u"Damaged"};
    damaged.styles = {{u"Regular", kRegularWeight, false, true, damagedFile, 0}};
    CatalogFontService fonts(FontCatalog({damaged}, {u"Damaged", u"", u"", u"", u"", u""}));
    const ScopedFontService scope(fonts);

    const Size size{200, 120};
    PdfPage pdf("damaged.pdf", size, [](Device& d) {
        for (const auto& [face, y, text] : {std::tuple{u"Damaged", 10, u"■■"}, {u"IPAMincho", 70, u"後"}}) {
            Font font;
            font.face = face;
            font.height = 40;
            (void)d.SelectObject(d.CreateFont(font));
            ASSERT_TRUE(d.TextOut({10, y}, 0, nullptr, TextRun{text, {}, {}, 0}));
        }
    });
    ASSERT_TRUE(pdf.Written());
    const std::string listed = RunTool("pdffonts '" + pdf.File().string() + "' 2>/dev/null");
    EXPECT_EQ(listed.find("IPAGothic"), std::string::npos) << listed;
    EXPECT_NE(listed.find("IPAMincho"), std::string::npos) << listed;
    const std::string text = RunTool("pdftotext '" + pdf.File().string() + "' - 2>/dev/null");
    EXPECT_NE(text.find("後"), std::string::npos) << text;
    EXPECT_EQ(text.find("■"), std::string::npos) << "outlines, not text: " << text;
    const std::vector<Colour> rendered = pdf.Render(size);
    ASSERT_FALSE(rendered.empty());
    // The squares are black in the middle of their em.
    EXPECT_EQ(rendered[size_t(30) * size_t(size.width) + 30], kBlack);
    EXPECT_EQ(rendered[size_t(30) * size_t(size.width) + 70], kBlack);
}

}  // namespace
}  // namespace plat::gfx
