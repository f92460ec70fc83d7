#pragma once
// The blocks of a pane's view settings: the part every screen block has, the draft, image and
// print blocks, the layout grid and the auxiliary word, with their defaults and stream words.
// Colours are COLORREF values (0x00BBGGRR).

#include <cstdint>

#include "control/view/panes/settings_record.h"

namespace vlk {

// `word` with `bits` set when `on`, else cleared.
constexpr uint32_t SetOrClearBits(uint32_t word, uint32_t bits, bool on) { return on ? word | bits : word & ~bits; }

// A page count from outside made usable: below one page gives one.
constexpr int32_t SaneMultiPageNumber(int32_t pages) { return pages < 1 ? 1 : pages; }

// markFlags bits read by the blocks themselves and by the pane layout.
inline constexpr uint32_t kMarkVScrollBar = 0x1;
inline constexpr uint32_t kMarkHScrollBar = 0x2;
inline constexpr uint32_t kMarkVRuler = 0x4;  // the line-attribute column in the draft view
inline constexpr uint32_t kMarkHRuler = 0x8;
inline constexpr uint32_t kMarkCommentLine = 0x400;
inline constexpr uint32_t kMarkNullKeisen = 0x80000;
inline constexpr uint32_t kMarkSplitBoxes = 0x200000;   // split boxes at the scroll bars' ends
inline constexpr uint32_t kMarkRulerButtons = 0x400000;  // the bottom ruler's two menu buttons

// lineFlags bits.
inline constexpr uint32_t kLineBetweenLine = 0x2;

// draftFlags bits.
inline constexpr uint32_t kDraftLinePitch = 0x1;
inline constexpr uint32_t kDraftBetweenLineInStream = 0x2;
inline constexpr uint32_t kDraftLineNumber = 0x4;
inline constexpr uint32_t kDraftFootnotePane = 0x8;
inline constexpr uint32_t kDraftAuxColumn = 0x10;
inline constexpr uint32_t kDraftPageDivideLine = 0x20;
inline constexpr uint32_t kDraftFigureMark = 0x40;

// pageDeco bits.
inline constexpr uint32_t kDecoMarginLine = 0x1;
inline constexpr uint32_t kDecoTombo = 0x2;
inline constexpr uint32_t kDecoPaperArea = 0x4;
inline constexpr uint32_t kDecoMarginLine2 = 0x10;
inline constexpr uint32_t kDecoTombo2 = 0x40;
inline constexpr uint32_t kDecoRegistryPageNumber = 0x100;
inline constexpr uint32_t kDecoPaperEdge = 0x200;
inline constexpr uint32_t kDecoFrameLink = 0x1000;

// imageFlags bits.
inline constexpr uint32_t kImagePaperCache = 0x1;
inline constexpr uint32_t kImageMarginArea = 0x2;
inline constexpr uint32_t kImageStreamMarginLine = 0x8;  // only in the stream
inline constexpr uint32_t kImageActivateOleFrame = 0x10;

inline constexpr uint32_t kFrameShown = 0x1;
inline constexpr uint32_t kFrameOutline = 0x4;

// How a frame of one kind is outlined and decorated.
struct CFrameDisplayRecord {
    uint32_t flags = 0;  // 0x1 shown, 0x4 outline, 0x8 decoration before, 0x10 after the contents
    uint32_t lineColor = 0;
    int32_t lineKind = 0;
    uint32_t linkColor = 0;
    int32_t linkLineKind = 0;

    friend bool operator==(const CFrameDisplayRecord&, const CFrameDisplayRecord&) = default;
};

// The words of every screen block.
class CPaneSettingsBlock : public CSettingsRecord {
public:
    static constexpr uint32_t kCommonStreamSize = 48;
    static constexpr uint32_t kCommonExtensionSize = 12;

    int32_t zoom = 100;
    int32_t backColorType = 1;
    int32_t charColorType = 1;
    int32_t rulerUnit = 0;
    int32_t diagonalArrowLength = -1;
    int32_t diagonalArrowAngle = 300;
    uint32_t backColor = 0xFFFFFF;
    uint32_t charColor = 0;
    uint32_t knobColor = 0xFF00FF;
    uint32_t nullKeisenColor = 0xC0C0C0;
    uint32_t markFlags = 0x3FF81FFF;
    int32_t keisenWidthRate = 100;
    uint32_t lineFlags = 0x42F;
    uint32_t betweenLineColor = 0xC0C0C0;
    uint32_t attrMarkKinds = 0xFFF;

    friend bool operator==(const CPaneSettingsBlock&, const CPaneSettingsBlock&) = default;

protected:
    CPaneSettingsBlock() = default;

    void WriteCommon(SettingsWriter& writer, int32_t zoomWord) const;
    void WriteCommonExtension(SettingsWriter& writer) const;
    [[nodiscard]] bool ReadCommon(SettingsReader& reader);
    void ReadCommonExtension(SettingsReader& reader);
    uint32_t CommonExtensionSize() const { return version == kSettingsExtendedVersion ? kCommonExtensionSize : 0; }
};

class CDraftSettings final : public CPaneSettingsBlock {
public:
    static constexpr uint16_t kTypeId = 1;

    int32_t linePitchUnit = 0;
    int32_t draftAuxMode = 0;
    int32_t draftAuxWidth = 0;
    int32_t footnotePaneHeight = 0;
    int32_t draftAuxLines = 5;
    uint32_t draftFlags = 0x42;
    int32_t zoomSpecial = 0;
    int32_t pickOut1 = -1;
    int32_t pickOut2 = -1;
    int32_t pickOutFlag = 0;

    // Whether pick-out items are shown.
    bool HasPickOutItems() const;
    void SetDraftFlag(uint32_t bit, int32_t on);

    uint16_t GetTypeId() const override { return kTypeId; }
    uint32_t GetStreamSize() const override { return 76; }
    uint32_t GetExtensionSize() const override;
    void WriteTo(SettingsWriter& writer) const override;
    void WriteExtension(SettingsWriter& writer) const override;
    [[nodiscard]] bool ReadFrom(SettingsReader& reader) override;
    void ReadExtension(SettingsReader& reader) override;
    void AfterLoad() override;

    friend bool operator==(const CDraftSettings&, const CDraftSettings&) = default;
};

// A page line (margin line or crop mark) of the image view.
struct CPageLine {
    uint32_t color = 0xC0C0C0;
    int32_t pattern = 0;

    friend bool operator==(const CPageLine&, const CPageLine&) = default;
};

class CImageSettings : public CPaneSettingsBlock {
public:
    static constexpr uint16_t kTypeId = 2;

    CImageSettings();

    CFrameDisplayRecord oleFrame{0x1D, 0x404040, 1, 0xFF0000, 0};
    CFrameDisplayRecord layoutFrame{0x1D, 0x404040, 0, 0xFF0000, 0};
    CFrameDisplayRecord insertFrame{0x1D, 0x404040, 2, 0xFF0000, 0};
    CFrameDisplayRecord atlasFrame{0x19, 0x404040, 0, 0xFF0000, 0};
    CPageLine marginLine;
    CPageLine tombo;
    CPageLine marginLine2;
    CPageLine tombo2;
    uint32_t imageColorA = 0xFFFFFF;
    uint32_t imageColorB = 0;
    uint32_t paperColor = 0xFFFFFF;
    uint32_t imageColorC = 0x808080;
    int32_t paperEdgeWidth = 96;
    int32_t zoomSpecial = 2;
    int32_t vPaperSpace = 250;
    int32_t hPaperSpace = 250;
    int32_t multiPageNumber = 1;
    int32_t imageBackColorType = 0;
    uint32_t pageDeco = 0xA54;
    uint32_t imageFlags = 1;

    uint16_t GetTypeId() const override { return kTypeId; }
    uint32_t GetStreamSize() const override { return 204; }
    uint32_t GetExtensionSize() const override;
    void WriteTo(SettingsWriter& writer) const override;
    void WriteExtension(SettingsWriter& writer) const override;
    [[nodiscard]] bool ReadFrom(SettingsReader& reader) override;
    void ReadExtension(SettingsReader& reader) override;
    void AfterLoad() override;

    friend bool operator==(const CImageSettings&, const CImageSettings&) = default;
};

class CPrintSettings final : public CImageSettings {
public:
    static constexpr uint16_t kTypeId = 6;

    CPrintSettings();

    uint16_t GetTypeId() const override { return kTypeId; }

    friend bool operator==(const CPrintSettings&, const CPrintSettings&) = default;
};

// The layout grid. Intervals are hundredths of the grid's unit.
class CGridSettings final : public CSettingsRecord {
public:
    static constexpr uint16_t kTypeId = 0;

    int32_t pattern = 1;
    int32_t lineStyle = 2;
    int32_t unit = 0;
    uint32_t color = 0xC0C0C0;
    int32_t hInterval = 2000;
    int32_t vInterval = 2000;
    int32_t lcHInterval = 10;
    int32_t lcVInterval = 10;
    int32_t hSnapDivide = 4;
    int32_t vSnapDivide = 4;
    int32_t lcHSnapDivide = 4;
    int32_t lcVSnapDivide = 4;
    int32_t display = 0;
    int32_t snapMode = 0;
    int32_t isAdjustMargin = 0;

    uint16_t GetTypeId() const override { return kTypeId; }
    uint32_t GetStreamSize() const override { return 52; }
    void WriteTo(SettingsWriter& writer) const override;
    [[nodiscard]] bool ReadFrom(SettingsReader& reader) override;

    friend bool operator==(const CGridSettings&, const CGridSettings&) = default;
};

// One further word kept with the settings; a loaded document never sets it.
class CViewAuxSettings final : public CSettingsRecord {
public:
    static constexpr uint16_t kTypeId = 4;

    int32_t value = 0;

    uint16_t GetTypeId() const override { return kTypeId; }
    uint32_t GetStreamSize() const override { return 4; }
    void WriteTo(SettingsWriter& writer) const override;
    [[nodiscard]] bool ReadFrom(SettingsReader& reader) override;

    friend bool operator==(const CViewAuxSettings&, const CViewAuxSettings&) = default;
};

}  // namespace vlk
