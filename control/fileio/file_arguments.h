#pragma once
// Readers of the arguments that the automation members loading or saving a file take: the file
// name (text, or an object standing for an open document), plain texts (title, keyword, text
// code set), the password, the file type, and typed booleans and numbers. Each argument comes
// from the host and is checked: a wrong one answers a file result code (file_results.h), never
// throws.
//
// Results: 0 success; 3 (kNoMemory) when a copy cannot be made; 5 (kGeneralFailure) for an empty
// argument, a wrong type or a value that cannot be used.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_value.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/secret_text.h"
#include "platform/com/unknown.h"

namespace vlk {

// The types GetTypedArgument reads.
namespace argument_type {
inline constexpr uint32_t kBool = 2;
inline constexpr uint32_t kShort = 4;
inline constexpr uint32_t kLong = 5;
}  // namespace argument_type

// The file-type value of a LoadFileType or SaveFileType argument.
struct FileTypeValue {
    int16_t code = 0;     // public format code; 90: `name` names the converter; -1: unusable argument
    std::u16string name;  // the converter name given as text (code 90)
};

// The file type code that says the name given as text picks the converter.
inline constexpr int16_t kFileTypeByName = 90;
inline constexpr int16_t kFileTypeUnusable = -1;

// What a file name given as an object needs from outside the file code: the document-information
// library and late-bound property reads of the automation layer, and the conversion library's
// full path of a path handle.
class IFileNameObjectResolver {
public:
    // The path handle of the inner document when `object` is a document-information object that
    // exposes one; false for any other object.
    [[nodiscard]] virtual bool InnerDocumentHandle(plat::IUnknown* object, int32_t& handle) = 0;
    // Reads the property `name` of `object` into `value` (an empty value); false when the object
    // has no such property.
    [[nodiscard]] virtual bool ReadProperty(plat::IUnknown* object, std::u16string_view name,
                                            kelto::CMacroValue& value) = 0;
    // The full path of the file behind a path handle; a file result (0 success).
    [[nodiscard]] virtual uint16_t FullPathOfHandle(int32_t handle, std::u16string& path) = 0;

protected:
    ~IFileNameObjectResolver() = default;
};

// The name of the property that carries an object's path handle.
inline constexpr std::u16string_view kPathHandleProperty = u"xvlPathHandle";

// The value an argument stands for: a reference to another value (a variable passed by
// reference) is followed; a reference to nothing, or a chain too deep, reads as missing.
const kelto::CMacroValue& ArgumentValue(const kelto::CMacroValue& argument);

// The options record of a load or a save before any argument is read.
void InitFileOptions(CLoadSaveOptions& options);

// Reads a boolean (`out` 0 or 1), a short or a long. 5, `out` unchanged, for an empty argument,
// a value of another type or an unknown expected type.
[[nodiscard]] uint16_t GetTypedArgument(const kelto::CMacroValue& argument, int32_t& out, uint32_t expectedType);

// Text into `out`; 5 (and `out` empty) for an empty argument or another type; 3 when the copy
// cannot be made.
[[nodiscard]] uint16_t DecodeStringArgument(const kelto::CMacroValue& argument, std::u16string& out);

// A password as DecodeStringArgument reads text, into an owned copy that is wiped when it goes.
// Empty text, an empty argument or another type leave no password (empty).
[[nodiscard]] uint16_t DecodePasswordArgument(const kelto::CMacroValue& argument, SecretText& out);

// A short or a long sets the code (5 and the code -1 for a long outside the 16-bit range); text
// sets code 90 with the text as the name; an empty argument changes nothing; any other type
// sets the code -1 and the name empty and answers 5.
[[nodiscard]] uint16_t DecodeFileTypeArgument(const kelto::CMacroValue& argument, FileTypeValue& value);

// The file name: text as it is (5 when it holds a NUL, which would cut the path short), or for
// an object the full path of its path handle, which goes to `pathHandle` (-1 for text). 5 for an
// object without a handle or any other type; a failure to resolve the handle's path answers
// the resolver's result.
[[nodiscard]] uint16_t DecodeFileNameArgument(IFileNameObjectResolver& resolver, const kelto::CMacroValue& argument,
                                              std::u16string& name, int32_t& pathHandle);

}  // namespace vlk
