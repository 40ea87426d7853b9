#pragma once
// The username dialog: sets, replaces or clears the name the home page greets the user with,
// kept as text in the box "user" under "name" (null once deleted, absent before the first save).
//
// It reads the stored name once, when it opens: "delete" is offered only when a name was stored,
// and the field starts with that name. "save" trims the field's text, puts it back into the field
// and stores it unless it is empty; "delete" stores null under "name"; "close", a click outside
// the panel and Escape store nothing. Every one of them closes the dialog. Enter in the field
// does not save. Writes are not awaited.

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "uikit/field_dialog.h"

namespace zephron {

inline constexpr int kUsernameMaxLength = 15;

// The dialog's content for `storedName`, the name under "name" when the dialog opens. Its
// buttons write to the box "user", which must be open.
std::unique_ptr<FieldDialog> usernameDialog(const std::optional<std::string>& storedName);

// Opens the box "user" (the open box when it is open already), reads "name" and shows the
// dialog over the page `context`, without waiting for it to close. When the box cannot be opened,
// or `context` is gone by then, nothing is shown.
void changeUsername(QWidget* context);

}  // namespace zephron
