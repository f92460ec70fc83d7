/*
 * Checks the conversion between a registry tree and its JSON text in both directions. A sample
 * tree is written, read back and compared as text and value by value; hand-written JSON then pins
 * down what the reader refuses, skips and reports. RegistryTreeFromJson answers in two ways here:
 * no result when the text is not a JSON object, and a tree without the bad entries when only
 * something inside it is wrong. Its optional second argument tells whether such a tree lost
 * anything.
 */
#include "platform/registry/registry_json.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"

namespace registry_json_test {

using plat::RegistryRoot;
using plat::RegistryValue;

// Holds each value type the tests use, an empty value name, an empty string and a value set
// directly on a root. "Zeta" goes in before "Alpha", so a writer or reader that sorted values
// would change the order and be noticed.
plat::RegistryTree SampleTree() {
    plat::RegistryTree tree;
    // Indexing the map creates the entry with an empty pointer, so the node has to be made before
    // the first SetValue goes through it.
    auto& software = tree.Root(RegistryRoot::LocalMachine).subkeys[u"SOFTWARE"];
    software = std::make_unique<plat::RegistryKeyNode>();
    software->SetValue(u"Zeta", RegistryValue::String(u"\u65e5\u672c\U0001F600"));
    // The largest 32-bit number: it would come back as -1 or be refused if either direction went
    // through a signed 32-bit integer.
    software->SetValue(u"Alpha", RegistryValue::Dword(0xFFFFFFFF));
    software->SetValue(u"", RegistryValue::Binary({0x00, 0x7F, 0xFF}));
    software->SetValue(u"Path", RegistryValue::ExpandString(u"%WINDIR%\\a"));
    tree.Root(RegistryRoot::CurrentUser).SetValue(u"Top", RegistryValue::String(u""));
    return tree;
}

TEST(RegistryJson, RoundTripKeepsKeysValuesTypesAndValueOrder) {
    const std::string text = plat::RegistryTreeToJson(SampleTree());
    ASSERT_EQ(text.find('\n'), std::string::npos);  // compact
    const plat::RegistryTree back = plat::RegistryTreeFromJson(text).value();
    // Equal texts alone prove little, because something lost in the first write would be missing
    // from both. The checks that follow therefore compare the tree with the original values.
    EXPECT_EQ(plat::RegistryTreeToJson(back), text);

    // The key was written as "SOFTWARE", so finding it in lower case shows that the rebuilt map
    // still ignores case.
    const auto& software = *back.Root(RegistryRoot::LocalMachine).subkeys.at(u"software");
    ASSERT_EQ(software.values.size(), 4u);
    EXPECT_EQ(software.values[0].first, u"Zeta");
    EXPECT_EQ(software.values[0].second, RegistryValue::String(u"\u65e5\u672c\U0001F600"));
    EXPECT_EQ(software.values[1].second, RegistryValue::Dword(0xFFFFFFFF));
    EXPECT_EQ(software.values[2].second, RegistryValue::Binary({0x00, 0x7F, 0xFF}));
    EXPECT_EQ(software.values[3].second, RegistryValue::ExpandString(u"%WINDIR%\\a"));
    EXPECT_EQ(software.values[3].second.Type(), plat::RegistryValueType::ExpandString);
    EXPECT_EQ(software.values[3].second.AsString(), nullptr) << "an expandable string is no plain string";
}

TEST(RegistryJson, TextThatIsNotAJsonObjectIsRefused) {
    // In turn: nothing at all, an unclosed object, two valid JSON texts whose top level is no
    // object, an object cut off in the middle, and bytes that are not UTF-8.
    for (const char* text : {"", "{", "[1,2]", "\"text\"", "{\"HKEY_LOCAL_MACHINE\": {\"values\": [", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(plat::RegistryTreeFromJson(text).has_value());
    }
}

TEST(RegistryJson, EntriesOfTheWrongShapeAreSkippedAndTheRestKept) {
    const std::string text = R"({
      "HKEY_LOCAL_MACHINE": {
        "values": [
          {"name": "good", "type": "dword", "data": 5},
          {"name": "negative", "type": "dword", "data": -1},
          {"name": "huge", "type": "dword", "data": 4294967296},
          {"name": "fraction", "type": "dword", "data": 1.5},
          {"name": "oddhex", "type": "binary", "data": "abc"},
          {"name": "badhex", "type": "binary", "data": "zz"},
          {"name": "wrongtype", "type": "string", "data": 3},
          {"name": "unknown", "type": "multi", "data": "x"},
          {"type": "string", "data": "no name"},
          {"name": 7, "type": "string", "data": "name not text"},
          "not an object",
          {"name": "GOOD", "type": "dword", "data": 6}
        ],
        "keys": {
          "kept": {"keys": {"child": {}}},
          "KEPT": {"values": [{"name": "x", "type": "dword", "data": 1}]},
          "not an object": 3,
          "a\\b": {},
          "": {}
        }
      },
      "HKEY_CURRENT_USER": [1, 2],
      "HKEY_UNKNOWN": {"values": [{"name": "x", "type": "dword", "data": 1}]}
    })";
    const plat::RegistryTree tree = plat::RegistryTreeFromJson(text).value();
    const auto& machine = tree.Root(RegistryRoot::LocalMachine);
    // Only "good" is left. -1 and 4294967296 lie just outside the 32-bit range of 0 to 4294967295,
    // and "GOOD" is the same name in another case, so the first value, 5, stays instead of 6.
    ASSERT_EQ(machine.values.size(), 1u);
    EXPECT_EQ(machine.values[0].second, RegistryValue::Dword(5));
    // "kept" and "KEPT" count as one key. The others go because one is a number, one has a
    // backslash in its name, which separates path parts, and one has an empty name.
    ASSERT_EQ(machine.subkeys.size(), 1u);
    const auto& kept = *machine.subkeys.begin()->second;
    // "kept" brings one subkey and "KEPT" one value, so merging the two would give a sum of 2.
    EXPECT_EQ(kept.subkeys.size() + kept.values.size(), 1u);  // one of "kept" and "KEPT" wins whole
    EXPECT_TRUE(tree.Root(RegistryRoot::CurrentUser).subkeys.empty());
}

// The reader says whether it skipped anything, so that a store can keep the file before a
// write would drop it; what the writer writes reads back whole.
TEST(RegistryJson, SkippedEntriesAreReported) {
    const struct {
        const char* text;
        bool dropped;
    } cases[] = {
        {R"({})", false},
        {R"({"HKEY_CURRENT_USER": {"keys": {"k": {}}, "values": [{"name": "v", "type": "dword", "data": 1}]}})", false},
        {R"({"HKEY_CURRENT_USER": {"values": [{"name": "v", "type": "qword", "data": 1}]}})", true},
        {R"({"HKEY_CURRENT_USER": {"values": [{"name": "v", "type": "dword", "data": 1, "note": 1}]}})", true},
        {R"({"HKEY_CURRENT_USER": {"values": [{"name": "v", "type": "dword", "data": 1},
                                              {"name": "V", "type": "dword", "data": 2}]}})", true},
        {R"({"HKEY_CURRENT_USER": {"values": ["text"]}})", true},
        {R"({"HKEY_CURRENT_USER": {"values": {}}})", true},
        {R"({"HKEY_CURRENT_USER": {"keys": []}})", true},
        {R"({"HKEY_CURRENT_USER": {"keys": {"k": 1}}})", true},
        {R"({"HKEY_CURRENT_USER": {"keys": {"k": {}, "K": {}}}})", true},
        {R"({"HKEY_CURRENT_USER": {"comment": "x"}})", true},
        {R"({"HKEY_CURRENT_USER": 5})", true},
        {R"({"HKEY_OTHER": {}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected answer, so a reader that leaves the flag
        // untouched fails in both kinds of case.
        bool dropped = !c.dropped;
        ASSERT_TRUE(plat::RegistryTreeFromJson(c.text, &dropped).has_value());
        EXPECT_EQ(dropped, c.dropped);
    }
    bool dropped = true;
    ASSERT_TRUE(plat::RegistryTreeFromJson(plat::RegistryTreeToJson(SampleTree()), &dropped).has_value());
    EXPECT_FALSE(dropped);
}

TEST(RegistryJson, NestingStopsAtTheRegistryDepth) {
    std::string text = R"({"HKEY_CURRENT_USER": )";
    const size_t levels = plat::kMaxRegistryDepth + 20;
    // Each round opens two objects, the key and its "keys" member, which is why the closing loop
    // adds two braces per level.
    for (size_t i = 0; i < levels; ++i) text += R"({"keys": {"k": )";
    text += "{}";
    for (size_t i = 0; i < levels; ++i) text += "}}";
    text += "}";

    // Nesting that is too deep still gives a tree: the levels beyond the limit are left out and
    // the text is not refused.
    const plat::RegistryTree tree = plat::RegistryTreeFromJson(text).value();
    size_t depth = 0;
    // Follows the only subkey of each node down to the leaf. The root is not counted, so the limit
    // applies to the keys below it.
    for (const plat::RegistryKeyNode* node = &tree.Root(RegistryRoot::CurrentUser); !node->subkeys.empty();
         node = node->subkeys.begin()->second.get()) {
        ++depth;
    }
    EXPECT_EQ(depth, plat::kMaxRegistryDepth);
}

}  // namespace registry_json_test
