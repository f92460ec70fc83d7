#pragma once
// The object context of the editing engine: attached to one layout object of one page, it
// converts points and rectangles between the object's line coordinates (u along the lines,
// v across them) and page coordinates, keeps an area context and a text accessor for the
// object's text, and hit-tests pages and their objects. The manager makes it
// (CALayoutManager::CreateObjectContext); the editing engine owns it.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "control/layout/pages/object_area_context.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;

class CALayoutObjectContext {
public:
    explicit CALayoutObjectContext(CALayoutManager& manager);
    ~CALayoutObjectContext();
    CALayoutObjectContext(const CALayoutObjectContext&) = delete;
    CALayoutObjectContext& operator=(const CALayoutObjectContext&) = delete;

    // Attaches the object with the key on the page (null when the page has none) with its inner
    // rectangle, an area context and a text accessor for its area (null when the document model
    // cannot make them). The page becomes the manager's context page.
    void Attach(int32_t page, const CALayoutKey& key);
    // Lets the area context and the text accessor go.
    void Release();

    CALayoutObject* GetObject() const { return object_; }
    int32_t GetPage() const { return page_; }
    int32_t GetPaper() const { return paper_; }
    const CALayoutRect& GetInnerRect() const { return innerRect_; }
    CTextAreaContext* GetAreaContext() const { return areaContext_.get(); }
    CAreaObject* GetTextAccessor() const { return textAccessor_.get(); }

    // The manager's page numbering.
    int32_t PageToPaper(int32_t page) const;
    int32_t FirstLineOfPage(int32_t page) const;

    // Line coordinates of the attached object to page coordinates (the object's inner rectangle
    // taken again first) and back (on the stored inner rectangle); unchanged without an object.
    CALayoutPoint LocalToPage(int32_t x, int32_t y);
    CALayoutPoint PageToLocal(int32_t x, int32_t y) const;
    CALayoutRect LocalRectToPage(const CALayoutRect& rect) const;

    // The page of the paper whose rectangle holds the point, made the manager's current page;
    // -1 when none does.
    int32_t PageAtPoint(int32_t paper, CALayoutPoint point);
    // The key of the topmost selectable object under the point: 1, with onBorder 1 when the
    // point lies on the border of a frame box; 0 when no object is hit.
    int ObjectAtPoint(int32_t page, CALayoutPoint point, CALayoutKey& key, int32_t& onBorder) const;
    int KeyAtPoint(int32_t page, CALayoutPoint point, CALayoutKey& key) const;
    // The area layout of the object with the key on the laid-out pages; null when none.
    CAAreaLayout* AreaLayoutOfKey(const CALayoutKey& key) const;

    // What the editing engine asks of a page (layout_queries_context.cpp). A page rectangle
    // relative to the attached object's inner rectangle, the axes exchanged for an object in
    // vertical writing; unchanged without an object.
    CALayoutRect PageRectToLocal(const CALayoutRect& rect) const;
    // The key of the page's header or footer box on the side (0-3): 1, or 0 for another code or
    // when the page has none there.
    int GetHeaderFooterKey(int32_t page, int32_t code, CALayoutKey& keyOut) const;
    // The key of the page's footnote box with the smallest first line (the earlier of equals):
    // 1, or 0 when the page has none.
    int GetFirstFootnoteKey(int32_t page, CALayoutKey& keyOut) const;

private:
    bool IsVerticalObject() const;

    CALayoutManager& manager_;
    AreaObjectPtr textAccessor_;
    AreaContextPtr areaContext_;
    CALayoutObject* object_ = nullptr;
    int32_t paper_ = 0;
    int32_t page_ = 0;
    CALayoutRect innerRect_;
};

}  // namespace vlk
