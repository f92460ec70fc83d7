// The first-page picture: its block, the page it shows, the control base's cached rendering
// over it and malformed blocks.

#include "control/automation/exchange/first_page_picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/automation/exchange/document_exchange.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/units/view_draw_context.h"
#include "platform/util/byte_order.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

// The decoded image of a picture block; null when it is not a PNG image.
struct DecodedImage {
    // The constructor decodes the whole image at once. cairo calls Read back with this object as
    // the closure, so rest has to be set before the body runs. The PNG bytes are viewed, not
    // copied, and are needed only until the constructor returns.
    explicit DecodedImage(std::span<const uint8_t> png) : rest(png) {
        // On failure cairo still returns a surface, one that carries an error status, so Ok can
        // ask for it and the destructor can release it without a null check.
        surface = cairo_image_surface_create_from_png_stream(&Read, this);
    }
    ~DecodedImage() { cairo_surface_destroy(surface); }
    bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
    // Pixels that are not white.
    int64_t InkedPixels() const {
        // cairo requires a flush before the pixel memory is read directly, or pending drawing
        // could be absent from it.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // A row may take more bytes than its pixels do, so rows are found by the stride and not by
        // the width.
        const int stride = cairo_image_surface_get_stride(surface);
        int64_t inked = 0;
        for (int y = 0; y < Height(); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            // The top byte holds alpha or nothing, so the mask drops it: 0xFFFFFFFF counts as
            // white, 0xFF000000 as ink. A fully transparent pixel, 0, counts as ink too.
            for (int x = 0; x < Width(); ++x) inked += (row[x] & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
        }
        return inked;
    }

    // cairo expects exactly the requested number of bytes or an error. A truncated PNG therefore
    // fails here and shows up as Ok() being false, without a read past the span.
    static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
        auto* self = static_cast<DecodedImage*>(closure);
        if (length > self->rest.size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, self->rest.data(), length);
        self->rest = self->rest.subspan(length);
        return CAIRO_STATUS_SUCCESS;
    }

    std::span<const uint8_t> rest;
    cairo_surface_t* surface = nullptr;
};

// The control's exchange, counting the first-page drawings the control base asks for.
class CountingExchange final : public IDocumentExchange {
public:
    // The wrapper owns an ordinary exchange made for the same control and forwards every call to
    // it, so the control behaves as usual while its drawings are counted.
    explicit CountingExchange(CVireonControl& control) : inner_(MakeDocumentExchange(control)) {}
    plat::GlobalBlock RenderFirstPage() override {
        // Counted before the call, so a drawing that fails is counted as well.
        ++drawings;
        return inner_->RenderFirstPage();
    }
    int32_t LoadNativeStorage(plat::IStorage* s) override { return inner_->LoadNativeStorage(s); }
    int32_t SaveNativeStorage(plat::IStorage* s) override { return inner_->SaveNativeStorage(s); }
    int32_t LoadForeignStorage(plat::IStorage* s) override { return inner_->LoadForeignStorage(s); }
    int32_t LoadNativeData(const plat::GlobalBlock& b) override { return inner_->LoadNativeData(b); }
    plat::GlobalBlock GetNativeData() override { return inner_->GetNativeData(); }
    int32_t LoadFile(const char16_t* p, uint32_t m) override { return inner_->LoadFile(p, m); }
    int32_t SaveFile(const char16_t* p, bool r) override { return inner_->SaveFile(p, r); }
    int32_t IsNativeStorage(plat::IStorage* s) override { return inner_->IsNativeStorage(s); }
    int32_t ConvertThroughNative(plat::IStorage* s, plat::IStorage* t, int32_t k, ConversionDirection d) override {
        return inner_->ConvertThroughNative(s, t, k, d);
    }
    int32_t ImportForeignStorage(plat::IStorage* s, int32_t k, uint32_t f, int32_t a) override {
        return inner_->ImportForeignStorage(s, k, f, a);
    }
    int32_t ExportForeignStorage(plat::IStorage* s, int32_t k, uint32_t f, int32_t a) override {
        return inner_->ExportForeignStorage(s, k, f, a);
    }
    int32_t RenderStorageSnapshot(plat::IStorage* s, plat::GlobalBlock& o, int32_t m) override {
        return inner_->RenderStorageSnapshot(s, o, m);
    }

    int drawings = 0;

private:
    std::unique_ptr<IDocumentExchange> inner_;
};

class FirstPagePictureTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a
    // control without an engine.
    void SetUp() override { ASSERT_EQ(engine_.Create(), 1); }

    CVireonControl& Control() { return engine_.Control(); }
    void SetBodyText(const std::u16string& text) { engine_.SetBodyText(text); }
    // The paper of page index 0, converted from layout units to the drawing units that the
    // picture's page size is compared in.
    plat::gfx::Rect FirstPaper() {
        CALayoutRect paper;
        EXPECT_TRUE(GetLayoutManager(Control())->GetPaperRectOfPage(0, paper));
        return ToDrawRect(paper);
    }

    testing::FixedEngine engine_;
};

TEST_F(FirstPagePictureTest, AOnePageDocumentGivesAPictureOfItsPage) {
    SetBodyText(u"今日は新しい文書を作ります。\rThe quick brown fox.");
    ASSERT_EQ(GetLayoutManager(Control())->GetPageCount(), 0);  // the index of the last page
    const plat::GlobalBlock block = DrawFirstPagePicture(Control());
    ASSERT_TRUE(block);
    const std::vector<uint8_t> bytes = block.Bytes();
    const std::optional<PagePicture> picture = ReadPagePicture(bytes);
    ASSERT_TRUE(picture.has_value());

    // The page's size in hundredths of a millimetre, its image at screen resolution.
    const plat::gfx::Rect paper = FirstPaper();
    EXPECT_EQ(picture->page.width, paper.Width());
    EXPECT_EQ(picture->page.height, paper.Height());
    const DecodedImage image(picture->image);
    ASSERT_TRUE(image.Ok());
    // 2540 hundredths of a millimetre are one inch, and adding 1270, half the divisor, rounds to
    // the nearest pixel. A width of 21000 gives 2017270 / 2540 = 794 pixels.
    EXPECT_EQ(image.Width(), (paper.Width() * 96 + 1270) / 2540);
    EXPECT_EQ(image.Height(), (paper.Height() * 96 + 1270) / 2540);
    EXPECT_GT(image.InkedPixels(), 0);  // the text is drawn

    // An empty page draws less than the page with text.
    SetBodyText(u"");
    const plat::GlobalBlock empty = DrawFirstPagePicture(Control());
    ASSERT_TRUE(empty);
    const std::vector<uint8_t> emptyBytes = empty.Bytes();
    const DecodedImage emptyImage(ReadPagePicture(emptyBytes)->image);
    ASSERT_TRUE(emptyImage.Ok());
    // Ink alone could come from something other than the text. Fewer inked pixels after the text
    // is cleared show that the text was drawn and that a new picture follows the current document.
    EXPECT_LT(emptyImage.InkedPixels(), image.InkedPixels());
}

TEST_F(FirstPagePictureTest, TheControlBaseDrawsThePageOnceUntilTheDocumentIsModified) {
    SetBodyText(u"一頁だけの文書。");
    auto exchange = std::make_unique<CountingExchange>(Control());
    // The reference is taken before the move. Moving the pointer leaves the object where it is, so
    // the count stays readable while the control holds the exchange.
    CountingExchange& counting = *exchange;
    Control().SetDocumentExchange(std::move(exchange));
    // The qualified name bypasses virtual dispatch and runs the base class's own InitEngine. It
    // has to come before the next line, which reads the registered snapshot format.
    static_cast<CVlControl&>(Control()).CVlControl::InitEngine();  // registers the clipboard formats
    const plat::FormatEtc format{Control().Formats().snapShot32, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL};
    Control().SetModifiedFlag(false);  // as after a save

    std::vector<uint8_t> first;
    // The first request draws the page and the second has to be answered with the same bytes
    // without another drawing. In round 0 the comparison is of the block with itself.
    for (int i = 0; i < 2; ++i) {
        plat::StgMedium medium;
        ASSERT_TRUE(Control().OnRenderData(format, &medium));
        const plat::GlobalBlock copy(medium.hGlobal);
        if (i == 0) first = copy.Bytes();
        EXPECT_EQ(copy.Bytes(), first);
        EXPECT_TRUE(ReadPagePicture(first).has_value());
    }
    EXPECT_EQ(counting.drawings, 1);

    // Setting the flag makes the kept picture stale, so the next request raises the count from 1
    // to 2.
    Control().SetModifiedFlag(true);
    plat::StgMedium medium;
    ASSERT_TRUE(Control().OnRenderData(format, &medium));
    const plat::GlobalBlock copy(medium.hGlobal);
    EXPECT_EQ(counting.drawings, 2);
}

TEST(PagePictureBlockTest, MalformedBlocksAreRefused) {
    const std::vector<uint8_t> png{0x89, 'P', 'N', 'G'};
    // Builds a block of five little-endian 32-bit fields followed by the image. The same four
    // image bytes are appended whatever length is given, so a case can state a length that does
    // not match.
    const auto block = [&](uint32_t tag, uint32_t version, int32_t width, int32_t height, uint32_t length) {
        std::vector<uint8_t> bytes;
        plat::LittleEndianAppender out(bytes);
        out.Append(tag);
        out.Append(version);
        out.Append(width);
        out.Append(height);
        out.Append(length);
        out.AppendBytes(png);
        return bytes;
    };
    // 21000 by 29700 is an A4 page in hundredths of a millimetre. Four signature bytes suffice as
    // the image, since reading the block does not decode it.
    const std::optional<PagePicture> good = ReadPagePicture(block(kPagePictureTag, 1, 21000, 29700, 4));
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->page.width, 21000);
    EXPECT_EQ(good->image.size(), 4u);

    // Apart from the two blocks too short for a header, each case spoils one field of the good
    // block. The last length is the largest 32-bit value: added to a header size in 32 bits it
    // would wrap to a small number and seem to fit.
    const std::vector<std::vector<uint8_t>> bad{
        {},
        std::vector<uint8_t>(kPagePictureHeaderSize - 1, 0),
        block(kPagePictureTag + 1, 1, 21000, 29700, 4),  // another tag
        block(kPagePictureTag, 2, 21000, 29700, 4),      // another version
        block(kPagePictureTag, 1, 0, 29700, 4),          // no width
        block(kPagePictureTag, 1, 21000, -5, 4),         // negative height
        block(kPagePictureTag, 1, 21000, 29700, 5),      // image past the end
        block(kPagePictureTag, 1, 21000, 29700, 0xFFFFFFFF),
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(ReadPagePicture(bad[i]).has_value()) << "case " << i;
}

}  // namespace
}  // namespace vlk
