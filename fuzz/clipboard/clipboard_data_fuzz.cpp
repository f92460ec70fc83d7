// Bytes from another program's clipboard: text of either form made the units to paste, object
// descriptors, palettes in streams and older snapshot blocks. The first byte picks the reader;
// none may read past the bytes, and what reads must hold its own invariants.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "control/clipboard/paste_text.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/olebase/palette_stream.h"
#include "control/core/olebase/snapshot_block.h"
#include "platform/base/global_block.h"
#include "platform/transfer/stg_medium.h"

namespace {

void CheckText(uint32_t format, std::span<const uint8_t> bytes) {
    // Both settings are tried because they differ in what may come out: a form feed (12) may stay
    // in the units when it is not treated as a break.
    for (const bool formFeedAsBreak : {false, true}) {
        const std::u16string units = vlk::DecodePastedText(format, bytes, formFeedAsBreak);
        // A loose bound for Unicode text, where 10 bytes hold 5 units, and a tight one for text
        // with one byte to a character.
        if (units.size() > bytes.size()) std::abort();
        for (const char16_t unit : units) {
            // Tab and line feed are the control units accepted under both settings, so a carriage
            // return or a null left in the result aborts. 0xFFFF passes the test for 32 and above
            // and is therefore refused separately.
            const bool allowed = unit >= 32 || unit == 9 || unit == 10 || (unit == 12 && !formFeedAsBreak);
            if (!allowed || unit == 0xFFFF) std::abort();
        }
    }
}

void CheckDescriptor(std::span<const uint8_t> bytes) {
    const std::optional<vlk::ObjectDescriptor> read = vlk::ReadObjectDescriptor(bytes);
    if (!read) return;
    // What reads, written again, reads back the same.
    plat::GlobalBlock block = vlk::MakeObjectDescriptor(read->classId, read->drawAspect, read->width, read->height, read->x,
                                                        read->y, read->miscStatus, read->userType, read->sourceOfCopy);
    const std::optional<vlk::ObjectDescriptor> again = vlk::ReadObjectDescriptor(block.Bytes());
    // The class and the user type are what is compared; a difference in the sizes, position or
    // status would go unnoticed here.
    if (!again || again->classId != read->classId || again->userType != read->userType) std::abort();
}

void CheckPalette(std::span<const uint8_t> bytes) {
    plat::StgMedium medium;
    if (plat::Failed(plat::MediumFromBytes(bytes, plat::TYMED_ISTREAM, &medium))) return;
    std::optional<vlk::LogicalPalette> palette;
    // A palette needs 8 bytes and 4 more for each entry, so 10 entries from fewer than 48 bytes
    // would mean entries made up from nothing. A successful read that yields no palette is
    // accepted.
    if (vlk::ReadPaletteFromStream(medium.stream, &palette) && palette && 8 + 4 * palette->entries.size() > bytes.size()) {
        std::abort();
    }
    plat::ReleaseStgMedium(&medium);
}

void CheckSnapShot(std::span<const uint8_t> bytes) {
    plat::GlobalBlock source = plat::GlobalBlock::CopyOf(bytes);
    if (!source) return;
    const plat::GlobalBlock data = vlk::SplitSnapShotBlock(source.Get(), nullptr, false);
    // The size test applies when a block came back; an empty result is an accepted refusal.
    if (data.Size() + vlk::kSnapShotDataOffset > bytes.size() && data) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte must exist before the span below can start after it; an input of one byte
    // gives its reader an empty span.
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0: CheckText(plat::CF_UNICODETEXT, bytes); break;
        case 1: CheckText(plat::CF_TEXT, bytes); break;
        case 2: CheckDescriptor(bytes); break;
        case 3: CheckPalette(bytes); break;
        default: CheckSnapShot(bytes); break;
    }
    return 0;
}
