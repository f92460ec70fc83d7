// The items' CopyTo: where the copy goes (its page, its place, the box that takes its anchor) and
// the errors when it cannot go anywhere, with the copy itself left to a recording edit site.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/frameobjects/frame_item_edit_site.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace copy_to_test {
namespace {

constexpr uint32_t kMethod = 1;
// The two errors tell how far a copy got: the first is set when no page or place can be worked out
// and the edit site is not asked, the second when the target is good but no copy comes back.
constexpr int32_t kNoCopyTarget = 0x010113BD;
constexpr int32_t kCopyFailed = 0x0101000A;

// Records the copies asked for and answers with a frame of the table (or -1).
class RecordingEditSite final : public IFrameItemEditSite {
public:
    struct Copy {
        int32_t frame;
        CALayoutKey box;
        int32_t page;
        int32_t left;
        int32_t top;
    };
    bool DeleteFrame(int32_t) override { return false; }
    bool CutFrame(int32_t) override { return false; }
    bool CopyFrame(int32_t) override { return false; }
    plat::ComPtr<plat::IDataObject> GetLeafContent(int32_t) override { return nullptr; }
    // The request is recorded before the answer is given, so a refused copy still shows up in
    // copies.
    int32_t CopyFrameTo(int32_t frame, const CALayoutKey& box, int32_t page, int32_t left, int32_t top) override {
        copies.push_back({frame, box, page, left, top});
        return answer;
    }
    std::vector<Copy> copies;
    // Index of the frame passed off as the copy. The default of -1 means that no copy was made,
    // which a test gets unless it sets this first.
    int32_t answer = -1;
};

class FrameCopyToTest : public testing::FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        // The base SetUp has to run first, since it fetches the controller used here.
        controller->SetItemEditSite(&site);
    }
    // The controller holds a plain pointer to site, and site is destroyed before the base
    // fixture's document, so the pointer is taken back here.
    void TearDown() override { controller->SetItemEditSite(nullptr); }

    // CopyTo on the frame's item: the FrameID of the item it answers, or -1 when it is empty.
    int32_t CopyTo(int32_t frame, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        const plat::ComPtr<kelto::CDispatchPart> item = controller->GetFrameItem(frame);
        EXPECT_NE(item.Get(), nullptr);
        if (item.Get() == nullptr) return -1;
        const auto args = test::MakeFrame(arguments);
        kelto::CMacroValue result;
        item->InvokeByDispid(item->GetDispidOfName(u"CopyTo"), u"CopyTo", kMethod, *args, result);
        // An empty answer becomes -1, which no registered frame has as its index, so callers can
        // compare one number for both outcomes.
        if (result.GetType() != kelto::macro_type::kObject || result.GetObject() == nullptr) return -1;
        const plat::ComPtr<kelto::CDispatchPart> copy =
            kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
        kelto::CMacroValue id;
        const auto none = test::MakeFrame({});
        // The flag 2 asks for a property read, in contrast to kMethod used for CopyTo above.
        copy->InvokeByDispid(copy->GetDispidOfName(u"FrameID"), u"FrameID", 2, *none, id);
        return id.ToLong();
    }
    // Expected boxes come from the layout's own hit test, so the tests hold no fixed keys. A miss
    // fails the test and gives an empty key instead of reading through null.
    CALayoutKey BoxUnder(int32_t page, int32_t x, int32_t y) const {
        const CALayoutObject* box = document.manager->HitTestPage(page, x, y);
        EXPECT_NE(box, nullptr);
        return box != nullptr ? box->GetKey() : CALayoutKey{};
    }

    RecordingEditSite site;
};

TEST_F(FrameCopyToTest, APageFrameIsCopiedIntoTheBoxUnderThePointOfItsPageOrTheOneNamed) {
    // A layout box and a merge field, both page-anchored: the box under the point takes the copy.
    const int32_t box = PlacedFrame(true);
    const int32_t field = frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    frames->SetType(field, 2);
    frames->SetSize(field, 1000, 1000);
    ASSERT_EQ(document.manager->PlaceTextFrame(field, nullptr, 0, 0, 0, 0, 0), 1);
    for (const int32_t frame : {box, field}) {
        site.copies.clear();
        // A real frame is registered to play the copy, because CopyTo reads FrameID from the item
        // that comes back and the number must lead to one.
        const int32_t made = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
        site.answer = made;
        // The page argument counts from one, so 1 reaches the site as page 0. Distances are
        // multiplied by 100: 20 becomes 2000, and 30.555 becomes 3055.5, which is cut to 3055.
        EXPECT_EQ(CopyTo(frame, {test::Long(1), test::Double(20), test::Double(30.555)}), made);
        EXPECT_EQ(CopyTo(frame, {test::Long(0), test::Double(40), test::Double(50)}), made) << "Page 0: its own page";
        // Stops the test here if a copy is missing, as the lines below index both entries.
        ASSERT_EQ(site.copies.size(), 2u);
        const RecordingEditSite::Copy& first = site.copies[0];
        EXPECT_EQ(first.frame, frame);
        EXPECT_EQ(first.page, 0);
        EXPECT_EQ(first.left, 2000);
        EXPECT_EQ(first.top, 3055) << "hundredths truncated";
        EXPECT_EQ(first.box, BoxUnder(0, 2000, 3055));
        EXPECT_EQ(site.copies[1].page, 0);
        EXPECT_EQ(site.copies[1].box, BoxUnder(0, 4000, 5000));
        EXPECT_EQ(document.control.GetLastError(), 0);
    }
}

TEST_F(FrameCopyToTest, NoPageNoPlaceOrNoCopyGivesAnEmptyResultAndTheError) {
    const int32_t box = PlacedFrame(true);
    const int32_t unplaced = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
    struct Case {
        int32_t frame;
        int32_t page;
        double left;
        int32_t error;
        bool asked;  // whether the copy reaches the edit site
    };
    // Pages 99, -5 and INT32_MIN name no page, and INT32_MIN also has no 32-bit number below it
    // for a count from one to step down to. The unplaced frame fails although page 1 exists. A
    // left of 1e12 would be 1e14 hundredths, far outside int32_t. The last case has a good target
    // and fails because site.answer is still -1.
    for (const Case& c : {Case{box, 99, 20, kNoCopyTarget, false}, Case{box, -5, 20, kNoCopyTarget, false},
                          Case{box, INT32_MIN, 20, kNoCopyTarget, false},
                          Case{unplaced, 1, 20, kNoCopyTarget, false}, Case{box, 1, 1e12, kNoCopyTarget, false},
                          Case{box, 1, 20, kCopyFailed, true}}) {
        site.copies.clear();
        // Cleared for each case, since several expect the same error and a leftover one would pass
        // for a new one.
        document.control.SetLastError(0);
        EXPECT_EQ(CopyTo(c.frame, {test::Long(c.page), test::Double(c.left), test::Double(30)}), -1);
        EXPECT_EQ(document.control.GetLastError(), c.error) << c.page << " " << c.left;
        EXPECT_EQ(site.copies.size(), c.asked ? 1u : 0u);
    }
    // Without an edit site the copy cannot be made.
    controller->SetItemEditSite(nullptr);
    // The same arguments as the last case above, so the missing site alone accounts for the
    // failure.
    EXPECT_EQ(CopyTo(box, {test::Long(1), test::Double(20), test::Double(30)}), -1);
    EXPECT_EQ(document.control.GetLastError(), kCopyFailed);
}

TEST_F(FrameCopyToTest, ADeletedFrameIsNotLaidOut) {
    const int32_t box = PlacedFrame(true);
    // The item is fetched before the deletion and kept by the ComPtr. The CopyTo helper cannot
    // serve here, because it looks the item up by frame index on each call.
    const plat::ComPtr<kelto::CDispatchPart> item = controller->GetFrameItem(box);
    ASSERT_NE(item.Get(), nullptr);
    ASSERT_EQ(controller->DeleteFrame(box), 1);
    const auto args = test::MakeFrame({test::Long(1), test::Double(20), test::Double(30)});
    kelto::CMacroValue result;
    item->InvokeByDispid(item->GetDispidOfName(u"CopyTo"), u"CopyTo", kMethod, *args, result);
    EXPECT_NE(result.GetType(), kelto::macro_type::kObject);
    EXPECT_EQ(document.control.GetLastError(), kNoCopyTarget);
    // The page and place are ones that work for a live frame, so the refusal comes from the
    // deletion, and it comes before the edit site is asked.
    EXPECT_TRUE(site.copies.empty());
}

}  // namespace
}  // namespace copy_to_test
}  // namespace vlk
