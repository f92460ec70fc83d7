#pragma once
// The format descriptions that the OLE container code builds, and the names of the OLE transfer
// formats it registers.

#include <cstdint>

#include "platform/com/ole_interfaces.h"

namespace vlk {

inline constexpr char16_t kNativeFormatName[] = u"Native";
inline constexpr char16_t kObjectDescriptorFormatName[] = u"Object Descriptor";
inline constexpr char16_t kLinkSourceDescriptorFormatName[] = u"Link Source Descriptor";
inline constexpr char16_t kEmbedSourceFormatName[] = u"Embed Source";
inline constexpr char16_t kEmbeddedObjectFormatName[] = u"Embedded Object";
inline constexpr char16_t kLinkSourceFormatName[] = u"Link Source";
inline constexpr char16_t kSnapShotFormatName[] = u"VLSnapShot";
inline constexpr char16_t kSnapShot32FormatName[] = u"VLSnapShot32";
inline constexpr char16_t kObjectLinkFormatName[] = u"ObjectLink";
inline constexpr char16_t kOwnerLinkFormatName[] = u"OwnerLink";

// The registered number of a format name, as a 16-bit value (0 when registration fails).
uint16_t RegisteredFormat(const char16_t* name);

// Fills a description (null: nothing happens) for the clipboard format and aspect, index -1, in
// the medium the format travels in: storages for "Embed Source" and "Embedded Object", a stream
// for "Link Source", GDI objects for bitmaps and palettes, a metafile picture, an enhanced
// metafile, global memory for anything else. Descriptions here have no target device.
void MakeFormatEtc(plat::FormatEtc* description, uint32_t format, uint32_t aspect);

}  // namespace vlk
