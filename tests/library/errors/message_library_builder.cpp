/*
 * Collects the parts of a message library in memory and lays them out as resource bytes. The
 * chained calls just record their arguments; numbering, padding and conversion to code page 932 of
 * the message texts wait until the bytes are built, whereas captions are converted when added.
 * Building reads the collected parts without changing them, so one builder can be extended and
 * written again. Nothing checks that the parts fit together: numbers, table names and sizes have
 * to respect the fixed layout.
 */
#include "tests/library/errors/message_library_builder.h"

#include <algorithm>
#include <fstream>

#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace klib::test {
namespace {

// Text that code page 932 cannot express becomes an empty string and raises no error.
std::string Cp932(std::string_view utf8) { return plat::Utf16ToCp932(plat::Utf8ToUtf16(utf8)).value_or(""); }

void AppendWord(std::vector<uint8_t>& bytes, uint16_t word) { plat::LittleEndianAppender(bytes).Append<uint16_t>(word); }

}  // namespace

// Groups keep the order in which they were added. The header has 16 words and nine come before the
// groups, so there is room for seven.
MessageLibraryBuilder& MessageLibraryBuilder::Group(uint16_t key) {
    groups_.push_back(key);
    return *this;
}

// The text and the identifier are stored under the same number, which must be 1 or more because
// the identifier table is indexed by number - 1.
MessageLibraryBuilder& MessageLibraryBuilder::Caption(uint16_t number, uint16_t buttonId, std::string_view utf8) {
    captions_.emplace_back(number, Cp932(utf8));
    buttonIds_.emplace_back(number, buttonId);
    return *this;
}

MessageLibraryBuilder& MessageLibraryBuilder::Buttons(uint16_t name, std::vector<FixtureButtonSet> sets) {
    buttonTables_.emplace_back(name, std::move(sets));
    return *this;
}

MessageLibraryBuilder& MessageLibraryBuilder::Message(uint32_t code, uint16_t type, uint16_t buttonTable,
                                                      std::string_view utf8, std::vector<FixturePlaceholder> placeholders) {
    messages_.push_back({code, type, buttonTable, std::string(utf8), std::move(placeholders)});
    return *this;
}

// Changes are applied to the finished header in the order given, so the last one for an index
// wins. The index must be below 16.
MessageLibraryBuilder& MessageLibraryBuilder::HeaderWord(size_t index, uint16_t value) {
    headerChanges_.emplace_back(index, value);
    return *this;
}

std::vector<uint8_t> MessageLibraryBuilder::Bytes() const {
    plat::ResourceLibraryWriter writer;
    std::vector<uint16_t> header = {6503, 808, 2050, 0, 0, 0, 1, 1, static_cast<uint16_t>(groups_.size())};
    header.insert(header.end(), groups_.begin(), groups_.end());
    header.resize(16, 0);
    for (const auto& [index, value] : headerChanges_) header[index] = value;
    std::vector<uint8_t> bytes;
    for (const uint16_t word : header) AppendWord(bytes, word);
    writer.AddData(10, 1, bytes);

    uint16_t highest = 0;
    // The table reaches up to the highest caption number, and gaps hold 0. Captions 1 to 4 with
    // identifiers 1, 5, 6 and 4 give the words 1, 5, 6, 4.
    for (const auto& [number, id] : buttonIds_) highest = std::max(highest, number);
    std::vector<uint16_t> ids(highest, 0);
    for (const auto& [number, id] : buttonIds_) ids[number - 1] = id;
    bytes.clear();
    for (const uint16_t id : ids) AppendWord(bytes, id);
    if (!ids.empty()) writer.AddData(10, 2, bytes);
    for (const auto& [number, text] : captions_) writer.AddString(number, text);

    for (const auto& [name, sets] : buttonTables_) {
        bytes.clear();
        // A table has three sets of eight words whatever was added: missing sets are written as
        // zeros, and sets after the third are left out. Focus 2 with captions 2, 3, 4 becomes 2,
        // 0, 3, 2, 3, 4, 0, 0.
        for (size_t s = 0; s < 3; ++s) {
            const FixtureButtonSet set = s < sets.size() ? sets[s] : FixtureButtonSet{};
            AppendWord(bytes, set.focus);
            AppendWord(bytes, 0);
            // The count is the full number of captions, but five slots follow, so a set should
            // hold at most five.
            AppendWord(bytes, static_cast<uint16_t>(set.captions.size()));
            for (size_t i = 0; i < 5; ++i) AppendWord(bytes, i < set.captions.size() ? set.captions[i] : 0);
        }
        writer.AddData(10, name, bytes);
    }

    // Message texts and placeholder names share the string numbers from 1000 on, and placeholder
    // tables are named from 2000 on. Caption numbers and button-table names must stay clear of
    // these ranges.
    uint16_t nextString = 1000;
    uint16_t nextTable = 2000;
    for (const FixtureMessage& message : messages_) {
        const uint16_t textId = nextString++;
        writer.AddString(textId, Cp932(message.text));
        uint16_t tableName = 0;
        if (!message.placeholders.empty()) {
            tableName = nextTable++;
            std::vector<uint16_t> table(8, 0);
            // The table has room for four names and four positions, while the record below states
            // the full number of placeholders.
            for (size_t i = 0; i < message.placeholders.size() && i < 4; ++i) {
                table[i] = nextString;
                writer.AddString(nextString++, Cp932(message.placeholders[i].name));
                table[4 + i] = message.placeholders[i].position;
            }
            bytes.clear();
            for (const uint16_t word : table) AppendWord(bytes, word);
            writer.AddData(10, tableName, bytes);
        }
        bytes.clear();
        plat::LittleEndianAppender record(bytes);
        // The three zeros after the text number are the help file, category and help window, none
        // of which is supplied.
        for (const uint16_t word : {uint16_t(0x0001), uint16_t(0x0002), textId, uint16_t(0), uint16_t(0), uint16_t(0),
                                    message.buttonTable, message.type, static_cast<uint16_t>(message.placeholders.size()),
                                    tableName}) {
            record.Append<uint16_t>(word);
        }
        record.Append<int32_t>(0);  // no help
        record.Append<int32_t>(static_cast<int32_t>(message.code));
        record.Append<uint16_t>(7);
        // Code 0x01030100 is stored under type 0x0203 and name 0x0100, the place where a message
        // is looked up by its code.
        writer.AddData(static_cast<uint16_t>((message.code >> 16) + 256), static_cast<uint16_t>(message.code & 0xFFFF), bytes);
    }
    return writer.Bytes();
}

void MessageLibraryBuilder::WriteTo(const std::string& path) const {
    const std::vector<uint8_t> bytes = Bytes();
    // Binary mode keeps line-feed bytes in the data from being translated on Windows. The stream
    // is a temporary, so the file is flushed and closed when the statement ends and can be opened
    // at once.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace klib::test
