/*
 * Shows one frame's text format to scripts through a set of property getters. Make looks up the
 * frame's box record by slot and copies it into format_, so what is read from that copy stays as
 * it was when the object was made, even if the frame's format changes later. The size is
 * different: Size asks the frame table again on each call and falls back to the last size it read
 * once the slot has no controller. Character and line counts and pitches combine the copied format
 * with that current size, and lengths leave through SetMillimetres.
 */
#include "control/frameobjects/frame_style.h"

#include <new>

#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_lengths.h"
#include "control/frameobjects/frame_style_metrics.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// Points per hundredth of a millimetre.
constexpr double kPointsPerUnit = 72.0 / 2540.0;

// Takes 64 bits so that a caller's narrower or wider length fits without a cast, and converts to
// double before scaling. 2540 units come out as 25.4 mm.
void SetMillimetres(int64_t units, kelto::CMacroValue& result) {
    result.SetDouble(static_cast<double>(units) * frame_length::kMillimetresPerUnit);
}

}  // namespace

// The collection's dispatch is held next to the plain reference collection_, which by itself would
// not keep the collection alive while a script still holds the style.
CFrameStyle::CFrameStyle(CFrameCollection& collection, int32_t slot, const CFrameTextFormat& format)
    : collection_(collection), collectionReference_(collection.GetCollectionDispatch()), slot_(slot) {
    CopyFrameTextFormat(format_, format);
}

CFrameStyle::~CFrameStyle() = default;

// Gives an empty pointer when the slot has no controller, when the frame has no box record, or
// when memory runs out; the nothrow form of new reports the last case as null instead of throwing.
plat::ComPtr<kelto::CDispatchPart> CFrameStyle::Make(CFrameCollection& collection, int32_t slot) {
    const CFrameController* controller = collection.ControllerFor(slot);
    const CFrameTextFormat* format = controller != nullptr ? controller->GetFrameTable().GetFrameBoxRecord(slot) : nullptr;
    if (format == nullptr) return {};
    auto* style = new (std::nothrow) CFrameStyle(collection, slot, *format);
    if (style == nullptr) return {};
    // Called for its side effect: it fills size_ now, while the controller is known to be there,
    // so a later fallback has a real size to give.
    static_cast<void>(style->Size());
    return kelto::AdoptDispatch(style);
}

// Walks from the collection's controller through the layout manager to the text document and gives
// null as soon as a link is missing, so callers must test the result. It asks for the collection's
// controller rather than the slot's, as the font table belongs to the document and not to one
// frame.
CFontTable* CFrameStyle::Fonts() const {
    const CFrameController* controller = collection_.GetController();
    ITextDocument* document = controller != nullptr ? controller->GetLayoutManager().GetTextDocument() : nullptr;
    return document != nullptr ? document->GetFontTable() : nullptr;
}

// size_ is refreshed only while the slot still has a controller. Otherwise the last known width
// and height are returned, so the size, count and pitch properties go on answering after the frame
// is gone.
FrameBoxSize CFrameStyle::Size() {
    if (const CFrameController* controller = collection_.ControllerFor(slot_)) {
        size_ = {controller->GetFrameTable().GetWidth(slot_), controller->GetFrameTable().GetHeight(slot_)};
    }
    return size_;
}

void CFrameStyle::GetParentProp(kelto::CMacroArgs&, kelto::CMacroValue&) {}
void CFrameStyle::CallEnd(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CFrameStyle::GetFrameWidthProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(Size().Width, result);
}
void CFrameStyle::GetFrameHeightProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(Size().Height, result);
}
void CFrameStyle::GetTextFlowProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Stored from 0 and shown from 1: a stored 0 reads 1.
    result.SetShort(static_cast<int16_t>(format_.TextFlow + 1));
}
// The four margins lie in FrameValues in the order top, bottom, left, right, at indexes 0 to 3,
// and not clockwise round the frame.
void CFrameStyle::GetTopMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(format_.FrameValues[0], result);
}
void CFrameStyle::GetBottomMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(format_.FrameValues[1], result);
}
void CFrameStyle::GetLeftMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(format_.FrameValues[2], result);
}
void CFrameStyle::GetRightMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(format_.FrameValues[3], result);
}

// The count is worked out on each read from the copied format and the current size, so a resized
// frame can give a new count from the same style object.
void CFrameStyle::GetCharCountProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(FrameCharCount(format_, Size()));
}
void CFrameStyle::GetLineCountProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(FrameLineCount(format_, Size()));
}
void CFrameStyle::GetCharPitchProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(FrameCharPitch(format_, Size()), result);
}
void CFrameStyle::GetLinePitchProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(FrameLinePitch(format_, Size()), result);
}

void CFrameStyle::GetJustificationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().LineJustify);
}
void CFrameStyle::GetWordwrapProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(Area().Wordwrap); }
void CFrameStyle::GetHyphenationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().Hyphenation);
}
void CFrameStyle::GetHyphenationMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetMillimetres(Area().HyphenationMargin, result);
}
void CFrameStyle::GetAbhesionProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(Area().Abhesion); }
void CFrameStyle::GetJESpaceProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(Area().JESpace); }
void CFrameStyle::GetForbiddenModeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().ForbiddenMode);
}
void CFrameStyle::GetHangingModeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().HangingMode);
}
void CFrameStyle::GetPackingModeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Only kPackingOn reads as 1; every other stored mode reads as 0.
    result.SetShort(Area().PackingMode == kPackingOn ? 1 : 0);
}

void CFrameStyle::GetAlignmentProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().AreaFlag44);
}

void CFrameStyle::GetTabWidthProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A nonzero tab unit marks the width as a length, converted to millimetres; with unit 0 it is
    // a plain number and passes through unscaled. A stored 1000 reads 10 in the first case and
    // 1000 in the second.
    if (Area().TabUnit != 0) {
        SetMillimetres(Area().TabWidth, result);
    } else {
        result.SetDouble(Area().TabWidth);
    }
}
void CFrameStyle::GetBasePositionProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().BasePosition);
}
void CFrameStyle::GetCharSizeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // An inch is 2540 hundredths of a millimetre or 72 points, so a stored size of 1270 reads as
    // 36 points.
    result.SetDouble(Area().CharSize * kPointsPerUnit);
}

void CFrameStyle::GetCharColorProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The cast keeps the low 32 bits, so a colour with its top bit set reads as a negative number;
    // scripts should compare bits, not size.
    result.SetLong(static_cast<int32_t>(Area().CharColor));
}
void CFrameStyle::GetCharRotateProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().RotateAngle);
}
// The dot setting is taken from the format record itself, while the neighbouring character
// properties go through Area().
void CFrameStyle::GetCharDotProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(format_.AsideDot); }
void CFrameStyle::GetCharReverseProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().Reverse);
}
void CFrameStyle::GetCharWhiteoutProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(Area().OpenFaceEdge));
}
void CFrameStyle::GetCharShadowProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Any nonzero shadow value reads as 1, so a script learns that there is a shadow but not which
    // value is stored.
    result.SetShort(Area().Shadow != 0 ? 1 : 0);
}
void CFrameStyle::GetCharShadowColorProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(Area().ShadowColor));
}
void CFrameStyle::GetUnderLineProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().UnderLine);
}
void CFrameStyle::GetCancelLineProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().StrikeThrough);
}
void CFrameStyle::GetUpperLineProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().UpperLine);
}
void CFrameStyle::GetEncloseLineProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(Area().CharBorder);
}
void CFrameStyle::GetPaintPatternProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(Area().Pattern));
}
void CFrameStyle::GetDecorationColorProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(Area().DecoColor));
}

void CFrameStyle::GetAutoExpandProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(format_.AutoExpand);
}
void CFrameStyle::GetParenOverlapProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The sense is turned round here: a stored 0 reads 1, and any other value reads 0.
    result.SetShort(Area().ParenOverlap == 0 ? 1 : 0);
}
void CFrameStyle::GetColumnTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The type is not stored but derived from the format: 0 when PitchesRuleGrid holds for it, 1
    // when it does not.
    result.SetShort(PitchesRuleGrid(format_) ? 0 : 1);
}
void CFrameStyle::GetMarginUnitProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(format_.MarginUnit);
}
void CFrameStyle::GetCharSizeUnitProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(format_.CharSizeUnit);
}
void CFrameStyle::GetInterCharUnitProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(format_.InterCharUnit);
}
// Reports format_.DisplayUnit0, a different field from the Area().TabUnit that decides how
// TabWidth is scaled.
void CFrameStyle::GetTabUnitProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(format_.DisplayUnit0);
}
void CFrameStyle::GetItemValueErrorProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(itemError_); }

}  // namespace vlk
