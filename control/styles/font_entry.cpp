/*
 * Builds font entries from a description and a key, letting the font service normalise the
 * description, and shortens descriptions to fixed-size records.
 */
#include "control/styles/font_entry.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/base/exceptions.h"
#include "platform/text/font_service.h"

namespace vlk {

std::unique_ptr<CFontEntry> CreateFontEntry(const CFontDescription& description, std::u16string_view key) {
    std::unique_ptr<CFontEntry> entry;
    // Both exception types are caught, so a failed allocation reaches the caller as null.
    try {
        entry = std::make_unique<CFontEntry>();
        entry->Key = CWString(key);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
    // A face the service does not know keeps the given description as its record too, so that
    // different unknown faces keep different records.
    entry->Normalized = description;
    if (plat::CurrentFontService().NormalizeFont(description, entry->Normalized)) {
        // With a keep-given flag set, Description stays as passed in while Normalized still holds
        // the service's result.
        const bool keepGiven = (description.flags & plat::font_flag::kKeepGivenMask) != 0;
        entry->Description = keepGiven ? description : entry->Normalized;
        entry->Flags = CFontEntry::kKindNormalized;
    } else {
        entry->Description = description;
        entry->Flags = CFontEntry::kKindUnnormalized;
    }
    return entry;
}

void StoreFontRecord(const CFontDescription& description, FontRecord& record) {
    static_assert(sizeof(FontRecord) == plat::kFontRecordSize);
    std::array<uint8_t, plat::kFontDescriptionSize> image;
    plat::StoreFontDescription(description, image);
    // The record is the leading kFontRecordSize bytes of the full image; whatever follows them is
    // dropped.
    std::copy_n(image.begin(), record.size(), record.begin());
}

}  // namespace vlk
