/*
 * Checks the walk that draws a document's papers onto a canvas by reading pixels back from a
 * 24-bit bitmap. A test opens a canvas, attaches the bitmap, sets the mapping and then converts
 * the bitmap's bounds into the logical rectangle the walk is given, so mapping, scale and origin
 * have to be set before that conversion. The later tests add a site that stores pictures and a
 * paper source that pairs papers 0 and 1. Colours are chosen so that a pixel tells marks, copied
 * pictures and bare background apart.
 */
#include "control/view/paint/paper_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/paint/sheet_bitmap.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "platform/gfx/devices.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// The papers of the fixture's document drawn without a sheet, as printing and snapshots do.
class PaperWalkTest : public testing::PaneFixture {
protected:
    // A walk over the fixture's document onto a canvas, without a site or spreads.
    PaperWalkPass PassOver(CRirCanvas& canvas, CPageArrangement& arrangement, const CViewSettings& settings) {
        // The pass holds the addresses of its arguments, so canvas, arrangement and settings have
        // to outlive it. Site, papers and clientLogical are left as they are and filled in by the
        // tests that need them.
        PaperWalkPass pass;
        pass.control = &Control();
        pass.canvas = &canvas;
        pass.manager = &Layout();
        pass.arrangement = &arrangement;
        pass.settings = &settings;
        return pass;
    }
};

TEST_F(PaperWalkTest, DrawsPapersWithoutASheetAndPutsTheOriginBack) {
    constexpr int32_t kWidth = 900, kHeight = 700;
    auto bitmap = gfx::CreateBitmapDevice({0, 0, kWidth, kHeight}, 24, gfx::kWhite);
    ASSERT_NE(bitmap, nullptr);
    CRirCanvas canvas;
    const gfx::Size size{kWidth, kHeight};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_TRUE(canvas.AttachDC({bitmap.get(), {bitmap->Pixels(), {0, 0}, bitmap->Pixels()->Bounds()}}));
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    // An origin other than zero, so that the check after the walk can tell a restored origin from
    // one reset to 0, 0.
    ASSERT_TRUE(canvas.SetOrigin(5, 7, true));
    CLayoutArrangedPapers papers(Layout());
    CRowArrangement arrangement(papers);
    CViewSettings settings;
    settings.Current().lineFlags |= kLineBetweenLine;
    settings.Current().betweenLineColor = 0x0000FF;
    // With the grid shown no page counts as a manuscript page, which would drop the marks.
    settings.Grid().display = 1;

    // Only the left half is drawn: the device clip keeps the walk to it.
    ASSERT_TRUE(bitmap->SetClipRect({0, 0, kWidth / 2, kHeight}, gfx::ClipMode::kReplace));
    gfx::Rect logical;
    ASSERT_TRUE(canvas.DeviceToLogicalRect({0, 0, kWidth, kHeight}, logical));
    const PaperWalkPass pass = PassOver(canvas, arrangement, settings);
    // The walk is told to draw the full 900 by 700, so the clip set above, columns 0 to 449, is
    // what has to hold the drawing back.
    WalkPapers(pass, logical, {0, 0, kWidth, kHeight}, 1);

    gfx::Point origin;
    ASSERT_TRUE(canvas.GetOrigin(origin));
    EXPECT_EQ(origin, (gfx::Point{5, 7}));
    bitmap->Pixels()->Flush();
    int32_t marked = 0, outside = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const gfx::Colour colour = bitmap->Pixels()->ColourAt({x, y});
            // Column 450 is the first beyond the clip. The bitmap must still have its starting
            // white there, so a pixel of another colour counts as drawn outside.
            if (x >= kWidth / 2) {
                outside += colour != gfx::kWhite ? 1 : 0;
            } else {
                marked += colour == 0x0000FF ? 1 : 0;
            }
        }
    }
    EXPECT_GT(marked, 0);  // the between-line marks of the body's lines
    EXPECT_EQ(outside, 0);
}

// Papers 0 and 1 form a spread; paper 2 stands alone.
class SpreadPapers final : public IArrangedPapers {
public:
    bool MeasurePaper(int32_t paper, uint32_t, PaperSlot& slot) override {
        // Papers 0 to 2 measure 21000 by 29700, which is 210 by 297 mm in the hundredths of a
        // millimetre of the canvas mapping. Another number is refused and leaves the slot
        // untouched.
        if (paper < 0 || paper > 2) return false;
        slot = {paper, 0, 21000, 29700, 0, 0};
        return true;
    }
    PaperSpread SpreadOf(int32_t paper) override { return paper < 2 ? PaperSpread{0, 1, 1} : PaperSpread{}; }
    int32_t EndOfTextPaper() override { return 2; }
};

// A sheet's current page and picture cache, counting what the walk asks of them.
class PictureSite final : public IPaperWalkSite {
public:
    int32_t GetCurrentPage() override { return current; }
    void SetCurrentPage(int32_t paper) override { current = paper; }
    // The site keeps ownership of the picture it returns; null means that none is stored for the
    // paper.
    CSheetBitmap* FindPaperPicture(int32_t paper) override {
        for (const auto& picture : pictures) {
            if (picture->GetKey() == paper) return picture.get();
        }
        return nullptr;
    }
    CSheetBitmap* AddPaperPicture(gfx::Device* reference, int32_t paper, gfx::Size size) override {
        // Pictures are separate heap objects, so a pointer handed out earlier stays valid when the
        // vector grows. The starting colour 0x00FF00 later shows that a pixel came from a picture.
        // If Create fails, nothing is stored.
        auto picture = std::make_unique<CSheetBitmap>(paper, size.width, size.height);
        if (!picture->Create(reference, 0x00FF00)) return nullptr;
        pictures.push_back(std::move(picture));
        return pictures.back().get();
    }
    // Notes the papers named by the walk but discards no picture, so the size of pictures tells
    // how many were ever added.
    void KeepPaperPictures(const std::vector<int32_t>& papers) override { kept = papers; }

    // Starts at a page that is none of the papers 0 to 2, so a walk that moves it without putting
    // it back fails the check for 7.
    int32_t current = 7;
    std::vector<std::unique_ptr<CSheetBitmap>> pictures;
    std::vector<int32_t> kept;
};

TEST_F(PaperWalkTest, SpreadIsDrawnOnceIntoAPictureAndCopiedFromItLater) {
    constexpr int32_t kWidth = 400, kHeight = 300;
    auto bitmap = gfx::CreateBitmapDevice({0, 0, kWidth, kHeight}, 24, gfx::kBlack);
    CRirCanvas canvas;
    const gfx::Size size{kWidth, kHeight};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    const DeviceContext dc{bitmap.get(), {bitmap->Pixels(), {0, 0}, bitmap->Pixels()->Bounds()}};
    ASSERT_TRUE(canvas.AttachDC(dc));
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    ASSERT_TRUE(canvas.SetScale(100, 100));
    SpreadPapers papers;
    CRowArrangement arrangement(papers);
    (void)arrangement.SetSpreadMode(1);
    (void)arrangement.SetWrapExtent(100000);
    CViewSettings settings;
    settings.SetScreenType(kScreenPrint);
    settings.SetPaperCacheAllowed(1, kTargetCurrent);
    PictureSite site;
    gfx::Rect logical;
    ASSERT_TRUE(canvas.DeviceToLogicalRect({0, 0, kWidth, kHeight}, logical));
    PaperWalkPass pass = PassOver(canvas, arrangement, settings);
    pass.site = &site;
    pass.papers = &papers;
    pass.clientLogical = &logical;

    WalkPapers(pass, logical, {0, 0, kWidth, kHeight}, 1);
    // The spread's entry is its second paper; its picture is made once and copied in place.
    ASSERT_EQ(site.pictures.size(), 1u);
    EXPECT_EQ(site.pictures[0]->GetKey(), 1);
    EXPECT_EQ(site.current, 7);
    // Drawing into a picture must not leave the canvas attached to it: its device has to be the
    // window bitmap again.
    EXPECT_EQ(canvas.GetDC()->device, bitmap.get());
    CALayoutRect rect;
    CALayoutPoint offset;
    ASSERT_TRUE(arrangement.GetPaperRect(1, rect, offset));
    gfx::Rect paper;
    ASSERT_TRUE(canvas.LogicalToDeviceRect({rect.Left, rect.Top, rect.Right, rect.Bottom}, paper));
    const gfx::Point centre{(paper.left + paper.right) / 2, (paper.top + paper.bottom) / 2};
    bitmap->Pixels()->Flush();
    EXPECT_EQ(bitmap->Pixels()->ColourAt(centre), 0x00FF00u);

    // The next walk copies the kept picture instead of drawing again.
    bitmap->Pixels()->FillRect(bitmap->Pixels()->Bounds(), gfx::kBlack);
    // The bitmap was blacked out just before, so green at the centre has to come from a new copy,
    // while a count still at 1 shows that no second picture was added.
    WalkPapers(pass, logical, {0, 0, kWidth, kHeight}, 1);
    EXPECT_EQ(site.pictures.size(), 1u);
    bitmap->Pixels()->Flush();
    EXPECT_EQ(bitmap->Pixels()->ColourAt(centre), 0x00FF00u);
    EXPECT_FALSE(site.kept.empty());
}

// A picture of a spread holds the same drawing as the spread drawn in place, wherever the
// surface stands (here scrolled so that the spread lies away from the corner).
TEST_F(PaperWalkTest, SpreadPictureMatchesTheSpreadDrawnInPlace) {
    // 120 paragraphs are meant to run over more than one paper; the assertion on EndOfTextPaper
    // below stops the test if they do not, since the spread would then lack text on its second
    // half.
    std::u16string text;
    for (int i = 0; i < 120; ++i) text += u"行を重ねて頁にします。\r";
    SetBodyText(text);
    constexpr int32_t kWidth = 700, kHeight = 500;
    constexpr gfx::Colour kMark = 0x0000FF;
    // The document's papers, the first two shown as a spread.
    class FacingPapers final : public IArrangedPapers {
    public:
        explicit FacingPapers(CALayoutManager& manager) : papers_(manager) {}
        bool MeasurePaper(int32_t paper, uint32_t kept, PaperSlot& slot) override {
            return papers_.MeasurePaper(paper, kept, slot);
        }
        PaperSpread SpreadOf(int32_t paper) override {
            return paper == 0 || paper == 1 ? PaperSpread{0, 1, 1} : PaperSpread{};
        }
        int32_t EndOfTextPaper() override { return papers_.EndOfTextPaper(); }

    private:
        CLayoutArrangedPapers papers_;
    } papers(Layout());
    ASSERT_TRUE(papers.SpreadOf(1).second == 1 && papers.EndOfTextPaper() >= 1);
    CRowArrangement arrangement(papers);
    (void)arrangement.SetSpreadMode(1);
    (void)arrangement.SetWrapExtent(1000000);
    CViewSettings settings;
    settings.SetScreenType(kScreenPrint);
    settings.Current().lineFlags |= kLineBetweenLine;
    settings.Current().betweenLineColor = kMark;
    settings.Grid().display = 1;
    // Draws the spread once on a fresh bitmap, canvas and site, so no picture carries over between
    // runs. Settings are shared by reference, which is why the cache switch is set on each call.
    // The checks are EXPECT because the fatal ASSERT forms cannot be used in a function that
    // returns a value.
    const auto paint = [&](int allowCache) {
        auto bitmap = gfx::CreateBitmapDevice({0, 0, kWidth, kHeight}, 24, gfx::kBlack);
        CRirCanvas canvas;
        const gfx::Size size{kWidth, kHeight};
        EXPECT_TRUE(canvas.Open(&size, nullptr));
        EXPECT_TRUE(canvas.AttachDC({bitmap.get(), {bitmap->Pixels(), {0, 0}, bitmap->Pixels()->Bounds()}}));
        EXPECT_TRUE(canvas.SetMapping(kMappingHundredthMm));
        EXPECT_TRUE(canvas.SetScale(250, 250));
        EXPECT_TRUE(canvas.SetOrigin(-40, -30, true));
        settings.SetPaperCacheAllowed(allowCache, kTargetCurrent);
        PictureSite site;
        gfx::Rect logical;
        EXPECT_TRUE(canvas.DeviceToLogicalRect({0, 0, kWidth, kHeight}, logical));
        PaperWalkPass pass = PassOver(canvas, arrangement, settings);
        pass.site = &site;
        pass.papers = &papers;
        pass.clientLogical = &logical;
        WalkPapers(pass, logical, {0, 0, kWidth, kHeight}, 1);
        // Proves that the two runs take different paths: a picture exists exactly when the cache
        // is allowed.
        EXPECT_EQ(site.pictures.empty(), allowCache == 0);
        std::vector<bool> marks;
        bitmap->Pixels()->Flush();
        for (int32_t y = 0; y < kHeight; ++y) {
            // Pixel x, y lands at index y * 700 + x. Recording just whether it has the mark colour
            // keeps differences in the background out of the comparison.
            for (int32_t x = 0; x < kWidth; ++x) marks.push_back(bitmap->Pixels()->ColourAt({x, y}) == kMark);
        }
        return marks;
    };
    const std::vector<bool> direct = paint(0);
    // Without this check two runs that drew no marks at all would count as equal.
    ASSERT_NE(std::count(direct.begin(), direct.end(), true), 0);
    EXPECT_TRUE(paint(1) == direct);
}

}  // namespace
}  // namespace vlk
