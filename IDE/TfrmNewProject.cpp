#include "TfrmNewProject.h"

#include "WindowServices.h"
#include "asmCfg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ide {

TfrmNewProject::TfrmNewProject(WindowServices& services)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setWindowTitle(QStringLiteral("New Project..."));
    auto* layout = new QVBoxLayout(this);
    types_ = new QListWidget(this);
    types_->setViewMode(QListView::IconMode);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogNewFolder);
    types_->addItem(new QListWidgetItem(icon, QStringLiteral("Blank")));
    types_->addItem(new QListWidgetItem(icon, QStringLiteral("Default")));
    layout->addWidget(types_);
    compilers_ = new QComboBox(this);
    compilers_->setToolTip(QStringLiteral("Compiler"));
    layout->addWidget(compilers_);
    auto* buttons = new QHBoxLayout;
    create_ = new QPushButton(QStringLiteral("Create"), this);
    create_->setToolTip(QStringLiteral("Create Project"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    auto* editor = new QPushButton(QStringLiteral("Compiler Editor"), this);
    editor->setObjectName(QStringLiteral("CompilerEditorButton"));
    connect(editor, &QPushButton::clicked, this, &TfrmNewProject::compilerEditorClicked);
    buttons->addWidget(create_);
    buttons->addWidget(editor);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(types_, &QListWidget::itemSelectionChanged, this, [this] { EnableForSelectedType(); });
    connect(create_, &QPushButton::clicked, this, [this] { Create(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    EnableForSelectedType();
}

void TfrmNewProject::RefreshList() {
    compilers_->clear();
    const QIcon used = style()->standardIcon(QStyle::SP_ComputerIcon);
    const QIcon free = style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto& slot : services_.Cfg().Compilers) {
        if (slot.name.empty())
            compilers_->addItem(free, QStringLiteral("---"));
        else
            compilers_->addItem(used, QString::fromLatin1(slot.name));
    }
    compilers_->setCurrentIndex(0);
}

void TfrmNewProject::SelectType(int row) {
    if (row < 0) {
        types_->clearSelection();
        types_->setCurrentRow(-1);
    } else {
        types_->setCurrentRow(row);
    }
    EnableForSelectedType();
}

void TfrmNewProject::SelectCompiler(int slotIndex) {
    compilers_->setCurrentIndex(slotIndex);
}

void TfrmNewProject::EnableForSelectedType() {
    const auto selected = types_->selectedItems();
    const bool any = !selected.isEmpty();
    compilers_->setEnabled(any && types_->row(selected.front()) == 1);
    create_->setEnabled(any);
}

void TfrmNewProject::Create() {
    const auto selected = types_->selectedItems();
    if (selected.isEmpty()) {
        services_.ErrorBox("No Project Type selected!");
        return;
    }
    const bool fromCompiler = types_->row(selected.front()) == 1;
    emit createProject(fromCompiler ? compilers_->currentIndex() + 1 : 0);
    close();
}

void TfrmNewProject::showEvent(QShowEvent* event) {
    if (!activated_) {
        activated_ = true;
        SelectType(1);
    }
    QWidget::showEvent(event);
}

void TfrmNewProject::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

} // namespace ide
