// The control's input-method automation methods: conversion modes, the library's palette,
// menu and function keys, its properties, and the school dictionaries.
#include <array>
#include <string_view>

#include "control/core/shell/vireon_control.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/ime/ime_window_context.h"
#include "platform/win/windows.h"

namespace vlk {

namespace ime = plat::ime;
using ime::ModeKind;

namespace {

constexpr int32_t kCommandPalette = 182;
constexpr int32_t kCommandMenu = 34;
constexpr int32_t kShowFunctionKeysHow = 3;
constexpr uint32_t kRomanInput = 0x10001;
constexpr uint32_t kAlphaInput = 0x10002;
constexpr uint32_t kPlainRomanInput = 1;
constexpr uint32_t kPlainAlphaInput = 2;

struct SchoolDictionary {
    std::u16string_view name;
    int32_t number;
};
constexpr std::array<SchoolDictionary, 3> kSchoolDictionaries = {{
    {u"標準辞書(先生用)", 0},
    {u"１・２年生辞書", 7},
    {u"３・４年生辞書", 8},
}};
constexpr int32_t kOtherSchoolDictionary = 9;

// The top-level window that holds a window.
plat::win::WindowHandle TopLevelOf(plat::win::WindowHandle window) {
    while (window != 0) {
        const plat::win::WindowHandle parent = plat::win::GetParent(window);
        if (parent == 0) break;
        window = parent;
    }
    return window;
}

}  // namespace

// Kind 0 is roman input, 1 kana and 2 letters and digits; a missing context or another kind
// changes nothing. The order is fixed: input mode first, then word mode 0, then the settings that
// depend on the kind.
void CImeHelper::SetKanjiInput(ime::Context context, int32_t kind, bool own) {
    if (context == 0 || kind < 0 || kind > 2) return;
    const bool capable = own ? ime::IvCapability() != 0 : XvlIMEGetPrty(0) != 0;
    if (!capable) {
        // Without the capability, roman input is 0x10001 on the own context and 1 on the other
        // one. Kana uses 0x10001 on both, and kind 2 uses 2 on both.
        const uint32_t roman = own ? kRomanInput : kPlainRomanInput;
        (void)ime::IvSetInputMode(context, ime::kOrdSetInputMode331, kind == 2 ? kPlainAlphaInput : (kind == 0 ? roman : kRomanInput));
        (void)ime::IvSetMode(context, ModeKind::kWord, 0);
        // Kana is a separate switch laid over the roman input mode, so only kind 1 needs this
        // extra call here.
        if (kind == 1) (void)ime::IvSetKanaInput(context, 1);
        return;
    }
    (void)ime::IvSetInputMode(context, ime::kOrdSetInputMode333, kind == 2 ? kAlphaInput : kRomanInput);
    (void)ime::IvSetMode(context, ModeKind::kWord, 0);
    (void)ime::IvSetMode(context, ModeKind::kKanji, 1);
    // Kind 2 ends here, without the kana switch or the open call. For the other two, kind itself
    // serves as the kana flag: 0 for off, 1 for on.
    if (kind == 2) {
        (void)ime::IvSetAlphaMode(context, 2);
        return;
    }
    (void)ime::IvSetKanaInput(context, kind);
    (void)ime::IvOpen(context);
}

void CImeHelper::SetKanjiInputBoth(int32_t kind) {
    {
        // The block ends this holder before XvlIMEGetPrty below makes its own for the same window.
        CImeWindowContext own(Window());
        if (own.Get() != 0 && own.Get() == ownContext_) SetKanjiInput(own.Get(), kind, true);
    }
    // The result is 0 also when the window does not hold the own context, so the top-level window
    // is touched only while the control's connection is in place.
    if (XvlIMEGetPrty(2) == 0) return;
    CImeWindowContext top(TopLevelOf(Window()));
    SetKanjiInput(top.Get(), kind, false);
}

// Opens the input method before sending the command, and does nothing when the window holds no
// context or a foreign one.
void CImeHelper::OwnCommand(int32_t code) {
    CImeWindowContext own(Window());
    if (own.Get() == 0 || own.Get() != ownContext_) return;
    (void)ime::IvOpen(own.Get());
    (void)ime::IvCommand(own.Get(), code);
}

void CImeHelper::OwnInputCommand(int32_t kind) {
    CImeWindowContext own(Window());
    if (own.Get() == 0 || own.Get() != ownContext_) return;
    (void)ime::IvOpen(own.Get());
    (void)ime::IvInputCommand(kind);
}

void CImeHelper::XvlIMEMenu() { OwnCommand(kCommandMenu); }

void CImeHelper::XvlIMEFunctionKey() {
    CImeWindowContext own(Window());
    if (own.Get() == 0 || own.Get() != ownContext_) return;
    const int32_t shown = ime::IvGetProperty(own.Get(), ime::kOrdGetProperty244);
    // The new flag is the opposite of the state just read: 0 gives 1, any other value gives 0.
    // Both calls below must receive the same flag.
    const int32_t flag = shown == 0 ? 1 : 0;
    (void)ime::IvSetFunctionKeys(own.Get(), flag);
    (void)ime::IvShowFunctionKeys(own.Get(), flag, kShowFunctionKeysHow);
}

// A result of 0 has several meanings: the property is 0, the mode is unknown, or the window does
// not hold the own context. Callers use mode 2 as their test for an available input method.
int32_t CImeHelper::XvlIMEGetPrty(int32_t mode) {
    CImeWindowContext own(Window());
    if (own.Get() == 0 || own.Get() != ownContext_) return 0;
    const ime::Context context = own.Get();
    switch (mode) {
        case 0: return ime::IvCapability() != 0 ? 1 : 0;
        case 1: return static_cast<int32_t>(ime::IvQuery(context, 0x10000) & 0xF);
        case 2: return static_cast<int32_t>(ime::IvQuery(context, 0x2001));
        // Picks out bit 1 as 0 or 1: a query result of 6 gives (6 >> 1) & 1 = 1, and 5 gives 0.
        // Mode 20 does the same with bit 8.
        case 10: return static_cast<int32_t>((ime::IvQuery(context, 0x801) >> 1) & 1);
        case 11: return ime::IvGetProperty(context, ime::kOrdGetProperty242);
        case 20: return static_cast<int32_t>((ime::IvQuery(context, 0x1001) >> 8) & 1);
        case 21: return ime::IvGetProperty(context, ime::kOrdGetProperty244);
        case 22: return ime::IvGetProperty(context, ime::kOrdGetProperty246);
        default: return 0;
    }
}

// Returns -1 when property 2 is 0, which keeps "not available" apart from a mode of 0. The word
// and dictionary getters follow the same rule.
int32_t CImeHelper::XvlGetIMEKanjiMode() {
    if (XvlIMEGetPrty(2) == 0) return -1;
    CImeWindowContext own(Window());
    return ime::IvGetKanjiMode(own.Get());
}

int32_t CImeHelper::XvlGetIMEWordMode() {
    if (XvlIMEGetPrty(2) == 0) return -1;
    CImeWindowContext own(Window());
    return ime::IvGetWordMode(own.Get());
}

int32_t CImeHelper::XvlGetIMEDicMode() {
    if (XvlIMEGetPrty(2) == 0) return -1;
    CImeWindowContext own(Window());
    return ime::IvGetDicMode(own.Get());
}

int32_t CImeHelper::SchoolDictionaryNumber(const std::u16string& name) {
    for (const SchoolDictionary& dictionary : kSchoolDictionaries) {
        // The comparison is exact, so the full-width digits count: the second table name gives 7,
        // while the same name typed with ASCII digits falls through to 9.
        if (dictionary.name == name) return dictionary.number;
    }
    return kOtherSchoolDictionary;
}

int32_t CImeHelper::XvlSetSclDicname(const std::u16string& name) {
    return SetSchoolDictionary(SchoolDictionaryNumber(name), name);
}

int32_t CImeHelper::SetSchoolDictionary(int32_t number, const std::u16string& name) {
    CImeWindowContext own(Window());
    CImeWindowContext top(TopLevelOf(Window()));
    (void)ime::IvGetDicMode(own.Get());
    // Both tests run on the control's window only, and a failure of either leaves both contexts
    // unchanged. The top-level context follows this verdict without a test of its own.
    if (ime::IvCheckSchoolDictionary(own.Get(), number, name) != 0 ||
        ime::IvQuerySchoolDictionary(own.Get(), number) != 1) {
        return number;
    }
    ime::IvSetSchoolDictionary(own.Get(), number, name);
    const int32_t selected = ime::IvSelectSchoolDictionary(own.Get(), number);
    ime::IvSetSchoolDictionary(top.Get(), number, name);
    (void)ime::IvSelectSchoolDictionary(top.Get(), number);
    return selected;
}

bool CImeHelper::XvlIsSclDicname() {
    if (XvlIMEGetPrty(2) == 0) return false;
    CImeWindowContext own(Window());
    int32_t last = 0;
    for (const int32_t number : {9, 8, 0}) last = ime::IvQuerySchoolDictionary(own.Get(), number);
    return last == 1;
}

void CImeHelper::XvlSetIME(int32_t mode) {
    // Only 0 (close) and 1 (open) are accepted. The call acts on whichever context the window
    // holds, with no comparison to ownContext_.
    if (mode != 0 && mode != 1) return;
    CImeWindowContext own(Window());
    (void)(mode == 0 ? ime::IvClose(own.Get()) : ime::IvOpen(own.Get()));
}

}  // namespace vlk
