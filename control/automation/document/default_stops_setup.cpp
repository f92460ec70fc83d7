// The default indent and tab stops of the document (see default_stops_setup.h).

#include "control/automation/document/default_stops_setup.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "common/runtime/macro_array.h"
#include "control/automation/document/page_layout_refresh.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/link_format_support.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/util/saturate.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Reads and writes the default indent and tab stops kept in the document's page layout. The indent
// and tab objects at the end forward to a shared CDefaultStops, which works on either set through
// a function that picks its fields. Each read takes a fresh copy of the layout; a put changes such
// a copy and installs it whole in the style sheet, after which the text is laid out again.
// Positions and width each carry their own mode, absolute or relative, and a read in the other
// mode leaves the result empty.
constexpr uint8_t kAbsolute = 1;
constexpr uint8_t kRelative = 0;
// Ends a position list early, even where the stored count goes further.
constexpr int32_t kUnsetPosition = 0x7FFFFFFF;
constexpr size_t kMaxStops = 32;
constexpr double kHundredths = 100.0;
constexpr double kMillimetresPerHundredth = 0.01;

// The pointers lead into the caller's layout, so it must outlive them, and writing through them
// changes that layout directly.
DefaultStopFields IndentFields(CDocPageLayout& layout) {
    return {&layout.Stop2PosMode, &layout.Stop2Count, layout.Stop2Positions, &layout.Stop2Unit, &layout.Stop2Width};
}

DefaultStopFields TabFields(CDocPageLayout& layout) {
    CDocBodyFormat& body = layout.Body;
    return {&body.TabPosMode, &body.TabCount, body.TabPositions, &body.TabUnit, &body.TabWidth};
}

// The position loops are bounded by kMaxStops alone, so an array of fewer elements would be
// overrun; a changed size stops the build here.
static_assert(std::size(CDocPageLayout{}.Stop2Positions) == kMaxStops);
static_assert(std::size(CDocBodyFormat{}.TabPositions) == kMaxStops);

// A copy of the document page layout; null without a document or memory.
std::unique_ptr<CDocPageLayout> CopyDocLayout(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    if (sheet == nullptr) return nullptr;
    auto layout = std::unique_ptr<CDocPageLayout>(new (std::nothrow) CDocPageLayout());
    if (layout == nullptr || sheet->GetDocPageLayout(*layout) == 0) return nullptr;
    return layout;
}

// A position or width value as stored: hundredths truncated, or whole characters.
int32_t StoredValue(const CMacroValue& value, bool absolute) {
    // An absolute 12.345 is stored as 1234 and reads back as 12.34, so digits past the second
    // decimal are lost; a relative 4 is stored as 4.
    return absolute ? plat::TruncateToInt32(value.ToDouble() * kHundredths) : value.ToLong();
}

void SetShownValue(CMacroValue& slot, int32_t stored, bool absolute) {
    if (absolute) {
        slot.SetDouble(stored * kMillimetresPerHundredth);
    } else {
        slot.SetLong(stored);
    }
}

}  // namespace

// ---- CDefaultStops ----

void CDefaultStops::SetDocumentParent(CMacroValue& result) const {
    if (kelto::CDispatchPart* document = live_.Get().GetDocumentObject()) document->MakeSelfValue(result);
}

// Leaves the result untouched when there is no layout, the stops are kept in the other mode, or no
// position is set; a caller never gets an empty array.
void CDefaultStops::GetPositions(CMacroValue& result, bool absolute) const {
    const std::unique_ptr<CDocPageLayout> layout = CopyDocLayout(live_.Get());
    if (layout == nullptr) return;
    const DefaultStopFields stops = fields_(*layout);
    // Only the exact opposite mode is turned away, so a stored mode that is neither 0 nor 1 would
    // answer both kinds of read.
    if (*stops.positionMode == (absolute ? kRelative : kAbsolute)) return;
    // The count comes from the stored layout, so it is capped before it indexes the array.
    const size_t count = std::min<size_t>(*stops.count, kMaxStops);
    std::vector<int32_t> positions;
    // With a count of 3 and positions 1000, unset, 3000, only 1000 is answered.
    for (size_t i = 0; i < count && stops.positions[i] != kUnsetPosition; ++i) positions.push_back(stops.positions[i]);
    if (positions.empty()) return;
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    for (size_t i = 0; i < positions.size(); ++i) SetShownValue(array.Slot(static_cast<int32_t>(i)), positions[i], absolute);
}

// Replaces the whole list and its mode, keeping the elements in the order ForEach visits them,
// without sorting. An empty array sets the count to 0 and so clears the stops.
void CDefaultStops::PutPositions(CMacroArgs& args, bool absolute) {
    CMacroValue value;
    // The array is obtained from value, which therefore has to stay in scope until the loop below
    // is done.
    const kelto::MacroArray* array = link_format::PutArray(args, value) ? value.GetArray() : nullptr;
    std::unique_ptr<CDocPageLayout> layout = array != nullptr ? CopyDocLayout(live_.Get()) : nullptr;
    // Reached for a put that is no array as well as for a missing layout; nothing is stored, yet
    // the view is still redrawn if the flag asks for it.
    if (layout == nullptr) {
        if (redrawAfterPut_) RedrawView();
        return;
    }
    const DefaultStopFields stops = fields_(*layout);
    *stops.positionMode = absolute ? kAbsolute : kRelative;
    size_t count = 0;
    array->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
        // Elements after the 32nd are dropped silently, which also keeps the count within the
        // uint8_t it is cast to. Slots past the new count keep their old values.
        if (count < kMaxStops) stops.positions[count++] = StoredValue(element, absolute);
    });
    *stops.count = static_cast<uint8_t>(count);
    if (Install(*layout) && redrawAfterPut_) RedrawView();
}

void CDefaultStops::GetWidth(CMacroValue& result, bool absolute) const {
    const std::unique_ptr<CDocPageLayout> layout = CopyDocLayout(live_.Get());
    if (layout == nullptr) return;
    const DefaultStopFields stops = fields_(*layout);
    // The width has a mode of its own, so it can be relative while the positions are absolute.
    if (*stops.widthMode == (absolute ? kRelative : kAbsolute)) return;
    SetShownValue(result, *stops.width, absolute);
}

// Storing a width also switches its mode, so the opposite width read answers empty from then on;
// the positions stay as they were.
void CDefaultStops::PutWidth(const CMacroArgs& args, bool absolute) {
    const int32_t width = StoredValue(*args.GetPutValue(), absolute);
    std::unique_ptr<CDocPageLayout> layout = CopyDocLayout(live_.Get());
    if (layout == nullptr) return;
    const DefaultStopFields stops = fields_(*layout);
    *stops.widthMode = absolute ? kAbsolute : kRelative;
    *stops.width = width;
    if (Install(*layout) && redrawAfterPut_) RedrawView();
}

// Returns false, with no refresh done, when there is no style sheet or it answers 0 to the new
// layout. The refresh and the new layout pass come after the sheet has taken the values, since
// they would otherwise work from the old ones.
bool CDefaultStops::Install(const CDocPageLayout& layout) {
    CVireonControl& control = live_.Get();
    CDocumentModel* model = GetDocumentModel(control);
    if (model == nullptr || model->GetStyleSheet() == nullptr || model->GetStyleSheet()->SetDocPageLayout(layout, 0) == 0) {
        return false;
    }
    RefreshPrinterStatusFlag(control);
    RelayOutFromCaret(control);
    return true;
}

void CDefaultStops::RedrawView() {
    if (CEditPublic* root = FindEditRoot(live_.Get())) root->RedrawView(0);
}

// ---- CIndentSetup ----

CIndentSetup::CIndentSetup(CVireonControl& control) : stops_(control, IndentFields, false) {}

void CIndentSetup::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CIndentSetup::GetParent(CMacroArgs&, CMacroValue& result) { stops_.SetDocumentParent(result); }
// In these forwarders true selects absolute values and false relative ones; a get and its put must
// pass the same flag.
void CIndentSetup::GetAbsIndentPosition(CMacroArgs&, CMacroValue& result) { stops_.GetPositions(result, true); }
void CIndentSetup::PutAbsIndentPosition(CMacroArgs& args, CMacroValue&) { stops_.PutPositions(args, true); }
void CIndentSetup::GetRelIndentPosition(CMacroArgs&, CMacroValue& result) { stops_.GetPositions(result, false); }
void CIndentSetup::PutRelIndentPosition(CMacroArgs& args, CMacroValue&) { stops_.PutPositions(args, false); }
void CIndentSetup::GetAbsIndentWidth(CMacroArgs&, CMacroValue& result) { stops_.GetWidth(result, true); }
void CIndentSetup::PutAbsIndentWidth(CMacroArgs& args, CMacroValue&) { stops_.PutWidth(args, true); }
void CIndentSetup::GetRelIndentWidth(CMacroArgs&, CMacroValue& result) { stops_.GetWidth(result, false); }
void CIndentSetup::PutRelIndentWidth(CMacroArgs& args, CMacroValue&) { stops_.PutWidth(args, false); }

// ---- CTabSetup ----

CTabSetup::CTabSetup(CVireonControl& control) : stops_(control, TabFields, true) {}

void CTabSetup::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CTabSetup::GetParent(CMacroArgs&, CMacroValue& result) { stops_.SetDocumentParent(result); }
// Same forwarding as for the indents; only the field picker and the flag given to the constructor
// differ, so a change in CDefaultStops reaches both objects.
void CTabSetup::GetAbsTabPosition(CMacroArgs&, CMacroValue& result) { stops_.GetPositions(result, true); }
void CTabSetup::PutAbsTabPosition(CMacroArgs& args, CMacroValue&) { stops_.PutPositions(args, true); }
void CTabSetup::GetRelTabPosition(CMacroArgs&, CMacroValue& result) { stops_.GetPositions(result, false); }
void CTabSetup::PutRelTabPosition(CMacroArgs& args, CMacroValue&) { stops_.PutPositions(args, false); }
void CTabSetup::GetAbsTabWidth(CMacroArgs&, CMacroValue& result) { stops_.GetWidth(result, true); }
void CTabSetup::PutAbsTabWidth(CMacroArgs& args, CMacroValue&) { stops_.PutWidth(args, true); }
void CTabSetup::GetRelTabWidth(CMacroArgs&, CMacroValue& result) { stops_.GetWidth(result, false); }
void CTabSetup::PutRelTabWidth(CMacroArgs& args, CMacroValue&) { stops_.PutWidth(args, false); }

}  // namespace vlk
