// The open project's file filters, EXE filters and default extension.
#pragma once

#include <QWidget>

class QLineEdit;

namespace ide {

class WindowServices;

class TfrmFileFilters : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmFileFilters(WindowServices& services, QWidget* parent = nullptr);

    // The three fields from the open project.
    void ShowProject();
    // Changed fields into the project, which is then modified.
    void AcceptChanges();

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    WindowServices& services_;
    QLineEdit* filters_ = nullptr;
    QLineEdit* exeFilters_ = nullptr;
    QLineEdit* defext_ = nullptr;
};

} // namespace ide
