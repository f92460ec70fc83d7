#pragma once
// The image setup object (IImageSetup) of a pane: the display settings of the pane's
// print-image view (target 1, the pane's ImageSetup) or print view (target 4, its PrintSetup),
// read from and written into that block of the pane's view settings (tile_view_link.h), and the
// pane's layout grid object (grid_object.h), made on the first read of Grid and kept. The pane
// makes one for each target, keeps it for its life and tells it when it goes (Parent answers
// nothing from then on). Once the control or the tile is gone the object answers nothing.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/tile_view_link.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CGrid;
class CTileChild;
class CVireonControl;

// The block's plain members, one line each: X(property, read, write), with `s` the settings,
// `t` the block's target code, `value` the put's long (or `on`, 1 or 0, for a switch). Margin
// lines and crop marks set both of their pens.
#define VLK_IMAGE_SETUP_SWITCHES(X)                                                                       \
    X(DisplayMarginLine, s.HasPageDeco(kDecoMarginLine, t), (s.SetMarginLine(on, t), s.SetMarginLine2(on, t))) \
    X(DisplayTombo, s.HasPageDeco(kDecoTombo, t), (s.SetTombo(on, t), s.SetTombo2(on, t)))               \
    X(DisplayOLEFrame, FrameBit(s, &CImageSettings::oleFrame, kFrameShown, t),                           \
      SetFrameBit(s, &CViewSettings::GetOleFrameFlags, &CViewSettings::SetOleFrameRecord, kFrameShown, on, t)) \
    X(DisplayOLEFrameLine, FrameBit(s, &CImageSettings::oleFrame, kFrameOutline, t),                     \
      SetFrameBit(s, &CViewSettings::GetOleFrameFlags, &CViewSettings::SetOleFrameRecord, kFrameOutline, on, t)) \
    X(DisplayAtlasFrame, FrameBit(s, &CImageSettings::atlasFrame, kFrameShown, t),                       \
      SetFrameBit(s, &CViewSettings::GetAtlasFrameFlags, &CViewSettings::SetAtlasFrameRecord, kFrameShown, on, t)) \
    X(DisplayLayoutFrame, FrameBit(s, &CImageSettings::layoutFrame, kFrameShown, t),                     \
      SetFrameBit(s, &CViewSettings::GetLayoutFrameFlags, &CViewSettings::SetLayoutFrameRecord, kFrameShown, on, t)) \
    X(DisplayLayoutFrameLine, FrameBit(s, &CImageSettings::layoutFrame, kFrameOutline, t),               \
      SetFrameBit(s, &CViewSettings::GetLayoutFrameFlags, &CViewSettings::SetLayoutFrameRecord, kFrameOutline, on, t)) \
    X(DisplayInsertFrame, FrameBit(s, &CImageSettings::insertFrame, kFrameShown, t),                     \
      SetFrameBit(s, &CViewSettings::GetInsertFrameFlags, &CViewSettings::SetInsertFrameRecord, kFrameShown, on, t)) \
    X(DisplayInsertFrameLine, FrameBit(s, &CImageSettings::insertFrame, kFrameOutline, t),               \
      SetFrameBit(s, &CViewSettings::GetInsertFrameFlags, &CViewSettings::SetInsertFrameRecord, kFrameOutline, on, t)) \
    X(DisplayFrameLink, s.HasPageDeco(kDecoFrameLink, t), s.SetFrameLink(on, t))                         \
    X(DisplayNullKeisen, (s.GetTargetBlock(t).markFlags & kMarkNullKeisen) != 0, s.SetNullKeisen(on, t)) \
    X(DisplayVRuler, (s.GetTargetBlock(t).markFlags & kMarkVRuler) != 0, s.SetVRuler(on, t))             \
    X(DisplayHRuler, (s.GetTargetBlock(t).markFlags & kMarkHRuler) != 0, s.SetHRuler(on, t))             \
    X(DisplayGrid, s.Grid().display != 0, s.Grid().display = on)                                         \
    X(DisplayBetweenLine, (s.GetTargetBlock(t).lineFlags & kLineBetweenLine) != 0, s.SetBetweenLine(on, t)) \
    X(DisplayMarginArea, s.IsMarginAreaShown(t), s.SetMarginArea(on, t))                                 \
    X(ActivateOLEFrame, s.IsOleFrameActivated(t), s.SetActivateOleFrame(on, t))
#define VLK_IMAGE_SETUP_NUMBERS(X)                                                                        \
    X(MarginLinePattern, OneBased(s.GetMarginLine(t).pattern),                                           \
      (s.SetMarginLinePattern(ZeroBased(value), t), s.SetMarginLine2Pattern(ZeroBased(value), t)))       \
    X(MarginLineColor, s.GetMarginLine(t).color,                                                         \
      (s.SetMarginLineColor(static_cast<uint32_t>(value), t), s.SetMarginLine2Color(static_cast<uint32_t>(value), t))) \
    X(TomboPattern, OneBased(s.GetTombo(t).pattern),                                                     \
      (s.SetTomboPattern(ZeroBased(value), t), s.SetTombo2Pattern(ZeroBased(value), t)))                 \
    X(TomboColor, s.GetTombo(t).color,                                                                   \
      (s.SetTomboColor(static_cast<uint32_t>(value), t), s.SetTombo2Color(static_cast<uint32_t>(value), t))) \
    X(NullKeisenColor, s.GetTargetBlock(t).nullKeisenColor, s.SetNullKeisenColor(static_cast<uint32_t>(value), t)) \
    X(RulerUnit, OneBased(s.GetTargetBlock(t).rulerUnit), s.SetRulerUnit(ZeroBased(value), t))           \
    X(BetweenLineColor, s.GetTargetBlock(t).betweenLineColor,                                            \
      s.SetBetweenLineColor(static_cast<uint32_t>(value), t))

class CImageSetup final : public kelto::CAutomationObject<CImageSetup, CLiveControlDispatchPart<CImageSetup>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from image_setup.members

    // `pane` (not owned) answers Parent; `tile` is the pane's tile; `target` 4 addresses the
    // print block, any other the image block.
    CImageSetup(CVireonControl& control, kelto::CDispatchPart* pane, CTileChild* tile, int32_t target);
    // The grid object, when a host keeps it, answers no Parent from then on.
    ~CImageSetup() override;
    CImageSetup(const CImageSetup&) = delete;
    CImageSetup& operator=(const CImageSetup&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The pane going away: Parent answers nothing from then on.
    void DetachParent() { pane_ = nullptr; }
    int32_t GetTarget() const { return target_; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The grid object; empty when it cannot be made (the next read tries again).
    void GetGrid(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Percent; put: the zoom code becomes 0 (a zoom of its own), a zoom below 1 % gives 100 %,
    // above 800 % gives 800 %.
    void GetZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The zoom code; put: the code is kept, and a code of the image zoom steps (100 to 108)
    // sets its zoom too.
    void GetZoomSpecial(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutZoomSpecial(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The paper colour (system colour: the window colour) and the text colour (the window text
    // colour), by the rules of pane_setup_members.h.
    void GetBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Pages side by side; put sets the number (below 1 gives 1) in the default settings and
    // every pane of the control.
    void GetMultiPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMultiPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The space between papers in millimetres, held in 1/40 mm; put keeps whole millimetres.
    void GetVPaperSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVPaperSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHPaperSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHPaperSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);

#define VLK_DECLARE_IMAGE_SETUP_MEMBER(name, read, write)                \
    void Get##name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void Put##name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    VLK_IMAGE_SETUP_SWITCHES(VLK_DECLARE_IMAGE_SETUP_MEMBER)
    VLK_IMAGE_SETUP_NUMBERS(VLK_DECLARE_IMAGE_SETUP_MEMBER)
#undef VLK_DECLARE_IMAGE_SETUP_MEMBER

private:
    void PutPaperSpace(const kelto::CMacroArgs& args, bool vertical);

    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* pane_;
    CTileViewLink view_;
    CGrid* grid_ = nullptr;  // held through gridRef_
    plat::ComPtr<kelto::CDispatchPart> gridRef_;
    int32_t target_;
};

}  // namespace vlk
