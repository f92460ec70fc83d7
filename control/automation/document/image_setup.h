#pragma once
// The image setup object (IImageSetup) of a pane: the display settings of the pane's
// print-image view (target 1, the pane's ImageSetup) or print view (target 4, its PrintSetup),
// read from and written into that block of the pane's view settings (tile_view_link.h), and the
// pane's layout grid object (grid_object.h), made on the first read of Grid and kept. The pane
// makes one for each target, keeps it for its life and tells it when it goes (Parent answers
// nothing from then on). Once the control or the tile is gone the object answers nothing.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/pane_setup_members.h"
#include "control/automation/document/pane_setup_object.h"
#include "platform/com/unknown.h"

namespace vlk {

class CGrid;
class CTileChild;
class CVireonControl;

// The block's plain members, one line each: X(property, read, write) (pane_setup_members.h)
// over the block of `target_`. Margin lines and crop marks set both of their pens.
#define VLK_IMAGE_SETUP_SWITCHES(X)                                                                          \
    X(DisplayMarginLine, s.HasPageDeco(kDecoMarginLine, target_),                                            \
      (s.SetMarginLine(on, target_), s.SetMarginLine2(on, target_)))                                         \
    X(DisplayTombo, s.HasPageDeco(kDecoTombo, target_), (s.SetTombo(on, target_), s.SetTombo2(on, target_))) \
    X(DisplayOLEFrame, FrameBit(s, ImageFrameKind::kOle, kFrameShown, target_),                              \
      SetFrameBit(s, ImageFrameKind::kOle, kFrameShown, on, target_))                                        \
    X(DisplayOLEFrameLine, FrameBit(s, ImageFrameKind::kOle, kFrameOutline, target_),                        \
      SetFrameBit(s, ImageFrameKind::kOle, kFrameOutline, on, target_))                                      \
    X(DisplayAtlasFrame, FrameBit(s, ImageFrameKind::kAtlas, kFrameShown, target_),                          \
      SetFrameBit(s, ImageFrameKind::kAtlas, kFrameShown, on, target_))                                      \
    X(DisplayLayoutFrame, FrameBit(s, ImageFrameKind::kLayout, kFrameShown, target_),                        \
      SetFrameBit(s, ImageFrameKind::kLayout, kFrameShown, on, target_))                                     \
    X(DisplayLayoutFrameLine, FrameBit(s, ImageFrameKind::kLayout, kFrameOutline, target_),                  \
      SetFrameBit(s, ImageFrameKind::kLayout, kFrameOutline, on, target_))                                   \
    X(DisplayInsertFrame, FrameBit(s, ImageFrameKind::kInsert, kFrameShown, target_),                        \
      SetFrameBit(s, ImageFrameKind::kInsert, kFrameShown, on, target_))                                     \
    X(DisplayInsertFrameLine, FrameBit(s, ImageFrameKind::kInsert, kFrameOutline, target_),                  \
      SetFrameBit(s, ImageFrameKind::kInsert, kFrameOutline, on, target_))                                   \
    X(DisplayFrameLink, s.HasPageDeco(kDecoFrameLink, target_), s.SetFrameLink(on, target_))                 \
    X(DisplayNullKeisen, (s.GetTargetBlock(target_).markFlags & kMarkNullKeisen) != 0,                       \
      s.SetNullKeisen(on, target_))                                                                          \
    X(DisplayVRuler, (s.GetTargetBlock(target_).markFlags & kMarkVRuler) != 0, s.SetVRuler(on, target_))     \
    X(DisplayHRuler, (s.GetTargetBlock(target_).markFlags & kMarkHRuler) != 0, s.SetHRuler(on, target_))     \
    X(DisplayGrid, s.Grid().display != 0, s.Grid().display = on)                                             \
    X(DisplayBetweenLine, (s.GetTargetBlock(target_).lineFlags & kLineBetweenLine) != 0,                     \
      s.SetBetweenLine(on, target_))                                                                         \
    X(DisplayMarginArea, s.IsMarginAreaShown(target_), s.SetMarginArea(on, target_))                         \
    X(ActivateOLEFrame, s.IsOleFrameActivated(target_), s.SetActivateOleFrame(on, target_))
#define VLK_IMAGE_SETUP_NUMBERS(X)                                                                                   \
    X(MarginLinePattern, OneAbove(s.GetMarginLine(target_).pattern),                                                 \
      (s.SetMarginLinePattern(OneBelow(value), target_), s.SetMarginLine2Pattern(OneBelow(value), target_)))         \
    X(MarginLineColor, s.GetMarginLine(target_).color,                                                               \
      (s.SetMarginLineColor(ColourValue(value), target_), s.SetMarginLine2Color(ColourValue(value), target_)))       \
    X(TomboPattern, OneAbove(s.GetTombo(target_).pattern),                                                           \
      (s.SetTomboPattern(OneBelow(value), target_), s.SetTombo2Pattern(OneBelow(value), target_)))                   \
    X(TomboColor, s.GetTombo(target_).color,                                                                         \
      (s.SetTomboColor(ColourValue(value), target_), s.SetTombo2Color(ColourValue(value), target_)))                 \
    X(NullKeisenColor, s.GetTargetBlock(target_).nullKeisenColor, s.SetNullKeisenColor(ColourValue(value), target_)) \
    X(RulerUnit, OneAbove(s.GetTargetBlock(target_).rulerUnit), s.SetRulerUnit(OneBelow(value), target_))            \
    X(BetweenLineColor, s.GetTargetBlock(target_).betweenLineColor,                                                  \
      s.SetBetweenLineColor(ColourValue(value), target_))

// The frame kinds whose flag records the image setup shows.
enum class ImageFrameKind { kOle, kAtlas, kLayout, kInsert };

class CImageSetup final : public CPaneSetupObject<CImageSetup> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from image_setup.members

    // `pane` (not owned) answers Parent; `tile` is the pane's tile; `target` 4 addresses the
    // print block, any other the image block.
    CImageSetup(CVireonControl& control, kelto::CDispatchPart* pane, CTileChild* tile, int32_t target);
    // The grid object, when a host keeps it, answers no Parent from then on.
    ~CImageSetup() override;

    // The grid object; empty when it cannot be made (the next read tries again).
    void GetGrid(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Percent; put: the zoom code becomes 0 (a zoom of its own), a zoom below 1 % gives 100 %,
    // others are held within 25 % and 800 %.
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

    VLK_IMAGE_SETUP_SWITCHES(VLK_DECLARE_SETUP_PROPERTY)
    VLK_IMAGE_SETUP_NUMBERS(VLK_DECLARE_SETUP_PROPERTY)

private:
    void PutPaperSpace(const kelto::CMacroArgs& args, bool vertical);

    CGrid* grid_ = nullptr;  // held through gridRef_
    plat::ComPtr<kelto::CDispatchPart> gridRef_;
    int32_t target_;
};

}  // namespace vlk
