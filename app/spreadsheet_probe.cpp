#include "app/spreadsheet_probe.h"

#include "platform/config.h"
#include "platform/paths.h"
#include "vb/vb.h"

namespace app {

void probe_spreadsheet_application() {
    const auto& folder = platform::drive_map().program_folder();
    if (!platform::load_config(folder / platform::kConfigFileName).spreadsheet) {
        vb::raise(kErrCannotCreateObject);
    }
}

}  // namespace app
