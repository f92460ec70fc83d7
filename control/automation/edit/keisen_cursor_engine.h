#pragma once
// The ruled-line engine as the ruled-line cursor drives it: the document's engine of one
// operation (draw, erase, modify, move, the column operation and the two kinds of the newer
// generation), which takes the cursor's positions, tracks a gesture and applies it to the
// document. The cursor knows the engine only through this face; the engine decides what its
// kinds, positions and options mean.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "control/editing/text_pos.h"

namespace vlk {

class CVireonControl;

// Engine states.
namespace keisen_engine_state {
inline constexpr int32_t kIdle = 1;
inline constexpr int32_t kTracking = 2;
inline constexpr int32_t kFinished = 3;  // complete: the operation must be applied
}  // namespace keisen_engine_state

// The bounds the cursor may move in: first and last line, first and last half cell (-1 open)
// and the half value that a half bound is stored with.
struct KeisenBounds {
    int32_t FirstLine = -1;
    int32_t LastLine = -1;
    int32_t FirstHalf = -1;
    int32_t LastHalf = -1;
    int32_t Half = 0;
};

// The words an engine gives the macro record of a finished operation.
struct KeisenMacroWords {
    uint16_t LineValue = 0;     // the 16-bit ruled-line value
    int32_t SecondValue = 0;
    bool Cancelled = false;     // the second value is recorded as -1
    int32_t LineDirection = 0;  // 1, 2, 4, 5
    bool Extended = false;      // kind 1: direction 1 records as 2
    int32_t FirstOption = 0;    // kind 1: 1 or 2; kind 5: the line value is recorded when set
    int32_t FirstOptionValue = 0;
    int32_t SecondOption = 0;   // kind 1: 1 or 2; kind 5: the second value is recorded when set
    int32_t SecondOptionValue = 0;
    int32_t ThirdOption = 0;    // kind 5: the side test is recorded when set
    bool SideTest = false;
    int32_t Mode = 0;           // kind 5: 1 or another mode
    int32_t FirstFlag = 0;      // kind 4
    int32_t SecondFlag = 0;
    bool Test = false;          // kind 11
    bool Option = false;
    int32_t RepeatWord = 0;     // the repeat: 2 records 0, else 1
};

class CKeisenEngine {
public:
    virtual ~CKeisenEngine() = default;

    // The engine's kind: 1-5 older kinds, 6 and 7 the newer generation's (operation kinds 10, 11).
    virtual int32_t Kind() const = 0;
    // 1 idle, 2 tracking, 3 finished; 0 when the engine fell back from its operation.
    virtual int32_t State() const = 0;
    // The newer generation takes points through its operation object.
    virtual bool IsNewer() const = 0;

    // ---- Steps: 0 refused (the error code says why) ----
    [[nodiscard]] virtual int32_t BeginStep(const CTextPos& position, bool shift, bool control, bool middle,
                                            int32_t button) = 0;
    [[nodiscard]] virtual int32_t TrackStep(const CTextPos& position, int32_t buttonOrLastResult) = 0;
    [[nodiscard]] virtual int32_t EndStep(const CTextPos& position, bool shift, bool control, bool middle,
                                          int32_t button) = 0;
    // Whether a button continues the operation (0 refused).
    [[nodiscard]] virtual int32_t ButtonTest(int32_t button) = 0;
    // Takes an intermediate point (kinds 1 and 3): 0 refused.
    [[nodiscard]] virtual int32_t CommitPoint(const CTextPos& position, int32_t value) = 0;
    // Kind 3: whether the operation allows a commit now.
    virtual bool AllowsCommit() const = 0;
    virtual bool CanCancel() const = 0;
    // The repeat of the last operation at a position (older generation): 0 refused.
    [[nodiscard]] virtual int32_t RepeatTest(const CTextPos& position) = 0;
    // 1 when the operation goes on after its last point.
    virtual int32_t ContinuationTest() const = 0;
    // The operation can finish at the key (a point is pending / it may end).
    virtual bool HasPendingPoint() const = 0;
    virtual bool CanFinish() const = 0;
    // Starts and ends a position set by the ruled-line automation objects (four option values):
    // 0 refused.
    [[nodiscard]] virtual int32_t SetStart(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) = 0;
    [[nodiscard]] virtual int32_t Prepare(int32_t state, uint16_t textId) = 0;
    [[nodiscard]] virtual int32_t SetEnd(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) = 0;
    // After SetEnd: whether the operation is done.
    virtual bool IsDone() const = 0;
    virtual void Reset() = 0;
    // The gesture in progress goes one step back (a trace loses its last corner, any other
    // ends), or with all back to no gesture: 1; 0 when no gesture was in progress.
    [[nodiscard]] virtual int32_t StepBack(bool all) = 0;
    // While an operation is applied the engine is marked.
    virtual void SetApplying(bool applying) = 0;

    // ---- Errors ----
    virtual int32_t ErrorCode() const = 0;
    virtual void SetErrorCode(int32_t code) = 0;
    // The control's message code for an engine error.
    virtual uint32_t MapError(int32_t code) const = 0;

    // ---- Cursor settings ----
    // The first (false) or second (true) line or column position: 0 refused.
    [[nodiscard]] virtual int32_t SetLinePosition(bool second) = 0;
    [[nodiscard]] virtual int32_t SetColumnPosition(bool second) = 0;
    virtual int32_t LineUnit() const = 0;
    virtual int32_t ColumnUnit() const = 0;
    virtual int32_t LineFlag() const = 0;
    virtual int32_t ColumnFlag() const = 0;
    virtual bool KeepLine() const = 0;
    virtual bool KeepItem() const = 0;
    virtual bool StopAtLineEdge() const = 0;
    // 2 vertical writing.
    virtual int32_t Direction() const = 0;
    virtual KeisenBounds Bounds() const = 0;
    // The tracked points; false when the engine has none to give.
    [[nodiscard]] virtual bool Points(std::vector<CTextPos>& out) const = 0;
    // The engine's own position (where a finished or cancelled operation leaves the cursor);
    // false when it has none.
    [[nodiscard]] virtual bool Position(CTextPos& out) const = 0;
    // The operation wants its shape closed (kind 1).
    virtual bool IsClosing() const = 0;
    virtual KeisenMacroWords MacroWords() const = 0;

    // ---- The newer generation's point intake (false without the operation object) ----
    virtual bool HasOperation() const = 0;
    [[nodiscard]] virtual int32_t TakeNewPoint(const CTextPos& point) = 0;
    [[nodiscard]] virtual int32_t TakeMovedPoint(const CTextPos& point) = 0;
    [[nodiscard]] virtual int32_t TakeClosingPoint(const CTextPos& point) = 0;
    virtual void FinishOpenSegment() = 0;
    virtual void ClearPointArrays() = 0;
    virtual void EndDrawing() = 0;
    virtual void Redraw() = 0;
    // The operation word (2: the kind-2 operation).
    virtual int32_t OperationWord() const = 0;

    // ---- The document side: the ruled-line area objects ----
    // Applies the finished operation to the document (area object type 4), draws it (type 5),
    // repeats it (type 5) or deletes the ruled-line objects of the edge's kinds (1 free lines,
    // 2 braces, 3 both) with an end at a position (type 5): nonzero on success, else 0 with the
    // error (2 when the area object could not be made).
    [[nodiscard]] virtual int32_t ApplyToDocument(int32_t& error) = 0;
    [[nodiscard]] virtual int32_t DrawToDocument(int32_t& error) = 0;
    [[nodiscard]] virtual int32_t RepeatInDocument(int32_t& error) = 0;
    [[nodiscard]] virtual int32_t DeleteDiagramOnEdge(const CTextPos& position, int32_t edge, int32_t& error) = 0;
    // Told when the cursor that owns the engine goes.
    virtual void FinishOperation() = 0;
};

// The one mapping between the cursor's kinds and the engine's: 1-5 are the same, the cursor's
// 10 and 11 are the engine's line and column modification 6 and 7; other kinds have none (0).
inline constexpr int32_t kKeisenModifyKindShift = 4;
constexpr int32_t EngineKindOfCursorKind(int32_t cursorKind) {
    if (cursorKind >= 1 && cursorKind <= 5) return cursorKind;
    if (cursorKind == 10 || cursorKind == 11) return cursorKind - kKeisenModifyKindShift;
    return 0;
}
constexpr int32_t CursorKindOfEngineKind(int32_t engineKind) {
    return engineKind == 6 || engineKind == 7 ? engineKind + kKeisenModifyKindShift : engineKind;
}

// Makes the engine of a ruled-line cursor kind for the control (above 9 the newer generation):
// null when there is none or it cannot start.
using KeisenEngineMaker = std::function<std::unique_ptr<CKeisenEngine>(CVireonControl& control, int32_t cursorKind)>;

// The document's ruled-line engine (keisen_operation_engine.cpp): null for a cursor kind that
// has none.
std::unique_ptr<CKeisenEngine> MakeDocumentKeisenEngine(CVireonControl& control, int32_t cursorKind);

}  // namespace vlk
