// The file-find tool's dialogs when the host opened the tool's project itself: the project is
// used as it is and the dialog made in the host's dialogs with the tool's project name.
#include <gtest/gtest.h>

#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

TEST(FileFindDialogsTest, AnOpenFindProjectIsUsedAsItIs) {
    const khost::HostObjects objects;
    const auto projects = GetGlobalObject(u"Projects");
    ASSERT_TRUE(projects);
    CMacroValue project;
    ASSERT_TRUE(CallMethodByName(*projects, u"Add", &project, CMacroArgSpec().SetWide(u"VLFFIND")));
    const int32_t projectCount = ReadLongMember(*projects, u"Count");

    CMacroValue second;
    CallProcedure(u"QFINDOPENDIALOG2", &second, CMacroArgSpec().SetWide(u"QFindMain"));
    CMacroValue third;
    CallProcedure(u"QFINDOPENDIALOG3", &third, CMacroArgSpec().SetWide(u"QFindResult"), CMacroArgSpec().SetLong(1));
    for (const auto& [dialog, name] : {std::pair{&second, u"QFindMain"}, std::pair{&third, u"QFindResult"}}) {
        const auto object = ObjectOf(*dialog);
        ASSERT_TRUE(object) << std::u16string(name).size();
        EXPECT_EQ(ReadTextMember(*object, u"Name"), name);
    }
    EXPECT_EQ(ReadLongMember(*projects, u"Count"), projectCount);
}

}  // namespace
}  // namespace klib::test
