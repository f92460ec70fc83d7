#pragma once
// The page grid of a page-layout style, of the document page layout or of a frame's text
// format, exchanged with a page-setup value block: the holder fills a flat parameter record
// from the source, derives the grid values, writes them into the block and lets the block
// recompute; the To... calls read the block back into the record and the record into a target
// of the same kind.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/print/page_setup_block.h"

namespace vlk {

struct CDocPageLayout;
struct CFrameTextFormat;
struct CPageLayoutStyle;

// One text area of the page as the exchange uses it.
struct CPageGridArea {
    uint8_t present = 0;
    int32_t value = 0;
    uint8_t positionMode = 0;  // 0-3: measured from the top, bottom, left or right
    int32_t baseValue = 0;
};

// The page grid in document units.
struct CPageGridParams {
    int32_t paperWidth = 0;
    int32_t paperHeight = 0;
    uint8_t splitMode = 0;  // 0 none, 1 left and right halves, 2 top and bottom halves
    int32_t topMargin = 0;
    int32_t bottomMargin = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t splitGap = 0;
    uint8_t vertical = 0;
    int32_t twoColumnGap = 0;
    int32_t threeColumnGap = 0;
    int32_t twoColumnSpacing = 0;    // plat::kColumnFormUnset when the form is not set
    int32_t threeColumnSpacing = 0;
    int16_t linesPerPage = 0;
    uint8_t lineSpacingAbsolute = 0;
    int32_t lineSpacing = 0;  // document units when absolute, else per mille of the height
    uint16_t gridFlag = 0;    // 1: the counts follow from the character settings
    int16_t charsPerLine = 0;
    int32_t sizeRatio = 100;  // percent
    uint8_t charSpacingAbsolute = 0;
    int32_t charSpacing = 0;  // document units when absolute, else 1/1024 of the width
    uint16_t charWidth = 0;
    uint16_t charSize = 0;
    std::array<CPageGridArea, 9> areas{};
};

// The grid values derived from a record.
struct CPageGridValues {
    int32_t charsPerLine = 0;
    int32_t linesPerPage = 0;
    int32_t charPitch = 0;
    int32_t linePitch = 0;
    int32_t twoColumnUnit = 0;
    int32_t twoColumnCount = 0;
    int32_t threeColumnUnit = 0;
    int32_t threeColumnCount = 0;
};
[[nodiscard]] CPageGridValues DerivePageGrid(const CPageGridParams& params);
// Whether the page leaves room for text: the paper less its margins (each half of a split page)
// has a length along and across the lines, and its grid holds at least one character a line
// and one line a page, each at least one document unit long.
[[nodiscard]] bool PageGridHoldsText(const CPageGridParams& params);

class CPrintParamHolder {
public:
    enum SourceKind : uint16_t { kNoSource = 0, kPageStyle = 1, kDocPageLayout = 2, kFrameStyle = 3 };

    CPrintParamHolder() = default;
    ~CPrintParamHolder() { Free(); }
    CPrintParamHolder(const CPrintParamHolder&) = delete;
    CPrintParamHolder& operator=(const CPrintParamHolder&) = delete;

    // Each replaces what the holder carried. A frame's text takes its paper from the extent.
    void FromPageStyle(const CPageLayoutStyle& style);
    void FromDocPageLayout(const CDocPageLayout& layout);
    void FromFrameStyle(const CFrameTextFormat& format, int32_t width, int32_t height);

    // 1 after reading the block back into the target; 0, with nothing changed, when the holder
    // was filled from another kind of source. The target's area records stay as they are.
    [[nodiscard]] int32_t ToPageStyle(CPageLayoutStyle& style);
    [[nodiscard]] int32_t ToDocPageLayout(CDocPageLayout& layout);
    [[nodiscard]] int32_t ToFrameStyle(CFrameTextFormat& format);

    void Free();

    SourceKind Source() const { return sourceKind_; }
    const CPageGridParams* Params() const { return params_.get(); }
    plat::PageSetupBlock* Block() { return block_.get(); }
    // The status of the block's last recomputation (plat::kPageSetupGridFits).
    uint32_t RecomputeStatus() const { return recomputeStatus_; }

private:
    void Begin(SourceKind kind, const plat::PrintValueBlock* storedSetup);
    void WriteBlock();
    void ReadBlock();
    [[nodiscard]] bool ReadBackFrom(SourceKind kind);

    SourceKind sourceKind_ = kNoSource;
    std::unique_ptr<CPageGridParams> params_;
    std::unique_ptr<plat::PageSetupBlock> block_;
    uint32_t recomputeStatus_ = 0;
};

}  // namespace vlk
