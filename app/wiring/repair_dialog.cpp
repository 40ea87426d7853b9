#include "wiring/repair_dialog.h"

#include <zorv/zorv.h>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "constants.h"
#include "features/boxes/repair_notice.h"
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

std::unique_ptr<QWidget> noticeContent(const QStringList& notices) {
    auto content = std::make_unique<QWidget>();
    content->setAccessibleName(QStringLiteral("Data repaired"));
    auto* column = new QVBoxLayout(content.get());
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin / 2);
    column->addWidget(
        label(QStringLiteral("Data repaired"), textFont(TextFamily::KronaOne, 25), content.get()));
    column->addStretch();
    column->addWidget(label(notices.join(QStringLiteral("\n\n")), textFont(TextFamily::Amiko, 15),
                            content.get()));
    column->addStretch();
    auto* close = new DialogButton(QStringLiteral("close"), content.get());
    QObject::connect(close, &QAbstractButton::clicked, content.get(),
                     [frame = content.get()] { DialogFrame::of(frame)->close(); });
    column->addWidget(close, 0, Qt::AlignHCenter);
    return content;
}

}  // namespace

void showRepairNotices(QWidget* context, const QStringList& notices) {
    Navigator* navigator = Navigator::of(context);
    if (notices.isEmpty() || !navigator) return;
    navigator->showDialog(std::make_unique<DialogFrame>(noticeContent(notices), kPanelSize));
}

void tellRepairsOnceOpened(QWidget* context) {
    zorv::Zorv().flush().then([context = QPointer<QWidget>(context)] {
        if (!context) return;
        showRepairNotices(context, repairNotices(zorv::Zorv().takeRepairReports()));
    });
}

}  // namespace zephron
