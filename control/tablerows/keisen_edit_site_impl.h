#pragma once
// The ruled-line manager's site over the editing engine and the page layout of one control:
// line cursors on the control's edit root, layout keys of caret places, the boxes of lines and
// the re-layout of their pages, and the laid-out lines that a rectangle copy asks for. The edit
// root is looked up on every call, so the site outlives it safely: without an edit root no
// cursor is made and no key is found.

#include <cstdint>
#include <memory>

#include "control/keisen/keisen_edit_site.h"
#include "control/tablerows/keisen_area_lines_impl.h"

namespace vlk {

class CEditPublic;
class CVireonControl;

// The control's edit root; null when it has none (yet or any more).
CEditPublic* KeisenEditRootOf(const CVireonControl& control);

class CKeisenEditSiteImpl final : public IKeisenEditSite {
public:
    explicit CKeisenEditSiteImpl(CVireonControl& control);

    std::unique_ptr<IKeisenParaCursor> MakeCursor() override;
    [[nodiscard]] bool GetLayoutKey(const KeisenTextPos& pos, KeisenLayoutKey& key, int32_t& page) override;
    // Remembers the page that shows the line; the cursor must be one this site made.
    [[nodiscard]] bool FindLayoutObject(IKeisenParaCursor& cursor, int32_t para) override;
    // Lays the remembered page out again, and the pages after it as far as they change.
    [[nodiscard]] bool Relayout() override;
    IKeisenAreaLines* GetAreaLines() override { return &areaLines_; }
    // An object comes off or onto the screen: every view repaints the paper of the page last
    // found, whose layout holds the object's rows.
    void EraseObject(int32_t /*index*/) override { RepaintFoundPaper(); }
    void DrawObject(int32_t /*index*/) override { RepaintFoundPaper(); }

private:
    void RepaintFoundPaper();

    CVireonControl& control_;
    CKeisenAreaLinesImpl areaLines_;
    int32_t foundPage_ = -1;
};

}  // namespace vlk
