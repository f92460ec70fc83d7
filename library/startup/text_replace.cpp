/*
 * Finds and replaces text by exact UTF-16 code units, with no case folding.
 */
#include "library/startup/text_replace.h"

#include <utility>

namespace klib {

int32_t FindTextFrom(std::u16string_view text, std::u16string_view search, int32_t start) {
    // The sizes are compared before the subtraction, which would otherwise wrap. Text of 5, search
    // of 2 and start 4 give 3 < 4, so -1.
    if (start < 0 || search.size() > text.size() || text.size() - search.size() < static_cast<size_t>(start)) {
        return -1;
    }
    const size_t found = text.find(search, static_cast<size_t>(start));
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

void ReplaceAllText(std::u16string& subject, std::u16string_view replacement, std::u16string_view search) {
    // An empty search matches everywhere without advancing `from`, so the loop would never end.
    if (search.empty()) return;
    // Built in one pass: what lies behind an inserted text is the rest of the original.
    std::u16string replaced;
    size_t from = 0;
    for (size_t found = subject.find(search); found != std::u16string::npos; found = subject.find(search, from)) {
        replaced.append(subject, from, found - from);
        replaced.append(replacement);
        from = found + search.size();
    }
    // Still 0 only when nothing was found.
    if (from == 0) return;
    replaced.append(subject, from, std::u16string::npos);
    subject = std::move(replaced);
}

}  // namespace klib
