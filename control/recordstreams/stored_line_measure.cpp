// One line of a stored paragraph: the walk over its characters and the line-break rules.
#include <algorithm>
#include <cstdint>

#include "control/records/stored_item_headers.h"
#include "control/recordstreams/stored_paragraph_reader.h"

namespace vlk {
namespace {

constexpr uint32_t kMostLineBytes = 32767;
// Also holds for the wide pass over table rows, so a row wraps past 256 columns even though its
// column limit is larger.
constexpr int32_t kMostColumns = 256;

// Widths of damaged text may add up past the 32-bit range; they stop at its end.
int32_t SaturatedWidth(int64_t width) {
    return static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

// Spaces and 0x7E are not word characters, while three-byte sequences 1C 20 with a last byte of 20
// to DF are.
bool IsWordChar(const StoredCharState& c) {
    if (c.charBytes == 1) return c.bytes[0] >= 0x21 && c.bytes[0] <= 0x7D;
    return c.charBytes == 3 && c.bytes[0] == 0x1C && c.bytes[1] == 0x20 && c.bytes[2] >= 0x20 && c.bytes[2] <= 0xDF;
}

// Must be called before the character is added: the entry describes the line as it would be if it
// ended in front of that character.
StoredBreakEntry BreakAt(const StoredLineState& state, const StoredCharState& next) {
    StoredBreakEntry entry;
    entry.position = static_cast<int32_t>(state.position);
    entry.width = state.width;
    entry.columns = state.columns;
    std::copy(next.bytes.begin(), next.bytes.begin() + next.charBytes, entry.nextChar.begin());
    entry.nextBytes = next.charBytes;
    return entry;
}

// Keeps the latest four candidates by dropping the oldest, so the newest is at breakCount - 1.
void PushBreak(StoredLineState& state, const StoredBreakEntry& entry) {
    if (state.breakCount == state.breaks.size()) {
        std::move(state.breaks.begin() + 1, state.breaks.end(), state.breaks.begin());
        --state.breakCount;
    }
    state.breaks[state.breakCount++] = entry;
}

// The line's byte count is not touched here; MeasureParagraphLine works it out again afterwards.
void ReturnTo(StoredLineState& state, const StoredBreakEntry& entry) {
    state.position = static_cast<uint32_t>(entry.position);
    state.width = entry.width;
    state.columns = entry.columns;
}

bool IsInlineFrameKind(uint16_t kind) {
    return kind == 16 || kind == 29 || kind == 32 || kind == 33 || kind == 35 || kind == 36;
}

std::span<const uint8_t> NextChar(const StoredBreakEntry& entry) {
    return std::span(entry.nextChar.data(), entry.nextBytes);
}

}  // namespace

// Adds characters from the current position until a limit, an end code, a paragraph header or the
// end of the text stops it. Each limit is tested before the character is added, so on a wrap the
// position is that of the first character left out.
int32_t CStoredParagraphReader::MeasureLine(StoredLineState& state) {
    state.endState = kLineRunning;
    state.pendingSpacing = 0;
    state.lineStart = state.position;
    state.breakCount = 0;
    state.wordStart = StoredBreakEntry{};
    state.previousWidthClass = 0;
    const bool wrap = (state.paragraphFlags & kParagraphNoWrap) == 0;
    // The candidates serve only the break lists, so they are not gathered when those lists cannot
    // act.
    const bool history = breakLists_.InForce() && (state.paragraphFlags & kParagraphNoBreakRules) == 0;
    const uint32_t length = ParagraphEnd(state) - state.paragraphStart;
    bool previousWord = false;
    while (state.endState == kLineRunning) {
        if (state.position >= length) {
            const bool more = state.paragraphStart + length < scope_.textLength;
            // A text that ends just as the line becomes full counts as wrapped, so the reading
            // goes on after it instead of stopping here.
            state.endState = more || state.columns >= state.maxColumns ? kLineWrapped : kLineTextEnd;
            state.lineKind = 1;
            break;
        }
        if (!ClassifyStoredChar(state)) return state.endState = kLineDamaged;
        // Cleared before CharAdvance so that the spacing of the character before is not added a
        // second time.
        state.pendingSpacing = 0;
        const int32_t advance = CharAdvance(state);
        if (advance < 0) return state.endState = kLineDamaged;
        const StoredCharState& c = state.current;
        // The first character is taken whatever its width. Without this exception, one wider than
        // the line would give lines of no bytes and the reading would not move.
        const bool empty = state.position == state.lineStart;
        if (!empty && c.bytes[0] == kStoredParagraphLead) {
            // A paragraph header after the line's start forces a break before it.
            state.endState = kLineWrapped;
            state.lineKind = 1;
            break;
        }
        if (wrap && !empty &&
            (state.position - state.lineStart + c.byteCount > kMostLineBytes || state.columns + c.columns > kMostColumns)) {
            state.endState = kLineWrapped;
            break;
        }
        // Something with neither columns nor width cannot overfill the line and is no break
        // candidate; only its bytes count.
        if (c.columns != 0 || advance != 0) {
            const bool endsLine = (c.flags & kCharEndsLine) != 0;
            const bool passes = int64_t{state.width} + state.pendingSpacing + advance > state.lineLength ||
                                state.columns + c.columns > state.maxColumns;
            // An end code stays on a line that is already full. For other characters, a width of
            // 900 plus an advance of 40 passes a length of 934 and wraps. The line kind stays 0,
            // which lets the break rules move this end.
            if (wrap && !empty && !endsLine && passes) {
                state.endState = kLineWrapped;
                break;
            }
            if (history) PushBreak(state, BreakAt(state, c));
            NoteInlineFrame(state);
            const bool word = IsWordChar(c);
            // Set only on the step from a non-word to a word character, so it stays at the start
            // of the word while the word grows.
            if (word && !previousWord) state.wordStart = BreakAt(state, c);
            previousWord = word;
            state.width = SaturatedWidth(int64_t{state.width} + state.pendingSpacing + advance);
            state.columns = static_cast<uint16_t>(state.columns + c.columns);
            state.previousWidthClass = StoredWidthClass(c);
            if (endsLine) {
                state.position += c.byteCount;
                state.endState = kLineEndCode;
                state.lineKind = 1;
                break;
            }
        } else {
            NoteInlineFrame(state);
        }
        state.position += c.byteCount;
    }
    state.lineBytes = state.position - state.lineStart;
    return state.endState;
}

// Copies the whole state before the item is added, so its position and width are those where the
// frame stands. Frames inside item results, at a depth above 0, are passed over.
void CStoredParagraphReader::NoteInlineFrame(const StoredLineState& state) {
    const StoredCharState& c = state.current;
    if (layingOutLine_ && state.depth == 0 && c.charClass == kCharClassItem && IsInlineFrameKind(c.itemKind)) {
        inlineFrames_.push_back(state);
    }
}

void CStoredParagraphReader::MeasureParagraphLine(StoredLineState& state) {
    // A column pitch of 0 means that the caller has not filled in the widths. LayOutLine passes at
    // least 1 and so keeps its own.
    if (state.columnPitch == 0) {
        state.lineLength = paragraphValues_.lineLength;
        state.linePitch = paragraphValues_.linePitch;
        state.halfPitch = paragraphValues_.linePitch / 2;
        state.paragraphFlags = paragraphValues_.paragraphFlags;
        state.overhang = paragraphValues_.overhang;
    }
    state.lineKind = 0;
    // Only a line cut for lack of room has kind 0 here. Ends set by a paragraph header or the
    // paragraph's end must stay where they are.
    if (MeasureLine(state) == kLineWrapped && state.lineKind == 0 &&
        (state.paragraphFlags & kParagraphNoBreakRules) == 0) {
        ApplyBreakRules(state);
    }
    // The taller of the two counts, not their sum: 50 and 30 give 50.
    state.extraHeight = std::max(state.rubyHeight, state.emphasisHeight);
    state.charHeight = state.linePitch;
    state.lineBytes = state.position - state.lineStart;
}

// Tries whole words, then characters that may not end a line, then hanging ones. The first rule
// that moves the break ends the work.
void CStoredParagraphReader::ApplyBreakRules(StoredLineState& state) {
    // The character that did not fit, if it can be read.
    const uint32_t end = state.position;
    // Classification writes into the state it is given, so the character is read on a copy.
    StoredLineState next = state;
    const uint32_t length = ParagraphEnd(state) - state.paragraphStart;
    const bool hasNext = end < length && ClassifyStoredChar(next);

    // Words: a line ending inside an ASCII word ends at the word's start.
    if ((state.paragraphFlags & kParagraphWordWrap) != 0 && hasNext && IsWordChar(next.current) &&
        state.wordStart.position > static_cast<int32_t>(state.lineStart) &&
        state.wordStart.position < static_cast<int32_t>(end)) {
        ReturnTo(state, state.wordStart);
        return;
    }
    if (!breakLists_.InForce()) return;

    // Characters that may not end a line move to the next line.
    int steps = 0;
    int at = state.breakCount - 1;
    // The newest entry's character is the last one on the line. If the line ends with two opening
    // brackets, both are stepped over and the break goes before the first. Stopping at the line's
    // start keeps the line from becoming empty.
    while (at >= 0 && breakLists_.MayNotEnd(NextChar(state.breaks[at])) &&
           state.breaks[at].position != static_cast<int32_t>(state.lineStart)) {
        ++steps;
        --at;
    }
    if (steps > 0) {
        ReturnTo(state, state.breaks[at + 1]);
        return;
    }

    // Characters that may hang stay on the line past its end.
    if (breakLists_.HasHanging() && hasNext) HangCharacters(state, length);
}

// Takes characters past the line's end until one may not hang, the hang limit or 256 columns is
// reached, or the text cannot be read on.
void CStoredParagraphReader::HangCharacters(StoredLineState& state, uint32_t length) {
    constexpr int kMostPushedBack = 3;
    // Kept so that characters already hung can be given up again if a later one passes the reach.
    const StoredLineState wrapped = state;
    const bool limited = (state.paragraphFlags & kParagraphLimitOverhang) != 0;
    const int64_t reach = int64_t{state.lineLength} + std::max(state.overhang, 0);
    int hung = 0;
    while (hung < breakLists_.HangLimit() && state.position < length) {
        StoredLineState probe = state;
        if (!ClassifyStoredChar(probe)) break;
        const StoredCharState& c = probe.current;
        if ((c.flags & kCharEndsLine) != 0 || !breakLists_.Hangs(std::span(c.bytes.data(), c.charBytes))) break;
        if (state.columns + c.columns > kMostColumns) break;
        probe.pendingSpacing = 0;
        const int32_t advance = std::max(CharAdvance(probe), 0);
        const int64_t width = int64_t{state.width} + probe.pendingSpacing + advance;
        // With a length of 934 and an overhang of 50 the reach is 984: at a width of 930, a
        // character of 40 hangs at 970, but a second would come to 1010 and undoes both.
        if (limited && width > reach) {
            // Nothing hangs: the hanging characters before the end (at most three) and the
            // character in front of them begin the next line, so that none of them starts it.
            state = wrapped;
            int at = state.breakCount - 1;
            for (int back = 0; at >= 0 && back < kMostPushedBack && breakLists_.Hangs(NextChar(state.breaks[at])); ++back) {
                --at;
            }
            // If the way back leads to the line's start, the break stays where the measurement put
            // it.
            if (at >= 0 && state.breaks[at].position != static_cast<int32_t>(state.lineStart)) {
                ReturnTo(state, state.breaks[at]);
            }
            return;
        }
        state.width = SaturatedWidth(width);
        state.columns = static_cast<uint16_t>(state.columns + c.columns);
        state.position += c.byteCount;
        ++hung;
    }
}

}  // namespace vlk
