/*
 * Plays one of four built-in sounds for a macro and answers whether playing started. The number,
 * the edition and the user's setting are checked in that order, so the setting is read only when
 * the first two allow a sound.
 */
#include "library/startup/startup_sounds.h"

#include "common/runtime/macro_error.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"
#include "platform/modules/wave_sounds.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The order is the macro's numbering, counted from 1: number 3 plays IDW_COMI at index 2.
constexpr const char* kSoundResources[] = {"IDW_START", "IDW_WIZA", "IDW_COMI", "IDW_END2"};

// The user's sound setting; a read that fails counts as off.
bool IsSoundOn() {
    try {
        CMacroValue sound;
        if (!CallMethodByName(*RequireGlobal(u"Registry"), u"VLREGGETLONG", &sound,
                              CMacroArgSpec().SetWide(u"\\Keltohome\\1.0\\User\\System\\State"),
                              CMacroArgSpec().SetWide(u"Sound"))) {
            return false;
        }
        return sound.ToBool();
    } catch (const kelto::CMacroException&) {
        // The error is reset as well as caught, so a setting that cannot be read does not disturb
        // the calling macro.
        kelto::ResetMacroError();
        return false;
    }
}

}  // namespace

void PlaySoundProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t number = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const bool wait = kelto::Dereferenced(*args.GetItem(1)).ToBool();
    const bool loop = kelto::Dereferenced(*args.GetItem(2)).ToBool();
    bool started = false;
    if (number >= 1 && number <= 4 && StoredHostEdition() == host_edition::kHome && IsSoundOn()) {
        started = plat::PlayWaveResource(kSoundResources[number - 1], wait, loop);
    }
    result.SetBool(started);
}

}  // namespace klib
