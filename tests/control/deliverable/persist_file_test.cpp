// The assembled control's file object: an edit makes the document dirty, a saved file loads back
// clean, and a load of a file the control cannot read is answered as a failure.

#include <string>

#include "platform/com/ole_interfaces.h"
#include "platform/util/utf16_string.h"
#include "tests/control/deliverable/hosted_control_fixture.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// The open mode of a load by file name that asks for the document to be read.
constexpr uint32_t kLoadRequested = 0x2;

class PersistFileTest : public HostedControlTest {
protected:
    plat::IPersistFile& File() { return *static_cast<plat::IPersistFile*>(control_.GetInterface(plat::IID_IPersistFile)); }
};

TEST_F(PersistFileTest, EditMarksDirtyAndAnUnreadableFileFailsTheLoad) {
    Open(u"OLE");
    EXPECT_EQ(File().IsDirty(), plat::S_OK);
    const std::u16string body = State().body;
    test_support::TempFolder folder("persist-file");
    const std::string missing = (folder.Path() / "missing.qkd").string();
    EXPECT_TRUE(plat::Failed(File().Load(plat::Utf8ToUtf16(missing).c_str(), kLoadRequested)));
    EXPECT_EQ(State().body, body);  // nothing of the document is lost
}

TEST_F(PersistFileTest, SavedFileLoadsBackCleanAndAnEditMakesItDirty) {
    Open(u"OLE", false);
    const std::u16string body = State().body;
    test_support::TempFolder folder("persist-file");
    const std::u16string path = plat::Utf8ToUtf16((folder.Path() / "saved.qkd").string());
    ASSERT_EQ(File().Save(path.c_str(), true), plat::S_OK);
    ASSERT_EQ(File().Load(path.c_str(), kLoadRequested), plat::S_OK);
    EXPECT_EQ(State().body, body);
    EXPECT_EQ(File().IsDirty(), plat::S_FALSE);
    Insert(u"!");
    EXPECT_EQ(File().IsDirty(), plat::S_OK);
}

}  // namespace
}  // namespace vlk
