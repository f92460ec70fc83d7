/*
 * Extracts the text of an RTF document in a single pass over its bytes. Read dispatches on each
 * byte: braces push and pop a GroupState, a backslash leads to ReadControl, and other bytes except
 * line ends go to AddByte. Code page bytes collect in pendingBytes_ and are decoded by FlushBytes
 * at a group boundary or before a Unicode unit, which keeps the output in document order.
 * ReadRtfText hands the text over only when the whole document was read.
 */
#include "control/convert/rtf_text_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "control/core/shell/engine_result_codes.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

constexpr size_t kMaxControlWordLength = 32;
// Ten digits give at most 9,999,999,999, which an int64_t holds, so the accumulation in
// ReadControl cannot overflow.
constexpr int32_t kMaxParameterDigits = 10;
constexpr std::string_view kRtfStart = "{\\rtf";

// Destinations whose text is not part of the document's text.
constexpr std::array<std::string_view, 22> kSkippedDestinations = {
    "fonttbl", "colortbl", "stylesheet", "info",      "pict",     "header",    "footer",  "headerl",
    "headerr", "headerf",  "footerl",    "footerr",   "footerf",  "listtable", "object",  "fldinst",
    "filetbl", "revtbl",   "rsidtbl",    "generator", "xmlnstbl", "listoverridetable",
};

bool IsSkippedDestination(std::string_view word) {
    for (const std::string_view skipped : kSkippedDestinations) {
        if (word == skipped) return true;
    }
    return false;
}

bool IsLetter(uint8_t byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }
bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

int HexValue(uint8_t byte) {
    if (IsDigit(byte)) return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
}

// The state of one group: whether its text is skipped and how many fallback characters follow
// a \uN.
struct GroupState {
    bool skipped = false;
    int32_t fallbackCount = 1;
};

// depth_ counts the open groups and groups_[depth_ - 1] describes the innermost one. The reader
// holds references to the input and the output string, so both must outlive it, and it serves one
// Read.
class RtfTextReader {
public:
    RtfTextReader(std::span<const uint8_t> rtf, std::u16string& text) : rtf_(rtf), text_(text) {}

    [[nodiscard]] bool Read() {
        const std::string_view start(reinterpret_cast<const char*>(rtf_.data()),
                                     std::min(rtf_.size(), kRtfStart.size()));
        // Input shorter than the signature gives a shorter view and fails here too. at_ stays at
        // 0, so the loop reads the opening brace again and opens the document's group the ordinary
        // way.
        if (start != kRtfStart) return false;
        while (at_ < rtf_.size()) {
            const uint8_t byte = rtf_[at_++];
            switch (byte) {
                case '{':
                    if (!OpenGroup()) return false;
                    break;
                case '}':
                    if (!CloseGroup()) return false;
                    if (depth_ == 0) return FinishDocument();
                    break;
                case '\\':
                    if (!ReadControl()) return false;
                    break;
                case '\r':
                case '\n':
                    // Raw line ends carry no text in RTF; they also leave startOfGroup_ and the
                    // fallback count as they are.
                    break;
                default:
                    AddByte(byte);
                    break;
            }
        }
        return false;  // the document's group was never closed
    }

private:
    // Needs an open group: at depth 0 the index would wrap.
    GroupState& Current() { return groups_[static_cast<size_t>(depth_ - 1)]; }

    [[nodiscard]] bool OpenGroup() {
        // Must come before the write below, since groups_ has exactly kMaxRtfNesting entries.
        if (depth_ >= kMaxRtfNesting) return false;
        FlushBytes();
        // The new group starts as a copy of its parent, so text inside a skipped destination stays
        // skipped at any depth. Changes made to the copy end with the group, because the parent's
        // entry is untouched.
        groups_[static_cast<size_t>(depth_)] = depth_ > 0 ? Current() : GroupState{};
        ++depth_;
        fallbackLeft_ = 0;
        startOfGroup_ = true;
        return true;
    }

    [[nodiscard]] bool CloseGroup() {
        if (depth_ == 0) return false;
        FlushBytes();
        --depth_;
        fallbackLeft_ = 0;
        startOfGroup_ = false;
        return true;
    }

    // Bytes after the document's group are ignored.
    [[nodiscard]] bool FinishDocument() {
        FlushBytes();
        return true;
    }

    [[nodiscard]] bool ReadControl() {
        if (at_ >= rtf_.size()) return false;
        const uint8_t first = rtf_[at_];
        if (!IsLetter(first)) {
            ++at_;
            return ReadControlSymbol(first);
        }
        const size_t wordStart = at_;
        while (at_ < rtf_.size() && IsLetter(rtf_[at_]) && at_ - wordStart < kMaxControlWordLength) ++at_;
        const std::string_view word(reinterpret_cast<const char*>(rtf_.data() + wordStart), at_ - wordStart);
        bool hasParameter = false;
        int64_t parameter = 0;
        bool negative = false;
        if (at_ < rtf_.size() && rtf_[at_] == '-') {
            negative = true;
            ++at_;
        }
        for (int32_t digits = 0; at_ < rtf_.size() && IsDigit(rtf_[at_]); ++at_) {
            if (++digits > kMaxParameterDigits) return false;
            parameter = parameter * 10 + (rtf_[at_] - '0');
            hasParameter = true;
        }
        if (negative) parameter = -parameter;
        // Only one space is consumed; a second one is text.
        if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;  // the delimiter belongs to the word
        // Handled before ControlWord, and in skipped groups too, because the data may contain
        // braces or backslashes that would otherwise be read as RTF.
        if (word == "bin" && hasParameter) return SkipBinary(parameter);
        ControlWord(word, hasParameter, parameter);
        return true;
    }

    // The bytes of \binN are data, not RTF: skipped whole; false when fewer remain.
    [[nodiscard]] bool SkipBinary(int64_t count) {
        startOfGroup_ = false;
        if (count <= 0) return true;
        // at_ never passes the end, so the subtraction cannot wrap, and count is already positive
        // for the cast.
        if (static_cast<uint64_t>(count) > rtf_.size() - at_) return false;
        at_ += static_cast<size_t>(count);
        return true;
    }

    [[nodiscard]] bool ReadControlSymbol(uint8_t symbol) {
        switch (symbol) {
            case '\'': {
                if (at_ + 2 > rtf_.size()) return false;
                const int high = HexValue(rtf_[at_]);
                const int low = HexValue(rtf_[at_ + 1]);
                if (high < 0 || low < 0) return false;
                at_ += 2;
                AddByte(static_cast<uint8_t>(high * 16 + low));
                return true;
            }
            case '*':
                // startOfGroup_ is left set; the word that follows clears it.
                if (depth_ > 0 && startOfGroup_) Current().skipped = true;
                return true;
            case '\\':
            case '{':
            case '}': AddByte(symbol); return true;
            case '~': AddUnit(u'\u00A0'); return true;
            case '_': AddUnit(u'-'); return true;
            case '\r':
            case '\n': AddUnit(u'\n'); return true;  // a backslash before a line end is a paragraph end
            default: return true;                    // \- and other symbols leave no text
        }
    }

    void ControlWord(std::string_view word, bool hasParameter, int64_t parameter) {
        // Saved before clearing, so that only a group's first control word can name a destination
        // to skip.
        const bool atGroupStart = startOfGroup_;
        startOfGroup_ = false;
        if (depth_ == 0) return;
        if (atGroupStart && IsSkippedDestination(word)) {
            Current().skipped = true;
            return;
        }
        if (word == "par" || word == "line") {
            AddUnit(u'\n');
        } else if (word == "tab") {
            AddUnit(u'\t');
        } else if (word == "page") {
            AddUnit(u'\f');
        } else if (word == "uc" && hasParameter) {
            // The count belongs to the current group, so the enclosing group's value applies again
            // once this one closes.
            Current().fallbackCount = static_cast<int32_t>(std::clamp<int64_t>(parameter, 0, 16));
        } else if (word == "u" && hasParameter) {
            // RTF writes units above 0x7FFF as negative numbers: -243 + 65536 = 65293, which is
            // U+FF0D.
            AddUnit(static_cast<char16_t>(parameter < 0 ? parameter + 0x10000 : parameter));
            // Must follow AddUnit, which resets the count to 0.
            fallbackLeft_ = Current().fallbackCount;
        }
    }

    // A byte of the 8-bit code page; the fallback of a \uN is dropped.
    void AddByte(uint8_t byte) {
        startOfGroup_ = false;
        if (depth_ == 0 || Current().skipped) return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        // Bytes are kept rather than decoded singly, because a code page 932 character may take
        // two.
        pendingBytes_.push_back(static_cast<char>(byte));
    }

    void AddUnit(char16_t unit) {
        startOfGroup_ = false;
        if (depth_ == 0 || Current().skipped) return;
        // Earlier bytes must be decoded first, or they would land after this unit.
        FlushBytes();
        fallbackLeft_ = 0;
        text_.push_back(unit);
    }

    void FlushBytes() {
        if (pendingBytes_.empty()) return;
        text_ += plat::Cp932ToUtf16(pendingBytes_, plat::Cp932Invalid::kReplace).value_or(u"");
        pendingBytes_.clear();
    }

    std::span<const uint8_t> rtf_;
    std::u16string& text_;
    size_t at_ = 0;
    int32_t depth_ = 0;
    std::array<GroupState, kMaxRtfNesting> groups_{};
    int32_t fallbackLeft_ = 0;
    bool startOfGroup_ = false;
    std::string pendingBytes_;
};

}  // namespace

// Reads into a local string, so the caller's text is unchanged on bad data.
int32_t ReadRtfText(std::span<const uint8_t> rtf, std::u16string& text) {
    std::u16string read;
    RtfTextReader reader(rtf, read);
    if (!reader.Read()) return engine_result::kBadData;
    text = std::move(read);
    return engine_result::kOk;
}

}  // namespace vlk
