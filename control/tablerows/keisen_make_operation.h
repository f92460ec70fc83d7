#pragma once
// The make side of the ruled-line operations: a gesture that draws a box with partitions and
// divided lines (kind 1), a trace through corners (2), braces (3), free lines (4) or changes
// existing lines (5). It keeps the geometry of the figure being drawn and builds from it the
// element list that the display and the drawers read.
//
// State, kinds, modes and events: keisen_make_operation.cpp; the positions of a gesture and the
// element list: keisen_make_operation_steps.cpp; corners, partitions, divided lines and the
// repeat: keisen_make_operation_figure.cpp; picking a ruled-line object and what the finished
// gesture hands the objects: keisen_make_operation_objects.cpp.

#include <cstdint>
#include <vector>

#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_object_gesture.h"
#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_operation.h"

namespace vlk {

class CKeisenMakeOperation final : public CKeisenOperation, public IKeisenDrawOperation {
public:
    // Current modes: 1 draw, 2 erase, 4 replace the picked figure, 5 draw with its attributes,
    // 7 switch a corner (kind 5 with start flag b).
    static constexpr int32_t kModeDraw = 1;
    static constexpr int32_t kModeErase = 2;
    static constexpr int32_t kModeReplace = 4;
    static constexpr int32_t kModePickedLooks = 5;
    static constexpr int32_t kModeCornerSwitch = 7;

    // The line or column divide settings of a box.
    struct DivideSettings {
        int32_t BaseSet = 0;
        CTextPos Base;
        int32_t Type = 0;  // 0 none, 1 equally, 2 interval
        uint16_t Equally = 1;  // the number of dividing lines
        uint16_t Interval = 1;
        int16_t BaseStyle = 1;
        uint32_t BaseColor = 0;
        uint32_t BaseBack = 0;
    };

    CKeisenMakeOperation() = default;
    // Clears the partitions and corners and status flag 50; the base then leaves the kind.
    ~CKeisenMakeOperation() override;

    // The initial state: kind 1, exec mode 1, line style 1, colour 0, no divide settings, and
    // status flag 50.
    void Init(CVireonControl& control);
    void SetOperation(int32_t kind);
    void SetExecMode(int32_t mode);
    int32_t GetCurrentMode() const override;
    bool IsDrawMode() const { return !IsChangeMode() && IsMakeOperation(); }
    bool IsChangeMode() const { return startFlags_.C != 0; }
    // Ends the gesture without drawing; without all a trace goes one corner back.
    int32_t Finish(bool all);
    void ResetAfterDraw();
    void ClearPartitions() { partitions_.clear(); }
    void ClearCorners() { corners_.clear(); }
    void ClearPointList() { points_.clear(); }
    void ClearDivideSettings();
    void ClearBraceFlags() { braceFlags_[0] = braceFlags_[1] = 0; }
    void ResetChangeSwitches();
    void FireWaitGuidance(bool on);

    // ---- Positions (1 accepted, 0 refused with the error) ----
    [[nodiscard]] int32_t StartStep(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t argument,
                                    int32_t& traced);
    [[nodiscard]] int32_t EndStep(const CTextPos& position, int32_t a, int32_t b, int32_t c, bool twice);
    [[nodiscard]] bool MoveCurrent(const CTextPos& position, bool alignToCorner, int32_t& traced);
    int32_t SetLineSide(int32_t side);
    [[nodiscard]] int32_t SetColumnSide(int32_t side);
    int32_t AddPoint(const CTextPos& position, int32_t mode);
    [[nodiscard]] int32_t AppendPartition(const CTextPos& position);
    [[nodiscard]] bool FindPartition(const CTextPos& position, int32_t& index) const;
    [[nodiscard]] int32_t GetDisplayPoints(int32_t& kind, std::vector<CTextPos>& points);

    // ---- The figure ----
    static bool Bend(const CTextPos& a, const CTextPos& b, const CTextPos& c);
    // p moved onto the straight line from start, horizontal when it lies nearer the start's line.
    CTextPos AlignToStart(const CTextPos& start, CTextPos p) const;
    [[nodiscard]] bool AddCorner(const CTextPos& p);
    [[nodiscard]] bool AddTracePoint(const CTextPos& p, int32_t& added);
    int32_t RemoveLastCorner();
    int32_t GetCornerCount() const { return static_cast<int32_t>(corners_.size()); }
    const std::vector<CKeisenLineElement>& GetPartitions() const { return partitions_; }
    // Partition index with its line style, line colour and back colour, which the partition's
    // automation object reads and writes; null outside the list.
    CKeisenLineElement* PartitionAt(int32_t index);
    void DeletePartition(int32_t index);
    // The current position; for a brace in change mode aligned to the start's line or column.
    CTextPos GetEndPosition() const;
    // A brace (kind 3) whose end, aligned to the start, lies on the start's line.
    bool IsHorizontalBrace() const;
    void SetLineDivideBase(const CTextPos& p) { SetDivideBase(lineDivide_, p); }
    void SetColumnDivideBase(const CTextPos& p) { SetDivideBase(columnDivide_, p); }
    void SetLineDivideType(int32_t type) { SetDivideType(lineDivide_, type); }
    void SetColumnDivideType(int32_t type) { SetDivideType(columnDivide_, type); }
    void SetLineDivideEqually(uint16_t n) { lineDivide_.Equally = n; }
    void SetLineDivideInterval(uint16_t n) { lineDivide_.Interval = n; }
    void SetColumnDivideEqually(uint16_t n) { columnDivide_.Equally = n; }
    void SetColumnDivideInterval(uint16_t n) { columnDivide_.Interval = n; }
    const DivideSettings& GetLineDivide() const { return lineDivide_; }
    const DivideSettings& GetColumnDivide() const { return columnDivide_; }
    [[nodiscard]] int32_t SetModeTwo();
    void SetFreeBraceOfParen(const CTextPos& p);
    // The old kind's data go: kind 1 its partitions, divide settings and changed flag, kind 2
    // its corners, kind 3 its brace flags.
    void LeaveKind(int32_t kind);
    // Places the last straight line, brace or free line again at p: 1, or 0 (error 9 for a
    // position outside a straight line's extent).
    [[nodiscard]] int32_t PlaceRepeatAt(const CTextPos& p);
    int32_t RestoreRepeat();

    // ---- Attributes ----
    void SetLineStyle(int16_t style) { lineStyle_ = style; }
    void SetLineColor(uint32_t color) { lineColor_ = color; }
    void SetBackColor(uint32_t back) { backColor_ = back; }
    void SetRoundCorner(int32_t on) { roundCorner_ = on; }
    int16_t GetLineStyle() const { return lineStyle_; }
    uint32_t GetLineColor() const { return lineColor_; }
    uint32_t GetBackColor() const { return backColor_; }
    int32_t GetRoundCorner() const { return roundCorner_; }
    // The brace switch (0 or 1); the brace that is drawn is EffectiveBraceType's.
    void SetBraceType(int32_t type) { braceType_ = type; }
    int32_t GetBraceType() const { return braceType_; }
    // 0 none, 1 a brace with its tip in the middle, 2 a free tip at the brace position: in
    // state 1 the brace switch; during a gesture 1 with end flag b, else from the brace flags.
    int32_t EffectiveBraceType() const;
    const CTextPos& GetBracePosition() const { return bracePosition_; }
    int32_t GetBraceFlag(int index) const { return braceFlags_[index]; }
    void SetStartArrow(int32_t on) { startArrow_ = on; }
    void SetEndArrow(int32_t on) { endArrow_ = on; }
    int32_t GetStartArrow() const { return startArrow_; }
    int32_t GetEndArrow() const { return endArrow_; }
    void SetChangeRange(int32_t range) { changeRange_ = range; }
    int32_t GetChangeRange() const { return changeRange_; }
    void SetChangeLineStyleSwitch(int32_t on) { changeStyle_ = on; }
    void SetChangeLineColorSwitch(int32_t on) { changeColor_ = on; }
    void SetChangeRoundCornerSwitch(int32_t on) { changeCorner_ = on; }
    int32_t GetChangeLineStyleSwitch() const { return changeStyle_; }
    int32_t GetChangeLineColorSwitch() const { return changeColor_; }
    int32_t GetChangeRoundCornerSwitch() const { return changeCorner_; }
    // The attributes of the object picked in change mode, which a change gives it.
    const KeisenLineAttributes& GetPickedAttributes() const { return pickedLooks_; }
    void SetPickedAttributes(const KeisenLineAttributes& picked) { pickedLooks_ = picked; }

    // ---- What the document's ruled-line objects take (keisen_make_operation_objects.cpp) ----
    KeisenObjectGesture GetObjectGesture() const;

    // ---- What the drawers read ----
    int32_t GetOperationKind() const override { return kind_; }
    int32_t GetColumnSide() const override { return CKeisenOperation::GetColumnSide(); }
    bool IsRoundCorner() const override;
    [[nodiscard]] int BuildElements(std::vector<CKeisenLineElement>& elements) override;
    int32_t GetPartitionCount() const override { return static_cast<int32_t>(partitions_.size()); }
    [[nodiscard]] int GetDrawerPoints(std::vector<CTextPos>& points) override;
    KeisenChangeSettings GetChangeSettings() const override;

private:
    void NotifyKindOrMode();
    [[nodiscard]] bool PrepareKind(int32_t kind);
    void SetDivideBase(DivideSettings& settings, const CTextPos& p);
    void SetDivideType(DivideSettings& settings, int32_t type);
    CKeisenLineElement Element(const CTextPos& p) const { return {p, lineStyle_, lineColor_, backColor_}; }
    // The divided lines of a box appended to the elements (lines: vertical axis).
    [[nodiscard]] bool Divide(const DivideSettings& settings, bool lines, std::vector<CKeisenLineElement>& elements);
    [[nodiscard]] bool AppendBraceElements(std::vector<CKeisenLineElement>& elements);
    // Picks the ruled-line object at p in change mode: 1 hit, 0 none, -1 failure.
    int32_t PickObject(const CTextPos& p, int32_t searchKind, CTextPos& first, CTextPos& second);
    void StorePicked(int32_t index, const CKeisenObject& object, const KeisenShapeBlock& shape);
    void PrepareRepeat();
    void RecomputeTransientFlags();

    int32_t modeTwo_ = 0;
    int32_t braceFlags_[2] = {0, 0};
    std::vector<CKeisenLineElement> elements_;
    int16_t lineStyle_ = 1;
    uint32_t lineColor_ = 0;
    uint32_t backColor_ = 0;
    int32_t roundCorner_ = 0;
    std::vector<CKeisenLineElement> partitions_;
    int32_t changed_ = 0;
    DivideSettings lineDivide_;
    DivideSettings columnDivide_;
    CTextPos lastClick_;
    std::vector<CTextPos> corners_;
    int16_t clickCount_ = 0;
    int32_t braceType_ = 0;
    CTextPos bracePosition_;
    int32_t startArrow_ = 0;
    int32_t endArrow_ = 0;
    int32_t changeRange_ = 1;
    int32_t changeStyle_ = 1;
    int32_t changeColor_ = 1;
    int32_t changeCorner_ = 0;
    int32_t pickedIndex_ = -1;
    int32_t pickedWords_[2] = {0, 0};
    KeisenLineAttributes pickedLooks_{.LineStyle = 1};
    CTextPos savedStart_;
    CTextPos repeatCurrent_;
    CTextPos repeatBrace_;
    // The words of the last drawn gesture that a repeat takes back.
    struct RepeatWords {
        int32_t ModeTwo = 0;
        int32_t StartB = 0;
        int32_t EndB = 0;
        int32_t Brace1 = 0;
        int32_t Brace2 = 0;
    } repeatWords_;
};

}  // namespace vlk
