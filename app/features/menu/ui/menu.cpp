#include "features/menu/ui/menu.h"

#include <QPainter>
#include <memory>

#include "constants.h"
#include "features/home/ui/home.h"
#include "features/home/ui/text_link.h"
#include "shell/navigator.h"
#include "text_styles.h"

namespace zephron {

MenuScreen::MenuScreen()
    : workspace_(new TextLink(QStringLiteral("Workspace"), textFont(TextFamily::KronaOne, 15),
                              bright_green, this)) {
    setAccessibleName(QStringLiteral("Menu"));
    connect(workspace_, &TextLink::clicked, this,
            [this] { Navigator::of(this)->replace(std::make_unique<HomePage>()); });
}

void MenuScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QRect link(QPoint(), workspace_->sizeHint());
    link.moveCenter(rect().center());
    workspace_->setGeometry(link);
}

void MenuScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::black);
}

}  // namespace zephron
