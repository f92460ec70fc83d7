#include "control/styles/font_entry.h"

#include <new>

#include "platform/base/exceptions.h"
#include "platform/text/font_service.h"

namespace vlk {

namespace font_entry_detail {

// Writes values little-endian at a running offset of a font record.
class FontRecordImage {
public:
    explicit FontRecordImage(FontRecord& record) : record_(record) {}

    void Put32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) record_[at_++] = static_cast<uint8_t>(value >> shift);
    }
    void Put8(uint8_t value) { record_[at_++] = value; }
    void PutName(const char16_t (&name)[plat::kFontNameUnits]) {
        for (const char16_t unit : name) {
            record_[at_++] = static_cast<uint8_t>(unit);
            record_[at_++] = static_cast<uint8_t>(unit >> 8);
        }
    }

private:
    FontRecord& record_;
    size_t at_ = 0;
};

}  // namespace font_entry_detail

std::unique_ptr<CFontEntry> CreateFontEntry(const CFontDescription& description, std::u16string_view key) {
    std::unique_ptr<CFontEntry> entry;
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
    font_entry_detail::FontRecordImage image(record);
    for (const int32_t value : {description.height, description.width, description.escapement,
                                description.orientation, description.weight}) {
        image.Put32(static_cast<uint32_t>(value));
    }
    for (const uint8_t value : {description.italic, description.underline, description.strikeOut, description.charSet,
                                description.outPrecision, description.clipPrecision, description.quality,
                                description.pitchAndFamily}) {
        image.Put8(value);
    }
    image.PutName(description.faceName);
    image.Put32(description.flags);
    image.Put32(description.classBits);
    image.Put32(description.extra);
}

}  // namespace vlk
