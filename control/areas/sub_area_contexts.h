#pragma once
// The contexts of the areas with a format record of their own: the footnote area, a page
// decoration and the text of a layout box. The record sits between the paragraph style and the
// page style in the cascade; each kind finds it at Open and rebinds it when the page set-up
// records are replaced.

#include <cstdint>
#include <optional>

#include "control/areas/text_area_context.h"
#include "control/styles/area_format.h"

namespace vlk {

struct CFrameTextFormat;
struct CHeaderFooterRecord;
class IFrameBoxSource;

// The common part of the three kinds: the area values that read the area record, and the
// sub-area Open.
class CSubAreaContext : public CTextAreaContext {
public:
    // The area's own values from its record; nullopt where the record leaves the field unset
    // (or there is no record).
    std::optional<SpacingPair> GetAreaParaTopSpace() const;
    std::optional<SpacingPair> GetAreaParaBottomSpace() const;
    std::optional<int32_t> GetAreaCharSize() const;
    // Ratios per mille.
    std::optional<int32_t> GetAreaCharHRatio() const;
    std::optional<int32_t> GetAreaCharVRatio() const;
    // Font slot 0-3 (Japanese, kana, roman, numeric) with -3 and -2 resolved to slots 2 and 0;
    // nullopt for -1 and for a slot outside 0-3.
    std::optional<int32_t> GetAreaFont(int32_t slot) const;
    std::optional<int32_t> GetAreaAlignment() const;
    // {unit, width}: unit non-zero when the width is in 1/100 mm.
    std::optional<SpacingPair> GetAreaTabWidth() const;
    // The record's spacing pair: nullopt when its ColumnType is unset; its CharSpaceMode and
    // CharSpace when the mode is set; in count mode (ColumnType 0) derived from CharCount over
    // the line length.
    std::optional<SpacingPair> GetAreaPitchPair() const;
    // The record's CharCount (0x8000 unset).
    int32_t GetAreaCharCount() const;

protected:
    CSubAreaContext(ITextDocument& model, const AreaDescriptor& area) : CTextAreaContext(model, area) {}

    // The record the area values read; null when the area has none.
    const CAreaFormat* AreaRecord() const { return areaFormat_; }
    void BindAreaRecord(const CAreaFormat* record);
    // The base's Open for a sub-area; 0 when it fails.
    [[nodiscard]] int32_t OpenSubArea();
    // The page-level character size and ratios (page style, else the document page layout).
    int32_t PageCharSize() const;
    int32_t PageCharHRatio() const;
    int32_t PageCharVRatio() const;
    // Character size x vertical ratio of the page level, as the page-level line gap uses it.
    int32_t PageCharHeight() const;
    // The page-level character size and width with the area's own values in front.
    int32_t AreaOrPageCharSize() const;
    int32_t AreaOrPageCharWidth() const;

private:
    const CAreaFormat* areaFormat_ = nullptr;
};

// Kind 1: the footnote area, whose record is the FootnoteArea of page style B, or of the
// document page layout for B = 0.
class CFootnoteAreaContext final : public CSubAreaContext {
public:
    CFootnoteAreaContext(ITextDocument& model, const AreaDescriptor& area) : CSubAreaContext(model, area) {}

    // Fails when descriptor word B names a page style the style sheet does not hold; the page
    // style is not put in force.
    [[nodiscard]] int32_t Open() override;
    // Only the top margin: the document page layout's FootNoteMargin.
    PageMargins GetMargins() const override;
    void SetPageStyleRecord(const CPageLayoutStyle& record) override;
    void SetDocPageLayout(const CDocPageLayout& record) override;

    std::optional<int32_t> GetAreaPitchMode() const override { return 1; }
    std::optional<int32_t> GetAreaCharsPerLine() const override;
    std::optional<SpacingPair> GetAreaCharSpace() const override;
    std::optional<SpacingPair> GetAreaLineGap() const override;
};

// Kind 2: a page decoration; its record is header/footer record C of page style B, or of the
// document page layout (always for the page-number area, C = 0).
class CHeaderFooterAreaContext final : public CSubAreaContext {
public:
    CHeaderFooterAreaContext(ITextDocument& model, const AreaDescriptor& area) : CSubAreaContext(model, area) {}

    // Fails when descriptor word B names a page style the style sheet does not hold, or C lies
    // outside 0-8; otherwise puts page style B in force.
    [[nodiscard]] int32_t Open() override;
    // The record's Margin on its own side and its far margin opposite; the others 0.
    PageMargins GetMargins() const override;
    // Side areas are vertical.
    int32_t IsVertical() const override;
    void SetPageStyleRecord(const CPageLayoutStyle& record) override;
    void SetDocPageLayout(const CDocPageLayout& record) override;

    std::optional<int32_t> GetAreaPitchMode() const override { return 1; }
    std::optional<int32_t> GetAreaCharsPerLine() const override;
    std::optional<SpacingPair> GetAreaCharSpace() const override;
    std::optional<SpacingPair> GetAreaLineGap() const override;
    int32_t MirrorAlignment(int32_t alignment) const override;

    // The record's first byte through out; 1 when it is non-zero. 0 without a record.
    int32_t GetVisibleByte(uint8_t& out) const;
    // The record's placement (CHeaderFooterRecord::Placement), mirrored on facing pages.
    int32_t GetPlacement() const;
    const CHeaderFooterRecord* GetDecorationRecord() const { return record_; }

    // The fixed spacing and line gap of a decoration area: 102/1024 and 200/1000.
    static constexpr int32_t kCharSpace = 102;
    static constexpr int32_t kLineGap = 200;

private:
    void BindDecorationRecord(const CHeaderFooterRecord* record);

    const CHeaderFooterRecord* record_ = nullptr;
    CAreaFormat format_{};  // the record's format as an area format
};

// Kind 3: the text of layout-box frame A; its record is the frame's box record.
class CLayoutBoxAreaContext final : public CSubAreaContext {
public:
    // frames: the document's frame table; null leaves the box without a record.
    CLayoutBoxAreaContext(ITextDocument& model, const AreaDescriptor& area, IFrameBoxSource* frames);

    // Binds the frame's box record (unless one is imposed) and measures the line.
    [[nodiscard]] int32_t Open() override;
    // A box keeps no page style.
    int32_t SetPageStyle(int32_t id) override;
    // The box's four inner margins; center 0.
    PageMargins GetMargins() const override;
    int32_t IsVertical() const override;
    AreaSize GetBoxSize() const override;
    int32_t GetLayoutFlags() const override { return 1; }

    std::optional<int32_t> GetAreaPitchMode() const override;
    std::optional<int32_t> GetAreaCharsPerLine() const override;
    std::optional<SpacingPair> GetAreaCharSpace() const override;
    std::optional<SpacingPair> GetAreaLineGap() const override;
    std::optional<int32_t> GetAreaAutoExpand() const override;
    bool AllowsHanging() const override;
    // The document-level values of a box are its format's, the document's where it leaves them.
    int32_t GetDocCharSize() const override;
    int32_t GetDocCharHRatio() const override;
    int32_t GetDocCharVRatio() const override;
    int32_t GetDocPitchMode() const override;
    int32_t GetDocCharsPerLine() const override;
    SpacingPair GetDocCharSpace() const override;
    // Relative spaces x the document character size / 1000.
    int32_t GetDocParaTopSpace() const override;
    int32_t GetDocParaBottomSpace() const override;

    // Imposes a box record (the caller keeps it alive): later Opens keep it.
    void SetBoxRecord(CFrameTextFormat& record);
    const CFrameTextFormat* GetBoxRecord() const { return box_; }
    std::optional<SpacingPair> GetBoxPitchPair() const { return GetAreaPitchPair(); }
    int32_t GetBoxCharCount() const { return GetAreaCharCount(); }
    // The box format's {LineSpaceMode, LineSpace}; nullopt when the mode is unset.
    std::optional<SpacingPair> GetBoxLineSpace() const;
    // The box size less the inner margins: along the line, then across the lines (exchanged
    // for a vertical box).
    AreaSize GetBoxInnerSize() const;
    // Half the document page layout's character size.
    int32_t GetDocHalfCharSize() const;

private:
    void BindBox(CFrameTextFormat* record);
    // Lines of the box in count mode: the cached count, computed and stored once when 0.
    int32_t BoxLineCount(int32_t charHeight) const;

    IFrameBoxSource* frames_;
    CFrameTextFormat* box_ = nullptr;
    bool boxImposed_ = false;
};

}  // namespace vlk
