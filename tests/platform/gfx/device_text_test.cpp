#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/gfx/device.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/draw_backend.h"
#include "platform/gfx/text_state.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/temp_folder.h"

namespace plat::gfx {
namespace {

// The smallest rectangle holding every pixel inside area that is not white; empty when none.
Rect InkBounds(Device& device, const Rect& area) {
    PixelSurface* pixels = device.Pixels();
    pixels->Flush();
    Rect ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const Rect cut = area.Intersect(pixels->Bounds());
    for (int32_t y = cut.top; y < cut.bottom; ++y) {
        for (int32_t x = cut.left; x < cut.right; ++x) {
            if ((pixels->Row(y)[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
        }
    }
    return ink.left == INT32_MAX ? Rect{} : ink;
}

int64_t CountColour(Device& device, const Rect& area, Colour colour) {
    PixelSurface* pixels = device.Pixels();
    pixels->Flush();
    int64_t count = 0;
    const Rect cut = area.Intersect(pixels->Bounds());
    for (int32_t y = cut.top; y < cut.bottom; ++y)
        for (int32_t x = cut.left; x < cut.right; ++x) count += (pixels->Row(y)[x] & 0xFFFFFF) == PixelOf(colour);
    return count;
}

class DeviceTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = CreateBitmapDevice(Rect{0, 0, 400, 300}, 24, kWhite);
        ASSERT_TRUE(device_);
    }

    // Selects a font of the face (IPA Mincho by default) at a pixel height.
    void UseFont(Font font) { ASSERT_NE(device_->SelectObject(device_->CreateFont(font)), 0u); }
    static Font Mincho(int32_t height, uint32_t alignment = text_align::kTop) {
        Font font;
        font.face = u"IPAMincho";
        font.height = height;
        font.alignment = alignment;
        return font;
    }
    bool Out(Point at, std::u16string_view text, std::span<const int32_t> along = {}, uint32_t options = 0,
             const Rect* box = nullptr) {
        return device_->TextOut(at, options, box, TextRun{text, along, {}, 0});
    }

    std::unique_ptr<Device> device_;
};

TEST_F(DeviceTextTest, GlyphsLandInTheirCellsAtTheGivenPositions) {
    UseFont(Mincho(40));
    const int32_t along[] = {0, 200};
    ASSERT_TRUE(Out({20, 30}, u"漢字", along));
    const Rect first = InkBounds(*device_, {0, 0, 150, 300});
    const Rect second = InkBounds(*device_, {150, 0, 400, 300});
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    // Each full-width glyph stays inside its 40-pixel em cell from its own position.
    for (const auto& [ink, left] : {std::pair{first, 20}, {second, 220}}) {
        EXPECT_GE(ink.left, left - 1);
        EXPECT_LE(ink.right, left + 41);
        EXPECT_GE(ink.top, 29);
        EXPECT_LE(ink.bottom, 71);
        EXPECT_GT(ink.Width(), 25);
    }
}

TEST_F(DeviceTextTest, AlignmentPlacesTheTextAroundThePoint) {
    // Where the ink lies from the point (200, 150) along x and y: after it, before it, across it.
    enum Side { kAfter, kBefore, kAcross };
    struct Case {
        const char* name;
        uint32_t alignment;
        Side x;
        Side y;
    };
    const Case cases[] = {
        {"top left", text_align::kTop, kAfter, kAfter},
        {"right", text_align::kRight, kBefore, kAfter},
        {"centre", text_align::kCentre, kAcross, kAfter},
        {"bottom", text_align::kBottom, kAfter, kBefore},
        {"baseline", text_align::kBaseline, kAfter, kAcross},  // the ideograph's foot lies below it
        {"middle", text_align::kMiddle, kAfter, kAcross},
    };
    const auto side = [](int32_t low, int32_t high, int32_t point) {
        return low >= point - 1 ? kAfter : high <= point + 1 ? kBefore : kAcross;
    };
    for (const Case& c : cases) {
        SetUp();
        UseFont(Mincho(40, c.alignment));
        ASSERT_TRUE(Out({200, 150}, u"田"));
        const Rect ink = InkBounds(*device_, {0, 0, 400, 300});
        EXPECT_EQ(side(ink.left, ink.right, 200), c.x) << c.name;
        EXPECT_EQ(side(ink.top, ink.bottom, 150), c.y) << c.name;
    }
}

TEST_F(DeviceTextTest, VerticalTextStandsFullWidthGlyphsUprightWithAlternatesAndTurnsTheOthers) {
    // The long-vowel mark is a horizontal stroke across a line and a vertical one down a column.
    UseFont(Mincho(60));
    ASSERT_TRUE(Out({20, 20}, u"ー"));
    const Rect across = InkBounds(*device_, {0, 0, 400, 300});
    EXPECT_GT(across.Width(), 2 * across.Height());

    SetUp();
    Font vertical = Mincho(60);
    vertical.face = u"@IPAMincho";
    UseFont(vertical);
    // The column's right edge is at x = 300; characters go down from y = 20.
    ASSERT_TRUE(Out({300, 20}, u"ー-"));
    const Rect upright = InkBounds(*device_, {0, 0, 400, 80});
    EXPECT_GT(upright.Height(), 2 * upright.Width());
    EXPECT_GE(upright.left, 239);
    EXPECT_LE(upright.right, 301);
    // The hyphen, half-width, lies turned: a vertical stroke below the first cell.
    const Rect turned = InkBounds(*device_, {0, 81, 400, 300});
    ASSERT_FALSE(turned.IsEmpty());
    EXPECT_GT(turned.Height(), turned.Width());
    EXPECT_LE(turned.bottom, 20 + 60 + 31);

    // The vertical flag does the same as the "@" face.
    SetUp();
    vertical.face = u"IPAMincho";
    vertical.vertical = true;
    UseFont(vertical);
    ASSERT_TRUE(Out({300, 20}, u"ー"));
    EXPECT_EQ(InkBounds(*device_, {0, 0, 400, 300}), upright);
}

TEST_F(DeviceTextTest, EscapementTurnsTheText) {
    Font turned = Mincho(60, text_align::kBaseline);
    turned.escapement = 900;
    UseFont(turned);
    ASSERT_TRUE(Out({200, 250}, u"ーー"));
    const Rect ink = InkBounds(*device_, {0, 0, 400, 300});
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_LE(ink.bottom, 251);  // the text runs upwards from the point
}

TEST_F(DeviceTextTest, OutlineShadowAndOpaqueCells) {
    const Rect all{0, 0, 400, 300};
    Font outlined = Mincho(100);
    outlined.effects.outlineKind = 1;
    outlined.effects.outlineColour = MakeColour(0xFF, 0, 0);
    UseFont(outlined);
    ASSERT_TRUE(Out({50, 50}, u"■"));
    const Rect ink = InkBounds(*device_, all);
    ASSERT_GT(ink.Width(), 40);
    // Only the edge of the black square is drawn, in the outline colour.
    EXPECT_EQ(device_->Pixels()->ColourAt({(ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2}), kWhite);
    EXPECT_GT(CountColour(*device_, all, MakeColour(0xFF, 0, 0)), 100);

    SetUp();
    Font shadowed = Mincho(60);
    shadowed.effects.shadowOffset = {6, 6};
    shadowed.effects.shadowColour = MakeColour(0, 0, 0xFF);
    UseFont(shadowed);
    ASSERT_TRUE(Out({50, 50}, u"■"));
    EXPECT_GT(CountColour(*device_, all, MakeColour(0, 0, 0xFF)), 30);
    EXPECT_GT(CountColour(*device_, all, kBlack), 500);
    EXPECT_EQ(InkBounds(*device_, all).bottom, InkBounds(*device_, {0, 0, 400, 300}).bottom);

    // An opaque background fills each character's cell in the font's background colour.
    SetUp();
    Font opaque = Mincho(40);
    opaque.backColour = MakeColour(0, 0xFF, 0);
    UseFont(opaque);
    device_->SetBackgroundTransparent(false);
    ASSERT_TRUE(Out({100, 100}, u"一"));
    EXPECT_EQ(device_->Pixels()->ColourAt({102, 102}), MakeColour(0, 0xFF, 0));
    EXPECT_EQ(device_->Pixels()->ColourAt({98, 102}), kWhite);
}

TEST_F(DeviceTextTest, OpaqueAndClippedBoxes) {
    Font font = Mincho(80);
    font.backColour = MakeColour(0, 0, 0xFF);
    UseFont(font);
    const Rect box{100, 100, 140, 200};
    ASSERT_TRUE(Out({100, 100}, u"■", {}, kTextOpaque | kTextClipped, &box));
    EXPECT_EQ(InkBounds(*device_, {0, 0, 400, 300}), box);  // the square is cut to the box's 40 pixels
    EXPECT_EQ(device_->Pixels()->ColourAt({138, 190}), MakeColour(0, 0, 0xFF));
    // Options that need the box, and positions that do not match the codes, are refused.
    const int32_t one[] = {0};
    EXPECT_FALSE(Out({0, 0}, u"ab", {}, kTextOpaque));
    EXPECT_FALSE(Out({0, 0}, u"ab", one));
}

TEST_F(DeviceTextTest, ExclusiveOrTextDrawnTwiceLeavesNoTrace) {
    Font red = Mincho(50);
    red.textColour = MakeColour(0xFF, 0, 0);
    UseFont(red);
    device_->SetRasterOp(kRopXor);
    ASSERT_TRUE(Out({30, 30}, u"漢字かな"));
    EXPECT_FALSE(InkBounds(*device_, {0, 0, 400, 300}).IsEmpty());
    ASSERT_TRUE(Out({30, 30}, u"漢字かな"));
    EXPECT_TRUE(InkBounds(*device_, {0, 0, 400, 300}).IsEmpty());
}

TEST_F(DeviceTextTest, EditMarksAreDrawnAsStrokes) {
    Font marks;
    marks.face = u"VellEditMark";
    marks.height = 100;
    UseFont(marks);
    ASSERT_TRUE(Out({100, 100}, u"M"));  // the full-width space: a square outline in its cell
    const Rect ink = InkBounds(*device_, {0, 0, 400, 300});
    EXPECT_GE(ink.left, 105);
    EXPECT_LE(ink.right, 195);
    EXPECT_GT(ink.Width(), 70);
    EXPECT_EQ(device_->Pixels()->ColourAt({150, 150}), kWhite);
    // A code that is no mark draws nothing (also one beyond the basic plane whose low bits are a
    // mark's); every mark code draws something.
    for (const std::u16string_view none : {u"\x01", u"\U0001004D"}) {
        SetUp();
        UseFont(marks);
        ASSERT_TRUE(Out({100, 100}, none));
        EXPECT_TRUE(InkBounds(*device_, {0, 0, 400, 300}).IsEmpty());
    }
    for (const char16_t code : {54, 65, 66, 67, 68, 69, 73, 74, 75, 76, 77, 112, 113}) {
        SetUp();
        UseFont(marks);
        ASSERT_TRUE(Out({100, 100}, std::u16string(1, code)));
        EXPECT_FALSE(InkBounds(*device_, {0, 0, 400, 300}).IsEmpty()) << int(code);
    }
}

TEST_F(DeviceTextTest, IndentMarksStandOnThePointAfterOrBeforeIt) {
    // The start mark with alignment 8 lies after the point, the end mark with alignment 42 (the
    // end along the line, one of the two glyph-centring bits alone) ends at it; both stand on it.
    struct Case {
        char16_t code;
        uint32_t alignment;
        bool after;
    };
    for (const Case c : {Case{112, 8, true}, Case{113, 42, false}}) {
        SetUp();
        Font marks;
        marks.face = u"VellEditMark";
        marks.height = 80;
        marks.alignment = c.alignment;
        UseFont(marks);
        ASSERT_TRUE(Out({200, 150}, std::u16string(1, c.code)));
        const Rect ink = InkBounds(*device_, {0, 0, 400, 300});
        ASSERT_FALSE(ink.IsEmpty()) << int(c.code);
        EXPECT_LE(ink.bottom, 152) << int(c.code);
        EXPECT_GE(ink.top, 150 - 80) << int(c.code);
        if (c.after) {
            EXPECT_GE(ink.left, 199);
            EXPECT_LE(ink.left, 206);  // the upright side on the point
        } else {
            EXPECT_LE(ink.right, 201);
            EXPECT_GE(ink.right, 194);
        }
    }
}

TEST_F(DeviceTextTest, PaintMatchesTheGoldenPicture) {
    UseFont(Mincho(28, text_align::kBaseline));
    ASSERT_TRUE(Out({10, 40}, u"日本語の文書、Text 12。"));
    Font vertical = Mincho(30);
    vertical.face = u"@IPAGothic";
    UseFont(vertical);
    ASSERT_TRUE(Out({390, 60}, u"縦書き「ー」AB"));
    std::string why;
    EXPECT_TRUE(test_support::MatchesGolden(device_->Pixels()->Cairo(),
                                            std::filesystem::path(KELTO_GOLDEN_DIR) / "text.png", &why))
        << why;
}

TEST(TraceTextTest, TheTraceShowsEachBatchWithItsText) {
    TraceDevice trace({400, 300});
    Font font;
    font.face = u"@IPAGothic";
    font.height = 30;
    font.textColour = 0x0000FF;
    ASSERT_NE(trace.SelectObject(trace.CreateFont(font)), 0u);
    ASSERT_TRUE(trace.TextOut({300, 10}, 0, nullptr, TextRun{u"縦AB字", {}, {}, 0}));
    std::vector<std::string> text;
    for (const std::string& line : trace.Lines())
        if (line.rfind("text ", 0) == 0 && line.find("glyphs=") != std::string::npos)
            text.push_back(line.substr(line.find("glyphs=")));
    // Upright, turned and upright again: three batches.
    const std::vector<std::string> expected = {"glyphs=1 size=30 colour=0000ff rop=cc \"縦\"",
                                               "glyphs=2 size=30 colour=0000ff rop=cc \"AB\"",
                                               "glyphs=1 size=30 colour=0000ff rop=cc \"字\""};
    EXPECT_EQ(text, expected);
}

// Keeps the font matrix and first glyph of every batch drawn.
class BatchRecorder final : public DrawBackend {
public:
    struct Drawn {
        cairo_matrix_t matrix;
        cairo_glyph_t first;
    };
    void Draw(const Shape&, const Paint&) override {}
    void Text(const GlyphBatch& batch, const Paint&) override { drawn.push_back({batch.matrix, batch.glyphs.front()}); }
    void DrawPicture(const Rect&, const Picture&, const Rect&) override {}
    std::vector<Drawn> drawn;
};

TEST(TextScaleTest, EveryRunOfAFontIsDrawnAtOneExactSizeWhereverItStands) {
    // Hundredths of a millimetre at 96 dots: 96/2540 pixels a unit, which no device point
    // rounded from a run's place gives exactly.
    auto recorder = std::make_unique<BatchRecorder>();
    BatchRecorder& drawn = *recorder;
    Device device(DeviceKind::kTrace, {2000, 2000}, std::move(recorder), 96);
    ASSERT_TRUE(device.Coordinates().SetDescriptor(kHundredthMillimetreMapping));
    Font font;
    font.face = u"IPAMincho";
    font.height = 423;
    ASSERT_NE(device.SelectObject(device.CreateFont(font)), 0u);
    const int32_t along[] = {0, 1000};
    for (const Point at : {Point{1000, 1000}, Point{1013, 7777}, Point{33333, 41111}})
        ASSERT_TRUE(device.TextOut(at, 0, nullptr, TextRun{u"文字", along, {}, 0}));
    ASSERT_EQ(drawn.drawn.size(), 3u);
    constexpr double kPixelsPerUnit = 96.0 / 2540.0;
    for (const auto& [matrix, first] : drawn.drawn) {
        EXPECT_DOUBLE_EQ(matrix.xx, 423 * kPixelsPerUnit);
        EXPECT_DOUBLE_EQ(matrix.yy, 423 * kPixelsPerUnit);
        EXPECT_EQ(matrix.xy, 0);
        EXPECT_EQ(matrix.yx, 0);
    }
    // The first glyph stands on its rounded device point.
    EXPECT_DOUBLE_EQ(drawn.drawn[1].first.x, 38);
}

TEST(RecordedTextTest, EachRunKeepsToItsOwnClipAndShapesBetweenRunsToTheirs) {
    // Runs on a vector surface share their clip's saved state while it stays the same: a run with
    // another clip, or a shape drawn between runs, must not draw under the kept one.
    auto recorder = PictureDevice::Create(Rect{0, 0, 400, 100}, 1);
    ASSERT_TRUE(recorder);
    Font font;
    font.face = u"IPAMincho";
    font.height = 30;
    font.alignment = text_align::kTop;
    ASSERT_NE(recorder->SelectObject(recorder->CreateFont(font)), 0u);
    const Rect firstCell{10, 10, 40, 40};
    const Rect wide{0, 0, 400, 100};
    // Two characters clipped to the first one's cell, twice over (the clip kept between them).
    ASSERT_TRUE(recorder->TextOut({10, 10}, kTextClipped, &firstCell, TextRun{u"文文", {}, {}, 0}));
    ASSERT_TRUE(recorder->TextOut({10, 10}, kTextClipped, &firstCell, TextRun{u"文文", {}, {}, 0}));
    // A shape, then a run clipped to its whole cell: neither is cut by the first clip.
    ASSERT_TRUE(recorder->FillRect(Rect{200, 10, 230, 40}, kBlack));
    ASSERT_TRUE(recorder->TextOut({300, 10}, kTextClipped, &wide, TextRun{u"字", {}, {}, 0}));
    auto picture = recorder->EndPicture();
    ASSERT_TRUE(picture);

    auto target = CreateBitmapDevice(Rect{0, 0, 400, 100}, 24, kWhite);
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->DrawPicture(Rect{0, 0, 400, 100}, *picture));
    const Rect first = InkBounds(*target, Rect{0, 0, 100, 100});
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_LE(first.right, 40);
    EXPECT_TRUE(InkBounds(*target, Rect{40, 0, 190, 100}).IsEmpty());  // the second characters cut off
    EXPECT_EQ(CountColour(*target, Rect{200, 10, 230, 40}, kBlack), 30 * 30);
    EXPECT_FALSE(InkBounds(*target, Rect{290, 0, 400, 100}).IsEmpty());
}

TEST(TextStateTest, AFontSurvivesThePrinterTextState) {
    Font font;
    font.face = u"@IPAGothic";
    font.height = 423;
    font.width = 300;
    font.escapement = 2700;
    font.weight = 700;
    font.italic = true;
    font.charset = 128;
    font.alignment = 24 | 0x60;
    font.vertical = true;
    font.textColour = 0x123456;
    font.backColour = 0x0000FF;
    font.effects = {2, 0x00FF00, {5, -7}, 0x808080};
    const TextStateImage image = StoreTextState(font);
    EXPECT_EQ(LoadTextState(image), font);
    EXPECT_FALSE(LoadTextState(TextStateImage{}));
}

// One A4 page of a PDF document of 72 dots per inch (a device pixel is a point), written into a
// file of its own temporary folder and read back as words.
class PdfTextPage {
public:
    explicit PdfTextPage(const char* fileName)
        : file_(folder_.Path() / fileName),
          out_(file_, std::ios::binary),
          pdf_(PdfDocument::Create(
              [this](std::span<const uint8_t> bytes) {
                  out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                  return true;
              },
              72)),
          page_(pdf_ ? pdf_->StartPage({595, 842}) : nullptr) {}

    // The page's device; null when the document or its page could not be started.
    Device* Page() const { return page_; }
    // Ends the page and the document and closes the file; false when either could not be ended.
    bool Finish() {
        const bool finished = pdf_->EndPage() && pdf_->Finish();
        out_.close();
        return finished;
    }
    std::vector<test_support::PdfWord> Words() const { return test_support::ReadPdfWords(file_); }

private:
    test_support::TempFolder folder_{"pdf-text"};
    std::filesystem::path file_;
    std::ofstream out_;
    std::unique_ptr<PdfDocument> pdf_;
    Device* page_;
};

TEST(PdfTextTest, PdfKeepsTheTextAtItsPlaces) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    PdfTextPage pdf("text.pdf");
    Device* page = pdf.Page();
    ASSERT_TRUE(page);
    Font font;
    font.face = u"IPAMincho";
    font.height = 20;
    font.alignment = text_align::kTop;
    ASSERT_NE(page->SelectObject(page->CreateFont(font)), 0u);
    // Characters far apart, so that each is a word of its own.
    const int32_t along[] = {0, 100, 200};
    ASSERT_TRUE(page->TextOut({50, 100}, 0, nullptr, TextRun{u"文書本", along, {}, 0}));
    font.face = u"@IPAMincho";
    ASSERT_NE(page->SelectObject(page->CreateFont(font)), 0u);
    // Two columns, right to left; the second column starts 60 points to the left.
    const int32_t down[] = {0, 80};
    const int32_t left[] = {0, 60};
    ASSERT_TRUE(page->TextOut({500, 300}, 0, nullptr, TextRun{u"縦列", down, left, 0}));
    ASSERT_TRUE(pdf.Finish());

    const std::vector<test_support::PdfWord> words = pdf.Words();
    struct Expected {
        const char* text;
        double left, top;
    };
    // Horizontal cells from (50 + along, 100); vertical cells 20 wide left of x = 500 - across.
    const Expected expected[] = {{"文", 50, 100}, {"書", 150, 100}, {"本", 250, 100}, {"縦", 480, 300}, {"列", 420, 380}};
    for (const Expected& e : expected) {
        const auto found = std::find_if(words.begin(), words.end(), [&e](const auto& w) { return w.text == e.text; });
        ASSERT_NE(found, words.end()) << e.text;
        EXPECT_NEAR(found->xMin, e.left, 0.5) << e.text;
        EXPECT_NEAR(found->xMax, e.left + 20, 0.5) << e.text;
        EXPECT_NEAR((found->yMin + found->yMax) / 2, e.top + 10, 2.5) << e.text;
    }
}

TEST(PdfTextTest, UprightAlternatesAndSharedGlyphsKeepTheirCharacters) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    PdfTextPage pdf("alternates.pdf");
    Device* page = pdf.Page();
    ASSERT_TRUE(page);
    Font font;
    font.face = u"@IPAMincho";
    font.height = 20;
    font.alignment = text_align::kTop;
    ASSERT_NE(page->SelectObject(page->CreateFont(font)), 0u);
    // A column of characters drawn by their vertical alternates, far apart so that each is a
    // word of its own, and a line of characters whose glyphs smaller codes share (a dash, the
    // full-width tilde).
    const int32_t down[] = {0, 60, 120, 180};
    ASSERT_TRUE(page->TextOut({500, 100}, 0, nullptr, TextRun{u"「、ー」", down, {}, 0}));
    font.face = u"IPAMincho";
    ASSERT_NE(page->SelectObject(page->CreateFont(font)), 0u);
    const int32_t along[] = {0, 100};
    ASSERT_TRUE(page->TextOut({50, 500}, 0, nullptr, TextRun{u"\u2015\uFF5E", along, {}, 0}));
    ASSERT_TRUE(pdf.Finish());
    std::vector<std::string> texts;
    for (const auto& word : pdf.Words()) texts.push_back(word.text);
    for (const char* expected : {"「", "、", "ー", "」", "\u2015", "\uFF5E"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

TEST(PdfTextTest, TextInAFontCairoCannotScaleLeavesTheRestOfThePage) {
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    PdfTextPage pdf("bad-font.pdf");
    Device* page = pdf.Page();
    ASSERT_TRUE(page);
    // Sizes no glyph can be drawn at (from a damaged document): each draws nothing, and the
    // page's later text is still written.
    Font font;
    font.face = u"IPAMincho";
    for (const auto& [height, width] : {std::pair{INT32_MAX, 0}, {INT32_MIN, 1}, {20, INT32_MAX}}) {
        font.height = height;
        font.width = width;
        ASSERT_NE(page->SelectObject(page->CreateFont(font)), 0u);
        EXPECT_TRUE(page->TextOut({50, 100}, 0, nullptr, TextRun{u"壊", {}, {}, 0}));
    }
    font.height = 20;
    font.width = 0;
    ASSERT_NE(page->SelectObject(page->CreateFont(font)), 0u);
    const int32_t farAway[] = {INT32_MAX - 100, INT32_MIN + 100};
    EXPECT_TRUE(page->TextOut({50, 100}, 0, nullptr, TextRun{u"遠遠", farAway, farAway, 0}));
    ASSERT_TRUE(page->TextOut({50, 200}, 0, nullptr, TextRun{u"後", {}, {}, 0}));
    ASSERT_TRUE(pdf.Finish());
    const std::vector<test_support::PdfWord> words = pdf.Words();
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const auto& w) { return w.text == "後"; }));
}

}  // namespace
}  // namespace plat::gfx
