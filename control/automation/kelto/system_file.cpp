/*
 * Serves the host's reads of the system-file members by making each sub-object on demand and
 * handing out references to it. Three of these objects are given this one as their parent, so the
 * destructor cuts that link for a host that still holds them. The typed pointers stay valid
 * through the reference members beside them. A failed creation leaves the result untouched and the
 * pointer null, so the next read tries again.
 */
#include "control/automation/kelto/system_file.h"

#include <new>

#include "common/macro_string.h"
#include "control/automation/document/page_setups_object.h"
#include "control/automation/document/page_styles_object.h"
#include "control/automation/formats/style_formats.h"
#include "control/automation/kelto/phrase_file.h"
#include "control/core/shell/automation_helpers.h"
#include "control/mergedata/merge_source_reads.h"
#include "platform/base/exceptions.h"

namespace vlk {

CSystemFile::~CSystemFile() {
    // This body runs before the reference members are released, so the typed pointers can still be
    // used. The phrase file was made without a parent and needs no step here.
    if (pageSetups_ != nullptr) pageSetups_->DetachParent();
    if (pageStyles_ != nullptr) pageStyles_->DetachParent();
    // The items keep their collection: they let it go only when it drops them.
    if (styleFormats_ != nullptr) {
        styleFormats_->ReleaseItems();
        styleFormats_->DetachOwner();
    }
}

void CSystemFile::GetStyleFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (styleFormats_ == nullptr) {
        CStyleFormats* made = nullptr;
        try {
            // A memory failure may arrive as either exception type; both end in an empty result
            // instead of an error to the host.
            made = new CStyleFormats(control_, CStyleFormats::kStyleFileKind, &DispatchPart());
        } catch (const plat::CMemoryException&) {
            return;
        } catch (const std::bad_alloc&) {
            return;
        }
        styleFormatsRef_ = kelto::AdoptDispatch(made);
        styleFormats_ = made;
    }
    result.SetObject(&styleFormats_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CSystemFile::GetPageSetups(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (pageSetups_ == nullptr) {
        CPageSetupsObject* made = CPageSetupsObject::Create(control_, &DispatchPart());
        if (made == nullptr) return;
        pageSetupsRef_ = kelto::AdoptDispatch(made);
        pageSetups_ = made;
    }
    result.SetObject(&pageSetups_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CSystemFile::GetPhraseFile(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // No typed pointer is kept, as this class calls nothing on the phrase file after making it.
    if (phraseFile_.Get() == nullptr) {
        auto* made = new (std::nothrow) CPhraseFile(control_);
        if (made == nullptr) return;
        phraseFile_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(phraseFile_.Get(), kelto::macro_ref::kAddRef);
}

void CSystemFile::GetAlbumFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetStringResult(result, albumFileName_);
}

void CSystemFile::PutAlbumFileName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroString name;
    args.GetPutValue()->ToString(name);
    // The text is copied because the view belongs to name, which ends with this call.
    albumFileName_.assign(name.View());
}

void CSystemFile::GetPageStyles(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (pageStyles_ == nullptr) {
        CPageStylesObject* made = CPageStylesObject::CreateSystem(control_, &DispatchPart());
        if (made == nullptr) return;
        pageStylesRef_ = kelto::AdoptDispatch(made);
        pageStyles_ = made;
    }
    result.SetObject(&pageStyles_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CSystemFile::CheckPrintMergeFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString fileName;
    // The password argument is left unread.
    args.GetItem(0)->ToString(fileName);
    result.SetLong(CheckMergeFile(fileName.View()));
}

}  // namespace vlk
