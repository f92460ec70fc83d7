/*
 * Lets a test drive code that needs a ruled-line engine without drawing any lines. The test fills
 * a script, hands it to the maker function, and each engine made from it reads its answers from
 * that script and writes its state, error code, call log and finished flag back into it. Since
 * script and engine share this data, a test can change an answer between two calls and look at the
 * outcome without reaching the engine itself. The script has to outlive the maker and the engines,
 * which hold only a reference to it.
 */
#pragma once
// A ruled-line engine whose answers a test sets: each step answers its result and moves the
// engine to the state given for it; the calls are logged by name.

#include <memory>
#include <string>
#include <vector>

#include "control/automation/edit/keisen_cursor_engine.h"

namespace vlk::testing {

// Holds both the answers a test sets and what the engine records. Left at its defaults, an engine
// goes from idle to tracking when begun and to finished when ended, with every step succeeding.
struct KeisenEngineScript {
    int32_t kind = 1;
    // Answers both IsNewer and HasOperation, so a script cannot set the two apart.
    bool newer = false;
    // The live state, not just the starting one: steps, Reset and StepBack overwrite it, and a
    // test may set it to begin in the middle of an operation.
    int32_t state = keisen_engine_state::kIdle;
    // Used by BeginStep and SetStart alike; endResult serves EndStep and SetEnd in the same way.
    int32_t beginResult = 1;
    int32_t stateAfterBegin = keisen_engine_state::kTracking;
    int32_t trackResult = 1;
    int32_t endResult = 1;
    int32_t stateAfterEnd = keisen_engine_state::kFinished;
    int32_t commitResult = 1;
    int32_t prepareResult = 1;
    bool canCancel = true;
    int32_t error = 0;
    uint32_t mappedError = 0;
    // Shared by the line and column positions, first and second; only the log tells which one was
    // asked for.
    int32_t positionResult = 1;
    int32_t lineUnit = 1;
    int32_t columnUnit = 1;
    int32_t lineFlag = 0;
    int32_t columnFlag = 0;
    bool keepLine = false;
    bool keepItem = false;
    bool stopAtLineEdge = false;
    KeisenBounds bounds;
    std::vector<CTextPos> points;
    bool hasPosition = false;
    CTextPos position;
    KeisenMacroWords words;
    int32_t applyResult = 1;
    // Handed out through the error argument of apply, draw, repeat and delete, whatever result
    // they return.
    int32_t applyError = 0;
    // Also the result of RepeatInDocument and DeleteDiagramOnEdge.
    int32_t drawResult = 1;
    int32_t repeatTest = 1;
    std::vector<std::string> calls;
    bool finished = false;  // told to finish by its cursor
};

class CScriptedKeisenEngine final : public CKeisenEngine {
public:
    explicit CScriptedKeisenEngine(KeisenEngineScript& script) : s_(script) {}

    int32_t Kind() const override { return s_.kind; }
    int32_t State() const override { return s_.state; }
    bool IsNewer() const override { return s_.newer; }
    int32_t BeginStep(const CTextPos&, bool, bool, bool, int32_t) override {
        return Step("begin", s_.beginResult, s_.stateAfterBegin);
    }
    // Unlike begin and end, tracking never changes the state, so a test can track as often as it
    // likes.
    int32_t TrackStep(const CTextPos&, int32_t) override {
        s_.calls.push_back("track");
        return s_.trackResult;
    }
    int32_t EndStep(const CTextPos&, bool, bool, bool, int32_t) override {
        return Step("end", s_.endResult, s_.stateAfterEnd);
    }
    int32_t ButtonTest(int32_t) override { return 1; }
    int32_t CommitPoint(const CTextPos&, int32_t) override {
        s_.calls.push_back("commit");
        return s_.commitResult;
    }
    bool AllowsCommit() const override { return true; }
    bool CanCancel() const override { return s_.canCancel; }
    int32_t RepeatTest(const CTextPos&) override { return s_.repeatTest; }
    int32_t ContinuationTest() const override { return 0; }
    bool HasPendingPoint() const override { return false; }
    bool CanFinish() const override { return false; }
    int32_t SetStart(const CTextPos&, int32_t, int32_t, int32_t, int32_t) override {
        return Step("start", s_.beginResult, s_.stateAfterBegin);
    }
    int32_t Prepare(int32_t, uint16_t) override { return s_.prepareResult; }
    int32_t SetEnd(const CTextPos&, int32_t, int32_t, int32_t, int32_t) override {
        return Step("set end", s_.endResult, s_.stateAfterEnd);
    }
    bool IsDone() const override { return s_.state == keisen_engine_state::kFinished; }
    // Only the state returns to idle. The error code, the log and the set answers stay, so the
    // engine can be begun again with the same script.
    void Reset() override {
        s_.calls.push_back("reset");
        s_.state = keisen_engine_state::kIdle;
    }
    // When idle there is nothing to take back: the answer is 0 and nothing is logged. Otherwise a
    // single step also goes right back to idle, and "all" changes only the logged name.
    int32_t StepBack(bool all) override {
        if (s_.state == keisen_engine_state::kIdle) return 0;
        s_.calls.push_back(all ? "step back all" : "step back");
        s_.state = keisen_engine_state::kIdle;
        return 1;
    }
    void SetApplying(bool) override {}
    int32_t ErrorCode() const override { return s_.error; }
    // Overwrites the script's own error, so the test sees what the cursor stored and ErrorCode
    // then returns it.
    void SetErrorCode(int32_t code) override { s_.error = code; }
    // Code 0 means no error and maps to 0 whatever mappedError holds; any other code maps to the
    // one scripted value.
    uint32_t MapError(int32_t code) const override { return code != 0 ? s_.mappedError : 0; }
    int32_t SetLinePosition(bool second) override {
        s_.calls.push_back(second ? "line 2" : "line 1");
        return s_.positionResult;
    }
    int32_t SetColumnPosition(bool second) override {
        s_.calls.push_back(second ? "column 2" : "column 1");
        return s_.positionResult;
    }
    int32_t LineUnit() const override { return s_.lineUnit; }
    int32_t ColumnUnit() const override { return s_.columnUnit; }
    int32_t LineFlag() const override { return s_.lineFlag; }
    int32_t ColumnFlag() const override { return s_.columnFlag; }
    bool KeepLine() const override { return s_.keepLine; }
    bool KeepItem() const override { return s_.keepItem; }
    bool StopAtLineEdge() const override { return s_.stopAtLineEdge; }
    int32_t Direction() const override { return 1; }
    KeisenBounds Bounds() const override { return s_.bounds; }
    // Answers true even for an empty list, and replaces what the caller had in the vector.
    bool Points(std::vector<CTextPos>& out) const override {
        out = s_.points;
        return true;
    }
    // Without a scripted position the caller's value is left untouched.
    bool Position(CTextPos& out) const override {
        if (!s_.hasPosition) return false;
        out = s_.position;
        return true;
    }
    bool IsClosing() const override { return false; }
    KeisenMacroWords MacroWords() const override { return s_.words; }
    bool HasOperation() const override { return s_.newer; }
    int32_t TakeNewPoint(const CTextPos&) override { return Log("new point"); }
    int32_t TakeMovedPoint(const CTextPos&) override { return Log("moved point"); }
    int32_t TakeClosingPoint(const CTextPos&) override { return Log("closing point"); }
    void FinishOpenSegment() override { s_.calls.push_back("finish segment"); }
    void ClearPointArrays() override { s_.calls.push_back("clear points"); }
    void EndDrawing() override { s_.calls.push_back("end drawing"); }
    void Redraw() override { s_.calls.push_back("redraw"); }
    int32_t OperationWord() const override { return s_.kind; }
    int32_t ApplyToDocument(int32_t& error) override {
        s_.calls.push_back("apply");
        error = s_.applyError;
        return s_.applyResult;
    }
    int32_t DrawToDocument(int32_t& error) override {
        s_.calls.push_back("draw");
        error = s_.applyError;
        return s_.drawResult;
    }
    int32_t RepeatInDocument(int32_t& error) override {
        s_.calls.push_back("repeat");
        error = s_.applyError;
        return s_.drawResult;
    }
    // Leaves no entry in the log, unlike apply, draw and repeat, so a test can tell it only by its
    // result and error.
    int32_t DeleteDiagramOnEdge(const CTextPos&, int32_t, int32_t& error) override {
        error = s_.applyError;
        return s_.drawResult;
    }
    // Sets only the flag. The state does not move, so IsDone does not become true through this
    // call.
    void FinishOperation() override { s_.finished = true; }

private:
    // The call is logged before the result is looked at, and a result of 0 leaves the state alone.
    // With beginResult 0, for instance, the log holds "begin" while the engine stays idle.
    int32_t Step(const char* name, int32_t result, int32_t stateAfter) {
        s_.calls.push_back(name);
        if (result != 0) s_.state = stateAfter;
        return result;
    }
    int32_t Log(const char* name) {
        s_.calls.push_back(name);
        return 1;
    }

    KeisenEngineScript& s_;
};

// A maker of engines that follow one script (and note the cursor kinds they were made for).
inline KeisenEngineMaker ScriptedKeisenEngines(KeisenEngineScript& script, std::vector<int32_t>* kinds = nullptr) {
    // Script and kinds list are captured by reference and by pointer, so both must live as long as
    // the maker is used. Making an engine does not reset the script: a second engine made after
    // the first has finished starts out finished, unless the test sets the state back.
    return [&script, kinds](CVireonControl&, int32_t kind) -> std::unique_ptr<CKeisenEngine> {
        if (kinds != nullptr) kinds->push_back(kind);
        return std::make_unique<CScriptedKeisenEngine>(script);
    };
}

}  // namespace vlk::testing
