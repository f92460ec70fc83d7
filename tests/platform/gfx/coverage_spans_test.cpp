/*
 * Compares the coverage that RenderCoverage reports through its spans with a reference stroke that
 * cairo draws over a whole mask. Both paths yield one byte of 0 or 1 for each pixel of the area,
 * in row order, so they can be compared index by index. The first test runs this over chosen and
 * random outlines, and the second limits how many pixels the spans may visit. The third checks the
 * same coverage from the outside, by drawing inverting lines on a bitmap device.
 */
#include "platform/gfx/coverage_spans.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/gfx/cairo_shapes.h"
#include "platform/gfx/devices.h"

namespace plat::gfx {
namespace {

// The outline's coverage drawn by cairo over the whole of a cleared mask of area: 1 where covered.
std::vector<uint8_t> WholeMaskStroke(const Shape& shape, const Stroke& stroke, const Rect& area) {
    const int width = static_cast<int>(area.Width()), height = static_cast<int>(area.Height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    // Without antialiasing a pixel is either fully covered or not at all, so the threshold of 128
    // below is a plain yes or no.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Shifts the area's top left corner to the mask's origin. Multiplying by a double first means
    // the negation is not done on a 32-bit integer.
    cairo_translate(cr, -double{1.0} * area.left, -double{1.0} * area.top);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    AddStrokePath(cr, shape, stroke);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel data is read directly; pending drawing might
    // otherwise be missing.
    cairo_surface_flush(surface);
    std::vector<uint8_t> covered;
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by the stride, because cairo may pad them beyond the width.
        const uint8_t* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        for (int x = 0; x < width; ++x) covered.push_back(row[x] >= 128);
    }
    cairo_surface_destroy(surface);
    return covered;
}

// The same through the spans of RenderCoverage; pixels outside every span count as uncovered.
std::vector<uint8_t> SpanStroke(const Shape& shape, const Stroke& stroke, const Rect& area, int64_t& spanPixels) {
    const Coverage coverage = RenderCoverage(shape, &stroke, area);
    // Starting from 0 makes a covered pixel that no span holds show up as a difference from the
    // reference.
    std::vector<uint8_t> covered(static_cast<size_t>(area.Width() * area.Height()), 0);
    spanPixels = 0;
    for (const CoverageSpan& span : coverage.spans) {
        // Adds up span widths, covered or not, so this measures the work the spans cause. A span
        // is only a range of candidates; Covers decides each pixel in it.
        spanPixels += span.right - span.left;
        for (int32_t x = span.left; x < span.right; ++x)
            covered[static_cast<size_t>((span.y - area.top) * area.Width() + (x - area.left))] = coverage.Covers(x, span.y);
    }
    return covered;
}

struct OutlineCase {
    std::string name;
    Shape shape;
    Stroke stroke;
    Rect area;
};

Shape Line(Point from, Point to) { return Shape{Shape::Kind::kLine, {from, to}, {}, nullptr}; }

void ExpectSpansHoldTheWholeMaskCoverage(const OutlineCase& c) {
    int64_t spanPixels = 0;
    const std::vector<uint8_t> bySpans = SpanStroke(c.shape, c.stroke, c.area, spanPixels);
    const std::vector<uint8_t> whole = WholeMaskStroke(c.shape, c.stroke, c.area);
    // The loop below indexes both vectors with one counter, so their sizes must match first.
    ASSERT_EQ(bySpans.size(), whole.size()) << c.name;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (bySpans[i] == whole[i]) continue;
        // Turns the index back into coordinates. With the area from -20, -10 and a width of 250,
        // index 251 is pixel -19, -9. Returning after the first mismatch keeps a failing case to
        // one message.
        ADD_FAILURE() << c.name << ": pixel " << c.area.left + static_cast<int64_t>(i) % c.area.Width() << ","
                      << c.area.top + static_cast<int64_t>(i) / c.area.Width() << " covered " << int{whole[i]};
        return;
    }
}

TEST(CoverageSpansTest, OutlinesCoverThroughTheirSpansWhatAWholeMaskCovers) {
    // The area starts at negative coordinates, so mixing up coordinates relative to the area with
    // absolute ones shows.
    const Rect area{-20, -10, 230, 170};
    const Point triangle[] = {{2, 2}, {200, 30}, {40, 160}};
    const Point spike[] = {{10, 80}, {220, 84}, {12, 88}};  // a sharp join: its miter reaches far
    // The cases include a line of no length, ends billions of pixels away, an outline wholly
    // outside the area and a rectangle whose corners are given in reverse order.
    std::vector<OutlineCase> cases = {
        {"steep", Line({5, 0}, {30, 160}), {}, area},
        {"shallow", Line({0, 5}, {220, 40}), {}, area},
        {"diagonal", Line({-20, -10}, {229, 169}), {}, area},
        {"backwards", Line({200, 150}, {3, 7}), {PenStyle::kSolid, 3, kBlack}, area},
        {"horizontal", Line({-5, 60}, {240, 60}), {PenStyle::kSolid, 4, kBlack}, area},
        {"vertical", Line({100, -30}, {100, 300}), {PenStyle::kSolid, 5, kBlack}, area},
        {"point", Line({50, 50}, {50, 50}), {PenStyle::kSolid, 9, kBlack}, area},
        {"thick", Line({10, 150}, {200, 20}), {PenStyle::kSolid, 21, kBlack}, area},
        {"dashed", Line({0, 0}, {200, 120}), {PenStyle::kDash, 2, kBlack}, area},
        {"dash dot dot", Line({0, 160}, {210, 2}), {PenStyle::kDashDotDot, 1, kBlack}, area},
        {"cut by the area", Line({-400, -300}, {600, 500}), {}, Rect{50, 40, 120, 90}},
        {"far beyond the area", Line({-2000000000, 5}, {2000000000, 100}), {}, area},
        {"far beyond the area, steep", Line({100, -2000000000}, {101, 2000000000}), {}, area},
        {"outside the area", Line({0, 0}, {40, 10}), {}, Rect{100, 100, 150, 150}},
        {"triangle", Shape{Shape::Kind::kPolygon, {std::begin(triangle), std::end(triangle)}, {}, nullptr},
         {PenStyle::kSolid, 3, kBlack}, area},
        {"spike", Shape{Shape::Kind::kPolygon, {std::begin(spike), std::end(spike)}, {}, nullptr},
         {PenStyle::kSolid, 6, kBlack}, area},
        {"rectangle", Shape{Shape::Kind::kRectangle, {}, Rect{200, 150, 10, 20}, nullptr},
         {PenStyle::kDot, 2, kBlack}, area},
        {"ellipse", Shape{Shape::Kind::kEllipse, {}, Rect{5, 5, 210, 150}, nullptr}, {PenStyle::kSolid, 7, kBlack}, area},
    };
    std::vector<Point> zigzag;  // so many segments a row that whole rows serve
    // Points lie 4 apart and alternate between rows -5 and 165, so dozens of segments cross a
    // single row.
    for (int32_t i = 0; i < 60; ++i) zigzag.push_back({i * 4, i % 2 ? 165 : -5});
    cases.push_back({"zigzag", Shape{Shape::Kind::kPolygon, zigzag, {}, nullptr}, {PenStyle::kSolid, 2, kBlack}, area});
    std::vector<Point> fan;  // long slanting segments that reach a tall narrow area at one end only
    // Each segment spans nearly 30000 rows over 8 million columns, yet is within the ten columns
    // of the area only near its lower end. Walking the full height for each of the 49999 segments
    // would mean about 1.5 billion rows.
    for (int32_t i = 0; i < 50000; ++i) fan.push_back(i % 2 ? Point{-8000000, i % 7} : Point{5, 29999});
    cases.push_back({"fan", Shape{Shape::Kind::kLine, fan, {}, nullptr}, {}, Rect{0, 0, 10, 30000}});
    // The fixed seed repeats the same sequence on each run, so the index in a failing case's name
    // is enough to find it again.
    std::mt19937 random(1214);
    // The ends may lie up to 60 pixels outside the area, so clipped lines occur among the random
    // ones too.
    std::uniform_int_distribution<int32_t> x(-60, 290), y(-60, 230), width(1, 12), style(0, 4);
    for (int i = 0; i < 200; ++i) {
        const Stroke stroke{static_cast<PenStyle>(style(random)), width(random), kBlack};
        cases.push_back({"random line " + std::to_string(i), Line({x(random), y(random)}, {x(random), y(random)}),
                         stroke, area});
    }
    for (const OutlineCase& c : cases) ExpectSpansHoldTheWholeMaskCoverage(c);
}

TEST(CoverageSpansTest, ALongThinLineVisitsAboutItsOwnPixelsNotItsBoundingBox) {
    const Rect area{0, 0, 1920, 1080};
    for (const Shape& line : {Line({0, 0}, {1919, 1079}), Line({1900, 3}, {15, 1000}), Line({700, 0}, {760, 1079})}) {
        int64_t spanPixels = 0;
        const std::vector<uint8_t> covered = SpanStroke(line, Stroke{}, area, spanPixels);
        // The bytes are 0 or 1, so their sum is the number of covered pixels.
        int64_t coveredPixels = 0;
        for (const uint8_t c : covered) coveredPixels += c;
        // Guards the ratio below, which an empty result would meet with 0 <= 0. Spans as wide as
        // the area would total 2073600 pixels and pass only if the line itself covered 259200.
        ASSERT_GT(coveredPixels, 1000);
        // A few pixels a row beyond its own, where the bounding box holds hundreds of times more.
        EXPECT_LE(spanPixels, 8 * coveredPixels) << line.points[1].x;
    }
}

TEST(CoverageSpansTest, ALineInvertingItsPixelsChangesExactlyThePixelsItCovers) {
    const Rect bitmap{0, 0, 60, 40};
    const Colour background = MakeColour(0x20, 0x80, 0xC0);
    const OutlineCase cases[] = {
        {"thin", Line({2, 3}, {57, 31}), {PenStyle::kSolid, 1, kBlack}, bitmap},
        {"thick dashed", Line({50, -4}, {8, 38}), {PenStyle::kDash, 3, kBlack}, bitmap},
    };
    for (const OutlineCase& c : cases) {
        auto device = CreateBitmapDevice(bitmap, 24, background);
        ASSERT_TRUE(device);
        ASSERT_NE(device->SelectObject(device->CreatePen(Pen{c.stroke.style, c.stroke.width, kBlack})), 0u);
        // Inverting shows double painting: a pixel hit twice returns to the background and counts
        // as missed. Once inverted, it differs from the background in each channel.
        device->SetRasterOp(kRopInvertDest);
        ASSERT_TRUE(device->DrawLine(c.shape.points[0], c.shape.points[1]));
        const std::vector<uint8_t> covered = WholeMaskStroke(c.shape, c.stroke, bitmap);
        device->Pixels()->Flush();
        for (int32_t y = 0; y < bitmap.bottom; ++y) {
            for (int32_t x = 0; x < bitmap.right; ++x) {
                const bool inverted = device->Pixels()->ColourAt(Point{x, y}) != background;
                // The bitmap starts at 0, 0, so its right edge is also the row length in this
                // index.
                ASSERT_EQ(inverted, covered[static_cast<size_t>(y * bitmap.right + x)] != 0) << c.name << " " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace plat::gfx
