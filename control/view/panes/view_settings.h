#pragma once
// The view settings of one pane: the screen type (0 draft, 1 print image, 2 print), a block of
// display options for each screen type, the layout grid and one auxiliary word. Every per-block
// operation takes a target code as its last argument:
//   0 the draft block, 1 the image block, 2 the current block, 3 all blocks, 4 the print block.
// What a code writes depends on the family of the field:
//   common words (every block has them): 0, 1 and 4 their block, 2 the current block, 3 the
//     draft, image and print blocks;
//   image-family fields (image and print blocks only): 1 and 4 their block, 3 both, 2 the
//     current block except in the draft screen type, where it is the image block; 0 writes
//     nothing. Their getters read the print block for 4, the current block for 2 outside the
//     draft screen type, and the image block for every other code.
// A target code outside 0 to 4 changes nothing. Setters take an int flag (non-zero sets) or a
// value.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "control/view/panes/settings_record.h"
#include "control/view/panes/view_settings_blocks.h"

namespace vlk {

enum : int32_t {
    kScreenDraft = 0,
    kScreenImage = 1,
    kScreenPrint = 2,
};

enum : int32_t {
    kTargetDraft = 0,
    kTargetImage = 1,
    kTargetCurrent = 2,
    kTargetAll = 3,
    kTargetPrint = 4,
};

// markFlags bit: painting of the panes is suspended.
inline constexpr uint32_t kMarkPaintSuspended = 0x20000;

class CViewSettings final : public CSettingsRecord {
public:
    static constexpr uint16_t kTypeId = 3;

    // Screen type 1 on the image block.
    CViewSettings() = default;
    CViewSettings(const CViewSettings&) = default;
    CViewSettings& operator=(const CViewSettings&) = default;
    void Assign(const CViewSettings& other) { *this = other; }

    // Equal screen type, full screen, print preview, blocks, grid and auxiliary word; the
    // character-information switch, the third stream flag and format versions are not compared.
    bool IsEqual(const CViewSettings& other) const;
    friend bool operator==(const CViewSettings&, const CViewSettings&) = delete;

    int32_t GetScreenType() const { return screenType_; }
    // The image or print block of the screen type (the image block in the draft screen type).
    CImageSettings& CurrentImageFamily() { return screenType_ == kScreenPrint ? print_ : image_; }
    const CImageSettings& CurrentImageFamily() const { return screenType_ == kScreenPrint ? print_ : image_; }
    // 0, 1 or 2; any other value changes nothing.
    void SetScreenType(int32_t type);
    int32_t GetPrintPreview() const { return printPreview_; }
    // Keeps the flag and shows or hides the print block's preview marks.
    void SetPrintPreview(int32_t flag);

    // The block of a target code: draft for 0, image for 1, print for 4, current for the others.
    CPaneSettingsBlock& GetTargetBlock(int32_t target);
    const CPaneSettingsBlock& GetTargetBlock(int32_t target) const;
    // The block of the screen type.
    CPaneSettingsBlock& Current() { return GetTargetBlock(kTargetCurrent); }
    const CPaneSettingsBlock& Current() const { return GetTargetBlock(kTargetCurrent); }
    // Whether markFlags bit 0x20000 of the current block holds painting back.
    bool IsPaintSuspended() const { return (Current().markFlags & kMarkPaintSuspended) != 0; }

    CDraftSettings& Draft() { return draft_; }
    const CDraftSettings& Draft() const { return draft_; }
    CImageSettings& Image() { return image_; }
    const CImageSettings& Image() const { return image_; }
    CPrintSettings& Print() { return print_; }
    const CPrintSettings& Print() const { return print_; }
    CGridSettings& Grid() { return grid_; }
    const CGridSettings& Grid() const { return grid_; }
    CViewAuxSettings& Aux() { return aux_; }
    const CViewAuxSettings& Aux() const { return aux_; }

    // ---- Setters ----
#define COMMON_BIT(setter, word, bit) \
    void setter(int32_t on, int32_t target) { SetCommonBits(&CPaneSettingsBlock::word, bit, on, target); }
#define IMAGE_BIT(setter, word, bit) \
    void setter(int32_t on, int32_t target) { SetImageBits(&CImageSettings::word, bit, on, target); }
#define COMMON_VALUE(setter, field)                                                                       \
    void setter(std::remove_cvref_t<decltype(std::declval<CPaneSettingsBlock&>().field)> value, int32_t target) { \
        ForCommonBlocks(target, [&](CPaneSettingsBlock& block) { block.field = value; });                 \
    }
#define IMAGE_VALUE(setter, field)                                                                    \
    void setter(std::remove_cvref_t<decltype(std::declval<CImageSettings&>().field)> value, int32_t target) { \
        ForImageBlocks(target, [&](CImageSettings& block) { block.field = value; });                  \
    }
#include "control/view/panes/view_settings_setters.def"

    // One lineFlags bit (0x8 draft text, 0x20 level-8 objects in the draft view, 0x400 ruled
    // lines in the draft view).
    void SetLineFlag(uint32_t bit, int32_t on, int32_t target) {
        SetCommonBits(&CPaneSettingsBlock::lineFlags, bit, on, target);
    }
    // One attrMarkKinds bit.
    void SetAttrMarkKind(uint32_t bit, int32_t on, int32_t target) {
        SetCommonBits(&CPaneSettingsBlock::attrMarkKinds, bit, on, target);
    }
    void SetPaperSpace(int32_t vertical, int32_t horizontal, int32_t target);
    // With target 2 only outside the draft screen type.
    void SetPaperCacheAllowed(int32_t on, int32_t target);
    // The draft background for 0, the paper colour for 1 and 4, both for 3, and for 2 the one
    // the current screen type shows.
    void SetBackColor(uint32_t colour, int32_t target);

    // ---- Image-family getters ----
    int32_t GetZoomSpecial(int32_t target) const { return ImageBlockToRead(target).zoomSpecial; }
    int32_t GetMultiPageNumber(int32_t target) const { return ImageBlockToRead(target).multiPageNumber; }
    std::pair<int32_t, int32_t> GetPaperSpace(int32_t target) const;
    int32_t GetImageBackColorType(int32_t target) const { return ImageBlockToRead(target).imageBackColorType; }
    uint32_t GetPaperColorWord(int32_t target) const { return ImageBlockToRead(target).paperColor; }
    int32_t GetPaperEdgeWidth(int32_t target) const { return ImageBlockToRead(target).paperEdgeWidth; }
    const CPageLine& GetMarginLine(int32_t target) const { return ImageBlockToRead(target).marginLine; }
    const CPageLine& GetTombo(int32_t target) const { return ImageBlockToRead(target).tombo; }
    const CPageLine& GetPageLine2(int32_t target) const { return ImageBlockToRead(target).marginLine2; }
    const CPageLine& GetTombo2(int32_t target) const { return ImageBlockToRead(target).tombo2; }
    bool IsMarginAreaShown(int32_t target) const { return HasImageBits(&CImageSettings::imageFlags, kImageMarginArea, target); }
    bool IsPaperCacheAllowed(int32_t target) const { return HasImageBits(&CImageSettings::imageFlags, kImagePaperCache, target); }
    bool IsOleFrameActivated(int32_t target) const {
        return HasImageBits(&CImageSettings::imageFlags, kImageActivateOleFrame, target);
    }
    // One pageDeco bit (0x10, 0x40, 0x80, 0x200, 0x1000 are read this way).
    bool HasPageDeco(uint32_t bit, int32_t target) const { return HasImageBits(&CImageSettings::pageDeco, bit, target); }

    // The frame records: the image block's for 1 (and 2 in the draft screen type), the current
    // block's for 2, the print block's for 4; null for 0, 3 and any other code. Callers change
    // the record in place and hand it back to the matching setter.
    CFrameDisplayRecord* GetOleFrameFlags(int32_t target) { return FrameRecord(&CImageSettings::oleFrame, target); }
    CFrameDisplayRecord* GetLayoutFrameFlags(int32_t target) { return FrameRecord(&CImageSettings::layoutFrame, target); }
    CFrameDisplayRecord* GetInsertFrameFlags(int32_t target) { return FrameRecord(&CImageSettings::insertFrame, target); }
    CFrameDisplayRecord* GetAtlasFrameFlags(int32_t target) { return FrameRecord(&CImageSettings::atlasFrame, target); }

    // ---- Colours with their types resolved ----
    // The system window-text colour while charColorType is 1, else charColor.
    uint32_t GetCharColor(int32_t target) const;
    // The system window colour while backColorType is 1, else backColor.
    uint32_t GetDraftBackColor(int32_t target) const;
    // The system window colour while imageBackColorType is 1, else paperColor.
    uint32_t GetImageBackColor(int32_t target) const;
    // The background of the current screen type (every caller passes 2).
    uint32_t GetBackgroundColorForType(int32_t target) const;

    // ---- Registry defaults ----
    // Fills every field the user's pane settings keys cover; missing keys and values take
    // their defaults.
    void LoadFromRegistry();

    // ---- Stream form (the header record) ----
    uint16_t GetTypeId() const override { return kTypeId; }
    uint32_t GetStreamSize() const override { return 8; }
    void WriteTo(SettingsWriter& writer) const override;
    // False too for a screen type other than 0, 1 and 2.
    [[nodiscard]] bool ReadFrom(SettingsReader& reader) override;

    int32_t fullScreen = 0;
    int32_t displayCharInfo = 0;
    int32_t streamFlag3 = 0;

private:
    template <class Change>
    void ForCommonBlocks(int32_t target, Change change);
    template <class Change>
    void ForImageBlocks(int32_t target, Change change);
    void SetCommonBits(uint32_t CPaneSettingsBlock::*word, uint32_t bits, int32_t on, int32_t target);
    void SetImageBits(uint32_t CImageSettings::*word, uint32_t bits, int32_t on, int32_t target);
    bool HasImageBits(uint32_t CImageSettings::*word, uint32_t bits, int32_t target) const {
        return (ImageBlockToRead(target).*word & bits) != 0;
    }
    const CImageSettings& ImageBlockToRead(int32_t target) const;
    CFrameDisplayRecord* FrameRecord(CFrameDisplayRecord CImageSettings::*record, int32_t target);

    int32_t screenType_ = kScreenImage;
    int32_t printPreview_ = 0;
    CDraftSettings draft_;
    CImageSettings image_;
    CGridSettings grid_;
    CViewAuxSettings aux_;
    CPrintSettings print_;
};

template <class Change>
void CViewSettings::ForCommonBlocks(int32_t target, Change change) {
    switch (target) {
        case kTargetDraft: change(static_cast<CPaneSettingsBlock&>(draft_)); break;
        case kTargetImage: change(static_cast<CPaneSettingsBlock&>(image_)); break;
        case kTargetPrint: change(static_cast<CPaneSettingsBlock&>(print_)); break;
        case kTargetCurrent: change(Current()); break;
        case kTargetAll:
            change(static_cast<CPaneSettingsBlock&>(draft_));
            change(static_cast<CPaneSettingsBlock&>(image_));
            change(static_cast<CPaneSettingsBlock&>(print_));
            break;
        default: break;
    }
}

template <class Change>
void CViewSettings::ForImageBlocks(int32_t target, Change change) {
    switch (target) {
        case kTargetImage: change(image_); break;
        case kTargetPrint: change(static_cast<CImageSettings&>(print_)); break;
        case kTargetCurrent: change(CurrentImageFamily()); break;
        case kTargetAll:
            change(image_);
            change(static_cast<CImageSettings&>(print_));
            break;
        default: break;
    }
}

}  // namespace vlk
