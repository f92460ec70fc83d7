#pragma once
// Which rule decided where a segment's text ends: recorded by the fill loop in each segment so
// that a caller can tell why a line broke where it did.

#include <cstdint>

namespace vlk {

enum class LineEndRule : uint8_t {
    None,           // the segment took no text or stopped early (no room, bounded re-layout)
    TextEnd,        // the end mark of the text
    BreakCode,      // a break code (paragraph or line break)
    LimitCut,       // cut at the limit: no rule moved the break
    Tab,            // a tab near the limit
    HeadPushIn,     // a character that may not begin a line was pulled into the line
    HeadPushOut,    // a character that may not begin a line went to the next line with the one before
    TailPushIn,     // the character after one that may not end a line was pulled into the line
    TailPushOut,    // a character that may not end a line went to the next line
    Hanging,        // punctuation hangs beyond the limit
    UndividedRun,   // a run of items joined to each other was kept together or moved as a whole
    WordWrap,       // a Latin word went to the next line whole, or the break fell at a word space
    Hyphenation,    // a Latin word was cut after a hyphenation point
};

}  // namespace vlk
