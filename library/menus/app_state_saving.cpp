/*
 * Gathers state from live host objects into macro arrays and writes each array to the profile in a
 * single call. SaveAppState reads window properties from the application, and SaveFontCareer reads
 * face names from the font career object. Both build the whole array before writing, so leaving
 * early keeps the stored values as they were.
 */
#include "library/menus/app_state_saving.h"

#include <algorithm>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kStateSubkey[] = u"\\State";
constexpr const char16_t* kStateValues[] = {u"WindowState", u"Left", u"Top", u"Width", u"Height", u"Resolute"};

}  // namespace

void SaveAppState() {
    const auto application = GetApplication();
    if (!application) return;
    CMacroValue state;
    state.MakeArray();
    for (const char16_t* name : kStateValues) {
        CMacroValue value;
        if (!GetPropertyByName(*application, name, value)) continue;
        // The slot is made only once the property has been read, so a missing property adds no
        // entry.
        state.GetArray()->Slot(MacroArray::Key{std::u16string(name)}).SetLong(kelto::Dereferenced(value).ToLong());
    }
    WriteProfileSetting(kStateSubkey, u"", state);
}

void SaveFontCareer() {
    kelto::CDispatchPart* career = PeekFontCareerObject();
    if (!career) return;
    CMacroValue careersValue;
    if (!GetPropertyByName(*career, u"FontCareers", careersValue)) return;
    const auto careers = ObjectOf(careersValue);
    if (!careers) return;
    CMacroValue count;
    if (!CallMethodByName(*careers, u"GetFontCount", &count)) return;
    // Caps the count, so no more than kFontCareerCapacity faces are read.
    const int32_t faces = std::min(kelto::Dereferenced(count).ToLong(), kFontCareerCapacity);
    CMacroValue history;
    history.MakeArray();
    // Slots are created from the highest index down, yet each keeps its face number as key: three
    // faces are added as 3, 2, 1. With a count of 0 an empty array is written.
    for (int32_t i = faces; i >= 1; --i) {
        CMacroValue face;
        // One unreadable face gives up the whole save rather than writing a history with a gap.
        if (!CallMethodByName(*careers, u"GetFaceName", &face, CMacroArgSpec().SetLong(i))) return;
        SetTextValue(history.GetArray()->Slot(MacroArray::Key{i}), TextOf(kelto::Dereferenced(face)));
    }
    const std::u16string path = std::u16string(ProfileKeyPrefix(StoredHostEdition())) + u"\\Font\\History";
    WriteKeyValues(path, history);
}

void SaveAppStateProcedure(kelto::CMacroArgs&, CMacroValue&) { SaveAppState(); }

void SaveFontCareerProcedure(kelto::CMacroArgs&, CMacroValue&) { SaveFontCareer(); }

void SetRegAppStateProcedure(kelto::CMacroArgs& args, CMacroValue&) { PutProfileSetting(args, kStateSubkey); }

}  // namespace klib
