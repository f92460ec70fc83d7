#pragma once
// The stand-in object servers: picture classes registered by ProgID in the class registry, with
// their user types and miscellaneous status, so that a container finds them as it would any
// server. The four standard classes:
//   "Kelto.TestPicture.1"     an embedded picture (RECOMPOSEONRESIZE); takes the picture files
//                             (first bytes "KTPC", extension ".ktp")
//   "Kelto.RefusingPicture.1" one whose server never runs (it loads, saves and draws)
//   "Kelto.PictureLink.1"     a link to a picture file (ISLINKOBJECT): the class of every link
//                             (ole_file_objects.h)
//   "Kelto.StaticPicture.1"   a static picture (STATIC)
// Tests register further classes of a kind with their own status bits and extents.

#include <cstdint>
#include <span>
#include <string>

#include "platform/com/class_registry.h"
#include "platform/objects/test_picture.h"

namespace plat::objects {

struct StandInClass {
    CLSID clsid;
    std::u16string progId;
    std::u16string userType;
    PictureKind kind = PictureKind::kEmbedded;
    uint32_t miscStatus = 0;
    gfx::Size initialExtent = PictureContents{}.extent;  // of new objects
    bool takesPictureFiles = false;                      // the class of picture files
    ControlMembersMaker members{};                       // a control kind's own members
};

// {4B454C54-0001-4F42-8A00-0000000000nn}: the standard classes' identifiers.
inline constexpr CLSID kTestPictureClsid{0x4B454C54, 0x0001, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
inline constexpr CLSID kRefusingPictureClsid{0x4B454C54, 0x0001, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};
inline constexpr CLSID kPictureLinkClsid{0x4B454C54, 0x0001, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}};
inline constexpr CLSID kStaticPictureClsid{0x4B454C54, 0x0001, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}};
inline constexpr char16_t kTestPictureProgId[] = u"Kelto.TestPicture.1";

// The four standard classes.
std::span<const StandInClass> StandardStandInClasses();

// Registers one class in the registry (re-registering replaces it).
[[nodiscard]] HRESULT RegisterStandInClass(ClassRegistry& registry, const StandInClass& standIn);
// Registers the four standard classes; the first failure.
[[nodiscard]] HRESULT RegisterStandInServers(ClassRegistry& registry);
// Removes the four standard classes (those not registered are passed over).
void UnregisterStandInServers(ClassRegistry& registry);

}  // namespace plat::objects
