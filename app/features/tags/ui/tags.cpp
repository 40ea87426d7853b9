#include "features/tags/ui/tags.h"

#include "features/tags/ui/tag_editor.h"
#include "uikit/dialog_frame.h"
#include "uikit/navigator.h"

namespace zephron {

void addTag(QWidget* context, std::shared_ptr<TagModel> tag, RefreshPage refreshPage) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) return;
    navigator->showDialog(std::make_unique<DialogFrame>(
        std::make_unique<TagEditor>(std::move(tag), std::move(refreshPage)),
        &TagEditor::panelSize));
}

}  // namespace zephron
