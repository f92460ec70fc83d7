/*
 * Drives the input method through late-bound members of the current window. SetDefaultDictionary
 * chooses dictionary and input mode from the login record, while SetFrameIme derives them from the
 * modes the window reports and sets them again. Both do nothing without a window or the school
 * input method, but a window that lacks a needed member raises the member-not-found error.
 */
#include "library/startup/school_ime.h"

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/school_account.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kTeacherDictionary[] = u"標準辞書(先生用)";
constexpr char16_t kLowerDictionary[] = u"１・２年生辞書";
constexpr char16_t kMiddleDictionary[] = u"３・４年生辞書";
constexpr char16_t kUpperDictionary[] = u"５・６年生辞書";
// The window's kanji modes.
constexpr int32_t kKanjiOn = 0x10001;
constexpr int32_t kAlphaNumeric = 0x10002;

void CallOnWindow(kelto::CDispatchPart& window, const char16_t* member) {
    RequireMemberFound(CallMethodByName(window, member, nullptr));
}

// The school input method serves this window (its IME property 2).
bool HasSchoolIme(kelto::CDispatchPart& window) {
    CMacroValue value;
    RequireMemberFound(CallMethodByName(window, u"xvlIMEGetPrty", &value, CMacroArgSpec().SetLong(2)));
    // The answer may be a reference, so it is followed before the conversion. Any true value is
    // enough here, whereas GetSchoolImeState asks for exactly 1.
    return kelto::Dereferenced(value).ToBool();
}

int32_t LongOnWindow(kelto::CDispatchPart& window, const char16_t* member) {
    CMacroValue value;
    RequireMemberFound(CallMethodByName(window, member, &value));
    return kelto::Dereferenced(value).ToLong();
}

// Null stands for a mode without a dictionary of its own, and SetFrameIme then leaves the current
// one in place.
const char16_t* DictionaryOfMode(int32_t mode) {
    switch (mode) {
        case 0: return kTeacherDictionary;
        case 7: return kLowerDictionary;
        case 8: return kMiddleDictionary;
        case 9: return kUpperDictionary;
        default: return nullptr;
    }
}

}  // namespace

int32_t ImeProperty(int32_t n) {
    const auto window = GetGlobalObject(u"Window");
    if (!window) return 0;
    CMacroValue value;
    RequireMemberFound(CallMethodByName(*window, u"xvlIMEGetPrty", &value, CMacroArgSpec().SetLong(n)));
    return kelto::Dereferenced(value).ToLong();
}

bool IsImeAvailable() { return ImeProperty(0) != 0; }
// Property 0 is asked first, so without an input method property 1 is not read and the answer is
// -1.
int32_t GetImeLevel() { return IsImeAvailable() ? ImeProperty(1) : -1; }
int32_t GetSchoolImeState() { return IsImeAvailable() && ImeProperty(2) == 1 ? 1 : -1; }

void SetDefaultDictionary() {
    const auto window = GetGlobalObject(u"Window");
    if (!window || !HasSchoolIme(*window)) return;
    const char16_t* dictionary = nullptr;
    bool roman = false;
    if (IsTeacher()) {
        dictionary = kTeacherDictionary;
        roman = true;
    } else {
        const int32_t grade = GetGrade();
        // This also catches the -1 that GetGrade gives without a login record.
        if (grade < 0 || grade > 5) return;
        // Two grades share each dictionary: 0 and 1 the lower, 2 and 3 the middle, 4 and 5 the
        // upper. Grade 3 thus gets the middle one with kana input, grade 4 the upper one with
        // roman input.
        dictionary = grade <= 1 ? kLowerDictionary : grade <= 3 ? kMiddleDictionary : kUpperDictionary;
        roman = grade >= 4;
    }
    RequireMemberFound(CallMethodByName(*window, u"xvlSetSclDicname", nullptr, CMacroArgSpec().SetWide(dictionary)));
    CallOnWindow(*window, roman ? u"xvlRomanKanjiOn" : u"xvlKanaKanjiOn");
}

void SetFrameIme() {
    const auto window = GetGlobalObject(u"Window");
    if (!window || !HasSchoolIme(*window)) return;
    // All three modes are read before anything is set, so the choices below rest on the state the
    // window had on entry.
    const int32_t kanji = LongOnWindow(*window, u"XVLGETIMEKANJIMODE");
    const int32_t word = LongOnWindow(*window, u"XVLGETIMEWORDMODE");
    const int32_t dictionaryMode = LongOnWindow(*window, u"XVLGETIMEDICMODE");
    if (const char16_t* dictionary = DictionaryOfMode(dictionaryMode)) {
        RequireMemberFound(
            CallMethodByName(*window, u"XVLSETSCLDICNAME", nullptr, CMacroArgSpec().SetWide(dictionary)));
    }
    // With kanji on, a word mode of 0 selects roman input and 1 kana input. Any other combination
    // not listed here leaves the conversion mode alone.
    if (kanji == kKanjiOn && word == 0) {
        CallOnWindow(*window, u"XVLROMANKANJION");
    } else if (kanji == kKanjiOn && word == 1) {
        CallOnWindow(*window, u"XVLKANAKANJION");
    } else if (kanji == kAlphaNumeric) {
        CallOnWindow(*window, u"XVLEIGOSUJION");
    }
}

void SetDefaultDicProcedure(kelto::CMacroArgs&, CMacroValue&) { SetDefaultDictionary(); }
void SetFrameImeProcedure(kelto::CMacroArgs&, CMacroValue&) { SetFrameIme(); }

}  // namespace klib
