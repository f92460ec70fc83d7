// A PDF document passes its bytes to its sink in few large pieces: what a page wrote is there
// when the page ends, and a sink that fails ends the document.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/devices.h"

namespace plat::gfx {
namespace {

// Collects the pieces the document gives; fails from the given call on (0: never).
struct Sink {
    std::vector<uint8_t> bytes;
    int calls = 0;
    int failFrom = 0;
    bool operator()(std::span<const uint8_t> piece) {
        ++calls;
        if (failFrom != 0 && calls >= failFrom) return false;
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        return true;
    }
};

// A page with a few hundred filled rectangles: a stream of many operators.
bool DrawPage(PdfDocument& pdf) {
    Device* page = pdf.StartPage(Size{600, 800});
    if (page == nullptr) return false;
    (void)page->SelectObject(page->CreateBrush(Brush{false, 0x336699, 0}));
    for (int32_t i = 0; i < 300; ++i) {
        if (!page->DrawRectangle(Rect{i % 500, i, i % 500 + 40, i + 30})) return false;
    }
    return true;
}

TEST(PdfDocumentTest, APageReachesTheSinkInFewPiecesWhenItEnds) {
    Sink sink;
    auto pdf = PdfDocument::Create([&](std::span<const uint8_t> piece) { return sink(piece); }, 72);
    ASSERT_TRUE(pdf);
    size_t before = 0;
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(DrawPage(*pdf));
        ASSERT_TRUE(pdf->EndPage());
        EXPECT_GT(sink.bytes.size(), before + 1000) << page;
        before = sink.bytes.size();
    }
    ASSERT_TRUE(pdf->Finish());
    EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.begin() + 5), "%PDF-");
    const std::string end(sink.bytes.end() - 6, sink.bytes.end());
    EXPECT_NE(end.find("%%EOF"), std::string::npos);
    // One piece a page and the end, and one more for each full piece.
    EXPECT_LE(static_cast<size_t>(sink.calls), 4 + sink.bytes.size() / PdfDocument::kSinkPiece);
}

// The sink fails on its first piece, or on the first piece after the first page.
TEST(PdfDocumentTest, ASinkThatFailsEndsTheDocument) {
    for (const bool firstPageWritten : {false, true}) {
        Sink sink;
        sink.failFrom = firstPageWritten ? 0 : 1;
        auto pdf = PdfDocument::Create([&](std::span<const uint8_t> piece) { return sink(piece); }, 72);
        ASSERT_TRUE(pdf);
        ASSERT_TRUE(DrawPage(*pdf));
        EXPECT_EQ(pdf->EndPage(), firstPageWritten);
        sink.failFrom = sink.calls + (firstPageWritten ? 1 : 0);
        const int calls = sink.calls;
        if (firstPageWritten) {
            ASSERT_TRUE(DrawPage(*pdf));
            EXPECT_FALSE(pdf->EndPage());
        }
        EXPECT_FALSE(pdf->Finish());
        EXPECT_EQ(sink.calls, calls + (firstPageWritten ? 1 : 0)) << "nothing is offered after the failure";
    }
}

}  // namespace
}  // namespace plat::gfx
