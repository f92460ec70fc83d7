#pragma once
// The context through which the other subsystems read one text area: made for an area
// descriptor by the document model's factory, opened on its area, and asked for the area's
// geometry and resolved attributes. The base binds the references, keeps the page-layout style
// in force, the imposed paragraph style and the column set-up, and resolves through the levels
// of area_levels.h; the kinds add their own margins and area record.

#include <cstdint>
#include <memory>
#include <optional>

#include "control/areas/area_geometry.h"
#include "control/areas/area_levels.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;
class CTextStore;
class ITextDocument;
struct CParaAttrData;


class CTextAreaContext : public CAreaObject {
public:
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kMaxColumnGaps = 9;

    CTextAreaContext(ITextDocument& model, const AreaDescriptor& area);
    ~CTextAreaContext() override;

    // Binds the context to its area's text store, the style sheet and the font table and puts
    // the style sheet's document page layout in force; 0 when any of them cannot be found.
    [[nodiscard]] virtual int32_t Open();
    // Back to the state right after the base's Open: no page style, no impositions, one
    // column; the references and a replaced document page layout stay.
    virtual void ResetState();

    // Puts the page-layout style id in force (0 or -1: none). An id the style sheet does not
    // know leaves no page style in force: the document page layout answers instead. Returns 1.
    virtual int32_t SetPageStyle(int32_t id);
    // Imposes a page-style record (the caller keeps it alive) until ResetState.
    virtual void SetPageStyleRecord(const CPageLayoutStyle& record);
    // Replaces the document page layout in force (the caller keeps it alive).
    virtual void SetDocPageLayout(const CDocPageLayout& record);
    // The paragraph style becomes the given record (the caller keeps it alive) until
    // ResetState.
    void ImposeParagraphStyle(const CTextLayoutStyle& style);
    // Makes the paragraph that governs text position pos current: its attribute data and the
    // paragraph style that the data names (an imposed style wins; an id the style sheet does
    // not know leaves none). -1 unloads; 0 for other negative positions or when the data
    // cannot be allocated, else 1.
    [[nodiscard]] int32_t LoadParagraph(int32_t pos);
    int32_t GetParagraphPosition() const { return paraPosition_; }
    int32_t GetParaStyleId() const { return paraStyleId_; }
    // n + 1 columns, n in 0-9: 0 for n outside it (state unchanged), 1 otherwise.
    [[nodiscard]] int32_t SetColumnGapCount(int32_t n);

    // The levels the cascade walks, as they stand.
    AreaLevels Levels() const;
    // The same without the paragraph and character levels (the page-level answers).
    AreaLevels PageLevels() const;

    // Geometry of the area.
    virtual PageMargins GetMargins() const;
    int32_t GetPageSplitMode() const;
    virtual int32_t IsVertical() const;
    AreaSize GetPaperSize() const;
    PageFrame GetPageFrame() const;
    // Stores the line length from the current page set-up and returns it.
    int32_t CalcLineLength();
    int32_t GetLineLength() const { return lineLength_; }
    AreaSize GetTextAreaSize() const;
    const ColumnMetrics& GetColumnMetrics() const { return columns_; }
    int32_t GetColumnGapCount() const { return columnGapCount_; }

    // Pitch and spacing of the loaded paragraph.
    int32_t GetPitchMode() const;
    int32_t GetCharsPerLine() const;
    int32_t GetCharSize() const;
    int32_t GetCharWidth() const;
    SpacingPair GetCharSpace() const;
    int32_t GetHalfPitch() const;
    // The space to leave after a character of the given shape (area_geometry.h).
    int32_t GetCharAdvanceGap(const CharShape& shape) const;
    // The paragraph's tab stops, and the first stop after x (1/100 mm): relative stops and a
    // relative default width count in half pitches.
    TabStops GetTabStops() const;
    int32_t NextTabStop(int32_t x) const;
    // The same at page level.
    int32_t GetPageCharWidth() const;
    SpacingPair GetPageCharSpace() const;
    int32_t GetPageHalfPitch() const;
    // Gap and pitch of the two- and three-column set-up (k 0 or 1); 0x7FFFFFFF unset.
    int32_t GetBlockCharGap(int32_t k) const;
    int32_t GetBlockCharPitch(int32_t k) const;

    // Character attributes of the current character.
    uint32_t GetCharColor() const { return ResolveCharColorHere().Value; }

    const AreaDescriptor& GetAreaDescriptor() const { return area_; }
    CTextStore* GetTextStore() const { return store_; }
    CLayoutStyleSheet* GetStyleSheet() const { return styleSheet_; }
    CFontTable* GetFontTable() const { return fontTable_; }
    const CPageLayoutStyle* GetPageStyleInForce() const { return pageStyle_; }
    int32_t GetPageStyleId() const { return pageStyleId_; }
    const CDocPageLayout* GetDocPageLayoutInForce() const { return docLayout_; }

    // The parity of the page being laid out: 1 a right-hand page, 0 a left-hand page. The
    // layout sets it for each page; the sub-area kinds make it 1 again at Open and ResetState.
    void SetPageParity(int32_t parity) { pageParity_ = parity; }
    int32_t GetPageParity() const { return pageParity_; }

    // The size of a frame's box; none for the areas that are not boxes.
    virtual AreaSize GetBoxSize() const { return {}; }
    // The layout flags masked to pitch mode and changed.
    virtual int32_t GetLayoutFlags() const { return static_cast<int32_t>(layoutFlags_ & kReportedLayoutFlags); }

protected:
    static constexpr uint32_t kPitchModeFlag = 0x20;
    static constexpr uint32_t kChangedFlag = 0x40;
    static constexpr uint32_t kReportedLayoutFlags = kPitchModeFlag | kChangedFlag;

    // The area's own answers between the paragraph and the page level; a context without an
    // area record has none.
    virtual std::optional<int32_t> GetAreaPitchMode() const { return std::nullopt; }
    virtual std::optional<int32_t> GetAreaCharsPerLine() const { return std::nullopt; }
    virtual std::optional<SpacingPair> GetAreaCharSpace() const { return std::nullopt; }
    virtual std::optional<SpacingPair> GetAreaLineGap() const { return std::nullopt; }
    virtual std::optional<int32_t> GetAreaAutoExpand() const { return std::nullopt; }
    // The alignment as the area shows it (decoration areas mirror it on facing pages).
    virtual int32_t MirrorAlignment(int32_t alignment) const { return alignment; }
    // Whether punctuation may hang into the margin at a line's end (a box without that margin
    // has no room for it).
    virtual bool AllowsHanging() const { return true; }

    // The area's own format record (sub-area kinds); null for the body.
    void SetAreaRecord(const CAreaFormat* record) { areaRecord_ = record; }

private:
    Resolved<uint32_t> ResolveCharColorHere() const;
    ColumnPitchRule ColumnRule(bool blockGapUsed) const;
    // Line length, then the column metrics, from the current set-up.
    void RefreshGeometry();

    ITextDocument& model_;
    AreaDescriptor area_;
    CTextStore* store_ = nullptr;
    CLayoutStyleSheet* styleSheet_ = nullptr;
    CFontTable* fontTable_ = nullptr;
    const CDocPageLayout* docLayout_ = nullptr;
    const CPageLayoutStyle* pageStyle_ = nullptr;
    int32_t pageStyleId_ = kNone;
    const CAreaFormat* areaRecord_ = nullptr;
    std::unique_ptr<CParaAttrData> paraData_;  // allocated on first use and kept
    bool paraDataPresent_ = false;
    int32_t paraPosition_ = kNone;
    const CTextLayoutStyle* paraStyle_ = nullptr;
    int32_t paraStyleId_ = kNone;
    const CTextLayoutStyle* imposedParaStyle_ = nullptr;
    bool pageStyleImposed_ = false;
    int32_t columnGapCount_ = 0;
    int32_t lineLength_ = 0;
    ColumnMetrics columns_;
    uint32_t layoutFlags_ = 0;
    // Page parity
    int32_t pageParity_ = 1;
};

}  // namespace vlk
