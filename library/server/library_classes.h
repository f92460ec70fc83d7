#pragma once
// The library's six creatable classes: their class identifiers, ProgIDs and class objects.
// "VL.KeltoBLibrary.1" makes CKeltoLib objects, "VL.ErrorBMessage.1" message-file objects,
// "VL.ExtBConvertFile" external converter objects and "VL.ShortBCut.1" shortcut objects; the
// class objects of the two classes not built yet (the ruled-line table style list and the
// key-assignment table) answer every creation with E_NOTIMPL and make nothing.

#include <span>

#include "platform/base/ole_object_factory.h"
#include "platform/com/guid.h"

namespace klib {

// {300FB0B3-FA01-11D1-80FE-00A0241E33CA}
inline constexpr plat::CLSID kKeltoLibClassId{0x300FB0B3, 0xFA01, 0x11D1,
                                              {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
inline constexpr const char16_t* kKeltoLibProgId = u"VL.KeltoBLibrary.1";

// The module's class objects, "VL.KeltoBLibrary.1" first.
std::span<plat::COleObjectFactory* const> LibraryFactories();

}  // namespace klib
