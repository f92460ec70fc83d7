// Comma-separated and plain text of text files, address books and calculation tables.

#include <algorithm>

#include "control/mergedata/comma_text_rules.h"
#include "control/mergedata/merge_text_chars.h"
#include "control/mergedata/merge_text_decoders.h"

namespace vlk {
namespace {

using namespace comma_text;

class CommaTextDecoder {
public:
    CommaTextDecoder(std::span<char16_t> out, std::span<const uint8_t> in, CommaDecodeState& state,
                     MergeFieldSplitter& splitter)
        : out_(out), in_(in), state_(state), splitter_(splitter) {}

    void Run() {
        while (p_ < in_.size() && v_ + 2 < out_.size() && StepMayStart(in_, p_)) {
            if (!Step()) break;
        }
    }
    size_t Consumed() const { return p_; }
    size_t Produced() const { return v_; }

private:
    // One step at p_; false when the window ends before it.
    bool Step() {
        const uint8_t b0 = in_[p_];
        const size_t lineEnd = LineEndAt(in_, p_);
        if (WaitsForNextWindow(in_, p_, lineEnd)) return false;
        if (lineEnd > 0) return LineEnd(lineEnd);
        if (b0 == kFf) {
            Separator();
            state_.quote = comma_quote::kNone;
            p_ += FormFeedLength(in_, p_);
        } else if (plat::IsCp932LeadByte(b0) && p_ + 1 < in_.size()) {
            Value(merge_text::DoubleByteChar(static_cast<uint16_t>(b0 << 8 | in_[p_ + 1])));
            p_ += 2;
        } else if (b0 == merge_text::kEndOfFile) {
            ++p_;
        } else if (!merge_text::IsPrintableByte(b0)) {
            Value(u' ');
            ++p_;
        } else if (!state_.commaFields) {
            Value(merge_text::SingleByteChar(b0));
            ++p_;
        } else {
            const QuoteRuleStep rule = ApplyQuoteRules(in_, p_, state_.quote);
            if (rule.what == QuotedByte::kText) Value(merge_text::SingleByteChar(b0));
            if (rule.what == QuotedByte::kSeparator) Separator();
            p_ += rule.length;
        }
        return true;
    }

    // A line end of `length` bytes: the separators that complete the record (in comma mode with
    // a known record length; one otherwise), or nothing before the end of file. When the output
    // cannot hold every missing separator it takes what fits and the line end stays for the next
    // window, which gives the rest.
    bool LineEnd(size_t length) {
        if (p_ + length < in_.size() && in_[p_ + length] == merge_text::kEndOfFile) {
            p_ += length + 1;
            state_.quote = comma_quote::kNone;
            return true;
        }
        const uint32_t wanted = state_.commaFields ? splitter_.SeparatorsToRecordEnd() : 1;
        const size_t room = out_.size() - v_;
        const size_t given = std::min<size_t>(wanted, room);
        for (size_t i = 0; i < given; ++i) Separator();
        if (given < wanted) return false;
        state_.quote = comma_quote::kNone;
        p_ += length;
        return true;
    }

    void Value(char16_t unit) { out_[v_++] = unit; }
    void Separator() { Value(splitter_.EmitSeparator()); }

    std::span<char16_t> out_;
    std::span<const uint8_t> in_;
    CommaDecodeState& state_;
    MergeFieldSplitter& splitter_;
    size_t p_ = 0;
    size_t v_ = 0;
};

}  // namespace

int32_t DecodeCommaText(std::span<char16_t> out, size_t& produced, std::span<const uint8_t> in, size_t& consumed,
                        CommaDecodeState& state, MergeFieldSplitter& splitter) {
    CommaTextDecoder decoder(out, in, state, splitter);
    decoder.Run();
    produced = decoder.Produced();
    consumed = decoder.Consumed();
    return 1;
}

}  // namespace vlk
