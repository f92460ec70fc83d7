/*
 * Keeps one entry per linked file and key, with a list of the objects that use it, and moves the
 * files between their source and local names. On import, entries are matched by source, and
 * Download turns the source into a file in the conversion folder and stores its name as local. On
 * export, entries are matched by local, and CopyForExport copies the other way, from local to
 * source. Add serves both directions, and its byLocal argument chooses the name to match.
 * HtmlErrorFromResult stands apart and maps library results to conversion codes.
 */
#include "control/html/html_link_list.h"

#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "control/fileio/linked_file_access.h"
#include "control/html/html_options.h"
#include "control/html/url_helper.h"
#include "platform/util/path_map.h"

namespace vlk {

namespace {

// The conversion folder of downloads; empty when the option is not set.
std::u16string ConversionFolder() {
    std::u16string folder;
    if (!ReadHtmlOptionString(kHtmlConvertFolderValue, folder, kHtmlConvertFolderByteLimit)) folder.clear();
    return folder;
}

// The local path the download named local may be written at: inside the conversion folder once
// symbolic links are resolved, the folder itself included. Nothing otherwise.
std::optional<std::string> DownloadTarget(std::u16string_view folder, std::u16string_view local) {
    const auto localFolder = plat::ProcessPathMapper().ToLocalAbsolute(folder);
    const auto localFile = plat::ProcessPathMapper().ToLocalAbsolute(local);
    if (!localFolder || !localFile) return std::nullopt;
    std::error_code error;
    // canonical needs the folder to exist, while weakly_canonical below accepts a file not yet
    // written. The comparison is made on resolved paths, so '..' and links in either name count
    // for where they lead; a subfolder is refused too, because the direct parent must match.
    const std::filesystem::path realFolder = std::filesystem::canonical(*localFolder, error);
    if (error || !std::filesystem::is_directory(realFolder, error)) return std::nullopt;
    const std::filesystem::path realFile = std::filesystem::weakly_canonical(*localFile, error);
    if (error || realFile.parent_path() != realFolder || !realFile.has_filename()) return std::nullopt;
    // A name still a link after resolving dangles; only a regular file or none is written over.
    const auto status = std::filesystem::symlink_status(realFile, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return std::nullopt;
    return realFile.string();
}

// The last name of a path or URL: the text after its last '/', ':' or '\'.
std::u16string_view LastName(std::u16string_view path) {
    // Without a mark the whole text is the name, and a text that ends in a mark gives an empty
    // name. "C:\pics\a.gif" gives "a.gif".
    const size_t mark = path.find_last_of(u"/:\\");
    return mark == std::u16string_view::npos ? path : path.substr(mark + 1);
}

}  // namespace

std::optional<std::string> LocalPathOfLinkedFile(std::u16string_view name) {
    if (CUrlHelper::GetUrlKind(name) == url_kind::kFile) {
        const auto path = CUrlHelper::FileUrlToPath(name);
        return path ? plat::ProcessPathMapper().ToLocalAbsolute(*path) : std::nullopt;
    }
    return plat::ProcessPathMapper().ToLocalAbsolute(name);
}


struct CHtmlLinkList::Entry {
    std::u16string source;  // import: the URL as written; export: the destination
    std::u16string local;   // import: the downloaded file; export: the document-side file
    int32_t key = 0;
    int32_t flag = 0;
    std::vector<HtmlLinkUse> uses;
};

CHtmlLinkList::CHtmlLinkList() = default;
CHtmlLinkList::~CHtmlLinkList() = default;

CHtmlLinkList::Entry* CHtmlLinkList::At(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

int32_t CHtmlLinkList::FindBy(int32_t key, std::u16string_view name, bool local) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = *entries_[i];
        // Names are compared unit by unit, so two spellings of one URL, differing in case for
        // example, make two entries.
        if (entry.key == key && (local ? entry.local : entry.source) == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CHtmlLinkList::Find(int32_t key, std::u16string_view source) const { return FindBy(key, source, false); }

int32_t CHtmlLinkList::FindByLocal(int32_t key, std::u16string_view local) const { return FindBy(key, local, true); }

// A match only gains a use: the source, local and flag of this call are dropped, and the entry
// keeps those it was made with.
bool CHtmlLinkList::Add(int32_t key, HtmlLinkCell* cell, int32_t frame, std::u16string_view source,
                        std::u16string_view local, int32_t flag, bool byLocal) {
    try {
        const int32_t found = byLocal ? FindByLocal(key, local) : Find(key, source);
        if (found >= 0) {
            At(found)->uses.push_back({frame, cell});  // a failed push leaves the uses as they were
            return true;
        }
        if (Count() == INT32_MAX) return false;
        auto entry = std::make_unique<Entry>();
        entry->source = source;
        entry->local = local;
        entry->key = key;
        entry->flag = flag;
        // The first use goes into the entry before the entry goes into the list, so running out of
        // memory at either step leaves the list unchanged.
        entry->uses.push_back({frame, cell});
        entries_.push_back(std::move(entry));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CHtmlLinkList::AddUse(int32_t key, HtmlLinkCell* cell, int32_t frame, std::u16string_view source, int32_t flag) {
    return Add(key, cell, frame, source, {}, flag, false);
}

bool CHtmlLinkList::AddExport(int32_t key, HtmlLinkCell* cell, int32_t frame, std::u16string_view source,
                              std::u16string_view local, int32_t flag) {
    // The tests run in this order so that the folder is looked up only for a new entry without a
    // source. If no folder is known, the entry is added with an empty destination, which
    // CopyForExport refuses once it finds that the local file can be opened.
    if (!source.empty() || FindByLocal(key, local) >= 0 || !MakeDestination()) {
        return Add(key, cell, frame, source, local, flag, true);
    }
    try {
        // With the folder "C:\out" and local "C:\docs\a.gif" the destination is "C:\out/a.gif".
        const std::u16string destination = exportFolder_ + u"/" + std::u16string(LastName(local));
        return Add(key, cell, frame, destination, local, flag, true);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CHtmlLinkList::GetNames(int32_t index, std::u16string& source, std::u16string& local) const {
    source.clear();
    local.clear();
    const Entry* entry = At(index);
    if (entry == nullptr) return false;
    try {
        source = entry->source;
        local = entry->local;
        return true;
    } catch (const std::bad_alloc&) {
        source.clear();
        local.clear();
        return false;
    }
}

int32_t CHtmlLinkList::GetFlag(int32_t index) const {
    const Entry* entry = At(index);
    return entry == nullptr ? 0 : entry->flag;
}

int32_t CHtmlLinkList::GetUseCount(int32_t index) {
    // The pointer stays valid when more entries are added, because the vector holds unique_ptrs
    // and growing it does not move the entries themselves. Clear frees them and so must reset the
    // cached pair.
    cachedEntry_ = At(index);
    cachedIndex_ = cachedEntry_ == nullptr ? -1 : index;
    return cachedEntry_ == nullptr ? 0 : static_cast<int32_t>(cachedEntry_->uses.size());
}

bool CHtmlLinkList::GetUse(int32_t index, int32_t use, HtmlLinkCell*& cell, int32_t& frame) const {
    const Entry* entry = index == cachedIndex_ ? cachedEntry_ : At(index);
    if (entry == nullptr || use < 0 || static_cast<size_t>(use) >= entry->uses.size()) return false;
    cell = entry->uses[static_cast<size_t>(use)].cell;
    frame = entry->uses[static_cast<size_t>(use)].frame;
    return true;
}

void CHtmlLinkList::Clear() {
    entries_.clear();
    cachedEntry_ = nullptr;
    cachedIndex_ = -1;
}

bool CHtmlLinkList::LocalNameTaken(std::u16string_view local, const Entry* except) const {
    for (const auto& entry : entries_) {
        if (entry.get() != except && entry->local == local) return true;
    }
    return false;
}

bool CHtmlLinkList::Download(int32_t index) {
    try {
        const std::u16string folder = ConversionFolder();
        Entry* entry = At(index);
        if (entry == nullptr || folder.empty() || entry->source.empty()) return false;
        bool fetch = false;
        if (plat::Failed(QuerySourceFetch(entry->source, fetch))) return false;
        std::optional<std::string> sourcePath;
        // A source that is not fetched has to map to a local path. For a fetched one sourcePath
        // stays empty, and it is read only in the copy branch below.
        if (!fetch) {
            sourcePath = LocalPathOfLinkedFile(entry->source);
            if (!sourcePath) return false;
        }
        auto local = CUrlHelper::MakeDownloadFileName(folder, entry->source);
        // When the name made for this source is already the local file of another entry, writing
        // there would replace that file, so a generated name is used instead. The entry's own
        // earlier name does not count as taken.
        if (local && LocalNameTaken(*local, entry)) local = CUrlHelper::MakeGeneratedDownloadFileName(folder);
        if (!local) return false;
        const auto target = DownloadTarget(folder, *local);
        if (!target) return false;
        const plat::HRESULT result =
            fetch ? FetchLinkedFile(entry->source, *target) : CopyLinkedFile(*sourcePath, *target);
        if (plat::Failed(result)) return false;
        // Set only after the transfer has succeeded; until then the entry keeps the name it had.
        entry->local = std::move(*local);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CHtmlLinkList::SetHtmlSavePath(std::u16string_view path) {
    try {
        htmlSavePath_ = path;
    } catch (const std::bad_alloc&) {
        htmlSavePath_.clear();
    }
}

bool CHtmlLinkList::MakeDestination() {
    // Filled once: after that a new SetHtmlSavePath no longer changes the folder, and Clear does
    // not reset it either.
    if (exportFolder_.empty()) {
        try {
            exportFolder_ = htmlSavePath_;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return !exportFolder_.empty();
}

bool CHtmlLinkList::CopyForExport(int32_t index) {
    const Entry* entry = At(index);
    if (entry == nullptr) return false;
    try {
        const auto sourcePath = LocalPathOfLinkedFile(entry->local);
        if (!sourcePath || !CanOpenLinkedFile(*sourcePath)) return true;  // nothing to copy
        bool fetch = false;
        if (entry->source.empty() || plat::Failed(QueryDestinationFetch(entry->source, fetch)) || fetch) return false;
        const auto destination = LocalPathOfLinkedFile(entry->source);
        return destination && plat::Succeeded(CopyLinkedFile(*sourcePath, *destination));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int32_t HtmlErrorFromResult(plat::HRESULT result) {
    if (result >= 0) return 0;
    // The cast lets the codes be written as unsigned hexadecimal: as a signed value 0x80030002 is
    // negative, and only negative results reach the switch. Several results can share one code, as
    // 0x80030008 and 0x8007000E both give -6.
    switch (static_cast<uint32_t>(result)) {
        case 0x80030002: return -13;
        case 0x800300FC:
        case 0x800F0022: return -1;
        case 0x800706F9: return -25;
        case 0x800F0006: return -24;
        case 0x800F0007: return -4;
        case 0x800F000D: return -5;
        case 0x800F001E: return -2;
        case 0x800F001F: return -3;
        case 0x800F0029: return -20;
        case 0x800F002C: return -21;
        case 0x800F002D: return -22;
        case 0x80030106: return -17;
        case 0x800F001C: return -16;
        case 0x800F0021: return -19;
        case 0x800F0025: return -15;
        case 0x800F002B: return -23;
        case 0x80030008:
        case 0x8007000E: return -6;
        case 0x800F0000: return -8;
        default: return -255;
    }
}

}  // namespace vlk
