#pragma once
// The ruled-line operation object: one gesture of the caret's ruled-line mode from the first
// pick to its execution: the operation kind, the picked positions, the state of the gesture,
// the settings and the last error. It raises and clears the control's status flags of the
// gesture and tells the host through the control's events. The make side
// (keisen_make_operation.h) draws new lines and figures; the modify side
// (keisen_modify_operation.h) moves a table's line or column boundaries.

#include <cstdint>
#include <vector>

#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;
class CVireonControl;

// Operation kinds: 1-5 make (box, trace, braces, free lines, change), 6 line and 7 column
// modification.
namespace keisen_operation_kind {
inline constexpr int32_t kBox = 1;
inline constexpr int32_t kTrace = 2;
inline constexpr int32_t kBrace = 3;
inline constexpr int32_t kFreeLine = 4;
inline constexpr int32_t kChange = 5;
inline constexpr int32_t kLineModify = 6;
inline constexpr int32_t kColumnModify = 7;
}  // namespace keisen_operation_kind

// Gesture states.
namespace keisen_operation_state {
inline constexpr int32_t kIdle = 1;
inline constexpr int32_t kStartSet = 2;
inline constexpr int32_t kEndSet = 3;
}  // namespace keisen_operation_state

// Error codes of the operations and drawers.
namespace keisen_error {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kBindFailed = 1;
inline constexpr int32_t kServiceUnavailable = 2;
inline constexpr int32_t kRecordBuffer = 3;
inline constexpr int32_t kOutOfMemory = 4;
inline constexpr int32_t kPlaceRefused = 5;
inline constexpr int32_t kLinesLocked = 6;
inline constexpr int32_t kNoColumnLimits = 7;
inline constexpr int32_t kNotTableLine = 8;
inline constexpr int32_t kRepeatOutside = 9;
inline constexpr int32_t kBadObjectEnds = 10;
inline constexpr int32_t kNotLaidOut = 11;
inline constexpr int32_t kPastBoxLine = 12;
inline constexpr int32_t kLayoutCheck = 13;
inline constexpr int32_t kBraceOnOneLine = 14;
}  // namespace keisen_error

class CKeisenOperation {
public:
    // Status flags of the control that the operations raise and clear.
    static constexpr int32_t kMakeKindFlag = 12;
    static constexpr int32_t kMakeGestureFlag = 13;
    static constexpr int32_t kBentGestureFlag = 14;
    static constexpr int32_t kLineGestureFlag = 27;
    static constexpr int32_t kColumnGestureFlag = 36;
    static constexpr int32_t kLineModifyFlag = 37;
    static constexpr int32_t kColumnModifyFlag = 44;
    static constexpr int32_t kMakeObjectFlag = 50;
    static constexpr int32_t kNoMakeKindFlag = 64;

    // Three words recorded with the start and the end of a gesture.
    struct FlagTriple {
        int32_t A = 0;
        int32_t B = 0;
        int32_t C = 0;
    };

    // Leaves the kind's status flags, resumes the passed-time counter, xvlGuidance (0),
    // xvlLock (false, false).
    virtual ~CKeisenOperation();
    CKeisenOperation(const CKeisenOperation&) = delete;
    CKeisenOperation& operator=(const CKeisenOperation&) = delete;

    int32_t GetOperation() const { return kind_; }
    int32_t GetState() const { return state_; }
    int32_t GetExecMode() const { return execMode_; }
    int32_t GetLastError() const { return error_; }
    void SetError(int32_t code) { error_ = code; }
    const CTextPos& GetStartPosition() const { return start_; }
    const CTextPos& GetCurrentPosition() const { return current_; }
    bool IsMakeOperation() const { return kind_ >= keisen_operation_kind::kBox && kind_ <= keisen_operation_kind::kChange; }
    bool IsModifyOperation() const {
        return kind_ == keisen_operation_kind::kLineModify || kind_ == keisen_operation_kind::kColumnModify;
    }
    int32_t GetLineUnit() const { return lineUnit_; }
    int32_t GetColumnUnit() const { return columnUnit_; }
    int32_t GetLineSide() const { return lineSide_; }
    int32_t GetColumnSide() const { return columnSide_; }
    void GetRowRange(int32_t& low, int32_t& high) const { low = rowLow_; high = rowHigh_; }
    void GetColumnRange(int32_t& low, int32_t& high) const { low = columnLow_; high = columnHigh_; }
    // The transient flags, 0-based: 0 the caret stops at line edges while a gesture runs (the
    // trace flag of kind 2), 1 the caret keeps its line, 2 it keeps its column.
    int32_t GetTransientFlag(int index) const { return transient_[index]; }
    const FlagTriple& GetStartFlags() const { return startFlags_; }
    const FlagTriple& GetEndFlags() const { return endFlags_; }
    int32_t GetRepeatFlag() const { return repeat_; }
    // The argument of the gesture's start step (an extra trace click when set).
    int32_t GetStartArgument() const { return startArgument_; }

    // Leaves state 3 for state 2 without events (the automation objects' end reset): whether
    // the operation was in state 3.
    bool ResetEnd() {
        if (state_ != keisen_operation_state::kEndSet) return false;
        state_ = keisen_operation_state::kStartSet;
        return true;
    }

    // The LastError value of the automation objects for an error code.
    static uint32_t ErrorToLastError(int32_t code);
    // Whether the paragraph that holds p is a table row.
    bool IsTableLine(const CTextPos& p) const;
    // False (error 5) for a position in a chained layout box or in a header or footer; error 2
    // when the frame table cannot be had.
    [[nodiscard]] bool ValidatePosition(const CTextPos& p);

protected:
    CKeisenOperation() = default;

    // State 1, empty point list, units 2, sides 0, open ranges, cleared flags, xvlGuidance (2),
    // start and current position at the caret.
    void InitBase(CVireonControl& control);
    // Leaves the old kind's status flags, stores the kind and enters the new kind's.
    void StoreOperation(int32_t kind);
    void LeaveKindFlags();
    void EnterKindFlags();
    // Stores the exec mode and has the pointer shape follow it.
    void StoreExecMode(int32_t mode);
    void OnStartSet();
    void OnEndSet();
    void EndGesture();
    void ResetToStart();
    void ClearTransientFlags() { transient_[0] = transient_[1] = transient_[2] = 0; }
    void ClearRanges() { rowLow_ = rowHigh_ = columnLow_ = columnHigh_ = -1; }
    void ClearFlagTriples() { startFlags_ = {}; endFlags_ = {}; }
    // The gesture flag of the kind: 27, 36 or 13.
    int32_t GestureFlag() const;

    // xvlKeisenStatusChanged (status, kind) for the make kinds; nothing for 6 and 7.
    void FireStatus(int32_t status);
    void FireGuidance(int32_t message);
    void FireLock(bool focus, bool menu);
    CVireonControl& Control() const { return *control_; }
    // The control's edit root object; null without one.
    CEditPublic* EditRoot() const;
    void PausePassedTime();
    void ResumePassedTime();

    CVireonControl* control_ = nullptr;
    int32_t error_ = 0;
    CTextPos start_;
    CTextPos current_;
    std::vector<CTextPos> points_;
    int32_t kind_ = 0;
    int32_t execMode_ = 0;
    int32_t state_ = keisen_operation_state::kIdle;
    int32_t startArgument_ = 0;
    FlagTriple startFlags_;
    FlagTriple endFlags_;
    int32_t lineUnit_ = 2;
    int32_t lineSide_ = 0;
    int32_t columnUnit_ = 2;
    int32_t columnSide_ = 0;
    int32_t rowLow_ = -1;
    int32_t rowHigh_ = -1;
    int32_t columnLow_ = -1;
    int32_t columnHigh_ = -1;
    int32_t transient_[3] = {0, 0, 0};
    int32_t repeat_ = 0;
    int32_t savedRepeat_ = 0;

private:
    // The passed-time pauses this object holds, so that each is resumed once.
    int32_t pauses_ = 0;
};

}  // namespace vlk
