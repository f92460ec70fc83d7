/*
 * Decides which edition-dependent menu items are enabled and puts the answer into the host's
 * items. UpdateEditionMenuItem picks the home or the school rule by the stored edition, and that
 * rule matches the command's name against fixed lists. Other functions handle single commands and
 * the dictionary submenu. No state is kept here: edition, component status and input method are
 * asked for on each call.
 */
#include "library/startup/edition_menu_rules.h"

#include <algorithm>
#include <initializer_list>

#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"
#include "library/startup/school_ime.h"
#include "library/startup/school_services.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Names = std::initializer_list<std::u16string_view>;

// The input method's level at which the home edition's proofreading commands are on.
constexpr int32_t kFullImeLevel = 12;

bool IsNamedIn(std::u16string_view command, Names names) {
    return std::find(names.begin(), names.end(), command) != names.end();
}

bool IsCodeIn(int32_t code, std::initializer_list<int32_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Puts go through this one place, and a host item without an ENABLED member counts as an error
// instead of being passed over.
void PutItemEnabled(kelto::CDispatchPart& item, bool enabled) {
    RequireMemberFound(PutPropertyByName(item, u"ENABLED", CMacroArgSpec().SetBool(enabled ? 1 : 0)));
}

bool ItemBool(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    RequireMemberFound(GetPropertyByName(object, name, value));
    return kelto::Dereferenced(value).ToBool();
}

std::u16string PartText(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    RequireMemberFound(GetPropertyByName(object, name, value));
    return TextOf(kelto::Dereferenced(value));
}

// The two school editions spell the same menu name differently, and the comparison is exact. Null
// means the edition has no such menu.
const char16_t* DictionaryMenuName(int32_t edition) {
    switch (edition) {
        case host_edition::kSchoolLower: return u"じしょをかえる";
        case host_edition::kSchoolUpper: return u"辞書をかえる";
        default: return nullptr;
    }
}

// Modes 2, 10 and 11 switch off all the listed commands and end there. In the other modes the puts
// follow one another and the last one counts, so their order matters.
void UpdateHomeItem(kelto::CDispatchPart& item, std::u16string_view command, int32_t mode) {
    if (mode == 2 || mode == 10 || mode == 11) {
        if (IsNamedIn(command, {u"BGL", u"BGM", u"BIC", u"BID", u"BIE", u"BGU", u"BGO", u"BGT", u"BHO", u"BHT", u"ATN"})) {
            PutItemEnabled(item, false);
        }
        return;
    }
    const bool proofreading = IsNamedIn(command, {u"BHO", u"BHT", u"ATN"});
    const bool needsIme = IsNamedIn(command, {u"BGT", u"BID", u"BIE", u"BGU", u"BGO"});
    // The input method is asked only for the five commands that depend on it; for the others the
    // level stays -1 and is not used to enable anything.
    const int32_t level = needsIme ? GetImeLevel() : -1;
    const bool fullIme = level == kFullImeLevel;
    if (IsNamedIn(command, {u"BGL", u"BGM", u"BIC"})) PutItemEnabled(item, true);
    if (proofreading) PutItemEnabled(item, mode != 9);
    // BGT is on for levels 0 to 12, while the four commands on the next line need exactly 12: at
    // level 7 BGT is on and BID off.
    if (command == u"BGT") PutItemEnabled(item, (level >= 0 && level <= 11) || fullIme);
    if (IsNamedIn(command, {u"BID", u"BIE", u"BGU", u"BGO"})) PutItemEnabled(item, fullIme);
    // Must come after the proofreading put above: BHO in mode 4 is first set on, since 4 is not 9,
    // and then off here.
    if (proofreading && (mode == 4 || mode == 5)) PutItemEnabled(item, false);
}

// BHO and BHT are off in mode 9 and on in the others. The input method's state matters only to
// BID, BIE and the dictionary command, which are off when it is -1.
void UpdateSchoolItem(kelto::CDispatchPart& item, std::u16string_view command, int32_t mode, int32_t edition) {
    if (IsNamedIn(command, {u"BHO", u"BHT"})) {
        PutItemEnabled(item, mode != 9);
    } else if (IsNamedIn(command, {u"BID", u"BIE"}) || command == DictionaryMenuName(edition)) {
        PutItemEnabled(item, GetSchoolImeState() != -1);
    }
}

}  // namespace

bool IsComponentStatusRestricted() {
    const auto window = GetGlobalObject(u"Window");
    if (!window) return false;
    // A window without a component status (no embedded component) restricts nothing.
    CMacroValue state;
    if (!GetPropertyByName(*window, u"XVLCOMPONENTSTATUS", state)) return false;
    const int32_t code = kelto::Dereferenced(state).ToLong();
    // The home edition adds 20, 22 and 23 to the list: status 20 restricts there but not in the
    // other editions.
    if (StoredHostEdition() == host_edition::kHome) return IsCodeIn(code, {8, 15, 18, 19, 20, 21, 22, 23});
    return IsCodeIn(code, {8, 15, 18, 19, 21});
}

void SetAhuItemEnabled(kelto::CDispatchPart& item, std::u16string_view command, bool enabled) {
    // The name is compared first, so for other commands the host is not asked at all.
    if (command != u"AHU" || ItemBool(item, u"ENABLED") == enabled) return;
    PutItemEnabled(item, enabled);
}

bool IsWordMenuItem(kelto::CDispatchPart& item) {
    return PartText(*RequireObjectProperty(item, u"PARENT"), u"NAME") == u"Word";
}

void UpdateEditionMenuItem(kelto::CDispatchPart& item, std::u16string_view command, int32_t mode) {
    const int32_t edition = StoredHostEdition();
    if (edition == host_edition::kHome) {
        UpdateHomeItem(item, command, mode);
    } else {
        UpdateSchoolItem(item, command, mode, edition);
    }
}

void UpdateRodmausMenuItem(kelto::CDispatchPart& item, std::u16string_view command) {
    if (command != u"BJI") return;
    // Whether the program is running is asked only once it is known to be installed.
    PutItemEnabled(item, IsRodmausInstalled() && !IsExecRodmaus());
}

bool UpdateDictionaryMenu(kelto::CDispatchPart& menu) {
    const char16_t* name = DictionaryMenuName(StoredHostEdition());
    // The null test must precede the comparison, which needs a real string. Returning here also
    // means that other menus never require a window.
    if (!name || PartText(menu, u"Name") != name) return false;
    const auto window = RequireGlobal(u"Window");
    CMacroValue school;
    RequireMemberFound(CallMethodByName(*window, u"XVLISSCLDICNAME", &school));
    RequireMemberFound(PutPropertyByName(menu, u"Enabled", CMacroArgSpec().SetBool(kelto::Dereferenced(school).ToBool() ? 1 : 0)));
    return true;
}

}  // namespace klib
