/*
 * Turns argument values from the host into plain C++ values plus a result code. The readers pass
 * the argument through ArgumentValue, which follows references to the real value, and then test
 * its type. Text is first seen as a view and then copied, a failed allocation becoming kNoMemory.
 * A file name given as an object takes two steps through the resolver: object to path handle, then
 * handle to full path. Nothing is kept between calls.
 */
#include "control/fileio/file_arguments.h"

#include <limits>
#include <new>

#include "common/macro_args.h"
#include "common/runtime/macro_buffer.h"
#include "common/runtime/macro_error.h"
#include "control/fileio/file_results.h"

namespace vlk {
namespace {

using kelto::CMacroValue;
namespace macro_type = kelto::macro_type;

// References deeper than this are not followed: a cycle of references ends here.
constexpr int kMaxReferenceDepth = 8;

// The text of a text argument; false for any other type.
bool TextOfArgument(const CMacroValue& argument, std::u16string_view& text) {
    const CMacroValue& value = ArgumentValue(argument);
    if (value.GetType() != macro_type::kString) return false;
    const kelto::MacroBuffer* buffer = value.GetStringBuffer();
    // The view points into the argument's own buffer, so it must be copied before that value
    // changes or goes away.
    text = buffer ? buffer->View() : std::u16string_view();
    return true;
}

// Catches the allocation failure here so that callers see a result code and an empty text instead
// of an exception.
[[nodiscard]] uint16_t CopyText(std::u16string_view text, std::u16string& out) {
    try {
        out.assign(text);
    } catch (const std::bad_alloc&) {
        out.clear();
        return file_result::kNoMemory;
    }
    return file_result::kOk;
}

// The path handle that an object given as the file name stands for.
[[nodiscard]] uint16_t PathHandleOfObject(IFileNameObjectResolver& resolver, plat::IUnknown* object, int32_t& handle) {
    // The property is read only when the object yields no inner document handle.
    if (resolver.InnerDocumentHandle(object, handle)) return file_result::kOk;
    CMacroValue property;
    if (!resolver.ReadProperty(object, kPathHandleProperty, property)) return file_result::kGeneralFailure;
    try {
        handle = property.ToLong();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // handled here: a property value that is no number
        return file_result::kGeneralFailure;
    }
    return file_result::kOk;
}

}  // namespace

const CMacroValue& ArgumentValue(const CMacroValue& argument) {
    const CMacroValue* value = &argument;
    // Depth 0 is the argument itself, so eight references in a row are followed; if the value then
    // reached is still a reference, depth is 8 and the missing value is returned.
    for (int depth = 0; value->GetType() == macro_type::kValueRef; ++depth) {
        const CMacroValue* target = value->GetValueRef();
        if (!target || depth == kMaxReferenceDepth) return kelto::MissingArgumentValue();
        value = target;
    }
    return *value;
}

void InitFileOptions(CLoadSaveOptions& options) { options = CLoadSaveOptions{}; }

uint16_t GetTypedArgument(const CMacroValue& argument, int32_t& out, uint32_t expectedType) {
    const CMacroValue& value = ArgumentValue(argument);
    // The match is exact: a short passed where a long is expected is refused, not widened.
    if (value.GetType() != expectedType) return file_result::kGeneralFailure;
    switch (expectedType) {
        case argument_type::kBool:
            out = value.ToBool() ? 1 : 0;
            return file_result::kOk;
        case argument_type::kShort:
            out = value.ToShort();
            return file_result::kOk;
        case argument_type::kLong:
            out = value.ToLong();
            return file_result::kOk;
        default:
            return file_result::kGeneralFailure;
    }
}

uint16_t DecodeStringArgument(const CMacroValue& argument, std::u16string& out) {
    out.clear();
    std::u16string_view text;
    if (!TextOfArgument(argument, text)) return file_result::kGeneralFailure;
    return CopyText(text, out);
}

uint16_t DecodePasswordArgument(const CMacroValue& argument, SecretText& out) {
    // Wiped before the type is checked, so a wrong argument cannot leave an earlier password in
    // place.
    out.Wipe();
    std::u16string_view text;
    if (!TextOfArgument(argument, text)) return file_result::kGeneralFailure;
    return out.Assign(text) ? file_result::kOk : file_result::kNoMemory;
}

uint16_t DecodeFileTypeArgument(const CMacroValue& argument, FileTypeValue& value) {
    const CMacroValue& source = ArgumentValue(argument);
    switch (source.GetType()) {
        case macro_type::kEmpty:
            return file_result::kOk;
        case macro_type::kShort:
            value.code = source.ToShort();
            value.name.clear();
            return file_result::kOk;
        case macro_type::kLong: {
            const int32_t code = source.ToLong();
            // Checked before the cast, which would turn 70000 into 4464, an unrelated code. The
            // break leads to the failure lines after the switch.
            if (code < std::numeric_limits<int16_t>::min() || code > std::numeric_limits<int16_t>::max()) break;
            value.code = static_cast<int16_t>(code);
            value.name.clear();
            return file_result::kOk;
        }
        case macro_type::kString: {
            std::u16string_view text;
            (void)TextOfArgument(source, text);  // a text value always has its text
            value.code = kFileTypeByName;
            const uint16_t copied = CopyText(text, value.name);
            // CopyText has emptied the name by now, so code 90 would point to a converter name
            // that is not there.
            if (copied != file_result::kOk) value.code = kFileTypeUnusable;
            return copied;
        }
        default:
            break;
    }
    value.code = kFileTypeUnusable;
    value.name.clear();
    return file_result::kGeneralFailure;
}

uint16_t DecodeFileNameArgument(IFileNameObjectResolver& resolver, const CMacroValue& argument, std::u16string& name,
                                int32_t& pathHandle) {
    name.clear();
    pathHandle = -1;
    const CMacroValue& value = ArgumentValue(argument);
    std::u16string_view text;
    if (TextOfArgument(value, text)) {
        if (text.find(u'\0') != std::u16string_view::npos) return file_result::kGeneralFailure;
        return CopyText(text, name);
    }
    if (!kelto::IsObjectValue(value, 2)) return file_result::kGeneralFailure;
    // Kept local until the path is known, so a failure leaves the caller's pathHandle at -1.
    int32_t handle = -1;
    if (const uint16_t found = PathHandleOfObject(resolver, value.GetObject(), handle); found != file_result::kOk) {
        return found;
    }
    if (const uint16_t resolved = resolver.FullPathOfHandle(handle, name); resolved != file_result::kOk) {
        // Drops whatever the resolver wrote before it failed.
        name.clear();
        return resolved;
    }
    pathHandle = handle;
    return file_result::kOk;
}

}  // namespace vlk
