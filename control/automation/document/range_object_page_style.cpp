// IRange ChangePageStyle and the check it shares with IsExecutable: whether the range's
// paragraphs may take another page style, whether their ruled-line tables fit the style's grid,
// and the change of the page-style boundaries around them.

#include <memory>

#include "control/automation/document/range_object.h"
#include "control/automation/document/range_text_cursor.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/page_style_boundaries.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The item-line marks of a paragraph that starts with a page-style boundary, a break with a
// value and a paper break.
constexpr int32_t kPageStyleBoundaryMark = 16;
constexpr int32_t kValueBreakMark = 80;
constexpr int32_t kPaperBreakMark = 81;
constexpr int32_t kRangeIsBoundary = 0x01011268;
constexpr int32_t kRangeNotInBody = 0x01011262;
constexpr int32_t kRangeInBreakRun = 0x010110B9;
constexpr uint32_t kPageStyleRefused = 0x01011263;
constexpr int32_t kOkButtonSet = 1;

// A page of a run that a break with a value or a paper break opened: its style is the break's,
// and only the break's own paragraph may change it.
bool InBreakRun(CALayoutManager& manager, CParaCursor& cursor, int32_t line, int32_t mark) {
    if (manager.GetPageBreakState(cursor.GetParaPage(line)) == 0) return false;
    return cursor.SeekPara(line) != line || cursor.GetParaTextId() != mark;
}

// Whether the ruled-line tables of lines first to last fit the grid of the style; a style the
// document does not have cannot be applied. Taking the styles away (0) is checked with the
// settings in force.
bool TablesFit(CVireonControl& control, int32_t first, int32_t last, uint16_t style) {
    CALayoutManager* manager = GetLayoutManager(control);
    CDocumentModel* model = GetDocumentModel(control);
    CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    if (manager == nullptr || sheet == nullptr) return false;
    if (style == 0) return manager->CheckMainLines(first, last) != 0;
    auto record = std::make_unique<CPageLayoutStyle>();
    if (sheet->GetPageStyleById(style, record.get(), nullptr) == 0) return false;
    return manager->CheckMainLinesWithRecord(first, last, *record) != 0;
}

}  // namespace

int32_t CRangeObject::CheckPageStyleChange(CEditPublic& root) {
    const CTextPos& start = range_->GetStartPos();
    const CTextPos& end = range_->GetEndPos();
    CRangeTextCursor text(root, *range_);
    if (start.TextId == end.TextId && start.Line == end.Line && text.Ready() &&
        text.cursor.SeekPara(start.Line) == start.Line && text.cursor.GetParaTextId() == kPageStyleBoundaryMark) {
        return kRangeIsBoundary;
    }
    if (start.TextId != CTextPos::kBodyText || end.TextId != CTextPos::kBodyText) return kRangeNotInBody;
    CALayoutManager* manager = GetLayoutManager(control_);
    if (manager != nullptr && text.Ready() &&
        (InBreakRun(*manager, text.cursor, start.Line, kValueBreakMark) ||
         InBreakRun(*manager, text.cursor, end.Line, kPaperBreakMark))) {
        return kRangeInBreakRun;
    }
    return 0;
}

void CRangeObject::ChangePageStyle(CMacroArgs& args, CMacroValue&) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // A range the check refuses changes nothing, silently.
    if (CheckPageStyleChange(*root) != 0) return;
    const int32_t id = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const int32_t first = range_->GetStartPos().Line;
    const int32_t last = range_->GetEndPos().Line;
    // Style ids are 16-bit; another number names no style the document can have.
    if (id < 0 || id > 0xFFFF || !TablesFit(control_, first, last, static_cast<uint16_t>(id))) {
        static_cast<void>(control_.FireInquireInstruction(kPageStyleRefused, kOkButtonSet));
        return;
    }
    CPageStyleBoundaries boundaries(*root);
    if (boundaries.SelectText(CTextPos::kBodyText) == 0) return;
    static_cast<void>(boundaries.Apply(first, last, static_cast<uint16_t>(id)));
    // The listed ranges follow the paragraphs the boundaries moved, also while the collection
    // holds its updates for a lump of changes.
    static_cast<void>(root->GetRanges().UpdateFromMarks(range_));
}

}  // namespace vlk
