#pragma once
// What a frame's embedded item answers about its object's class: its verbs, its user type with
// the fallbacks that never leave it empty, the icon and label the registry gives for it, the
// classes its data can be converted to or activated as, the name of its native data format; and
// the installer's file-group settings. The OLE registry under HKEY_CLASSES_ROOT is read, never
// written. An item with no object loaded answers as "no object"; the caller loads it first.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/guid.h"

namespace vlk {

class CIconLabel;
class CVadFrameInfo;

namespace ole_helpers {

// The answer of the verb lookups for no object, no verbs or a failure.
inline constexpr int32_t kNoVerb = -100;

// The object's verbs numbered 0 and above in its order (the registry's verbs of its class when
// the object defers to them): 0 with them; 1 when it has none; -1 without an object, for a
// static item or on another failure.
int32_t ListVerbs(const CVadFrameInfo& item, std::vector<std::pair<int32_t, std::u16string>>& verbs);
// The number of verbs; 0 for an object without verbs; -1 without an object or on a failure.
int16_t CountVerbs(const CVadFrameInfo& item);
// The number of the n-th verb (from 1); kNoVerb below 1, without verbs or past the last.
int32_t GetVerbId(const CVadFrameInfo& item, int32_t n);
// The n-th verb's name: 0 with it; -2 without verbs or past the last; -1 without an object or on
// a failure.
int32_t GetVerbName(const CVadFrameInfo& item, int32_t n, std::u16string& name);
// The number of the first verb of that name: 0 also when none has it; kNoVerb without an
// object, without verbs or on a failure.
int32_t FindVerbByName(const CVadFrameInfo& item, std::u16string_view name);

// Forms of a user type.
inline constexpr uint32_t kUserTypeFull = 1;
inline constexpr uint32_t kUserTypeShort = 2;
// The user type in the form: the object's, the registry's for its class, the one its storage
// keeps, the registry's name for unknown types ("オブジェクト" appended with appendObject), else
// "不明" ("不明オブジェクト" with appendObject). 1 with it; 0 for a static item.
int32_t GetUserTypeWithFallback(const CVadFrameInfo& item, uint32_t form, bool appendObject, std::u16string& name);

// The icon file, index and label the registry gives for the item's class: its "DefaultIcon"
// and default value; else its ProgID's key, the label from there and the icon from its OLE 1
// server; else "OLE2.DLL" (0) or "PROGMAN.EXE" (20) where those files are found, else a blank
// (0), always with a blank label. Nothing for a static item.
void GetIconSourceFromRegistry(const CVadFrameInfo& item, CIconLabel& out);

// One class the item's data can go to.
struct ConvertEntry {
    std::u16string progId;
    std::u16string userType;
};
// The item itself first (its ProgID, empty when it has none, and full or short user type), then
// every other registered class whose "Conversion\Readable\Main" (readable) or
// "Conversion\Readwritable\Main" list names the item's native format and which has a ProgID and
// a user type. Sets the item's status to 1.
std::vector<ConvertEntry> FillConvertList(CVadFrameInfo& item, bool readable);

// The name of the item's native data format: its storage's clipboard format (a predefined one
// as its number, a registered one by name), else its class's "DataFormats\DefaultFile". False
// when there is none.
bool GetStorageFormatName(const CVadFrameInfo& item, std::u16string& name);

// The 0-based index of the first comma-separated entry equal to name (ASCII letters without
// regard to case); -1 when none is.
int32_t FindInCommaList(std::u16string_view list, std::u16string_view name);

// Whether a file of that name can be found.
bool FileExists(std::u16string_view name);

// The installer's setting of that name under HKEY_LOCAL_MACHINE
// "SOFTWARE\VizaRidire\Common\SETUP\FileGroupSelection": 1 with value set (0 when the setting
// is missing or not a number); 0 with value untouched when the key is missing.
int32_t ReadFileGroupSelection(std::u16string_view valueName, uint32_t& value);

}  // namespace ole_helpers

}  // namespace vlk
