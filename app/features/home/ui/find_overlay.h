#pragma once
// Find, over the home page: the page darkened, and over it a column 640 wide with the search
// field, the count of what was found and the results (features/home/ui/find_results.h), which
// follow every keystroke. Up and Down in the field choose a result, Enter opens the chosen one
// (the first when none is chosen), as a click on a result does; Escape, or a click beside the
// column, closes Find. Tab goes between the field and the results, never to the page beneath.
// The results are a list whose accessible description gives their count.

#include <QWidget>
#include <memory>

#include "features/home/ui/find_index.h"

class QLabel;
class QScrollArea;

namespace zephron {

class FindResults;
class OneLineInput;

class FindOverlay final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kColumnWidth = 640;
    // The results shown at most; the count tells how many there are in all.
    static constexpr std::size_t kMaxShown = 200;

    explicit FindOverlay(zorv::Box<TagModel> tags, QWidget* parent = nullptr);

    // Shows Find over the whole of its parent, with the keyboard in the field and what was typed
    // before selected.
    void open();

    OneLineInput* field() const { return field_; }
    QLabel* countLine() const { return count_; }
    FindResults* results() const { return results_; }

  signals:
    // A result was opened; Find has closed.
    void itemOpened(const zephron::FoundItem& item);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void search();
    void openItem(int row);
    void dismiss();
    void placeChildren();

    FindIndex index_;
    OneLineInput* field_;
    QLabel* count_;
    FindResults* results_;
    QScrollArea* column_;
};

}  // namespace zephron
