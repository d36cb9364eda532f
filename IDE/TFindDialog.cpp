#include "TFindDialog.h"

#include "WindowText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ide {

TFindDialog::TFindDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setModal(false);
    auto* grid = new QGridLayout;
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"));
    grid->addWidget(findLabel, 0, 0);
    find_ = new QLineEdit;
    findLabel->setBuddy(find_);
    find_->setObjectName(QStringLiteral("FindText"));
    find_->setMinimumWidth(220);
    grid->addWidget(find_, 0, 1);
    replaceLabel_ = new QLabel(QStringLiteral("Re&place with:"));
    grid->addWidget(replaceLabel_, 1, 0);
    replace_ = new QLineEdit;
    replace_->setObjectName(QStringLiteral("ReplaceText"));
    replaceLabel_->setBuddy(replace_);
    grid->addWidget(replace_, 1, 1);
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
    matchCase_->setObjectName(QStringLiteral("MatchCase"));
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"));
    wholeWord_->setObjectName(QStringLiteral("WholeWord"));
    up_ = new QCheckBox(QStringLiteral("Search &up"));
    up_->setObjectName(QStringLiteral("SearchUp"));
    grid->addWidget(matchCase_, 2, 0, 1, 2);
    grid->addWidget(wholeWord_, 3, 0, 1, 2);
    grid->addWidget(up_, 4, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    auto* next = new QPushButton(QStringLiteral("&Find Next"));
    next->setObjectName(QStringLiteral("FindNext"));
    next->setDefault(true);
    replaceButton_ = new QPushButton(QStringLiteral("&Replace"));
    replaceButton_->setObjectName(QStringLiteral("Replace"));
    replaceAllButton_ = new QPushButton(QStringLiteral("Replace &All"));
    replaceAllButton_->setObjectName(QStringLiteral("ReplaceAll"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    for (QPushButton* b : {next, replaceButton_, replaceAllButton_, cancel}) buttons->addWidget(b);
    buttons->addStretch();
    connect(next, &QPushButton::clicked, this, &TFindDialog::findNext);
    connect(replaceButton_, &QPushButton::clicked, this, &TFindDialog::replaceOne);
    connect(replaceAllButton_, &QPushButton::clicked, this, &TFindDialog::replaceAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    SetKind(kind);
}

void TFindDialog::SetKind(Kind kind) {
    kind_ = kind;
    const bool replace = kind == Kind::ReplaceSource;
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    replaceLabel_->setVisible(replace);
    replace_->setVisible(replace);
    replaceButton_->setVisible(replace);
    replaceAllButton_->setVisible(replace);
    // The TextPad searches down only.
    up_->setEnabled(kind != Kind::Find);
    if (kind == Kind::Find) up_->setChecked(false);
    adjustSize();
}

std::string TFindDialog::FindText() const {
    return BytesOf(find_->text());
}

void TFindDialog::SetFindText(const std::string& text) {
    find_->setText(Latin1Text(text));
    find_->selectAll();
}

std::string TFindDialog::ReplaceText() const {
    return BytesOf(replace_->text());
}

void TFindDialog::SetReplaceText(const std::string& text) {
    replace_->setText(Latin1Text(text));
}

TSearchOptions TFindDialog::Options() const {
    TSearchOptions options;
    options.matchCase = matchCase_->isChecked();
    options.wholeWord = wholeWord_->isChecked();
    options.backward = up_->isEnabled() && up_->isChecked();
    return options;
}

void TFindDialog::SetOptions(const TSearchOptions& options) {
    matchCase_->setChecked(options.matchCase);
    wholeWord_->setChecked(options.wholeWord);
    up_->setChecked(options.backward);
}

} // namespace ide
