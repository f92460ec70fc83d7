#pragma once
// The front half of the RTF reader: reads RTF bytes from a stream 1000 at a time, splits them
// into groups, control words, control symbols and text, keeps the formatting states of each
// group, reads the font table, colour table, stylesheet and fields, and hands text, special
// characters, sections and fields to the builder (IRtfEvents).
//
// Bytes are untrusted: groups nest at most kMaxRtfDepth deep, control words and parameters are
// cut at fixed lengths, "\bin" data is skipped by count, a failed stream read ends the parse
// with kRtfTruncated, and every loop ends at the end of the data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "control/rtf/rtf_events.h"
#include "control/rtf/rtf_keywords.h"
#include "control/rtf/rtf_states.h"

namespace plat {
class IStream;
}

namespace vlk {

// Parse results.
inline constexpr int32_t kRtfParsed = 0;
inline constexpr int32_t kRtfUnbalancedClose = 1;  // more "}" than "{"
inline constexpr int32_t kRtfNoGroupMemory = 2;    // no room for a group (also: nested too deeply)
inline constexpr int32_t kRtfOpenGroups = 3;       // groups left open at the end
inline constexpr int32_t kRtfBadTables = 5;        // an empty font table
inline constexpr int32_t kRtfBadColourTable = 6;   // text or a group inside the colour table
inline constexpr int32_t kRtfTruncated = 7;        // end of data (or a failed read) inside a construct
inline constexpr int32_t kRtfNotRtf = 8;           // the data does not begin with "{\rtf"

inline constexpr int32_t kMaxRtfDepth = 1000;
// Entries of the font and colour tables and the stylesheet beyond these are dropped.
inline constexpr size_t kMaxRtfTableEntries = 4096;

class CRtfParser {
public:
    CRtfParser(plat::IStream* source, IRtfEvents& events);
    ~CRtfParser();
    CRtfParser(const CRtfParser&) = delete;
    CRtfParser& operator=(const CRtfParser&) = delete;

    // Called once: kRtfParsed, or one of the codes above.
    [[nodiscard]] int32_t Parse();
    // The document words read (page, default tab, direction).
    const RtfDocumentState& Document() const { return document_; }

private:
    // Where the text of a group goes.
    enum class Destination : uint8_t {
        kText,
        kSkip,              // the group is skipped
        kShape,             // skipped, but for its "shptxt" part
        kUnicodeAnsi,       // the ANSI part of "\upr": dropped, the "\ud" part is read
        kFontTable,
        kFontAlternate,
        kColourTable,
        kStylesheet,
        kFieldInstruction,
        kFieldResultSkipped,
    };
    struct GroupState {
        RtfCharState character;
        RtfParaState paragraph;
        RtfSectionState section;
        Destination destination = Destination::kText;
        int32_t border = -1;  // the border the border words fill: -1 none, 0-5 paragraph, 6 character
        bool groupStart = true;  // no control word read in the group yet
        bool optional = false;   // the group began with "\*"
    };
    struct StyleEntry {
        int32_t number = 0;
        int32_t kind = 0;  // 0 paragraph, 1 character
        bool additive = false;
        RtfCharState character;
        RtfParaState paragraph;
    };
    struct OpenField {
        int32_t depth = 0;  // the depth of the "field" group
        int32_t type = -1;  // -1 until its instruction is read
        std::string instruction;
    };

    // Bytes: -1 at the end of the data.
    int32_t NextByte();
    void PushBack(uint8_t byte);

    // kRtfParsed when the data begins with "{\rtf" (blanks and line ends before it aside).
    [[nodiscard]] int32_t ReadStart();
    [[nodiscard]] int32_t OpenGroup();
    [[nodiscard]] int32_t CloseGroup();
    [[nodiscard]] int32_t ReadControl();
    [[nodiscard]] int32_t Dispatch(const RtfKeyword* keyword, bool hasParam, int32_t param);
    // A word that is neither special nor the first of a group marked with "\*".
    [[nodiscard]] int32_t DispatchWord(const RtfKeyword* keyword, bool hasParam, int32_t param);
    [[nodiscard]] int32_t ReadTextRun();
    [[nodiscard]] int32_t SkipBinary(int32_t count);
    [[nodiscard]] bool Skipping() const;

    // Keyword kinds (rtf_parser_keywords.cpp).
    [[nodiscard]] int32_t ApplyGroupWord(RtfGroup group, int32_t code, bool hasParam, int32_t param);
    void ApplyProperty(RtfProp prop, int32_t value, bool hasParam);
    void ApplyCharacterProperty(RtfProp prop, int32_t value, bool hasParam);
    void ApplyParagraphProperty(RtfProp prop, int32_t value);
    void ApplySectionProperty(RtfProp prop, int32_t value);
    void ApplyDocumentProperty(RtfProp prop, int32_t value);
    void ApplyStyle(int32_t number, int32_t kind);
    RtfBorderState* CurrentBorder();
    // Table words: the row definition, cell and row ends.
    void ApplyTableWord(int32_t code, int32_t param);

    // Text and destinations (rtf_parser_text.cpp).
    // A run of bytes in a code page.
    [[nodiscard]] int32_t HandleRun(const std::string& bytes, uint32_t codePage);
    [[nodiscard]] int32_t HandleTableText(const std::string& bytes);
    [[nodiscard]] int32_t EndTableEntry();
    [[nodiscard]] int32_t FinishDestination(const GroupState& closed);
    void FinishFieldInstruction(OpenField& field);
    void StartFieldResult();
    void InsertText(const std::string& bytes, uint32_t codePage);
    void InsertUnits(std::u16string_view units);
    void InsertSpecial(char16_t unit);
    // The code page of a font number (the Japanese one for a number the font table lacks), and
    // that of the text read now: the current font's, in the font table the entry's own.
    uint32_t CodePageOfFont(int32_t number) const;
    uint32_t CurrentCodePage() const;
    RtfStates States() const;
    RtfCharState DefaultCharacter() const;

    plat::IStream* source_;
    IRtfEvents& events_;

    std::vector<uint8_t> buffer_;
    size_t bufferAt_ = 0;
    bool endOfData_ = false;
    bool readFailed_ = false;
    std::vector<uint8_t> pushedBack_;

    std::vector<GroupState> groups_;  // the saved states of the open groups
    GroupState current_;
    RtfDocumentState document_;
    RtfRowState row_;  // the table row definition in force
    bool bodyStarted_ = false;
    bool skipText_ = false;          // plain text is skipped up to the next control word or brace
    int32_t unicodeFallback_ = 0;    // characters still to drop after "\u"

    std::vector<RtfFontEntry> fonts_;
    std::unordered_map<int32_t, uint32_t> fontCodePages_;  // font number to code page
    RtfFontEntry fontEntry_;
    std::vector<uint32_t> colours_;
    uint32_t colour_[3] = {0, 0, 0};
    // The stylesheet's entries by number and kind (number × 2 + kind); the first entry holds.
    std::unordered_map<int64_t, StyleEntry> styles_;
    StyleEntry styleEntry_;
    std::string tableText_;  // the name of the entry being read
    std::vector<OpenField> fields_;
};

}  // namespace vlk
