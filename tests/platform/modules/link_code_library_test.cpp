/*
 * Checks the library that trades a text for a short code and gives the text back for the code,
 * calling its entries through a module table. A test registers the library in a table of its own
 * first, because both helpers load it from there by name. The helpers load, call, free and copy
 * the answer; they differ in the memory the entry reads, a fixed field or a string block of exact
 * size. A result word of 0 is a refusal and comes back as std::nullopt.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"

namespace plat {
namespace {

// Calls an entry of a table holding only the library with the bytes in a 256-byte field.
std::optional<std::string> Call(ModuleTable& table, std::string_view entryName, std::string_view bytes) {
    // The field starts zeroed, so a shorter text is followed by a NUL. The bytes may number at
    // most kLinkCodeBufferSize; exactly that many leave no NUL, which the refusal test relies on.
    char field[kLinkCodeBufferSize] = {};
    std::memcpy(field, bytes.data(), bytes.size());
    const ModuleTable::Handle library = table.Load(kLinkCodeLibraryName);
    EXPECT_NE(library, nullptr);
    const ModuleEntry* entry = table.GetEntry(library, entryName);
    EXPECT_NE(entry, nullptr);
    const ModuleWord argument = reinterpret_cast<ModuleWord>(field);
    const ModuleWord result = entry->Call({&argument, 1}).value_or(0);
    EXPECT_TRUE(table.Free(library));
    if (result == 0) return std::nullopt;
    // The answer is a heap block owned by the caller: it is still readable after the library was
    // freed above, and std::free must release it once copied.
    std::string answer(reinterpret_cast<const char*>(result));
    std::free(reinterpret_cast<void*>(result));
    return answer;
}

// Calls an entry with the bytes as a NUL-terminated string in a block of exactly that size.
std::optional<std::string> CallText(ModuleTable& table, std::string_view entryName, std::string_view bytes) {
    // make_unique zeroes the array, so the extra byte is the NUL. With no spare room behind it, an
    // entry that reads on past the NUL leaves the block.
    const auto text = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(text.get(), bytes.data(), bytes.size());
    const ModuleTable::Handle library = table.Load(kLinkCodeLibraryName);
    const ModuleEntry* entry = table.GetEntry(library, entryName);
    EXPECT_NE(entry, nullptr);
    const ModuleWord argument = reinterpret_cast<ModuleWord>(text.get());
    const ModuleWord result = entry == nullptr ? 0 : entry->Call({&argument, 1}).value_or(0);
    EXPECT_TRUE(table.Free(library));
    if (result == 0) return std::nullopt;
    std::string answer(reinterpret_cast<const char*>(result));
    std::free(reinterpret_cast<void*>(result));
    return answer;
}

TEST(LinkCodeLibraryTest, TextsTakeThreeByteCodesThatGiveThemBack) {
    ModuleTable table;
    ASSERT_TRUE(EnsureLinkCodeLibraryRegistered(table));
    // 255 bytes is the longest text that still leaves a NUL in the field. The second text has no
    // ASCII byte at all.
    const std::string texts[] = {"http://a.example/", "\x8e\x91\x97\xbf", "x", std::string(255, 'q')};
    for (const std::string& text : texts) {
        const std::optional<std::string> code = Call(table, kLinkTextToCodeEntry, text);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->size(), kLinkCodeLength);
        EXPECT_EQ(Call(table, kLinkTextToCodeEntry, text), code);  // the same code again
        EXPECT_EQ(Call(table, kLinkCodeToTextEntry, *code), text);
    }
    // Two refusals would compare equal, so this also shows that both texts got a code.
    EXPECT_NE(Call(table, kLinkTextToCodeEntry, "a"), Call(table, kLinkTextToCodeEntry, "b"));
}

TEST(LinkCodeLibraryTest, RefusesEmptyUnterminatedAndUnknownInput) {
    ModuleTable table;
    ASSERT_TRUE(EnsureLinkCodeLibraryRegistered(table));
    EXPECT_EQ(Call(table, kLinkTextToCodeEntry, ""), std::nullopt);
    EXPECT_EQ(Call(table, kLinkTextToCodeEntry, std::string(kLinkCodeBufferSize, 'a')), std::nullopt);
    EXPECT_EQ(Call(table, kLinkCodeToTextEntry, "!!!"), std::nullopt);
    EXPECT_EQ(Call(table, kLinkCodeToTextEntry, "a"), std::nullopt);
}

TEST(LinkCodeLibraryTest, TheStringEntriesGiveTheTextOfOneCodeAndOfARunOfCodes) {
    ModuleTable table;
    ASSERT_TRUE(EnsureLinkCodeLibraryRegistered(table));
    const std::optional<std::string> first = Call(table, kLinkTextToCodeEntry, "first/");
    const std::optional<std::string> second = Call(table, kLinkTextToCodeEntry, "second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(CallText(table, kLinkStringCodeToTextEntry, *first), "first/");
    // The single-code entry reads the leading three bytes and ignores what follows.
    EXPECT_EQ(CallText(table, kLinkStringCodeToTextEntry, *second + "tail"), "second");
    // Nine bytes are read as three codes, and their texts are joined in order with no separator;
    // the slash belongs to "first/".
    EXPECT_EQ(CallText(table, kLinkCodesToTextEntry, *second + *first + *second), "secondfirst/second");
    struct Case {
        std::string_view entry;
        std::string text;
    };
    // A valid code at the front does not save a run: one leftover byte or one unknown code refuses
    // the whole of it, with no partial text.
    const Case refused[] = {
        {kLinkStringCodeToTextEntry, ""},       {kLinkStringCodeToTextEntry, first->substr(0, 2)},
        {kLinkStringCodeToTextEntry, "!!!"},    {kLinkCodesToTextEntry, ""},
        {kLinkCodesToTextEntry, *first + "a"},  {kLinkCodesToTextEntry, *first + "!!!"},
    };
    for (const Case& c : refused) EXPECT_EQ(CallText(table, c.entry, c.text), std::nullopt) << c.entry << " " << c.text;
}

}  // namespace
}  // namespace plat
