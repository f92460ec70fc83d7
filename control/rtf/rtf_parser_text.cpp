// The text side of the RTF parser: text runs, the entries of the font and colour tables and
// the stylesheet, fields, and what goes to the builder.
#include <algorithm>

#include "control/rtf/rtf_field_instructions.h"
#include "control/rtf/rtf_parser.h"
#include "platform/gfx/colour.h"
#include "platform/text/code_page.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// A run that would pass this limit is left out whole; the bytes gathered before it stay.
constexpr size_t kMaxInstructionBytes = 64 * 1024;
constexpr size_t kMaxTableText = 1024;

// Returns -1 for a byte that is no hexadecimal digit, which callers must test before they combine
// two digits.
int32_t HexDigit(int32_t byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
}

// Invalid bytes become replacement characters. When the conversion gives no value the result is
// empty, which the callers that send text treat as nothing to send.
std::u16string Decoded(std::string_view bytes, uint32_t codePage) {
    return plat::CodePageToUtf16(codePage, bytes, plat::InvalidBytes::kReplace).value_or(std::u16string());
}

// Only spaces are removed, not tabs. The result is a view into the caller's text and must not
// outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

// Gathers bytes up to a line end, a brace, a control word or the end of the input, and hands them
// to HandleRun as one piece. Escaped characters join the run, so they are decoded together with
// their neighbours.
int32_t CRtfParser::ReadTextRun() {
    // A control word ends the run, so the font and its code page stay as they are.
    const uint32_t codePage = CurrentCodePage();
    std::string run;
    // Adds one character (one byte, or a lead byte with its trail byte), unless it is a
    // replacement character of a "\u" still to be dropped.
    const auto add = [&](std::string_view character) {
        // The counter is a member, so the dropping carries on into the next run when this one ends
        // first.
        if (unicodeFallback_ > 0) {
            --unicodeFallback_;
            return;
        }
        run.append(character);
    };
    for (;;) {
        const int32_t byte = NextByte();
        // Line ends in the file are not text and are used up here. At the end of the input the run
        // gathered so far is still delivered.
        if (byte < 0 || byte == '\r' || byte == '\n') break;
        if (byte == '{' || byte == '}') {
            // The caller has to see the brace, since it opens or closes a group.
            PushBack(static_cast<uint8_t>(byte));
            break;
        }
        if (byte == '\\') {
            const int32_t next = NextByte();
            // Input that stops inside an escape is an error, and the run gathered so far is not
            // delivered.
            if (next < 0) return kRtfTruncated;
            if (next == '\'') {
                const int32_t first = NextByte();
                const int32_t second = NextByte();
                if (first < 0 || second < 0) return kRtfTruncated;
                const int32_t high = HexDigit(first);
                const int32_t low = HexDigit(second);
                if (high < 0 || low < 0) continue;  // an invalid digit drops the escape
                // "\'e9" gives 14 * 16 + 9 = 233, one byte in the run's code page.
                const auto value = static_cast<char>(high * 16 + low);
                if (value != '\n' && value != '\r') add(std::string_view(&value, 1));
                continue;
            }
            if (next == '\\' || next == '{' || next == '}') {
                const auto value = static_cast<char>(next);
                add(std::string_view(&value, 1));
            } else if (next == '~') {
                add(" ");
            } else if (next == '_') {
                add("-");
            } else if (next != '-' && next != '|') {
                // The backslash is pushed back last so that it is read first, and the control word
                // is then parsed from its start.
                PushBack(static_cast<uint8_t>(next));
                PushBack('\\');
                break;
            }
            // "\-" and "\|" get here too: they add nothing and do not end the run.
            continue;
        }
        // In the Japanese code page a trail byte can be 0x5C, as in the pair 0x95 0x5C. Read on
        // its own, it would look like the start of a control word.
        if (plat::IsLeadByte(codePage, static_cast<uint8_t>(byte))) {
            // The trail byte goes with its lead byte whatever it is, a backslash too.
            const int32_t trail = NextByte();
            const char pair[2] = {static_cast<char>(byte), static_cast<char>(trail)};
            // A lead byte at the end of the input goes in alone.
            add(std::string_view(pair, trail < 0 ? 1 : 2));
            continue;
        }
        const auto value = static_cast<char>(byte);
        add(std::string_view(&value, 1));
    }
    return run.empty() ? kRtfParsed : HandleRun(run, codePage);
}

int32_t CRtfParser::HandleRun(const std::string& bytes, uint32_t codePage) {
    switch (current_.destination) {
        case Destination::kText:
            // Hidden text counts as body text as well, even though nothing is sent for it.
            bodyStarted_ = true;
            if (!current_.character.hidden) InsertText(bytes, codePage);
            return kRtfParsed;
        case Destination::kFontTable:
        case Destination::kFontAlternate:
        case Destination::kColourTable:
        case Destination::kStylesheet: return HandleTableText(bytes);
        case Destination::kFieldInstruction:
            // Long instructions come in several runs, so the bytes are collected here and decoded
            // only when the instruction is complete.
            if (!fields_.empty() && fields_.back().instruction.size() + bytes.size() <= kMaxInstructionBytes) {
                fields_.back().instruction.append(bytes);
            }
            return kRtfParsed;
        default: return kRtfParsed;
    }
}

// Splits the text at ";", which ends an entry. For "Arial;Times" the first part closes an entry,
// at becomes 6, and "Times" waits in tableText_ for a later run. Text that ends in ";" leaves one
// empty part, which adds nothing.
int32_t CRtfParser::HandleTableText(const std::string& bytes) {
    size_t at = 0;
    while (at <= bytes.size()) {
        const size_t end = std::min(bytes.find(';', at), bytes.size());
        const std::string_view part(bytes.data() + at, end - at);
        if (current_.destination == Destination::kColourTable) {
            // The components come as control words, so between the ";" marks only spaces are
            // allowed.
            if (!Trimmed(part).empty()) return kRtfBadColourTable;
        } else if (current_.destination == Destination::kFontAlternate) {
            // The alternate name is decoded piece by piece into the entry, which leaves the main
            // name in tableText_ untouched.
            if (fontEntry_.alternate.size() < kMaxTableText) fontEntry_.alternate += Decoded(part, RtfFontCodePage(fontEntry_));
        } else if (tableText_.size() + part.size() <= kMaxTableText) {
            tableText_.append(part);
        }
        if (end == bytes.size()) break;
        if (const int32_t ended = EndTableEntry(); ended != kRtfParsed) return ended;
        at = end + 1;
    }
    return kRtfParsed;
}

int32_t CRtfParser::EndTableEntry() {
    switch (current_.destination) {
        case Destination::kFontTable:
        case Destination::kFontAlternate:
            // The name is decoded only now, because the words that decide its code page have all
            // been read by the end of the entry.
            fontEntry_.name = Decoded(Trimmed(tableText_), RtfFontCodePage(fontEntry_));
            // Past the limit the entry is dropped, but the reset below still happens, so the next
            // one starts clean.
            if (fonts_.size() < kMaxRtfTableEntries) fonts_.push_back(fontEntry_);
            fontEntry_ = RtfFontEntry{};
            break;
        case Destination::kColourTable:
            if (colours_.size() < kMaxRtfTableEntries) {
                // Colours are found by position, so even an empty entry adds one: a table that
                // begins with ";" has its first named colour at index 1.
                colours_.push_back(plat::gfx::MakeColour(colour_[0], colour_[1], colour_[2]));
            }
            std::fill(std::begin(colour_), std::end(colour_), 0u);
            break;
        case Destination::kStylesheet:
            // The style's words have changed the current states up to this point, so these now
            // hold its complete formatting.
            styleEntry_.character = current_.character;
            styleEntry_.paragraph = current_.paragraph;
            if (styles_.size() < kMaxRtfTableEntries) {
                // When a number and kind come twice, emplace keeps the first definition.
                styles_.emplace(int64_t{styleEntry_.number} * 2 + styleEntry_.kind, styleEntry_);
            }
            styleEntry_ = StyleEntry{};
            // The next style may follow in the same group, so it must not inherit this one's
            // formatting.
            current_.character = DefaultCharacter();
            current_.paragraph = RtfParaState{};
            break;
        default: break;
    }
    tableText_.clear();
    return kRtfParsed;
}

// Runs when the outer state is current again, so current_ is the group around the closed one.
// Equal destinations mean that only a nested group ended and the table or instruction goes on.
int32_t CRtfParser::FinishDestination(const GroupState& closed) {
    const Destination inner = closed.destination;
    const Destination outer = current_.destination;
    if (inner == outer) return kRtfParsed;
    switch (inner) {
        case Destination::kFontTable:
            if (outer == Destination::kFontAlternate) return kRtfParsed;
            // An entry whose ";" is missing still counts.
            if (!Trimmed(tableText_).empty()) static_cast<void>(EndTableEntry());
            tableText_.clear();
            // Without a single font the text has nothing to refer to, so the parse ends with an
            // error.
            if (fonts_.empty()) return kRtfBadTables;
            fontCodePages_.clear();
            // When two entries share a number, the later one's code page counts.
            for (const RtfFontEntry& font : fonts_) fontCodePages_[font.number] = RtfFontCodePage(font);
            events_.OnFontTable(fonts_);
            return kRtfParsed;
        case Destination::kColourTable: events_.OnColourTable(colours_); return kRtfParsed;
        // The leftover text is dropped, and a style without its ";" is not stored, unlike a font.
        case Destination::kStylesheet: tableText_.clear(); return kRtfParsed;
        case Destination::kFieldInstruction:
            if (!fields_.empty()) FinishFieldInstruction(fields_.back());
            return kRtfParsed;
        default: return kRtfParsed;
    }
}

void CRtfParser::FinishFieldInstruction(OpenField& field) {
    // The type is settled once, so a second call cannot send the same text twice.
    if (field.type >= 0) return;
    // Set before the destination is tested, since StartFieldResult needs the type even where no
    // text may be sent.
    field.type = RtfFieldType(field.instruction);
    if (current_.destination != Destination::kText) return;
    const RtfStates states = States();
    if (field.type == kRtfFieldEq) {
        const std::optional<RtfEqField> eq = ParseEqInstruction(field.instruction);
        if (!eq) {
            field.type = 1;  // a shape the reader does not build: its result text is read instead
            return;
        }
        bodyStarted_ = true;
        const uint32_t codePage = CurrentCodePage();
        if (eq->evenSpacing) {
            // The size is in half-points, hence the division: 3 blanks at size 24 give 36 points.
            events_.OnEvenSpacing(Decoded(eq->base, codePage), eq->blankCount * current_.character.size / 2, states);
        } else {
            events_.OnRuby(Decoded(eq->base, codePage), Decoded(eq->ruby, codePage), eq->alignment, states);
        }
    } else if (field.type == kRtfFieldSymbol) {
        const std::optional<RtfSymbolField> symbol = ParseSymbolInstruction(field.instruction);
        if (!symbol) return;
        RtfCharState character = current_.character;
        const std::u16string name = Decoded(symbol->fontName, plat::kJapaneseCodePage);
        for (const RtfFontEntry& font : fonts_) {
            // The last font with this name wins, and without a match the current font stays. An
            // empty name must not match a font that has no name.
            if (!name.empty() && font.name == name) character.font = font.number;
        }
        if (symbol->sizeHalfPoints > 0) character.size = symbol->sizeHalfPoints;
        std::string bytes;
        // A code above 0xFF is a double-byte character, high byte first: 0x8140 becomes 0x81,
        // 0x40.
        if (symbol->code > 0xFF) bytes.push_back(static_cast<char>(plat::HighByte(symbol->code)));
        bytes.push_back(static_cast<char>(plat::LowByte(symbol->code)));
        // The code belongs to the symbol's font, so that font's code page is used and not the one
        // of the text around it.
        const std::u16string units = Decoded(bytes, CodePageOfFont(character.font));
        bodyStarted_ = true;
        // The changed font and size go out in a copy, so the text after the field keeps its own.
        if (!units.empty()) events_.OnText(units, RtfStates{character, current_.paragraph, current_.section, document_});
    }
}

// Needs an open field, as the last one is taken without a test.
void CRtfParser::StartFieldResult() {
    OpenField& field = fields_.back();
    // The result can begin before the instruction was classified, so the type is worked out here
    // from what was collected.
    if (field.type < 0) field.type = RtfFieldType(field.instruction);
    // EQ and SYMBOL made their text from the instruction; unknown fields show nothing.
    if (field.type == 0 || field.type == kRtfFieldEq || field.type == kRtfFieldSymbol) {
        current_.destination = Destination::kFieldResultSkipped;
    }
}

void CRtfParser::InsertText(const std::string& bytes, uint32_t codePage) {
    const std::u16string units = Decoded(bytes, codePage);
    if (!units.empty()) events_.OnText(units, States());
}

void CRtfParser::InsertUnits(std::u16string_view units) {
    if (current_.destination != Destination::kText || current_.character.hidden) return;
    bodyStarted_ = true;
    events_.OnText(units, States());
}

void CRtfParser::InsertSpecial(char16_t unit) {
    if (current_.destination != Destination::kText) return;
    // Breaks carry the default character at 21 half-points, 10.5 points, whatever the run's
    // formatting. The hidden state is not consulted, so a break inside hidden text is still sent.
    RtfCharState character = DefaultCharacter();
    character.size = 21;
    events_.OnSpecial(unit, RtfStates{character, current_.paragraph, current_.section, document_});
}

}  // namespace vlk
