#include "TfrmBuild.h"

#include "DiskCmd.h"
#include "Engine.h"
#include "FileSys.h"
#include "TRunASM.h"
#include "TfrmMain.h"
#include "asmCommon.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

namespace ide {

namespace {

QString Latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

std::string Bytes(const QString& s) {
    return s.toLatin1().toStdString();
}

std::size_t Index(engine::PathLabel label) {
    return static_cast<std::size_t>(label);
}

bool FolderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(zfs::ResolvePath(folder), ec);
}

QLabel* ValueLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setMinimumWidth(320);
    return label;
}

} // namespace

std::string RemBrackets(const std::string& s) {
    if (s.size() < 2) return {};
    return s.substr(1, s.size() - 2);
}

std::string ExternalCommandLine(const TBuildCfg& cfg, const std::string& mainSource,
                                const std::string& initSource, const std::string& endSource,
                                const std::string& outputFile) {
    std::string line = cfg.asmpath;
    if (cfg.asmdatafiles) {
        if (!initSource.empty()) line += " -ids:" + initSource;
        if (!endSource.empty()) line += " -eds:" + endSource;
    }
    if (!cfg.asmparams.empty()) line += " " + cfg.asmparams;
    const char c = cfg.asmspacechr.empty() ? ' ' : cfg.asmspacechr.front();
    if (!mainSource.empty()) line += " " + engine::ReplaceSpaces(mainSource, c);
    if (!outputFile.empty()) line += " " + cfg.oswitch + engine::ReplaceSpaces(outputFile, c);
    return line;
}

template <class F> void TfrmBuild::Post(F&& f) {
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
}

TfrmBuild::TfrmBuild(TfrmMain& main)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main) {
    setObjectName(QStringLiteral("frmBuild"));
    setWindowTitle(QStringLiteral("Build..."));
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto button = [&](const char* name, const QString& text, const QString& hint,
                      QStyle::StandardPixmap icon, void (TfrmBuild::*handler)()) {
        auto* action = bar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setShortcut(QKeySequence::mnemonic(text));
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    build_ = button("ToolButton2", QStringLiteral("&Build"), QStringLiteral("Build"),
                    QStyle::SP_MediaPlay, &TfrmBuild::ToolButton2Click);
    stop_ = button("ToolButton3", QStringLiteral("&Stop"), QStringLiteral("Stop Building"),
                   QStyle::SP_MediaStop, &TfrmBuild::ToolButton3Click);
    bar->addSeparator();
    run_ = button("ToolButton5", QStringLiteral("&Run"), QStringLiteral("Run Output File"),
                  QStyle::SP_ArrowRight, &TfrmBuild::ToolButton5Click);
    bar->addSeparator();
    close_ = button("ToolButton1", QStringLiteral("&Close"), QStringLiteral("Close"),
                    QStyle::SP_DialogCloseButton, &TfrmBuild::ToolButton1Click);
    layout->addWidget(bar);

    auto* grid = new QGridLayout;
    const char* const pathCaptions[4] = {"Main Source", "Initial Data Source", "End Data Source",
                                         "Output File"};
    const char* const pathNames[4] = {"Label5", "Label6", "Label7", "Label8"};
    for (std::size_t i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(pathCaptions[i]), this), int(i), 0);
        pathLabels_[i] = ValueLabel(this, pathNames[i], QStringLiteral("[]"));
        pathLabels_[i]->setCursor(Qt::PointingHandCursor);
        pathLabels_[i]->installEventFilter(this);
        grid->addWidget(pathLabels_[i], int(i), 1);
    }
    const char* const infoCaptions[3] = {"Current Source", "Current Line", "Line"};
    const char* const infoNames[3] = {"Label16", "Label12", "Label13"};
    for (std::size_t i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(infoCaptions[i]), this), int(i + 4), 0);
        infoLabels_[i] = ValueLabel(this, infoNames[i], QString());
        grid->addWidget(infoLabels_[i], int(i + 4), 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Errors / Warnings"), this), 7, 0);
    label14_ = ValueLabel(this, "Label14", QStringLiteral("0 / 0"));
    grid->addWidget(label14_, 7, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    listBox1_->setUniformItemSizes(true);
    connect(listBox1_, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    layout->addWidget(listBox1_, 1);
    resize(640, 480);

    ResetDisplay();
    SetRestButtons(true);
    infoBox_ = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    runAction_ = [this](const std::string& path) { main_.RunFile(path); };
    // The main window does not close while a run is under way.
    main_.AddBusyCheck([this] { return running_; });
}

TfrmBuild::~TfrmBuild() {
    if (runASM_) {
        buildStopFlag_ = true;
        runASM_->wait();
        runASM_.reset();
    }
}

QLabel* TfrmBuild::PathLabelWidget(engine::PathLabel label) const {
    return pathLabels_[Index(label)];
}

QLabel* TfrmBuild::InfoLabelWidget(engine::InfoLabel label) const {
    return infoLabels_[static_cast<std::size_t>(label)];
}

void TfrmBuild::SetPath(engine::PathLabel label, const std::string& path) {
    QLabel* l = pathLabels_[Index(label)];
    l->setText(Latin1("[" + path + "]"));
    l->setToolTip(Latin1(path));
}

void TfrmBuild::SetPathCaption(engine::PathLabel label, const std::string& path) {
    pathLabels_[Index(label)]->setText(Latin1("[" + path + "]"));
}

std::string TfrmBuild::PathCaptionText(engine::PathLabel label) const {
    return Bytes(pathLabels_[Index(label)]->text());
}

void TfrmBuild::ResetDisplay() {
    for (std::size_t i = 0; i < 2; ++i) {
        infoLabels_[i]->setText(QStringLiteral("[]"));
        infoLabels_[i]->setToolTip(QString());
    }
    infoLabels_[2]->setText(QStringLiteral("0 of 0"));
    label14_->setText(QStringLiteral("0 / 0"));
    listBox1_->clear();
}

void TfrmBuild::SetRestButtons(bool rest) {
    run_->setEnabled(rest);
    stop_->setEnabled(!rest);
    build_->setEnabled(rest);
    close_->setEnabled(rest);
}

// ---- buttons ----

void TfrmBuild::ToolButton2Click() {
    // One run at a time: the engine's tables serve one run.
    if (running_) return;
    running_ = true;
    buildCanClose_ = false;
    buildStopFlag_ = false;
    lastSucceeded_ = false;
    SetRestButtons(false);
    repaint();
    for (std::size_t i = 0; i < 4; ++i) runCaptions_[i] = Bytes(pathLabels_[i]->text());
    const Config& cfg = main_.Cfg();
    runDisplayLine_ = cfg.BuildCfg.displine;
    runProjectMode_ = cfg.BuildCfg.pmode;
    runProjectOutput_ = main_.Project().outputFile;
    runASM_ =
        std::make_unique<TRunASM>(main_.Engine(), [this] { Post([this] { RunFinished(); }); });
    runASM_->start(TRunASM::QtPriority(BuildThreadPriority(cfg)));
}

void TfrmBuild::RunFinished() {
    if (!runASM_) return;
    runASM_->wait();
    runASM_.reset();
    const engine::Engine& e = main_.Engine();
    lastSucceeded_ = !e.Errors.SetupErrorFlag && !buildStopFlag_.load() && e.Errors.ErrorCount == 0;
    SetRestButtons(true);
    buildCanClose_ = true;
    running_ = false;
    emit runFinished(lastSucceeded_);
    if (buildAutoClose_ && lastSucceeded_) close();
}

void TfrmBuild::ToolButton3Click() {
    buildStopFlag_ = true;
}

void TfrmBuild::ToolButton5Click() {
    const std::string path = RemBrackets(PathCaptionText(engine::PathLabel::OutputFile));
    if (path.empty()) {
        main_.ErrorBox("No File is selected!");
        return;
    }
    if (!zfs::FileExists(path)) {
        main_.ErrorBox("File not found [" + path + "]!");
        return;
    }
    if (runAction_) runAction_(path);
}

void TfrmBuild::ToolButton1Click() {
    close();
}

void TfrmBuild::LabelClick(engine::PathLabel label) {
    static const char* const kCaptions[4] = {"Select [Main Source]...",
                                             "Select [Initial Data Source]...",
                                             "Select [End Data Source]...", "Set [Output File]..."};
    const TDirCfg& dirs = main_.Cfg().DirCfg;
    std::string folder = dirs.curdir;
    if (label == engine::PathLabel::InitSource && FolderExists(dirs.idsdir)) folder = dirs.idsdir;
    if (label == engine::PathLabel::EndSource && FolderExists(dirs.edsdir)) folder = dirs.edsdir;
    FileDialogSpec dialog{QString::fromLatin1(kCaptions[Index(label)]),
                          folder,
                          RemBrackets(PathCaptionText(label)),
                          {},
                          {}};
    const auto answer = label == engine::PathLabel::OutputFile
                            ? main_.Prompts().SaveFileName(this, dialog)
                            : main_.Prompts().OpenFileName(this, dialog);
    if (answer) SetPath(label, *answer);
}

void TfrmBuild::ListBox1DblClick() {
    const QListWidgetItem* item = listBox1_->currentItem();
    if (item && infoBox_) infoBox_(item->text());
}

// ---- engine host: each change is applied on the user-interface thread ----

std::string TfrmBuild::PathCaption(engine::PathLabel label) {
    return runCaptions_[Index(label)];
}

void TfrmBuild::SetOutputFileLabel(std::string_view caption, std::string_view hint) {
    Post([this, c = Latin1(caption), h = Latin1(hint)] {
        QLabel* l = pathLabels_[Index(engine::PathLabel::OutputFile)];
        l->setText(c);
        l->setToolTip(h);
    });
}

void TfrmBuild::ClearMessageList() {
    Post([this] { listBox1_->clear(); });
}

void TfrmBuild::AppendMessageLine(std::string_view line) {
    Post([this, text = std::string(line)] {
        listBox1_->addItem(Latin1(text));
        if (mirror_) mirror_(text);
    });
}

void TfrmBuild::SetCounterLabel(std::string_view text) {
    Post([this, t = Latin1(text)] { label14_->setText(t); });
}

void TfrmBuild::SetInfoLabel(engine::InfoLabel label, std::string_view caption,
                             std::string_view hint) {
    Post([this, i = static_cast<std::size_t>(label), c = Latin1(caption), h = Latin1(hint)] {
        infoLabels_[i]->setText(c);
        infoLabels_[i]->setToolTip(h);
    });
}

void TfrmBuild::RepaintInfoLabels() {
    Post([this] {
        for (QLabel* l : infoLabels_) l->update();
    });
}

void TfrmBuild::SetProjectOutputName(std::string_view name) {
    runProjectOutput_ = std::string(name);
    Post([this, n = std::string(name)] {
        main_.Project().outputFile = n;
        main_.MarkProjectModified();
    });
}

void TfrmBuild::RefreshFileList() {
    Post([this] { main_.RequestRefresh(); });
}

// ---- window events ----

void TfrmBuild::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        QRect box = frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
    if (!buildScriptRead_ && !activationQueued_) {
        activationQueued_ = true;
        Post([this] {
            activationQueued_ = false;
            FormActivate();
        });
    }
}

void TfrmBuild::FormActivate() {
    if (buildScriptRead_) return;
    buildScriptRead_ = true;
    if (scriptReader_) scriptReader_();
}

void TfrmBuild::closeEvent(QCloseEvent* event) {
    // A close request during a run is refused silently.
    if (!buildCanClose_) {
        event->ignore();
        return;
    }
    event->accept();
    main_.setEnabled(true);
    main_.RequestRefresh();
    emit closed();
}

bool TfrmBuild::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (std::size_t i = 0; i < 4; ++i)
            if (watched == pathLabels_[i] &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                LabelClick(static_cast<engine::PathLabel>(i));
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ide
