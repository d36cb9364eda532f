#include "TfrmEncrypt.h"

#include "DialogParts.h"
#include "FileSys.h"
#include "TRunASM.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCommon.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace ide {

namespace {

std::string TextOf(const QLineEdit* edit) {
    return BytesOf(edit->text());
}

constexpr int kPasswordMax = 255;

QLineEdit* NewEdit(QWidget* parent, const char* name, const char* hint, bool password = false) {
    QLineEdit* edit = NamedEdit(parent, name, hint);
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kPasswordMax);
    }
    return edit;
}

QPushButton* NewBrowse(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(hint));
    return button;
}

QToolButton* NewTool(QWidget* parent, const char* name, const char* text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// A page's start button and its Stop, which waits for a run, at the right.
QHBoxLayout* RunButtons(QToolButton* start, QToolButton* stop) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    stop->setEnabled(false);
    row->addWidget(start);
    row->addWidget(stop);
    return row;
}

// A field with its "..." button on one row.
QWidget* WithBrowse(QWidget* parent, QWidget* field, QWidget* button) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

const char* const kDqfFilter = "Dorv Encrypted File (*.dqf)|*.dqf";

} // namespace

// ---- workers ----

TRunEnc::TRunEnc(TfrmEncrypt& owner, std::string source, std::string target, std::string password,
                 const TKeyRowNumbers& keys)
    : owner_(owner), source_(std::move(source)), target_(std::move(target)),
      password_(std::move(password)), keys_(keys) {}

void TRunEnc::run() {
    owner_.PostEnd(EncryptFile(source_, target_, password_, keys_, owner_.WorkerCallbacks()));
}

TRunDec::TRunDec(TfrmEncrypt& owner, TDqfFile dqf, std::string target)
    : owner_(owner), dqf_(std::move(dqf)), target_(std::move(target)) {}

void TRunDec::run() {
    owner_.PostEnd(DecryptFile(dqf_, target_, owner_.WorkerCallbacks()));
}

// ---- window ----

TfrmEncrypt::TfrmEncrypt(WindowServices& services)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("frmEncrypt"));
    setWindowTitle(QStringLiteral("File Encryptor / Decryptor..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Status:"), this));
    statusLabel_ = new QLabel(QStringLiteral("Ready"), this);
    statusLabel_->setObjectName(QStringLiteral("Label2"));
    top->addWidget(statusLabel_, 1);
    closeButton_ = NewTool(this, "ToolButton1", "&Close");
    connect(closeButton_, &QToolButton::clicked, this, &QWidget::close);
    top->addWidget(closeButton_);
    layout->addLayout(top);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(progressBar_);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(pages_, 1);

    pages_->addTab(MakeEncryptPage(), QStringLiteral("Encrypt"));
    pages_->addTab(MakeDecryptPage(), QStringLiteral("Decrypt"));
    ConnectButtons();
    resize(440, 400);
}

QWidget* TfrmEncrypt::MakeEncryptPage() {
    auto* encrypt = new QWidget;
    auto* encForm = new QFormLayout(encrypt);
    sourceEdit_ = NewEdit(encrypt, "Edit1", "Source File to Encrypt");
    browseSourceButton_ = NewBrowse(encrypt, "Button1", "...", "Browse...");
    encForm->addRow(QStringLiteral("File:"), WithBrowse(encrypt, sourceEdit_, browseSourceButton_));
    lengthLabel_ = new QLabel(QStringLiteral("N/A"), encrypt);
    lengthLabel_->setObjectName(QStringLiteral("Label5"));
    lengthButton_ = NewBrowse(encrypt, "Button3", "Get Length", "Get File Length");
    encForm->addRow(QStringLiteral("Length:"), WithBrowse(encrypt, lengthLabel_, lengthButton_));
    targetEdit_ = NewEdit(encrypt, "Edit2", "Save As (Encrypted Filename)");
    browseTargetButton_ = NewBrowse(encrypt, "Button2", "...", "Browse...");
    encForm->addRow(QStringLiteral("Save As:"),
                    WithBrowse(encrypt, targetEdit_, browseTargetButton_));
    passwordEdit_ = NewEdit(encrypt, "Edit3", "Password", true);
    encForm->addRow(QStringLiteral("Password:"), passwordEdit_);
    verifyEdit_ = NewEdit(encrypt, "Edit4", "Password (verify)", true);
    encForm->addRow(QStringLiteral("Verify Password:"), verifyEdit_);
    encryptButton_ = NewTool(encrypt, "ToolButton2", "&Encrypt");
    encryptStopButton_ = NewTool(encrypt, "ToolButton4", "Stop");
    encForm->addRow(RunButtons(encryptButton_, encryptStopButton_));
    return encrypt;
}

QWidget* TfrmEncrypt::MakeDecryptPage() {
    auto* decrypt = new QWidget;
    auto* decForm = new QFormLayout(decrypt);
    dqfEdit_ = NewEdit(decrypt, "Edit5", "File to Decrypt");
    browseDqfButton_ = NewBrowse(decrypt, "Button4", "...", "Browse...");
    decForm->addRow(QStringLiteral("File:"), WithBrowse(decrypt, dqfEdit_, browseDqfButton_));
    decryptPasswordEdit_ = NewEdit(decrypt, "Edit6", "Password", true);
    decForm->addRow(QStringLiteral("Password:"), decryptPasswordEdit_);
    driveBox_ = new QComboBox(decrypt);
    driveBox_->setObjectName(QStringLiteral("DriveComboBox1"));
    driveBox_->setToolTip(QStringLiteral("Drive"));
    driveBox_->addItem(QStringLiteral("/"));
    decForm->addRow(QStringLiteral("Destination:"), driveBox_);
    decForm->addRow(MakeFolderTree(decrypt));
    decryptButton_ = NewTool(decrypt, "ToolButton3", "&Decrypt");
    decryptStopButton_ = NewTool(decrypt, "ToolButton5", "Stop");
    decForm->addRow(RunButtons(decryptButton_, decryptStopButton_));
    return decrypt;
}

// The destination folder of a decryption.
QTreeView* TfrmEncrypt::MakeFolderTree(QWidget* decrypt) {
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    folders_->setRootPath(QStringLiteral("/"));
    folderTree_ = new QTreeView(decrypt);
    folderTree_->setObjectName(QStringLiteral("DirectoryListBox1"));
    folderTree_->setToolTip(QStringLiteral("Folder"));
    folderTree_->setModel(folders_);
    folderTree_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        folderTree_->hideColumn(column);
    folderTree_->setMinimumHeight(140);
    // Folders are read in the background: the chosen one comes into view once it is there.
    connect(folders_, &QFileSystemModel::directoryLoaded, this,
            [this] { folderTree_->scrollTo(folderTree_->currentIndex()); });
    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) folder_ = PathFromQt(folders_->filePath(index));
            });
    return folderTree_;
}

void TfrmEncrypt::ConnectButtons() {
    connect(browseSourceButton_, &QPushButton::clicked, this, [this] { ChooseSourceFile(); });
    connect(browseTargetButton_, &QPushButton::clicked, this, [this] { ChooseEncryptedFile(); });
    connect(lengthButton_, &QPushButton::clicked, this, [this] { ShowSourceLength(); });
    connect(browseDqfButton_, &QPushButton::clicked, this, [this] { ChooseFileToDecrypt(); });
    connect(encryptButton_, &QToolButton::clicked, this, [this] { StartEncrypting(); });
    connect(decryptButton_, &QToolButton::clicked, this, [this] { StartDecrypting(); });
    connect(encryptStopButton_, &QToolButton::clicked, this, [this] { StopEncrypting(); });
    connect(decryptStopButton_, &QToolButton::clicked, this, [this] { StopDecrypting(); });
}

TfrmEncrypt::~TfrmEncrypt() {
    cipherRunning_ = false;
    if (worker_) worker_->wait();
}

void TfrmEncrypt::ShowOnTop() {
    if (!isVisible()) {
        if (const QScreen* s = screen()) {
            QRect box = frameGeometry();
            box.moveCenter(s->availableGeometry().center());
            move(box.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
}

void TfrmEncrypt::ShowEncryptor(const std::string& folder) {
    if (!Running()) SetFolder(folder);
    ShowOnTop();
}

void TfrmEncrypt::ShowDecrypt(const std::string& path, const std::string& folder) {
    // A run under way keeps its fields; the window only comes up.
    if (!Running()) {
        pages_->setCurrentIndex(1);
        dqfEdit_->setText(PathToQt(path));
        decryptPasswordEdit_->clear();
        SetFolder(folder);
    }
    ShowOnTop();
    if (!Running()) decryptPasswordEdit_->setFocus();
}

void TfrmEncrypt::SetFolder(const std::string& folder) {
    folder_ = folder;
    const QModelIndex index = folders_->index(PathToQt(zfs::ResolvePath(folder)));
    if (!index.isValid()) return;
    QSignalBlocker quiet(folderTree_->selectionModel());
    folderTree_->setCurrentIndex(index);
    folderTree_->scrollTo(index);
}

void TfrmEncrypt::ChooseSourceFile() {
    FileDialogSpec dialog{QStringLiteral("Open File to Encrypt..."),
                          {},
                          PathFromQt(sourceEdit_->text()),
                          "All Files (*.*)|*.*",
                          {}};
    auto answer = services_.Prompts().OpenFileName(this, dialog);
    if (!answer) return;
    sourceEdit_->setText(PathToQt(*answer));
    targetEdit_->setText(PathToQt(DefaultEncryptedName(*answer)));
    ShowSourceLength();
}

void TfrmEncrypt::ChooseEncryptedFile() {
    FileDialogSpec dialog{QStringLiteral("Save Encrypted file as..."),
                          {},
                          PathFromQt(targetEdit_->text()),
                          kDqfFilter,
                          QStringLiteral("dqf")};
    if (auto answer = services_.Prompts().SaveFileName(this, dialog))
        targetEdit_->setText(PathToQt(*answer));
}

void TfrmEncrypt::ShowSourceLength() {
    const std::int64_t length = GetFileLength(PathFromQt(sourceEdit_->text()));
    lengthLabel_->setText(length < 0 ? QStringLiteral("N/A")
                                     : QString::number(length) + QStringLiteral(" bytes"));
}

void TfrmEncrypt::ChooseFileToDecrypt() {
    FileDialogSpec dialog{QStringLiteral("Open File to Decrypt..."),
                          {},
                          PathFromQt(dqfEdit_->text()),
                          kDqfFilter,
                          {}};
    if (auto answer = services_.Prompts().OpenFileName(this, dialog))
        dqfEdit_->setText(PathToQt(*answer));
}

void TfrmEncrypt::StartEncrypting() {
    if (Running()) return;
    progressBar_->setValue(0);
    const std::string source = PathFromQt(sourceEdit_->text());
    const std::string target = PathFromQt(targetEdit_->text());
    const std::string password = TextOf(passwordEdit_);
    if (std::string refusal = CheckEncrypt(source, target, password, TextOf(verifyEdit_));
        !refusal.empty()) {
        services_.ErrorBox(refusal);
        return;
    }
    StartWorker(
        std::make_unique<TRunEnc>(*this, source, target, password, NewKeyRowNumbers(generator_)),
        true, "Encrypting...");
}

void TfrmEncrypt::StartDecrypting() {
    if (Running()) return;
    progressBar_->setValue(0);
    const std::string path = PathFromQt(dqfEdit_->text());
    TDqfFile dqf = TDqfFile::Open(path, TextOf(decryptPasswordEdit_));
    if (!dqf.Ok()) {
        services_.ErrorBox(dqf.Message());
        return;
    }
    const std::string target = dqf.TargetIn(folder_);
    if (std::string refusal = dqf.CheckTarget(target); !refusal.empty()) {
        services_.ErrorBox(refusal);
        return;
    }
    if (DecryptTargetExists(target) &&
        !services_.Prompts().AskYesNo(this,
                                      Latin1Text("Do you want to overwrite [" + target + "]?")))
        return;
    StartWorker(std::make_unique<TRunDec>(*this, std::move(dqf), target), false, "Decrypting...");
}

void TfrmEncrypt::AskStop(const char* question) {
    if (!cipherRunning_) return;
    if (services_.Prompts().AskYesNo(this, QString::fromLatin1(question))) cipherRunning_ = false;
}

void TfrmEncrypt::StopEncrypting() {
    AskStop("Do you want to terminate the Encryption?");
}

void TfrmEncrypt::StopDecrypting() {
    AskStop("Do you want to terminate the Decryption?");
}

void TfrmEncrypt::StartWorker(std::unique_ptr<QThread> worker, bool encrypting,
                              const char* status) {
    statusLabel_->setText(QString::fromLatin1(status));
    progressBar_->setFocus();
    // The running state holds before the worker starts, so nothing can slip in between.
    cipherRunning_ = true;
    canClose_ = false;
    SetControlsForRun(true, encrypting);
    worker_ = std::move(worker);
    worker_->start(TRunASM::QtPriority(ConfiguredThreadPriority(services_.Cfg())));
}

TCipherCallbacks TfrmEncrypt::WorkerCallbacks() {
    return {[this](int percent) {
                QMetaObject::invokeMethod(
                    this, [this, percent] { progressBar_->setValue(percent); },
                    Qt::QueuedConnection);
            },
            [this] { return !cipherRunning_.load(); }};
}

void TfrmEncrypt::PostEnd(TCipherResult result) {
    QMetaObject::invokeMethod(
        this, [this, r = std::move(result)] { WorkerEnded(r); }, Qt::QueuedConnection);
}

void TfrmEncrypt::WorkerEnded(const TCipherResult& result) {
    if (worker_) worker_->wait();
    worker_.reset();
    SetControlsForRun(false, false);
    progressBar_->setValue(0);
    statusLabel_->setText(QStringLiteral("Ready"));
    cipherRunning_ = false;
    canClose_ = true;
    // The file list shows the new file.
    services_.FileListChanged();
    services_.RequestRefresh();
    if (result.end == TCipherEnd::Failed) services_.ErrorBox(result.message);
    emit runFinished();
}

void TfrmEncrypt::SetControlsForRun(bool running, bool encrypting) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             closeButton_, encryptButton_, decryptButton_, browseSourceButton_, browseTargetButton_,
             lengthButton_, browseDqfButton_, sourceEdit_, targetEdit_, passwordEdit_, verifyEdit_,
             dqfEdit_, decryptPasswordEdit_, driveBox_, folderTree_})
        w->setEnabled(!running);
    encryptStopButton_->setEnabled(running && encrypting);
    decryptStopButton_->setEnabled(running && !encrypting);
}

void TfrmEncrypt::closeEvent(QCloseEvent* event) {
    if (!canClose_) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace ide
