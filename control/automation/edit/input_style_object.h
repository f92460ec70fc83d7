#pragma once
// IInputStyle: the automation face of the edit root object's input style (CInputStyle). Each call
// reaches the input style through the edit root object it was made for; once the control has let
// that object go, a call answers nothing. It keeps the edit root object's shell alive with one
// reference.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CInputStyle;

class CInputStyleObject final
    : public kelto::CAutomationObject<CInputStyleObject, CLiveControlDispatchPart<CInputStyleObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from input_style_object.members

    explicit CInputStyleObject(CEditPublic& root);
    bool IsControlLive() const;

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The members the input style does not keep.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);

#define VLK_INPUT_STYLE_MEMBER(Name)                                   \
    void Get##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    VLK_INPUT_STYLE_MEMBER(CharSize)
    VLK_INPUT_STYLE_MEMBER(CharAdjustment)
    VLK_INPUT_STYLE_MEMBER(CharVRatio)
    VLK_INPUT_STYLE_MEMBER(CharHRatio)
    VLK_INPUT_STYLE_MEMBER(RotateAngle)
    VLK_INPUT_STYLE_MEMBER(OpenFaceEdge)
    VLK_INPUT_STYLE_MEMBER(OpenFacePattern)
    VLK_INPUT_STYLE_MEMBER(Pattern)
    VLK_INPUT_STYLE_MEMBER(UnderLine)
    VLK_INPUT_STYLE_MEMBER(UpperLine)
    VLK_INPUT_STYLE_MEMBER(StrikeThrough)
    VLK_INPUT_STYLE_MEMBER(CharBorder)
    VLK_INPUT_STYLE_MEMBER(CharColor)
    VLK_INPUT_STYLE_MEMBER(DecoColor)
    VLK_INPUT_STYLE_MEMBER(Reverse)
    VLK_INPUT_STYLE_MEMBER(JapaneseFontName)
    VLK_INPUT_STYLE_MEMBER(RomanFontName)
    VLK_INPUT_STYLE_MEMBER(Shadow)
    VLK_INPUT_STYLE_MEMBER(ShadowColor)
    VLK_INPUT_STYLE_MEMBER(AsideDot)
    VLK_INPUT_STYLE_MEMBER(FontName)
    VLK_INPUT_STYLE_MEMBER(Italic)
    VLK_INPUT_STYLE_MEMBER(Bold)
#undef VLK_INPUT_STYLE_MEMBER
    // Written only: their reads are empty.
    void PutKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The input style while the control is live; null after.
    CInputStyle* Style() const;
    void ReadAttribute(int32_t code, kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void WriteAttribute(int32_t code, kelto::CMacroArgs& args);
    void ReadFont(int32_t code, int32_t mode, kelto::CMacroValue& result);
    void WriteFont(int32_t code, int32_t mode, const kelto::CMacroValue& value);

    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
};

// A new IInputStyle object over the edit root object's input style.
plat::ComPtr<kelto::CDispatchPart> MakeInputStyleDispatch(CEditPublic& root);

}  // namespace vlk
