// The icon picture of an icon record: the icon and the label's lines painted where the layout
// puts them, the fallback icon files, a picture kept when no new one can be built, and copies
// that own their picture.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/frames/icon_label.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/metafile.h"
#include "tests/support/icon_file_bytes.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// Given in the pixel order the icon file is written in, so a test converts it with ColourOfPixel
// before comparing it with a painted colour.
constexpr uint32_t kIconRgb = 0x10A040;

// The layout and the device share one coordinate system, so a point of the layout can be probed as
// a pixel without scaling.
struct Painted {
    IconLabelLayout layout;
    std::unique_ptr<plat::gfx::Device> device;
};

// The record's picture painted at its own pixels over white, with the layout of its lines.
std::optional<Painted> Paint(const CIconLabel& record) {
    // The record's handle leads only to the block with the mapping mode and extents. The picture
    // is reached in a second step, through the metafile handle in that block.
    const std::optional<plat::gfx::MetafilePict> pict = plat::gfx::ReadMetafilePictBlock(record.GetMetafile());
    const std::shared_ptr<const plat::gfx::Picture> picture = pict ? plat::gfx::GetMetafile(pict->metafile) : nullptr;
    LabelLine line1;
    LabelLine line2;
    // An empty block leaves the picture null, so this one check also guards every later use of
    // pict. The two lines are cut again from the record's label, because the layout needs their
    // measured rectangles.
    if (!picture || !record.CutLines(LabelFontMeasure(), line1, line2)) return std::nullopt;
    Painted out;
    // The layout is worked out afresh for a 32 x 32 icon instead of being read from the picture.
    // The extent check below then ties the two together: a picture built with another layout would
    // have other extents.
    out.layout = LayOutIconLabel({32, 32}, line1.rect, line2.rect);
    EXPECT_EQ(pict->mappingMode, plat::gfx::kMappingAnisotropic);
    EXPECT_EQ((plat::gfx::Size{pict->xExt, pict->yExt}), IconPictureExtent(out.layout.picture, 96, 96));
    // The target has exactly the layout's pixel size, so the picture is played at one device pixel
    // per layout unit.
    const plat::gfx::Rect whole{0, 0, out.layout.picture.width, out.layout.picture.height};
    // The white ground matters to the tests: a pixel the picture leaves alone reads as kWhite, and
    // white is never taken for text.
    out.device = plat::gfx::CreateBitmapDevice(whole, 24, plat::gfx::kWhite);
    if (!out.device || !out.device->DrawPicture(whole, *picture)) return std::nullopt;
    return out;
}

plat::gfx::Colour At(const Painted& painted, int32_t x, int32_t y) {
    return painted.device->Pixels()->ColourAt({x, y});
}

// Whether a pixel of the rectangle is dark (text).
bool HasInk(const Painted& painted, const plat::gfx::Rect& rect) {
    // Right and bottom are exclusive, so an empty rectangle has no ink.
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const plat::gfx::Colour colour = At(painted, x, y);
            // All three channels must be below 0x80, which makes the test independent of channel
            // order. The green test icon does not count as ink, since its middle channel is 0xA0.
            if ((colour & 0xFF) < 0x80 && ((colour >> 8) & 0xFF) < 0x80 && ((colour >> 16) & 0xFF) < 0x80) return true;
        }
    }
    return false;
}

TEST(IconPictureTest, TheIconAndBothLabelLinesArePaintedWhereTheLayoutPutsThem) {
    const test_support::TempFolder folder("icon-picture");
    CIconLabel record;
    record.SetIconFile(test_support::WriteIconFile(folder.Path() / "green.ico", kIconRgb));
    // If a change to the font or the layout made this label fit one line, the height check below
    // would stop the test before the second line is probed.
    record.SetLabel(u"Kelto Test Picture with a label long enough for two lines");
    ASSERT_EQ(record.BuildMetafile(), 1);
    const std::optional<Painted> painted = Paint(record);
    ASSERT_TRUE(painted);
    const IconLabelLayout& layout = painted->layout;
    ASSERT_GT(layout.line2.Height(), 0) << "the label takes two lines";
    // The probes are halfway down the 32-pixel icon, one in its right half (x + 24) and one in its
    // left half (x + 8). The right must show the icon's colour and the left the white ground, so
    // an icon painted without its mask, or mirrored, fails.
    EXPECT_EQ(At(*painted, layout.icon.x + 24, layout.icon.y + 16), plat::gfx::ColourOfPixel(kIconRgb));
    EXPECT_EQ(At(*painted, layout.icon.x + 8, layout.icon.y + 16), plat::gfx::kWhite) << "the icon's mask shows through";
    EXPECT_TRUE(HasInk(*painted, layout.line1));
    EXPECT_TRUE(HasInk(*painted, layout.line2));
    // The strip under the second line, over the picture's full width, must be free of text. This
    // catches a third line or a line painted too low.
    EXPECT_FALSE(HasInk(*painted, {0, layout.line2.bottom, layout.picture.width, layout.picture.height}));
    EXPECT_EQ(record.GetIconFile(), (folder.Path() / "green.ico").u16string()) << "the file served: no fallback";
}

TEST(IconPictureTest, AFileWithoutAnIconFallsBackToTheGenericIcon) {
    const test_support::TempFolder folder("icon-fallback");
    const std::string notAnIcon = (folder.Path() / "text.ico").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any record tries to read it.
    std::ofstream(notAnIcon) << "not an icon";
    // Four ways to have no usable icon: a file that does not exist, one that exists but holds
    // text, a name outside ASCII, and no name at all.
    for (const std::u16string& file : {std::u16string(u"missing.ico"), std::u16string(notAnIcon.begin(), notAnIcon.end()),
                                       std::u16string(u"名前.ico"), std::u16string()}) {
        CIconLabel record;
        record.SetIconFile(file);
        // An index other than the fallback's, so that the check below proves the index is replaced
        // together with the file. Keeping 5 would ask the fallback file for an icon of that
        // number.
        record.SetIconIndex(5);
        record.SetLabel(u"絵");
        ASSERT_EQ(record.BuildMetafile(), 1);
        EXPECT_EQ(record.GetIconFile(), CIconLabel::kFirstFallbackFile);
        EXPECT_EQ(record.GetIconIndex(), CIconLabel::kFirstFallbackIndex);
        const std::optional<Painted> painted = Paint(record);
        ASSERT_TRUE(painted);
        // The generic icon: a page outlined in dark grey.
        EXPECT_EQ(At(*painted, painted->layout.icon.x + 6, painted->layout.icon.y + 16), plat::gfx::MakeColour(0x40, 0x40, 0x40));
    }
}

TEST(IconPictureTest, WithoutALabelOrAnyIconThePictureStaysAsItWas) {
    CIconLabel record;
    record.SetIconFile(CIconLabel::kFirstFallbackFile);
    record.SetLabel(u"Picture");
    ASSERT_EQ(record.BuildMetafile(), 1);
    // Only the value is kept for comparison; the record still owns the picture behind it.
    const plat::GlobalHandle built = record.GetMetafile();
    // A build that fails returns 0 and must not touch the handle, so the record goes on showing
    // the picture built for the earlier label.
    record.SetLabel(u"");
    EXPECT_EQ(record.BuildMetafile(), 0) << "an empty label";
    EXPECT_EQ(record.GetMetafile(), built);
    record.SetLabel(u"Picture");
    record.SetIconIndex(3);  // the generic icon file holds one icon
    // Neither the file nor index 3 can serve, so the build succeeds only if the fallback replaces
    // both.
    record.SetIconFile(u"other.ico");
    ASSERT_EQ(record.BuildMetafile(), 1) << "the fallback takes index 0";
    EXPECT_NE(record.GetMetafile(), built);
    // Reading the old handle gives nothing once its block is freed, which shows that the
    // successful build released the picture it replaced.
    EXPECT_FALSE(plat::gfx::ReadMetafilePictBlock(built)) << "the old picture is freed";
}

TEST(IconPictureTest, CopiesOwnTheirPictureAndClearFreesIt) {
    // The counts are compared with this starting value, so metafiles that exist before the test do
    // not disturb it.
    const size_t before = plat::gfx::LiveMetafileCount();
    {
        // The inner scope makes the three records go away before the last count, which then checks
        // their destructors.
        CIconLabel record;
        record.SetLabel(u"Picture");
        ASSERT_EQ(record.BuildMetafile(), 1);
        CIconLabel copy(record);
        ASSERT_NE(copy.GetMetafile(), 0u);
        EXPECT_NE(copy.GetMetafile(), record.GetMetafile());
        CIconLabel assigned;
        assigned = copy;
        EXPECT_EQ(assigned.GetLabel(), u"Picture");
        // One metafile each for the record, its copy and the assigned record. A shared picture
        // would make the count smaller.
        EXPECT_EQ(plat::gfx::LiveMetafileCount(), before + 3);
        // The duplicate is a fourth metafile that no record frees. Releasing it here brings the
        // count back to three, and clearing the copy then leaves the two expected below.
        const plat::GlobalHandle duplicate = record.DuplicateMetafile();
        ASSERT_NE(duplicate, 0u);
        EXPECT_TRUE(plat::gfx::FreeMetafilePictBlock(duplicate)) << "the duplicate is the caller's";
        copy.Clear();
        EXPECT_EQ(copy.GetMetafile(), 0u);
        EXPECT_EQ(plat::gfx::LiveMetafileCount(), before + 2);
    }
    EXPECT_EQ(plat::gfx::LiveMetafileCount(), before);
}

// The picture names its source in comments: "Icononly" after the icon, then the file, the index
// and the whole label (code page 932, each with its NUL); a copy carries them too, and the
// reader finds them again. A picture without those comments names no source.
TEST(IconPictureTest, ThePictureNamesTheIconsSourceInItsComments) {
    CIconLabel record;
    record.SetIconFile(u"missing.ico");
    record.SetIconIndex(3);
    record.SetLabel(u"絵の ラベル");
    ASSERT_EQ(record.BuildMetafile(), 1);
    const std::optional<plat::gfx::MetafilePict> pict = plat::gfx::ReadMetafilePictBlock(record.GetMetafile());
    ASSERT_TRUE(pict);
    const std::shared_ptr<const plat::gfx::Picture> picture = plat::gfx::GetMetafile(pict->metafile);
    ASSERT_NE(picture, nullptr);
    // The lengths are given because a string built from a plain literal would stop before the NUL.
    // The label takes 4 bytes for two characters, 1 for the space, 6 for three more characters and
    // 1 for the NUL, 12 in all.
    const std::vector<std::string> expected = {std::string("Icononly", 9), std::string("OLE2.DLL", 9), std::string("0", 2),
                                               std::string("\x8A\x47\x82\xCC\x20\x83\x89\x83\x78\x83\x8B", 12)};
    EXPECT_EQ(picture->Comments(), expected) << "the fallback file and index are the ones named";

    const plat::GlobalHandle copy = record.DuplicateMetafile();
    // The source is read from the duplicate, not from the record's own picture, so this also
    // proves that duplicating keeps the comments.
    const std::optional<IconPictureSource> source = ReadIconPictureSource(copy);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->iconFile, u"OLE2.DLL");
    EXPECT_EQ(source->iconIndex, 0);
    EXPECT_EQ(source->label, u"絵の ラベル");
    EXPECT_TRUE(plat::gfx::FreeMetafilePictBlock(copy));

    // A picture recorded by hand with the first two comments only. The reader must refuse the
    // incomplete set as a whole rather than return a source with just a file name.
    auto recorder = plat::gfx::PictureDevice::Create({0, 0, 10, 10}, 1);
    ASSERT_NE(recorder, nullptr);
    recorder->Comment(std::string("Icononly", 9));
    recorder->Comment(std::string("a.ico", 6));
    const plat::gfx::MetafileHandle metafile = plat::gfx::AddMetafile(recorder->EndPicture());
    const plat::GlobalHandle cut = plat::gfx::MakeMetafilePictBlock({plat::gfx::kMappingAnisotropic, 10, 10, metafile});
    EXPECT_FALSE(ReadIconPictureSource(cut)) << "the index and label are missing";
    EXPECT_TRUE(plat::gfx::FreeMetafilePictBlock(cut));
    EXPECT_FALSE(ReadIconPictureSource(0));
}

}  // namespace
}  // namespace vlk
