#pragma once
// The ruled-line cursor: the object of caret mode 2 (control function mode 2, ruled-line drawing
// and modification). It starts the document's ruled-line engine for the caret's ruled-line
// cursor kind, hands the caret's positions to the engine, takes back from it the cursor's units,
// halves and bounds, keeps a feedback mark that shows the operation in progress and records the
// finished operations for macros.
//
// The object (start, engine state, begin, tracker): keisen_cursor.cpp; tracking, commit,
// finish, cancel, apply and the finish macro: keisen_cursor_operations.cpp; the steps of the
// automation objects and the keys: keisen_cursor_steps.cpp.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/automation/edit/keisen_cursor_engine.h"
#include "control/automation/edit/mode_object.h"
#include "control/editing/caret_keisen_cursor.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CATracker;
class CEditCaret;
class CEditPublic;
class CParaCursor;
class CVireonControl;
struct CTrackPos;

class CKeisenCursor final : public CModeObject, public IKeisenCursorObject {
public:
    // Operation kinds: 1-5 from the older engine, 10 and 11 from the newer one.
    enum Operation : int32_t { kNoOperation = 0, kDraw = 1, kErase = 2, kModify = 3, kMove = 4, kColumn = 5,
                               kNewerKind6 = 10, kNewerKind7 = 11 };
    // The control's status flag held while an operation runs.
    static constexpr int32_t kOperationFlag = 42;
    // The engine error of an area object that could not be made.
    static constexpr int32_t kNoAreaObject = 2;

    // Clears both positions and every flag; copies the caret's StopLineEdge bit.
    CKeisenCursor(CEditPublic& root, KeisenEngineMaker engineMaker);
    // Writes back the saved rule word and the StopLineEdge bit, tells the engine to finish and
    // ends the tracker.
    ~CKeisenCursor() override;
    CKeisenCursor(const CKeisenCursor&) = delete;
    CKeisenCursor& operator=(const CKeisenCursor&) = delete;

    // ---- The mode object ----
    // Starts with the caret's ruled-line cursor kind.
    [[nodiscard]] bool Start(int32_t stage) override;
    void Finish() override;
    // The operation kind while the engine tracks; 0 otherwise.
    int32_t State() const override { return tracking_ ? operationKind_ : 0; }
    // 32811, 32912, 32913, 32914 (Enter with no key, Shift, Control, the middle flag): begin an
    // operation at the caret or, while one tracks, finish it there. Backspace takes the gesture
    // a step back and Shift+Backspace all the way; Delete, between gestures, deletes the braces
    // and free lines that end at the cursor; Tab and Shift+Tab step to the next and the previous
    // ruled line of a table line. 0 when nothing was done.
    [[nodiscard]] int32_t RunCommand(uint32_t command) override;
    // After the caret was placed: a tracking operation follows it.
    void DrawFeedback(int32_t keyFlags) override;

    // ---- Start, settings and begin ----
    // Makes the engine for a ruled-line cursor kind: 1; 0 when there is none.
    [[nodiscard]] int32_t StartEngine(int32_t kind);
    int32_t ApplyEngineState() override;
    // After a property change of the engine: 1; 0 when the tracker could not be remade.
    [[nodiscard]] int32_t UpdateAfterChange();
    [[nodiscard]] int32_t Refresh();
    [[nodiscard]] int32_t BeginTrack(CEditCaret& caret, bool shift, bool control, bool middle, int32_t button) override;
    // The engine's begin step at a position: its result; a refusal is reported.
    [[nodiscard]] int32_t EngineStep(const CTextPos& position, bool shift, bool control, bool middle, int32_t button);
    void RecordMacro(int32_t flag, bool withPoint);
    [[nodiscard]] int32_t CreateTracker(int32_t state, uint16_t textId);
    [[nodiscard]] int32_t DrawTracker();
    bool IsTracking() const override { return tracking_; }
    void SetTracking(bool tracking) { tracking_ = tracking; }
    bool TrackingState();
    [[nodiscard]] bool GetPoint(std::vector<CTextPos>& points) const;
    bool AcceptsTarget() const { return !pending_; }
    [[nodiscard]] int32_t SetLinePosition(bool second) override;
    [[nodiscard]] int32_t SetColumnPosition(bool second) override;
    int32_t GetOperationKind() const override { return operationKind_; }
    int32_t GetLastError() const { return lastError_; }
    CATracker* GetTracker() const { return tracker_; }
    CKeisenEngine* GetEngine() const { return engine_.get(); }

    // ---- Tracking, commit, finish, cancel ----
    // -1 or 1 by line then item (1 when a lies before b); 0 for the same place and halves.
    static int32_t ComparePositions(const CTextPos& a, const CTextPos& b);
    void TrackTo(CEditCaret& caret, int32_t button) override;
    [[nodiscard]] int32_t CommitStep(CEditCaret& caret, int32_t value) override;
    [[nodiscard]] int32_t SendTrackPoints();
    [[nodiscard]] int32_t Finish(CEditCaret& caret, bool shift, bool control, bool middle, int32_t button) override;
    [[nodiscard]] int32_t EndStep(const CTextPos& position, bool shift, bool control, bool middle, int32_t button);
    void RecordFinishMacro(int32_t button);
    [[nodiscard]] int32_t ApplyOperation();
    int32_t EndTracker();
    [[nodiscard]] int32_t Cancel(CEditCaret& caret) override;
    void ResetEngine();

    // ---- The steps of the automation objects and the keys ----
    // The engine's start and end at a position with four option values: 1; 0 with the engine's
    // refusal reported (GetLastError).
    [[nodiscard]] int32_t SetStartPosition(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d);
    [[nodiscard]] int32_t SetEndPosition(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d);
    // A step's long result for the ruled-line automation objects: 0 when it went through (done
    // not 0), else the LastError value of the refusal.
    int32_t AutomationResult(int32_t done) const { return done != 0 ? 0 : lastError_; }
    // Opens an undo step before an automation object has the document changed, so that a
    // failed execution takes back only its own changes.
    void OpenUndoStep();
    // The engine's gesture went a step back outside the cursor (an automation object): the caret
    // follows the engine; a gesture that ended takes the mark and status flag 42 along.
    void FollowGestureStepBack();
    // The gesture in progress a step back (all: back to no gesture), the caret and the mark
    // following; a tracked gesture that ends leaves no undo record. 0 without a gesture.
    [[nodiscard]] int32_t StepGestureBack(bool all);
    [[nodiscard]] int32_t StepKind2(int32_t button);
    [[nodiscard]] int32_t CheckContinue(bool force);
    [[nodiscard]] int32_t CheckContinueAndSet(bool force);
    [[nodiscard]] int32_t CompleteDraw();
    [[nodiscard]] int32_t Repeat(const CTextPos& source);
    // Deletes the ruled-line objects of the edge's kinds (1 free lines, 2 braces, 3 both) that
    // have an end at the position; 0 with the last error set when the deletion fails.
    [[nodiscard]] int32_t DeleteDiagramOnEdge(const CTextPos& position, int32_t edge);
    int32_t EndEngineDisplay();
    void ReportError(int32_t error);
    void RecordKind5(int32_t direction, int32_t lineValue, int32_t secondValue);
    [[nodiscard]] bool GetEnginePosition(CTextPos& out, bool force) const;
    bool IsEngineKind2() const;
    [[nodiscard]] int32_t CompleteAtKey(CEditCaret& caret);
    [[nodiscard]] int32_t ButtonStep(CEditCaret& caret, int32_t button, bool flag);

private:
    // Hides the tracking mark and takes it off the control's marks.
    void RemoveTracker();
    // The point of a shape type at a position (keisen_tracker_shapes.h); a position in vertical
    // writing makes the mark vertical.
    [[nodiscard]] bool ComputeShape(CParaCursor& cursor, const CTextPos& position, int32_t type, CTrackPos& out);
    // The erase's chain through every tracked point, over the boxes of their lines: the mark's
    // answer.
    [[nodiscard]] int32_t SetChain(CParaCursor& cursor, const std::vector<CTextPos>& points);
    // The two-point kinds between two positions: the stroke or band of half-cell points, the rows'
    // band across their box (10 units inside its edges) and the columns' band between the column
    // edges, over the boxes of the lines between them. The mark's answer.
    [[nodiscard]] int32_t SetSpan(CParaCursor& cursor, CTextPos a, CTextPos b);
    // Shows the mark after its geometry was accepted: 1 when it is on screen.
    int32_t ShowTracker();
    CVireonControl& Control() const;
    // The operation kind of an engine kind: 1-5 as they are, 6 → 10, 7 → 11.
    static int32_t OperationOfEngineKind(int32_t engineKind);
    static int32_t TrackerKindOf(int32_t operationKind);
    void ReadOperationKind();
    void ApplyBounds(CEditCaret& caret, const KeisenBounds& bounds);
    // The last undo record goes, the abandoned marker is recorded.
    void AbandonStep();
    void RecordCall(int32_t function, std::initializer_list<int32_t> values);
    // The kind's completion of kinds 3, 4 and 5 (the draw on the document).
    [[nodiscard]] int32_t CompleteKind();

    CEditPublic& root_;
    KeisenEngineMaker engineMaker_;
    int32_t lastError_ = 0;
    int32_t operationKind_ = kNoOperation;
    int32_t engineVersion_ = 0;  // the caret's ruled-line cursor kind at start: above 9 the newer engine
    CTextPos startPosition_;
    CTextPos currentPosition_;
    bool tracking_ = false;
    bool secondFlag_ = false;
    uint16_t savedRule_ = 0;
    bool pending_ = true;
    bool busy_ = false;
    bool stepPending_ = false;
    bool trackerDraft_ = false;
    bool trackerFootnote_ = false;
    bool stopLineEdgeCopy_ = false;
    bool started_ = false;
    std::unique_ptr<CKeisenEngine> engine_;
    CATracker* tracker_ = nullptr;
};

}  // namespace vlk
