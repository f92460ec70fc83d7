#pragma once
// The kinds of layout objects, each a class over CALayoutObject with its own fields: text
// boxes (CATextBox: an area layout, the identifier of its text store and a range of lines),
// the body columns and column separators of a page's chain, the anchored frame boxes, the
// footnote boxes chained from page to page, ruled-line boxes and the line objects.

#include <cstdint>

#include "control/layout/pages/layout_object.h"

namespace vlk {

// Kind 1: the root box of a page; its children are the columns and separators of the page.
class CAPageRootBox final : public CALayoutObject {
public:
    explicit CAPageRootBox(CALayoutManager& manager) : CALayoutObject(manager, layout_kind::kPageRoot) {}
    CALayoutObject* FindByAreaId(int32_t id) override;
    CALayoutObject* FindByLine(const CAAreaLayout* area, int32_t n) override;
    int HoldsLine(const CAAreaLayout* area, int32_t n) override;
    void SetRootRect(const CALayoutRect& rect) override;
};

// The text kinds: an area layout with the lines of it that the box shows (-1 none yet). Boxes
// of the footnote text (kinds 3 and 17) tell their area's cursor to forget them as they go.
class CATextBox : public CALayoutObject {
public:
    CATextBox(CALayoutManager& manager, int32_t kind) : CALayoutObject(manager, kind) {}
    ~CATextBox() override;
    CALayoutObject* FindByAreaId(int32_t id) override;
    CALayoutObject* FindByLine(const CAAreaLayout* area, int32_t n) override;
    int HoldsLine(const CAAreaLayout* area, int32_t n) override;
    void SetAreaLayout(CAAreaLayout* area) override;
    void SetFirstLine(int32_t n) override { firstLine_ = n; }
    void SetLastLine(int32_t n) override { lastLine_ = n; }
    void SetAreaId(int32_t id) override { areaId_ = id; }
    CAAreaLayout* GetAreaLayout() const override { return areaLayout_; }
    int32_t GetFirstLine() const override { return firstLine_; }
    int32_t GetLastLine() const override { return lastLine_; }
    int32_t GetAreaId() const override { return areaId_; }

private:
    CAAreaLayout* areaLayout_ = nullptr;
    int32_t areaId_ = -1;
    int32_t firstLine_ = -1;
    int32_t lastLine_ = -1;
};

// The links of the chain of body columns and separators of a page: column 0, separator 1,
// column 1, separator 2, ...
template <class Base>
class CAChainLink : public Base {
public:
    using Base::Base;
    void SetColumnCount(int32_t c) override { columnCount_ = c; }
    void SetColumnIndex(int32_t i) override { columnIndex_ = i; }
    void SetNext(CALayoutObject* o) override { next_ = o; }
    void SetPrev(CALayoutObject* o) override { prev_ = o; }
    void SetNextPart(CALayoutObject* o) override { next_ = o; }
    void SetPrevPart(CALayoutObject* o) override { prev_ = o; }
    int32_t GetColumnCount() const override { return columnCount_; }
    int32_t GetColumnIndex() const override { return columnIndex_; }
    CALayoutObject* GetPrev() const override { return prev_; }
    CALayoutObject* GetNext() const override { return next_; }
    CALayoutObject* GetChainHead() override;
    CALayoutObject* GetChainTail() override;
    CALayoutObject* GetLastColumnBox() override;
    CALayoutObject* GetFirstColumnBox() override;
    CALayoutObject* GetNextColumnBox() override;
    CALayoutObject* GetPrevColumnBox() override;
    CALayoutObject* GetPrevBox() override;
    CALayoutObject* GetNextBox() override;
    CALayoutObject* Unlink() override;
    CALayoutObject* DeleteNext() override;
    CALayoutObject* DeletePrev() override;

private:
    int32_t columnCount_ = 0;  // columns minus one
    int32_t columnIndex_ = 0;
    CALayoutObject* prev_ = nullptr;
    CALayoutObject* next_ = nullptr;
};

// Kind 2: a text column of the main text.
class CABodyBox final : public CAChainLink<CATextBox> {
public:
    explicit CABodyBox(CALayoutManager& manager) : CAChainLink<CATextBox>(manager, layout_kind::kBody) {}
    // The first line is kept in the key's extra1 word as well.
    void SetFirstLine(int32_t n) override;
};

// Kind 14: the separator between two columns.
class CAColumnSeparator final : public CAChainLink<CALayoutObject> {
public:
    explicit CAColumnSeparator(CALayoutManager& manager)
        : CAChainLink<CALayoutObject>(manager, layout_kind::kColumnSeparator) {}
    void SetValue1(int32_t v) override { drawRule_ = v; }
    void SetValue2(int32_t v) override { horizontal_ = v; }
    void SetValue3(int32_t v) override { value3_ = v; }
    int32_t GetValue1() const override { return drawRule_; }
    int32_t GetValue2() const override { return horizontal_; }
    int32_t GetValue3() const override { return value3_; }

private:
    int32_t drawRule_ = 0;
    int32_t horizontal_ = 0;
    int32_t value3_ = 0;
};

// The anchor of a frame box or footnote box: the line it hangs on and a value of that anchor.
template <class Base>
class CAAnchored : public Base {
public:
    using Base::Base;
    void SetAnchorLine(int32_t n) override { anchorLine_ = n; }
    void SetAnchorValue(int32_t v) override { anchorValue_ = v; }
    int32_t GetAnchorLine() const override { return anchorLine_; }
    int32_t GetAnchorValue() const override { return anchorValue_; }
    CAInLineSettleMark* GetSettleMark() override { return &settleMark_; }

private:
    int32_t anchorLine_ = -1;
    int32_t anchorValue_ = -1;
    CAInLineSettleMark settleMark_;
};

// Kind 3: a part of the footnote text on one page, chained to the parts on other pages.
class CAFootnoteBox final : public CAAnchored<CATextBox> {
public:
    explicit CAFootnoteBox(CALayoutManager& manager) : CAAnchored<CATextBox>(manager, layout_kind::kFootnote) {}
    // The parts on the other pages forget this one, so that no link outlives a deleted part.
    ~CAFootnoteBox() override {
        if (prevPart_ != nullptr) prevPart_->SetNextPart(nullptr);
        if (nextPart_ != nullptr) nextPart_->SetPrevPart(nullptr);
    }
    void SetNextPart(CALayoutObject* o) override { nextPart_ = o; }
    void SetPrevPart(CALayoutObject* o) override { prevPart_ = o; }
    CALayoutObject* GetPrev() const override { return prevPart_; }
    CALayoutObject* GetNext() const override { return nextPart_; }

private:
    CALayoutObject* prevPart_ = nullptr;
    CALayoutObject* nextPart_ = nullptr;
};

// Kinds 4, 7 and 8: the boxes of frames that carry text.
class CATextFrameBox final : public CAAnchored<CATextBox> {
public:
    CATextFrameBox(CALayoutManager& manager, int32_t kind) : CAAnchored<CATextBox>(manager, kind) {}
};

// Kinds 6 and 13: the boxes of embedded objects and figures.
class CAObjectFrameBox final : public CAAnchored<CALayoutObject> {
public:
    CAObjectFrameBox(CALayoutManager& manager, int32_t kind) : CAAnchored<CALayoutObject>(manager, kind) {}
};

// Kind 9: the box of a header or footer area; kind 17: the footnote area of the draft view.
class CAAreaBox final : public CATextBox {
public:
    CAAreaBox(CALayoutManager& manager, int32_t kind) : CATextBox(manager, kind) {}
};

// Kind 11: the box of a ruled-line object.
class CARuledLineBox final : public CALayoutObject {
public:
    explicit CARuledLineBox(CALayoutManager& manager) : CALayoutObject(manager, layout_kind::kRuledLine) {}
    void SetFirstLine(int32_t n) override { firstLine_ = n; }
    void SetLastLine(int32_t n) override { lastLine_ = n; }
    void SetReference(int32_t first, int32_t second) override {
        reference_[0] = first;
        reference_[1] = second;
    }
    void SetCellValue(int32_t v) override { cellValue_ = v; }
    void SetRowStart(int32_t v) override { rowStart_ = v; }
    void SetRowEnd(int32_t v) override { rowEnd_ = v; }
    int32_t GetFirstLine() const override { return firstLine_; }
    int32_t GetLastLine() const override { return lastLine_; }
    int32_t GetCellValue() const override { return cellValue_; }
    const int32_t* GetReferenceAddress() const override { return reference_; }
    void GetReference(int32_t& first, int32_t& second) const override {
        first = reference_[0];
        second = reference_[1];
    }
    int32_t GetRowStart() const override { return rowStart_; }
    int32_t GetRowEnd() const override { return rowEnd_; }

private:
    int32_t reference_[2] = {0, 0};
    int32_t rowStart_ = 0;
    int32_t rowEnd_ = 0;
    int32_t cellValue_ = 0;
    int32_t firstLine_ = -1;
    int32_t lastLine_ = -1;
};

// Kinds 15 and 16: the footnote separator and the temporary link connector of a walk.
class CALineObject final : public CALayoutObject {
public:
    CALineObject(CALayoutManager& manager, int32_t kind) : CALayoutObject(manager, kind) {}
    void SetValue1(int32_t v) override { values_[0] = v; }
    void SetValue2(int32_t v) override { values_[1] = v; }
    void SetValue3(int32_t v) override { values_[2] = v; }
    int32_t GetValue1() const override { return values_[0]; }
    int32_t GetValue2() const override { return values_[1]; }
    int32_t GetValue3() const override { return values_[2]; }

private:
    int32_t values_[3] = {0, 0, 0};
};

}  // namespace vlk
