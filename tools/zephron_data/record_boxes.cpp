/*
 * Opens and closes the store's boxes in a plain blocking way, for a command-line program. The
 * store runs on Qt's event loop, and each future is waited for by turning that loop in the calling
 * thread. A successful open must come before a close.
 */
#include "record_boxes.h"

#include <zorv/zorv.h>
#include <zorv/zorv_error.h>

#include <string>

#include "features/boxes/record_adapters.h"
#include "features/tags/data/models/tags_model.h"
#include "records/box_list.h"
#include "records/event_loop_wait.h"
#include "records/qt_executor.h"

namespace zephron::data {
namespace {

// The store's owner thread is this one, through Qt's event loop, where sync reports too.
QtExecutor& ownerLoop() {
    static QtExecutor executor;
    return executor;
}

}  // namespace

bool openRecordBoxes(const std::filesystem::path& dir, std::ostream& err) {
    try {
        // The adapters go in between starting the store and opening the tag box, whose TagModel
        // records need them.
        zorv::Zorv().init(dir, ownerLoop());
        registerRecordAdapters(zorv::Zorv());
        waitOnEventLoop(zorv::Zorv().openBox<TagModel>(std::string(kTagsBox)));
        waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>(std::string(kDeletionsBox)));
        return true;
    } catch (const zorv::ZorvError& failure) {
        if (failure.kind() == zorv::ZorvErrorKind::BoxInUse) {
            err << "zephron-data: the folder is in use by another process (is Zephron running "
                   "in it?)\n";
        } else {
            err << "zephron-data: cannot open the folder's boxes: " << failure.what() << "\n";
        }
    } catch (const std::exception& failure) {
        err << "zephron-data: cannot open the folder's boxes: " << failure.what() << "\n";
    }
    return false;
}

void closeRecordBoxes() {
    // Pending writes are flushed before the boxes go.
    waitOnEventLoop(zorv::Zorv().flush());
    waitOnEventLoop(closeListedBoxes());
}

}  // namespace zephron::data
