#include "TfrmAction.h"

#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmProj.h"
#include "asmToDo.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace ide {

namespace {

// What a user may type into a box: a short string's length.
constexpr int kBoxMax = 255;

} // namespace

TfrmAction::TfrmAction(WindowServices& services)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("frmAction"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Action..."));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    action_ = new QLineEdit(this);
    action_->setObjectName(QStringLiteral("Edit1"));
    action_->setMaxLength(kBoxMax);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("Edit2"));
    file_->setMaxLength(kBoxMax);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("BitBtn1"));
    browse->setText(QStringLiteral("..."));
    modeLabel_ = new QLabel(this);
    modeLabel_->setObjectName(QStringLiteral("ModeLabel"));
    auto* actionLabel = new QLabel(QStringLiteral("Action:"), this);
    actionLabel->setBuddy(action_);
    auto* fileLabel = new QLabel(QStringLiteral("Filename:"), this);
    fileLabel->setBuddy(file_);
    form->addWidget(actionLabel, 0, 0);
    form->addWidget(action_, 0, 1, 1, 2);
    form->addWidget(fileLabel, 1, 0);
    form->addWidget(file_, 1, 1);
    form->addWidget(browse, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Mode:"), this), 2, 0);
    form->addWidget(modeLabel_, 2, 1);
    form->setColumnStretch(1, 1);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QToolButton(this);
    ok_->setObjectName(QStringLiteral("ToolButton1"));
    ok_->setText(QStringLiteral("&OK"));
    ok_->setToolTip(QStringLiteral("OK"));
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("ToolButton2"));
    close_->setText(QStringLiteral("&Close"));
    close_->setToolTip(QStringLiteral("Close"));
    buttons->addWidget(ok_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    connect(action_, &QLineEdit::textChanged, this, [this] { EnableOk(); });
    connect(action_, &QLineEdit::returnPressed, this, [this] {
        if (ok_->isEnabled()) StoreAction();
    });
    connect(browse, &QToolButton::clicked, this, [this] { BrowseFile(); });
    connect(ok_, &QToolButton::clicked, this, [this] { StoreAction(); });
    connect(close_, &QToolButton::clicked, this, &QWidget::close);
    resize(440, sizeHint().height());
    EnableOk();
}

void TfrmAction::Open(Mode mode, int row) {
    mode_ = mode;
    row_ = row;
    const auto& rows = services_.Project().todo;
    if (mode == Mode::Edit && row >= 0 && std::size_t(row) < rows.size()) {
        SetBoxText(action_, Latin1Text(rows[std::size_t(row)].action), kBoxMax);
        SetBoxText(file_, Latin1Text(rows[std::size_t(row)].fileName), kBoxMax);
    } else {
        SetBoxText(action_, {}, kBoxMax);
        SetBoxText(file_, {}, kBoxMax);
    }
    modeLabel_->setText(mode == Mode::Add ? QStringLiteral("Add") : QStringLiteral("Edit"));
    EnableOk();
    show();
    raise();
    activateWindow();
    action_->setFocus();
}

void TfrmAction::EnableOk() {
    ok_->setEnabled(CanStoreAction(BytesOf(action_->text())));
}

void TfrmAction::BrowseFile() {
    FileDialogSpec dialog{QStringLiteral("Add File..."), services_.Cfg().DirCfg.curdir, {}, {}, {}};
    auto answer = services_.Prompts().OpenFileName(this, dialog);
    if (answer) SetBoxText(file_, Latin1Text(*answer), kBoxMax);
}

void TfrmAction::StoreAction() {
    const std::string action = BytesOf(action_->text());
    const std::string file = BytesOf(file_->text());
    TProject& project = services_.Project();
    const bool stored = mode_ == Mode::Add ? AddToDo(project, action, file) >= 0
                                           : EditToDo(project, row_, action, file);
    if (!stored) return;
    services_.MarkProjectModified();
    close();
}

void TfrmAction::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

} // namespace ide
