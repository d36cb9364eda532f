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

    void Button1Click();     // browse for the source
    void Button2Click();     // browse for the encrypted file
    void Button3Click();     // "Get Length"
    void Button4Click();     // browse for the file to decrypt
    void ToolButton2Click(); // "&Encrypt"
    void ToolButton3Click(); // "&Decrypt"
    void ToolButton4Click(); // "Stop" of the encrypt page
    void ToolButton5Click(); // "Stop" of the decrypt page

    // A worker runs (the window may not close).
    bool Running() const { return !canClose_; }
    // The destination folder of the decrypt page.
    const std::string& Folder() const { return folder_; }
    void SetFolder(const std::string& folder);

    QTabWidget* Pages() const { return pageControl1_; }
    QLineEdit* SourceEdit() const { return edit1_; }
    QLineEdit* TargetEdit() const { return edit2_; }
    QLineEdit* PasswordEdit() const { return edit3_; }
    QLineEdit* VerifyEdit() const { return edit4_; }
    QLineEdit* DqfEdit() const { return edit5_; }
    QLineEdit* DecryptPasswordEdit() const { return edit6_; }
    QLabel* LengthLabel() const { return label5_; }
    QLabel* StatusLabel() const { return label2_; }
    QProgressBar* Progress() const { return progressBar1_; }
    QToolButton* EncryptButton() const { return toolButton2_; }
    QToolButton* DecryptButton() const { return toolButton3_; }
    QToolButton* EncryptStopButton() const { return toolButton4_; }
    QToolButton* DecryptStopButton() const { return toolButton5_; }
    QToolButton* CloseButton() const { return toolButton1_; }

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

    QLabel* label2_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QToolButton* toolButton1_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    QLineEdit* edit4_ = nullptr;
    QLineEdit* edit5_ = nullptr;
    QLineEdit* edit6_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPushButton* button4_ = nullptr;
    QLabel* label5_ = nullptr;
    QToolButton* toolButton2_ = nullptr;
    QToolButton* toolButton3_ = nullptr;
    QToolButton* toolButton4_ = nullptr;
    QToolButton* toolButton5_ = nullptr;
    QComboBox* driveComboBox1_ = nullptr;
    QTreeView* directoryListBox1_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
};

} // namespace ide
