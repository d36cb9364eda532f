// The about window, also the splash screen of the first start.
#pragma once

#include <QWidget>

class QLabel;

namespace ide {

class TfrmAbout : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    bool AboutShown() const { return aboutShown_; }

  signals:
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool aboutShown_ = false;
    QLabel* versionLabel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
};

} // namespace ide
