#include "features/tags/ui/tags.h"

#include <QPointer>

#include "features/tags/ui/tag_editor.h"
#include "uikit/dialog_frame.h"
#include "uikit/navigator.h"

namespace zephron {

void addTag(QWidget* context, std::shared_ptr<TagModel> tag, RefreshPage refreshPage,
            const std::string& markedTask) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) return;
    auto editor = std::make_unique<TagEditor>(std::move(tag), std::move(refreshPage));
    QPointer<TagEditor> shown(editor.get());
    navigator->showDialog(std::make_unique<DialogFrame>(std::move(editor), &TagEditor::panelSize));
    if (markedTask.empty()) return;
    // Once the dialog has taken the keyboard and its place, which it does when it shows.
    QMetaObject::invokeMethod(
        shown,
        [shown, markedTask] {
            if (shown) shown->markTask(markedTask);
        },
        Qt::QueuedConnection);
}

}  // namespace zephron
