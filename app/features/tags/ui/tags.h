#pragma once
// Opening the tag editor: the one place where tags are created, named, deleted and filled with
// tasks.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "features/tags/data/models/tags_model.h"
#include "uikit/navigator.h"

namespace zephron {

// Makes the page that replaces the one beneath the editor when the editor is left.
using RefreshPage = ScreenFactory;

// Opens the tag editor over the page `context` (or the dialog) and returns at once. Without a
// `tag` it edits a new tag, which comes into being with "save" or with its first task. When the
// editor is left through "save", "delete" or "close", and only then, the page beneath is replaced,
// without a transition, by the page `refreshPage` makes, if one is given.
// With a `markedTask` (a task's identifier), the editor opens with that task of the tag scrolled
// into view, marked, and the keyboard on it.
void addTag(QWidget* context, std::shared_ptr<TagModel> tag = nullptr, RefreshPage refreshPage = {},
            const std::string& markedTask = {});

}  // namespace zephron
