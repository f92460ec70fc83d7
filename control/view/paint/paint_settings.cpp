/*
 * Turns a copy of the view settings into the ones a single paint uses, by clearing the display
 * bits of drawing classes that must not appear now. The delay state picks the direction: the idle
 * state drops the requested classes, the delayed pass drops all others, and while the timer runs
 * no class is dropped. PaintDraws tells whether painting is worthwhile at all. The adjusting
 * functions change the settings passed in, so callers must hand over a copy and not the live
 * settings.
 */
#include "control/view/paint/paint_settings.h"

namespace vlk {

namespace {

// Cleared together for the page line class and set together when between-lines are replaced.
constexpr uint32_t kPageLines = kDecoMarginLine | kDecoTombo;

// Accepts null, so callers need not check which frame records exist.
void ClearFrameBits(CFrameDisplayRecord* record, uint32_t bits) {
    if (record != nullptr) {
        record->flags &= ~bits;
    }
}

// Switches off each drawing class of `classes`; `textOnly` keeps everything of the text class
// but the text itself.
void SwitchOffClasses(CViewSettings& copy, uint32_t classes, bool textOnly) {
    CPaneSettingsBlock& block = copy.Current();
    CFrameDisplayRecord* layout = copy.GetLayoutFrameFlags(kTargetCurrent);
    CFrameDisplayRecord* insert = copy.GetInsertFrameFlags(kTargetCurrent);
    CFrameDisplayRecord* ole = copy.GetOleFrameFlags(kTargetCurrent);
    CFrameDisplayRecord* atlas = copy.GetAtlasFrameFlags(kTargetCurrent);
    if (classes & kDrawClassText) {
        block.lineFlags &= ~kLineText;
        // Holding back only the text leaves the background and paper area painted.
        if (!textOnly) {
            copy.Image().markFlags &= ~kMarkBackground;
            ClearFrameBits(layout, 0x8);
            ClearFrameBits(insert, 0x8);
            copy.CurrentImageFamily().pageDeco &= ~kDecoPaperArea;
        }
    }
    if (classes & kDrawClassFrameOutline) {
        for (CFrameDisplayRecord* record : {layout, insert, ole, atlas}) {
            ClearFrameBits(record, 0x4);
        }
    }
    if (classes & kDrawClassFrameContents) {
        ClearFrameBits(layout, 0x10 | 0x8);
        ClearFrameBits(insert, 0x10 | 0x8);
        ClearFrameBits(ole, 0x1 | 0x10 | 0x8);
        ClearFrameBits(atlas, 0x1 | 0x10 | 0x8);
    }
    if (classes & kDrawClassDraftObjects) {
        block.lineFlags &= ~kLineDraftObjects;
    }
    if (classes & kDrawClassRuledLines) {
        block.lineFlags &= ~kLineRuledLines;
    }
    if (classes & kDrawClassPageLines) {
        copy.CurrentImageFamily().pageDeco &= ~kPageLines;
        // Also keeps AdjustPaintSettings from replacing between-lines on account of the grid.
        copy.Grid().display = 0;
    }
    if (classes & kDrawClassPaperCache) {
        copy.CurrentImageFamily().imageFlags &= ~kImagePaperCache;
    }
}

// The draft counterpart; frame outline, page line and paper cache classes have no effect here.
void SwitchOffDraftClasses(CViewSettings& copy, uint32_t classes, bool textOnly) {
    CPaneSettingsBlock& block = copy.Current();
    if (classes & kDrawClassText) {
        block.lineFlags &= ~kLineText;
        if (!textOnly) {
            block.lineFlags &= ~kLineBetweenLine;
            copy.Image().markFlags &= ~kMarkBackground;
            copy.Draft().draftFlags &= ~kDraftPageDivideLine;
        }
    }
    if (classes & kDrawClassDraftObjects) block.lineFlags &= ~kLineDraftObjects;
    if (classes & kDrawClassRuledLines) block.lineFlags &= ~kLineRuledLines;
    if (classes & kDrawClassFrameContents) copy.Draft().draftFlags &= ~kDraftFigureMark;
}

}  // namespace

bool AdjustDraftPaintSettings(CViewSettings& copy, int32_t delayState, uint32_t requestMask) {
    // A mask without any paint class changes nothing, even in the delayed pass.
    if ((requestMask & kDelayPaintClasses) == 0) return false;
    const bool textShown = (copy.Current().lineFlags & kLineText) != 0;
    if (delayState == kDelayedPass) {
        SwitchOffDraftClasses(copy, ~requestMask, false);
    } else if (delayState == kDelayIdle) {
        SwitchOffDraftClasses(copy, requestMask, true);
    }
    // True only when the text was on and this call switched it off.
    return textShown && (copy.Current().lineFlags & kLineText) == 0;
}

bool PaintDraws(const CViewSettings& settings, int32_t delayState, uint32_t requestMask) {
    if (settings.Current().markFlags & kMarkNoPainting) {
        return false;
    }
    if (delayState == kDelayedPass) {
        return requestMask != 0;
    }
    if (delayState == kDelayIdle) {
        // Idle painting is skipped only if every paint class is held back: 0x107D gives false,
        // 0x107C still leaves one class and gives true.
        return (requestMask & kDelayPaintClasses) != kDelayPaintClasses;
    }
    return true;
}

void AdjustPaintSettings(CViewSettings& copy, const PaintSettingsFacts& facts) {
    // Done first, so that the adjustments below act on what the delay has left.
    if (facts.delayState == kDelayedPass) {
        SwitchOffClasses(copy, ~facts.requestMask, false);
    } else if (facts.delayState == kDelayIdle) {
        SwitchOffClasses(copy, facts.requestMask, true);
    }
    CPaneSettingsBlock& block = copy.Current();
    if (facts.functionMode == 10) {
        if (CFrameDisplayRecord* atlas = copy.GetAtlasFrameFlags(kTargetCurrent)) {
            // Set after the class switching, so a held-back class cannot undo it.
            atlas->flags |= kFrameShown;
        }
    }
    if (facts.sheetActive) {
        block.lineFlags &= ~kLineDraftObjects;
    }
    // 15 means all four sides are kept; any cut side removes the preview marks.
    if (facts.keptSides != 15) {
        copy.CurrentImageFamily().pageDeco &= ~kDecoPreviewMarks;
    }
    // Clears the between-line bit, so the second use below cannot follow the first.
    const auto betweenLineToPageLines = [&] {
        block.lineFlags &= ~kLineBetweenLine;
        copy.CurrentImageFamily().pageDeco |= kPageLines;
    };
    if (copy.Grid().display && (block.lineFlags & kLineBetweenLine)) {
        betweenLineToPageLines();
    }
    CImageSettings& image = copy.CurrentImageFamily();
    image.imageFlags = SetOrClearBits(image.imageFlags, kImageGuideLine, copy.GetScreenType() == kScreenImage);
    // The limit is inclusive: zoom 50 replaces the between-lines, 51 keeps them.
    if ((block.lineFlags & kLineBetweenLine) && facts.zoom <= 50) {
        betweenLineToPageLines();
    }
}

}  // namespace vlk
