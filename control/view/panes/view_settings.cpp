/*
 * Resolves reads and changes of the view settings over three blocks: draft, image and print. A
 * target either names a block or, as kTargetCurrent, follows the screen type; the getters resolve
 * it to one block to read, and the setters pass a change to the blocks the target covers. Print
 * preview ties into this through its own flag, which marks the print block and shapes the stream
 * form. WriteTo and ReadFrom must change together, since they share word order and flag bits.
 */
#include "control/view/panes/view_settings.h"

#include "platform/win/system_settings.h"

namespace vlk {
namespace {

// The print block's marks of print preview.
constexpr uint32_t kPreviewMarkFlags = 0x1000;
constexpr uint32_t kPreviewPageDeco = 0xA04;

// Stream flags of the header record.
constexpr uint32_t kStreamPrintPreview = 0x2;
constexpr uint32_t kStreamDisplayCharInfo = 0x4;
constexpr uint32_t kStreamFlag3 = 0x8;

bool IsScreenType(int32_t type) { return type == kScreenDraft || type == kScreenImage || type == kScreenPrint; }

uint32_t SystemColour(int32_t index) { return plat::win::GetSysColor(index); }

}  // namespace

bool CViewSettings::IsEqual(const CViewSettings& other) const {
    return screenType_ == other.screenType_ && fullScreen == other.fullScreen && printPreview_ == other.printPreview_ &&
           draft_ == other.draft_ && image_ == other.image_ && print_ == other.print_ && grid_ == other.grid_ &&
           aux_ == other.aux_;
}

void CViewSettings::SetScreenType(int32_t type) {
    if (IsScreenType(type)) screenType_ = type;
}

// Leaving preview clears these bits in the print block whatever set them; the screen type isn't
// touched.
void CViewSettings::SetPrintPreview(int32_t flag) {
    printPreview_ = flag;
    const bool on = flag != 0;
    print_.markFlags = SetOrClearBits(print_.markFlags, kPreviewMarkFlags, on);
    print_.pageDeco = SetOrClearBits(print_.pageDeco, kPreviewPageDeco, on);
}

CPaneSettingsBlock& CViewSettings::GetTargetBlock(int32_t target) {
    // The cast is sound because this overload runs on a non-const object.
    return const_cast<CPaneSettingsBlock&>(std::as_const(*this).GetTargetBlock(target));
}

const CPaneSettingsBlock& CViewSettings::GetTargetBlock(int32_t target) const {
    switch (target) {
        case kTargetDraft: return draft_;
        case kTargetImage: return image_;
        case kTargetPrint: return print_;
        default: break;
    }
    // Reached for kTargetCurrent and also for kTargetAll or an unknown target, which read as the
    // current screen's block.
    switch (screenType_) {
        case kScreenDraft: return draft_;
        case kScreenPrint: return print_;
        default: return image_;
    }
}

void CViewSettings::SetCommonBits(uint32_t CPaneSettingsBlock::*word, uint32_t bits, int32_t on, int32_t target) {
    ForCommonBlocks(target, [&](CPaneSettingsBlock& block) { block.*word = SetOrClearBits(block.*word, bits, on != 0); });
}

void CViewSettings::SetImageBits(uint32_t CImageSettings::*word, uint32_t bits, int32_t on, int32_t target) {
    ForImageBlocks(target, [&](CImageSettings& block) { block.*word = SetOrClearBits(block.*word, bits, on != 0); });
}

void CViewSettings::SetPaperSpace(int32_t vertical, int32_t horizontal, int32_t target) {
    ForImageBlocks(target, [&](CImageSettings& block) {
        block.vPaperSpace = vertical;
        block.hPaperSpace = horizontal;
    });
}

void CViewSettings::SetPaperCacheAllowed(int32_t on, int32_t target) {
    // On the draft screen the current block is no image block, so the call is dropped; an explicit
    // target still goes through.
    if (target == kTargetCurrent && screenType_ == kScreenDraft) return;
    SetImageBits(&CImageSettings::imageFlags, kImagePaperCache, on, target);
}

void CViewSettings::SetBackColor(uint32_t colour, int32_t target) {
    switch (target) {
        case kTargetDraft: SetDraftBackColor(colour, kTargetDraft); break;
        case kTargetImage:
        case kTargetPrint: SetPaperColor(colour, target); break;
        case kTargetAll:
            // Draft and image blocks take the colour through different setters, so this target
            // needs both calls.
            SetDraftBackColor(colour, kTargetDraft);
            SetPaperColor(colour, kTargetAll);
            break;
        case kTargetCurrent:
            if (screenType_ == kScreenDraft) {
                SetDraftBackColor(colour, kTargetCurrent);
            } else {
                SetPaperColor(colour, kTargetCurrent);
            }
            break;
        default: break;
    }
}

std::pair<int32_t, int32_t> CViewSettings::GetPaperSpace(int32_t target) const {
    const CImageSettings& block = ImageBlockToRead(target);
    return {block.vPaperSpace, block.hPaperSpace};
}

// Falls back to the image block where the target has no image block of its own: the draft, all
// blocks, or the current one on the draft screen.
const CImageSettings& CViewSettings::ImageBlockToRead(int32_t target) const {
    if (target == kTargetPrint) return print_;
    if (target == kTargetCurrent && screenType_ != kScreenDraft) return CurrentImageFamily();
    return image_;
}

// Callers must check for null: the draft and all-blocks targets have no single frame record. The
// other pointers reach into this object and last as long as it does.
CFrameDisplayRecord* CViewSettings::FrameRecord(CFrameDisplayRecord CImageSettings::*record, int32_t target) {
    switch (target) {
        case kTargetImage: return &(image_.*record);
        case kTargetCurrent: return &(CurrentImageFamily().*record);
        case kTargetPrint: return &(print_.*record);
        default: return nullptr;
    }
}

uint32_t CViewSettings::GetCharColor(int32_t target) const {
    const CPaneSettingsBlock& block = GetTargetBlock(target);
    // Type 1 looks the system colour up on each call, so a changed colour scheme shows without a
    // new setting.
    return block.charColorType == 1 ? SystemColour(plat::win::COLOR_WINDOWTEXT) : block.charColor;
}

uint32_t CViewSettings::GetDraftBackColor(int32_t target) const {
    const CPaneSettingsBlock& block = GetTargetBlock(target);
    return block.backColorType == 1 ? SystemColour(plat::win::COLOR_WINDOW) : block.backColor;
}

uint32_t CViewSettings::GetImageBackColor(int32_t target) const {
    const CImageSettings& block = ImageBlockToRead(target);
    return block.imageBackColorType == 1 ? SystemColour(plat::win::COLOR_WINDOW) : block.paperColor;
}

uint32_t CViewSettings::GetBackgroundColorForType(int32_t target) const {
    return screenType_ == kScreenDraft ? GetDraftBackColor(target) : GetImageBackColor(target);
}

void CViewSettings::WriteTo(SettingsWriter& writer) const {
    // Preview is stored as the image screen plus a flag, and ReadFrom turns the flag back into the
    // print screen; preview with just displayCharInfo set besides writes flags 0x2 | 0x4 = 0x6.
    writer.Append(printPreview_ != 0 ? kScreenImage : screenType_);
    uint32_t flags = 0;
    flags = SetOrClearBits(flags, kStreamPrintPreview, printPreview_ != 0);
    flags = SetOrClearBits(flags, kStreamDisplayCharInfo, displayCharInfo != 0);
    flags = SetOrClearBits(flags, kStreamFlag3, streamFlag3 != 0);
    writer.Append(flags);
}

bool CViewSettings::ReadFrom(SettingsReader& reader) {
    const int32_t type = reader.I32();
    const uint32_t flags = reader.U32();
    // Both words are checked before a member changes, so a short record or an unknown type leaves
    // the settings as they were.
    if (!reader.Ok() || !IsScreenType(type)) return false;
    printPreview_ = (flags & kStreamPrintPreview) != 0 ? 1 : 0;
    displayCharInfo = (flags & kStreamDisplayCharInfo) != 0 ? 1 : 0;
    streamFlag3 = (flags & kStreamFlag3) != 0 ? 1 : 0;
    screenType_ = printPreview_ != 0 ? kScreenPrint : type;
    return true;
}

}  // namespace vlk
