// The code page 932 text of documents of versions 4 to 6 as merge values.

#include <algorithm>
#include <cstring>

#include "control/mergedata/formatted_run_header.h"
#include "control/mergedata/merge_text_chars.h"
#include "control/mergedata/merge_text_decoders.h"
#include "platform/text/char_map.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr uint8_t kTabByte = 0x09;
constexpr uint8_t kSkippedItem = 0x11;
constexpr uint8_t kAttributeItem = 0x12;
constexpr uint8_t kSpaceItem = 0x1C;
constexpr uint8_t kOldAttributeItem = 0x1D;
constexpr uint8_t kRunItem = 0x1E;
constexpr uint8_t kFieldItem = 0x1F;
constexpr uint8_t kFdCode = 0xFD;
constexpr uint8_t kControlPair = 0xFE;
constexpr size_t kFieldItemMinBytes = 5;
constexpr uint8_t kSkipNextFeType = 3;
constexpr uint16_t kDownTriangle = 0x81A5;
constexpr uint16_t kFullWidthSpace = 0x8140;
constexpr uint8_t kSeparatorPair = 0x42;
constexpr char16_t kInFieldLineFeed = 0x000A;

// What one step did, before the nested runs take it in.
struct Step {
    size_t bytes = 0;           // c: bytes consumed
    size_t values = 0;          // v: values produced
    bool countsChars = true;    // false for the codes 0x11 and 0x12
};

enum class StepEnd {
    kTaken,
    kWindowEnds,  // the step does not fit in the input or the output: the window ends before it
};

class LegacyTextDecoder {
public:
    LegacyTextDecoder(std::span<char16_t> out, std::span<const uint8_t> in, LegacyTextMode mode,
                      LegacyDecoderState& state, MergeFieldSplitter& splitter)
        : out_(out), in_(in), mode_(mode), state_(state), splitter_(splitter) {}

    int32_t Run() {
        while (p_ < in_.size() && v_ + 2 < out_.size()) {
            if (p_ > 0 && in_.size() - p_ < std::max<size_t>(2, state_.separatorLength)) break;
            // A step that does not fit leaves everything as it was before it.
            const LegacyDecoderState savedState = state_;
            const MergeFieldSplitter savedSplitter = splitter_;
            const size_t savedValues = v_;
            if (TakeStep() == StepEnd::kTaken) continue;
            state_ = savedState;
            splitter_ = savedSplitter;
            v_ = savedValues;
            return p_ == 0 && v_ == 0 ? kElementPastWindow : 1;
        }
        return 1;
    }
    size_t Consumed() const { return p_; }
    size_t Produced() const { return v_; }

private:
    bool LaterVersion() const { return mode_ != LegacyTextMode::kVersion4; }
    size_t Left() const { return in_.size() - p_; }
    size_t Room() const { return out_.size() - v_; }
    LegacyRunLevel* CurrentLevel() { return state_.depth > 0 ? &state_.levels[state_.depth - 1] : nullptr; }

    StepEnd TakeStep() {
        Step step;
        const LegacyRunLevel* level = CurrentLevel();
        const bool runUsedUp = level != nullptr && level->consumed >= level->contentLength;
        if (!runUsedUp) {
            if (DecodeAt(step) == StepEnd::kWindowEnds) return StepEnd::kWindowEnds;
        }
        if (FollowRuns(step) == StepEnd::kWindowEnds) return StepEnd::kWindowEnds;
        if (step.bytes > 0 && step.countsChars) AdvanceHalfWidth();
        p_ += step.bytes;
        return StepEnd::kTaken;
    }

    // Steps 3 and 4: the separator, or the byte at p_ and what it introduces.
    StepEnd DecodeAt(Step& step) {
        if (SeparatorAt()) {
            Put(kInFieldLineFeed, step);
            step.bytes = state_.separatorLength;
            return StepEnd::kTaken;
        }
        const uint8_t b0 = in_[p_];
        const bool pair = Left() >= 2;
        const uint16_t highFirst = pair ? static_cast<uint16_t>(b0 << 8 | in_[p_ + 1]) : 0;
        switch (b0) {
            case kControlPair: return ControlPair(step);
            case kFdCode:
                if (!pair) return StepEnd::kWindowEnds;
                Put(merge_text::FdCodeChar(in_[p_ + 1]), step);
                step.bytes = 2;
                return StepEnd::kTaken;
            default: break;
        }
        if (pair && merge_text::IsUserDefinedPair(highFirst)) {
            Put(static_cast<char16_t>(highFirst), step);
            step.bytes = 2;
            return StepEnd::kTaken;
        }
        if (pair && plat::IsCp932LeadByte(b0)) return DoubleByte(highFirst, step);
        switch (b0) {
            case kSkippedItem: return LaterVersion() ? Skip(3, step, false) : Space(step, false);
            case kAttributeItem: return LaterVersion() ? AttributeCode(step) : Space(step, false);
            case kSpaceItem:
                if (Left() < 3) return StepEnd::kWindowEnds;
                Put(merge_text::kIdeographicSpace, step);
                step.bytes = 3;
                return StepEnd::kTaken;
            case kOldAttributeItem: return LaterVersion() ? Space(step, true) : OldAttributeCode(step);
            case kRunItem: return LaterVersion() ? FormattedRun(step) : OldFormattedRun(step);
            case kFieldItem: return FieldItem(step);
            case kTabByte:
                Put(u'\t', step);
                step.bytes = 1;
                return StepEnd::kTaken;
            default: break;
        }
        if (merge_text::IsPrintableByte(b0)) {
            Put(merge_text::SingleByteChar(b0), step);
            step.bytes = 1;
            return StepEnd::kTaken;
        }
        return Space(step, true);
    }

    bool SeparatorAt() const {
        const size_t length = state_.separatorLength;
        return length > 0 && length <= kMaxMergeSeparatorBytes && Left() >= length &&
               std::memcmp(&in_[p_], state_.separator.data(), length) == 0;
    }

    StepEnd ControlPair(Step& step) {
        if (Left() < 2) return StepEnd::kWindowEnds;
        const uint8_t second = in_[p_ + 1];
        step.bytes = 2;
        if (second == 0x50) {
            Put(merge_text::DoubleByteChar(kDownTriangle), step);
        } else if (second & 0x10) {
            Put(merge_text::DoubleByteChar(kFullWidthSpace), step);
        } else if (second == kSeparatorPair) {
            Put(splitter_.EmitSeparator(), step);
        } else if (state_.skipNextFe) {
            state_.skipNextFe = false;
        } else if (const LegacyRunLevel* level = CurrentLevel()) {
            const int32_t remaining = int32_t{level->width} - level->produced;
            for (int32_t i = 0; i < std::min(remaining, 2); ++i) Put(u' ', step);
        } else {
            Put(splitter_.EmitSeparator(), step);
        }
        return StepEnd::kTaken;
    }

    StepEnd DoubleByte(uint16_t highFirst, Step& step) {
        const char16_t unit = merge_text::DoubleByteChar(highFirst);
        step.bytes = 2;
        if (state_.halfWidth != HalfWidthState::kActive) {
            Put(unit, step);
            return StepEnd::kTaken;
        }
        char16_t narrow[2];
        const size_t count = plat::HalfWidthOf(unit, narrow);
        for (size_t i = 0; i < count; ++i) Put(narrow[i], step);
        state_.halfWidth = HalfWidthState::kOff;
        return StepEnd::kTaken;
    }

    StepEnd Space(Step& step, bool countsChars) {
        Put(u' ', step);
        step.bytes = 1;
        step.countsChars = countsChars;
        return StepEnd::kTaken;
    }

    StepEnd Skip(size_t bytes, Step& step, bool countsChars) {
        if (Left() < bytes) return StepEnd::kWindowEnds;
        step.bytes = bytes;
        step.countsChars = countsChars;
        return StepEnd::kTaken;
    }

    // Versions 5 and 6: 0x12 and a 16-bit code; bit 15 clear and bit 0 set arm the half-width
    // state.
    StepEnd AttributeCode(Step& step) {
        if (Skip(3, step, false) == StepEnd::kWindowEnds) return StepEnd::kWindowEnds;
        const uint16_t code = plat::LoadLittle<uint16_t>(&in_[p_ + 1]);
        if ((code & 0x8000) == 0 && (code & 1) != 0) state_.halfWidth = HalfWidthState::kArmed;
        return StepEnd::kTaken;
    }

    // Version 4: 0x1D and a byte whose bit 0 arms the half-width state.
    StepEnd OldAttributeCode(Step& step) {
        if (Skip(2, step, true) == StepEnd::kWindowEnds) return StepEnd::kWindowEnds;
        if (in_[p_ + 1] & 1) state_.halfWidth = HalfWidthState::kArmed;
        return StepEnd::kTaken;
    }

    // 0x1F and its 16-bit length: skipped; in versions 5 and 6 a type 3 skips the next 0xFE pair
    // that is not a character.
    StepEnd FieldItem(Step& step) {
        if (Left() < kFieldItemMinBytes) return StepEnd::kWindowEnds;
        const size_t length = std::max<size_t>(plat::LoadLittle<uint16_t>(&in_[p_ + 2]), kFieldItemMinBytes);
        if (Skip(length, step, true) == StepEnd::kWindowEnds) return StepEnd::kWindowEnds;
        if (LaterVersion() && in_[p_ + 4] == kSkipNextFeType) state_.skipNextFe = true;
        return StepEnd::kTaken;
    }

    // Version 4: a formatted run is skipped whole.
    StepEnd OldFormattedRun(Step& step) {
        if (Left() < 4) return StepEnd::kWindowEnds;
        const size_t length = std::max<size_t>(plat::LoadLittle<uint16_t>(&in_[p_ + 2]), 4);
        return Skip(length, step, true);
    }

    // Versions 5 and 6: a tab item, or the head of a run. A padded run's text follows as a nested
    // run, after a sub-header (itself the head of a run) that gives the text's natural width.
    StepEnd FormattedRun(Step& step) {
        const std::optional<FormattedRunHeader> header = ReadFormattedRunHeader(in_.subspan(p_));
        if (!header) return StepEnd::kWindowEnds;
        if (header->IsTab()) {
            if (Skip(std::max<size_t>(header->totalLength, kRunHeaderBytes), step, true) == StepEnd::kWindowEnds) {
                return StepEnd::kWindowEnds;
            }
            Put(u'\t', step);
            return StepEnd::kTaken;
        }
        const size_t headerLength = header->HeaderLength();
        if (Skip(headerLength, step, true) == StepEnd::kWindowEnds) return StepEnd::kWindowEnds;
        if (!header->IsPadded()) return StepEnd::kTaken;
        if (Left() < headerLength + kRunSubHeaderBytes) return StepEnd::kWindowEnds;
        const uint8_t* sub = &in_[p_ + headerLength];
        const uint32_t spaces =
            header->PaddingSpaces(plat::LoadLittle<int16_t>(sub + 4), plat::LoadLittle<uint16_t>(sub + 6));
        if (spaces > Room()) return StepEnd::kWindowEnds;
        for (uint32_t i = 0; i < spaces; ++i) Put(u' ', step);
        // Runs nested deeper than the decoder follows are read as plain text.
        if (header->HasNestedRun() && state_.depth < kMaxRunNesting) {
            state_.levels[state_.depth++] = LegacyRunLevel{header->totalLength, 0, header->width, 0};
        }
        return StepEnd::kTaken;
    }

    // Step 5: the current run takes the step in; a run whose content is used up is filled with
    // spaces to its width, and a run that reached its width skips the rest of its content and
    // closes into its parent.
    StepEnd FollowRuns(Step& step) {
        LegacyRunLevel* level = CurrentLevel();
        if (level == nullptr) return StepEnd::kTaken;
        const uint32_t consumed = uint32_t{level->consumed} + step.bytes;
        const uint32_t chars = step.countsChars ? (state_.halfWidth != HalfWidthState::kOff ? 1u : step.values) : 0u;
        uint32_t produced = std::min<uint32_t>(uint32_t{level->produced} + chars, UINT8_MAX);
        if (consumed >= level->contentLength && produced < level->width) {
            const uint32_t spaces = level->width - produced;
            if (spaces > Room()) return StepEnd::kWindowEnds;
            for (uint32_t i = 0; i < spaces; ++i) Put(u' ', step);
            produced = level->width;
        }
        if (produced < level->width) {
            level->consumed = static_cast<uint16_t>(std::min<uint32_t>(consumed, UINT16_MAX));
            level->produced = static_cast<uint8_t>(produced);
            return StepEnd::kTaken;
        }
        const size_t rest = consumed < level->contentLength ? level->contentLength - consumed : 0;
        if (step.bytes + rest > Left()) return StepEnd::kWindowEnds;
        step.bytes += rest;
        const LegacyRunLevel closed = *level;
        --state_.depth;
        if (LegacyRunLevel* parent = CurrentLevel()) {
            parent->consumed = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{parent->consumed} + closed.contentLength, UINT16_MAX));
            parent->produced = static_cast<uint8_t>(std::min<uint32_t>(uint32_t{parent->produced} + closed.width, UINT8_MAX));
        }
        return StepEnd::kTaken;
    }

    // Step 6: an armed half-width state becomes active for the next step, an active one ends.
    void AdvanceHalfWidth() {
        if (state_.halfWidth == HalfWidthState::kArmed) {
            state_.halfWidth = HalfWidthState::kActive;
        } else if (state_.halfWidth == HalfWidthState::kActive) {
            state_.halfWidth = HalfWidthState::kOff;
        }
    }

    // Room for the values of a step is checked by its caller, except for the padding and the
    // fill, which check their own: a step puts at most two values otherwise.
    void Put(char16_t unit, Step& step) {
        out_[v_++] = unit;
        ++step.values;
    }

    std::span<char16_t> out_;
    std::span<const uint8_t> in_;
    LegacyTextMode mode_;
    LegacyDecoderState& state_;
    MergeFieldSplitter& splitter_;
    size_t p_ = 0;
    size_t v_ = 0;
};

}  // namespace

int32_t DecodeLegacyText(std::span<char16_t> out, size_t& produced, std::span<const uint8_t> in, size_t& consumed,
                         LegacyTextMode mode, LegacyDecoderState& state, MergeFieldSplitter& splitter) {
    LegacyTextDecoder decoder(out, in, mode, state, splitter);
    const int32_t result = decoder.Run();
    produced = decoder.Produced();
    consumed = decoder.Consumed();
    return result;
}

}  // namespace vlk
