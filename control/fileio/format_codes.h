#pragma once
// The three numbering schemes of file formats and the tables between them: the public format
// codes that automation callers pass, the converter names that the conversion library
// understands, and the internal format codes with their families that pick a format handler.
// Also the backup extension of each internal code and the target extensions that the native
// handlers accept for a save through a storage.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vlk {

// Internal format codes (the converter's current, requested and kept codes). Any other code
// from 100 is a format of an external converter.
namespace format_code {
inline constexpr int32_t kNone = -1;
inline constexpr int32_t kWriteBack = -2;         // requested save code: into the kept file
inline constexpr int32_t kVersion3 = 1;           // load only
inline constexpr int32_t kVersion4 = 2;
inline constexpr int32_t kVersion5 = 3;
inline constexpr int32_t kVersion6 = 4;
inline constexpr int32_t kVersion7 = 5;
inline constexpr int32_t kVersion8 = 6;
inline constexpr int32_t kVersion5Template = 8;
inline constexpr int32_t kVersion6Template = 9;
inline constexpr int32_t kVersion7Template = 10;
inline constexpr int32_t kVersion8Template = 11;
inline constexpr int32_t kLinkText1 = 16;
inline constexpr int32_t kLinkText2 = 17;
inline constexpr int32_t kText = 18;
inline constexpr int32_t kNoHandler19 = 19;
inline constexpr int32_t kNoHandler20 = 20;
inline constexpr int32_t kFootnoteText = 21;      // save only
inline constexpr int32_t kIndexFile = 23;         // made only by the auxiliary file code
inline constexpr int32_t kStyleFile = 24;         // made only by the auxiliary file code
inline constexpr int32_t kUnicodeText = 25;
inline constexpr int32_t kNoHandler32 = 32;
inline constexpr int32_t kNoHandler52 = 52;
inline constexpr int32_t kWordThroughRtf = 53;    // save only
inline constexpr int32_t kByConverterName = 90;
inline constexpr int32_t kNoFormat = 99;          // no handler
inline constexpr int32_t kSgml = 101;
inline constexpr int32_t kRtf = 102;
inline constexpr int32_t kHtml = 105;
inline constexpr int32_t kFirstExternal = 100;
}  // namespace format_code

// Converter families: which handler family an internal code belongs to.
namespace format_family {
inline constexpr int32_t kNone = -1;
inline constexpr int32_t kForeign = 0;
inline constexpr int32_t kVersion3 = 1;
inline constexpr int32_t kVersion4 = 2;
inline constexpr int32_t kVersion5 = 3;
inline constexpr int32_t kVersion6 = 4;
inline constexpr int32_t kVersions7And8 = 5;
}  // namespace format_family

// Converter names that the conversion library understands.
namespace converter_name {
inline constexpr std::u16string_view kAuto = u"Auto";  // detect the format
inline constexpr std::u16string_view kVersion8 = u"KeltoV8.0";
inline constexpr std::u16string_view kVersion8Template = u"KeltoV8.0Template";
inline constexpr std::u16string_view kVersion7 = u"KeltoV7.0";
inline constexpr std::u16string_view kVersion7Template = u"KeltoV7.0Template";
inline constexpr std::u16string_view kVersion6 = u"KeltoV6.0";
inline constexpr std::u16string_view kVersion6Template = u"KeltoV6.0Template";
inline constexpr std::u16string_view kVersion5 = u"KeltoV5.0";
inline constexpr std::u16string_view kVersion5Template = u"KeltoV5.0Template";
inline constexpr std::u16string_view kVersion4 = u"KeltoV4.0";
inline constexpr std::u16string_view kVersion3 = u"KeltoV3.0";
inline constexpr std::u16string_view kText = u"Text";
inline constexpr std::u16string_view kLinkText1 = u"KeltoLink1";
inline constexpr std::u16string_view kLinkText2 = u"KeltoLink2";
inline constexpr std::u16string_view kFootnoteText = u"KeltoFootnote";
inline constexpr std::u16string_view kSgml = u"SGML";
inline constexpr std::u16string_view kHtml = u"HTML";
inline constexpr std::u16string_view kRtf = u"RTFV1.0";
inline constexpr std::u16string_view kWord = u"MSWordV6.0";  // saves a Word document as "RTFV1.0"
}  // namespace converter_name

// The load flag that marks a template.
inline constexpr uint32_t kLoadFlagTemplate = 0x20;

// A public code and the converter name it stands for, as the automation layer passes them to
// the converter.
struct ConverterNameRecord {
    int32_t code = 0;
    std::u16string name;
};

// For a public code with a converter name: writes the name ("Auto" for codes 0, 1 and 8 when
// detect is set), sets the code to 90 (go by the name) and answers 0. For 90 changes nothing and
// answers 0. For any other code writes an empty name, leaves the code and answers 4.
[[nodiscard]] uint16_t MakeConverterName(ConverterNameRecord& record, bool detect);

// The internal code a save of the public code asks for (99: no handler).
int32_t MapSaveCode(int32_t publicCode);

// The load code of the public code (0 detect, 99 no handler).
int32_t NormalizeLoadCode(int32_t publicCode);

// Whether the code is one that an external converter registered for it serves: from 100 on,
// except SGML, RTF and HTML, which have converter names or handlers of their own.
bool IsRegisteredConverterCode(int32_t code);

// Sets family to the family of code and answers 0; answers 4 and leaves family for a code
// without one.
[[nodiscard]] uint16_t CodeToFamily(int32_t code, int32_t& family);

// Sets code to the code of family and answers 0; the template codes when loadFlags has 0x20.
// Versions 7 and 8 share family 5: code picks the version (5 or 10 version 7, 6 or 11 version 8).
// Answers 4 and leaves code for a family without a code or a family-5 code of neither version.
[[nodiscard]] uint16_t FamilyToCode(int32_t family, uint32_t loadFlags, int32_t& code);

// The extension a save commits the old file under ("BAK", "$KD", ...); empty for no backup.
std::u16string_view GetBackupExtension(int32_t code);

// The target extensions that the native handler of code accepts for a save through a storage;
// none for a code without a native storage handler.
std::span<const std::u16string_view> NativeSaveExtensions(int32_t code);

// Whether the native handler of code accepts the target name's extension (without regard to
// case).
bool AcceptsSaveExtension(int32_t code, std::u16string_view targetName);

}  // namespace vlk
