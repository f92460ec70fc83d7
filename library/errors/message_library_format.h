#pragma once
// The resources of a message library as the message objects read them: the header that names
// the groups a library serves, the record of one message, its placeholder table and its button
// sets, and the table of button identifiers. Every read checks its size against the resource's
// bytes; a resource that is missing or too short is not there.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/modules/resource_library.h"

namespace klib {

inline constexpr uint16_t kRcDataType = 10;  // numbered data resources
inline constexpr uint16_t kLibraryHeaderName = 1;
inline constexpr uint16_t kButtonIdTableName = 2;
inline constexpr size_t kMaxLibraryGroups = 7;
inline constexpr uint16_t kMaxPlaceholders = 4;
inline constexpr uint16_t kButtonSets = 3;
inline constexpr uint16_t kMaxButtonsInSet = 5;

// The group keys a library serves; nullopt when its header is missing or fails a check.
struct MessageLibraryGroups {
    uint16_t count = 0;
    std::array<int16_t, kMaxLibraryGroups> keys{};
};
std::optional<MessageLibraryGroups> ReadLibraryGroups(const plat::ResourceLibrary& library);

// The resource type of a message's group: the key plus 256, in 16 bits.
constexpr uint16_t MessageResourceType(uint16_t group) { return static_cast<uint16_t>(group + 256); }

struct MessageRecord {
    static constexpr size_t kSize = 30;
    uint16_t innerCodeHigh = 0;
    uint16_t innerCodeLow = 0;
    uint16_t textId = 0;
    uint16_t helpFileId = 0;
    uint16_t categoryId = 0;
    uint16_t helpWindowId = 0;
    uint16_t buttonSetName = 0;
    uint16_t type = 0;
    uint16_t placeholderCount = 0;  // 0 to 4
    uint16_t placeholderTableName = 0;
    int32_t helpContextId = 0;
    int32_t errorCode = 0;
    uint16_t secondaryCode = 0;
};

struct PlaceholderTable {
    static constexpr size_t kSize = 16;
    std::array<uint16_t, kMaxPlaceholders> nameIds{};
    std::array<uint16_t, kMaxPlaceholders> positions{};  // byte offsets into the 8-bit text
};

// Message `code` (group << 16 | number): its record and placeholder table; nullopt when the
// record or a named table is missing or short, or the record declares more than four
// placeholders.
struct StoredMessage {
    MessageRecord record;
    PlaceholderTable placeholders;
};
std::optional<StoredMessage> ReadStoredMessage(const plat::ResourceLibrary& library, uint32_t code);

// One button set of a message's button-set table.
struct ButtonSet {
    uint16_t focus = 0;
    uint16_t count = 0;  // at most 5
    std::array<uint16_t, kMaxButtonsInSet> captions{};
};
// Set `set` (1-3) of the table named `tableName`; nullopt when the number is outside 1-3 or the
// table is missing or short. A declared count above 5 reads as 5.
std::optional<ButtonSet> ReadButtonSet(const plat::ResourceLibrary& library, uint16_t tableName, int32_t set);
// Element `index` (from 0) of the button-identifier table; 0 when there is none.
uint16_t ReadButtonId(const plat::ResourceLibrary& library, uint32_t index);

}  // namespace klib
