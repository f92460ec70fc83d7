// The user's defaults of the view settings, read from the pane keys of the user profile.
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "control/core/runtime/registry_key.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_zoom_codes.h"

namespace vlk {
namespace {

// Used when the colour of the between lines, the margin lines or the grid is missing.
constexpr uint32_t kDefaultLineColor = 0xC0C0C0;
// Already in the form the blocks hold, so LessOne returns it without subtracting one.
constexpr int32_t kDefaultRulerUnit = 3;
// In hundredths like the grid intervals, so it stands for 20 units.
constexpr int32_t kDefaultGridInterval = 2000;
// Registry zoom codes that stand for "the zoom of its own".
constexpr int32_t kDraftFixedZoomCode = 3;
constexpr int32_t kImageFixedZoomCode = 9;
// These three are stored as they are when ZoomSpecial is missing, together with kDefaultZoom. They
// do not go through the translation of registry codes.
constexpr int32_t kDraftMissingZoomCode = 104;
constexpr int32_t kImageMissingZoomCode = 103;
constexpr int32_t kPrintMissingZoomCode = 5;

// One opened key; every read of a key that could not be opened is missing.
class PaneKey {
public:
    // Open reports success with 1. A failed open is not an error for the loaders, which carry on
    // with their fallbacks.
    explicit PaneKey(std::u16string_view subkey) : opened_(key_.Open(subkey) == 1) {}

    bool Opened() const { return opened_; }

    // Keeps a missing value apart from a stored 0, which several loaders treat differently.
    std::optional<int32_t> Find(std::u16string_view name) const {
        int32_t value = 0;
        if (key_.GetLong(name, value) != 1) return std::nullopt;
        return value;
    }
    int32_t Int(std::u16string_view name, int32_t fallback) const { return Find(name).value_or(fallback); }
    // A value kept as one more than its stored form.
    int32_t LessOne(std::u16string_view name, int32_t storedFallback) const {
        // A stored 1 gives 0. The smallest int32_t is treated as missing because subtracting one
        // from it would overflow.
        const std::optional<int32_t> value = Find(name);
        return value && *value != std::numeric_limits<int32_t>::min() ? *value - 1 : storedFallback;
    }
    // A real kept in hundredths, truncated; the fallback when it is missing or does not fit.
    int32_t Hundredths(std::u16string_view name, int32_t fallback) const {
        double value = 0;
        if (key_.GetDouble(name, value) != 1) return fallback;
        // Truncation goes toward zero: 12.5 gives 1250, while 0.29 gives 28 because its product
        // falls just below 29.
        const double scaled = std::trunc(value * 100);
        // The range is checked before the cast, since converting a double that does not fit is
        // undefined. The negated form also rejects NaN, for which both comparisons are false.
        if (!(scaled >= std::numeric_limits<int32_t>::min() && scaled <= std::numeric_limits<int32_t>::max())) {
            return fallback;
        }
        return static_cast<int32_t>(scaled);
    }

private:
    // Must stay declared before opened_: members are initialised in this order, and opened_ is
    // computed by calling Open on key_.
    CRegistryKey key_;
    bool opened_;
};

// Sets the screen type first, because a later loader writes to the current block. Most marks go to
// the draft and image blocks only, so the print block keeps its own.
void LoadCommonKey(CViewSettings& settings) {
    const PaneKey key(u"System\\Pane\\Common");
    const std::optional<int32_t> screenType = key.Find(u"ScreenType");
    if (!screenType) {
        // Registry values 1 to 3 map to screen types 0 to 2, so a stored 3 selects the print
        // screen. A missing value selects the image screen, and any other number leaves the screen
        // type as it was.
        settings.SetScreenType(kScreenImage);
    } else if (*screenType >= 1 && *screenType <= 3) {
        settings.SetScreenType(*screenType - 1);
    }
    settings.SetVScrollBar(key.Int(u"VScrollBar", 1), kTargetAll);
    settings.SetHScrollBar(key.Int(u"HScrollBar", 1), kTargetAll);
    // One value drives five marks: return, page feed, the X return mark, column break and line
    // break.
    const int32_t returnMark = key.Int(u"ReturnMark", 1);
    for (int32_t target : {kTargetDraft, kTargetImage}) {
        settings.SetReturnMark(returnMark, target);
        settings.SetPageFeedMark(returnMark, target);
        settings.SetXReturnMark(returnMark, target);
        settings.SetColumnBreakMark(returnMark, target);
        settings.SetLineBreakMark(returnMark, target);
    }
    // A missing value takes its default for all blocks, a missing key for the draft and image.
    const std::optional<int32_t> charAttribute = key.Find(u"CharAttribute");
    // With the key open and no value, the mark is set in the print block too; in the other cases
    // print is left alone.
    if (charAttribute || !key.Opened()) {
        for (int32_t target : {kTargetImage, kTargetDraft}) settings.SetCharAttributeMark(charAttribute.value_or(1), target);
    } else {
        settings.SetCharAttributeMark(1, kTargetAll);
    }
    // Here a missing key and a missing value act alike: the tab mark goes off in all three blocks.
    // The space mark follows the same value but never reaches the print block.
    const std::optional<int32_t> tabSpace = key.Find(u"TabSpace");
    if (tabSpace) {
        for (int32_t target : {kTargetImage, kTargetDraft}) settings.SetTabMark(*tabSpace, target);
    } else {
        settings.SetTabMark(0, kTargetAll);
    }
    for (int32_t target : {kTargetDraft, kTargetImage}) settings.SetSpaceMark(tabSpace.value_or(0), target);
    const std::optional<int32_t> keisenType = key.Find(u"KeisenType");
    // 1 turns the display type on and 2 turns it off; any other stored number changes nothing. If
    // the key did not open, the value counts as 2 for the image and draft blocks. If only the
    // value is missing, 0 goes to all blocks.
    if (!keisenType && key.Opened()) {
        settings.SetKeisenDisplayType(0, kTargetAll);
    } else if (!keisenType || *keisenType == 1 || *keisenType == 2) {
        const int32_t on = keisenType.value_or(2) == 1 ? 1 : 0;
        for (int32_t target : {kTargetImage, kTargetDraft}) settings.SetKeisenDisplayType(on, target);
    }
    const int32_t editMark = key.Int(u"EditMark", 1);
    for (int32_t target : {kTargetDraft, kTargetImage}) {
        settings.SetIndentMark(editMark, target);
        settings.SetAlignMark(editMark, target);
    }
    settings.fullScreen = key.Int(u"FullScreen", 0);
    // Reduced to the two states HasPickOutItems tells apart: -1 for none and 1 for shown.
    settings.Draft().pickOut2 = key.Int(u"PickOutContents", 0) != 0 ? 1 : -1;
}

void LoadOperationKey(CViewSettings& settings) {
    const PaneKey key(u"System\\General\\Operation");
    settings.displayCharInfo = key.Int(u"DisplayCharInfomation", 1);
    const std::optional<int32_t> rate = key.Find(u"KeisenWidthRate");
    // The stored rate counts only when its switch is exactly 1. A rate of 80 with the switch at 0
    // or missing therefore gives 100.
    settings.SetKeisenWidthRate(key.Int(u"SetKeisenWidthRate", 0) == 1 && rate ? *rate : 100, kTargetAll);
}

// The zoom code and zoom of the draft key.
void LoadDraftZoom(CViewSettings& settings, const PaneKey& key) {
    // A missing code takes its own default and ends the function, so a Zoom value stored without a
    // code is ignored.
    const std::optional<int32_t> code = key.Find(u"ZoomSpecial");
    if (!code) {
        settings.Draft().zoomSpecial = kDraftMissingZoomCode;
        settings.SetZoom(kDefaultZoom, kTargetDraft);
        return;
    }
    // Code 3 is kept as 0, the block's mark for a zoom of its own, but the lookup on the next line
    // still gets the code as stored. If the lookup yields nothing and the code is not 0 or 3, the
    // zoom stays as it was.
    settings.Draft().zoomSpecial = *code == kDraftFixedZoomCode ? 0 : *code;
    if (const std::optional<int32_t> zoom = DraftRegistryZoom(*code)) settings.SetZoom(*zoom, kTargetDraft);
    // Comes last so that the user's own Zoom value wins over whatever the lookup gave.
    if (settings.Draft().zoomSpecial == 0) settings.SetZoom(SaneZoom(key.Int(u"Zoom", kDefaultZoom)), kTargetDraft);
}

// The zoom code and zoom of the image or the print key.
void LoadImageZoom(CViewSettings& settings, const PaneKey& key, int32_t target, int32_t missingCode) {
    // Works like LoadDraftZoom, with 9 as the code for a zoom of its own. Since zoomSpecial
    // belongs to the image family here, it is written through the setter with the target code,
    // which lets the image and print keys share this function.
    const std::optional<int32_t> code = key.Find(u"ZoomSpecial");
    if (!code) {
        settings.SetZoomSpecial(missingCode, target);
        settings.SetZoom(kDefaultZoom, target);
        return;
    }
    const int32_t stored = *code == kImageFixedZoomCode ? 0 : *code;
    settings.SetZoomSpecial(stored, target);
    if (const std::optional<int32_t> zoom = ImageRegistryZoom(*code)) settings.SetZoom(*zoom, target);
    if (stored == 0) settings.SetZoom(SaneZoom(key.Int(u"Zoom", kDefaultZoom)), target);
}

// Fields that only the draft block has are written straight to it; the others go through the
// setters with the draft target.
void LoadDraftKey(CViewSettings& settings) {
    const PaneKey key(u"System\\Pane\\Draft");
    CDraftSettings& draft = settings.Draft();
    LoadDraftZoom(settings, key);
    const int32_t backColorType = key.Int(u"BackColorType", 1);
    settings.SetBackColorType(backColorType, kTargetDraft);
    // The colour is read only when the type is 0. For any other type, or when the colour is
    // missing, the block keeps the colour it had.
    if (backColorType == 0) {
        if (const std::optional<int32_t> colour = key.Find(u"BackColor")) settings.SetDraftBackColor(*colour, kTargetDraft);
    }
    const int32_t charColorType = key.Int(u"CharColorType", 1);
    settings.SetCharColorType(charColorType, kTargetDraft);
    if (charColorType == 0) {
        if (const std::optional<int32_t> colour = key.Find(u"CharColor")) settings.SetCharColor(*colour, kTargetDraft);
    }
    settings.SetHRuler(key.Int(u"HRuler", 1), kTargetDraft);
    settings.SetRulerUnit(key.LessOne(u"RulerUnit", kDefaultRulerUnit), kTargetDraft);
    settings.SetCommentLine(key.Int(u"CommentLine", 1), kTargetDraft);
    // The vertical ruler bit stands for the line-attribute column in the draft view, hence the
    // different value name.
    settings.SetVRuler(key.Int(u"LineAttribute", 1), kTargetDraft);
    draft.SetDraftFlag(kDraftPageDivideLine, key.Int(u"PageDivide", 0));
    draft.SetDraftFlag(kDraftLineNumber, key.Int(u"LineNumber", 0));
    draft.SetDraftFlag(kDraftLinePitch, key.Int(u"LinePitch", 0));
    draft.SetDraftFlag(kDraftFigureMark, key.Int(u"FigureMark", 1));
    settings.SetBetweenLine(key.Int(u"BetweenLine", 1), kTargetDraft);
    settings.SetBetweenLineColor(key.Int(u"BetweenLineColor", kDefaultLineColor), kTargetDraft);
    draft.linePitchUnit = key.LessOne(u"LinePitchUnit", 0);
}

void LoadImageKey(CViewSettings& settings) {
    const PaneKey key(u"System\\Pane\\Image");
    // Without the key the paper colour type and the page lines go to the current image-family block.
    const int32_t keyTarget = key.Opened() ? kTargetImage : kTargetCurrent;
    LoadImageZoom(settings, key, kTargetImage, kImageMissingZoomCode);
    if (const std::optional<int32_t> backColorType = key.Find(u"BackColorType")) {
        settings.SetImageBackColorType(*backColorType, kTargetCurrent);
        if (*backColorType == 0) settings.SetPaperColor(key.Int(u"BackColor", 0xFFFFFF), kTargetImage);
    } else {
        // Type 1 makes GetImageBackColor return the system window colour instead of paperColor.
        settings.SetImageBackColorType(1, keyTarget);
    }
    const int32_t charColorType = key.Int(u"CharColorType", 1);
    settings.SetCharColorType(charColorType, kTargetImage);
    if (charColorType == 0) settings.SetCharColor(key.Int(u"CharColor", 0), kTargetImage);
    settings.SetPageDeco100(0, kTargetImage);
    settings.SetMultiPageNumber(SaneMultiPageNumber(key.Int(u"MultiPageNumber", 1)), kTargetImage);
    CImageSettings& image = settings.Image();
    // Changes only the shown bit, so outline and decoration bits survive: 0x1D becomes 0x1C when
    // hidden. Only the OLE and atlas frames have a registry value here.
    const auto setShown = [](CFrameDisplayRecord& record, int32_t shown) {
        record.flags = SetOrClearBits(record.flags, kFrameShown, shown != 0);
    };
    setShown(image.oleFrame, key.Int(u"OLEFrame", 1));
    setShown(image.atlasFrame, key.Int(u"AtlasFrame", 1));
    settings.SetHRuler(key.Int(u"HRuler", 1), kTargetImage);
    settings.SetVRuler(key.Int(u"VRuler", 1), kTargetImage);
    settings.SetRulerUnit(key.LessOne(u"RulerUnit", kDefaultRulerUnit), kTargetImage);
    settings.SetMarginArea(key.Int(u"MarginArea", 0), kTargetImage);
    // One switch, one pattern and one colour serve both margin lines and both crop marks, so the
    // four are always set alike. A stored pattern of 1 gives 0, as does a missing one.
    const int32_t marginLine = key.Int(u"MarginLine", 0);
    const int32_t pattern = key.LessOne(u"MarginLinePattern", 0);
    const uint32_t colour = static_cast<uint32_t>(key.Int(u"MarginLineColor", kDefaultLineColor));
    settings.SetMarginLine(marginLine, keyTarget);
    settings.SetMarginLine2(marginLine, keyTarget);
    settings.SetTombo(marginLine, keyTarget);
    settings.SetTombo2(marginLine, keyTarget);
    settings.SetMarginLinePattern(pattern, keyTarget);
    settings.SetTomboPattern(pattern, keyTarget);
    settings.SetMarginLine2Pattern(pattern, keyTarget);
    settings.SetTombo2Pattern(pattern, keyTarget);
    settings.SetMarginLineColor(colour, keyTarget);
    settings.SetTomboColor(colour, keyTarget);
    settings.SetMarginLine2Color(colour, keyTarget);
    settings.SetTombo2Color(colour, keyTarget);
    settings.SetBetweenLine(key.Int(u"BetweenLine", 1), kTargetImage);
    settings.SetBetweenLineColor(key.Int(u"BetweenLineColor", kDefaultLineColor), kTargetImage);
}

// Reads only zoom, page count and rulers. The print block's colours and frames are not taken from
// this key.
void LoadPrintKey(CViewSettings& settings) {
    const PaneKey key(u"System\\Pane\\Print");
    LoadImageZoom(settings, key, kTargetPrint, kPrintMissingZoomCode);
    settings.SetPageDeco100(0, kTargetPrint);
    settings.SetMultiPageNumber(SaneMultiPageNumber(key.Int(u"MultiPageNumber", 1)), kTargetPrint);
    settings.SetHRuler(key.Int(u"HRuler", 1), kTargetPrint);
    settings.SetVRuler(key.Int(u"VRuler", 1), kTargetPrint);
    settings.SetRulerUnit(key.LessOne(u"RulerUnit", kDefaultRulerUnit), kTargetPrint);
}

// The fallbacks, not the member defaults of CGridSettings, apply when the key is missing: pattern
// becomes 0 rather than 1, and isAdjustMargin becomes 1 rather than 0. The line style has no value
// here and keeps what it held.
void LoadGridKey(CGridSettings& grid) {
    const PaneKey key(u"System\\Pane\\Grid");
    grid.pattern = key.LessOne(u"Pattern", 0);
    grid.color = static_cast<uint32_t>(key.Int(u"Color", kDefaultLineColor));
    grid.unit = key.LessOne(u"Unit", 0);
    // These two intervals are stored as reals and kept in hundredths; the LC intervals below are
    // whole numbers taken unscaled.
    grid.hInterval = key.Hundredths(u"HInterval", kDefaultGridInterval);
    grid.vInterval = key.Hundredths(u"VInterval", kDefaultGridInterval);
    grid.lcHInterval = key.Int(u"LCHInterval", 2);
    grid.lcVInterval = key.Int(u"LCVInterval", 1);
    grid.hSnapDivide = key.Int(u"HSnapDivide", 4);
    grid.vSnapDivide = key.Int(u"VSnapDivide", 4);
    grid.lcHSnapDivide = key.Int(u"LCHSnapDivide", 1);
    grid.lcVSnapDivide = key.Int(u"LCVSnapDivide", 1);
    // Only a stored 1 turns snapping on, while the next two values are kept exactly as stored.
    grid.snapMode = key.Int(u"SnapMode", 0) == 1 ? 1 : 0;
    grid.isAdjustMargin = key.Int(u"IsAdjustMargin", 1);
    grid.display = key.Int(u"Display", 0);
}

}  // namespace

// LoadCommonKey has to run before LoadImageKey, which may write to the block of the current screen
// type. Nothing is reset beforehand, so fields that no key covers keep their present values.
void CViewSettings::LoadFromRegistry() {
    LoadCommonKey(*this);
    LoadOperationKey(*this);
    LoadDraftKey(*this);
    LoadImageKey(*this);
    LoadPrintKey(*this);
    LoadGridKey(grid_);
}

}  // namespace vlk
