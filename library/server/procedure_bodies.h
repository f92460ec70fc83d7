#pragma once
// Everything the generated procedure table binds: CKeltoLib, whose table it is, and the headers
// of the procedures built so far.

#include "library/file/converter_availability.h"
#include "library/file/document_management.h"
#include "library/file/document_password.h"
#include "library/file/filer_global_store.h"
#include "library/file/file_load.h"
#include "library/file/open_command.h"
#include "library/file/save_type_list.h"
#include "library/file/save_types.h"
#include "library/menus/definition_file_access.h"
#include "library/server/kelto_lib.h"
#include "library/server/system_procedures.h"
#include "library/startup/application_startup.h"
#include "library/startup/command_line.h"
#include "library/startup/dialog_data.h"
#include "library/startup/settings_procedures.h"
#include "library/startup/toolbox_events.h"
#include "library/startup/window_events.h"
