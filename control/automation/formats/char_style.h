#pragma once
// The character style object (interface ICharcterStyle): reads and changes the character
// attributes of one place of the document, the text at the caret (made by the current-character
// object) or a range (made by the range's owner). It keeps no attribute data: every read and
// change goes through the style cursor's character attribute commands, and every put is one undo
// step. The object reaches the edit root object through its control on every call, so a kept
// object whose control is gone answers Empty; the range form answers Empty once its creator let
// the range go (DetachRange). The methods set, remove and read many attributes in one step. The
// paragraph forms change the character format of paragraphs through the paragraph attribute
// commands and read only the character size.

#include <cstdint>
#include <optional>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;
class CVireonControl;
struct CharStyleRow;

class CCharStyle final : public kelto::CAutomationObject<CCharStyle, CLiveControlDispatchPart<CCharStyle>> {
public:
    static const kelto::MemberTableDesc kMembers;

    // The place the object answers for.
    enum Binding : int32_t {
        kBlank = 0,  // bound to nothing: every read is Empty, every write does nothing
        kCaret = 1,  // the text at the caret of the control's edit root object
        kRange = 2,  // a range of the edit root object's text
        kCaretParagraphs = 3,  // the character format of the caret's paragraphs
        kRangeParagraphs = 4,  // the character format of a range's paragraphs
    };

    // The Mode argument of the properties.
    enum Mode : int32_t {
        kModeValue = 1,      // the value (also when omitted)
        kModeState = 2,      // the setting state; a put with a true value removes the attribute
        kModeOtherName = 3,  // FontName: the font's other name
        kModeLocal = 100,    // a range's last character, as set on it
    };

    // The caret form: parent is the creating object's dispatch part (not referenced; the creator
    // clears it with DetachParent before it goes).
    CCharStyle(CVireonControl& control, kelto::CDispatchPart* parent);
    // The range form: the creator keeps the range alive and calls DetachRange before it goes.
    CCharStyle(CVireonControl& control, const CRangeUnit& range, kelto::CDispatchPart* rangeObject);
    // The paragraph form (made by a paragraph style object, which keeps the range alive and
    // calls DetachRange before it goes): the caret's paragraphs without a range, else the
    // range's. Only CharSize reads. Null when memory runs out.
    static CCharStyle* NewParagraphForm(CVireonControl& control, const CRangeUnit* range);
    // The blank object of dynamic creation.
    CCharStyle();

    int32_t GetBinding() const { return binding_; }
    void DetachParent() { parent_ = nullptr; }
    void DetachRange() {
        range_ = nullptr;
        parent_ = nullptr;
    }
    bool IsControlLive() const { return !live_ || live_->IsLive(); }

    // ---- ICharcterStyle ----
    void GetCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharAdjustment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharAdjustment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharVRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharVRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharHRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharHRatio(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSlantVAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSlantHAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRotateAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRotateAngle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOpenFaceEdge(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOpenFaceEdge(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOpenFacePattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOpenFacePattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBoldEdge(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUpperLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUpperLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStrikeThrough(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStrikeThrough(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDecoColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDecoColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsCharSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsCharSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelCharSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelCharSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsBaseShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsBaseShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelBaseShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelBaseShift(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReverse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutReverse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetShadow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutShadow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetShadowColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutShadowColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCloseness(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCloseness(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetProhibitDivide(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutProhibitDivide(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsideDot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAsideDot(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetItalic(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutItalic(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBold(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBold(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The reads that have no reading (the slant angles, the bold edge, the four font kinds):
    // the result stays Empty.
    void GetNoReading(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The caret form: the creating object; the range form: the range's object; else Empty.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- fonts, character style and virtual font (char_style_fonts.cpp) ----
    void GetFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVirtualFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the methods (char_style_methods.cpp) ----
    void SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct ParagraphForm {};
    CCharStyle(ParagraphForm, CVireonControl& control, const CRangeUnit* range);

    // One write is one undo step, stored before any argument is read.
    void StoreUndoStep();
    // The Mode of a get (its first argument) and of a put (the first of two); 1 when omitted.
    static int32_t GetMode(const kelto::CMacroArgs& args);
    static int32_t PutMode(const kelto::CMacroArgs& args);
    // The font put of one slot (0 Japanese, 1 kana, 2 Roman, 3 numeric).
    void WriteSlotFont(int32_t slot, kelto::CMacroArgs& args);
    // The font id the text shows by a font read code of the caret (84-86); none when unread.
    std::optional<int16_t> ReadFontId(int32_t caretCode, int32_t rangeCode, int32_t& state);
    // The common read and write of the attribute properties, given the property's row.
    void ReadAttribute(const CharStyleRow& row, kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void WriteAttribute(const CharStyleRow& row, kelto::CMacroArgs& args);
    void ReadParagraphSize(const CharStyleRow& row, int32_t mode, kelto::CMacroValue& result);
    // The edit root object of the control; null for a blank object, a gone range or none.
    CEditPublic* Edit() const;
    bool IsParagraphForm() const { return binding_ == kCaretParagraphs || binding_ == kRangeParagraphs; }
    // Edit() for the character forms (bindings 1 and 2) only.
    CEditPublic* CharEdit() const { return IsParagraphForm() ? nullptr : Edit(); }

    int32_t binding_ = kBlank;
    CVireonControl* control_ = nullptr;
    std::optional<CLiveControlRef> live_;
    const CRangeUnit* range_ = nullptr;
    kelto::CDispatchPart* parent_ = nullptr;
};

}  // namespace vlk
