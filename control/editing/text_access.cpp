/*
 * Finds the box, page, area or coordinates of a text, line or layout key, from the edit state's
 * key cache where an entry can answer and from the layout manager otherwise, laying out lines or
 * pages on demand. Line questions run through EnsureParaBox, key questions through EntryOfKey and
 * FindBoxOnPage, and both paths store boxes with CacheBoxOnPage. Cache, anchor and layout manager
 * belong to the shared state. Each layout run here is followed by NoteLayoutChanged, because box
 * pointers and entries from before it may no longer hold.
 */
#include "control/editing/text_access.h"

#include <new>

#include "control/areas/area_geometry.h"
#include "control/editing/edit_layout_state.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/object_context.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

bool IsBoxClassKind(int32_t kind) {
    return kind == layout_kind::kBody || kind == layout_kind::kFootnote || kind == layout_kind::kHeaderFooter;
}

TextAccessorPtr TextAccessorOf(AreaObjectPtr object) {
    auto* accessor = dynamic_cast<CTextAccessor*>(object.get());
    // Ownership moves only after the cast has succeeded: on a failed cast, object still owns the
    // pointer and disposes of it on return.
    if (accessor == nullptr) return nullptr;
    object.release();
    return TextAccessorPtr(accessor);
}

// The cached box of a line, except for a line flagged for re-layout: the check of its paper
// that its next question runs may move its box to another page or free it.
const CLayoutBoxEntry* CachedBoxOfSettledLine(CLayoutKeyCache& cache, CAAreaLayout* area, int32_t line) {
    if (area->IsLineFlaggedForRelayout(line) != 0) return nullptr;
    return cache.FindByPara(area, line);
}

}  // namespace

// ---- texts ----

int CTextAccess::HasText(uint16_t textId) const {
    CTextStore* store = nullptr;
    return state_.GetTextStores().FindStore(textId, store) && store != nullptr ? 1 : 0;
}

CAAreaLayout* CTextAccess::GetAreaLayout(uint16_t textId) const {
    if (HasText(textId) == 0) return nullptr;
    CALayoutManager& manager = state_.GetLayoutManager();
    if (textId != CDocTextStores::kBodyStoreId) return manager.GetAreaLayoutById(textId);
    // The body's area; a body not paginated yet gets its first page only, its lines are laid
    // out as they are asked.
    CAAreaLayout* main = manager.GetMainArea();
    if (main == nullptr || manager.FindObjectForLine(main, 0) == nullptr) {
        static_cast<void>(manager.LayoutPagesTo(0));
        NoteLayoutChanged();
        main = manager.GetMainArea();
    }
    return main;
}

CALayoutManager& CTextAccess::GetLayoutManager() const { return state_.GetLayoutManager(); }

TextAccessorPtr CTextAccess::GetTextAccessor(uint16_t textId) {
    // An unknown text id needs no test of its own: its null area passes into FindParaBox, which
    // answers null for it.
    CALayoutObject* box = FindParaBox(GetAreaLayout(textId), 0);
    if (box == nullptr) return nullptr;
    return TextAccessorOf(CreateTextAccessorFor(GetLayoutManager(), box->GetAreaKey()));
}

// ---- lines and their boxes ----

int CTextAccess::GetParaKey(CAAreaLayout* area, int32_t line, CALayoutKey& out) {
    // Cleared first, so that a caller who gets 0 does not read a key left over from an earlier
    // question.
    out = CALayoutKey{};
    if (area == nullptr || line < 0) return 0;
    if (const CLayoutBoxEntry* entry = CachedBoxOfSettledLine(state_.GetKeyCache(), area, line)) {
        out = entry->Key;
        return 1;
    }
    const CALayoutObject* box = FindParaBox(area, line);
    if (box == nullptr) return 0;
    out = box->GetKey();
    return out.Kind != kNoBox ? 1 : 0;
}

CALayoutObject* CTextAccess::FindParaBox(CAAreaLayout* area, int32_t line) {
    if (EnsureParaBox(line, area) == 0) return nullptr;
    return GetLayoutManager().FindObjectForLine(area, line);
}

int CTextAccess::EnsureParaBox(int32_t line, CAAreaLayout* area) {
    if (area == nullptr || line < 0) return 0;
    CLayoutKeyCache& cache = state_.GetKeyCache();
    if (CachedBoxOfSettledLine(cache, area, line) != nullptr) return 1;
    CALayoutManager& manager = GetLayoutManager();
    // A laid-out line that already stands in a box is not laid out again: that would renew the
    // boxes of its page for nothing.
    const bool laidOut = line <= area->GetLastLaidOutLine() && area->IsLineFlaggedForRelayout(line) == 0;
    const CALayoutObject* box = laidOut ? manager.FindObjectForLine(area, line) : nullptr;
    if (box == nullptr) {
        const int laid = manager.EnsureLineLaidOut(*area, line);
        // Noted before the result is tested, because a layout that failed may still have moved
        // boxes.
        NoteLayoutChanged();
        if (laid < 0) return 0;
        box = manager.FindObjectForLine(area, line);
    }
    if (box == nullptr) return 0;
    if (box->Kind() == kFootnoteAreaBox && !state_.IsDraftView()) return 0;
    CacheBox(*box, area, line);
    return 1;
}

CALayoutManager* CTextAccess::LayoutManagerForPara(CAAreaLayout* area, int32_t line) {
    return EnsureParaBox(line, area) != 0 ? &GetLayoutManager() : nullptr;
}

int32_t CTextAccess::GetParaPage(CAAreaLayout* area, int32_t line) {
    if (area == nullptr || line < 0) return -1;
    if (const CLayoutBoxEntry* entry = CachedBoxOfSettledLine(state_.GetKeyCache(), area, line)) return entry->Page;
    CALayoutManager* manager = LayoutManagerForPara(area, line);
    return manager != nullptr ? manager->FindPageOfLine(area, line) : -1;
}

// Reads the area's lines without calling EnsureParaBox, so a caller who needs the line laid out
// sees to that first. The 0 for a null area or negative line looks the same as a real offset of 0.
int32_t CTextAccess::GetParaOffset(CAAreaLayout* area, int32_t line) {
    if (area == nullptr || line < 0) return 0;
    int32_t x = 0;
    static_cast<void>(area->Lines().GetLineLeftEdge(line, x));
    return x;
}

void CTextAccess::NoteLayoutChanged() const {
    // Laying out may replace or move boxes the cache holds: their entries are dropped before
    // the next question. It may move lines too: the kept span record goes (an enabled cache
    // stays enabled).
    state_.GetKeyCache().SetInvalidatePending(true);
    CLineQueryState& lineQuery = state_.GetLineQuery();
    if (lineQuery.IsSpanCacheEnabled()) lineQuery.EnableSpanCache();
}

void CTextAccess::CacheBox(const CALayoutObject& box, CAAreaLayout* area, int32_t line) {
    CacheBoxOnPage(box, area, GetLayoutManager().FindPageOfLine(area, line));
}

void CTextAccess::CacheBoxOnPage(const CALayoutObject& box, CAAreaLayout* area, int32_t page) {
    CLayoutKeyCache& cache = state_.GetKeyCache();
    // A count of 0 stands for a closed cache, and nothing is stored. Otherwise the entry is a copy
    // of the box's lines, page and rectangle, which does not follow the box when a later layout
    // changes it.
    if (cache.Count() == 0) return;
    CLayoutBoxEntry entry;
    entry.Area = area;
    entry.Key = box.GetKey();
    entry.FirstLine = box.GetFirstLine();
    entry.LastLine = box.GetLastLine();
    entry.Page = page;
    entry.Paper = GetLayoutManager().PageToPaper(page);
    entry.Rect = box.GetInnerRect();
    entry.Flags = box.IsVerticalWriting() == 1 ? CLayoutBoxEntry::kVertical : 0;
    static_cast<void>(cache.Add(entry));
}

// ---- boxes by key and page ----

CALayoutObject* CTextAccess::FindBox(const CALayoutKey& key) const {
    // Searches the pages as they stand and starts no layout; FindBoxOnPage is the one that
    // paginates first.
    if (key.Kind == kNoBox) return nullptr;
    return GetLayoutManager().FindObject(key);
}

int CTextAccess::PaginateTo(int32_t page) {
    if (page < 0) return 0;
    CALayoutManager& manager = GetLayoutManager();
    if (page > manager.GetPageCount()) {
        static_cast<void>(manager.LayoutPagesTo(page));
        NoteLayoutChanged();
    }
    return page <= manager.GetPageCount() ? 1 : 0;
}

CALayoutManager* CTextAccess::LayoutManagerForPage(int32_t page) {
    if (page < 0) return nullptr;
    // The result is dropped, so the manager comes back even when the page could not be reached;
    // callers must not take a non-null answer as proof of the page.
    static_cast<void>(PaginateTo(page));
    return &GetLayoutManager();
}

CALayoutObject* CTextAccess::FindBoxOnPage(const CALayoutKey& key, int32_t page) {
    if (key.Kind == kNoBox || PaginateTo(page) == 0) return nullptr;
    return GetLayoutManager().FindObjectOnPage(page, key);
}

// Null has two meanings: the cache is closed, or the page has no such box with an area. Callers
// that need an answer therefore ask FindBoxOnPage before giving up. The entry stays the cache's
// own, so they copy what they need at once.
const CLayoutBoxEntry* CTextAccess::EntryOfKey(const CALayoutKey& key, int32_t page) {
    CLayoutKeyCache& cache = state_.GetKeyCache();
    if (const CLayoutBoxEntry* entry = cache.FindByKey(key, page)) return entry;
    if (cache.Count() == 0) return nullptr;
    const CALayoutObject* box = FindBoxOnPage(key, page);
    if (box == nullptr || box->GetAreaLayout() == nullptr) return nullptr;
    CacheBoxOnPage(*box, box->GetAreaLayout(), page);
    return cache.FindByKey(key, page);
}

CAAreaLayout* CTextAccess::GetBoxAreaLayout(const CALayoutKey& key, int32_t page) {
    if (const CLayoutBoxEntry* entry = EntryOfKey(key, page)) return entry->Area;
    const CALayoutObject* box = FindBoxOnPage(key, page);
    return box != nullptr ? box->GetAreaLayout() : nullptr;
}

TextAccessorPtr CTextAccess::GetBoxTextAccessor(const CALayoutKey& key, int32_t page) {
    const CALayoutObject* box = FindBoxOnPage(key, page);
    if (box == nullptr) return nullptr;
    // Called only to put the box in the cache. PaginateTo has already succeeded for this page, so
    // no further layout runs here and box stays valid.
    static_cast<void>(EntryOfKey(key, page));
    return TextAccessorOf(CreateTextAccessorFor(GetLayoutManager(), box->GetAreaKey()));
}

int32_t CTextAccess::GetBoxFirstPara(const CALayoutKey& key, int32_t page) {
    if (const CLayoutBoxEntry* entry = EntryOfKey(key, page)) return entry->FirstLine;
    const CALayoutObject* box = FindBoxOnPage(key, page);
    return box != nullptr ? box->GetFirstLine() : -1;
}

int32_t CTextAccess::GetBoxLastPara(const CALayoutKey& key, int32_t page) {
    if (const CLayoutBoxEntry* entry = EntryOfKey(key, page)) return entry->LastLine;
    const CALayoutObject* box = FindBoxOnPage(key, page);
    return box != nullptr ? box->GetLastLine() : -1;
}

int CTextAccess::BoxFitsInParent(const CALayoutKey& key, int32_t page) {
    const CALayoutObject* box = FindBoxOnPage(key, page);
    return box != nullptr && box->FitsInParent() != 0 ? 1 : 0;
}

// The walk starts with the box itself: a body box answers with its own key, a frame box inside a
// body box with the body's.
int CTextAccess::FindBoxClass(const CALayoutKey& key, int32_t page, CALayoutKey& out) {
    out = key;
    for (const CALayoutObject* box = FindBoxOnPage(key, page); box != nullptr; box = box->GetParent()) {
        if (IsBoxClassKind(box->Kind())) {
            out = box->GetKey();
            return 1;
        }
    }
    return 0;
}

int32_t CTextAccess::GetBoxClass(const CALayoutKey& key, int32_t page) {
    CALayoutKey found;
    // The result can be dropped because FindBoxClass copies the given key into found before it
    // searches, which leaves the key's own kind as the fallback.
    static_cast<void>(FindBoxClass(key, page, found));
    return found.Kind;
}

int CTextAccess::IsVerticalAt(const CALayoutKey& key, int32_t page, bool force) {
    if (state_.IsDraftView() && !force) return 0;
    // Asks the cache directly instead of through EntryOfKey, so a box missing there is looked up
    // live and not added.
    if (const CLayoutBoxEntry* entry = state_.GetKeyCache().FindByKey(key, page)) return entry->IsVertical() ? 1 : 0;
    const CALayoutObject* box = FindBoxOnPage(key, page);
    return box != nullptr && box->IsVerticalWriting() == 1 ? 1 : 0;
}

int CTextAccess::SameLayoutKey(const CALayoutKey* a, const CALayoutKey* b) {
    return a != nullptr && b != nullptr && *a == *b ? 1 : 0;
}

// ---- pages, anchor and coordinates ----

CALayoutObjectContext* CTextAccess::BindViewAnchor(const CALayoutKey& key, int32_t page) {
    // The anchor is the state's own and is rebound, not copied: a pointer handed out by an earlier
    // call then shows the new page and box.
    if (PaginateTo(page) == 0) return nullptr;
    CALayoutObjectContext* anchor = state_.GetAnchor();
    if (anchor == nullptr) return nullptr;
    try {
        anchor->Attach(page, key);
    } catch (const plat::CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return anchor;
}

int32_t CTextAccess::GetPaperOfPage(int32_t page) {
    if (page < 0) return -1;
    const CALayoutObjectContext* anchor = state_.GetAnchor();
    return anchor != nullptr ? anchor->PageToPaper(page) : -1;
}

int32_t CTextAccess::GetPageFirstPara(int32_t page) {
    if (page < 0) return -1;
    return GetLayoutManager().FirstLineOfPage(page);
}

CTextAreaContext* CTextAccess::GetPageStyle(int32_t page) { return GetLayoutManager().GetPageStyle(page); }

// The outputs are written only when the answer is 1; LocalToPage and PageToLocal return the point
// unchanged otherwise, without reading them.
int CTextAccess::BoxGeometry(const CALayoutKey& key, int32_t page, CALayoutRect& inner, bool& vertical) {
    if (key.Kind == kNoBox) return 0;
    if (const CLayoutBoxEntry* entry = EntryOfKey(key, page)) {
        inner = entry->Rect;
        vertical = entry->IsVertical();
        return 1;
    }
    const CALayoutObject* box = FindBoxOnPage(key, page);
    if (box == nullptr) return 0;
    inner = box->GetInnerRect();
    vertical = box->IsVerticalWriting() == 1;
    return 1;
}

CALayoutPoint CTextAccess::LocalToPage(int32_t page, const CALayoutKey& key, int32_t x, int32_t y, bool force) {
    CALayoutRect inner;
    bool vertical = false;
    // The draft test comes first, so an unforced question in that view does not reach BoxGeometry,
    // which may paginate.
    if ((state_.IsDraftView() && !force) || BoxGeometry(key, page, inner, vertical) == 0) return {x, y};
    return BoxToPage(inner, vertical, x, y);
}

CALayoutPoint CTextAccess::PageToLocal(int32_t page, const CALayoutKey& key, int32_t x, int32_t y, bool force) {
    CALayoutRect inner;
    bool vertical = false;
    if ((state_.IsDraftView() && !force) || BoxGeometry(key, page, inner, vertical) == 0) return {x, y};
    return PageToBox(inner, vertical, x, y);
}

// Vertical lines run down from the box's top and stack leftwards from its right edge. With Left
// 100, Top 50 and Right 400, local (10, 20) becomes (110, 70) in horizontal writing and (380, 60)
// in vertical. The sums are made in 64 bits, so they cannot overflow before they are saturated.
CALayoutPoint CTextAccess::BoxToPage(const CALayoutRect& inner, bool vertical, int32_t x, int32_t y) {
    if (vertical) return {plat::SaturateInt32(int64_t{inner.Right} - y), plat::SaturateInt32(int64_t{inner.Top} + x)};
    return {plat::SaturateInt32(int64_t{x} + inner.Left), plat::SaturateInt32(int64_t{y} + inner.Top)};
}

// Undoes BoxToPage: with the same box, vertical (380, 60) gives (10, 20) again. The round trip is
// exact only while nothing saturates: with Left 100, x 2147483647 comes back as 2147483547.
CALayoutPoint CTextAccess::PageToBox(const CALayoutRect& inner, bool vertical, int32_t x, int32_t y) {
    if (vertical) return {plat::SaturateInt32(int64_t{y} - inner.Top), plat::SaturateInt32(int64_t{inner.Right} - x)};
    return {plat::SaturateInt32(int64_t{x} - inner.Left), plat::SaturateInt32(int64_t{y} - inner.Top)};
}

}  // namespace vlk
