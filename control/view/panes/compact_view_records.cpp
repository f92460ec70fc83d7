/*
 * Converts view settings to and from three compact records of little-endian 16-bit words: screen,
 * grid and flag. The Pack functions gather fields into words and turn them into bytes; the Unpack
 * functions reverse this into settings the caller already holds, so whatever a record does not
 * carry keeps its value. Many switches are stored inverted, a set bit meaning off. Several values
 * are coarsened on the way, so packing and unpacking does not always return the same settings. The
 * zoom is split between two words of the screen record and goes through a small table of kinds.
 */
#include "control/view/panes/compact_view_records.h"

#include <algorithm>

#include "control/view/panes/view_zoom_codes.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

template <size_t Count>
using Words = std::array<uint16_t, Count>;

template <size_t Count>
std::array<uint8_t, Count * 2> ToBytes(const Words<Count>& words) {
    std::array<uint8_t, Count * 2> bytes{};
    plat::StoreInts<plat::ByteOrder::kLittle, uint16_t>(bytes.data(), words);
    return bytes;
}

// Count cannot be deduced from Count * 2, so callers name it, as in ToWords<4>. The fixed span
// size makes a record of the wrong length a compile error.
template <size_t Count>
Words<Count> ToWords(std::span<const uint8_t, Count * 2> bytes) {
    Words<Count> words{};
    plat::LoadInts<plat::ByteOrder::kLittle, uint16_t>(bytes.data(), words);
    return words;
}

constexpr uint16_t Bit(bool on, uint16_t bit) { return on ? bit : 0; }
constexpr bool Clear(uint32_t word, uint32_t bit) { return (word & bit) == 0; }

// markFlags bits the screen record carries.
constexpr uint32_t kMarkReturn = 0x10;
constexpr uint32_t kMarkBit800 = 0x800;
constexpr uint32_t kMarkBit8000 = 0x8000;
constexpr uint32_t kMarkAlign = 0x8000000;

// The zoom kinds 0 to 5: a fixed zoom and the zoom code it is shown under.
struct FixedZoom {
    int32_t zoom;
    int32_t code;
};
// The index is the kind written to the record, so the order of the entries must not change.
constexpr std::array<FixedZoom, 6> kFixedZooms{{{200, 105}, {150, 104}, {100, 103}, {75, 102}, {50, 101}, {25, 100}}};
// Kinds 6 to 11 stand for the fitting zoom codes 1 to 6; kind 12 and above for a zoom of its own,
// kept in the high half scaled by 78/100.
constexpr uint16_t kFirstFittingKind = 6;
constexpr uint16_t kLastFittingKind = 11;
constexpr uint16_t kOwnZoomKind = 12;
// The same number as the kind of code 2, so a code without a kind of its own reads back as code 2.
constexpr uint16_t kOtherZoomKind = 7;
// Fills the high half for kinds below 12; ApplyZoomCode does not look at it for them.
constexpr uint32_t kKindZoomHigh = 361;
constexpr int32_t kOwnZoomScale = 78;
// The zoom codes written as a zoom of their own: 8, and 0 in a format that carries it.
constexpr int32_t kScaledOwnZoomCode = 8;
constexpr int32_t kOwnZoomCode = 0;

// Several codes share a kind: 105 to 108 all become 0 and read back as 105, and 7 becomes 6 just
// as 1 does, so it reads back as 1. The range test settles kind 0, which is why the loop starts at
// 1.
uint16_t ZoomKindOf(int32_t code) {
    if (code >= 105 && code <= 108) return 0;
    for (size_t kind = 1; kind < kFixedZooms.size(); ++kind) {
        if (kFixedZooms[kind].code == code) return static_cast<uint16_t>(kind);
    }
    if (code == 7) return kFirstFittingKind;
    if (code >= 1 && code <= 6) return static_cast<uint16_t>(kFirstFittingKind + code - 1);
    return kOtherZoomKind;
}

// Kinds 0 to 5 set both zoom and code. Kinds 6 to 11 set only the code and leave the stored zoom
// number alone. Anything higher takes its zoom from the high half and ends with code 0, even if it
// was written from code 8.
void ApplyZoomCode(uint16_t kind, uint16_t high, CViewSettings& settings) {
    if (kind < kFixedZooms.size()) {
        settings.SetZoom(kFixedZooms[kind].zoom, kTargetImage);
        settings.SetZoomSpecial(kFixedZooms[kind].code, kTargetImage);
    } else if (kind <= kLastFittingKind) {
        settings.SetZoomSpecial(kind - kFirstFittingKind + 1, kTargetImage);
    } else {
        // An empty high half counts as 78, which gives 100. Both divisions truncate: 150 is stored
        // as 117 and gives 150 again, but 90 is stored as 70 and gives 89.
        const int32_t scaled = high != 0 ? high : kOwnZoomScale;
        settings.SetZoom(SaneZoom(scaled * 100 / kOwnZoomScale), kTargetImage);
        settings.SetZoomSpecial(kOwnZoomCode, kTargetImage);
    }
}

// The draft zoom's step in the screen record's second word.
constexpr uint16_t kDraftZoomSteps = 0x600;
constexpr uint16_t kDraftZoom67 = 0x200;
constexpr uint16_t kDraftZoom50 = 0x400;

// Rounds to one of three steps: a draft zoom of 75 is stored as the 67 step and 120 as the 100
// step, and they read back as 67 and 100.
uint16_t DraftZoomStep(int32_t zoom) {
    if (zoom <= 55) return kDraftZoom50;
    return zoom <= 80 ? kDraftZoom67 : 0;
}

void ApplyDraftZoomStep(uint16_t step, CViewSettings& settings) {
    CDraftSettings& draft = settings.Draft();
    switch (step) {
        case 0: draft.zoom = 100, draft.zoomSpecial = 104; break;
        case kDraftZoom67: draft.zoom = 67, draft.zoomSpecial = 102; break;
        case kDraftZoom50: draft.zoom = 50, draft.zoomSpecial = 101; break;
        default: break;  // both bits: the draft zoom stays
    }
}

// The screen record's first word sets these marks of the draft and image blocks together.
void SetLineEndMarks(CViewSettings& settings, int32_t on) {
    for (const int32_t target : {kTargetImage, kTargetDraft}) {
        settings.SetReturnMark(on, target);
        settings.SetPageFeedMark(on, target);
        settings.SetColumnBreakMark(on, target);
        settings.SetXReturnMark(on, target);
        settings.SetLineBreakMark(on, target);
    }
}

// Grid words: the pattern that the record writes as 0.
constexpr int32_t kUnwrittenPattern = 3;
constexpr uint16_t kGridPatternBits = 0x3;
constexpr uint16_t kGridSnapOff = 0x4;
constexpr uint16_t kGridAlwaysSet = 0x8;
constexpr uint16_t kGridUnitBit = 0x10;
constexpr int32_t kGridUnitWhenSet = 3;

// Only the low eight bits of each value survive; 300 would be stored as 44.
uint16_t TwoBytes(int32_t low, int32_t high) { return static_cast<uint16_t>((low & 0xFF) | ((high & 0xFF) << 8)); }

// A grid interval as its word: four tenths of it, held to the word (the settings may come from a
// damaged file).
uint16_t IntervalWord(int32_t interval) {
    // The reader multiplies by 10 and divides by 4, so 1000 goes out as 400 and returns exact,
    // while 1004 goes out as 401 and returns as 1002.
    return static_cast<uint16_t>(std::clamp<int64_t>(int64_t{interval} * 4 / 10, 0, UINT16_MAX));
}

// Written into every flag record; UnpackFlagRecord does not test it.
constexpr uint16_t kFlagRecordMark = 12;
constexpr uint16_t kFlagRecordFlag3 = 0x8000;

}  // namespace

uint32_t ImageZoomCode(const CImageSettings& image, bool full) {
    // A zoom of its own is kept scaled, as a reader takes it back (written unscaled, it would grow
    // by a quarter with every save and load).
    if (image.zoomSpecial == kScaledOwnZoomCode || (image.zoomSpecial == kOwnZoomCode && full)) {
        // Cutting to 16 bits and widening to unsigned before the shift keeps the zoom in the high
        // half, clear of the kind.
        return kOwnZoomKind | (static_cast<uint32_t>(static_cast<uint16_t>(image.zoom * kOwnZoomScale / 100)) << 16);
    }
    return ZoomKindOf(image.zoomSpecial) | (kKindZoomHigh << 16);
}

// `full` changes only how the zoom is coded; the other bits are written either way. The reader
// should be given the same value.
ScreenRecordBytes PackScreenRecord(const CViewSettings& settings, bool full) {
    const CPaneSettingsBlock& current = settings.Current();
    const CDraftSettings& draft = settings.Draft();
    const CImageSettings& shown = settings.GetScreenType() == kScreenPrint ? settings.Print() : settings.Image();
    const int32_t screen = settings.GetScreenType();
    const uint32_t marks = current.markFlags;
    const uint32_t zoomCode = ImageZoomCode(settings.Image(), full);
    Words<4> words{};
    // Bit 0x800 is set for both the image and the print screen type, so a print view reads back as
    // an image view. In an image view 0x40 is set whatever the comment line is.
    words[0] = 0x1 | Bit(Clear(marks, kMarkVRuler), 0x4) | Bit(Clear(marks, kMarkHRuler), 0x8) |
               Bit(Clear(marks, kMarkBit800), 0x10) | Bit(Clear(draft.draftFlags, kDraftPageDivideLine), 0x20) |
               Bit(screen == kScreenImage || Clear(marks, kMarkCommentLine), 0x40) | Bit(draft.pickOut2 != -1, 0x80) |
               Bit(Clear(marks, kMarkReturn), 0x100) | Bit(Clear(marks, kMarkBit8000), 0x200) |
               Bit(Clear(draft.draftFlags, kDraftLinePitch), 0x400) |
               Bit(screen == kScreenImage || screen == kScreenPrint, 0x800) |
               Bit(Clear(draft.lineFlags, kLineBetweenLine), 0x2000) | Bit(settings.displayCharInfo == 0, 0x4000) |
               Bit(Clear(shown.imageFlags, kImagePaperCache) && Clear(shown.lineFlags, kLineBetweenLine), 0x8000);
    // The kind is 12 at most and fits the low four bits. Bits 0x20 and 0x40 carry the draft
    // block's comment line and line pitch in an image view, and here a set bit means on.
    words[1] = static_cast<uint16_t>(zoomCode & 0xF) |
               Bit(screen == kScreenImage && !Clear(draft.markFlags, kMarkCommentLine), 0x20) |
               Bit(screen == kScreenImage && !Clear(draft.draftFlags, kDraftLinePitch), 0x40) |
               Bit(draft.draftAuxMode == 1, 0x100) | DraftZoomStep(draft.zoom) | Bit(Clear(marks, kMarkAlign), 0x2000) |
               Bit(Clear(marks, kMarkVScrollBar), 0x4000) | Bit(Clear(marks, kMarkHScrollBar), 0x8000);
    words[2] = static_cast<uint16_t>(zoomCode >> 16);
    return ToBytes(words);
}

void UnpackScreenRecord(std::span<const uint8_t, kScreenRecordSize> bytes, bool full, CViewSettings& settings) {
    const Words<4> words = ToWords<4>(bytes);
    const uint16_t w0 = words[0];
    const uint16_t w1 = words[1];
    const auto clear = [](uint16_t word, uint16_t bit) { return (word & bit) == 0 ? 1 : 0; };
    CDraftSettings& draft = settings.Draft();
    // These two do not come from the record; every unpack resets them to the same values.
    settings.SetKeisenDisplayType(0, kTargetAll);
    settings.SetCharAttributeMark(1, kTargetAll);
    settings.SetVRuler(clear(w0, 0x4), kTargetAll);
    settings.SetHRuler(clear(w0, 0x8), kTargetAll);
    settings.SetMarkBit800(clear(w0, 0x10), kTargetAll);
    draft.SetDraftFlag(kDraftPageDivideLine, clear(w0, 0x20));
    settings.SetCommentLine(clear(w0, 0x40), kTargetDraft);
    // Only -1 or not is recorded, so any other value returns as 1.
    draft.pickOut2 = clear(w0, 0x80) != 0 ? -1 : 1;
    SetLineEndMarks(settings, clear(w0, 0x100));
    settings.SetMarkBit8000(clear(w0, 0x200), kTargetAll);
    draft.SetDraftFlag(kDraftLinePitch, clear(w0, 0x400));
    // Has to come before the GetScreenType test below, which decides whether the second word
    // overrides the draft switches just set.
    settings.SetScreenType(clear(w0, 0x800) != 0 ? kScreenDraft : kScreenImage);
    settings.displayCharInfo = clear(w0, 0x4000);
    settings.SetMarginLine(clear(w0, 0x8000), kTargetImage);
    settings.SetTombo(clear(w0, 0x8000), kTargetImage);
    ApplyZoomCode(w1 & 0xF, words[2], settings);
    // In an image view the first word's 0x40 is always set by the writer and would turn the draft
    // comment line off; the second word holds the real value.
    if (settings.GetScreenType() == kScreenImage) {
        settings.SetCommentLine(1 - clear(w1, 0x20), kTargetDraft);
        draft.SetDraftFlag(kDraftLinePitch, 1 - clear(w1, 0x40));
    }
    draft.draftAuxMode = 1 - clear(w1, 0x100);
    ApplyDraftZoomStep(w1 & kDraftZoomSteps, settings);
    // Without `full`, the indent and align marks and the scroll bars keep what the settings
    // already had.
    if (!full) return;
    for (const int32_t target : {kTargetImage, kTargetDraft}) {
        settings.SetIndentMark(clear(w1, 0x2000), target);
        settings.SetAlignMark(clear(w1, 0x2000), target);
    }
    settings.SetVScrollBar(clear(w1, 0x4000), kTargetAll);
    settings.SetHScrollBar(clear(w1, 0x8000), kTargetAll);
}

GridRecordBytes PackGridRecord(const CGridSettings& grid) {
    Words<13> words{};
    const int32_t pattern = grid.pattern == kUnwrittenPattern ? 0 : grid.pattern;
    // Patterns 0 to 2 are written as they are and 3 as 0, so 3 does not survive a round trip.
    words[0] = static_cast<uint16_t>(pattern & kGridPatternBits) | Bit(grid.snapMode == 0, kGridSnapOff) | kGridAlwaysSet;
    words[1] = TwoBytes(grid.lcHInterval, grid.lcVInterval);
    words[2] = IntervalWord(grid.hInterval);
    words[3] = IntervalWord(grid.vInterval);
    words[6] = TwoBytes(grid.lcHSnapDivide, grid.lcVSnapDivide);
    words[7] = TwoBytes(grid.hSnapDivide, grid.vSnapDivide);
    // Fixed values; UnpackGridRecord does not read words 8, 10 and 11.
    words[8] = 1;
    words[10] = 0x0104;
    words[11] = 0x0102;
    return ToBytes(words);
}

void UnpackGridRecord(std::span<const uint8_t, kGridRecordSize> bytes, CGridSettings& grid) {
    const Words<13> words = ToWords<13>(bytes);
    grid.pattern = words[0] & kGridPatternBits;
    grid.snapMode = (words[0] & kGridSnapOff) != 0 ? 0 : 1;
    grid.unit = (words[0] & kGridUnitBit) != 0 ? kGridUnitWhenSet : 0;
    grid.lcHInterval = words[1] & 0xFF;
    grid.lcVInterval = words[1] >> 8;
    grid.hInterval = words[2] * 10 / 4;
    grid.vInterval = words[3] * 10 / 4;
    // Both words must be nonzero; one alone leaves the switch at 0.
    grid.isAdjustMargin = words[4] != 0 && words[5] != 0 ? 1 : 0;
    grid.lcHSnapDivide = words[6] & 0xFF;
    grid.lcVSnapDivide = words[6] >> 8;
    grid.hSnapDivide = words[7] & 0xFF;
    grid.vSnapDivide = words[7] >> 8;
}

FlagRecordBytes PackFlagRecord(const CViewSettings& settings) {
    Words<8> words{};
    words[0] = kFlagRecordMark | Bit(settings.streamFlag3 != 0, kFlagRecordFlag3);
    return ToBytes(words);
}

void UnpackFlagRecord(std::span<const uint8_t, kFlagRecordSize> bytes, CViewSettings& settings) {
    // The flag comes back as 0 or 1, whatever nonzero value was packed.
    settings.streamFlag3 = (ToWords<8>(bytes)[0] & kFlagRecordFlag3) != 0 ? 1 : 0;
}

}  // namespace vlk
