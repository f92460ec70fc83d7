#pragma once
// The toolbox's one-click character attributes by command id (219 bold, 220 italic, 588 to 598
// the decorations): the character style's member that holds each, its colour member, the name
// its dialog saves its values under, its flag's position in CancelCharAttribute and how a toggle
// of it is recorded; and the small host reads the attribute toggle makes. Errors of the host or
// the control in the reads are reported and the control's last error shown ("ErrorMsgBoxException");
// the read then gives its fallback. Work not built yet still raises not-implemented.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// The command ids of the attributes.
namespace attribute_id {
inline constexpr int32_t kBold = 219, kItalic = 220, kUnderLine = 588, kUpperLine = 589, kStrikeThrough = 590,
                         kCharBorder = 591, kPattern = 592, kAsideDot = 593, kOpenFace = 594, kReverse = 595,
                         kRotate = 596, kCharColor = 597, kShadow = 598;
}  // namespace attribute_id

// The member of the character style (and of the input style); null for an id outside the table.
const char16_t* DecorationMemberName(int32_t id);
// The colour member ("DecoColor", "CharColor", "ShadowColor"); null for bold, italic, aside dots
// and ids outside the table.
const char16_t* DecorationColorMemberName(int32_t id);
// The position of the dialog data name in the 13-name list; -1 outside the table.
int32_t DecorationDialogIndex(int32_t id);
// The dialog data name at a position of that list; null outside 0 to 12.
const char16_t* DecorationDialogDataName(int32_t index);
// The position of the attribute's flag in CancelCharAttribute's arguments; other ids map to
// themselves.
int32_t DecorationCancelIndex(int32_t id);
// The command and argument count a toggle on ranges records with; set for 588 to 598 only.
void DecorationRecordCode(int32_t id, int32_t& code, int32_t& count);
// The element a toggle of the input style records the attribute in; set for 588 to 598 only.
void DecorationInputStyleIndex(int32_t id, int32_t& index);

// The value and colour the attribute's dialog saved ("GetDialogData"; an empty element reads
// -1): 594, 595 and 598 value 1 and colour the first element; 597 value -1 and colour the first;
// the other decorations value the first and colour the second. Bold, italic and other ids leave
// both as given, as does a failed read.
void ReadDecorationDialogValues(int32_t id, int32_t& value, int32_t& colour);
// Whether KeltoStatus lets the command run (GetGrayoutStatus(id, 3)); then `name` is its name
// (GetName(id, 2)). False after a failed call.
bool GetCommandNameIfEnabled(int32_t id, std::u16string& name);
// The object's Count; 0 after a failed read.
int32_t GetObjectCount(kelto::CDispatchPart& object);
// The global "Cursor"'s AsSelectRange; false after a failed read.
bool IsCursorSelectRange();
// The toggle's range query ("PluralRangeQ" from unit 1, units 1 to 5, command type 263); its
// answer is not used.
void QueryDecorationRange();
// The character style of range `index` (from 1) of the ranges collection.
plat::ComPtr<kelto::CDispatchPart> RangeCharStyle(kelto::CDispatchPart& ranges, int32_t index);
// The toolbox's bold, italic and decoration switches refreshed after attributes changed on
// ranges ("DISPLAYINFORMATION_CMBBX"; the font, size and paragraph-style boxes are left).
void RefreshAttributeControls();

}  // namespace klib
