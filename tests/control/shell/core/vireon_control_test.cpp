/*
 * Checks how the control builds and tears down its engine, an undo journal plus a document model
 * made by a factory function. A probe model notes what it sees while it is opened and counts its
 * living instances, which shows the order of building, the replacement of an earlier engine and
 * the cleanup after a failure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "control/shell/core/document_model_interface.h"
#include "control/shell/core/undo_journal.h"
#include "control/shell/core/vireon_control.h"
#include "platform/base/exceptions.h"
#include "tests/control/shell/core/fake_undo_control_site.h"

namespace vlk {
namespace {

// A model that records what the control gave it and answers a set result, or runs out of
// memory while it opens.
struct ProbeModel final : IDocumentModel {
    // The probe's state is static because the factory takes no arguments and the control owns the
    // model, so a test has no other way to reach it.
    static inline CVireonControl* openedOn = nullptr;
    static inline bool journalWhenOpened = false;
    static inline int32_t result = 1;
    static inline bool outOfMemory = false;
    static inline int live = 0;

    ProbeModel() { ++live; }
    ~ProbeModel() override { --live; }
    int32_t Open(CVireonControl* control) override {
        openedOn = control;
        journalWhenOpened = control->GetUndoJournal() != nullptr && control->GetDocumentModel() == this;
        if (outOfMemory) throw std::bad_alloc();
        return result;
    }
    static std::unique_ptr<IDocumentModel> Make() { return std::make_unique<ProbeModel>(); }
};

class VireonControlTest : public ::testing::Test {
protected:
    // Static members outlast a test, so the settings a test may change are put back before each
    // one.
    VireonControlTest() {
        ProbeModel::result = 1;
        ProbeModel::outOfMemory = false;
    }

    // Declared before the control, so that it is destroyed after the control that was given it.
    test::FakeUndoControlSite site;
    CVireonControl control;
};

TEST_F(VireonControlTest, CreateEngineBuildsTheJournalThenOpensTheModelOnTheControl) {
    ProbeModel::result = 7;
    EXPECT_EQ(control.CreateEngine(site, &ProbeModel::Make), 7);
    EXPECT_EQ(ProbeModel::openedOn, &control);
    EXPECT_TRUE(ProbeModel::journalWhenOpened);
    EXPECT_EQ(ProbeModel::live, 1);
    ASSERT_NE(control.GetUndoJournal(), nullptr);
    EXPECT_EQ(control.GetUndoJournal()->GetControl(), &control);

    // A second engine replaces the first.
    EXPECT_EQ(control.CreateEngine(site, &ProbeModel::Make), 7);
    EXPECT_EQ(ProbeModel::live, 1);
    control.DestroyEngine();
    EXPECT_EQ(ProbeModel::live, 0);
    EXPECT_EQ(control.GetDocumentModel(), nullptr);
    EXPECT_EQ(control.GetUndoJournal(), nullptr);
}

TEST_F(VireonControlTest, AMemoryShortageLeavesNothingBuilt) {
    // The model throws std::bad_alloc from Open, when journal and model are both in place already.
    // It must surface as the platform's own exception, with both of them released.
    ProbeModel::outOfMemory = true;
    // raises before a result comes back
    EXPECT_THROW(static_cast<void>(control.CreateEngine(site, &ProbeModel::Make)), plat::CMemoryException);
    EXPECT_EQ(ProbeModel::live, 0);
    EXPECT_EQ(control.GetDocumentModel(), nullptr);
    EXPECT_EQ(control.GetUndoJournal(), nullptr);
}

}  // namespace
}  // namespace vlk
