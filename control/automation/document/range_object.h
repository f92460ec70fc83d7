#pragma once
// The range object (interface IRange): the automation face of one range unit of the edit root
// object's range list. The unit keeps its face with one reference (range_face.h), so every read
// of the same range hands out the same object; the face reaches the unit only while the unit
// lives: once the unit goes (released, dropped with its list, or with the edit root object) and
// once the control is gone, a kept object answers Empty. CharStyle hands out the character style
// object of the range, made on the first read and the same object on every later one.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/editing/range_face.h"
#include "platform/com/unknown.h"

namespace vlk {

class CCharStyle;
class CRangeUnit;
class CRankOp;
struct CRangeCommandRecord;
class CVireonControl;

class CRangeObject final : public kelto::CAutomationObject<CRangeObject, CLiveControlDispatchPart<CRangeObject>>,
                           public IRangeFace {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from range_object.members

    CRangeObject(CVireonControl& control, const CRangeUnit& range) : control_(control), live_(control), range_(&range) {}
    // The style object a client still holds forgets its range.
    ~CRangeObject() override;
    CRangeObject(const CRangeObject&) = delete;
    CRangeObject& operator=(const CRangeObject&) = delete;

    // The face of a unit: the one the unit keeps, else a new one that the unit keeps from now on.
    // Null when memory runs out.
    static kelto::CDispatchPart* FaceOf(CVireonControl& control, const CRangeUnit& range);

    bool IsControlLive() const { return live_.IsLive(); }
    // Whether the unit the object answers for still lives.
    bool HasRange() const { return range_ != nullptr; }
    void RangeGone() override;

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Always Empty.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Where the range starts and ends, each counted from 1: the page, the row (the line, counted
    // on its page in the body text) and the column (the item of the line).
    void GetStartPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEndColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The automation unit of the range type: 1, 6, 2, 3, 4, 5, 20, 30 for types 0-7.
    void GetUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The character style object of the range; Empty when it cannot be made.
    void GetCharStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The puts of the object properties change nothing.
    void PutNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- commands through the range-command dispatcher (range_object_commands.cpp) ----
    // Copy and Cut: 0, else the transfer result of the dispatcher's finer code.
    void Copy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Clear(Target): targets 1-4 run the clears of everything, text, ruled lines and frames; 0,
    // else the code of the dispatcher's finer answer (a refusal by range type beeps and gives 0).
    void Clear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // One step of the characters' size or spacing, one undo step.
    void CharSizePlus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CharSizeMinus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CharSpacePlus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CharSpaceMinus(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- field and ruby commands (range_object_fields.cpp), each one undo step ----
    // Over the characters of the range (not a rectangle): True when anything changed, else
    // False (LastError the refusal when there is one). The Set members make the characters one
    // field, the Change members rewrite the typed fields that start there, CancelField turns
    // them into padded plain text; SetRuby(String, EvenlySpacing, Position); CancelRuby and
    // CancelEvenlySpacing leave the text of the ruby and of the evenly spaced runs.
    void SetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelEvenlySpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCharacterField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetNumeralField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetDateField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetTimeField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetDocumentInfoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeCharacterField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeNumeralField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeDateField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeTimeField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ChangeDocumentInfoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The associative array of the range's first typed field; Empty when there is none.
    void GetFirstField(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- outline ranks (range_object_rank.cpp), each one undo step ----
    // Rank(n) gives the range's paragraphs rank n (0 clears it); RankShift(s) moves their ranks
    // by s. 0, or -1 when refused.
    void Rank(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RankShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The field command on the range's characters inside the edit bracket, every listed range
    // brought up to date afterwards: False when the range, the control, its edit root object or
    // the field commands are gone, or the range has no characters to work on.
    template <class Command>
    void RunFieldCommand(kelto::CMacroValue& result, const Command& command);
    int32_t RunRankOperation(int (CRankOp::*operation)(const CRangeUnit&, int32_t), int32_t value);
    // The dispatcher's command on the range, after an undo step when asked: its answer, -1 when
    // the range, the control or its edit root object is gone (nothing ran).
    int RunCommand(int32_t code, CRangeCommandRecord* record, bool undoStep);

    CVireonControl& control_;
    CLiveControlRef live_;
    const CRangeUnit* range_;                     // null once the unit is gone
    CCharStyle* charStyle_ = nullptr;             // held through charStyleRef_
    plat::ComPtr<kelto::CDispatchPart> charStyleRef_;
};

}  // namespace vlk
