// The bulk setter of a frame style (see frame_style.h): the grid through the page-setup value
// block, the other settings straight from the arguments, the fonts from the font object, and the
// copy applied to the frame.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "control/core/shell/automation_helpers.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_style.h"
#include "control/frameobjects/frame_style_grid.h"
#include "control/frames/doc_frame.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using plat::PageSetupPosition;

// The arguments of __SetFrameStyle, in order.
enum SetterArg : uint32_t {
    kTextFlowArg, kTopMarginArg, kBottomMarginArg, kLeftMarginArg, kRightMarginArg, kCharPitchArg, kLinePitchArg,
    kCharCountArg, kLineCountArg, kJustificationArg, kWordwrapArg, kHyphenationArg, kHyphenationMarginArg,
    kAbhesionArg, kJESpaceArg, kForbiddenModeArg, kHangingModeArg, kPackingModeArg, kAlignmentArg, kTabWidthArg,
    kBasePositionArg, kCharColorArg, kCharRotateArg, kCharDotArg, kCharReverseArg, kCharWhiteoutArg, kCharShadowArg,
    kCharShadowColorArg, kUnderLineArg, kCancelLineArg, kUpperLineArg, kEncloseLineArg, kPaintPatternArg,
    kDecorationColorArg, kAutoExpandArg, kParenOverlapArg, kColumnTypeArg, kMarginUnitArg, kInterCharUnitArg,
    kCharSizeUnitArg, kTabUnitArg,
};

// The parenthesis spacing bytes of parentheses that do not overlap.
constexpr uint8_t kParenSpacingApart = 2;
// The tab unit whose width is a whole count of characters, not hundredths of a millimetre.
constexpr int16_t kTabUnitCharacters = 4;

// A length argument in millimetres as hundredths, rounded half up at the third decimal (toward
// zero below it); held within 32 bits, not-a-number 0.
int32_t Hundredths(const kelto::CMacroValue& value) {
    const double millimetres = value.ToDouble();
    if (std::isnan(millimetres)) return 0;
    constexpr double kLimit = 1e15;  // far past 32 bits once divided
    const auto thousandthsNegated =
        static_cast<int64_t>(std::trunc(std::clamp(millimetres * -1000.0, -kLimit, kLimit)));
    return plat::SaturateInt32((5 - thousandthsNegated) / 10);
}

// A byte setting: the argument's short, stored as it is.
uint8_t Byte(const kelto::CMacroValue& value) { return static_cast<uint8_t>(VariantToShort(value)); }
// A switch the host may pass as a boolean: its true (-1) is kept as 1, so that it does not read
// as the record's unset marker.
int16_t Switch(const kelto::CMacroValue& value) {
    const int16_t given = VariantToShort(value);
    return given < 0 ? int16_t{1} : given;
}

// A font object's scale as the record keeps it, in per cent; a scale the object shows as not set
// becomes the record's unset marker (0xFFFF).
uint16_t Scale(int32_t tenths) {
    return static_cast<uint16_t>(std::clamp(tenths / kFontScaleTenthsPerPercent, 0, 0xFFFF));
}

// The grid settings of the bulk setter through the value block.
void SetGrid(const kelto::CMacroArgs& args, FrameBoxSize size, CFrameTextFormat& format) {
    const auto arg = [&args](SetterArg index) -> const kelto::CMacroValue& { return *args.GetItem(index); };
    format.TextFlow = static_cast<uint8_t>(VariantToShort(arg(kTextFlowArg)) - 1);
    format.Format.ColumnType = VariantToShort(arg(kColumnTypeArg)) != 0 ? 0 : 1;
    CPrintParamHolder holder;
    LoadFrameGrid(holder, format, size);
    plat::PageSetupBlock& block = *holder.Block();
    SetGridValue(block, PageSetupPosition::TopMargin, Hundredths(arg(kTopMarginArg)));
    SetGridValue(block, PageSetupPosition::BottomMargin, Hundredths(arg(kBottomMarginArg)));
    SetGridValue(block, PageSetupPosition::LeftMargin, Hundredths(arg(kLeftMarginArg)));
    SetGridValue(block, PageSetupPosition::RightMargin, Hundredths(arg(kRightMarginArg)));
    SetGridValue(block, PageSetupPosition::CharPitch, Hundredths(arg(kCharPitchArg)));
    SetGridValue(block, PageSetupPosition::LinePitch, Hundredths(arg(kLinePitchArg)));
    SetGridValue(block, PageSetupPosition::CharsPerLine, VariantToShort(arg(kCharCountArg)));
    SetGridValue(block, PageSetupPosition::LinesPerPage, VariantToShort(arg(kLineCountArg)));
    StoreFrameGrid(holder, format);
}

// The settings taken as given.
void SetDirect(const kelto::CMacroArgs& args, CFrameTextFormat& format) {
    const auto arg = [&args](SetterArg index) -> const kelto::CMacroValue& { return *args.GetItem(index); };
    CAreaFormat& area = format.Format;
    format.MarginUnit = Byte(arg(kMarginUnitArg));
    format.InterCharUnit = Byte(arg(kInterCharUnitArg));
    format.CharSizeUnit = Byte(arg(kCharSizeUnitArg));
    const int16_t tabUnit = VariantToShort(arg(kTabUnitArg));
    format.DisplayUnit0 = static_cast<uint8_t>(tabUnit);
    area.TabUnit = tabUnit != kTabUnitCharacters ? 1 : 0;
    area.LineJustify = Byte(arg(kJustificationArg));
    area.Wordwrap = Byte(arg(kWordwrapArg));
    area.Hyphenation = Byte(arg(kHyphenationArg));
    area.Abhesion = Byte(arg(kAbhesionArg));
    area.JESpace = Byte(arg(kJESpaceArg));
    area.ForbiddenMode = Byte(arg(kForbiddenModeArg));
    area.HangingMode = Byte(arg(kHangingModeArg));
    area.PackingMode = VariantToShort(arg(kPackingModeArg)) != 0 ? CFrameStyle::kPackingOn : 0;
    format.AutoExpand = static_cast<uint8_t>(Switch(arg(kAutoExpandArg)));
    // Overlapping parentheses have no spacing; the three spacing bytes go together.
    const uint8_t parenSpacing = VariantToShort(arg(kParenOverlapArg)) != 0 ? 0 : kParenSpacingApart;
    area.ParenOverlap = parenSpacing;
    area.AreaFlags347[1] = parenSpacing;
    area.AreaFlags347[2] = parenSpacing;
    area.BasePosition = Byte(arg(kBasePositionArg));
    area.HyphenationMargin = Hundredths(arg(kHyphenationMarginArg));
    area.AreaFlag44 = Byte(arg(kAlignmentArg));
    const int32_t tabWidth = Hundredths(arg(kTabWidthArg));
    area.TabWidth = area.TabUnit != 0 ? tabWidth : tabWidth / 100;
    area.CharColor = static_cast<uint32_t>(arg(kCharColorArg).ToLong());
    area.RotateAngle = VariantToShort(arg(kCharRotateArg));
    area.Reverse = static_cast<uint8_t>(Switch(arg(kCharReverseArg)));
    area.OpenFaceEdge = Switch(arg(kCharWhiteoutArg));
    area.Shadow = static_cast<uint16_t>(Switch(arg(kCharShadowArg)));
    area.ShadowColor = static_cast<uint32_t>(arg(kCharShadowColorArg).ToLong());
    area.UnderLine = Byte(arg(kUnderLineArg));
    area.StrikeThrough = Byte(arg(kCancelLineArg));
    area.UpperLine = Byte(arg(kUpperLineArg));
    area.CharBorder = Byte(arg(kEncloseLineArg));
    format.AsideDot = Byte(arg(kCharDotArg));
    area.DecoColor = static_cast<uint32_t>(arg(kDecorationColorArg).ToLong());
    area.Pattern = static_cast<uint16_t>(VariantToShort(arg(kPaintPatternArg)));
}

}  // namespace

void CFrameStyle::CallSetFrameStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CFrameTextFormat next;
    CopyFrameTextFormat(next, format_);
    // The fonts first: the grid is measured with the character they give.
    if (font_ != nullptr) {
        const FrameFontValues fonts = font_->Values();
        for (size_t slot = 0; slot < fonts.Ids.size(); ++slot) next.Format.FontIds[slot] = fonts.Ids[slot];
        next.Format.CharSize = fonts.Size;
        next.Format.CharVRatio = Scale(fonts.VerticalRatio);
        next.Format.CharHRatio = Scale(fonts.HorizontalRatio);
    }
    SetGrid(args, Size(), next);
    SetDirect(args, next);
    CopyFrameTextFormat(format_, next);
    result.SetLong(ApplyCopy());
}

int32_t CFrameStyle::ApplyCopy() {
    CFrameController* controller = collection_.ControllerFor(slot_);
    const bool applied = controller != nullptr && controller->ApplyTextFormat(slot_, format_, true);
    return applied || collection_.GetKind() != CDocFrame::kLayoutBox ? 0 : kApplyRefused;
}

}  // namespace vlk
