/*
 * Turns a message's stored text into lines short enough for a dialog. ComposeMessageLines works on
 * the 8-bit text, filling in placeholders and splitting at line feeds, while WrapMessageLine cuts
 * one UTF-16 line into chunks; converting between the two is left to the caller. MessageChunkLimit
 * supplies a chunk length from the screen width, and AdjustMessageBreak shifts each cut around
 * brackets and punctuation.
 */
#include "library/errors/message_text.h"

#include <algorithm>

#include "platform/win/system_settings.h"

namespace klib {
namespace {

constexpr std::u16string_view kMessageOpeningBrackets = u"（〔［｛〈《「『【([{｢";
constexpr std::u16string_view kMessageClosingMarks = u"、。，．？！）〕］｝〉》」』】､｡,.?!)]}｣ﾞﾟ";
constexpr size_t kMessageMaxChunk = 60;
constexpr int32_t kMessagePixelsPerCharacter = 16;
constexpr int kMessageBreakRounds = 3;

}  // namespace

size_t MessageChunkLimit(int32_t screenWidth) {
    // A width of 800 gives 50 characters, and 1920 gives 120, cut to 60. The floor of 1 also keeps
    // a zero or negative width from becoming a useless or huge size_t.
    const int32_t characters = std::max(screenWidth / kMessagePixelsPerCharacter, 1);
    return std::min(static_cast<size_t>(characters), kMessageMaxChunk);
}

size_t MessageChunkLimit() { return MessageChunkLimit(plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN)); }

// Each round looks at line[k], the character that would open the next chunk. A closing mark
// followed by an opening bracket would push k back and forth without end, which the cap on rounds
// stops.
size_t AdjustMessageBreak(std::u16string_view line, size_t limit) {
    size_t k = limit;
    for (int round = 0; round < kMessageBreakRounds && k > 0 && k < line.size(); ++round) {
        if (kMessageOpeningBrackets.find(line[k]) != std::u16string_view::npos) {
            --k;
        } else if (kMessageClosingMarks.find(line[k]) != std::u16string_view::npos) {
            ++k;
        } else {
            break;
        }
    }
    return k;
}

std::vector<std::u16string> WrapMessageLine(std::u16string_view line, size_t limit) {
    std::vector<std::u16string> chunks;
    // With a limit of 0 the loop below would remove nothing and never end.
    limit = std::max<size_t>(limit, 1);
    while (line.size() > limit) {
        // A break at the line's start would never move on: such a chunk is cut at the limit.
        size_t at = AdjustMessageBreak(line, limit);
        if (at == 0) at = limit;
        chunks.emplace_back(line.substr(0, at));
        line.remove_prefix(std::min(at, line.size()));
    }
    // The rest is added even when empty, so a blank line still yields one chunk.
    chunks.emplace_back(line);
    return chunks;
}

std::vector<std::string> ComposeMessageLines(std::string_view text, const std::vector<MessagePlaceholder>& placeholders) {
    std::vector<std::string> lines(1);
    const auto insertAt = [&](size_t position) {
        for (const MessagePlaceholder& placeholder : placeholders) {
            // Positions are offsets into the stored text, not into the growing output, so an
            // inserted value does not shift the placeholders after it.
            if (placeholder.position != position) continue;
            lines.back() += placeholder.value ? *placeholder.value : "<" + placeholder.name + ">";
        }
    };
    const size_t end = std::min(text.find('\0'), text.size());
    for (size_t p = 0; p < end; ++p) {
        // Inserting before the character is examined puts a placeholder at a line feed's offset on
        // the line that the feed ends. Line feeds inside a value are not split.
        insertAt(p);
        if (text[p] == '\n') {
            lines.emplace_back();
        } else if (text[p] != '\r') {
            lines.back().push_back(text[p]);
        }
    }
    insertAt(end);
    return lines;
}

}  // namespace klib
