#include "TfrmFileFilters.h"

#include "ConfigForm.h"
#include "DialogParts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmProj.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ide {

TfrmFileFilters::TfrmFileFilters(WindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("frmFileFilters"));
    setWindowTitle(QStringLiteral("File Filters..."));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto field = [this, form](const char* name, const QString& label, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(hint);
        edit->setMinimumWidth(360);
        form->addRow(label, edit);
        return edit;
    };
    filters_ = field("Edit1", QStringLiteral("File Filters"), QStringLiteral("File Filters"));
    exeFilters_ = field("Edit2", QStringLiteral("EXE Filters"), QStringLiteral("EXE Filters"));
    defext_ = field("Edit3", QStringLiteral("Standard Extension"),
                    QStringLiteral("Standard File Extension (added when saving)"));
    layout->addLayout(form);
    auto* bar = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ToolButton2"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("ToolButton3"));
    connect(ok, &QPushButton::clicked, this, [this] { AcceptChanges(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(ok);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);
    adjustSize();
}

void TfrmFileFilters::ShowProject() {
    const TProject& p = services_.Project();
    ShowLimitedText(filters_, p.fileFilters);
    ShowLimitedText(exeFilters_, p.exeFilters);
    ShowLimitedText(defext_, p.defext);
}

void TfrmFileFilters::AcceptChanges() {
    if (ApplyFileFilters(services_.Project(), BytesOf(filters_->text()),
                         BytesOf(exeFilters_->text()), BytesOf(defext_->text())))
        services_.MarkProjectModified(); // also shows the project anew
    close();
}

void TfrmFileFilters::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

} // namespace ide
