#include "features/menu/ui/exit_program.h"

#include <cstdio>
#include <cstdlib>

#include "records/store_access.h"

namespace zephron {

bool exitEndsProgramOn(const QString& kernelType) {
    return kernelType == QLatin1String("winnt") || kernelType == QLatin1String("linux");
}

void exitProgram() {
    // Ending at once would drop a write that was queued a moment before and not yet written.
    waitForPendingWrites();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace zephron
