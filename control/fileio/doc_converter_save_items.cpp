// What a save writes on its target besides the content: the password of the target file, the
// information items of the target storage (with the document information this save updates)
// and the element information of a new target.

#include <algorithm>
#include <iterator>
#include <limits>

#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_file_owner.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/load_options.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/save_items.h"
#include "control/fileio/secret_text.h"
#include "platform/base/clock.h"
#include "platform/base/user_name.h"
#include "platform/convlib/document_items.h"
#include "platform/convlib/document_summary.h"

namespace vlk {

namespace {

namespace fr = file_result;
namespace doc_item = plat::document_item;

// The element version words that a new target gets after the two of its format information.
constexpr uint16_t kNewTargetElementVersions[5] = {1, 0x1000, 1, 0x801, 1};

// The title that a storage holds; empty when it holds none.
[[nodiscard]] plat::HRESULT ReadTitleItem(plat::ConversionLibrary& library, int32_t storage, std::u16string& title) {
    std::vector<uint8_t> block;
    const plat::HRESULT hr = library.GetItem(storage, doc_item::kTitle, block);
    if (hr == plat::STG_E_FILENOTFOUND) return plat::S_OK;
    if (plat::Succeeded(hr)) title = TextOfBlock(block);
    return hr;
}

uint16_t ClampedPage(int32_t page) {
    return static_cast<uint16_t>(std::clamp<int32_t>(page, 0, std::numeric_limits<uint16_t>::max()));
}

}  // namespace

uint16_t CDocConverterBase::SetTargetPassword(int32_t file, const SecretText& password) {
    if (!password.Empty()) return MapLibraryResult(library_.SetPassword(file, password.View()));
    if (keptStorage_ == plat::kNoHandle) return fr::kOk;
    return MapLibraryResult(library_.CopyPasswordSetting(keptStorage_, file));
}

uint16_t CDocConverterBase::WriteInformationItems() {
    // A plain save writes the caller's page; any other the control's, before its content (and
    // with it the visual list) is written.
    const uint16_t page = requestedSaveCode_ == format_code::kWriteBack
                              ? ClampedPage(VisualPageForSave(options_, saveFlags_))
                              : (document_ != nullptr ? document_->VisualListPage() : 0);
    if (const std::optional<VersionKey> key = VersionKeyBlock(code_, page)) {
        if (const plat::HRESULT hr = library_.SetItem(currentStorage_, doc_item::kVersionKey, *key); plat::Failed(hr)) {
            return MapLibraryResult(hr);
        }
    }
    if (const uint16_t title = WriteTitle(); title != fr::kOk) return title;
    if (options_ != nullptr && !options_->keyword.empty()) {
        const plat::HRESULT hr = library_.SetItem(currentStorage_, doc_item::kKeyword, TextBlock(options_->keyword));
        if (plat::Failed(hr)) return MapLibraryResult(hr);
    }
    const std::vector<std::u16string> names = document_ != nullptr ? document_->PositionNames()
                                                                   : std::vector<std::u16string>{};
    plat::HRESULT hr = library_.SetItem(currentStorage_, doc_item::kPositionNames, PositionNamesBlock(names, plat::kMaxItemBytes));
    if (plat::Succeeded(hr)) hr = library_.SetItem(currentStorage_, doc_item::kPositionOrder, PositionOrderBlock());
    if (plat::Failed(hr)) return MapLibraryResult(hr);
    return WriteDocumentInformation();
}

bool CDocConverterBase::ReadDocumentInformation(int32_t storage, plat::DocumentInformation& out) const {
    plat::DocumentInformation information;
    if (!plat::ReadStoredInformation(library_, storage, information)) return false;
    // The owner answers a library error value while the pages are not all laid out.
    const int32_t pages = document_ != nullptr ? document_->AnswerInformation(plat::kPageCountItem) : -1;
    information.SetPageCount(pages >= 0 ? pages : plat::kPageCountUnknown);
    out = std::move(information);
    return true;
}

uint16_t CDocConverterBase::WriteDocumentInformation() {
    // The open document's information (a new target starts without items), under the target's
    // names.
    plat::DocumentInformation information;
    const int32_t source = keptStorage_ != plat::kNoHandle ? keptStorage_ : currentStorage_;
    if (!ReadDocumentInformation(source, information)) return fr::kOk;
    std::u16string path;
    information.SetPath(plat::Succeeded(library_.GetFullPath(currentStorage_, path)) ? path : std::u16string());
    const plat::SystemTime now = plat::CurrentClock().LocalTime();
    information.RecordSave({now.year, now.month, now.day, now.hour, now.minute, now.second}, plat::CurrentUserName(),
                           document_ != nullptr ? document_->TakeEditingSeconds() : 0);
    const plat::HRESULT hr = library_.SetItem(currentStorage_, doc_item::kDocumentInformation, information.Write());
    // A document that has no room for one more item is saved without it.
    return hr == plat::E_INVALIDARG ? fr::kOk : MapLibraryResult(hr);
}

uint16_t CDocConverterBase::WriteTitle() {
    const std::u16string_view given =
        options_ != nullptr ? std::u16string_view(options_->title) : std::u16string_view{};
    if (requestedSaveCode_ == format_code::kVersion7 || requestedSaveCode_ == format_code::kVersion8) {
        if (given.empty()) return fr::kOk;
        return MapLibraryResult(library_.SetItem(currentStorage_, doc_item::kTitle, TextBlock(given)));
    }
    // Without the caller's title the document keeps the one the target holds (a target derived
    // from the kept storage holds the kept document's items).
    std::u16string title(given);
    if (title.empty()) {
        if (const plat::HRESULT hr = ReadTitleItem(library_, currentStorage_, title); plat::Failed(hr)) {
            return MapLibraryResult(hr);
        }
    }
    if (title.empty()) return fr::kOk;
    return MapLibraryResult(library_.SetItem(currentStorage_, doc_item::kTitle, TextBlock(TitleForCodePage932(title))));
}

uint16_t CDocConverterBase::StampElementInformation(const FormatInformation& format) {
    CDocElementInfo info;
    info.flags = format.flags;
    info.versions[0] = format.elementVersions[0];
    info.versions[1] = format.elementVersions[1];
    std::copy(std::begin(kNewTargetElementVersions), std::end(kNewTargetElementVersions), info.versions + 2);
    if (elementInfo_ != nullptr) *elementInfo_ = info;
    return MapLibraryResult(library_.SetItem(currentStorage_, doc_item::kElementInformation, ElementInfoBlock(info)));
}

}  // namespace vlk
