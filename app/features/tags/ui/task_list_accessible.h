#pragma once
// How assistive technology sees the tag editor's task list: a list of entries, each named by its
// title and description and holding its status badge (text) and its "done?" and "delete"
// buttons, which can be pressed.

namespace zephron {

class TaskList;

// Puts the task list's interfaces in place; called by every task list, effective once.
void installTaskListAccessibility();

// Tells assistive technology that the entries changed.
void taskListChanged(TaskList& list);
// Tells assistive technology that the keyboard moved to a badge of an entry.
void taskListFocusMoved(TaskList& list, int entry, int actionIndex);

}  // namespace zephron
