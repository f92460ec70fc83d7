#pragma once
// The paragraph style object (interface IParagrapghStyle): reads and changes the paragraph
// attributes of the caret's paragraph group (the caret form) or of the paragraph groups a range
// covers (the range form, made by the range object) through the paragraph attribute commands, one
// undo step a write. The record properties (line spacing, spaces, free tabs, indents) read only
// what the first group itself holds. It keeps no attribute data; a kept object whose control is
// gone answers Empty, and so does the range form once its range went (DetachRange). CharStyle
// hands out the character style object of its paragraphs (the paragraph form), made on the first
// read and the same object on every later one.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CCharStyle;
class CEditCaret;
class CEditPublic;
class CRangeUnit;
struct CCharAttrValue;
struct CParaFormatRequest;
class CStyleParaCursorEx;
class CVireonControl;
struct ParaStyleRow;

// The cancel codes of a record property in the caret's and the range's numbering.
struct ParaRecordCancel {
    int32_t caret;
    int32_t range;
};

class CParaStyle final : public kelto::CAutomationObject<CParaStyle, CLiveControlDispatchPart<CParaStyle>> {
public:
    static const kelto::MemberTableDesc kMembers;

    // The caret form: parent is the creating object's dispatch part (not referenced; the creator
    // clears it with DetachParent before it goes).
    CParaStyle(CVireonControl& control, kelto::CDispatchPart* parent);
    // The range form: the range object keeps the range alive and calls DetachRange (and
    // DetachParent) before it goes.
    CParaStyle(CVireonControl& control, const CRangeUnit& range, kelto::CDispatchPart* rangeObject);
    CParaStyle(const CParaStyle&) = delete;
    CParaStyle& operator=(const CParaStyle&) = delete;

    void DetachParent() { parent_ = nullptr; }
    // The range went: every member answers Empty (or False) and changes nothing from now on.
    void DetachRange();
    bool IsControlLive() const { return live_.IsLive(); }

    // ---- IParagrapghStyle ----
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The creating object; Empty once it let go.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The members whose reads give Empty and whose writes change nothing.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBasePosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBasePosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetChainedLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChainedLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetContentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutContentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAlignment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineEndType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineEndType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ---- the record properties (para_style_records.cpp) ----
    void GetLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineSpacingType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelParaTopSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelParaTopSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelParaBottomSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelParaBottomSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsParaTopSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsParaTopSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsParaBottomSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsParaBottomSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsFreeTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelIndentHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelIndentEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentHeadShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelIndentHeadShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelIndentEndShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelIndentEndShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsIndentHead(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsIndentEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentHeadShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsIndentHeadShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsIndentEndShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsIndentEndShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // All attributes of the caret's group (the range's first group) into two arrays keyed by name, the values and the
    // setting states (Empty for a mixed state), written into the arguments passed by reference
    // (para_style_arrays.cpp); false, with the arguments untouched, when the group is missing.
    void GetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The Mode argument: the value (also when omitted), the setting state.
    static constexpr int32_t kModeValue = 1;
    static constexpr int32_t kModeState = 2;

    // The common read and write of the attribute properties, given the property's row.
    void ReadAttribute(const ParaStyleRow& row, kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void WriteAttribute(const ParaStyleRow& row, kelto::CMacroArgs& args);
    using RecordReader = void (*)(const std::vector<char16_t>& words, kelto::CMacroValue& result);
    using RequestFiller = void (*)(const kelto::CMacroValue& value, CParaFormatRequest& request);
    // The record properties: the state or the first group's entry words of `key`; the removal by
    // the cancel code or the request the filler makes of the value.
    void ReadRecord(uint16_t key, kelto::CMacroArgs& args, kelto::CMacroValue& result, const RecordReader& read);
    void WriteRecord(ParaRecordCancel cancel, kelto::CMacroArgs& args, const RequestFiller& fill);
    // A read's Mode: the first argument, 1 when it is missing or Empty.
    static int32_t GetMode(const kelto::CMacroArgs& args);
    // A write's Mode: 1 when omitted; none when it is not of an integer type.
    static std::optional<int32_t> PutMode(const kelto::CMacroArgs& args);
    // Stores an undo step and hands the whole argument frame to a paragraph command at the
    // caret or over the range; the result is whether it was done.
    using WholeFrameAtCaret = int (CStyleParaCursorEx::*)(CEditCaret&, const kelto::CMacroArgs&);
    using WholeFrameInRange = int (CStyleParaCursorEx::*)(const CRangeUnit&, const kelto::CMacroArgs&);
    void RunWholeFrame(WholeFrameAtCaret atCaret, WholeFrameInRange inRange, const kelto::CMacroArgs& args,
                       kelto::CMacroValue& result);
    void StoreUndoStep();
    // The edit root object of the control; null when it is gone, or the range form's range went.
    CEditPublic* Edit() const;

    // The paragraph attribute commands on the caret's group or, in the range form, the range's
    // groups: caretCode and rangeCode name the attribute in each numbering.
    int32_t ReadPara(CEditPublic& edit, CStyleParaCursorEx& cursor, int32_t caretCode, int32_t rangeCode,
                     std::optional<CCharAttrValue>& value) const;
    int SetPara(CEditPublic& edit, CStyleParaCursorEx& cursor, int32_t caretCode, int32_t rangeCode,
                const CCharAttrValue& value) const;
    int CancelPara(CEditPublic& edit, CStyleParaCursorEx& cursor, int32_t caretCode, int32_t rangeCode) const;
    int32_t ReadParaEntry(CEditPublic& edit, CStyleParaCursorEx& cursor, uint16_t key,
                          std::vector<char16_t>& words) const;
    int ApplyParaFormat(CEditPublic& edit, CStyleParaCursorEx& cursor, CParaFormatRequest& request) const;

    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* parent_ = nullptr;
    const bool rangeForm_ = false;
    const CRangeUnit* range_ = nullptr;  // the range form's range; null once it went
    CCharStyle* charStyleObject_ = nullptr;  // held through charStyle_
    plat::ComPtr<kelto::CDispatchPart> charStyle_;
};

}  // namespace vlk
