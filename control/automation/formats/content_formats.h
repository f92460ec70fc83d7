#pragma once
// The contents formats of a document's contents entries (IContentFormats) and their six items
// (IContentFormat), one per rank 1 to 6: whether the rank's lines show, where and how large
// their page number is, the gap before it, the paragraph style and the leader. The values are
// stored as given and are not saved with the document; the table of contents reads them when it
// is written.
//
// Each item keeps its collection and the collection its items; the collection's owner breaks
// that ring with ReleaseItems when it goes.

#include <cstdint>
#include <utility>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/editing/contents_entries.h"
#include "platform/com/unknown.h"

namespace vlk {

class CContentFormat final : public kelto::CAutomationObject<CContentFormat> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from content_format.members

    explicit CContentFormat(plat::ComPtr<kelto::CDispatchPart> parent) : parent_(std::move(parent)) {}

    const ContentsLevelFormat& Format() const { return format_; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisplayContent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayContent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageNumberPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPageNumberPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageNumberSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPageNumberSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RightSpace is kept in hundredths: a put truncates toward zero.
    void GetRightSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRightSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParagraphStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParagraphStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeaderKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeaderKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeaderColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeaderColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeaderPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeaderPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The stored hundredths of a RightSpace value: truncated toward zero, kept within 32 bits.
    static int32_t RightSpaceHundredths(double value);

private:
    plat::ComPtr<kelto::CDispatchPart> parent_;
    ContentsLevelFormat format_;
};

class CContentFormats final : public kelto::CAutomationObject<CContentFormats> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from content_formats.members

    // With its six items, under the contents entries object `parent`; null when memory runs out.
    static plat::ComPtr<kelto::CDispatchPart> Make(plat::ComPtr<kelto::CDispatchPart> parent, CContentFormats*& made);

    // The formats of the six ranks as they stand (the defaults once the items are released).
    ContentsLevelFormats Formats() const;
    // The item at position (from 0); null outside the list.
    kelto::CDispatchPart* GetItemAt(int32_t position) const;
    // Drops the items and the parent.
    void ReleaseItems();

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a byte, short or long from 1 to 6; anything else gives Empty.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    explicit CContentFormats(plat::ComPtr<kelto::CDispatchPart> parent) : parent_(std::move(parent)) {}

    plat::ComPtr<kelto::CDispatchPart> parent_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> items_;
    std::vector<CContentFormat*> formats_;
};

// The 1-based position an Item index names: a byte, short or long value; 0 for any other value.
int32_t CollectionItemIndex(kelto::CMacroArgs& args);
// The runtime's application object into the result (nothing when there is none).
void StoreApplicationObject(kelto::CMacroValue& result);

}  // namespace vlk
