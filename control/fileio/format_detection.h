#pragma once
// Detection of a file's format from the class information that the conversion library reports
// when it opens a storage: the internal format code and family that a load or a save of that
// file uses. Also the class information that a save target of each converter name gets, which
// the library's stand-in hands over when it opens the target.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/fileio/load_questions.h"

namespace vlk {

// Class names of the class information.
namespace file_class {
inline constexpr std::u16string_view kKelto = u"VL Kelto";        // the version word tells 3 to 8
inline constexpr std::u16string_view kTavol = u"VL Tavol";        // the spreadsheet product's files
inline constexpr std::u16string_view kOrvin = u"VL Orvin";        // another product's files
inline constexpr std::u16string_view kWord = u"MS Word";
inline constexpr std::u16string_view kWordRtf = u"MS Word RTF";
inline constexpr std::u16string_view kRtf = u"RTF";
inline constexpr std::u16string_view kHtml = u"HTML";
inline constexpr std::u16string_view kSgml = u"SGML";
inline constexpr std::u16string_view kText = u"Text";
inline constexpr std::u16string_view kUnicodeText = u"Unicode Text";
inline constexpr std::u16string_view kLinkText1 = u"VL KeltoLink1";
inline constexpr std::u16string_view kLinkText2 = u"VL KeltoLink2";
inline constexpr std::u16string_view kFootnoteText = u"VL KeltoFootnote";
}  // namespace file_class

// The format information of an opened storage, as far as the converter reads it.
struct FormatInformation {
    uint8_t conversionBits = 0;  // bit 1: the format needs a character-set conversion
    std::u16string className;
    uint16_t version = 0;        // of "VL Kelto" files
    uint8_t flags = 0;           // bit 0: template
    uint16_t elementVersions[2] = {};
};

inline constexpr uint8_t kNeedsCodeSetConversion = 0x2;
inline constexpr uint8_t kClassFlagTemplate = 0x1;

// The first two element version words of a version-8 document.
inline constexpr uint16_t kVersion8ElementVersions[2] = {1, 0x800};

// The outcome of a detection: on success (result 0) the code and family the converter takes;
// otherwise the file result, with code and family -1.
struct DetectedFormat {
    uint16_t result = 0;
    int32_t code = -1;
    int32_t family = -1;
    // A save of versions 6 to 8 through a converter name other than the version's: the handler
    // then accepts a target of any extension (bit 0 of the converter's channel field).
    bool nameDiffersFromVersion = false;
};

// What a load's detection needs beyond the format information.
struct LoadDetectionContext {
    bool companionFilesPresent = false;  // both companion files of a version-3 document exist
    int32_t htmlAsHtmlWord = 1;          // the file object's word: 1 loads HTML as HTML
    LoadQuestionAsker ask;               // none: every question goes on
};

// The format of a file to load. A version-3 document without its companion files asks
// whether to load it as text; a cancel gives 37. Unsupported versions of "VL Kelto" (and a
// version 8 whose element versions are not 1 and 0x800) give 55, unknown classes 8.
[[nodiscard]] DetectedFormat DetectLoadFormat(const FormatInformation& info, const LoadDetectionContext& context);

// The format of a save target. unicodeConversion: the code-set conversion set up for the save
// writes Unicode (a "Text" target then becomes Unicode text).
[[nodiscard]] DetectedFormat DetectSaveFormat(const FormatInformation& info, std::u16string_view converterName,
                                              bool unicodeConversion);

// The class information a save target made through the converter name gets; none for a name
// that no save converter has (such as "Auto").
[[nodiscard]] std::optional<FormatInformation> TargetFormatInformation(std::u16string_view converterName);

}  // namespace vlk
