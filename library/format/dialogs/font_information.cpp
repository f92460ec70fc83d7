/*
 * Makes font-information objects on first use and hands out the same ones until a font change or
 * the library's end. The three accessors share CachedFontInfo, each with its own cache entry and
 * selection mask, while one factory object serves them all. A font change first tells the host's
 * windows and then drops the Latin and Japanese entries, so the next request builds them again.
 */
#include "library/format/dialogs/font_information.h"

#include <cstdint>

#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// Selection masks of the component's font classes.
constexpr int32_t kAlphabetFonts = 5151;   // 0x141F
constexpr int32_t kJapaneseFonts = 59935;  // 0xEA1F
constexpr int32_t kAllFonts = 65055;       // 0xFE1F

struct FontInfoCache {
    DispatchPtr factory;
    DispatchPtr alphabet;
    DispatchPtr japanese;
    DispatchPtr all;
};

FontInfoCache& Cache() {
    static FontInfoCache cache;
    return cache;
}

// `entry` must be one of the cache's own pointers: the returned reference is borrowed from it and
// ends when the entry is released.
kelto::CDispatchPart& CachedFontInfo(DispatchPtr& entry, int32_t mask) {
    FontInfoCache& cache = Cache();
    if (!cache.factory) cache.factory = CreateThroughMacroEngine(u"VL.FontInformation");
    if (!entry) {
        kelto::CMacroValue created;
        RequireMember(CallMethodByName(*cache.factory, u"CreateFontInfo", &created, kelto::CMacroArgSpec().SetLong(mask),
                                       kelto::CMacroArgSpec().SetLong(0), kelto::CMacroArgSpec().SetLong(0)));
        // A component that answers without an object is a missing member of it.
        entry = RequireObject(created);
    }
    return *entry;
}

// The macro value takes a reference of its own, so it stays usable after the cache drops the
// object.
void StoreObject(kelto::CMacroValue& result, kelto::CDispatchPart& object) {
    result.Clear();
    result.SetObject(&object, kelto::macro_ref::kAddRef);
}

// Each window of the host's "Windows" is told InformFontChanged(); a failure is noted and ends
// the telling.
void TellWindowsFontsChanged() {
    try {
        const DispatchPtr windows = RequireGlobal(u"Windows");
        // The count is read once, before any window is told, and the collection is numbered from
        // 1.
        const int32_t count = ReadLongMember(*windows, u"Count");
        for (int32_t i = 1; i <= count; ++i) {
            kelto::CMacroValue item;
            CallDefaultMember(*windows, item, kelto::CMacroArgSpec().SetLong(i));
            CallPlainMethod(*RequireObject(kelto::Dereferenced(item)), u"InformFontChanged");
        }
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error is passed on and so also leaves OnFontChanged before its entries
        // are released. Other macro errors are cleared, and the remaining windows are not told.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
    }
}

}  // namespace

kelto::CDispatchPart& AlphabetFontInfo() { return CachedFontInfo(Cache().alphabet, kAlphabetFonts); }
kelto::CDispatchPart& JapaneseFontInfo() { return CachedFontInfo(Cache().japanese, kJapaneseFonts); }
kelto::CDispatchPart& AllFontsInfo() { return CachedFontInfo(Cache().all, kAllFonts); }
void ReleaseFontInformation() {
    FontInfoCache& cache = Cache();
    cache.alphabet = {};
    cache.japanese = {};
    cache.all = {};
    // The factory goes last, after the objects made through it; a later request would make a new
    // one.
    cache.factory = {};
}

void OnFontChanged() {
    TellWindowsFontsChanged();
    FontInfoCache& cache = Cache();
    // The entry for all fonts and the factory stay, so a reference handed out by AllFontsInfo
    // remains valid over a font change.
    cache.alphabet = {};
    cache.japanese = {};
    TheToolboxState().fontListFlag = 0;
}

void GetAlphabetFontInfoProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StoreObject(result, AlphabetFontInfo());
}

void GetJapaneseFontInfoProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StoreObject(result, JapaneseFontInfo());
}

void OnFontChangedProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { OnFontChanged(); }

}  // namespace klib
