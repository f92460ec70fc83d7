#pragma once
// The RTF words the reader knows: one table sorted by name, looked up among the entries of the
// word's initial letter (control symbols under index 0). A word that is not here is ignored by
// the parser.

#include <cstdint>
#include <string_view>

namespace vlk {

// What a keyword does.
enum class RtfKind : uint8_t {
    kSymbol = 1,       // inserts the character of its index (0: nothing)
    kQuote = 2,        // inserts the double-byte character 0x81 followed by its index
    kGroup = 3,        // handled by its group (index), with its code as default value
    kProperty = 4,     // a formatting property (index: RtfProp)
    kSpecial = 5,      // "bin", "'", "*", ":" (index: RtfSpecial)
    kIgnored = 6,      // the plain text after it is skipped
    kFieldPart = 7,    // "fldinst" 1, "fldrslt" 2
    kInformation = 8,  // ignored
    kShapePart = 9,    // "shptxt" 0, "shpinst" 1, "shprslt" 2
};

enum class RtfSpecial : uint16_t { kBinary, kHex, kOptional, kColon };

// Groups of the kind-3 words.
enum class RtfGroup : uint16_t {
    kSkipText = 0,
    kFontTable = 1,
    kColourTable = 2,
    kSkip = 3,  // every other destination whose group is skipped
    kStylesheet = 11,
    kCharacterSet = 13,
    kField = 14,
    kTable = 15,
    kTabs = 21,
    kBorder = 22,
    kStored = 23,  // frame positions and text-flow words: kept by no state
    kUnicode = 29,
    kShape = 30,
};

// Property ids of the kind-4 words.
enum class RtfProp : uint16_t {
    // character state
    kBold, kItalic, kCaps, kColour, kFont, kSize, kCharScaleX, kShadow, kOutline, kExpand, kExpandTwips,
    kKerning, kUnderline, kWordUnderline, kStrike, kStrikeDouble, kAccent, kSuperSub, kUp, kDown, kHighlight,
    kShadingColour, kShading, kCharHatch, kHidden, kPlain, kCharStyle, kCharBorder, kCharStored,
    kAssociatedStored,
    // paragraph state
    kAlignment, kFirstIndent, kLeftIndent, kRightIndent, kSpaceBefore, kSpaceAfter, kLineSpacing,
    kLineMultiple, kInTable, kParagraph, kParagraphDefault, kParagraphStyle, kDefaultFont, kParaBorder,
    kLineBreak, kParaStored,
    // section state
    kSectionBreak, kColumns, kSectionWidth, kSectionHeight, kSectionLeft, kSectionRight, kSectionTop,
    kSectionBottom, kSectionDirection, kTextFlow, kSection, kSectionDefault, kSectionStored,
    // document state
    kDefaultTab, kPaperWidth, kPaperHeight, kMarginLeft, kMarginRight, kMarginTop, kMarginBottom,
    kDocumentDirection, kTwoOnOne, kDocumentStored,
};

// Which state a property belongs to.
enum class RtfTarget : uint8_t { kCharacter, kAssociated, kParagraph, kSection, kDocument };
RtfTarget TargetOf(RtfProp prop);

struct RtfKeyword {
    std::string_view name;
    int32_t defaultValue;
    bool useDefault;  // the default value holds even when a parameter is given
    RtfKind kind;
    uint16_t index;
};

// The entry of a control word (letters) or a control symbol (one other character); null when
// the reader does not know it.
const RtfKeyword* FindRtfKeyword(std::string_view word);

}  // namespace vlk
