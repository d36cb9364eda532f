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
    label2_ = new QLabel(QStringLiteral("Ready"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    top->addWidget(label2_, 1);
    toolButton1_ = NewTool(this, "ToolButton1", "&Close");
    connect(toolButton1_, &QToolButton::clicked, this, &QWidget::close);
    top->addWidget(toolButton1_);
    layout->addLayout(top);
    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(progressBar1_);

    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(pageControl1_, 1);

    pageControl1_->addTab(MakeEncryptPage(), QStringLiteral("Encrypt"));
    pageControl1_->addTab(MakeDecryptPage(), QStringLiteral("Decrypt"));
    ConnectButtons();
    resize(440, 400);
}

QWidget* TfrmEncrypt::MakeEncryptPage() {
    auto* encrypt = new QWidget;
    auto* encForm = new QFormLayout(encrypt);
    edit1_ = NewEdit(encrypt, "Edit1", "Source File to Encrypt");
    button1_ = NewBrowse(encrypt, "Button1", "...", "Browse...");
    encForm->addRow(QStringLiteral("File:"), WithBrowse(encrypt, edit1_, button1_));
    label5_ = new QLabel(QStringLiteral("N/A"), encrypt);
    label5_->setObjectName(QStringLiteral("Label5"));
    button3_ = NewBrowse(encrypt, "Button3", "Get Length", "Get File Length");
    encForm->addRow(QStringLiteral("Length:"), WithBrowse(encrypt, label5_, button3_));
    edit2_ = NewEdit(encrypt, "Edit2", "Save As (Encrypted Filename)");
    button2_ = NewBrowse(encrypt, "Button2", "...", "Browse...");
    encForm->addRow(QStringLiteral("Save As:"), WithBrowse(encrypt, edit2_, button2_));
    edit3_ = NewEdit(encrypt, "Edit3", "Password", true);
    encForm->addRow(QStringLiteral("Password:"), edit3_);
    edit4_ = NewEdit(encrypt, "Edit4", "Password (verify)", true);
    encForm->addRow(QStringLiteral("Verify Password:"), edit4_);
    toolButton2_ = NewTool(encrypt, "ToolButton2", "&Encrypt");
    toolButton4_ = NewTool(encrypt, "ToolButton4", "Stop");
    encForm->addRow(RunButtons(toolButton2_, toolButton4_));
    return encrypt;
}

QWidget* TfrmEncrypt::MakeDecryptPage() {
    auto* decrypt = new QWidget;
    auto* decForm = new QFormLayout(decrypt);
    edit5_ = NewEdit(decrypt, "Edit5", "File to Decrypt");
    button4_ = NewBrowse(decrypt, "Button4", "...", "Browse...");
    decForm->addRow(QStringLiteral("File:"), WithBrowse(decrypt, edit5_, button4_));
    edit6_ = NewEdit(decrypt, "Edit6", "Password", true);
    decForm->addRow(QStringLiteral("Password:"), edit6_);
    driveComboBox1_ = new QComboBox(decrypt);
    driveComboBox1_->setObjectName(QStringLiteral("DriveComboBox1"));
    driveComboBox1_->setToolTip(QStringLiteral("Drive"));
    driveComboBox1_->addItem(QStringLiteral("/"));
    decForm->addRow(QStringLiteral("Destination:"), driveComboBox1_);
    decForm->addRow(MakeFolderTree(decrypt));
    toolButton3_ = NewTool(decrypt, "ToolButton3", "&Decrypt");
    toolButton5_ = NewTool(decrypt, "ToolButton5", "Stop");
    decForm->addRow(RunButtons(toolButton3_, toolButton5_));
    return decrypt;
}

// The destination folder of a decryption.
QTreeView* TfrmEncrypt::MakeFolderTree(QWidget* decrypt) {
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    folders_->setRootPath(QStringLiteral("/"));
    directoryListBox1_ = new QTreeView(decrypt);
    directoryListBox1_->setObjectName(QStringLiteral("DirectoryListBox1"));
    directoryListBox1_->setToolTip(QStringLiteral("Folder"));
    directoryListBox1_->setModel(folders_);
    directoryListBox1_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        directoryListBox1_->hideColumn(column);
    directoryListBox1_->setMinimumHeight(140);
    // Folders are read in the background: the chosen one comes into view once it is there.
    connect(folders_, &QFileSystemModel::directoryLoaded, this,
            [this] { directoryListBox1_->scrollTo(directoryListBox1_->currentIndex()); });
    connect(directoryListBox1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) folder_ = PathFromQt(folders_->filePath(index));
            });
    return directoryListBox1_;
}

void TfrmEncrypt::ConnectButtons() {
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(button3_, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(button4_, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(toolButton2_, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(toolButton3_, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    connect(toolButton4_, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
    connect(toolButton5_, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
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
        pageControl1_->setCurrentIndex(1);
        edit5_->setText(PathToQt(path));
        edit6_->clear();
        SetFolder(folder);
    }
    ShowOnTop();
    if (!Running()) edit6_->setFocus();
}

void TfrmEncrypt::SetFolder(const std::string& folder) {
    folder_ = folder;
    const QModelIndex index = folders_->index(PathToQt(zfs::ResolvePath(folder)));
    if (!index.isValid()) return;
    QSignalBlocker quiet(directoryListBox1_->selectionModel());
    directoryListBox1_->setCurrentIndex(index);
    directoryListBox1_->scrollTo(index);
}

void TfrmEncrypt::Button1Click() {
    FileDialogSpec dialog{QStringLiteral("Open File to Encrypt..."),
                          {},
                          PathFromQt(edit1_->text()),
                          "All Files (*.*)|*.*",
                          {}};
    auto answer = services_.Prompts().OpenFileName(this, dialog);
    if (!answer) return;
    edit1_->setText(PathToQt(*answer));
    edit2_->setText(PathToQt(DefaultEncryptedName(*answer)));
    Button3Click();
}

void TfrmEncrypt::Button2Click() {
    FileDialogSpec dialog{QStringLiteral("Save Encrypted file as..."),
                          {},
                          PathFromQt(edit2_->text()),
                          kDqfFilter,
                          QStringLiteral("dqf")};
    if (auto answer = services_.Prompts().SaveFileName(this, dialog))
        edit2_->setText(PathToQt(*answer));
}

void TfrmEncrypt::Button3Click() {
    const std::int64_t length = GetFileLength(PathFromQt(edit1_->text()));
    label5_->setText(length < 0 ? QStringLiteral("N/A")
                                : QString::number(length) + QStringLiteral(" bytes"));
}

void TfrmEncrypt::Button4Click() {
    FileDialogSpec dialog{
        QStringLiteral("Open File to Decrypt..."), {}, PathFromQt(edit5_->text()), kDqfFilter, {}};
    if (auto answer = services_.Prompts().OpenFileName(this, dialog))
        edit5_->setText(PathToQt(*answer));
}

void TfrmEncrypt::ToolButton2Click() {
    if (Running()) return;
    progressBar1_->setValue(0);
    const std::string source = PathFromQt(edit1_->text());
    const std::string target = PathFromQt(edit2_->text());
    const std::string password = TextOf(edit3_);
    if (std::string refusal = CheckEncrypt(source, target, password, TextOf(edit4_));
        !refusal.empty()) {
        services_.ErrorBox(refusal);
        return;
    }
    StartWorker(
        std::make_unique<TRunEnc>(*this, source, target, password, NewKeyRowNumbers(generator_)),
        true, "Encrypting...");
}

void TfrmEncrypt::ToolButton3Click() {
    if (Running()) return;
    progressBar1_->setValue(0);
    const std::string path = PathFromQt(edit5_->text());
    TDqfFile dqf = TDqfFile::Open(path, TextOf(edit6_));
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

void TfrmEncrypt::ToolButton4Click() {
    AskStop("Do you want to terminate the Encryption?");
}

void TfrmEncrypt::ToolButton5Click() {
    AskStop("Do you want to terminate the Decryption?");
}

void TfrmEncrypt::StartWorker(std::unique_ptr<QThread> worker, bool encrypting,
                              const char* status) {
    label2_->setText(QString::fromLatin1(status));
    progressBar1_->setFocus();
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
                    this, [this, percent] { progressBar1_->setValue(percent); },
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
    progressBar1_->setValue(0);
    label2_->setText(QStringLiteral("Ready"));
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
             toolButton1_, toolButton2_, toolButton3_, button1_, button2_, button3_, button4_,
             edit1_, edit2_, edit3_, edit4_, edit5_, edit6_, driveComboBox1_, directoryListBox1_})
        w->setEnabled(!running);
    toolButton4_->setEnabled(running && encrypting);
    toolButton5_->setEnabled(running && !encrypting);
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
