/*
 * Turns stored units into the text a reader sees, either counted or copied in chunks. Both walks
 * ask ParseItemCode at each position, step over an item by its length and let NoteShownTextItem
 * update the hidden flag. The copy keeps that flag from chunk to chunk, so hidden text may span
 * several reads.
 */
#include "control/editing/shown_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

constexpr int32_t kShownChunk = 1024;
constexpr int32_t kShownChunkOverlap = 12;

// The hiding state of a walk: an item that starts at units[0] changes it.
void NoteShownTextItem(int32_t type, const char16_t* units, int32_t available, bool& hidden) {
    if (type == item_type::kParam) {
        // The unit of a parameter item that holds its flags.
        constexpr int32_t kParamFlagsUnit = 5;
        // An item with 5 units or fewer left in view has no flags unit to read and counts as not
        // visible.
        const bool visible = available > kParamFlagsUnit && (units[kParamFlagsUnit] & 1) != 0;
        hidden = !visible;
    } else if (type == item_type::kEndMark) {
        hidden = false;
    }
}

}  // namespace

int32_t CountShownUnits(const char16_t* units, int32_t n) {
    if (units == nullptr) return 0;
    int32_t shown = 0;
    bool hidden = false;
    for (int32_t i = 0; i < n;) {
        int32_t length = 1;
        const int32_t type = ParseItemCode(std::u16string_view(units + i, static_cast<size_t>(n - i)), length);
        if (type < 0) {
            if (!hidden) ++shown;
            ++i;
            continue;
        }
        NoteShownTextItem(type, units + i, n - i, hidden);
        // A stored length past the run ends the walk.
        i += std::min(length, n - i);
    }
    return shown;
}

int32_t CopyShownUnits(IShownTextSource& source, int32_t pos, int32_t size, char16_t* buffer) {
    if (buffer == nullptr || size < 1) return 0;
    std::array<char16_t, kShownChunk> chunk{};
    int32_t copied = 0;
    bool hidden = false;
    bool ended = false;
    while (!ended && copied < size - 1 && pos >= 0) {
        const int32_t got = source.ReadUnits(pos, kShownChunk, chunk.data());
        if (got <= 0) break;
        // A short read is taken as the end of the text, so a source must fill the chunk while
        // units remain.
        const bool lastChunk = got < kShownChunk;
        // In a full chunk the last start handled is 1011, which leaves 13 units to parse. An item
        // of 40 units at 1000 sets i to 1040, so the next read begins after it.
        const int32_t limit = lastChunk ? got : got - kShownChunkOverlap;
        // Wide, so that a stored item length near the largest int32_t cannot overflow it.
        int64_t i = 0;
        while (i < limit && copied < size - 1) {
            int32_t length = 1;
            const int32_t type =
                ParseItemCode(std::u16string_view(chunk.data() + i, static_cast<size_t>(got - i)), length);
            if (type >= 0) {
                NoteShownTextItem(type, chunk.data() + i, got - i, hidden);
                i += length;
                continue;
            }
            const char16_t unit = chunk[static_cast<size_t>(i)];
            const int32_t cls = ClassifyCode(unit);
            // The end unit stops the copy even inside hidden text.
            if (cls == 4) {
                ended = true;
                break;
            }
            if (!hidden) buffer[copied++] = cls == 0 ? unit : u' ';
            ++i;
        }
        if (lastChunk || i > std::numeric_limits<int32_t>::max() - pos) break;
        pos += static_cast<int32_t>(i);
    }
    buffer[copied] = 0;
    return copied;
}

}  // namespace vlk
