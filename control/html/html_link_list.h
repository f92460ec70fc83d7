#pragma once
// CHtmlLinkList: the files outside an HTML document that one conversion deals with (pictures,
// movies, applet classes, plug-in data, the background image).
//
// Import: the object builders add a use {frame, object cell} per object under the URL it names
// and the kind of its cell (AddUse); Download fetches or copies each entry's file once into the
// HTML conversion folder and the object step hands the local file to every use. A downloaded or
// copied file lands only inside that folder, under the name CUrlHelper::MakeDownloadFileName
// gives (never a path from the page), checked again after symbolic links are resolved; it is
// written whole or not at all (linked_file_access.h).
//
// Export: the writer adds an entry per document-side file with the destination it must have
// beside the written HTML (AddExport) and copies each there (CopyForExport).
//
// The list does not own the object cells of its uses: their maker frees them (through GetUse)
// before Clear. Indices count from 0; an index outside the list gives 0, -1 or false as each
// member says. Adding never throws: memory running out leaves the list as it was.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/module_table.h"

namespace vlk {

// The kind of an object cell, which is the key of its entry on import.
namespace link_cell_kind {
inline constexpr int32_t kPicture = 0;        // a picture or movie
inline constexpr int32_t kMappedPicture = 1;  // a picture with a clickable map
inline constexpr int32_t kPlugIn = 2;
inline constexpr int32_t kJava = 3;
inline constexpr int32_t kBackground = 4;     // the page's background image: no record
}  // namespace link_cell_kind

// What the object step needs of one object to hand it its linked file: made by the object
// builders, freed by the reader with its record copy.
struct HtmlLinkCell {
    int32_t kind = link_cell_kind::kPicture;
    std::optional<plat::html::HtmlSolidRecord> record;  // the object's solid record, copied; none for kBackground
    plat::ModuleWord mapData = 0;           // of kMappedPicture: the tag-data handle of its map
    int32_t position = 0;                   // the text position of the object
};

// One object that uses an entry's file.
struct HtmlLinkUse {
    int32_t frame = 0;  // the frame identifier (or a text position)
    HtmlLinkCell* cell = nullptr;
};

class CHtmlLinkList {
public:
    CHtmlLinkList();
    ~CHtmlLinkList();
    CHtmlLinkList(const CHtmlLinkList&) = delete;
    CHtmlLinkList& operator=(const CHtmlLinkList&) = delete;

    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

    // The first entry with key whose source (local) name is the given text, or -1.
    [[nodiscard]] int32_t Find(int32_t key, std::u16string_view source) const;
    [[nodiscard]] int32_t FindByLocal(int32_t key, std::u16string_view local) const;

    // Import: a use {frame, cell} of the file at source; a new entry (empty local name, key,
    // flag) when none has that key and source.
    [[nodiscard]] bool AddUse(int32_t key, HtmlLinkCell* cell, int32_t frame, std::u16string_view source, int32_t flag);
    // Export: a use of the document-side file local, to be copied to source; a new entry when
    // none has that key and local name. A non-zero flag marks local as temporary (the writer
    // deletes it after the export). An empty source becomes the export folder followed by the
    // last name of local, when the folder is known.
    [[nodiscard]] bool AddExport(int32_t key, HtmlLinkCell* cell, int32_t frame, std::u16string_view source,
                                 std::u16string_view local, int32_t flag);

    // Both names set to the empty text first; false outside the list.
    [[nodiscard]] bool GetNames(int32_t index, std::u16string& source, std::u16string& local) const;
    [[nodiscard]] int32_t GetFlag(int32_t index) const;
    // The uses of an entry (0 outside the list); keeps the entry for the GetUse calls that follow.
    [[nodiscard]] int32_t GetUseCount(int32_t index);
    [[nodiscard]] bool GetUse(int32_t index, int32_t use, HtmlLinkCell*& cell, int32_t& frame) const;

    // Drops every entry and use (not the cells).
    void Clear();

    // Import: fetches (http, https, ftp) or copies (file URLs, local paths) the entry's file into
    // the conversion folder; on success the entry's local name is the new file. False, with the
    // local name left empty, when the folder is not set (nothing is touched then), the source
    // names no file that can be read, or the transfer fails.
    [[nodiscard]] bool Download(int32_t index);

    // Export: the document's HTML save path, the folder an entry without a destination is copied
    // into; read on first need.
    void SetHtmlSavePath(std::u16string_view path);
    // The export folder, filled from the HTML save path when it is still empty; false when
    // neither is known.
    [[nodiscard]] bool MakeDestination();
    // Copies the entry's local file to its destination (its source name). True without copying
    // when the local file cannot be opened; false when the destination is empty, needs the
    // network or cannot be written.
    [[nodiscard]] bool CopyForExport(int32_t index);

private:
    struct Entry;

    [[nodiscard]] Entry* At(int32_t index) const;
    [[nodiscard]] int32_t FindBy(int32_t key, std::u16string_view name, bool local) const;
    [[nodiscard]] bool Add(int32_t key, HtmlLinkCell* cell, int32_t frame, std::u16string_view source,
                           std::u16string_view local, int32_t flag, bool byLocal);
    // Whether an entry other than except has local as its local name.
    [[nodiscard]] bool LocalNameTaken(std::u16string_view local, const Entry* except) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::u16string htmlSavePath_;
    std::u16string exportFolder_;
    Entry* cachedEntry_ = nullptr;
    int32_t cachedIndex_ = -1;
};

// The local path of a file a link names: a "file:" URL or an absolute path (Windows-style or
// local). Nothing for network URLs, other schemes and relative references.
[[nodiscard]] std::optional<std::string> LocalPathOfLinkedFile(std::u16string_view name);

// The conversion code of a conversion-library result: 0 for results of 0 or more, else a
// negative code (-255 for a result the table does not name).
[[nodiscard]] int32_t HtmlErrorFromResult(plat::HRESULT result);

}  // namespace vlk
