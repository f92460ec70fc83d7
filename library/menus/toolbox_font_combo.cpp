/*
 * Rebuilds the font-name boxes while keeping the faces used last. A fill takes the faces out of
 * the box's career, empties and relists the box, then looks each face up in the new list and adds
 * it to the career with its new place and font type. When the career was empty, the faces come
 * from the registry instead. The pre-open procedure guards the fill with a flag in the shared
 * toolbox state, while the other procedure fills unconditionally.
 */
#include "library/menus/toolbox_font_combo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The first argument of the box's Add: with 0 the second is a plain string, with 1 a font info
// object.
constexpr int32_t kTextEntry = 0;
constexpr int32_t kFontListEntry = 1;

int32_t LongResult(kelto::CDispatchPart& object, const char16_t* method) {
    CMacroValue answer;
    RequireMember(CallMethodByName(object, method, &answer));
    return kelto::runtime::ConvertToLong(kelto::Dereferenced(answer));
}

// The career's faces, first to last (at most its capacity), emptied from the career and the box
// told.
std::vector<std::u16string> TakeCareerFaces(kelto::CDispatchPart& careers, int32_t count, kelto::CDispatchPart& control) {
    std::vector<std::u16string> faces;
    for (int32_t i = 1; i <= std::min(count, kFontCareerCapacity); ++i) {
        CMacroValue face;
        RequireMember(CallMethodByName(careers, u"GetFaceName", &face, CMacroArgSpec().SetLong(i)));
        faces.push_back(TextOf(kelto::Dereferenced(face)));
    }
    // Only after the loop, since the faces are read from the career by index; faces beyond the
    // capacity are dropped here too.
    CallPlainMethod(careers, u"DeleteAll");
    CallPlainMethod(control, u"CareerRedisp");
    return faces;
}

// The edition's font history in the registry, in stored order; false when it is missing or the
// read fails.
bool ReadFontHistory(std::vector<std::u16string>& faces) {
    const std::u16string path = std::u16string(ProfileKeyPrefix(StoredHostEdition())) + u"\\Font\\History";
    CMacroValue keyArray;
    try {
        const auto registry = RequireGlobal(u"Registry");
        RequireMember(
            CallMethodByName(*registry, u"VLRegGetAArrayBin", &keyArray, CMacroArgSpec().SetWide(path.c_str())));
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error goes on to the caller; other macro errors are cleared and count
        // as no history.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return false;
    }
    const CMacroValue* history = KeyValuesOf(kelto::Dereferenced(keyArray), path);
    if (!history || history->GetType() != kelto::macro_type::kArray || history->GetArray()->Count() == 0) return false;
    history->GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& face) {
        faces.push_back(TextOf(kelto::Dereferenced(face)));
    });
    return true;
}

void AddFontList(kelto::CDispatchPart& control, const char16_t* procedure) {
    CMacroValue fontInfo;
    CallProcedure(procedure, &fontInfo);
    const DispatchPtr object = RequireObject(kelto::Dereferenced(fontInfo));
    RequireMember(CallMethodByName(control, u"Add", nullptr, CMacroArgSpec().SetLong(kFontListEntry),
                                   CMacroArgSpec().SetObject(object.Get())));
}

void FillFontNameControls() {
    const auto* controls = FindControlSlot(kFontNameControlId);
    if (!controls) return;
    for (const auto& control : *controls) FillFontNameCombo(*control);
}

}  // namespace

void FillFontNameCombo(kelto::CDispatchPart& control) {
    // Read before anything changes, because the SetFocusString calls below move the focus.
    const int32_t focus = ReadLongMember(control, u"FocusIndex");
    const DispatchPtr careers = RequireObjectProperty(*RequireObjectProperty(control, u"CareerTable"), u"FontCareers");
    const int32_t count = LongResult(*careers, u"GetFontCount");
    std::vector<std::u16string> faces;
    if (count > 0) faces = TakeCareerFaces(*careers, count, control);
    CallPlainMethod(control, u"DeleteAll");
    RequireMember(CallMethodByName(control, u"Add", nullptr, CMacroArgSpec().SetLong(kTextEntry),
                                   CMacroArgSpec().SetWide(u"標準")));
    AddFontList(control, u"GETJFONTINFOBJ");
    AddFontList(control, u"GETAFONTINFOBJ");
    // The registry is read only for an empty career; without a history there either, the career
    // stays empty.
    if (count <= 0 && !ReadFontHistory(faces)) return;
    // Worked last to first: for faces A, B, C the career gets C, then B, then A.
    for (auto face = faces.rbegin(); face != faces.rend(); ++face) {
        CMacroValue found;
        RequireMember(CallMethodByName(control, u"SetFocusString", &found, CMacroArgSpec().SetWide(face->c_str())));
        const int32_t place = kelto::runtime::ConvertToLong(kelto::Dereferenced(found));
        // Place 0 means the new lists do not hold the face, such as a font since removed, and it
        // drops out of the career.
        if (place == 0) continue;
        // Reads the entry that SetFocusString has just focused, so it must follow that call.
        const int32_t fontType = LongResult(control, u"GetFocusFontType");
        RequireMember(CallMethodByName(*careers, u"Add", nullptr, CMacroArgSpec().SetLong(fontType),
                                       CMacroArgSpec().SetWide(face->c_str()), CMacroArgSpec().SetLong(place)));
        CallPlainMethod(control, u"CareerRedisp");
    }
    // The position is restored, not the face: 5 stays 5, and 0 becomes 1.
    PutLongProperty(control, u"FocusIndex", focus != 0 ? focus : 1);
}

void SetTbxCtrlTableFontNameProcedure(kelto::CMacroArgs&, CMacroValue&) { FillFontNameControls(); }

void TbxDoFontPreOpenProcedure(kelto::CMacroArgs&, CMacroValue&) {
    ToolboxState& state = TheToolboxState();
    if (state.fontListFlag != 0) return;
    FillFontNameControls();
    // Set after the fill, so a fill that throws leaves the flag at 0 and the next opening tries
    // again.
    state.fontListFlag = 1;
}

}  // namespace klib
