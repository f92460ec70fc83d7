#pragma once
// Message libraries made for tests and benchmarks: groups, captions with their button
// identifiers, button-set tables and messages, written in the resource-library layout.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/modules/resource_library.h"

namespace klib::test {

struct FixtureButtonSet {
    uint16_t focus = 0;
    std::vector<uint16_t> captions;
};

struct FixturePlaceholder {
    std::string name;   // UTF-8
    uint16_t position;  // byte offset into the code page 932 text
};

struct FixtureMessage {
    uint32_t code = 0;  // group << 16 | number
    uint16_t type = 1;
    uint16_t buttonTable = 0;
    std::string text;  // UTF-8
    std::vector<FixturePlaceholder> placeholders;
};

class MessageLibraryBuilder {
public:
    MessageLibraryBuilder& Group(uint16_t key);
    // Caption `number` (string id and identifier-table index); its first character is the key.
    MessageLibraryBuilder& Caption(uint16_t number, uint16_t buttonId, std::string_view utf8);
    MessageLibraryBuilder& Buttons(uint16_t name, std::vector<FixtureButtonSet> sets);
    MessageLibraryBuilder& Message(uint32_t code, uint16_t type, uint16_t buttonTable, std::string_view utf8,
                                   std::vector<FixturePlaceholder> placeholders = {});
    // Header words replaced (index, value) to make a damaged header.
    MessageLibraryBuilder& HeaderWord(size_t index, uint16_t value);

    std::vector<uint8_t> Bytes() const;
    void WriteTo(const std::string& path) const;

private:
    std::vector<uint16_t> groups_;
    std::vector<std::pair<size_t, uint16_t>> headerChanges_;
    std::vector<std::pair<uint16_t, std::string>> captions_;
    std::vector<std::pair<uint16_t, uint16_t>> buttonIds_;
    std::vector<std::pair<uint16_t, std::vector<FixtureButtonSet>>> buttonTables_;
    std::vector<FixtureMessage> messages_;
};

}  // namespace klib::test
