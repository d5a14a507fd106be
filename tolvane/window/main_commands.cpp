#include "tolvane/window/main_commands.h"

#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"

namespace tolvane {

void mnuFileExit_Click() { QuitProgram(); }

bool HandleMainCommand(WORD id) {
    switch (id) {
        case IDM_FILE_EXIT: mnuFileExit_Click(); return true;
    }
    return false;
}

}  // namespace tolvane
