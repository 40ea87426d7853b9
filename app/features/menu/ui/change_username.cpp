/*
 * Builds the dialog that edits the stored username and connects its buttons to the box.
 * changeUsername() opens the box first and passes the name found there to usernameDialog(), whose
 * finished content goes to the navigator of the page. The box must be open before a button is
 * clicked, which this order ensures.
 */
#include "features/menu/ui/change_username.h"

#include <QPointer>

#include "features/boxes/username.h"
#include "records/box_list.h"
#include "records/store_access.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"
#include "uikit/navigator.h"
#include "uikit/user_change.h"

namespace zephron {

std::unique_ptr<FieldDialog> usernameDialog(const std::optional<std::string>& storedName) {
    auto content = std::make_unique<FieldDialog>(
        QStringLiteral("Enter Username"),
        makeDialogTextField(DialogTextField::Lines::One, kUsernameMaxLength,
                            QStringLiteral("write your username here"), QStringLiteral("Username")),
        storedName.has_value());
    // Stays valid after the return: moving the unique_ptr hands over ownership but leaves the
    // dialog where it is.
    FieldDialog* dialog = content.get();
    DialogTextField* field = dialog->field();
    if (storedName) field->setText(QString::fromStdString(*storedName));
    QObject::connect(dialog->saveButton(), &QAbstractButton::clicked, dialog, [dialog, field] {
        const QString name = field->text().trimmed();
        field->setText(name);
        saveUsername(name.toStdString(), userChangeNow());
        dialog->closeDialog();
    });
    // Null when there was no stored name, as there is then nothing to delete.
    if (DialogButton* remove = dialog->deleteButton()) {
        QObject::connect(remove, &QAbstractButton::clicked, dialog, [dialog] {
            deleteUsername(userChangeNow());
            dialog->closeDialog();
        });
    }
    QObject::connect(dialog->closeButton(), &QAbstractButton::clicked, dialog,
                     &FieldDialog::closeDialog);
    return content;
}

void changeUsername(QWidget* context) {
    // The box may open after the page is gone; the pointer is then null instead of dangling.
    QPointer<QWidget> page(context);
    openValueBox(kUserBox).then([page](const zorv::Box<zorv::Value>& user) {
        Navigator* navigator = Navigator::of(page);
        if (!navigator) return;
        navigator->showDialog(std::make_unique<DialogFrame>(usernameDialog(storedUsername(user)),
                                                            FieldDialog::kPanelSize));
    });
}

}  // namespace zephron
