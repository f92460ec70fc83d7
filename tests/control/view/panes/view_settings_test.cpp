/*
 * Checks how CViewSettings spreads a change over its draft, image and print blocks, and what
 * copying, comparing and print preview do to them. Setters and getters take a target;
 * kTargetCurrent is resolved through the screen type, so a test that needs a certain current block
 * calls SetScreenType first. Common fields can reach all three blocks, while image fields leave
 * the draft block alone and take the image block when the screen is a draft. Expected words are
 * literals, so a changed default or flag bit has to be changed here as well.
 */
#include "control/view/panes/view_settings.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(ViewSettingsDefaults, BlocksStartWithTheirOwnWords) {
    const CViewSettings settings;
    EXPECT_EQ(settings.GetScreenType(), kScreenImage);
    // Compares addresses, not values: Current() has to hand out the block inside the object, so
    // that a write through it is seen by Image().
    EXPECT_EQ(&settings.Current(), &settings.Image());

    const CDraftSettings& draft = settings.Draft();
    EXPECT_EQ(draft.markFlags, 0x3FF81FFFu);
    EXPECT_EQ(draft.lineFlags, 0x42Fu);
    EXPECT_EQ(draft.draftFlags, 0x42u);
    EXPECT_EQ(draft.backColor, 0xFFFFFFu);

    const CImageSettings& image = settings.Image();
    EXPECT_EQ(image.markFlags, 0x3FF81BFFu);
    EXPECT_EQ(image.lineFlags, 0x42Bu);
    EXPECT_EQ(image.backColor, 0xC0C0C0u);
    EXPECT_EQ(image.pageDeco, 0xA54u);
    EXPECT_EQ(image.imageFlags, 1u);
    EXPECT_EQ(image.zoomSpecial, 2);
    EXPECT_EQ(image.atlasFrame.flags, 0x19u);
    // The OLE frame of the image block starts with bit 0x04 added: 0x1D against the 0x19 of its
    // atlas frame and of the four print frames below.
    EXPECT_EQ(image.oleFrame.flags, 0x1Du);

    const CPrintSettings& print = settings.Print();
    EXPECT_EQ(print.markFlags, 0x2070184Fu);
    EXPECT_EQ(print.pageDeco, 0xA04u);
    EXPECT_EQ(print.lineFlags, 0x42Du);
    EXPECT_EQ(print.imageFlags, 7u);
    EXPECT_EQ(print.charColorType, 0);
    EXPECT_EQ(print.zoomSpecial, 3);
    for (const CFrameDisplayRecord* frame : {&print.oleFrame, &print.layoutFrame, &print.insertFrame, &print.atlasFrame}) {
        EXPECT_EQ(frame->flags, 0x19u);
    }

    const CGridSettings& grid = settings.Grid();
    EXPECT_EQ(grid.pattern, 1);
    EXPECT_EQ(grid.hInterval, 2000);
    EXPECT_EQ(grid.isAdjustMargin, 0);
}

// Which of the draft, image and print blocks a setter of each family changes, by target and
// screen type.
struct TargetCase {
    int32_t screenType;
    // May also be a number that names no target, such as 5, -1 or 7; the setters then leave the
    // three blocks as they are.
    int32_t target;
    bool draft, image, print;
};

TEST(ViewSettingsTargets, CommonWordsFollowTheCurrentBlock) {
    const TargetCase cases[] = {
        {kScreenImage, kTargetDraft, true, false, false}, {kScreenImage, kTargetImage, false, true, false},
        {kScreenImage, kTargetPrint, false, false, true}, {kScreenImage, kTargetAll, true, true, true},
        {kScreenDraft, kTargetCurrent, true, false, false}, {kScreenImage, kTargetCurrent, false, true, false},
        {kScreenPrint, kTargetCurrent, false, false, true}, {kScreenImage, 5, false, false, false},
        {kScreenImage, -1, false, false, false},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screenType << " target " << c.target);
        CViewSettings settings;
        settings.SetScreenType(c.screenType);
        settings.SetZoom(150, c.target);
        // A second setter of the family that drives one bit instead of a value: 0x20000 of
        // markFlags. The bit is clear in the three default words, so finding it set shows that the
        // call reached the block.
        settings.SetPaintSuspended(1, c.target);
        EXPECT_EQ(settings.Draft().zoom == 150, c.draft);
        EXPECT_EQ(settings.Image().zoom == 150, c.image);
        EXPECT_EQ(settings.Print().zoom == 150, c.print);
        EXPECT_EQ((settings.Draft().markFlags & 0x20000) != 0, c.draft);
        EXPECT_EQ((settings.Image().markFlags & 0x20000) != 0, c.image);
        EXPECT_EQ((settings.Print().markFlags & 0x20000) != 0, c.print);
    }
}

// Image fields differ from the common ones in two rows: kTargetDraft changes nothing, and
// kTargetAll skips the draft block. In a draft screen kTargetCurrent falls through to the image
// block, since the draft has no use of these fields.
TEST(ViewSettingsTargets, ImageFieldsTakeTheImageBlockInTheDraftScreenType) {
    const TargetCase cases[] = {
        {kScreenImage, kTargetDraft, false, false, false}, {kScreenImage, kTargetImage, false, true, false},
        {kScreenImage, kTargetPrint, false, false, true},  {kScreenImage, kTargetAll, false, true, true},
        {kScreenDraft, kTargetCurrent, false, true, false}, {kScreenImage, kTargetCurrent, false, true, false},
        {kScreenPrint, kTargetCurrent, false, false, true}, {kScreenImage, 7, false, false, false},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screenType << " target " << c.target);
        CViewSettings settings;
        settings.SetScreenType(c.screenType);
        // 5 differs from the defaults 2 (image) and 3 (print), so a match can come only from this
        // call.
        settings.SetZoomSpecial(5, c.target);
        settings.SetMultiPageNumber(3, c.target);
        EXPECT_EQ(settings.Draft().zoomSpecial, 0);
        EXPECT_EQ(settings.Image().zoomSpecial == 5, c.image);
        EXPECT_EQ(settings.Print().zoomSpecial == 5, c.print);
        EXPECT_EQ(settings.Image().multiPageNumber == 3, c.image);
        EXPECT_EQ(settings.Print().multiPageNumber == 3, c.print);
    }
}

TEST(ViewSettingsTargets, ImageGettersReadTheCurrentImageFamilyBlock) {
    CViewSettings settings;
    settings.SetMultiPageNumber(2, kTargetImage);
    settings.SetMultiPageNumber(4, kTargetPrint);
    settings.SetScreenType(kScreenDraft);
    EXPECT_EQ(settings.GetMultiPageNumber(kTargetCurrent), 2);
    // Reading is more lenient than writing: the setter ignores kTargetDraft, but the getter
    // answers it, and kTargetAll too, with the image block's 2 while the screen is a draft.
    EXPECT_EQ(settings.GetMultiPageNumber(kTargetDraft), 2);
    EXPECT_EQ(settings.GetMultiPageNumber(kTargetAll), 2);
    EXPECT_EQ(settings.GetMultiPageNumber(kTargetPrint), 4);
    settings.SetScreenType(kScreenPrint);
    EXPECT_EQ(settings.GetMultiPageNumber(kTargetCurrent), 4);
}

// A caller has to expect null: the draft, all and unknown targets name no single frame record.
// Other targets give the address of the record inside the block, so the pointer lasts no longer
// than the settings object.
TEST(ViewSettingsTargets, FrameRecordsExistOnlyForImageFamilyTargets) {
    CViewSettings settings;
    EXPECT_EQ(settings.GetOleFrameFlags(kTargetDraft), nullptr);
    EXPECT_EQ(settings.GetOleFrameFlags(kTargetAll), nullptr);
    EXPECT_EQ(settings.GetOleFrameFlags(9), nullptr);
    EXPECT_EQ(settings.GetOleFrameFlags(kTargetImage), &settings.Image().oleFrame);
    EXPECT_EQ(settings.GetAtlasFrameFlags(kTargetPrint), &settings.Print().atlasFrame);
    settings.SetScreenType(kScreenDraft);
    // In a draft screen kTargetCurrent still finds a record, the image block's, although an
    // explicit kTargetDraft gives null.
    EXPECT_EQ(settings.GetLayoutFrameFlags(kTargetCurrent), &settings.Image().layoutFrame);
    settings.SetScreenType(kScreenPrint);
    EXPECT_EQ(settings.GetInsertFrameFlags(kTargetCurrent), &settings.Print().insertFrame);
}

TEST(ViewSettingsTargets, PaperCacheWithTheCurrentTargetWaitsForAnImageScreen) {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    // Unlike SetZoomSpecial, this call is not redirected to the image block in a draft screen; it
    // is dropped, and the image block keeps its cache allowed.
    settings.SetPaperCacheAllowed(0, kTargetCurrent);
    EXPECT_TRUE(settings.IsPaperCacheAllowed(kTargetImage));
    settings.SetScreenType(kScreenImage);
    settings.SetPaperCacheAllowed(0, kTargetCurrent);
    EXPECT_FALSE(settings.IsPaperCacheAllowed(kTargetImage));
}

// One setter writes two different fields: backColor in the draft block, paperColor in the image
// and print blocks. The image block's own backColor stays at its default 0xC0C0C0 even after
// kTargetAll.
TEST(ViewSettingsTargets, BackColorGoesToTheColourTheScreenTypeShows) {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    settings.SetBackColor(0x123456, kTargetCurrent);
    EXPECT_EQ(settings.Draft().backColor, 0x123456u);
    EXPECT_EQ(settings.Image().paperColor, 0xFFFFFFu);
    settings.SetScreenType(kScreenImage);
    settings.SetBackColor(0x654321, kTargetCurrent);
    EXPECT_EQ(settings.Image().paperColor, 0x654321u);
    settings.SetBackColor(0x111111, kTargetAll);
    EXPECT_EQ(settings.Draft().backColor, 0x111111u);
    EXPECT_EQ(settings.Print().paperColor, 0x111111u);
    EXPECT_EQ(settings.Image().backColor, 0xC0C0C0u);
}

TEST(ViewSettingsWhole, AssignFollowsTheScreenType) {
    CViewSettings draftView;
    draftView.SetScreenType(kScreenDraft);
    draftView.SetZoom(75, kTargetCurrent);
    CViewSettings settings;
    settings.Assign(draftView);
    // The current block must be found again inside the receiving object. A block pointer copied
    // from draftView would fail this address check, and would dangle once draftView was gone; the
    // copy constructor is held to the same rule below.
    EXPECT_EQ(&settings.Current(), &settings.Draft());
    EXPECT_EQ(settings.Current().zoom, 75);
    const CViewSettings copy(settings);
    EXPECT_EQ(&copy.Current(), &copy.Draft());
    EXPECT_TRUE(copy.IsEqual(draftView));
}

TEST(ViewSettingsWhole, EqualityIgnoresCharInfoStreamFlagAndVersions) {
    CViewSettings a;
    CViewSettings b;
    b.displayCharInfo = 1;
    b.streamFlag3 = 1;
    b.Draft().version = 0;
    EXPECT_TRUE(a.IsEqual(b));
    b.Grid().display = 1;
    EXPECT_FALSE(a.IsEqual(b));
    // Assigning a again removes the previous difference, so each inequality below is caused by one
    // field alone.
    b = a;
    b.Print().atlasFrame.linkColor = 1;
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    b.fullScreen = 1;
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(ViewSettingsWhole, PrintPreviewMarksThePrintBlock) {
    CViewSettings settings;
    // The print defaults already hold 0x1000 in markFlags and 0xA04 in pageDeco, so switching on
    // keeps them; the change shows when the preview is switched off.
    settings.SetPrintPreview(1);
    EXPECT_EQ(settings.Print().markFlags & 0x1000u, 0x1000u);
    EXPECT_EQ(settings.Print().pageDeco & 0xA04u, 0xA04u);
    settings.SetPrintPreview(0);
    EXPECT_EQ(settings.Print().markFlags & 0x1000u, 0u);
    // Switching off clears the whole low half of pageDeco, not just the 0xA04 bits.
    EXPECT_EQ(settings.Print().pageDeco & 0xFFFFu, 0u);
    EXPECT_EQ(settings.GetPrintPreview(), 0);
}

}  // namespace
}  // namespace vlk
