/*
 * Builds macro argument frames from short spec helpers and supplies a table-driven resolver for
 * arguments that name a file through an object. MakeFrame turns a list of specs into a frame whose
 * items a test hands to the decoders by index. FakeNameResolver answers from maps the test fills,
 * and its counter shows whether a decoder went as far as asking for a path.
 */
#pragma once
// Argument frames and a file-name resolver for the tests of the file-operation arguments.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "control/fileio/file_arguments.h"
#include "control/fileio/file_results.h"

namespace vlk::test {

// A frame filled from argument specs (a default spec is a missing argument).
inline std::unique_ptr<kelto::CMacroArgs> MakeFrame(std::initializer_list<kelto::CMacroArgSpec> specs) {
    // The count is narrowed to 16 bits, so a list has to stay within 65535 specs.
    auto frame = std::make_unique<kelto::CMacroArgs>(static_cast<uint16_t>(specs.size()));
    // The pointers refer into the initializer list, which lives until the caller's full expression
    // ends, so they stay valid throughout the call below.
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
    frame->SetFromSpecs(pointers);
    return frame;
}

inline kelto::CMacroArgSpec Missing() { return kelto::CMacroArgSpec(); }
inline kelto::CMacroArgSpec Text(const char16_t* text) { return kelto::CMacroArgSpec().SetWide(text); }
inline kelto::CMacroArgSpec Bool(bool value) { return kelto::CMacroArgSpec().SetBool(value ? 1 : 0); }
inline kelto::CMacroArgSpec Short(int32_t value) { return kelto::CMacroArgSpec().SetShort(value); }
inline kelto::CMacroArgSpec Long(int32_t value) { return kelto::CMacroArgSpec().SetLong(value); }
inline kelto::CMacroArgSpec Double(double value) { return kelto::CMacroArgSpec().SetDouble(value); }

// Resolves objects given as file names from tables; counts the path look-ups.
class FakeNameResolver : public IFileNameObjectResolver {
public:
    bool InnerDocumentHandle(plat::IUnknown* object, int32_t& handle) override {
        const auto found = innerHandles.find(object);
        if (found == innerHandles.end()) return false;
        handle = found->second;
        return true;
    }
    bool ReadProperty(plat::IUnknown* object, std::u16string_view name, kelto::CMacroValue& value) override {
        const auto found = pathHandleProperties.find(object);
        // Another property name fails even for an object in the table, and value is then left
        // alone.
        if (name != kPathHandleProperty || found == pathHandleProperties.end()) return false;
        found->second(value);
        return true;
    }
    uint16_t FullPathOfHandle(int32_t handle, std::u16string& path) override {
        // Counted before the search, so a look-up that finds nothing counts too.
        ++pathLookups;
        const auto found = paths.find(handle);
        if (found == paths.end()) return file_result::kFileNotFound;
        path = found->second;
        return file_result::kOk;
    }

    std::map<plat::IUnknown*, int32_t> innerHandles;
    std::map<plat::IUnknown*, std::function<void(kelto::CMacroValue&)>> pathHandleProperties;
    std::map<int32_t, std::u16string> paths;
    int pathLookups = 0;
};

}  // namespace vlk::test
