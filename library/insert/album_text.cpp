/*
 * Copies the content of the first range into a new album leaf and then opens the album dialog. The
 * read-only check comes first, so a locked album is refused before a free name is sought or the
 * range is read. Failures take two routes: a code handed back by the range is shown by its number,
 * while a host error raised on the way goes to ErrorMsgBoxException. After either the dialog stays
 * closed.
 */
#include "library/insert/album_text.h"

#include "common/runtime/macro_error.h"
#include "library/file/album_leaves.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/pointed_place_steps.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/insert/insert_command_steps.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kAlbumReadOnly = 0x010312C1;

// The first range's content into the album under `name`; the control's code, 0 when stored.
int32_t StoreSelectedText(kelto::CDispatchPart& album, const std::u16string& name) {
    const HeldWaitCursor wait(true);
    CMacroValue first;
    CallDefaultMember(*RequiredGlobal(u"Ranges"), first, CMacroArgSpec().SetLong(1));
    CMacroValue code;
    code.SetLong(0);
    CMacroValue content;
    RequireMember(
        CallMethodByName(*RequireObject(first), u"GetLeafContent", &content, CMacroArgSpec().SetValueRef(&code)));
    // The refusal arrives through the by-reference argument, which is why code starts at 0; a
    // nonzero value leaves before the album is touched.
    const int32_t refusal = kelto::Dereferenced(code).ToLong();
    if (refusal != 0) return refusal;
    // Add receives the value read back by GETALBUMCONTENT, not content itself, so these two calls
    // must stay in this order.
    CallProcedure(u"SETALBUMCONTENT", nullptr, CMacroArgSpec().SetValueRef(&content));
    CMacroValue kept;
    CallProcedure(u"GETALBUMCONTENT", &kept);
    RequireMember(CallMethodByName(album, u"Add", nullptr, CMacroArgSpec().SetWide(name.c_str()),
                                   CMacroArgSpec().SetValueRef(&kept)));
    return 0;
}

}  // namespace

void SetAlbumCharactersProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> album = AlbumObject();
    if (ReadBoolMember(*album, u"ReadOnly")) {
        ShowErrorByCode(kAlbumReadOnly, nullptr, kErrorButtons, 0);
        return;
    }
    const std::u16string name = FreeAlbumLeafName(AlbumLeafNames(*album));
    int32_t code = 0;
    if (!RunReportingHostErrors([&] { code = StoreSelectedText(*album, name); })) {
        CallProcedure(u"ErrorMsgBoxException", nullptr);
        return;
    }
    if (code != 0) {
        ShowErrorByCode(code, nullptr, kErrorButtons, 0);
        return;
    }
    static_cast<void>(OpenDialog(u"Album2"));
}

}  // namespace klib
