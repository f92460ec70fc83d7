#pragma once
// The caller's options of a load or a save, as far as the converter and the handlers read them.

#include <cstdint>
#include <string>

namespace vlk {

struct CLoadSaveOptions {
    std::u16string codeSetName;   // a load: "NOCONVERT" or empty for none; a save: the code set to write
    uint16_t linkItemNumber = 0;  // passed on by the link-text save
    int32_t visualPage = 0;       // the visual-list page the caller chose
    int32_t fileHandle = -1;      // an already open library file; -1: the converter opens the path
    std::u16string title;
    std::u16string keyword;
    int32_t busy = 0;             // 1 while a legacy save runs
    uint32_t styleKind = 0;       // the styles that a style file moves (IAuxFileOwner::LoadStyles)
};

}  // namespace vlk
