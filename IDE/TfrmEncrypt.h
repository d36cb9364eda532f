// The file encryptor ("File Encryptor / Decryptor..."): scrambles a file into a DQF file with
// a password and back, in a worker thread that posts its progress to this window. While a
// worker runs the window refuses to close and the main window does not close either.
#pragma once

#include "ecCommon.h"

#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QComboBox;
class QFileSystemModel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace ide {

class WindowServices;
class TfrmEncrypt;

// The two workers. Each runs one file through the cipher and then posts its end to the window.
class TRunEnc : public QThread {
    Q_OBJECT
  public:
    TRunEnc(TfrmEncrypt& owner, std::string source, std::string target, std::string password,
            const TKeyRowNumbers& keys);

  protected:
    void run() override;

  private:
    TfrmEncrypt& owner_;
    std::string source_, target_, password_;
    TKeyRowNumbers keys_;
};

class TRunDec : public QThread {
    Q_OBJECT
  public:
    TRunDec(TfrmEncrypt& owner, TDqfFile dqf, std::string target);

  protected:
    void run() override;

  private:
    TfrmEncrypt& owner_;
    TDqfFile dqf_;
    std::string target_;
};

class TfrmEncrypt : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmEncrypt(WindowServices& services);
    // A worker still running is stopped and awaited.
    ~TfrmEncrypt() override;

    // "File &Encryptor...": the page last shown, the destination folder set to folder.
    void ShowEncryptor(const std::string& folder);
    // A DQF file opened from the file list: the decrypt page with path, an empty password.
    void ShowDecrypt(const std::string& path, const std::string& folder);

    void ChooseSourceFile();
    void ChooseEncryptedFile();
    void ShowSourceLength();
    void ChooseFileToDecrypt();
    void StartEncrypting();
    void StartDecrypting();
    void StopEncrypting();
    void StopDecrypting();

    // A worker runs (the window may not close).
    bool Running() const { return !canClose_; }
    // The destination folder of the decrypt page.
    const std::string& Folder() const { return folder_; }
    void SetFolder(const std::string& folder);

    QTabWidget* Pages() const { return pages_; }
    QLineEdit* SourceEdit() const { return sourceEdit_; }
    QLineEdit* TargetEdit() const { return targetEdit_; }
    QLineEdit* PasswordEdit() const { return passwordEdit_; }
    QLineEdit* VerifyEdit() const { return verifyEdit_; }
    QLineEdit* DqfEdit() const { return dqfEdit_; }
    QLineEdit* DecryptPasswordEdit() const { return decryptPasswordEdit_; }
    QLabel* LengthLabel() const { return lengthLabel_; }
    QLabel* StatusLabel() const { return statusLabel_; }
    QProgressBar* Progress() const { return progressBar_; }
    QToolButton* EncryptButton() const { return encryptButton_; }
    QToolButton* DecryptButton() const { return decryptButton_; }
    QToolButton* EncryptStopButton() const { return encryptStopButton_; }
    QToolButton* DecryptStopButton() const { return decryptStopButton_; }
    QToolButton* CloseButton() const { return closeButton_; }

  signals:
    void closed();
    // A worker has ended and the window is ready again.
    void runFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class TRunEnc;
    friend class TRunDec;

    // Called by a worker in its own thread.
    TCipherCallbacks WorkerCallbacks();
    void PostEnd(TCipherResult result);

    QWidget* MakeEncryptPage();
    QWidget* MakeDecryptPage();
    QTreeView* MakeFolderTree(QWidget* decrypt);
    void ConnectButtons();

    // In the window's thread.
    void StartWorker(std::unique_ptr<QThread> worker, bool encrypting, const char* status);
    void WorkerEnded(const TCipherResult& result);
    void SetControlsForRun(bool running, bool encrypting);
    void AskStop(const char* question);
    void ShowOnTop();

    WindowServices& services_;
    TKeyGenerator generator_;
    std::unique_ptr<QThread> worker_;
    // Cleared by Stop, read by the worker before each block.
    std::atomic<bool> cipherRunning_{false};
    bool canClose_ = true;
    std::string folder_;

    QLabel* statusLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLineEdit* sourceEdit_ = nullptr;
    QLineEdit* targetEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLineEdit* verifyEdit_ = nullptr;
    QLineEdit* dqfEdit_ = nullptr;
    QLineEdit* decryptPasswordEdit_ = nullptr;
    QPushButton* browseSourceButton_ = nullptr;
    QPushButton* browseTargetButton_ = nullptr;
    QPushButton* lengthButton_ = nullptr;
    QPushButton* browseDqfButton_ = nullptr;
    QLabel* lengthLabel_ = nullptr;
    QToolButton* encryptButton_ = nullptr;
    QToolButton* decryptButton_ = nullptr;
    QToolButton* encryptStopButton_ = nullptr;
    QToolButton* decryptStopButton_ = nullptr;
    QComboBox* driveBox_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
};

} // namespace ide
