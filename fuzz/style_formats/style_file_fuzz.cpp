// Untrusted bytes as a style file: loaded by the style-file collection and by the rank styles of
// a document. A load that fails leaves both as they were; one that succeeds gives styles whose
// every attribute reads, and a save and a load give the same names back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/style_format.h"
#include "control/automation/formats/style_formats.h"
#include "control/document/document_model.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_sheet.h"
#include "fuzz/support/edit_engine.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

// Widens each char to one UTF-16 unit without decoding, so only ASCII paths keep their meaning.
std::u16string Wide(const std::filesystem::path& path) {
    const std::string local = path.string();
    return std::u16string(local.begin(), local.end());
}

// Goes through the dispatch part by name, as a macro would, rather than calling the C++ method
// directly. A null text sends no arguments; otherwise the text is the single argument.
void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, const std::u16string* text,
          kelto::CMacroValue& result) {
    kelto::CMacroArgs args(text != nullptr ? 1 : 0);
    if (text != nullptr) {
        kelto::CMacroString holder;
        holder.AssignWide(text->c_str());
        args.GetItemAt(0)->SetString(holder);
        // The holder ends with this block, before the invoke, so the argument must not depend on
        // it.
        args.GetItemAt(0)->TakeOwnership();
    }
    result.Clear();
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, args, result);
}

int32_t LongCall(kelto::CDispatchPart& part, const char16_t* name, const std::u16string& text) {
    kelto::CMacroValue result;
    Call(part, name, kelto::invoke_flag::kMethod, &text, result);
    return result.ToLong();
}

// A result that is not an array gives an empty list, which is what the caller expects after a
// failed load.
std::vector<std::u16string> Names(kelto::CDispatchPart& collection) {
    std::vector<std::u16string> names;
    kelto::CMacroValue list;
    Call(collection, u"GetNameList", kelto::invoke_flag::kMethod, nullptr, list);
    if (list.GetType() != kelto::macro_type::kArray) return names;
    list.GetArray()->ForEach([&](const auto&, const kelto::CMacroValue& name) {
        kelto::CMacroString text;
        name.ToString(text);
        names.emplace_back(text.View());
    });
    return names;
}

// Every member of every item reads without failing.
void ReadAll(CStyleFormats& formats, const std::vector<std::u16string>& names) {
    for (const std::u16string& name : names) {
        StyleFormatEntry entry;
        // A name the collection lists must also be found by lookup in it.
        Check(formats.FindEntry(name, entry));
        CStyleFormat* item = formats.FindOrCreateItem(entry);
        Check(item != nullptr);
        // Ids 3 to 67 without the three skipped ones make 62 reads per item. The outcome of each
        // invoke is not checked, so only a crash or trap inside a getter counts as a failure.
        for (int32_t dispid = 3; dispid <= 67; ++dispid) {
            if (dispid == 62 || dispid == 63 || dispid == 66) continue;  // the writers
            kelto::CMacroArgs none(0);
            kelto::CMacroValue value;
            item->DispatchPart().InvokeByDispid(dispid, u"", kelto::invoke_flag::kPropertyGet, none, value);
        }
    }
}

}  // namespace

// Writes the input to a file, loads it into a style-file collection and then into the rank styles,
// and checks each result. The folder and the engine are static and shared by all inputs, so
// whatever the loads change in the document must be undone before the normal return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test_support::TempFolder folder("style-file-fuzz");
    static fuzz_support::EditEngine engine(u"段落の書式");
    const std::filesystem::path input = folder.Path() / "input.pfs";
    {
        // The inner scope closes the stream, so the bytes are flushed to disk before Load opens
        // the file. The early return comes before the document is touched and needs no cleanup.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    CLayoutStyleSheet& sheet = *GetDocumentModel(engine.Control())->GetStyleSheet();
    // The raw pointer gives access to the class's own methods, while the reference adopted on the
    // next line governs its lifetime; the pointer must not be used after that reference is gone.
    auto* files = new CStyleFormats(engine.Control(), CStyleFormats::kStyleFileKind, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> filesRef = kelto::AdoptDispatch(files);
    auto* ranks = new CStyleFormats(engine.Control(), CStyleFormats::kRankKind, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> ranksRef = kelto::AdoptDispatch(ranks);
    ranks->ReserveFixedSlots();

    const std::u16string path = Wide(input);
    // Counted before either load, so the comparison after a failed rank load also catches styles
    // that the style-file load added to the document.
    const size_t documentStyles = sheet.GetTextStyleCount();
    const int32_t loaded = LongCall(*filesRef.Get(), u"Load", path);
    const std::vector<std::u16string> names = Names(*filesRef.Get());
    // The failed load must leave the new collection without names.
    if (loaded == style_format_result::kNoStyleFile) {
        Check(names.empty());
    } else {
        ReadAll(*files, names);
        const std::u16string again = Wide(folder.Path() / "again.pfs");
        std::error_code ignored;
        // The static folder may still hold the copy saved for an earlier input. A missing file is
        // normal, so the error is ignored.
        std::filesystem::remove(folder.Path() / "again.pfs", ignored);
        Check(files->FileSheet()->SaveStyleFile(again, {}) == 1);
        // A new collection takes its names from the saved copy, not from items already made for
        // the first one.
        auto* reread = new CStyleFormats(engine.Control(), CStyleFormats::kStyleFileKind, nullptr);
        const plat::ComPtr<kelto::CDispatchPart> rereadRef = kelto::AdoptDispatch(reread);
        Check(LongCall(*rereadRef.Get(), u"Load", again) != style_format_result::kNoStyleFile);
        Check(Names(*rereadRef.Get()) == names);
        // Items are released while rereadRef still holds the collection, which it lets go at the
        // end of this block.
        reread->ReleaseItems();
    }
    const int32_t rankLoad = LongCall(*ranksRef.Get(), u"Load", path);
    // A nonzero result means failure here, and the number of document styles must then be
    // unchanged.
    if (rankLoad != 0) Check(sheet.GetTextStyleCount() == documentStyles);
    // Runs after a failed load too, since the rank styles must stay readable either way.
    ReadAll(*ranks, Names(*ranksRef.Get()));
    files->ReleaseItems();
    ranks->ReleaseItems();
    // The next input starts from a document of no styles of its own and no style file.
    sheet.CloseStyleFile();
    sheet.ClearTextStyles();
    return 0;
}
