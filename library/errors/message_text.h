#pragma once
// The lines of a message as dialogs show them: the text's placeholders filled in (an unfilled one
// as "<name>"), split at its line feeds ("\r" dropped), each line cut into chunks of at most the
// chunk limit, a break moved so that an opening bracket starts the next chunk and a closing mark
// stays on the one before.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klib {

inline constexpr size_t kMessagePlaceholders = 4;

struct MessagePlaceholder {
    std::string name;                  // code page 932
    size_t position = 0;               // byte offset into the text
    std::optional<std::string> value;  // code page 932; none while unfilled
};

// Characters a chunk may hold on a screen `screenWidth` pixels wide: a sixteenth of it, at most 60.
size_t MessageChunkLimit(int32_t screenWidth);
// The same for the screen the process sees.
size_t MessageChunkLimit();

// Where a line longer than `limit` breaks: k = limit, moved back over an opening bracket or on
// over a closing mark, for up to three rounds.
size_t AdjustMessageBreak(std::u16string_view line, size_t limit);
// The chunks of one line.
std::vector<std::u16string> WrapMessageLine(std::u16string_view line, size_t limit);

// The 8-bit lines of a text with its placeholders, in the order they come (placeholders at one
// position in table order; those at the text's end after it).
std::vector<std::string> ComposeMessageLines(std::string_view text, const std::vector<MessagePlaceholder>& placeholders);

}  // namespace klib
