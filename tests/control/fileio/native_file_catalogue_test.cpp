#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "control/fileio/native_file_catalogue.h"

namespace vlk {
namespace {

TEST(NativeFileCatalogueTest, TheCarryOverKeepsForeignNamesAndNamesNoTableReadsYet) {
    struct Case {
        std::u16string_view name;
        bool carried;
    };
    const Case cases[] = {
        {u"Extra", true},
        {u"PasteProperty", true},  // a transfer document's: not an own name
        {u"NamedRange", true},     // an own name that no table reads yet
        {u"DocumentMacro", true},  // kept until its owner reads it
        {u"VisualList", true},
        {u"Toolbox", false},  // the document's own parts, written by the engine
        {u"EmbedItems", false},
        {u"Frame", false},
        {u"HtmlAdditionalData", false},
        {u"MergeDataName", false},
        {u"Redozo-Sidenote", false},
        {u"DocumentText", false},
        {u"documenttext", false},  // names compare as the storage compares them
        {u"Font", false},
        {u"MarkTag", false},
        {u"HyperLink", false},  // reserved: never written, never carried
        {u"MergeFieldItemName", false},
        {u"LineMark", false},  // a pagination that later edits make stale
        {u"\u0003DocumentText", false},
        {u"\u0003Extra", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCarriedOver(c.name), c.carried) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(NativeFileCatalogueTest, NamesAreUniqueAndDescriptorsAreFoundByTheirExactName) {
    std::set<std::string_view> own;
    for (const NativeElement& element : kOwnElements) EXPECT_TRUE(own.insert(element.name).second) << element.name;
    std::set<std::string_view> described;
    for (const StreamDescriptor& descriptor : kStreamDescriptors) {
        EXPECT_TRUE(described.insert(descriptor.name).second) << descriptor.name;
        EXPECT_EQ(descriptor.versions[0], 1);
        EXPECT_EQ(descriptor.versions[1], 1);
        EXPECT_EQ(FindStreamDescriptor(descriptor.name), &descriptor);
    }
    EXPECT_EQ(FindStreamDescriptor("documenttext"), nullptr);
    EXPECT_EQ(FindStreamDescriptor("Extra"), nullptr);
}

}  // namespace
}  // namespace vlk
