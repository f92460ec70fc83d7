#pragma once
// The outside SGML library that the document control connects to by the ProgID
// "VL.SGMLLibrary": its main interface, the interface of the document's callback object that it
// is handed, and a stand-in for the library, which the system does not contain. The stand-in
// only keeps the callback it is handed; it knows no DTD, tag or conversion.

#include <cstdint>

#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace plat {

inline constexpr char16_t kSgmlLibraryProgId[] = u"VL.SGMLLibrary";
// {8CB8F153-4DBE-11D0-9673-00C04FD5EDA4}
inline constexpr IID IID_ISGMLLibrary{0x8CB8F153, 0x4DBE, 0x11D0, {0x96, 0x73, 0x00, 0xC0, 0x4F, 0xD5, 0xED, 0xA4}};
// {DF4D72C1-5575-11D0-968F-00C04FD5EDA4}
inline constexpr IID IID_ISGMLOpen{0xDF4D72C1, 0x5575, 0x11D0, {0x96, 0x8F, 0x00, 0xC0, 0x4F, 0xD5, 0xED, 0xA4}};

// The document's callback interface as the library receives it.
class ISGMLOpen : public IUnknown {
protected:
    ~ISGMLOpen() = default;
};

class ISGMLLibrary : public IUnknown {
public:
    // The library's first own method: the document's callback interface, whose reference the
    // library takes over (null: the library lets go of the one it holds).
    virtual void SetOpen(ISGMLOpen* open) = 0;

protected:
    ~ISGMLLibrary() = default;
};

// Registers the stand-in library under the ProgID with the process's class registry, or
// removes it again.
[[nodiscard]] HRESULT RegisterSgmlLibraryStandIn();
[[nodiscard]] HRESULT UnregisterSgmlLibraryStandIn();
// How many stand-in libraries live, and how many of them hold a callback.
uint32_t CountSgmlLibraryStandIns();
uint32_t CountSgmlLibraryCallbacks();

}  // namespace plat
