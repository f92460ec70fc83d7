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
        bool unreadOwn;  // the document's own, written back by every save
    };
    const Case cases[] = {
        {u"Extra", true, false},
        {u"PasteProperty", true, false},  // a transfer document's: not an own name
        {u"AutoLayout", false, false},    // the auto-layout areas write their own
        {u"summarizer", true, true},      // an own name that no table reads yet; names compare as the storage compares them
        {u"NamedRange", false, false},    // the link tables write their own
        {u"note", false, false},
        {u"DocumentMacro", false, false}, // the macro site writes its own
        {u"VisualList", true, true},
        {u"Toolbox", false, false},  // the document's own parts, written by the engine
        {u"EmbedItems", false, false},
        {u"Frame", false, false},
        {u"HtmlAdditionalData", false, false},
        {u"MergeDataName", false, false},
        {u"Redozo-Sidenote", false, false},
        {u"DocumentText", false, false},
        {u"documenttext", false, false},
        {u"Font", false, false},
        {u"MarkTag", false, false},
        {u"AbstractRange", false, false},
        {u"HyperLink", false, false},  // reserved: never written, never carried
        {u"MergeFieldItemName", false, false},
        {u"LineMark", false, false},  // a pagination that later edits make stale
        {u"\u0003DocumentText", false, false},
        {u"\u0003Extra", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCarriedOver(c.name), c.carried) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(IsUnreadOwnName(c.name), c.unreadOwn) << std::string(c.name.begin(), c.name.end());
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
