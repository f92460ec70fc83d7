// The caret sent to the page and box under a point of a paper.

#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

constexpr int32_t kErrorNoBox = 102;
constexpr int32_t kErrorBadPage = 104;

}  // namespace

int32_t CEditCaret::PageAtPoint(const CALayoutPoint& point, int32_t paper) {
    CTextAccess& access = GetCursor().GetTextAccess();
    const int32_t page = vlk::PageAtPoint(access, paper, point.X, point.Y);
    if (page >= 0 || (state_ & caret_state::kPagesByPaper) == 0) return page;
    return access.GetLayoutManager().PaperToPage(paper);
}

int32_t CEditCaret::FindPageKeyAtOffset(const CALayoutPoint& point, int32_t page, CALayoutKey& key,
                                        int32_t& keyPage) {
    CParaCursor& cursor = GetCursor();
    CTextAccess& access = cursor.GetTextAccess();
    const int32_t first = page >= 0 ? access.GetPageFirstPara(page) : -1;
    bool found = false;
    if (first >= 0 && cursor.SelectText(CTextPos::kBodyText) != 0) {
        // The page's lines are laid out as the walk reaches them.
        CParaTable& table = cursor.GetTable();
        for (int32_t line = first; !found && table.EnsurePara(line) != 0; ++line) {
            if (cursor.SeekPara(line) != line || cursor.GetCurParaPage() != page) break;
            const CALayoutKey lineKey = cursor.GetCurParaLayoutKey();
            if (lineKey.Kind == CTextAccess::kNoBox) break;
            const CALayoutPoint local = access.PageToLocal(page, lineKey, point.X, point.Y, false);
            if (cursor.GetParaSpanValue() > local.Y) {
                key = lineKey;
                keyPage = page;
                found = true;
            }
        }
    }
    // The caret's cursor goes back to the caret's text and line.
    static_cast<void>(cursor.SelectText(position_.TextId));
    static_cast<void>(cursor.SeekPara(position_.Line));
    if (!found) SetError(kErrorNoBox);
    return found ? 1 : 0;
}

int32_t CEditCaret::GoToPointPage(const CALayoutPoint& point, int32_t paper) {
    int32_t page = position_.Page;
    if (paper < 0) {
        SetError(kErrorBadPage);
    } else {
        page = PageAtPoint(point, paper);
        if (page < 0) {
            SetError(kErrorBadPage);
            return 0;
        }
    }
    CTextAccess& access = GetCursor().GetTextAccess();
    CALayoutKey key;
    if (kind_ == caret_kind::kNone) {
        // The text box under the point, taken by its enclosing text class; while the frame unit
        // is at work the caret goes to the page alone.
        CALayoutKey hit;
        if (BoxKeyAtPoint(access, page, point.X, point.Y, hit) != 0) {
            static_cast<void>(access.FindBoxClass(hit, page, key));
        }
        const IEditControllerSite& controller = root_.ControllerSite();
        if (controller.IsFrameOperationRunning() || controller.FrameStage() != 0) key = CALayoutKey{};
    } else if ((state_ & caret_state::kPagesByPaper) == 0) {
        if (BoxKeyAtPoint(access, page, point.X, point.Y, key) == 0) {
            SetError(kErrorNoBox);
            return 0;
        }
    } else if (FindPageKeyAtOffset(point, page, key, page) == 0) {
        return 0;
    }
    return GoToPage(key, page) != 0 ? 1 : 0;
}

}  // namespace vlk
