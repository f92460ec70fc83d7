/*
 * Defines the class objects through which the library's six classes are created. Each one ties a
 * class identifier and a ProgID to the runtime class that makes the object, and is handed the
 * application lock that the objects also use. They are static objects, constructed when the module
 * is initialized, so LibraryAppLock() has to work that early.
 */
#include "library/server/library_classes.h"

#include <array>

#include "library/errors/err_msg_file.h"
#include "library/frame/library_app_lock.h"
#include "library/keisen/keisen_table_names.h"
#include "library/keys/key_assigns.h"
#include "library/server/kelto_lib.h"
#include "library/shell/ext_convert.h"
#include "library/shell/shortcut.h"

namespace klib {
namespace {

// Only the first field differs between the classes: 0x300FB0C5 gives
// {300FB0C5-FA01-11D1-80FE-00A0241E33CA}.
constexpr plat::CLSID LibraryClassId(uint32_t first) {
    return plat::CLSID{first, 0xFA01, 0x11D1, {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
}

plat::COleObjectFactory keltoLibFactory(kKeltoLibClassId, CKeltoLib::RuntimeClass(), kKeltoLibProgId, LibraryAppLock());
plat::COleObjectFactory errorMessageFactory(LibraryClassId(0x300FB0C5), CErrMsgFile::RuntimeClass(),
                                            u"VL.ErrorBMessage.1", LibraryAppLock());
plat::COleObjectFactory extConvertFactory(LibraryClassId(0x300FB0B7), CVlExtCnv::RuntimeClass(), u"VL.ExtBConvertFile",
                                          LibraryAppLock());
plat::COleObjectFactory shortcutFactory(LibraryClassId(0x300FB0B5), CVlShrct::RuntimeClass(), u"VL.ShortBCut.1",
                                        LibraryAppLock());
plat::COleObjectFactory keisenTableFactory(LibraryClassId(0x300FB0BD), CKeisenTableNames::RuntimeClass(),
                                           u"KeltoB.KeisenTableList.1", LibraryAppLock());
plat::COleObjectFactory keyTableFactory(LibraryClassId(0x300FB0C1), CKeyAssigns::RuntimeClass(), u"VL.KeyBTable.1",
                                        LibraryAppLock());

// The size must match the entries: one too many fails to compile, while a size set too high leaves
// null pointers at the end.
const std::array<plat::COleObjectFactory*, 6> kFactories{&keltoLibFactory,    &errorMessageFactory,
                                                         &extConvertFactory,  &shortcutFactory,
                                                         &keisenTableFactory, &keyTableFactory};

}  // namespace

std::span<plat::COleObjectFactory* const> LibraryFactories() { return kFactories; }

}  // namespace klib
