/*
 * Ties a context to one layout object on a page and converts points and rectangles between that
 * object's text coordinates and the page. Attach looks up the object, makes its area objects and
 * stores its inner rectangle, which the conversions use. Without an object the conversions return
 * their input unchanged. The hit tests and key lookups ask the manager directly and don't need an
 * attached object.
 */
#include "control/layout/pages/object_context.h"

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

std::unique_ptr<CALayoutObjectContext> CALayoutManager::CreateObjectContext() {
    return std::make_unique<CALayoutObjectContext>(*this);
}

CALayoutObjectContext::CALayoutObjectContext(CALayoutManager& manager) : manager_(manager) {}

CALayoutObjectContext::~CALayoutObjectContext() = default;

void CALayoutObjectContext::Attach(int32_t page, const CALayoutKey& key) {
    // The area objects of the previous attachment go first, so a failed lookup below leaves both
    // pointers null.
    Release();
    page_ = page;
    manager_.contextPage_ = page;
    paper_ = manager_.PageToPaper(page);
    object_ = manager_.FindObjectOnPage(page, key);
    if (object_ == nullptr) return;
    areaContext_ = CreateAreaContextFor(manager_, object_->GetAreaKey());
    textAccessor_ = CreateTextAccessorFor(manager_, object_->GetAreaKey());
    innerRect_ = object_->GetInnerRect();
}

// Drops only the area objects; the page, the object and the inner rectangle stay as Attach set
// them.
void CALayoutObjectContext::Release() {
    areaContext_.reset();
    textAccessor_.reset();
}

int32_t CALayoutObjectContext::PageToPaper(int32_t page) const { return manager_.PageToPaper(page); }

int32_t CALayoutObjectContext::FirstLineOfPage(int32_t page) const { return manager_.FirstLineOfPage(page); }

bool CALayoutObjectContext::IsVerticalObject() const { return object_ != nullptr && object_->IsVerticalWriting() != 0; }

CALayoutPoint CALayoutObjectContext::LocalToPage(int32_t x, int32_t y) {
    if (object_ == nullptr) return {x, y};
    // Reads the rectangle afresh and stores it; PageToLocal and LocalRectToPage use the stored
    // one.
    innerRect_ = object_->GetInnerRect();
    // In vertical writing local y runs leftwards from the right edge and local x runs down. With
    // Top 200 and Right 1100, local (50, 30) becomes page (1070, 250), and PageToLocal turns that
    // back.
    if (IsVerticalObject()) return {innerRect_.Right - y, x + innerRect_.Top};
    return {x + innerRect_.Left, y + innerRect_.Top};
}

CALayoutPoint CALayoutObjectContext::PageToLocal(int32_t x, int32_t y) const {
    if (object_ == nullptr) return {x, y};
    if (IsVerticalObject()) return {y - innerRect_.Top, innerRect_.Right - x};
    return {x - innerRect_.Left, y - innerRect_.Top};
}

CALayoutRect CALayoutObjectContext::LocalRectToPage(const CALayoutRect& rect) const {
    if (object_ == nullptr) return rect;
    const CALayoutRect& inner = innerRect_;
    if (IsVerticalObject()) {
        // The local bottom becomes the page's left edge, which keeps Left below Right after the
        // turn.
        return {inner.Right - rect.Bottom, inner.Top + rect.Left, inner.Right - rect.Top, inner.Top + rect.Right};
    }
    return {inner.Left + rect.Left, inner.Top + rect.Top, inner.Left + rect.Right, inner.Top + rect.Bottom};
}

int32_t CALayoutObjectContext::PageAtPoint(int32_t paper, CALayoutPoint point) {
    const int32_t page = manager_.FindPageOfPaperAtPoint(paper, point.X, point.Y);
    // A miss leaves the manager's current page as it was.
    if (page >= 0) manager_.currentPage_ = page;
    return page;
}

// Returns 0 with key and onBorder untouched when nothing is hit.
int CALayoutObjectContext::ObjectAtPoint(int32_t page, CALayoutPoint point, CALayoutKey& key,
                                         int32_t& onBorder) const {
    const CALayoutObject* object = manager_.TopObjectAt(page, point.X, point.Y);
    if (object == nullptr) return 0;
    key = object->GetKey();
    onBorder = 0;
    if (object->IsFrameBox() == 0) return 1;
    // The border of a frame box: a margin inside its edges, narrower for small boxes and, on a
    // layout-box frame, halved on the side where its text starts.
    const CALayoutRect rect = object->GetAbsoluteRect();
    // One side under 1500 is enough for the narrow margin: 1400 by 5000 gets 100, 1500 by 1500
    // gets 300.
    const int32_t margin = rect.Width() < 1500 || rect.Height() < 1500 ? 100 : 300;
    CALayoutRect inside{rect.Left + margin, rect.Top + margin, rect.Right - margin, rect.Bottom - margin};
    if (object->Kind() == layout_kind::kLayoutBoxFrame) {
        if (object->IsVerticalWriting() != 0) {
            inside.Top = rect.Top + margin / 2;
        } else {
            // With a margin of 300, a point 200 from the left edge counts as inside here, but as
            // border on other frame boxes.
            inside.Left = rect.Left + margin / 2;
        }
    }
    if (!inside.Holds(point.X, point.Y)) onBorder = 1;
    return 1;
}

int CALayoutObjectContext::KeyAtPoint(int32_t page, CALayoutPoint point, CALayoutKey& key) const {
    const CALayoutObject* object = manager_.TopObjectAt(page, point.X, point.Y);
    if (object == nullptr) return 0;
    key = object->GetKey();
    return 1;
}

CAAreaLayout* CALayoutObjectContext::AreaLayoutOfKey(const CALayoutKey& key) const {
    const CALayoutObject* object = manager_.FindObject(key);
    return object != nullptr ? object->GetAreaLayout() : nullptr;
}

}  // namespace vlk
