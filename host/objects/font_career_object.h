#pragma once
// The font-career component ("VL.FontCareer", made by the macro engine): the faces the user
// chose last, newest first, each once, at most kFontCareerLimit of them. The component's table
// object hands out its list as FontCareers.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

inline constexpr size_t kFontCareerLimit = 16;

class CFontCareersObject : public kelto::CAutomationObject<CFontCareersObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFontCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetFaceName(i): the i-th face from the newest, 1-based; "" outside the list.
    void GetFaceName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(font type, face, place in the box): the face becomes the newest; an older entry of
    // the same face goes, and past the limit the oldest.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetCareerIndex(face): its place from the newest, 1-based; 0 when it is not held.
    void GetCareerIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete(i): the i-th face goes; the invalid-call error outside the list.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct Career {
        int32_t fontType;
        std::u16string face;
        int32_t place;
    };
    std::vector<Career> careers_;
};

class CFontCareerTable : public kelto::CAutomationObject<CFontCareerTable> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFontCareers(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> careers_ = kelto::AdoptDispatch(new CFontCareersObject);
};

}  // namespace khost
