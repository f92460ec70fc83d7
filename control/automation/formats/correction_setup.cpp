// The correction setup object (see correction_setup.h).

#include "control/automation/formats/correction_setup.h"

#include <new>
#include <string>

#include "control/automation/formats/link_format_support.h"
#include "control/core/runtime/registry_key.h"
#include "platform/registry/registered_user.h"
#include "platform/util/utf16_string.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The positions of the settings key's values.
namespace setting_at {
// Keeps one set of correction marking values that is filled from the user's registry settings and
// then read and changed by macros. Load and the get and put methods share the one values_
// structure, so a Load that follows puts overwrites them with whatever the key holds. Registry
// values are found by position instead of by name, which makes the order of the constants below
// part of the stored layout. Line kinds pass through one 16-bit reduction on both ways in.
constexpr uint32_t kCorrector = 0;
constexpr uint32_t kInsertCharColor = 1;
constexpr uint32_t kInsertUnderlineType = 2;
constexpr uint32_t kInsertUnderlineColor = 3;
constexpr uint32_t kDeleteStrikeThroughType = 4;
constexpr uint32_t kDeleteStrikeThroughColor = 5;
}  // namespace setting_at

// A line kind keeps its low 16 bits and reads back unsigned.
int32_t LineKind(int32_t value) { return static_cast<uint16_t>(value); }

// The value is read into a local first, so a failed read leaves the colour as it was. The cast
// keeps the bit pattern: a stored -1 becomes 0xFFFFFFFF.
void ReadColour(const CRegistryKey& key, uint32_t at, uint32_t& colour) {
    int32_t value = 0;
    if (key.GetLongAt(at, value) == 1) colour = static_cast<uint32_t>(value);
}

// Goes through the same reduction as a put, so both sources obey one range: 65537 is kept as 1,
// and -1 as 65535.
void ReadLineKind(const CRegistryKey& key, uint32_t at, int32_t& kind) {
    int32_t value = 0;
    if (key.GetLongAt(at, value) == 1) kind = LineKind(value);
}

}  // namespace

void CCorrectionSetupObject::Load() {
    try {
        CRegistryKey key;
        // Without the key nothing changes, the corrector included; the registered user's name is
        // looked up only for a value that is there and empty.
        if (key.Open(kSettingsKey) != 1) return;
        std::u16string corrector;
        if (key.GetStringAt(setting_at::kCorrector, corrector) == 1) {
            if (corrector.empty()) {
                values_.corrector = plat::RegisteredUserName(kProductKey, kProductVersion);
            } else if (corrector.size() <= CCorrectionSetup::kMaxCorrector) {
                // An over-long name is passed over here, whereas PutCorrector shortens it.
                values_.corrector = std::move(corrector);
            }
        }
        ReadColour(key, setting_at::kInsertCharColor, values_.insertCharColor);
        ReadLineKind(key, setting_at::kInsertUnderlineType, values_.insertUnderlineType);
        ReadColour(key, setting_at::kInsertUnderlineColor, values_.insertUnderlineColor);
        ReadLineKind(key, setting_at::kDeleteStrikeThroughType, values_.deleteStrikeThroughType);
        ReadColour(key, setting_at::kDeleteStrikeThroughColor, values_.deleteStrikeThroughColor);
    } catch (const std::bad_alloc&) {
        // What was read stays; the rest keeps its values.
    }
}

void CCorrectionSetupObject::GetCorrector(CMacroArgs&, CMacroValue& result) { link_format::SetText(result, values_.corrector); }

void CCorrectionSetupObject::PutCorrector(CMacroArgs& args, CMacroValue&) {
    values_.corrector = plat::Utf16Prefix(link_format::TextOf(*args.GetPutValue()), CCorrectionSetup::kMaxCorrector);
}

void CCorrectionSetupObject::GetInsertCharColor(CMacroArgs&, CMacroValue& result) {
    // Macros see the unsigned colour as a signed long with the same bits, so 0xFFFFFFFF reads as
    // -1, and putting -1 back restores it.
    result.SetLong(static_cast<int32_t>(values_.insertCharColor));
}
void CCorrectionSetupObject::PutInsertCharColor(CMacroArgs& args, CMacroValue&) {
    values_.insertCharColor = static_cast<uint32_t>(args.GetPutValue()->ToLong());
}
void CCorrectionSetupObject::GetInsertUnderLineType(CMacroArgs&, CMacroValue& result) {
    result.SetLong(values_.insertUnderlineType);
}
void CCorrectionSetupObject::PutInsertUnderLineType(CMacroArgs& args, CMacroValue&) {
    // Only the low 16 bits survive: a put of 0x10002 is stored as 2.
    values_.insertUnderlineType = LineKind(args.GetPutValue()->ToLong());
}
void CCorrectionSetupObject::GetInsertUnderLineColor(CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(values_.insertUnderlineColor));
}
void CCorrectionSetupObject::PutInsertUnderLineColor(CMacroArgs& args, CMacroValue&) {
    values_.insertUnderlineColor = static_cast<uint32_t>(args.GetPutValue()->ToLong());
}
void CCorrectionSetupObject::GetDeleteStrikeThroughType(CMacroArgs&, CMacroValue& result) {
    result.SetLong(values_.deleteStrikeThroughType);
}
void CCorrectionSetupObject::PutDeleteStrikeThroughType(CMacroArgs& args, CMacroValue&) {
    // Reduced in the same way as the insertion's kind, so a put of -1 reads back as 65535.
    values_.deleteStrikeThroughType = LineKind(args.GetPutValue()->ToLong());
}
void CCorrectionSetupObject::GetDeleteStrikeThroughColor(CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(values_.deleteStrikeThroughColor));
}
void CCorrectionSetupObject::PutDeleteStrikeThroughColor(CMacroArgs& args, CMacroValue&) {
    values_.deleteStrikeThroughColor = static_cast<uint32_t>(args.GetPutValue()->ToLong());
}

}  // namespace vlk
