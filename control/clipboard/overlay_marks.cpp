/*
 * Finds, checks and edits overlays purely through their mark lines in the body text. The checks
 * turn lines into pages and pages into papers, then compare them with the overlays found by a
 * fresh walk over the body. Edits work on the end mark before the start mark, inside one undo step
 * with a rollback point, and finish with a new layout whether or not they succeeded. Lines, pages
 * and modes are plain numbers that an edit can make stale, so each request reads them anew.
 */
#include "control/clipboard/overlay_marks.h"

#include <algorithm>
#include <utility>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {




// The third word every mark carries.
constexpr uint16_t kMarkWord = 1;

bool IsBody(const CTextPos& position) { return position.TextId == CTextPos::kBodyText; }

// The marks of one request go in as one undo step; a mark that cannot go in takes the others
// back with it.
class COverlayEdit {
public:
    explicit COverlayEdit(CEditPublic& root) : transfer_(&root), root_(root) {}
    // Without a journal no undo step is stored, but the rollback point is still set. End may be
    // called only after this returned true.
    [[nodiscard]] bool Begin() {
        try {
            if (CUndoJournal* journal = root_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
            transfer_.SetRollbackPoint();
        } catch (const CpErrorCode&) {
            return false;
        }
        return true;
    }
    void End(bool succeeded) {
        if (succeeded) {
            transfer_.DropRollbackPoint();
        } else {
            static_cast<void>(transfer_.RollBack());
        }
    }

private:
    CTransferOp transfer_;
    CEditPublic& root_;
};

}  // namespace

COverlayParaCursor::COverlayParaCursor(CEditPublic& root) : CParaCursor(root.GetLayoutState()), root_(root) {}

bool COverlayParaCursor::SelectBody() { return SelectText(CTextPos::kBodyText) != 0; }

int32_t COverlayParaCursor::LineMark(int32_t n) {
    Code32Header header;
    return ReadItemParagraph(n, header) ? header.firstWord : overlay_mark::kTextLine;
}

// A second start mark inside an open overlay is passed over, so overlays never nest. The mode
// comes from the low bit of the start mark's value; the end mark's value isn't looked at.
std::vector<COverlayParaCursor::Overlay> COverlayParaCursor::FindOverlays() {
    std::vector<Overlay> overlays;
    int32_t openStart = -1;
    int32_t openMode = 0;
    int32_t n = 0;
    for (; GetTable().EnsurePara(n) != 0 && SeekPara(n) == n; ++n) {
        Code32Header header;
        const int32_t found = ReadItemParagraph(n, header) ? header.firstWord : overlay_mark::kTextLine;
        if (found == overlay_mark::kStart && openStart < 0) {
            openStart = n;
            openMode = static_cast<int32_t>(header.value & 1);
        } else if (found == overlay_mark::kEnd && openStart >= 0) {
            overlays.push_back({openStart, n, openMode});
            openStart = -1;
        }
    }
    // Here n is one past the last line reached, so the end line of an unclosed overlay names no
    // mark line. ChangeAtCaret has to allow for that.
    if (openStart >= 0) overlays.push_back({openStart, n, openMode});
    return overlays;
}

// The result points into the vector passed in and is valid only as long as that vector is.
const COverlayParaCursor::Overlay* COverlayParaCursor::OverlayOfPage(const std::vector<Overlay>& overlays,
                                                                     int32_t page) {
    for (const Overlay& overlay : overlays) {
        const int32_t first = GetParaPage(overlay.startLine);
        // The end mark stands on the line after the overlay's last line, which may already be on
        // the next page, so the line before it gives the last page.
        const int32_t last = GetParaPage(std::max(overlay.endLine - 1, overlay.startLine));
        if (page >= first && page <= last) return &overlay;
    }
    return nullptr;
}

int32_t COverlayParaCursor::CheckRange(const CRangeUnit& range) {
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    if (!range.IsOpen() || !IsBody(start) || !IsBody(end) || !SelectBody()) return overlay_code::kRangeNotInBody;
    if (SeekCharIndex(start.CharIndex) < 0) return overlay_code::kRangeNotInBody;
    const int32_t startLine = GetCurrentPara();
    // The range's end is exclusive, so its last character decides the end line; the max keeps an
    // empty range on its own start.
    if (SeekCharIndex(std::max(end.CharIndex - 1, start.CharIndex)) < 0) return overlay_code::kRangeNotInBody;
    const int32_t endLine = GetCurrentPara();
    int32_t startPage = GetParaPage(startLine);
    int32_t endPage = GetParaPage(endLine);
    CALayoutManager& layout = root_.GetLayoutManager();
    if (layout.PageToPaper(startPage) == layout.PageToPaper(endPage)) return overlay_code::kOnePaper;
    // A break line at either edge isn't content of the span: the page is taken from the line after
    // it at the start and from the line before it at the end.
    if (LineMark(startLine) == overlay_mark::kBreakLine) startPage = GetParaPage(startLine + 1);
    if (LineMark(endLine) == overlay_mark::kBreakLine && endLine > 0) endPage = GetParaPage(endLine - 1);
    return CheckPageSpan(startPage, endPage);
}

int32_t COverlayParaCursor::CheckPageSpan(int32_t first, int32_t last) {
    CALayoutManager& layout = root_.GetLayoutManager();
    if (first < 0 || last < first) return overlay_code::kNotWholePapers;
    const int32_t lastPaper = layout.PageToPaper(last);
    // The span must begin on its first paper's first page and end on its last paper's last page.
    // If a paper holds pages 2 and 3, last = 3 passes (3 + 1 = 2 + 2) and last = 2 is refused (3
    // against 4).
    if (layout.PaperToPage(layout.PageToPaper(first)) != first ||
        last + 1 != layout.PaperToPage(lastPaper) + layout.GetPaperPageCount(lastPaper)) {
        return overlay_code::kNotWholePapers;
    }
    if (!SelectBody()) return overlay_code::kRangeNotInBody;
    const std::vector<Overlay> overlays = FindOverlays();
    const int32_t style = layout.GetPageStyleNumber(first);
    for (int32_t page = first; page <= last; ++page) {
        if (OverlayOfPage(overlays, page) != nullptr) return overlay_code::kAlreadyInOverlay;
        if (layout.GetPageStyleNumber(page) != style) return overlay_code::kMixedPageStyles;
    }
    return overlay_code::kAllowed;
}

bool COverlayParaCursor::InsertMark(int32_t pos, int32_t value, int32_t mode) {
    if (SeekCharIndex(pos) < 0 || RebreakBefore(true, 0) == 0) return false;
    // Sought again because making pos start a paragraph can change the lines the cursor stood on.
    if (SeekCharIndex(pos) < 0) return false;
    int32_t count = 0;
    return InsertItemParagraph(static_cast<uint16_t>(value), static_cast<uint32_t>(mode), kMarkWord, nullptr, 0,
                               &count) != 0;
}

void COverlayParaCursor::Finish(int32_t first) {
    if (SeekPara(first) >= 0) static_cast<void>(RelayoutParas(first, -2));  // a failed layout keeps the marks
    static_cast<void>(root_.GetCaret().Reposition());
    root_.RedrawView(0);
}

int COverlayParaCursor::SetOverlay(int32_t a, int32_t b, int32_t mode) {
    if (!SelectBody() || a < 0 || b < a) return 0;
    // Requests count modes from 1 and marks store them from 0: 1 becomes 0, 2 becomes 1.
    const int32_t stored = std::clamp(mode - 1, 0, 1);
    if (LineMark(b) == overlay_mark::kBreakLine && b > a) --b;
    if (LineMark(a) == overlay_mark::kBreakLine && a < b) ++a;
    // The end mark goes in first, at the start of the line after b (made when b is the text's
    // last line), so that the start mark's place does not move.
    if ((SeekPara(b + 1) != b + 1 || NeedsLayout(b + 1) != 0) && LayoutPara(b + 1, true) == 0) return 0;
    if (SeekPara(b + 1) != b + 1) return 0;
    const int32_t endPos = GetParaStart();
    if (SeekPara(a) < 0) return 0;
    const int32_t startPos = GetParaStart();
    if (endPos < 0 || startPos < 0) return 0;
    // Both positions are known by now, so a failed seek above returns before any undo step is
    // stored.
    COverlayEdit edit(root_);
    if (!edit.Begin()) return 0;
    const bool marked = InsertMark(endPos, overlay_mark::kEnd, stored) && InsertMark(startPos, overlay_mark::kStart, stored);
    edit.End(marked);
    // Needed after a failure too, since a rollback may have changed the text again.
    Finish(a);
    return marked ? 1 : 0;
}

// Only turns the range into lines. It doesn't call CheckRange, so whole papers, page styles and
// existing overlays must be checked beforehand.
int COverlayParaCursor::SetOverlayOnRange(const CRangeUnit& range, COverlayRequest& request) {
    request.result = 0;
    if (!SelectBody()) return 0;
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    if (SeekCharIndex(start.CharIndex) < 0) return 0;
    const int32_t a = GetCurrentPara();
    if (SeekCharIndex(std::max(end.CharIndex - 1, start.CharIndex)) < 0) return 0;
    return SetOverlay(a, GetCurrentPara(), request.mode);
}

std::optional<COverlayParaCursor::Overlay> COverlayParaCursor::CaretOverlay(int32_t& code) {
    const CEditCaret& caret = root_.GetCaret();
    if (caret.GetTextId() != CTextPos::kBodyText || !SelectBody() || SeekCharIndex(caret.GetCharIndex()) < 0) {
        code = overlay_code::kCaretNotInBody;
        return std::nullopt;
    }
    const int32_t page = GetCurParaPage();
    const std::vector<Overlay> overlays = FindOverlays();
    const Overlay* overlay = OverlayOfPage(overlays, page);
    code = overlay != nullptr ? overlay_code::kAllowed : overlay_code::kCaretNotInOverlay;
    // Copied out, because the vector the pointer refers to ends with this call.
    return overlay != nullptr ? std::optional<Overlay>(*overlay) : std::nullopt;
}

int32_t COverlayParaCursor::TestCaretInOverlay() {
    int32_t code = 0;
    static_cast<void>(CaretOverlay(code));
    return code;
}

int COverlayParaCursor::ChangeAtCaret(COverlayRequest& request) {
    const std::optional<Overlay> overlay = CaretOverlay(request.result);
    if (!overlay) return 0;
    // The request's mode is one above the stored one, so request 2 on stored mode 1 succeeds here
    // without an undo step.
    if (request.mode == overlay->mode + 1) return 1;
    const Overlay found = *overlay;
    COverlayEdit edit(root_);
    if (!edit.Begin()) return 0;
    // The end mark first, so that the start mark keeps its line.
    bool changed = true;
    for (const auto& [line, value] : {std::pair{found.endLine, overlay_mark::kEnd}, std::pair{found.startLine, overlay_mark::kStart}}) {
        // The test skips the missing end mark of an unclosed overlay, leaving just its start mark
        // to change. It also puts the cursor on the line, which RemoveItemParagraph and
        // RewriteMark rely on, as neither seeks.
        if (changed && LineMark(line) == value) {
            // With two stored modes, and the equal one already answered above, flipping gives the
            // requested mode: request 2 on stored 0 writes 1.
            changed = request.mode == 0 ? RemoveItemParagraph() != 0 : RewriteMark(line, value, 1 - found.mode);
        }
    }
    edit.End(changed);
    Finish(found.startLine);
    return changed ? 1 : 0;
}

// The current line's mark item replaced by one of the other mode, its paragraph break kept:
// the new item goes in before the old one goes.
bool COverlayParaCursor::RewriteMark(int32_t line, int32_t value, int32_t mode) {
    CTextAccessor* text = GetTextAccessor();
    int32_t pos = GetParaStart();
    int32_t length = 0;
    if (text == nullptr || pos < 0) return false;
    // An attribute block may stand before the mark at the line's start; stepping over it makes pos
    // the place of the mark item itself.
    if (ParseItemAt(pos, length) == item_type::kAttrBlock) pos += length;
    int32_t inserted = 0;
    if (text->InsertCode32(pos, static_cast<uint16_t>(value), static_cast<uint32_t>(mode), kMarkWord, nullptr, 0,
                           inserted) == 0) {
        return false;
    }
    int32_t removed = 0;
    // The old item now stands right behind the new one.
    if (text->DeleteCode32(pos + inserted, removed) == 0) {
        static_cast<void>(text->DeleteCode32(pos, inserted));  // the text as it was
        return false;
    }
    // The line's length changed only by the difference between the two items, so that is what gets
    // noted.
    NoteInserted(pos, line, inserted - removed);
    return true;
}

}  // namespace vlk
