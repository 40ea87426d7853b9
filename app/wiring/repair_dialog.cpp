/*
 * Builds a dialog from a title and a list of notices and shows it through the navigator that holds
 * a given widget. tellRepairsOnceOpened waits for the store's flush, puts repairs and unread data
 * into one first dialog, and only then subscribes to later notices. Those go through the same
 * showRepairNotices, under the title for unread data.
 */
#include "wiring/repair_dialog.h"

#include <zorv/zorv.h>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "constants.h"
#include "features/boxes/repair_notice.h"
#include "features/boxes/store_notices.h"
#include "text_styles.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/navigator.h"

namespace zephron {
namespace {

constexpr QSize kPanelSize{700, 500};
constexpr int kMargin = 48;

QLabel* label(const QString& text, const QFont& font, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    shown->setFont(font);
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignCenter);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, bright_green);
    shown->setPalette(palette);
    return shown;
}

std::unique_ptr<QWidget> noticeContent(const QString& title, const QStringList& notices) {
    auto content = std::make_unique<QWidget>();
    content->setAccessibleName(title);
    auto* column = new QVBoxLayout(content.get());
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin / 2);
    column->addWidget(label(title, textFont(TextFamily::KronaOne, 25), content.get()));
    // This stretch and the one after the notices share the spare height, which keeps the notices
    // midway between the title and the button.
    column->addStretch();
    column->addWidget(label(notices.join(QStringLiteral("\n\n")), textFont(TextFamily::Amiko, 15),
                            content.get()));
    column->addStretch();
    auto* close = new DialogButton(QStringLiteral("close"), content.get());
    // The frame is looked up at the click, because the content is placed in a DialogFrame only
    // after this function has returned.
    QObject::connect(close, &QAbstractButton::clicked, content.get(),
                     [frame = content.get()] { DialogFrame::of(frame)->close(); });
    column->addWidget(close, 0, Qt::AlignHCenter);
    return content;
}

const QString kRepaired = QStringLiteral("Data repaired");
const QString kUnread = QStringLiteral("Data kept unread");

}  // namespace

void showRepairNotices(QWidget* context, const QString& title, const QStringList& notices) {
    Navigator* navigator = Navigator::of(context);
    // Callers pass their list unchecked: a start with nothing to tell ends here without a dialog.
    if (notices.isEmpty() || !navigator) return;
    navigator->showDialog(std::make_unique<DialogFrame>(noticeContent(title, notices), kPanelSize));
}

void tellRepairsOnceOpened(QWidget* context) {
    zorv::Zorv().flush().then([context = QPointer<QWidget>(context)] {
        if (!context) return;
        const QStringList repairs = repairNotices(zorv::Zorv().takeRepairReports());
        const QStringList unread = storeNotices().take();
        // One repair and two unread notices make a single dialog titled "Data repaired", the
        // repair first; the other title is used only when there is no repair.
        showRepairNotices(context, repairs.isEmpty() ? kUnread : kRepaired, repairs + unread);
        // Noted later: told once the call that noted it is over, all at once.
        if (Navigator* navigator = Navigator::of(context)) {
            // The navigator is the connection's context, so the connection ends with it and the
            // captured pointer is not used after its destruction.
            QObject::connect(
                &storeNotices(), &StoreNotices::noted, navigator,
                [navigator] {
                    // Asks for the current screen at this moment, since the one shown at the start
                    // may have been replaced by now.
                    showRepairNotices(navigator->currentScreen(), kUnread, storeNotices().take());
                },
                Qt::QueuedConnection);
        }
    });
}

}  // namespace zephron
