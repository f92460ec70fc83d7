/*
 * Answers the macro properties of a pane's print-image or print settings. Nearly all of them go
 * through view_: a get reads the current settings, and a put hands view_.Change a function that
 * edits them. Which block is meant is decided once, in the constructor, and target_ then goes
 * along with the block's reads and writes. The number of pages side by side is the exception, as
 * its put goes to all panes through the pane manager. The grid object is made on demand and held
 * here, but a host may keep it longer than this object lives.
 */
#include "control/automation/document/image_setup.h"

#include <new>
#include <optional>

#include "control/automation/document/grid_object.h"
#include "control/automation/document/pane_setup_members.h"
#include "control/view/panes/view_zoom_codes.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_state_ops.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// 1/40 mm, the unit of the paper spaces.
constexpr int32_t kPaperSpaceUnitsPerMillimetre = 40;

// The print block is taken as its CImageSettings part, so the code below reaches the fields of
// both blocks in the same way. Any target other than kTargetPrint reads the image block.
const CImageSettings& BlockOf(const CViewSettings& s, int32_t target) {
    return target == kTargetPrint ? static_cast<const CImageSettings&>(s.Print()) : s.Image();
}

// A pointer to member names the record without naming the block, so one lookup serves both
// targets. kInsert leaves the switch and is answered by the last return, which also gives a value
// on every path.
CFrameDisplayRecord CImageSettings::*RecordOf(ImageFrameKind kind) {
    switch (kind) {
        case ImageFrameKind::kOle: return &CImageSettings::oleFrame;
        case ImageFrameKind::kAtlas: return &CImageSettings::atlasFrame;
        case ImageFrameKind::kLayout: return &CImageSettings::layoutFrame;
        case ImageFrameKind::kInsert: break;
    }
    return &CImageSettings::insertFrame;
}

bool FrameBit(const CViewSettings& s, ImageFrameKind kind, uint32_t bit, int32_t target) {
    return ((BlockOf(s, target).*RecordOf(kind)).flags & bit) != 0;
}

// The block's flag record of one frame kind copied, one bit changed and the record stored back.
void SetFrameBit(CViewSettings& s, ImageFrameKind kind, uint32_t bit, int32_t on, int32_t target) {
    // BlockOf gives read-only access, so the change is made on a copy and stored through the
    // setter of its kind. The other flags and fields of the record go back as they were read.
    CFrameDisplayRecord record = BlockOf(s, target).*RecordOf(kind);
    record.flags = SetOrClearBits(record.flags, bit, on != 0);
    switch (kind) {
        case ImageFrameKind::kOle: s.SetOleFrameRecord(record, target); break;
        case ImageFrameKind::kAtlas: s.SetAtlasFrameRecord(record, target); break;
        case ImageFrameKind::kLayout: s.SetLayoutFrameRecord(record, target); break;
        case ImageFrameKind::kInsert: s.SetInsertFrameRecord(record, target); break;
    }
}

// The order of the four entries matters: read the colour type, read the colour, set the type, set
// the colour. ReadSetupColour and WriteSetupColour work from such a table, so both colour
// properties share one set of rules.
constexpr SetupColour kPaperColour{
    [](const CViewSettings& s, int32_t target) { return BlockOf(s, target).imageBackColorType; },
    [](const CViewSettings& s, int32_t target) { return s.GetImageBackColor(target); },
    &CViewSettings::SetImageBackColorType, &CViewSettings::SetPaperColor};
constexpr SetupColour kImageCharColour{
    [](const CViewSettings& s, int32_t target) { return s.GetTargetBlock(target).charColorType; },
    [](const CViewSettings& s, int32_t target) { return s.GetCharColor(target); },
    &CViewSettings::SetCharColorType, &CViewSettings::SetCharColor};

}  // namespace

CImageSetup::CImageSetup(CVireonControl& control, kelto::CDispatchPart* pane, CTileChild* tile, int32_t target)
    : CPaneSetupObject(control, pane, tile), target_(target == kTargetPrint ? kTargetPrint : kTargetImage) {}

CImageSetup::~CImageSetup() {
    // A host may still hold the grid, so it has to let go of its parent before this object is
    // gone. gridRef_ is released only after this body, which keeps grid_ valid here.
    if (grid_ != nullptr) grid_->DetachParent();
}

void CImageSetup::GetGrid(CMacroArgs&, CMacroValue& result) {
    if (grid_ == nullptr) {
        auto* made = new (std::nothrow) CGrid(control_, &DispatchPart(), view_.Tile());
        if (made == nullptr) return;
        // gridRef_ owns the object and grid_ is the typed pointer to the same one; both are set
        // together and neither is changed afterwards.
        gridRef_ = kelto::AdoptDispatch(made);
        grid_ = made;
    }
    result.SetObject(gridRef_.Get(), kelto::macro_ref::kAddRef);
}

void CImageSetup::GetZoom(CMacroArgs&, CMacroValue& result) {
    ReadNumber(view_, result, [t = target_](const CViewSettings& s) { return s.GetTargetBlock(t).zoom; });
}

void CImageSetup::PutZoom(CMacroArgs& args, CMacroValue&) {
    const ZoomPut put = ReadZoomPut(args);
    // The zoom code and the zoom are changed within one Change call, so the settings do not keep
    // an old code beside the new percentage.
    view_.Change(
        [t = target_, zoom = SaneZoom(put.value)](CViewSettings& s) {
            s.SetZoomSpecial(0, t);
            s.SetZoom(zoom, t);
        },
        put.held);
}

void CImageSetup::GetZoomSpecial(CMacroArgs&, CMacroValue& result) {
    ReadNumber(view_, result, [t = target_](const CViewSettings& s) { return s.GetZoomSpecial(t); });
}

void CImageSetup::PutZoomSpecial(CMacroArgs& args, CMacroValue&) {
    const ZoomPut put = ReadZoomPut(args);
    view_.Change(
        [t = target_, code = put.value](CViewSettings& s) {
            s.SetZoomSpecial(code, t);
            // A code without a zoom of its own is still stored, and the percentage then stays as
            // it was.
            if (const std::optional<int32_t> zoom = ImageRegistryZoom(code)) s.SetZoom(*zoom, t);
        },
        put.held);
}

void CImageSetup::GetBackColor(CMacroArgs& args, CMacroValue& result) {
    ReadSetupColour(view_, kPaperColour, target_, args, result);
}
void CImageSetup::PutBackColor(CMacroArgs& args, CMacroValue&) { WriteSetupColour(view_, kPaperColour, target_, args); }
void CImageSetup::GetCharColor(CMacroArgs& args, CMacroValue& result) {
    ReadSetupColour(view_, kImageCharColour, target_, args, result);
}
void CImageSetup::PutCharColor(CMacroArgs& args, CMacroValue&) { WriteSetupColour(view_, kImageCharColour, target_, args); }

void CImageSetup::GetMultiPageNumber(CMacroArgs&, CMacroValue& result) {
    ReadNumber(view_, result, [t = target_](const CViewSettings& s) { return s.GetMultiPageNumber(t); });
}

void CImageSetup::PutMultiPageNumber(CMacroArgs& args, CMacroValue&) {
    CPaneManager* manager = GetPaneManager(&control_);
    // The put reaches every pane, but it still needs this object's own view: once that has no
    // settings, nothing is set anywhere.
    if (manager == nullptr || view_.Settings() == nullptr) return;
    SetMultiPageNumberAll(*manager, SaneMultiPageNumber(args.GetPutValue()->ToLong()), target_);
}

void CImageSetup::GetVPaperSpace(CMacroArgs&, CMacroValue& result) {
    if (const CViewSettings* s = view_.Settings()) {
        // The pair holds the vertical space first and the horizontal one second. The divisor is a
        // double so that fractions survive: 60 units read as 1.5 mm.
        result.SetDouble(s->GetPaperSpace(target_).first / double{kPaperSpaceUnitsPerMillimetre});
    }
}

void CImageSetup::GetHPaperSpace(CMacroArgs&, CMacroValue& result) {
    if (const CViewSettings* s = view_.Settings()) {
        result.SetDouble(s->GetPaperSpace(target_).second / double{kPaperSpaceUnitsPerMillimetre});
    }
}

void CImageSetup::PutVPaperSpace(CMacroArgs& args, CMacroValue&) { PutPaperSpace(args, true); }
void CImageSetup::PutHPaperSpace(CMacroArgs& args, CMacroValue&) { PutPaperSpace(args, false); }

void CImageSetup::PutPaperSpace(const CMacroArgs& args, bool vertical) {
    // The fraction is dropped before the scaling: 2.9 mm becomes 2, is stored as 80 units and
    // reads back as 2. The product is formed in 64 bits and then held within int32_t, so a huge
    // value cannot wrap round.
    const int32_t millimetres = plat::TruncateToInt32(args.GetPutValue()->ToDouble());
    const int32_t units = plat::SaturateInt32(int64_t{millimetres} * kPaperSpaceUnitsPerMillimetre);
    view_.Change([&](CViewSettings& s) {
        // The setter takes both spaces at once, so the one not being put is read from the same
        // settings and written back.
        const auto [v, h] = s.GetPaperSpace(target_);
        s.SetPaperSpace(vertical ? units : v, vertical ? h : units, target_);
    });
}

#define VLK_DEFINE_SWITCH(name, read, write) VLK_DEFINE_SETUP_SWITCH(CImageSetup, name, read, write)
#define VLK_DEFINE_NUMBER(name, read, write) VLK_DEFINE_SETUP_NUMBER(CImageSetup, name, read, write)
// The lists in the header also declare these methods, so a line added there gives both the
// declaration and the definition. Their expressions rely on the names s, on, value and target_
// being known where they are expanded.
VLK_IMAGE_SETUP_SWITCHES(VLK_DEFINE_SWITCH)
VLK_IMAGE_SETUP_NUMBERS(VLK_DEFINE_NUMBER)
#undef VLK_DEFINE_SWITCH
#undef VLK_DEFINE_NUMBER

}  // namespace vlk
