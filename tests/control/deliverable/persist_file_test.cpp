// The assembled control's file object: what it says of its document's changes after a save, a
// load and an edit, and a load of a file it cannot read answered as a failure.

#include <fstream>
#include <string>

#include "platform/com/ole_interfaces.h"
#include "platform/util/utf16_string.h"
#include "tests/control/deliverable/hosted_control_fixture.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

class PersistFileTest : public HostedControlTest {
protected:
    plat::IPersistFile& File() { return *static_cast<plat::IPersistFile*>(control_.GetInterface(plat::IID_IPersistFile)); }
};

TEST_F(PersistFileTest, DirtyAfterAnEditNotAfterALoad) {
    Open(u"OLE");
    test_support::TempFolder folder("persist-file");
    const std::u16string path = plat::Utf8ToUtf16((folder.Path() / "typed.qkd").string());
    EXPECT_EQ(File().IsDirty(), plat::S_OK);
    ASSERT_EQ(File().Save(path.c_str(), true), plat::S_OK);
    ASSERT_EQ(File().Load(path.c_str(), 0), plat::S_OK);
    EXPECT_EQ(File().IsDirty(), plat::S_FALSE);
    control_.SetModifiedFlag(true);  // what an edit marks
    EXPECT_EQ(File().IsDirty(), plat::S_OK);

    // Bytes that are no document: the load fails, and says so.
    const std::string garbage = (folder.Path() / "garbage.qkd").string();
    std::ofstream(garbage) << "not a compound file";
    EXPECT_TRUE(plat::Failed(File().Load(plat::Utf8ToUtf16(garbage).c_str(), 0)));
}

}  // namespace
}  // namespace vlk
