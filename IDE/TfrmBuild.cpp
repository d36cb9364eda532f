#include "TfrmBuild.h"

#include "BuildJob.h"
#include "FileSys.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmProj.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace ide {

namespace {

std::size_t Index(engine::PathLabel label) {
    return static_cast<std::size_t>(label);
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

TfrmBuild::TfrmBuild(WindowServices& services, BuildJob& job)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services), job_(job) {
    setObjectName(QStringLiteral("frmBuild"));
    setWindowTitle(QStringLiteral("Build..."));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(MakeToolBar());
    layout->addLayout(MakeLabelGrid());
    layout->addWidget(MakeLog(), 1);
    resize(640, 480);

    ResetDisplay();
    SetRestButtons(true);
    infoBox_ = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    runAction_ = [this](const std::string& path) { services_.RunFile(path); };

    ConnectJob();
}

QToolBar* TfrmBuild::MakeToolBar() {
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
                    QStyle::SP_MediaPlay, &TfrmBuild::StartBuild);
    stop_ = button("ToolButton3", QStringLiteral("&Stop"), QStringLiteral("Stop Building"),
                   QStyle::SP_MediaStop, &TfrmBuild::StopBuild);
    bar->addSeparator();
    run_ = button("ToolButton5", QStringLiteral("&Run"), QStringLiteral("Run Output File"),
                  QStyle::SP_ArrowRight, &TfrmBuild::RunOutputFile);
    bar->addSeparator();
    close_ = button("ToolButton1", QStringLiteral("&Close"), QStringLiteral("Close"),
                    QStyle::SP_DialogCloseButton, &TfrmBuild::CloseWindow);
    return bar;
}

// The project's files, the line being built and the counters.
QGridLayout* TfrmBuild::MakeLabelGrid() {
    auto* grid = new QGridLayout;
    const char* const pathNames[4] = {"Label5", "Label6", "Label7", "Label8"};
    for (std::size_t i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(Latin1Text(kBuildFileCaptions[i]), this), int(i), 0);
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
    counterLabel_ = ValueLabel(this, "Label14", QStringLiteral("0 / 0"));
    grid->addWidget(counterLabel_, 7, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

QListWidget* TfrmBuild::MakeLog() {
    messageList_ = new QListWidget(this);
    messageList_->setObjectName(QStringLiteral("ListBox1"));
    messageList_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Whole lines: every item keeps its own width, and a long one gets a horizontal bar.
    messageList_->setLayoutMode(QListView::Batched);
    messageList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    messageList_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScrollBar* vbar = messageList_->verticalScrollBar();
    connect(vbar, &QScrollBar::valueChanged, this,
            [this, vbar](int value) { followLog_ = value >= vbar->maximum(); });
    connect(vbar, &QScrollBar::rangeChanged, this, [this, vbar](int, int max) {
        if (followLog_) vbar->setValue(max);
    });
    connect(messageList_, &QListWidget::itemDoubleClicked, this, [this] { ShowSelectedMessage(); });
    return messageList_;
}

void TfrmBuild::ConnectJob() {
    connect(&job_, &BuildJob::outputFileChanged, this,
            [this](const std::string& path, const QString& hint) {
                inputs_.outputFile = path;
                QLabel* l = pathLabels_[Index(engine::PathLabel::OutputFile)];
                l->setText(Latin1Text(engine::BracketPath(path)));
                l->setToolTip(hint);
            });
    connect(&job_, &BuildJob::messagesCleared, this, [this] {
        messageList_->clear();
        followLog_ = true;
    });
    connect(&job_, &BuildJob::messageAdded, this,
            [this](const std::string& line) { messageList_->addItem(Latin1Text(line)); });
    connect(&job_, &BuildJob::counterChanged, counterLabel_, &QLabel::setText);
    connect(&job_, &BuildJob::infoChanged, this,
            [this](engine::InfoLabel label, const QString& caption, const QString& hint) {
                QLabel* l = infoLabels_[static_cast<std::size_t>(label)];
                l->setText(caption);
                l->setToolTip(hint);
            });
    connect(&job_, &BuildJob::infoRepainted, this, [this] {
        for (QLabel* l : infoLabels_) l->update();
    });
    connect(&job_, &BuildJob::projectOutputChanged, this, [this](const std::string& name) {
        services_.Project().outputFile = name;
        services_.MarkProjectModified();
    });
    connect(&job_, &BuildJob::fileListChanged, this, [this] { services_.RequestRefresh(); });
    connect(&job_, &BuildJob::finished, this, [this](bool ok) { RunFinished(ok); });
}

TfrmBuild::~TfrmBuild() = default;

bool TfrmBuild::Running() const {
    return job_.Running();
}

QLabel* TfrmBuild::PathLabelWidget(engine::PathLabel label) const {
    return pathLabels_[Index(label)];
}

QLabel* TfrmBuild::InfoLabelWidget(engine::InfoLabel label) const {
    return infoLabels_[static_cast<std::size_t>(label)];
}

void TfrmBuild::ShowPath(engine::PathLabel label, bool withHint) {
    QLabel* l = pathLabels_[Index(label)];
    const std::string& path = inputs_.Path(label);
    l->setText(Latin1Text(engine::BracketPath(path)));
    if (withHint) l->setToolTip(Latin1Text(path));
}

void TfrmBuild::SetInputs(const BuildInputs& inputs) {
    inputs_ = inputs;
    for (std::size_t i = 0; i < 4; ++i) ShowPath(static_cast<engine::PathLabel>(i), true);
}

void TfrmBuild::SetPath(engine::PathLabel label, const std::string& path) {
    inputs_.Path(label) = path;
    ShowPath(label, true);
}

void TfrmBuild::SetPathCaption(engine::PathLabel label, const std::string& path) {
    inputs_.Path(label) = path;
    ShowPath(label, false);
}

std::string TfrmBuild::PathCaptionText(engine::PathLabel label) const {
    return engine::BracketPath(inputs_.Path(label));
}

void TfrmBuild::ResetDisplay() {
    for (std::size_t i = 0; i < 2; ++i) {
        infoLabels_[i]->setText(QStringLiteral("[]"));
        infoLabels_[i]->setToolTip(QString());
    }
    infoLabels_[2]->setText(QStringLiteral("0 of 0"));
    counterLabel_->setText(QStringLiteral("0 / 0"));
    messageList_->clear();
    followLog_ = true;
}

void TfrmBuild::SetRestButtons(bool rest) {
    run_->setEnabled(rest);
    stop_->setEnabled(!rest);
    build_->setEnabled(rest);
    close_->setEnabled(rest);
}

// ---- buttons ----

void TfrmBuild::StartBuild() {
    // One run at a time: the engine's tables serve one run.
    if (job_.Running()) return;
    // The settings a run reads stand as they are now; the window shows only the paths.
    const Config& cfg = services_.Cfg();
    inputs_.displayLine = cfg.BuildCfg.displine;
    inputs_.projectMode = cfg.BuildCfg.pmode;
    inputs_.priority = BuildThreadPriority(cfg);
    inputs_.projectOutput = services_.Project().outputFile;
    buildCanClose_ = false;
    lastSucceeded_ = false;
    SetRestButtons(false);
    repaint();
    job_.Start(inputs_);
}

void TfrmBuild::RunFinished(bool succeeded) {
    lastSucceeded_ = succeeded;
    SetRestButtons(true);
    buildCanClose_ = true;
    emit runFinished(lastSucceeded_);
    if (buildAutoClose_ && lastSucceeded_) close();
}

void TfrmBuild::StopBuild() {
    job_.Stop();
}

void TfrmBuild::RunOutputFile() {
    const std::string& path = inputs_.outputFile;
    if (path.empty()) {
        services_.ErrorBox("No File is selected!");
        return;
    }
    if (!zfs::FileExists(path)) {
        services_.ErrorBox("File not found [" + path + "]!");
        return;
    }
    if (runAction_) runAction_(path);
}

void TfrmBuild::CloseWindow() {
    close();
}

void TfrmBuild::ChoosePath(engine::PathLabel label) {
    FileDialogSpec dialog{Latin1Text(PathDialogCaption(label)),
                          PathDialogFolder(services_.Cfg().DirCfg, label),
                          inputs_.Path(label),
                          {},
                          {}};
    const auto answer = label == engine::PathLabel::OutputFile
                            ? services_.Prompts().SaveFileName(this, dialog)
                            : services_.Prompts().OpenFileName(this, dialog);
    if (answer) SetPath(label, *answer);
}

void TfrmBuild::ShowSelectedMessage() {
    const QListWidgetItem* item = messageList_->currentItem();
    if (item && infoBox_) infoBox_(item->text());
}

// ---- window events ----

void TfrmBuild::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        QRect box = frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
    // Keyboard focus at once, so the buttons' Alt keys work without a click.
    activateWindow();
    raise();
    if (!buildScriptRead_ && !activationQueued_) {
        activationQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                activationQueued_ = false;
                FormActivate();
            },
            Qt::QueuedConnection);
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
    services_.RequestRefresh();
    emit closed();
}

bool TfrmBuild::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (std::size_t i = 0; i < 4; ++i)
            if (watched == pathLabels_[i] &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                ChoosePath(static_cast<engine::PathLabel>(i));
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ide
