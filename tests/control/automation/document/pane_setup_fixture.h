#pragma once
// The setup objects of a control's first tile (draft, image and print setups, the grid through
// the image setup), made over a real control window, and their members called by name as a
// host calls them. A panes collection stands in for the pane that owns the setups.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "common/macro_value.h"
#include "control/automation/document/draft_setup.h"
#include "control/automation/document/image_setup.h"
#include "control/automation/document/vireon_panes.h"
#include "control/view/panes/vire_view_packet.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/support/pane_fixture.h"

namespace automation_test {

// A member's name for a failure message.
inline std::string NameOf(const char16_t* name) {
    std::string narrow;
    for (; *name != 0; ++name) narrow += static_cast<char>(*name);
    return narrow;
}

class PaneSetupTest : public vlk::testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        pane = kelto::AdoptDispatch(new vlk::CVireonPanes(Control()));
        auto* draft = new vlk::CDraftSetup(Control(), pane.Get(), &FirstTile());
        draftSetup = draft;
        draftRef = kelto::AdoptDispatch(draft);
        auto* image = new vlk::CImageSetup(Control(), pane.Get(), &FirstTile(), vlk::kTargetImage);
        imageSetup = image;
        imageRef = kelto::AdoptDispatch(image);
        printRef = kelto::AdoptDispatch(new vlk::CImageSetup(Control(), pane.Get(), &FirstTile(), vlk::kTargetPrint));
    }
    void TearDown() override {
        holder.Clear();
        printRef.Reset();
        imageRef.Reset();
        draftRef.Reset();
        pane.Reset();
        PaneFixture::TearDown();
    }

    kelto::CDispatchPart& Draft() { return *draftRef; }
    kelto::CDispatchPart& Image() { return *imageRef; }
    kelto::CDispatchPart& Print() { return *printRef; }
    // The image setup's grid (the answer's reference kept by `gridHolder`).
    kelto::CDispatchPart& Grid(kelto::CDispatchPart& setup) {
        kelto::CDispatchPart* grid = CallMember(setup, u"Grid", kPropertyGet, {}, gridHolder).object;
        EXPECT_NE(grid, nullptr);
        return *grid;
    }

    MemberAnswer Get(kelto::CDispatchPart& object, const char16_t* name,
                     std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(object, name, kPropertyGet, arguments, holder);
    }
    void Put(kelto::CDispatchPart& object, const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        kelto::CMacroValue ignored;
        static_cast<void>(CallMember(object, name, kPropertyPut, arguments, ignored));
    }

    // The first tile's view settings.
    const vlk::CViewSettings& Tile() { return *FirstTile().GetViewPacket()->GetViewSettings(); }

    plat::ComPtr<kelto::CDispatchPart> pane;
    vlk::CDraftSetup* draftSetup = nullptr;
    vlk::CImageSetup* imageSetup = nullptr;
    plat::ComPtr<kelto::CDispatchPart> draftRef, imageRef, printRef;
    kelto::CMacroValue holder, gridHolder;
};

}  // namespace automation_test
