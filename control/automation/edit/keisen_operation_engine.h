#pragma once
// The document's ruled-line engine behind the ruled-line cursor: one make operation (cursor
// kinds 1-5) or modify operation (cursor kinds 10 and 11, the operation's kinds 6 and 7) that
// takes the cursor's positions, and the document's ruled-line service that carries a finished
// gesture out.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/automation/edit/keisen_cursor_engine.h"

namespace vlk {

class CEditPublic;
class CKeisenMakeOperation;
class CKeisenModifyOperation;
class CKeisenOperation;

class CKeisenOperationEngine final : public CKeisenEngine {
public:
    // Null for a cursor kind without an operation.
    static std::unique_ptr<CKeisenOperationEngine> Create(CVireonControl& control, int32_t cursorKind);
    ~CKeisenOperationEngine() override;

    // The operation object: exactly one of the two is set.
    CKeisenMakeOperation* GetMakeOperation() const { return make_.get(); }
    CKeisenModifyOperation* GetModifyOperation() const { return modify_.get(); }

    int32_t Kind() const override;
    int32_t State() const override;
    bool IsNewer() const override { return modify_ != nullptr; }

    [[nodiscard]] int32_t BeginStep(const CTextPos& position, bool shift, bool control, bool middle,
                                    int32_t button) override;
    [[nodiscard]] int32_t TrackStep(const CTextPos& position, int32_t buttonOrLastResult) override;
    [[nodiscard]] int32_t EndStep(const CTextPos& position, bool shift, bool control, bool middle,
                                  int32_t button) override;
    [[nodiscard]] int32_t ButtonTest(int32_t /*button*/) override { return 1; }
    [[nodiscard]] int32_t CommitPoint(const CTextPos& position, int32_t value) override;
    bool AllowsCommit() const override;
    bool CanCancel() const override { return true; }
    [[nodiscard]] int32_t RepeatTest(const CTextPos& position) override;
    int32_t ContinuationTest() const override { return 0; }
    bool HasPendingPoint() const override { return false; }
    bool CanFinish() const override;
    [[nodiscard]] int32_t SetStart(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) override;
    [[nodiscard]] int32_t Prepare(int32_t /*state*/, uint16_t /*textId*/) override { return 1; }
    [[nodiscard]] int32_t SetEnd(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) override;
    bool IsDone() const override;
    // After the gesture was carried out (or dropped): back to idle.
    void Reset() override;
    [[nodiscard]] int32_t StepBack(bool all) override;
    void SetApplying(bool /*applying*/) override {}

    int32_t ErrorCode() const override;
    void SetErrorCode(int32_t code) override;
    uint32_t MapError(int32_t code) const override;

    [[nodiscard]] int32_t SetLinePosition(bool second) override;
    [[nodiscard]] int32_t SetColumnPosition(bool second) override;
    int32_t LineUnit() const override;
    int32_t ColumnUnit() const override;
    int32_t LineFlag() const override;
    int32_t ColumnFlag() const override;
    bool KeepLine() const override;
    bool KeepItem() const override;
    bool StopAtLineEdge() const override;
    int32_t Direction() const override { return 0; }
    KeisenBounds Bounds() const override;
    [[nodiscard]] bool Points(std::vector<CTextPos>& out) const override;
    [[nodiscard]] bool Position(CTextPos& out) const override;
    bool IsClosing() const override { return false; }
    KeisenMacroWords MacroWords() const override;

    // The positions go through the steps above: the cursor's point intake is not used.
    bool HasOperation() const override { return false; }
    [[nodiscard]] int32_t TakeNewPoint(const CTextPos& /*point*/) override { return 0; }
    [[nodiscard]] int32_t TakeMovedPoint(const CTextPos& /*point*/) override { return 0; }
    [[nodiscard]] int32_t TakeClosingPoint(const CTextPos& /*point*/) override { return 0; }
    void FinishOpenSegment() override {}
    void ClearPointArrays() override {}
    void EndDrawing() override {}
    void Redraw() override {}
    int32_t OperationWord() const override;

    [[nodiscard]] int32_t ApplyToDocument(int32_t& error) override;
    [[nodiscard]] int32_t DrawToDocument(int32_t& error) override;
    [[nodiscard]] int32_t RepeatInDocument(int32_t& error) override;
    [[nodiscard]] int32_t DeleteDiagramOnEdge(const CTextPos& position, int32_t edge, int32_t& error) override;
    // Draws regular form formId of lineCount lines and columnCount columns in colour at a
    // position through the document's ruled-line operator: 1; 0 when it is not drawn or the
    // operator cannot be made.
    [[nodiscard]] int32_t DrawRegularForm(int32_t formId, int32_t lineCount, int32_t columnCount, uint32_t color,
                                          const CTextPos& position);
    // The cursor goes: a gesture in progress ends without drawing.
    void FinishOperation() override;

private:
    explicit CKeisenOperationEngine(CVireonControl& control);
    CKeisenOperation& Operation() const;

    CVireonControl& control_;
    std::unique_ptr<CKeisenMakeOperation> make_;
    std::unique_ptr<CKeisenModifyOperation> modify_;
};

// The document's engine of the caret's ruled-line cursor; null when the caret has no cursor or
// its cursor runs another engine.
CKeisenOperationEngine* DocumentKeisenEngine(CEditPublic& root);

}  // namespace vlk
