/*
 * These methods keep the tree of layout objects: who owns an object, which key names it, and where
 * its rectangle lies. Rectangles are stored relative to the parent's inner rectangle, so absolute
 * positions come from climbing the parents on each call, taking insets from the document's style
 * sheet on the way. Ownership runs down through two lists, while each object also remembers its
 * list, node and parent, which Detach uses to release it. Objects keyed as footnotes are also
 * registered with the manager, so key changes and destruction report to it.
 */
#include "control/layout/pages/layout_object.h"

#include "control/areas/area_queries.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// Figure frames are left out here: FindFrameAt never returns one, though IsFrameBox counts it.
bool IsHitFrameKind(int32_t kind) {
    return kind == layout_kind::kLayoutBoxFrame || kind == layout_kind::kEmbedFrame ||
           kind == layout_kind::kMergeFieldFrame;
}

// The insets are four distances, not corners: {10, 20, 110, 220} less {5, 6, 7, 8} gives {15, 26,
// 103, 212}. Nothing is clamped, so insets larger than the rectangle turn it inside out.
CALayoutRect ShrinkByInsets(const CALayoutRect& rect, const CALayoutRect& insets) {
    return {rect.Left + insets.Left, rect.Top + insets.Top, rect.Right - insets.Right, rect.Bottom - insets.Bottom};
}

}  // namespace

CALayoutObject::CALayoutObject(CALayoutManager& manager, int32_t kind) : manager_(manager), kind_(kind) {}

// Children first, then the attached objects.
CALayoutObject::~CALayoutObject() {
    children_.reset();
    attached_.reset();
    // The key's kind decides, not kind_, because SetKey registers by the key. The manager must
    // therefore outlive its objects.
    if (key_.Kind == layout_kind::kFootnote) manager_.ForgetFootnotePart(key_.Number, *this);
}

// ---- kind-specific operations: the base has none of the fields ----

CALayoutObject* CALayoutObject::FindByAreaId(int32_t /*id*/) { return nullptr; }
// The base searches do not descend, even when the object has children; a kind whose subtree can
// hold text boxes has to override them.
CALayoutObject* CALayoutObject::FindByLine(const CAAreaLayout* /*area*/, int32_t /*n*/) { return nullptr; }
int CALayoutObject::HoldsLine(const CAAreaLayout* /*area*/, int32_t /*n*/) { return 0; }
void CALayoutObject::SetAreaLayout(CAAreaLayout* /*area*/) {}
void CALayoutObject::SetFirstLine(int32_t /*n*/) {}
void CALayoutObject::SetLastLine(int32_t /*n*/) {}
void CALayoutObject::SetAnchorLine(int32_t /*n*/) {}
void CALayoutObject::SetAnchorValue(int32_t /*v*/) {}
void CALayoutObject::SetValue1(int32_t /*v*/) {}
void CALayoutObject::SetValue2(int32_t /*v*/) {}
void CALayoutObject::SetValue3(int32_t /*v*/) {}
void CALayoutObject::SetAreaId(int32_t /*id*/) {}
void CALayoutObject::SetColumnCount(int32_t /*c*/) {}
void CALayoutObject::SetColumnIndex(int32_t /*i*/) {}
void CALayoutObject::SetNext(CALayoutObject* /*o*/) {}
void CALayoutObject::SetPrev(CALayoutObject* /*o*/) {}
void CALayoutObject::SetNextPart(CALayoutObject* /*o*/) {}
void CALayoutObject::SetPrevPart(CALayoutObject* /*o*/) {}
void CALayoutObject::SetReference(int32_t /*first*/, int32_t /*second*/) {}
void CALayoutObject::SetCellValue(int32_t /*v*/) {}
void CALayoutObject::SetRowStart(int32_t /*v*/) {}
void CALayoutObject::SetRowEnd(int32_t /*v*/) {}
CAAreaLayout* CALayoutObject::GetAreaLayout() const { return nullptr; }
// A 0 from these getters can also be a real value, so callers must go by the kind, not by the
// number.
int32_t CALayoutObject::GetFirstLine() const { return 0; }
int32_t CALayoutObject::GetLastLine() const { return 0; }
int32_t CALayoutObject::GetAnchorLine() const { return 0; }
int32_t CALayoutObject::GetAnchorValue() const { return 0; }
CAInLineSettleMark* CALayoutObject::GetSettleMark() { return nullptr; }
int32_t CALayoutObject::GetValue1() const { return 0; }
int32_t CALayoutObject::GetValue2() const { return 0; }
int32_t CALayoutObject::GetValue3() const { return 0; }
int32_t CALayoutObject::GetColumnCount() const { return 0; }
int32_t CALayoutObject::GetColumnIndex() const { return 0; }
int32_t CALayoutObject::GetAreaId() const { return 0; }
CALayoutObject* CALayoutObject::GetChainHead() { return nullptr; }
CALayoutObject* CALayoutObject::GetChainTail() { return nullptr; }
CALayoutObject* CALayoutObject::GetLastColumnBox() { return nullptr; }
CALayoutObject* CALayoutObject::GetFirstColumnBox() { return nullptr; }
CALayoutObject* CALayoutObject::GetNextColumnBox() { return nullptr; }
CALayoutObject* CALayoutObject::GetPrevColumnBox() { return nullptr; }
CALayoutObject* CALayoutObject::GetPrevBox() { return nullptr; }
CALayoutObject* CALayoutObject::GetNextBox() { return nullptr; }
CALayoutObject* CALayoutObject::GetPrev() const { return nullptr; }
CALayoutObject* CALayoutObject::GetNext() const { return nullptr; }
int32_t CALayoutObject::GetCellValue() const { return 0; }
const int32_t* CALayoutObject::GetReferenceAddress() const { return nullptr; }
void CALayoutObject::GetReference(int32_t& first, int32_t& second) const {
    first = 0;
    second = 0;
}
CALayoutObject* CALayoutObject::Unlink() { return nullptr; }
CALayoutObject* CALayoutObject::DeleteNext() { return nullptr; }
CALayoutObject* CALayoutObject::DeletePrev() { return nullptr; }
void CALayoutObject::SetRootRect(const CALayoutRect& /*rect*/) {}
int32_t CALayoutObject::GetRowStart() const { return 0; }
int32_t CALayoutObject::GetRowEnd() const { return 0; }

// ---- identity and rectangles ----

int CALayoutObject::GetDescriptor(CALayoutKey& out) const {
    out = key_;
    return 1;
}

int CALayoutObject::CopyAreaKey(CAAreaKey& out) const {
    out = areaKey_;
    return 1;
}

// Footnote registration follows the key: changing number 3 to 5 notes 5 and then forgets 3, while
// setting the same number again calls neither.
void CALayoutObject::SetKey(const CALayoutKey& key, int32_t extra1, int32_t extra2, int32_t extra3) {
    const bool wasFootnote = key_.Kind == layout_kind::kFootnote;
    const bool isFootnote = key.Kind == layout_kind::kFootnote;
    // Noted before forgotten: a failed note leaves the object keyed and known as before.
    if (isFootnote && (!wasFootnote || key.Number != key_.Number)) manager_.NoteFootnotePart(key.Number, *this);
    // Needs the old number, so it must run before key_ is overwritten.
    if (wasFootnote && (!isFootnote || key.Number != key_.Number)) manager_.ForgetFootnotePart(key_.Number, *this);
    key_ = key;
    key_.Extra1 = extra1;
    key_.Extra2 = extra2;
    key_.Extra3 = extra3;
}

CALayoutRect CALayoutObject::GetSize() const { return {0, 0, rect_.Width(), rect_.Height()}; }

// For {10, 10, 20, 30} this gives {0, 0, 11, 21}, where GetSize gives {0, 0, 10, 20}.
CALayoutRect CALayoutObject::GetExtent() const { return {0, 0, rect_.Width() + 1, rect_.Height() + 1}; }

// The parent's inner rectangle is itself absolute, so the call recurses up to the top object. With
// a top object at (100, 50) and insets of 10 and 5, a child at (20, 30) lands at (130, 85).
CALayoutRect CALayoutObject::GetAbsoluteRect() const {
    CALayoutRect absolute = rect_;
    if (parent_ != nullptr) {
        const CALayoutRect origin = parent_->GetInnerRect();
        absolute.Offset(origin.Left, origin.Top);
    }
    return absolute;
}

CALayoutRect CALayoutObject::GetInnerRect() const { return ShrinkByInsets(GetAbsoluteRect(), AreaInsets()); }

CALayoutRect CALayoutObject::GetLocalInnerRect() const { return ShrinkByInsets(rect_, AreaInsets()); }

// Without a document or style sheet the insets are zero, and the inner rectangle equals the outer
// one.
CALayoutRect CALayoutObject::AreaInsets() const {
    if (!areaKey_.HasInsets()) return {};
    const ITextDocument* document = manager_.GetTextDocument();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (sheet == nullptr) return {};
    const PageMargins m = GetAreaMargins(*sheet, manager_.GetFrameTable(), areaKey_.ToDescriptor());
    return {m.Left, m.Top, m.Right, m.Bottom};
}

// ---- flags ----

int CALayoutObject::IsFrameBox() const {
    return IsHitFrameKind(kind_) || kind_ == layout_kind::kFigureFrame ? 1 : 0;
}

int CALayoutObject::IsVerticalWriting() const {
    if (GetAreaLayout() == nullptr) return 0;
    const ITextDocument* document = manager_.GetTextDocument();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (sheet == nullptr) return 0;
    return IsAreaVertical(*sheet, manager_.GetFrameTable(), areaKey_.ToDescriptor()) != 0 ? 1 : 0;
}

// The check climbs through frame boxes and stops with 1 at the first ancestor of another kind.
int CALayoutObject::FitsInParent() const {
    if (kind_ == layout_kind::kHeaderFooter && key_.Number == 0) return 0;
    if (IsFrameBox() == 0) return 1;
    // The inner rectangle is tested, so the inset border itself may reach beyond the room.
    const CALayoutRect inner = GetInnerRect();
    CALayoutRect room;
    if (parent_ != nullptr) {
        room = parent_->GetInnerRect();
    } else {
        const ITextDocument* document = manager_.GetTextDocument();
        const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
        if (sheet == nullptr) return 0;
        // A frame without a parent is measured against the paper of its own area's page style,
        // with the origin at the paper's corner.
        const PagePaper paper = GetPageStylePaper(*sheet, areaKey_.ToDescriptor());
        room = {0, 0, paper.Size.Width, paper.Size.Height};
    }
    // Two opposite corners suffice for a rectangle; {0, 0, 100, 50} tests (0, 0) and (99, 49).
    if (!room.Holds(inner.Left, inner.Top) || !room.Holds(inner.Right - 1, inner.Bottom - 1)) return 0;
    return parent_ != nullptr ? parent_->FitsInParent() : 1;
}

// ---- the tree ----

CALayoutObjectList& CALayoutObject::GetChildren() {
    // Once made, the list must stay at its address, because the objects in it keep a pointer to
    // it.
    if (children_ == nullptr) children_ = std::make_unique<CALayoutObjectList>();
    return *children_;
}

CALayoutObjectList& CALayoutObject::GetAttached() {
    if (attached_ == nullptr) attached_ = std::make_unique<CALayoutObjectList>();
    return *attached_;
}

namespace {

CALayoutObject& AppendToObjectList(CALayoutObjectList& list, std::unique_ptr<CALayoutObject> object,
                                   CALayoutObject* parent) {
    // List iterators stay valid while other entries come and go, so the object can keep this one
    // for Detach.
    const auto node = list.insert(list.end(), std::move(object));
    (*node)->SetOwner(&list, node, parent);
    return **node;
}

}  // namespace

CALayoutObject& CALayoutObject::AddChild(std::unique_ptr<CALayoutObject> child) {
    return AppendToObjectList(GetChildren(), std::move(child), this);
}

CALayoutObject& CALayoutObject::AddAttached(std::unique_ptr<CALayoutObject> child) {
    return AppendToObjectList(GetAttached(), std::move(child), this);
}

// Only records the place: the object must already sit at that node, since Detach moves it out
// through it.
void CALayoutObject::SetOwner(CALayoutObjectList* list, CALayoutObjectList::iterator node, CALayoutObject* parent) {
    ownerList_ = list;
    ownerNode_ = node;
    parent_ = parent;
}

std::unique_ptr<CALayoutObject> CALayoutObject::Detach() {
    if (ownerList_ == nullptr) return nullptr;
    // Moved out before the erase, which would otherwise delete the object in the middle of its own
    // method. Chain links are not touched here.
    std::unique_ptr<CALayoutObject> self = std::move(*ownerNode_);
    ownerList_->erase(ownerNode_);
    ownerList_ = nullptr;
    ownerNode_ = {};
    parent_ = nullptr;
    return self;
}

// Only direct entries move; deeper objects follow because their rectangles are relative to their
// parents.
void CALayoutObject::OffsetContents(int32_t dx, int32_t dy) {
    for (CALayoutObjectList* list : {children_.get(), attached_.get()}) {
        if (list == nullptr) continue;
        for (std::unique_ptr<CALayoutObject>& object : *list) object->Offset(dx, dy);
    }
}

CALayoutObject* CALayoutObject::FindByKindAndNumber(int32_t kind, int32_t number) {
    if (kind_ == kind && key_.Number == number) return this;
    return FindInLists([&](CALayoutObject& o) { return o.FindByKindAndNumber(kind, number); });
}

CALayoutObject* CALayoutObject::FindByKey(const CALayoutKey& key) {
    if (key_ == key) return this;
    return FindInLists([&](CALayoutObject& o) { return o.FindByKey(key); });
}

CALayoutObject* CALayoutObject::FindByKind(int32_t kind) {
    if (kind_ == kind) return this;
    return FindInLists([&](CALayoutObject& o) { return o.FindByKind(kind); });
}

CALayoutObject* CALayoutObject::FindFrameAt(int32_t x, int32_t y) {
    // Descendants are asked first, whether or not this box holds the point, so a child reaching
    // outside its parent can still be hit.
    if (CALayoutObject* deeper = FindInLists([&](CALayoutObject& o) { return o.FindFrameAt(x, y); })) return deeper;
    const bool hit =
        IsHitFrameKind(kind_) && GetAbsoluteRect().Holds(x, y) && manager_.HitsFrameShape(*this, x, y) != 0;
    return hit ? this : nullptr;
}

// ---- logical coordinates ----

bool CALayoutObject::LogicalVertical() const {
    if (kind_ == layout_kind::kBody) return IsVerticalWriting() != 0;
    if (kind_ == layout_kind::kColumnSeparator) return GetValue2() == 0;
    return parent_ != nullptr && parent_->IsVerticalWriting() != 0;
}

int32_t CALayoutObject::ParentWidth() const { return parent_ != nullptr ? parent_->rect_.Width() : 0; }

// In vertical writing, block distances count from the parent's right edge leftwards: with parent
// width 500, {300, 20, 400, 220} starts at 100 and ends at 200.
int32_t CALayoutObject::GetBlockStart() const { return LogicalVertical() ? ParentWidth() - rect_.Right : rect_.Top; }

int32_t CALayoutObject::GetBlockEnd() const { return LogicalVertical() ? ParentWidth() - rect_.Left : rect_.Bottom; }

int32_t CALayoutObject::GetInlineStart() const { return LogicalVertical() ? rect_.Top : rect_.Left; }

// Both edges count, so left 300 and right 400 give 101, one more than block end less block start.
int32_t CALayoutObject::GetBlockExtent() const {
    return LogicalVertical() ? rect_.Width() + 1 : rect_.Height() + 1;
}

int CALayoutObject::GetLogicalRect(CALayoutRect& out) const {
    if (!LogicalVertical()) {
        out = rect_;
        return 0;
    }
    const int32_t w = ParentWidth();
    // With parent width 500, {300, 20, 400, 220} becomes {20, 100, 220, 200}.
    out = {rect_.Top, w - rect_.Right, rect_.Bottom, w - rect_.Left};
    return 1;
}

// Inverse of GetBlockEnd; the start edge stays put. With parent width 500, an end of 250 sets Left
// to 250. A value before the start is not rejected and inverts the rectangle.
void CALayoutObject::SetBlockEnd(int32_t v) {
    if (LogicalVertical()) {
        rect_.Left = ParentWidth() - v;
    } else {
        rect_.Bottom = v;
    }
}

}  // namespace vlk
