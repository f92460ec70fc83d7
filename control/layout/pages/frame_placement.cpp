// Placing frame boxes: into their anchor box or onto their page, their rectangle, and what the
// frame table and the panes are told of it.

#include "control/areas/text_area_context.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/footnote_page_hook.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

FrameRect ToFrameRect(const CALayoutRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// Whether `inner` is the box or stands somewhere inside it.
bool IsBoxOrInside(const CALayoutObject* inner, const CALayoutObject& box) {
    // Climbs the parent links from `inner` up to the top box, so the cost is the nesting depth. A
    // null `inner`, as for a place with no parent box, gives false.
    for (; inner != nullptr; inner = inner->GetParent()) {
        if (inner == &box) return true;
    }
    return false;
}

}  // namespace

// A negative paper number or a missing redraw target makes this a no-op, so callers pass on what
// PageToPaper gives without testing it.
void CALayoutManager::InvalidatePaperRect(int32_t paper, const CALayoutRect& rect) {
    if (paperRedraw_ != nullptr && paper >= 0) paperRedraw_->RedrawPaperRect(paper, rect);
}

// Takes the page and rectangle as they are at the call. A caller that moves a box therefore calls
// this before the change for the old place and after it for the new one.
void CALayoutManager::InvalidateObjectOnItsPage(const CALayoutObject& box) {
    const int32_t page = GetPageOfObject(&box);
    if (page >= 0) InvalidatePaperRect(PageToPaper(page), box.GetAbsoluteRect());
}

// Expects `rect` in absolute coordinates, so the box's rectangle must be set before its absolute
// one is read for this call. Without an anchor the kind falls back to the body, and the anchor
// frame is -1 unless the anchor is itself a frame box.
void CALayoutManager::ReportFrameRect(const CALayoutKey& key, const CALayoutObject* anchor, int32_t page,
                                      const CALayoutRect& rect) {
    if (footnotePageHook_ != nullptr) footnotePageHook_->FramePlaced(key.Number);
    if (frameTable_ == nullptr) return;
    const int32_t kind = anchor != nullptr && anchor->Kind() != layout_kind::kBody ? anchor->Kind() : layout_kind::kBody;
    const int32_t anchorFrame = anchor != nullptr && anchor->IsFrameBox() != 0 ? anchor->GetKey().Number : -1;
    const FrameRect anchorRect = anchor != nullptr ? ToFrameRect(anchor->GetAbsoluteRect()) : FrameRect{};
    frameTable_->SetPlacedRect(key.Number, page, kind, anchorFrame, anchorRect, ToFrameRect(rect));
}

// Works out the rectangle without changing the box. The result is relative to the box's present
// parent, so the box must already hang where it is to stand. Page frames and frames without an
// anchor are measured against the page style's rectangles, the others against the anchor's inner
// and outer rectangles.
CALayoutRect CALayoutManager::ComputeFrameRect(const CALayoutObject& box, CALayoutObject* anchor, int32_t page,
                                               int32_t x, int32_t y, bool& vertical) {
    const CFramePlacementSettings settings = FrameSettings(box.GetKey().Number);
    CALayoutRect body;
    CALayoutRect pageRect;
    vertical = false;
    if (settings.Type == 2 || anchor == nullptr) {
        CTextAreaContext* context = GetPageStyle(page);
        if (context != nullptr) {
            (void)GetBodyRect(page, context, body);
            (void)GetPageRect(page, context, pageRect);
            vertical = context->IsVertical() != 0;
        }
    } else {
        body = anchor->GetInnerRect();
        pageRect = anchor->GetAbsoluteRect();
        vertical = anchor->IsVerticalWriting() != 0;
    }
    CALayoutRect rect = CFrameGeometry::Compute(pageRect, body, x, y, settings, vertical);
    // The rectangle of a box is kept in its parent's inner coordinates.
    if (const CALayoutObject* parent = box.GetParent()) {
        const CALayoutRect origin = parent->GetInnerRect();
        // With a parent whose inner corner is at 100, 200, an absolute left and top of 110 and 235
        // are kept as 10 and 35.
        rect.Offset(-origin.Left, -origin.Top);
    }
    return rect;
}

// Computes, stores and reports the rectangle in that order. The box must be in its final list
// before this runs, since the coordinates depend on its parent.
void CALayoutManager::PlaceFrameRect(CALayoutObject& box, CALayoutObject* anchor, int32_t page, int32_t x, int32_t y) {
    const int32_t frame = box.GetKey().Number;
    bool vertical = false;
    const CALayoutRect rect = ComputeFrameRect(box, anchor, page, x, y, vertical);
    if (frameTable_ != nullptr) {
        frameTable_->SetFrameVertical(frame, vertical ? 1 : 0);
        const int32_t was = frameTable_->GetPlacedPage(frame);
        const CALayoutRect old = box.GetAbsoluteRect();
        // The old place has to be redrawn before SetRect, after which the box no longer knows it.
        // The page comes from the frame table because the box may already have been moved to
        // another page's list; -1 there means no earlier place, and an empty rectangle needs no
        // redraw.
        if (was != -1 && old.Width() > 0 && old.Height() > 0) InvalidatePaperRect(PageToPaper(was), old);
    }
    box.SetRect(rect);
    const CALayoutRect absolute = box.GetAbsoluteRect();
    InvalidatePaperRect(PageToPaper(page), absolute);
    ReportFrameRect(box.GetKey(), anchor, page, absolute);
}

// Overwrites the position across the lines and keeps the size, so for an in-line frame the
// alignment and offset on that axis have no effect. The position along the line stays as computed.
void CALayoutManager::FollowAnchorLineTop(CALayoutRect& rect, const CALayoutObject& anchor, const CALayoutLine& line) {
    if (anchor.IsVerticalWriting() != 0) {
        const int32_t width = rect.Width();
        // In vertical writing lines advance from the right edge: with an anchor width of 500, a
        // line at 40 and a frame width of 100, right is 461 and left 361.
        rect.Right = anchor.GetRect().Width() + 1 - line.Y;
        rect.Left = rect.Right - width;
    } else {
        const int32_t height = rect.Height();
        rect.Top = line.Y;
        rect.Bottom = rect.Top + height;
    }
}

// Finds the place of an in-line frame again from the anchor line and value that PlaceTextFrame
// stored in the box, without running the line flow. Any missing piece leaves the box where it is.
void CALayoutManager::SettleInLineFrame(CALayoutObject& box) {
    CALayoutObject* anchor = box.GetParent();
    CAAreaLayout* area = anchor != nullptr ? anchor->GetAreaLayout() : nullptr;
    const int32_t n = box.GetAnchorLine();
    const int32_t position = box.GetAnchorValue();
    // While papers are added the flow places the frames of the lines it builds itself, and the
    // items of the line it builds must not be replaced.
    if (paginating_ != 0 || area == nullptr || n < 0 || position < 0 || FrameType(box.GetKey().Number) != 0) return;
    CALineTable& table = area->Table();
    CTextFieldAccess* fields = table.FieldAccess();
    const CALayoutLine* line = area->GetLine(n);
    if (fields == nullptr || line == nullptr) return;
    // Settled already from this line as it stands: the place is known without loading it.
    CAInLineSettleMark* mark = box.GetSettleMark();
    // The mark holds all that the result depends on, the line build count included. It also holds
    // the box's rectangle, so a box moved or resized by another method no longer matches and is
    // settled again.
    if (mark != nullptr && *mark == CAInLineSettleMark{anchor, n, position, line->Y, table.LineBuildCount(), box.GetRect(), true}) {
        return;
    }
    // The lookup below reads the line's items from the table, so the line must be loaded first; on
    // failure the box keeps its rectangle and no mark is written.
    if (table.LoadLine(n, 1, 0) != 1 || table.ItemArray == nullptr) return;
    // The frame stands at the item after its anchor field, at the line's start without one.
    const int32_t itemPos = fields->SkipFieldAndParams(position);
    int32_t x = 0;
    int32_t top = 0;
    if (itemPos > position) (void)FindItemPlacement(*table.ItemArray, itemPos, 0, x, top);
    const int32_t page = GetPageOfObject(&box);
    bool vertical = false;
    CALayoutRect rect = ComputeFrameRect(box, anchor, page, x, top, vertical);
    // This replaces the part of the rectangle that came from `top`, so only `x` of the item's
    // placement shows in the result.
    FollowAnchorLineTop(rect, *anchor, *line);
    // Written before the comparison below, so that a box which is already in the right place also
    // skips the line load next time.
    if (mark != nullptr) *mark = CAInLineSettleMark{anchor, n, position, line->Y, table.LineBuildCount(), rect, true};
    if (rect == box.GetRect()) return;
    InvalidateObjectOnItsPage(box);
    box.SetRect(rect);
    InvalidateObjectOnItsPage(box);
    ReportFrameRect(box.GetKey(), anchor, page, box.GetAbsoluteRect());
}

// Takes the box of the frame, or makes one, hangs it in its list, sets its rectangle and then lays
// out its text chain. Returns 0 when the frame has no kind, no box can be had, or the box does not
// fit below its anchor line; the order of the steps matters, since each reads what the one before
// has set.
int CALayoutManager::PlaceTextFrame(int32_t frame, CALayoutObject* anchor, int32_t page, int32_t line, int32_t x,
                                    int32_t y, int32_t position) {
    const CALayoutKey key = MakeFrameKey(frame);
    if (key.Kind == 0) return 0;
    const int32_t type = FrameType(frame);
    CALayoutObject* root = FrameRootOf(anchor);
    const bool inHeader = root != nullptr && root->Kind() == layout_kind::kHeaderFooter;
    CALayoutObject* shared = nullptr;
    CALayoutObject* box = nullptr;
    if (inHeader) {
        // A frame of a header or footer repeats on every page: each page has its own box.
        box = FindObjectOnPage(page, key);
        InvalidateObjectOnItsPage(*root);
        shared = FindObject(key);
    } else {
        box = FindFrameObjectAnywhere(key);
    }
    bool samePlace = false;
    // Whether a page frame stood on the page as it stands now: in the page's list, where it
    // goes again.
    bool stoodOnPage = false;
    CALayoutRect stoodAt;
    if (box == nullptr) {
        box = CreateFrameObject(key, anchor, page);
        if (box == nullptr) return 0;
        // All boxes of the frame share one text, so a new box takes over the area of the one found
        // by key. Its own area is deleted only after the box has let go of it.
        if (inHeader && shared != nullptr && shared->GetAreaLayout() != box->GetAreaLayout()) {
            CAAreaLayout* own = box->GetAreaLayout();
            box->SetAreaLayout(shared->GetAreaLayout());
            (void)DeleteFrameArea(own);
        }
    } else {
        CALayoutObject* parent = nullptr;
        CALayoutObjectList* list = FrameListFor(frame, anchor, page, parent);
        // A box that hung in itself would leave the pages and never be reached again.
        if (list == nullptr || IsBoxOrInside(parent, *box)) return 0;
        // These three describe the old place and must be read before the box is detached and
        // inserted again.
        samePlace = anchor != nullptr && box->GetParent() == anchor;
        stoodOnPage = type == 2 && box->GetOwnerList() == list;
        stoodAt = box->GetAbsoluteRect();
        // The list gives up ownership here and InsertFrameByOrder takes it, so `box` must be set
        // again from what the insertion returns.
        std::unique_ptr<CALayoutObject> taken = box->Detach();
        if (taken == nullptr) return 0;
        box = InsertFrameByOrder(std::move(taken), *list, parent);
    }
    box->SetNeedsPlacement(0);
    // RelinkFrameChain parks a box that still counts as a frame root, so the mark has to be gone
    // before the chain is laid out below.
    box->SetFrameRoot(0);
    const int32_t style = GetPageStyleNumber(page);
    box->SetAreaKey(CAAreaKey{ShowsFrameText(key.Kind) ? CAAreaKey::kLayoutBox : CAAreaKey::kNone, frame, style, 0});
    // Kept in the parent's coordinates, which is why the comparison further down also asks for
    // `samePlace`: under another parent the numbers would not compare.
    const CALayoutRect before = box->GetRect();
    PlaceFrameRect(*box, anchor, page, x, y);
    if (type == 0 && anchor != nullptr && anchor->GetAreaLayout() != nullptr) {
        // An in-line frame follows the top of its line.
        if (const CALayoutLine* anchorLine = anchor->GetAreaLayout()->GetLine(line)) {
            CALayoutRect rect = box->GetRect();
            FollowAnchorLineTop(rect, *anchor, *anchorLine);
            box->SetRect(rect);
        }
    }
    // The first line shown in the anchor is exempt, so a frame taller than the body is still
    // placed there instead of being refused on page after page.
    if (type == 1 && anchor != nullptr && anchor->Kind() == layout_kind::kBody && line > anchor->GetFirstLine() &&
        (frameTable_ == nullptr || frameTable_->IsFigureFrame(frame) == 0)) {
        // A frame below its anchor line must fit in the body, else the line goes to the next page.
        CALayoutRect bodyRect;
        const CALayoutObject* pageRoot = GetPageRoot(page);
        CTextAreaContext* context = GetPageStyle(page);
        if (pageRoot != nullptr) {
            bodyRect = pageRoot->GetAbsoluteRect();
        } else if (context == nullptr || !GetBodyRect(page, context, bodyRect)) {
            // With no body rectangle to be had, the box is measured against itself, and the test
            // below then passes.
            bodyRect = box->GetAbsoluteRect();
        }
        const bool vertical = context != nullptr && context->IsVertical() != 0;
        const CALayoutRect placed = box->GetAbsoluteRect();
        // Vertical lines advance leftwards, so there the overflow is at the left edge. In
        // horizontal writing a frame with top 900 and height 150 ends at 1050 and is refused by a
        // body that ends at 1000.
        if (vertical ? placed.Left < bodyRect.Left : placed.Bottom > bodyRect.Bottom) {
            (void)ParkFrameObject(*box);
            return 0;
        }
    }
    // SettleInLineFrame and RefreshFrame read the line back later to find the frame's place
    // without the flow.
    box->SetAnchorLine(line);
    box->SetAnchorValue(position);
    box->SetNeedsPlacement(0);
    if (ShowsFrameText(key.Kind)) {
        (void)RelinkFrameChain(*box, 1);
        // The root's number serves as a shift count below, hence the range check.
        if (inHeader && root->GetKey().Number >= 0 && root->GetKey().Number < kHeaderFooterAreas) {
            // The boxes of that header or footer area are built again on every page.
            for (int32_t p = 0; p <= pageCount_; ++p) {
                // For area number 2 this clears the bit of value 4, so a mask of 7 becomes 3.
                if (CALayoutPage* record = GetPage(p)) record->ElementMask &= ~(1u << root->GetKey().Number);
            }
        }
    }
    // Only a box that already hung in this anchor and now has another rectangle asks for a
    // restart; a new box or one from another parent does not.
    if (type == 1 && samePlace && box->GetRect() != before) restartRequest_ = 1;
    // A page frame that comes back to the same list with the same rectangle changes nothing for
    // the page. Without this test each placing would flag the page again.
    if (type == 2 && anchor != nullptr && anchor->Kind() == layout_kind::kBody &&
        (!stoodOnPage || box->GetAbsoluteRect() != stoodAt)) {
        FlagPageBeforePageFrame(page, line);
    }
    return 1;
}

void CALayoutManager::FlagPageBeforePageFrame(int32_t page, int32_t line) {
    const CALayoutPage* record = GetPage(page);
    if (mainArea_ == nullptr || record == nullptr || record->FirstLine < 0 || record->FirstLine >= line) return;
    FlagLineForRelayout(*mainArea_, record->FirstLine);
}

// Applies the frame's present settings to a box that keeps its page, parent and anchor line.
// Returns 0 when the frame has no box.
int CALayoutManager::RefreshFrame(int32_t frame) {
    CALayoutObject* box = FindFrameObject(frame);
    if (box == nullptr) return 0;
    InvalidateObjectOnItsPage(*box);
    const int32_t page = GetPageOfObject(box);
    CALayoutObject* anchor = box->GetParent();
    const int32_t type = FrameType(frame);
    if (type == 0 && anchor != nullptr) {
        // An in-line frame stands where its line put it: only its size changes.
        const FrameBoxSize size = FrameSize(frame);
        const CALayoutRect rect = box->GetRect();
        // The upper left corner stays: a box at 40, 60 with a new size of 200 by 100 ends at 240,
        // 160.
        box->SetRect({rect.Left, rect.Top, rect.Left + size.Width, rect.Top + size.Height});
        InvalidateObjectOnItsPage(*box);
        ReportFrameRect(box->GetKey(), anchor, page, box->GetAbsoluteRect());
        return 1;
    }
    // Stays 0 for page frames and when the anchor line cannot be found, so only the frame's own
    // offset counts then.
    int32_t y = 0;
    if (type == 1 && anchor != nullptr && anchor->GetAreaLayout() != nullptr) {
        if (const CALayoutLine* line = anchor->GetAreaLayout()->GetLine(box->GetAnchorLine())) y = line->Y;
    }
    // A page frame passes no anchor, so it is measured against the page and reported as standing
    // in the body.
    PlaceFrameRect(*box, type == 2 ? nullptr : anchor, page, 0, y);
    return 1;
}

// Stops at the first frame without a box and returns 0; the frames before it stay refreshed. A
// count of 0 succeeds, even with a null array.
int CALayoutManager::ReplaceFrames(const int32_t* frames, int32_t count) {
    if (count < 0 || (frames == nullptr && count > 0)) return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (RefreshFrame(frames[i]) == 0) return 0;
    }
    return 1;
}

// Sets the place directly from `x` and `y`, leaving the frame's alignments and offsets out of
// account. Only a box on the current page is found.
int CALayoutManager::SetFrameBoxPosition(int32_t frame, int32_t x, int32_t y) {
    CALayoutObject* box = FindObjectOnPage(currentPage_, MakeFrameKey(frame));
    if (box == nullptr) return 0;
    const int32_t page = GetPageOfObject(box);
    const FrameBoxSize size = FrameSize(frame);
    bool vertical = false;
    // The width that vertical writing measures `y` back from; horizontal writing does not use it.
    int32_t room = 0;
    if (FrameType(frame) == 2 || box->GetParent() == nullptr) {
        CTextAreaContext* context = GetPageStyle(page);
        CALayoutRect body;
        if (context != nullptr && GetBodyRect(page, context, body)) {
            vertical = context->IsVertical() != 0;
            room = body.Width();
        }
    } else {
        vertical = box->GetParent()->IsVerticalWriting() != 0;
        room = box->GetParent()->GetInnerRect().Width();
    }
    CALayoutRect rect;
    if (vertical) {
        // With a room of 500, a size of 100 by 200, `x` 30 and `y` 40, the rectangle is 360, 30,
        // 460, 230.
        rect = {room - size.Width - y, x, room - y, x + size.Height};
    } else {
        rect = {x, y, x + size.Width, y + size.Height};
    }
    box->SetRect(rect);
    ReportFrameRect(box->GetKey(), box->GetParent(), page, box->GetAbsoluteRect());
    return 1;
}

}  // namespace vlk
