/*
 * Checks how a control builds, replaces and tears down its engine, with a probe model in place of
 * a real one. The probe's static fields steer the next build and record what it saw, so they are
 * shared between tests. CreateEngine takes the site and a factory, and its outcome is read from
 * the control's getters and the probe's live count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"
#include "tests/control/core/shell/fake_undo_control_site.h"
#include "tests/control/core/shell/probe_document_model.h"

namespace vlk {
namespace {

using test::ProbeModel;

class VireonControlTest : public ::testing::Test {
protected:
    // Statics outlive a test, so a result of 7 or a forced shortage would otherwise carry over
    // into the next one. The live count is not reset.
    VireonControlTest() {
        ProbeModel::result = 1;
        ProbeModel::outOfMemory = false;
    }

    // Declared before the control, so it is destroyed after it.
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
    // Still 1 and not 2: the first model was destroyed on the way.
    EXPECT_EQ(ProbeModel::live, 1);
    control.DestroyEngine();
    EXPECT_EQ(ProbeModel::live, 0);
    EXPECT_EQ(control.GetDocumentModel(), nullptr);
    EXPECT_EQ(control.GetUndoJournal(), nullptr);
}

TEST_F(VireonControlTest, AMemoryShortageLeavesNothingBuilt) {
    ProbeModel::outOfMemory = true;
    // raises before a result comes back
    EXPECT_THROW(static_cast<void>(control.CreateEngine(site, &ProbeModel::Make)), plat::CMemoryException);
    EXPECT_EQ(ProbeModel::live, 0);
    EXPECT_EQ(control.GetDocumentModel(), nullptr);
    EXPECT_EQ(control.GetUndoJournal(), nullptr);
}

}  // namespace
}  // namespace vlk
