#pragma once
// The short-lived accessor through which the engine turns text ids, lines, layout keys and
// pages into layout boxes, area layouts, text accessors and page coordinates. It owns nothing:
// helpers make one on the stack for a few calls; every line cursor owns one. While the edit
// root object's key cache is open, the boxes met are kept there and asked first.
//
// Every query answers with nothing (null, 0 or -1) instead of failing: a text id that the
// stores do not hold, a negative line or page, a key of kind 0, a page that the pagination
// cannot reach. In the names, Para is a display line.

#include <cstdint>
#include <memory>

#include "control/areas/area_geometry.h"
#include "control/editing/layout_key_cache.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "control/layout/pages/object_area_context.h"
#include "control/textstore/text_accessor.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;
class CALayoutObjectContext;
class CEditLayoutState;
class CTextAreaContext;

// A text accessor the caller owns; it goes through its release operation.
using TextAccessorPtr = std::unique_ptr<CTextAccessor, AreaObjectRelease>;

class CTextAccess {
public:
    // Box kinds the engine names.
    static constexpr int32_t kNoBox = 0;
    static constexpr int32_t kBodyBox = layout_kind::kBody;
    static constexpr int32_t kFrameBox = layout_kind::kLayoutBoxFrame;
    static constexpr int32_t kPageBoundBox = layout_kind::kHeaderFooter;
    static constexpr int32_t kFootnoteAreaBox = layout_kind::kFootnoteArea;

    explicit CTextAccess(CEditLayoutState& state) : state_(state) {}
    virtual ~CTextAccess() = default;
    CTextAccess(const CTextAccess&) = delete;
    CTextAccess& operator=(const CTextAccess&) = delete;

    CEditLayoutState& GetState() const { return state_; }

    // ---- texts ----
    // Whether the document's text stores hold the id.
    int HasText(uint16_t textId) const;
    // The text's area layout; null when the stores do not hold the id.
    CAAreaLayout* GetAreaLayout(uint16_t textId) const;
    CALayoutManager& GetLayoutManager() const;
    // A new text accessor of the text, made for the area key of the box of its line 0; null
    // when any step fails.
    TextAccessorPtr GetTextAccessor(uint16_t textId);

    // ---- lines and their boxes ----
    // 1 with the key of the box that holds the line (cache first); 0 with Kind 0 when none.
    int GetParaKey(CAAreaLayout* area, int32_t line, CALayoutKey& out);
    // The box that holds the line once EnsureParaBox succeeds; null for a null area, a
    // negative line or no box.
    CALayoutObject* FindParaBox(CAAreaLayout* area, int32_t line);
    // 1 when the line is cached or, laid out, has a box (outside the draft view a footnote-area
    // box, kind 17, counts as none); a new box is cached while the cache is open. A line flagged
    // for re-layout is never answered from the cache: its paper is checked again first, and the
    // boxes cached before are dropped. GetParaKey and GetParaPage ask the cache the same way.
    int EnsureParaBox(int32_t line, CAAreaLayout* area);
    // The layout manager when EnsureParaBox succeeds, else null.
    CALayoutManager* LayoutManagerForPara(CAAreaLayout* area, int32_t line);
    // The page of the line (cache first); -1 when none.
    int32_t GetParaPage(CAAreaLayout* area, int32_t line);
    // A layout offset of the line along the line direction.
    int32_t GetParaOffset(CAAreaLayout* area, int32_t line);
    // Fills an entry from the box that holds the line and adds it to the key cache.
    void CacheBox(const CALayoutObject& box, CAAreaLayout* area, int32_t line);

    // ---- boxes by key and page ----
    // The box with the key on any laid-out page; null for kind 0.
    CALayoutObject* FindBox(const CALayoutKey& key) const;
    // Lays pages out until the page exists: 1, else 0 (a negative page included).
    int PaginateTo(int32_t page);
    // The layout manager after PaginateTo; null for a negative page.
    CALayoutManager* LayoutManagerForPage(int32_t page);
    // Null for kind 0; else the box with the key on the page after PaginateTo.
    CALayoutObject* FindBoxOnPage(const CALayoutKey& key, int32_t page);
    // The area layout of the box (cached while the cache is open); null when no box.
    CAAreaLayout* GetBoxAreaLayout(const CALayoutKey& key, int32_t page);
    // A new text accessor for the box's area (the box cached); null when none.
    TextAccessorPtr GetBoxTextAccessor(const CALayoutKey& key, int32_t page);
    // First / last line of the text in the box (cache first); -1 when no box.
    int32_t GetBoxFirstPara(const CALayoutKey& key, int32_t page);
    int32_t GetBoxLastPara(const CALayoutKey& key, int32_t page);
    // 1 when the box exists and lies inside its parent.
    int BoxFitsInParent(const CALayoutKey& key, int32_t page);
    // From the box, walks to its parents until a box of kind 2, 3 or 9: 1 and its key; 0 with
    // the given key when none (or no box).
    int FindBoxClass(const CALayoutKey& key, int32_t page, CALayoutKey& out);
    // The kind of that box, or the given key's own kind when none.
    int32_t GetBoxClass(const CALayoutKey& key, int32_t page);
    // 1 when the box is written vertically (cache first); 0 in the draft view unless forced.
    int IsVerticalAt(const CALayoutKey& key, int32_t page, bool force);
    // 1 when both keys are given and equal over all five words.
    static int SameLayoutKey(const CALayoutKey* a, const CALayoutKey* b);

    // ---- pages, anchor and coordinates ----
    // The edit root object's anchor bound to the page and the box; null when the page does not
    // exist or the binding fails.
    CALayoutObjectContext* BindViewAnchor(const CALayoutKey& key, int32_t page);
    // The paper of the page; -1 for a negative page or no anchor.
    int32_t GetPaperOfPage(int32_t page);
    // The first body line of the page; -1 when none.
    int32_t GetPageFirstPara(int32_t page);
    // The page-layout context switched to the style of the page; null when none.
    CTextAreaContext* GetPageStyle(int32_t page);
    // The paper size of the page's page-layout style; (0, 0) when it has none
    // (text_access_pages.cpp, as the next three).
    AreaSize GetPageSize(int32_t page);
    // GetPageSize of the paper's first page; (0, 0) when the paper has no page.
    AreaSize GetPaperFirstPageSize(int32_t paper);
    // The page's rectangle in the coordinates of its paper (where the sheet shows it); from
    // (0, 0) to the page size in the draft view or when the layout cannot place the page.
    CALayoutRect GetPageRect(int32_t page);
    // The rectangle in the coordinates of the key's box on the page (its corners put in order,
    // vertical writing turned); unchanged for a key of kind 0, an all-zero rectangle or, unless
    // forced, in the draft view.
    CALayoutRect MapRectToBox(int32_t page, const CALayoutKey& key, const CALayoutRect& rect, bool force);
    // The key of the box of the key's kind numbered `index` on the page: 1, else 0 (page not
    // laid out, key of kind 0, no such box).
    [[nodiscard]] int GetBoxKeyAt(int32_t page, const CALayoutKey& key, int32_t index, CALayoutKey& out);
    // The page's box queries, 0 when the page is not laid out or holds no such box: the inner
    // rectangle of the box of a kind and number, and the key of the box that shows a text area.
    [[nodiscard]] int QueryPageBox(int32_t page, int32_t kind, int32_t number, CALayoutRect& out);
    [[nodiscard]] int QueryPageBox2(int32_t page, int32_t areaId, CALayoutKey& out);
    // The inner rectangle of the key's box on the page (null: the page's root box): 1, else 0.
    int GetBoxInnerRect(const CALayoutKey* key, int32_t page, CALayoutRect& out);
    // The key of the box that holds a text on a page: the body's box of the page's first line;
    // for another text the box of its first line on the page. 1, else 0 (no such text or page,
    // or none of its lines stands there).
    int GetTextBoxKey(uint16_t textId, int32_t page, CALayoutKey& out);
    // Box-local point to page point and back, through the box's inner rectangle; unchanged for a
    // key of kind 0 or in the draft view unless forced.
    CALayoutPoint LocalToPage(int32_t page, const CALayoutKey& key, int32_t x, int32_t y, bool force);
    CALayoutPoint PageToLocal(int32_t page, const CALayoutKey& key, int32_t x, int32_t y, bool force);
    // The conversions themselves: horizontal (x + left, y + top), vertical (right - y, top + x).
    static CALayoutPoint BoxToPage(const CALayoutRect& inner, bool vertical, int32_t x, int32_t y);
    static CALayoutPoint PageToBox(const CALayoutRect& inner, bool vertical, int32_t x, int32_t y);

private:
    // The cached entry of the key on the page, or (cache open) the box cached now; null when
    // neither.
    const CLayoutBoxEntry* EntryOfKey(const CALayoutKey& key, int32_t page);
    // Adds an entry for the box as shown on the page.
    void CacheBoxOnPage(const CALayoutObject& box, CAAreaLayout* area, int32_t page);
    // Marks the key cache for dropping and empties the span cache after the engine laid
    // anything out.
    void NoteLayoutChanged() const;
    // The box's inner rectangle and writing direction: 1, else 0.
    int BoxGeometry(const CALayoutKey& key, int32_t page, CALayoutRect& inner, bool& vertical);

    CEditLayoutState& state_;
};

}  // namespace vlk
