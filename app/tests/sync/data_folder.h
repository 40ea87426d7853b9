#pragma once
// A data folder opened in the test process as the program opens it for sync: the store on the
// folder with the records' adapters, the boxes of tags and of deletion traces open; and closed
// again, so that another folder, or a zephron-data run, can have it.

#include <zorv/zorv.h>

#include <QString>
#include <filesystem>
#include <string>

#include "features/boxes/record_adapters.h"
#include "features/tags/data/models/tags_model.h"
#include "records/box_list.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"

namespace zephron::sync::testing {

inline QtExecutor& ownerExecutor() {
    static QtExecutor owner;
    return owner;
}

inline void openDataFolder(const QString& folder) {
    zorv::Zorv().init(std::filesystem::path(folder.toStdString()), ownerExecutor());
    registerRecordAdapters(zorv::Zorv());
    waitOnEventLoop(zorv::Zorv().openBox<TagModel>(std::string(kTagsBox)));
    waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>(std::string(kDeletionsBox)));
}

// Writes what is pending and closes every box.
inline void closeDataFolder() {
    waitOnEventLoop(zorv::Zorv().flush());
    waitOnEventLoop(closeListedBoxes());
}

}  // namespace zephron::sync::testing
