#pragma once
// The control's whole-document exchange: what the control base's storage, file and data paths
// call to move a document in and out, the conversions between the native format and foreign
// formats through an auxiliary control (an engine of its own without a window, made for one
// job), and the pictures of a document's first page. The control forwards these operations to
// the object it holds (control/automation/exchange makes it, MakeDocumentExchange).
//
// Results are engine results (engine_result_codes.h) unless said otherwise: 1 success.

#include <cstdint>

#include "platform/base/global_block.h"
#include "platform/com/clipboard_formats.h"
#include "platform/com/guid.h"

namespace plat {
class IStorage;
}

namespace vlk {

// The class of a native document storage, {78597001-1D84-11CF-9713-0020AFD806F4}.
inline constexpr plat::CLSID kNativeDocumentClassId{
    0x78597001, 0x1D84, 0x11CF, {0x97, 0x13, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};
// The registered clipboard format of native documents.
inline constexpr char16_t kNativeClipboardFormatName[] = u"QXW8";
// The number of the native clipboard format, registered on first use; 0 when every number is
// taken.
[[nodiscard]] inline uint32_t NativeClipboardFormat() { return plat::RegisterClipboardFormat(kNativeClipboardFormatName); }
// The stream of a non-native storage that carries the native data block is the control base's
// kNativeDataStreamName (control/core/olebase/vl_control.h).

// Why a control exists: an ordinary one, or an auxiliary control made for one job.
namespace auxiliary_mode {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kSnapshot = 1;
inline constexpr int32_t kImport = 2;
inline constexpr int32_t kExport = 3;
inline constexpr int32_t kPrintCopy = 4;
}  // namespace auxiliary_mode

// The direction of a conversion through the native format.
enum class ConversionDirection : int32_t { kImport = 1, kExport = 2 };

class IDocumentExchange {
public:
    virtual ~IDocumentExchange() = default;

    // ---- The control base's operations ----
    // The first page of the control's document as a picture in a movable global block; a null
    // block when drawing failed. The control's view settings are left as they are (the page is
    // drawn as it prints, with a copy that shows no marks or grid).
    [[nodiscard]] virtual plat::GlobalBlock RenderFirstPage() = 0;
    // Loads the document from a native storage through the file object: 1, else 0. The panes
    // keep their state; the undo journal is cleared; the control is no longer bound to a file.
    [[nodiscard]] virtual int32_t LoadNativeStorage(plat::IStorage* storage) = 0;
    // 1 when the file object saves the document into the storage, else 0.
    [[nodiscard]] virtual int32_t SaveNativeStorage(plat::IStorage* storage) = 0;
    // As LoadNativeStorage through the file object's foreign path, the panes reset: 1, else 0.
    [[nodiscard]] virtual int32_t LoadForeignStorage(plat::IStorage* storage) = 0;
    // Takes the host's native data block: the control is unbound from its file and the undo
    // journal cleared; 0 (no loader reads this form).
    [[nodiscard]] virtual int32_t LoadNativeData(const plat::GlobalBlock& block) = 0;
    // The document as a native data block; a null block on failure.
    [[nodiscard]] virtual plat::GlobalBlock GetNativeData() = 0;
    // Loads the file at path (mode as the base's file load passes it): 1 on success, reported to
    // the container as the document's new name; else 0 (also for a null path).
    [[nodiscard]] virtual int32_t LoadFile(const char16_t* path, uint32_t mode) = 0;
    // Saves the document to path: 1 when the file object wrote it, else 0 (also for a null
    // path). With remember the path becomes the document's file; else a copy is written.
    [[nodiscard]] virtual int32_t SaveFile(const char16_t* path, bool remember) = 0;
    // 1 when the storage has the native class and a stream "VLNative000"; 0 for another class or
    // without the stream; the storage's failure status when its class cannot be read.
    [[nodiscard]] virtual int32_t IsNativeStorage(plat::IStorage* storage) = 0;

    // ---- Conversions and snapshots ----
    // Converts source into target through an auxiliary control: an import reads source in the
    // foreign kind and writes target natively (kind 6), an export the other way. The save's
    // result; -7 when no auxiliary control can be made, -7 when its re-layout fails.
    [[nodiscard]] virtual int32_t ConvertThroughNative(plat::IStorage* source, plat::IStorage* target, int32_t kind,
                                                       ConversionDirection direction) = 0;
    // Reads a foreign storage of the kind into this control (through a temporary native one).
    [[nodiscard]] virtual int32_t ImportForeignStorage(plat::IStorage* storage, int32_t kind, uint32_t flags,
                                                       int32_t argument) = 0;
    // Writes this control's selection into a foreign storage of the kind.
    [[nodiscard]] virtual int32_t ExportForeignStorage(plat::IStorage* storage, int32_t kind, uint32_t flags,
                                                       int32_t argument) = 0;
    // The first page of a native storage's document as a picture block (out), drawn in an
    // auxiliary control as RenderFirstPage draws it; the mode is not read. 1 when a picture was
    // made; else 0 with out null.
    [[nodiscard]] virtual int32_t RenderStorageSnapshot(plat::IStorage* storage, plat::GlobalBlock& out,
                                                        int32_t mode) = 0;
};

}  // namespace vlk
