#pragma once
// The menu screen, reached from the home page's dial. For now its only content is the way back:
// "Workspace", which replaces the menu with a new home page.

#include <QWidget>

namespace zephron {

class TextLink;

class MenuScreen final : public QWidget {
    Q_OBJECT
  public:
    MenuScreen();

    TextLink* workspaceLink() const { return workspace_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TextLink* workspace_;
};

}  // namespace zephron
