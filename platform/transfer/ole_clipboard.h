#pragma once
// The OLE clipboard over the process clipboard (platform/win/clipboard.h). Setting a data object
// offers each of its formats there for rendering on request: a reader of the process clipboard
// gets the bytes the data object renders (global memory whole, a stream's bytes, a storage's
// compound-file image), and a reader of the OLE clipboard in this process gets the data object
// itself. The clipboard holds one reference to the data object until it is emptied (by anyone),
// flushed or set again.

#include "platform/com/ole_interfaces.h"
#include "platform/win/messages.h"

namespace plat {

// Empties the clipboard, with `owner` (0: none) as its owner, and offers the data object's
// formats (null: only empties). CLIPBRD_E_CANT_OPEN while the clipboard is held open; the data
// object's enumeration error.
[[nodiscard]] HRESULT OleSetClipboard(IDataObject* data, win::WindowHandle owner = 0);

// The data on the clipboard, with one reference for the caller: the data object that was set,
// while it is still there, otherwise a data object over the process clipboard's bytes (each read
// opens the clipboard; global memory, storages and streams are made from a copy of the bytes, a
// storage only from a valid compound-file image).
[[nodiscard]] HRESULT OleGetClipboard(IDataObject** out);

// Renders every format of the data object that was set into the process clipboard and lets the
// data object go; formats that fail to render are dropped. S_OK also when nothing was set;
// CLIPBRD_E_CANT_OPEN while the clipboard is held open.
[[nodiscard]] HRESULT OleFlushClipboard();

// S_OK when `data` is the data object on the clipboard, S_FALSE otherwise.
[[nodiscard]] HRESULT OleIsCurrentClipboard(IDataObject* data);

}  // namespace plat
