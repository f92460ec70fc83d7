#pragma once
// The bytes of a definition-file project (the menu and toolbox files): its name, version, caption
// value and elements, each element with its placement and the stored definition that its Get
// object holds. Files come from outside: decoding checks every length against the bytes left
// before anything is allocated, bounds the nesting of values and refuses trailing bytes.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/macro_value.h"

namespace khost {

struct ProjectElementImage {
    std::u16string name;
    int32_t type = 0;
    int32_t subType = 0;
    int32_t locationType = 0;
    std::u16string location;
    std::unique_ptr<kelto::CMacroValue> tag = std::make_unique<kelto::CMacroValue>();
    std::u16string definition;  // what the element's stored object holds
};

struct ProjectImage {
    std::u16string name;
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;
    int32_t revision = 0;
    std::unique_ptr<kelto::CMacroValue> caption = std::make_unique<kelto::CMacroValue>();
    std::vector<ProjectElementImage> elements;
};

// Values that a caption or tag may hold: empty, Booleans, longs, doubles, strings and arrays of
// them; anything else is written as empty.
std::vector<uint8_t> EncodeProject(const ProjectImage& project);
// Nothing when the bytes are not a whole project file.
std::optional<ProjectImage> DecodeProject(std::span<const uint8_t> bytes);

}  // namespace khost
