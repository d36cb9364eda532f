// The to-do row dialog ("Action..."): the action text and an optional file of one row, added
// to the project's to-do list or changed in place.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace ide {

class WindowServices;

class TfrmAction : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Add, Edit };

    explicit TfrmAction(WindowServices& services);

    // Add: empty boxes, the row appended on "&OK". Edit: the boxes from row (an index into
    // the project's to-do rows), which "&OK" changes.
    void Open(Mode mode, int row);
    // "&OK" is enabled exactly while the action box is not empty.
    void EnableOk();
    void BrowseFile();
    void StoreAction();

    Mode CurrentMode() const { return mode_; }
    QLineEdit* ActionBox() const { return action_; }
    QLineEdit* FileBox() const { return file_; }
    QLabel* ModeLabel() const { return modeLabel_; }
    QToolButton* OKButton() const { return ok_; }
    QToolButton* CloseButton() const { return close_; }

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    WindowServices& services_;
    Mode mode_ = Mode::Add;
    int row_ = -1;
    QLineEdit* action_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QToolButton* ok_ = nullptr;
    QToolButton* close_ = nullptr;
};

} // namespace ide
