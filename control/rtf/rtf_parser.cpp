/*
 * Drives the RTF parse from raw bytes to dispatched keywords. Parse pulls bytes through NextByte
 * and hands braces, controls and text to their handlers, any of which can end the parse with a
 * nonzero result. Formatting and destination live in current_, which an opening brace saves on
 * groups_ and a closing brace restores. Bytes read too far ahead return through PushBack, so a
 * handler can leave input for the next one. skipText_ and unicodeFallback_ last only until the
 * next brace or dispatched control.
 */
#include "control/rtf/rtf_parser.h"

#include <algorithm>

#include "platform/storage/storage.h"
#include "platform/text/code_page.h"

namespace vlk {

namespace {

constexpr uint32_t kReadSize = 1000;
constexpr size_t kMaxWordLetters = 48;
constexpr int32_t kMaxParamDigits = 10;
// Parameters are held to ±10^9, so that the sums and differences of a few of them stay in range.
constexpr int64_t kMaxParam = 1000000000;

// Both tests take the int32_t of NextByte, so the -1 at the end of the data is neither letter nor
// digit and ends the scanning loops.
bool IsLetter(int32_t byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }
bool IsDigit(int32_t byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

CRtfParser::CRtfParser(plat::IStream* source, IRtfEvents& events) : source_(source), events_(events) {
    current_.section.page = document_.page;
}

CRtfParser::~CRtfParser() = default;

// Serves pushed-back bytes first, then the buffer, then a new read. A failed read, a missing
// source or an impossible count sets readFailed_ and also counts as the end, so callers need only
// test for -1 and look at the flag afterwards.
int32_t CRtfParser::NextByte() {
    if (!pushedBack_.empty()) {
        const uint8_t byte = pushedBack_.back();
        pushedBack_.pop_back();
        return byte;
    }
    if (bufferAt_ < buffer_.size()) return buffer_[bufferAt_++];
    if (endOfData_) return -1;
    buffer_.resize(kReadSize);
    bufferAt_ = 0;
    uint32_t read = 0;
    if (source_ == nullptr || plat::Failed(source_->Read(buffer_.data(), kReadSize, &read)) || read > kReadSize) {
        readFailed_ = true;
        read = 0;
    }
    // Cut to the bytes actually delivered. A short read is not the end; only a read of zero bytes
    // is, and endOfData_ then prevents further reads.
    buffer_.resize(read);
    if (read == 0) {
        endOfData_ = true;
        return -1;
    }
    return buffer_[bufferAt_++];
}

// Last in, first out: a sequence has to be pushed in reverse to be read again in order.
void CRtfParser::PushBack(uint8_t byte) { pushedBack_.push_back(byte); }

int32_t CRtfParser::ReadStart() {
    int32_t byte = NextByte();
    while (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') byte = NextByte();
    constexpr std::string_view kStart = "{\\rtf";
    for (size_t i = 0; i < kStart.size(); ++i) {
        if (i > 0) byte = NextByte();
        // The first byte was already read by the blank-skipping loop. A failed read is reported as
        // truncation, since the data cannot then be judged.
        if (byte != static_cast<uint8_t>(kStart[i])) return readFailed_ ? kRtfTruncated : kRtfNotRtf;
    }
    // Read again as a group and a control word.
    for (size_t i = kStart.size(); i-- > 0;) PushBack(static_cast<uint8_t>(kStart[i]));
    return kRtfParsed;
}

int32_t CRtfParser::Parse() {
    if (const int32_t start = ReadStart(); start != kRtfParsed) return start;
    for (;;) {
        const int32_t byte = NextByte();
        if (byte < 0) {
            // Tested before the open groups, so a failed read is not reported as missing braces.
            if (readFailed_) return kRtfTruncated;
            return groups_.empty() ? kRtfParsed : kRtfOpenGroups;
        }
        int32_t result = kRtfParsed;
        switch (byte) {
            case '\r':
            case '\n':
                break;
            case '{':
                result = OpenGroup();
                break;
            case '}':
                result = CloseGroup();
                // The brace that closes the outermost group ends the parse; bytes after it are not
                // interpreted.
                if (result == kRtfParsed && groups_.empty()) return readFailed_ ? kRtfTruncated : kRtfParsed;
                break;
            case '\\':
                result = ReadControl();
                break;
            default:
                if (Skipping() || skipText_) {
                    // A double-byte character stays whole, so that its trail byte is no backslash.
                    const auto value = static_cast<uint8_t>(byte);
                    if (value >= 0x80 && plat::IsLeadByte(CurrentCodePage(), value)) static_cast<void>(NextByte());
                } else {
                    // Given back so that ReadTextRun sees the run from its first byte.
                    PushBack(static_cast<uint8_t>(byte));
                    result = ReadTextRun();
                }
                break;
        }
        if (result != kRtfParsed) return result;
    }
}

int32_t CRtfParser::OpenGroup() {
    if (current_.destination == Destination::kColourTable) return kRtfBadColourTable;
    // Checked before the push, so 1000 groups can be open and the next opening brace fails.
    if (groups_.size() >= static_cast<size_t>(kMaxRtfDepth)) return kRtfNoGroupMemory;
    // The new group goes on with a copy of the outer state, destination included, so a group
    // inside a skipped one is skipped as well. Only the two flags about its own beginning start
    // afresh.
    groups_.push_back(current_);
    current_.groupStart = true;
    current_.optional = false;
    skipText_ = false;
    unicodeFallback_ = 0;
    return kRtfParsed;
}

int32_t CRtfParser::CloseGroup() {
    if (groups_.empty()) return kRtfUnbalancedClose;
    // Kept because FinishDestination needs the state of the group that ended, while current_ must
    // already be the outer one.
    const GroupState closed = current_;
    current_ = groups_.back();
    groups_.pop_back();
    skipText_ = false;
    unicodeFallback_ = 0;
    // Called before the fields are dropped, so a field that ends with this group is still in
    // fields_. A field of depth 3 stays while three groups are open and goes when two are left.
    const int32_t result = FinishDestination(closed);
    while (!fields_.empty() && fields_.back().depth > static_cast<int32_t>(groups_.size())) fields_.pop_back();
    return result;
}

int32_t CRtfParser::ReadControl() {
    int32_t byte = NextByte();
    if (byte < 0) return kRtfTruncated;
    if (byte == '\'') {
        // A hex escape starts a text run (or is passed over where text is not read).
        if (Skipping() || skipText_) {
            // The two digits are passed over without a check that they are hexadecimal.
            for (int32_t i = 0; i < 2; ++i) {
                if (NextByte() < 0) return kRtfTruncated;
            }
            return kRtfParsed;
        }
        // Pushed in reverse, so ReadTextRun reads the backslash first and then the quote.
        PushBack('\'');
        PushBack('\\');
        return ReadTextRun();
    }
    // A control symbol is this one byte: it takes no parameter, and a space after it is left as
    // text.
    if (!IsLetter(byte)) {
        const char symbol[1] = {static_cast<char>(byte)};
        return Dispatch(FindRtfKeyword(std::string_view(symbol, 1)), false, 0);
    }
    std::string word;
    bool overlong = false;
    while (IsLetter(byte)) {
        // Letters past the limit are still consumed, or the rest of the word would come out as
        // text; an overlong word is then dispatched as unknown.
        if (word.size() < kMaxWordLetters) {
            word.push_back(static_cast<char>(byte));
        } else {
            overlong = true;
        }
        byte = NextByte();
    }
    bool hasParam = false;
    bool negative = false;
    int64_t value = 0;
    // A minus sign belongs to the parameter only when a digit follows. Otherwise the byte after it
    // is pushed back here and the minus itself further down, so they are read again in their
    // original order.
    if (byte == '-') {
        const int32_t next = NextByte();
        if (IsDigit(next)) {
            negative = true;
            byte = next;
        } else if (next >= 0) {
            PushBack(static_cast<uint8_t>(next));
        }
    }
    int32_t digits = 0;
    while (IsDigit(byte)) {
        hasParam = true;
        // Digits past the tenth are consumed but not added, which keeps the value within 64 bits:
        // 12345678901 gives 1234567890, which the clamp lowers to 1000000000.
        if (digits++ < kMaxParamDigits) value = value * 10 + (byte - '0');
        byte = NextByte();
    }
    // One space ends the word and is swallowed; any other byte belongs to what follows.
    if (byte >= 0 && byte != ' ') PushBack(static_cast<uint8_t>(byte));
    if (negative) value = -value;
    value = std::clamp<int64_t>(value, -kMaxParam, kMaxParam);
    return Dispatch(overlong ? nullptr : FindRtfKeyword(word), hasParam, static_cast<int32_t>(value));
}

int32_t CRtfParser::Dispatch(const RtfKeyword* keyword, bool hasParam, int32_t param) {
    // Taken before the flag is cleared, because only the first control of a group can decide
    // whether an ignorable group is read.
    const bool groupStart = current_.groupStart;
    current_.groupStart = false;
    skipText_ = false;
    unicodeFallback_ = 0;
    if (keyword != nullptr && keyword->kind == RtfKind::kSpecial) {
        switch (static_cast<RtfSpecial>(keyword->index)) {
            // Handled ahead of any test for skipping, so binary data in a skipped group is passed
            // over by count and its braces do not upset the nesting.
            case RtfSpecial::kBinary: return SkipBinary(hasParam ? param : 0);
            case RtfSpecial::kOptional:
                current_.optional = true;
                // Put back so that the word after this symbol still counts as the first of the
                // group.
                current_.groupStart = groupStart;
                return kRtfParsed;
            case RtfSpecial::kHex:
            case RtfSpecial::kColon: return kRtfParsed;
        }
    }
    if (!groupStart || !current_.optional) return DispatchWord(keyword, hasParam, param);
    // "\*" makes the group ignorable: it is read only when its first word opens a destination
    // that the reader reads (a style entry of the stylesheet counts as one); any other group,
    // of a word the reader does not know or keeps no text of, is skipped whole.
    const Destination outer = current_.destination;
    const bool styleEntry = outer == Destination::kStylesheet && keyword != nullptr && keyword->kind == RtfKind::kProperty &&
                            (static_cast<RtfProp>(keyword->index) == RtfProp::kParagraphStyle ||
                             static_cast<RtfProp>(keyword->index) == RtfProp::kCharStyle);
    if (keyword == nullptr || (keyword->kind != RtfKind::kGroup && keyword->kind != RtfKind::kFieldPart &&
                               keyword->kind != RtfKind::kShapePart && !styleEntry)) {
        current_.destination = Destination::kSkip;
        return kRtfParsed;
    }
    const int32_t result = DispatchWord(keyword, hasParam, param);
    // An unchanged destination means that the word opened nothing to read. A style entry is
    // exempt, as it may stay in the stylesheet destination.
    if (current_.destination == outer && !styleEntry) current_.destination = Destination::kSkip;
    return result;
}

int32_t CRtfParser::DispatchWord(const RtfKeyword* keyword, bool hasParam, int32_t param) {
    if (keyword == nullptr) {
        // Before the body starts, text after an unknown word is taken as that word's data and
        // dropped up to the next control or brace.
        if (!bodyStarted_ && !Skipping()) skipText_ = true;
        return kRtfParsed;
    }
    if (Skipping()) {
        // Inside a skipped group only the parts that are read after all count.
        if (keyword->kind == RtfKind::kShapePart && keyword->index == 0 && current_.destination == Destination::kShape) {
            // Changes only the current group; the closing brace brings back the skipped outer
            // state.
            current_.destination = Destination::kText;
        } else if (keyword->kind == RtfKind::kGroup && static_cast<RtfGroup>(keyword->index) == RtfGroup::kUnicode &&
                   keyword->defaultValue == 2 && current_.destination == Destination::kUnicodeAnsi) {
            current_.destination = Destination::kText;
        }
        return kRtfParsed;
    }
    switch (keyword->kind) {
        case RtfKind::kSymbol:
            // Codes 11 and 12 are inserted as special characters, but not inside a table. Other
            // nonzero codes go on as one byte of text, and 0 has no effect.
            if (keyword->index == 11 || keyword->index == 12) {
                if (!current_.paragraph.inTable) InsertSpecial(static_cast<char16_t>(keyword->index));
            } else if (keyword->index != 0) {
                return HandleRun(std::string(1, static_cast<char>(keyword->index)), CurrentCodePage());
            }
            return kRtfParsed;
        case RtfKind::kQuote:
            // The quotes and the bullet are characters of the Japanese code page, whatever the font.
            return HandleRun(std::string{static_cast<char>(0x81), static_cast<char>(keyword->index)},
                             plat::kJapaneseCodePage);
        case RtfKind::kGroup:
            return ApplyGroupWord(static_cast<RtfGroup>(keyword->index), keyword->defaultValue, hasParam, param);
        case RtfKind::kProperty: {
            // The parameter counts only when one was given and the word has no fixed value.
            int32_t value = keyword->useDefault || !hasParam ? keyword->defaultValue : param;
            // A fixed word with the parameter 0 turns its property off ("\ul0", "\striked0").
            if (keyword->useDefault && hasParam && param == 0 && TargetOf(static_cast<RtfProp>(keyword->index)) == RtfTarget::kCharacter) {
                value = 0;
            }
            ApplyProperty(static_cast<RtfProp>(keyword->index), value, hasParam);
            return kRtfParsed;
        }
        case RtfKind::kIgnored:
            skipText_ = true;
            return kRtfParsed;
        case RtfKind::kFieldPart:
            if (fields_.empty()) {
                current_.destination = Destination::kSkip;  // a field part outside any field
                return kRtfParsed;
            }
            if (keyword->index == 1) {
                current_.destination = Destination::kFieldInstruction;
            } else {
                StartFieldResult();
            }
            return kRtfParsed;
        case RtfKind::kSpecial:
        case RtfKind::kInformation:
        // Shape parts take effect only in the skipping branch above.
        case RtfKind::kShapePart: return kRtfParsed;
    }
    return kRtfParsed;
}

int32_t CRtfParser::SkipBinary(int32_t count) {
    // A zero or negative count skips nothing. Going through NextByte takes pushed-back bytes
    // first, such as the one that ended the control word.
    for (int32_t i = 0; i < count; ++i) {
        if (NextByte() < 0) return kRtfTruncated;
    }
    return kRtfParsed;
}

bool CRtfParser::Skipping() const {
    switch (current_.destination) {
        case Destination::kSkip:
        case Destination::kShape:
        case Destination::kUnicodeAnsi:
        case Destination::kFieldResultSkipped: return true;
        default: return false;
    }
}

uint32_t CRtfParser::CodePageOfFont(int32_t number) const {
    const auto found = fontCodePages_.find(number);
    return found != fontCodePages_.end() ? found->second : plat::kJapaneseCodePage;
}

uint32_t CRtfParser::CurrentCodePage() const {
    // A font name is read while its entry is still being filled, so its code page comes from the
    // entry and not from the current font.
    if (current_.destination == Destination::kFontTable || current_.destination == Destination::kFontAlternate) {
        return RtfFontCodePage(fontEntry_);
    }
    return CodePageOfFont(current_.character.font);
}

RtfStates CRtfParser::States() const {
    // The first three states belong to the current group; the document state is shared by all
    // groups and is not restored at a closing brace.
    return RtfStates{current_.character, current_.paragraph, current_.section, document_};
}

RtfCharState CRtfParser::DefaultCharacter() const {
    RtfCharState character;
    // The default font is looked up at each call, so a later change of it shows in the next
    // result.
    character.font = document_.defaultFont;
    return character;
}

}  // namespace vlk
