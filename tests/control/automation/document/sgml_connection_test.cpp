// The document's connection to the SGML library by the document's SGML member, as a host reads
// it: without the library the read is Empty and keeps nothing; with the (stand-in) library the
// library is made once and holds the document's callback; the SGML mode then decides the
// control's SGML status flags, and the document's end lets the library go.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/com/sgml_library.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::sgml_connection_test {
namespace {

constexpr uint32_t kGet = 2;
constexpr int32_t kFlags[] = {59, 63, 69, 70};

class SgmlConnectionTest : public ::testing::Test {
protected:
    void TearDown() override { static_cast<void>(plat::UnregisterSgmlLibraryStandIn()); }

    // Reads SGML by name: whether it was Empty.
    bool ReadSgml() {
        kelto::CMacroValue result;
        kelto::CDispatchPart& part = document_->document->DispatchPart();
        const auto frame = test::MakeFrame({});
        part.InvokeByDispid(part.GetDispidOfName(u"SGML"), u"SGML", kGet, *frame, result);
        return kelto::IsEmptyValue(result);
    }
    std::vector<int32_t> SetFlags() {
        std::vector<int32_t> set;
        for (const int32_t flag : kFlags) {
            if (document_->control.TestStatusFlag(flag)) set.push_back(flag);
        }
        return set;
    }

    std::unique_ptr<automation_test::HostedDocument> document_ = std::make_unique<automation_test::HostedDocument>();
};

TEST_F(SgmlConnectionTest, WithoutTheLibraryTheReadIsEmptyAndKeepsNothing) {
    for (int read = 0; read < 2; ++read) EXPECT_TRUE(ReadSgml()) << read;
    EXPECT_EQ(plat::CountSgmlLibraryStandIns(), 0u);
    // No SGML object: the mode is kept, the flags stay as they are.
    document_->control.SetStatusFlag(59);
    document_->document->SetSgmlMode(0);
    EXPECT_EQ(SetFlags(), (std::vector<int32_t>{59}));
}

TEST_F(SgmlConnectionTest, TheLibraryIsMadeOnceAndHoldsTheCallbackUntilTheDocumentGoes) {
    ASSERT_EQ(plat::RegisterSgmlLibraryStandIn(), plat::S_OK);
    EXPECT_FALSE(ReadSgml()) << "connected: the library's own object";
    EXPECT_FALSE(ReadSgml());
    EXPECT_EQ(plat::CountSgmlLibraryStandIns(), 1u);
    EXPECT_EQ(plat::CountSgmlLibraryCallbacks(), 1u);
    document_.reset();
    EXPECT_EQ(plat::CountSgmlLibraryStandIns(), 0u);
    EXPECT_EQ(plat::CountSgmlLibraryCallbacks(), 0u);
}

// Exactly one of 63, 69 and 70 follows the mode, and 59 is always cleared.
TEST_F(SgmlConnectionTest, TheModeSetsOneOfTheModeFlagsAndClears59) {
    ASSERT_EQ(plat::RegisterSgmlLibraryStandIn(), plat::S_OK);
    EXPECT_FALSE(ReadSgml());
    const struct {
        int16_t mode;
        std::vector<int32_t> flags;
    } cases[] = {{0, {69}}, {2, {63}}, {3, {70}}, {1, {69}}, {-5, {69}}};
    for (const auto& c : cases) {
        for (const int32_t flag : kFlags) document_->control.SetStatusFlag(flag);
        document_->document->SetSgmlMode(c.mode);
        EXPECT_EQ(document_->document->GetSgmlMode(), c.mode);
        EXPECT_EQ(SetFlags(), c.flags) << c.mode;
    }
}

}  // namespace
}  // namespace vlk::sgml_connection_test
