#pragma once
// The layout objects: everything that takes room on a page. The objects of a page form a tree:
// the page's three lists hold the top objects and every object owns two child lists, its
// children (columns and separators of a page root, the boxes of a frame) and the objects
// attached to it (frame and ruled-line boxes). A text box names the area layout whose lines it
// shows and the first and last of those lines; body columns and separators of a page form one
// chain, footnote boxes another from page to page.
//
// The kinds are the classes of layout_object_kinds.h, made by CALayoutManager::CreateObject.
// Getters of fields that a kind lacks answer 0 or null and setters do nothing. An object owns
// its child lists and the objects in them; its destructor never takes it out of the list that
// holds it: whoever deletes an object removes it from that list (Detach) first.

#include <cstdint>
#include <list>
#include <memory>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;

using CALayoutObjectList = std::list<std::unique_ptr<CALayoutObject>>;

// What an anchored box's place was last settled from: its anchor box and line, the line's y and
// the line table's build count then, and the rectangle it was given. While all stay the same
// the place stands and nothing is read again.
struct CAInLineSettleMark {
    const CALayoutObject* Anchor = nullptr;
    int32_t Line = -1;
    int32_t AnchorValue = -1;
    int32_t LineY = 0;
    uint32_t LineBuilds = 0;
    CALayoutRect Rect;
    bool Valid = false;
    friend bool operator==(const CAInLineSettleMark&, const CAInLineSettleMark&) = default;
};

class CALayoutObject {
public:
    CALayoutObject(CALayoutManager& manager, int32_t kind);
    virtual ~CALayoutObject();
    CALayoutObject(const CALayoutObject&) = delete;
    CALayoutObject& operator=(const CALayoutObject&) = delete;

    // ---- searches of the subtree: the object, then children, then attached, depth first ----
    // A text box whose area identifier is id.
    virtual CALayoutObject* FindByAreaId(int32_t id);
    // A text box of the area that shows line n (-2: any line of the area; -1: any text box).
    virtual CALayoutObject* FindByLine(const CAAreaLayout* area, int32_t n);
    // 1 when a text box of the area in the subtree holds line n.
    virtual int HoldsLine(const CAAreaLayout* area, int32_t n);

    // ---- kind-specific fields ----
    // Text kinds: stores the area and looks up the identifier of its text store (-1 none).
    virtual void SetAreaLayout(CAAreaLayout* area);
    virtual void SetFirstLine(int32_t n);
    virtual void SetLastLine(int32_t n);
    virtual void SetAnchorLine(int32_t n);
    virtual void SetAnchorValue(int32_t v);
    virtual void SetValue1(int32_t v);
    virtual void SetValue2(int32_t v);
    virtual void SetValue3(int32_t v);
    virtual void SetAreaId(int32_t id);
    virtual void SetColumnCount(int32_t c);
    virtual void SetColumnIndex(int32_t i);
    virtual void SetNext(CALayoutObject* o);
    virtual void SetPrev(CALayoutObject* o);
    virtual void SetNextPart(CALayoutObject* o);
    virtual void SetPrevPart(CALayoutObject* o);
    virtual void SetReference(int32_t first, int32_t second);
    virtual void SetCellValue(int32_t v);
    virtual void SetRowStart(int32_t v);
    virtual void SetRowEnd(int32_t v);
    virtual CAAreaLayout* GetAreaLayout() const;
    virtual int32_t GetFirstLine() const;
    virtual int32_t GetLastLine() const;
    virtual int32_t GetAnchorLine() const;
    virtual int32_t GetAnchorValue() const;
    // Anchored kinds: where the box's in-line place was last settled; null for other kinds.
    virtual CAInLineSettleMark* GetSettleMark();
    virtual int32_t GetValue1() const;
    virtual int32_t GetValue2() const;
    virtual int32_t GetValue3() const;
    virtual int32_t GetColumnCount() const;
    virtual int32_t GetColumnIndex() const;
    virtual int32_t GetAreaId() const;

    // ---- chains (body columns and separators; footnote parts for GetPrev/GetNext) ----
    virtual CALayoutObject* GetChainHead();
    virtual CALayoutObject* GetChainTail();
    // The last column of this object's column set.
    virtual CALayoutObject* GetLastColumnBox();
    // The first column of this object's column set.
    virtual CALayoutObject* GetFirstColumnBox();
    virtual CALayoutObject* GetNextColumnBox();
    virtual CALayoutObject* GetPrevColumnBox();
    // The neighbouring object that is not a separator.
    virtual CALayoutObject* GetPrevBox();
    virtual CALayoutObject* GetNextBox();
    virtual CALayoutObject* GetPrev() const;
    virtual CALayoutObject* GetNext() const;
    virtual int32_t GetCellValue() const;
    virtual const int32_t* GetReferenceAddress() const;
    virtual void GetReference(int32_t& first, int32_t& second) const;
    // Takes the object out of its chain, joining its neighbours; the object, or null for kinds
    // without a chain.
    virtual CALayoutObject* Unlink();
    // Takes the next (previous) object out of the chain, removes it from the list that holds it
    // and deletes it; the deleted object's former address (not to be used), or null.
    virtual CALayoutObject* DeleteNext();
    virtual CALayoutObject* DeletePrev();
    // Page roots: the new rectangle of the root; children outside it go, the rest are clipped.
    virtual void SetRootRect(const CALayoutRect& rect);
    virtual int32_t GetRowStart() const;
    virtual int32_t GetRowEnd() const;

    // ---- identity and rectangles ----
    // The kind of the object's class (layout_kind); its key names the same kind once set.
    int32_t Kind() const { return kind_; }
    const CALayoutKey& GetKey() const { return key_; }
    [[nodiscard]] int GetDescriptor(CALayoutKey& out) const;
    const CAAreaKey& GetAreaKey() const { return areaKey_; }
    [[nodiscard]] int CopyAreaKey(CAAreaKey& out) const;
    // Copies the key, then overwrites its last three words.
    void SetKey(const CALayoutKey& key, int32_t extra1, int32_t extra2, int32_t extra3);
    void SetAreaKey(const CAAreaKey& key) { areaKey_ = key; }
    int32_t GetStyle() const { return style_; }
    void SetStyle(int32_t style) { style_ = style; }
    // In the coordinates of the parent's inner rectangle; paper coordinates for top objects.
    const CALayoutRect& GetRect() const { return rect_; }
    void SetRect(const CALayoutRect& rect) { rect_ = rect; }
    void Offset(int32_t dx, int32_t dy) { rect_.Offset(dx, dy); }
    // Moves the objects of both child lists by dx, dy.
    void OffsetContents(int32_t dx, int32_t dy);
    // {0, 0, width, height}.
    CALayoutRect GetSize() const;
    // {right - left + 1, bottom - top + 1} as {0, 0, width, height}: both edges counted.
    CALayoutRect GetExtent() const;
    // Moved by the left-top corner of the parent's inner rectangle.
    CALayoutRect GetAbsoluteRect() const;
    // The absolute rectangle less the insets of the area (areas with insets only).
    CALayoutRect GetInnerRect() const;
    // The same shrinking applied to the object's own rectangle.
    CALayoutRect GetLocalInnerRect() const;

    // ---- flags ----
    int32_t NeedsPlacement() const { return needsPlacement_; }
    void SetNeedsPlacement(int32_t v) { needsPlacement_ = v; }
    int32_t IsFrameRoot() const { return isFrameRoot_; }
    void SetFrameRoot(int32_t v) { isFrameRoot_ = v; }
    int32_t IsFlowBox() const { return isFlowBox_; }
    void SetFlowBox(int32_t v) { isFlowBox_ = v; }
    // 1 for the frame boxes (kinds 4, 6, 8, 13).
    int IsFrameBox() const;
    // 0 without an area layout; else whether the area is written vertically.
    int IsVerticalWriting() const;
    // Frame boxes: whether the box lies inside its parent's inner rectangle (or its area's
    // paper) and the parent fits in turn; 1 for other objects; 0 for header or footer box 0.
    int FitsInParent() const;

    // ---- the tree ----
    CALayoutObject* GetParent() const { return parent_; }
    CALayoutObjectList* GetOwnerList() const { return ownerList_; }
    CALayoutObjectList::iterator GetOwnerNode() const { return ownerNode_; }
    int HasChildren() const { return children_ != nullptr && !children_->empty(); }
    int HasAttached() const { return attached_ != nullptr && !attached_->empty(); }
    // The list, created empty on first use.
    CALayoutObjectList& GetChildren();
    CALayoutObjectList& GetAttached();
    // Appends an object to a list of this object (children or attached): it becomes its parent.
    CALayoutObject& AddChild(std::unique_ptr<CALayoutObject> child);
    CALayoutObject& AddAttached(std::unique_ptr<CALayoutObject> child);
    // Records the list and position that hold the object and its parent (null for top objects).
    void SetOwner(CALayoutObjectList* list, CALayoutObjectList::iterator node, CALayoutObject* parent);
    // Takes the object out of the list that holds it; the caller owns it. Null when no list
    // holds it.
    std::unique_ptr<CALayoutObject> Detach();

    CALayoutObject* FindByKindAndNumber(int32_t kind, int32_t number);
    CALayoutObject* FindByKey(const CALayoutKey& key);
    CALayoutObject* FindByKind(int32_t kind);
    // The deepest frame box (kinds 4, 6, 8) of the subtree whose rectangle holds the point.
    CALayoutObject* FindFrameAt(int32_t x, int32_t y);

    // ---- logical coordinates of vertical writing ----
    int32_t GetBlockStart() const;
    int32_t GetBlockEnd() const;
    int32_t GetInlineStart() const;
    int32_t GetBlockExtent() const;
    // {left, top, right, bottom} in horizontal writing (answer 0), {top, W - right, bottom,
    // W - left} with W the parent's width in vertical writing (answer 1).
    int GetLogicalRect(CALayoutRect& out) const;
    void SetBlockEnd(int32_t v);

protected:
    CALayoutManager& Manager() const { return manager_; }
    // The first hit of a search among children, then attached.
    template <class Fn>
    CALayoutObject* FindInLists(Fn&& fn) const;

private:
    // Whether the logical helpers use vertical writing, and the parent's width.
    bool LogicalVertical() const;
    int32_t ParentWidth() const;
    // The four insets of the area, all 0 for areas without insets.
    CALayoutRect AreaInsets() const;

    CALayoutManager& manager_;
    const int32_t kind_;
    int32_t style_ = 0;
    CALayoutKey key_;
    CALayoutRect rect_;
    CAAreaKey areaKey_;
    int32_t needsPlacement_ = 0;
    int32_t isFrameRoot_ = 0;
    int32_t isFlowBox_ = 0;
    CALayoutObject* parent_ = nullptr;
    CALayoutObjectList* ownerList_ = nullptr;
    CALayoutObjectList::iterator ownerNode_{};
    std::unique_ptr<CALayoutObjectList> attached_;
    std::unique_ptr<CALayoutObjectList> children_;
};

template <class Fn>
CALayoutObject* CALayoutObject::FindInLists(Fn&& fn) const {
    for (const CALayoutObjectList* list : {children_.get(), attached_.get()}) {
        if (list == nullptr) continue;
        for (const std::unique_ptr<CALayoutObject>& object : *list) {
            if (CALayoutObject* hit = fn(*object)) return hit;
        }
    }
    return nullptr;
}

}  // namespace vlk
