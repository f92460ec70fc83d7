#pragma once
// The figure library and the drawing-file library: our own modules "reruv.dll" (the `VOV_`
// entries) and "zudazo.dll" (the four `DRFL_` entries), registered in the process's module
// table. Every argument and result is a machine word (module_table.h); pointers are passed as
// words. The data formats are ours.
//
// A figure memory is four huge arrays (platform/util/huge_array.h) that the caller allocates
// and the library initialises. Array 0 is the drawing data: a u32 page count (at most 2048),
// one 6-byte page entry per page {u16 figure count, u32 byte length of the page}, then the
// pages one after the other, each its figures one after the other. Array 1 holds the memory's
// settings {u32 page capacity, u32 copy-disable flags}; arrays 2 and 3 are the library's work
// space and stay empty. All stored numbers are big-endian.
//
// Figure data (what VOV_getFig answers): a 24-byte head — u16 flags (bit 14 the mark), u8 type
// (low 5 bits), u8 reserved, u32 total length of the data, four i32 of the region in library
// units (left, top, right, bottom, inclusive) — then the figure's own bytes. A figure of type
// 15 is exactly 42 bytes whose u32 at byte 26 is the handle of a huge array with its further
// content (the u16 at byte 24 is the library's and kept as given). Putting a figure of type 15
// into a memory copies that array; cutting one frees the memory's copy.
//
// Library units: positions are document units × 2/5 − 16384, sizes document units × 2/5.
// Angles are in 1/64 degree.
//
// Entries of "reruv.dll" (arguments in order; results 1 / 0 unless noted; on failure the
// thread's error is set and VOV_getError answers it):
//   VOV_createThread()                          the thread handle, 0 on failure
//   VOV_deleteThread(thread)                    frees the thread's ids
//   VOV_initHWMM(thread, memory, pages, 0)      empties the memory for `pages` pages (1-2048)
//   VOV_eraseHWMM(thread, memory)               frees the type-15 arrays the memory holds and
//                                               empties its arrays (the caller frees them)
//   VOV_getID(thread, memory)                   a new id over the memory (0 on failure); an id
//                                               keeps a source page, a destination page (both
//                                               1), a scale unit and the display settings
//   VOV_changeID(thread, id, memory)            points the id at another memory
//   VOV_disposeID(thread, id)
//   VOV_setSource(thread, id, page)             the page that reads come from
//   VOV_setDestination(thread, id, page)        the page that changes go to
//   VOV_inquirePageNumber(thread, memory, page) figures on the page (0 for a page not held)
//   VOV_inquireTotalNumber(thread, memory)      figures on all pages
//   VOV_getFig(id, number, buffer, size, flags) copies figure `number` of the source page; flags
//                                               0x8000: at most the head; other flags: the
//                                               whole data. The bytes copied, -1 when the
//                                               buffer is smaller than the whole data
//   VOV_inquireDataSize(thread, id, page, number, flags, 0)  the size VOV_getFig needs
//   VOV_inquireIndex(id, number, record)        fills a FigureIndexRecord of the source page
//   VOV_putFig(id, data)                        appends to the destination page
//   VOV_insertFig(id, number, data)             inserts before `number` (at most the count)
//   VOV_overwriteFig(id, number, data)          replaces figure `number`
//   VOV_cutFig(id, number)                      removes figure `number`
//   VOV_setMarkFigs(id, number, count, mark)    sets or clears the mark of `count` figures
//   VOV_setCopyDisable(thread, memory, disable, flags, 0)  stores the flags in the settings
//   VOV_calcFigRegion(thread, data, region, 0)  the data's region as four i32 (l, t, r, b)
//   VOV_moveFigPara(thread, data, dx, dy)       moves the region in the data
//   VOV_expandFig(thread, data, x, y, percentX, percentY)   scales the region about (x, y)
//   VOV_rotateFig(thread, data, angle, x, y, 0) turns the region about (x, y) by a multiple
//                                               of 90 degrees (5760)
//   VOV_calcEllipPoint(thread, arc, angle, point)  the point of a FigureEllipseArc at an angle
//                                               as two i32
//   VOV_setScaleUnit(thread, id, x, y)          library units per 1000 device units
//   VOV_setViewport(thread, id, page, x, y, scaleX, scaleY)  origin and scale in percent
//   VOV_convDeviceX(thread, id, x), VOV_convDeviceY(thread, id, y)  library to device units
//                                               (0 for a zero scale unit)
//   VOV_setPlane(thread, id, plane), VOV_setBackground(thread, id, colour),
//   VOV_setDispMode(thread, id, mode)           display settings of the id
//   VOV_setClipRegion(thread, id, l, t, r, b), VOV_resetClipRegion(thread, id)
//   VOV_changeRIR_DH(id, device)                the device the id draws on (a gfx::Device*)
//   VOV_draw(thread, id, data)                  paints the figure on the id's device, if it
//                                               has one (figure_paint.h), and logs it
//   VOV_getError(thread)                        the thread's last error (FigureLibraryError)
//
// Entries of "zudazo.dll" (results: 1 success; -1 a failed load; 0 a failed save):
//   DRFL_SaveVOV(storage, thread, memory, 1, 0)        the drawing data into the storage
//                                                      (plat::IStorage*, stream "Drawing")
//   DRFL_LoadVOV(storage, thread, memory, 1, 0, 0)     back into an initialised memory
//   DRFL_SaveFD3A(stream, thread, memory, 13, 1, 0)    a drawing file into a plat::IStream*
//   DRFL_LoadFD3A(stream, thread, memory, 13, 1, 0, 1) a drawing file into the memory
// What is read back is untrusted: every count and length is checked against the bytes there,
// and a bad file changes nothing in the memory.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/modules/module_table.h"
#include "platform/util/huge_array.h"

namespace plat {

inline constexpr std::string_view kFigureLibraryName = "reruv.dll";
inline constexpr std::string_view kDrawingFileLibraryName = "zudazo.dll";

// The four huge arrays of a figure memory; a memory is valid when all four exist.
struct FigureMemory {
    std::array<HugeArrayHandle, 4> arrays{};
};

// Errors of VOV_getError.
enum FigureLibraryError : int32_t {
    kFigureOk = 0,
    kFigureNoMemory = 1,       // memory ran out
    kFigureBadHandle = 2,      // an unknown thread, id or memory
    kFigureBadNumber = 3,      // no figure of that number, or a page outside the memory
    kFigureMemoryFull = 4,     // the memory or page is full
    kFigureBadData = 5,        // figure data or a drawing file that is not well formed
    kFigureBufferTooSmall = 6, // the caller's buffer does not hold the data
};

// Figure data.
inline constexpr uint16_t kFigureMarkBit = 0x4000;  // in the first word
inline constexpr uint8_t kFigureTypeMask = 0x1F;    // of byte 2
inline constexpr uint8_t kFigureTypeIndexed = 11;   // measured by VOV_inquireIndex
inline constexpr uint8_t kFigureTypeWithArray = 15; // further content in a huge array
inline constexpr size_t kFigureHeadSize = 24;
inline constexpr size_t kFigureWithArraySize = 42;
inline constexpr size_t kFigureArrayWordOffset = 24;
inline constexpr size_t kFigureArrayHandleOffset = 26;
inline constexpr size_t kFigureMaxSize = size_t{1} << 24;
inline constexpr uint32_t kFigureMaxPages = 2048;
inline constexpr uint32_t kFigureMaxPerPage = 32767;
// Read flags of VOV_getFig.
inline constexpr int32_t kFigureReadHead = 0x8000;

// What VOV_inquireIndex fills: u16 type, u32 data size, then from byte 6 four i32 of the
// region (left, right, top, bottom), all in the machine's order.
using FigureIndexRecord = std::array<uint8_t, 22>;
struct FigureRegion {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
FigureRegion ReadIndexRecordRegion(const FigureIndexRecord& record);

// The ellipse arc of VOV_calcEllipPoint (library units; angles in 1/64 degree).
struct FigureEllipseArc {
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t radiusX = 0;
    int32_t radiusY = 0;
    int32_t startAngle = 0;
    int32_t endAngle = 0;
    int32_t rotation = 0;
};

// What VOV_draw of an id has drawn: the figures, those the device refused to paint, and the
// last region in device units.
struct FigureDrawLog {
    uint32_t figuresDrawn = 0;
    uint32_t paintsFailed = 0;
    FigureRegion lastRegion;
    intptr_t device = 0;
};
// The draw log of an id; false for an id that is not live.
[[nodiscard]] bool GetFigureDrawLog(ModuleWord id, FigureDrawLog& out);

// Figure data of a type with a region and the figure's own bytes after the head. For type 15
// the bytes are the further content, after a 42-byte figure, as the figure manager keeps it.
std::vector<uint8_t> MakeFigure(uint8_t type, const FigureRegion& region, std::span<const uint8_t> bytes);

std::span<const ModuleEntry> FigureLibraryEntries();
std::span<const ModuleEntry> DrawingFileEntries();

// Registers both modules in the table unless a module of that name is there already (a
// stand-in of a test stays). False when neither could be registered nor found.
[[nodiscard]] bool EnsureFigureLibrariesRegistered(ModuleTable& table);

}  // namespace plat
