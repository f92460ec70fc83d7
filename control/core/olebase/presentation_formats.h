#pragma once
// The picture format in which an object of a class is asked for its presentation, chosen from
// what the class registers under HKEY_CLASSES_ROOT (read only):
// - a class of the second OLE (one without a "CLSID\{class}\Ole1Class" key) by the first of
//   its registered get formats ("CLSID\{class}\DataFormats\GetSet\<n>", default value
//   "format,aspect,medium,direction", the format a number or a registered name) that is a
//   bitmap, metafile picture, DIB or one of the two snapshot formats;
// - a class of the first OLE by the first name in its ProgID's
//   "protocol\StdFileEditing\RequestDataFormats" (comma-separated, spaces dropped, names
//   compared without regard to case) that names a format, a DIB asked for as a bitmap;
// - the metafile picture when nothing is found.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/ole_interfaces.h"

namespace vlk {

class CPresentationFormats {
public:
    // Registers "VLSnapShot" and "VLSnapShot32".
    CPresentationFormats();

    // Always a description: no device, the content aspect, whole content, the format's medium.
    plat::FormatEtc ChooseFormat(const plat::CLSID& clsid) const;
    // Whether the class is of the second OLE (no Ole1Class key, or a key on its path missing).
    static bool IsOle2Class(const plat::CLSID& clsid);
    // The first registered get format the chooser takes; 0 when none.
    uint32_t FirstRegisteredFormat(const plat::CLSID& clsid) const;
    // The format the first OLE's class asks for; 0 when none.
    uint32_t Ole1RequestedFormat(const plat::CLSID& clsid) const;
    // "CF_ENHMETAFILE" 14, "CF_METAFILEPICT" 3, "CF_DIB" 8, "CF_BITMAP" 2, "VLSnapShot" and
    // "VLSnapShot32" their registered formats, any case; 0 for any other name.
    uint32_t FormatFromName(std::u16string_view name) const;
    // The comma-separated tokens of a list with spaces dropped, empty ones left out.
    static std::vector<std::u16string> Tokens(std::u16string_view list);

private:
    uint32_t snapShot_;
    uint32_t snapShot32_;
};

// Whether the class is of the first OLE.
bool IsOle1Class(const plat::CLSID& clsid);

}  // namespace vlk
