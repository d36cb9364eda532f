#include "TfrmAbout.h"

#include "ProcessStart.h"
#include "WindowText.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ide {

namespace {

// The title picture: white bold title over a silver shadow.
class TitlePicture : public QWidget {
  public:
    explicit TitlePicture(QWidget* parent) : QWidget(parent) { setFixedSize(433, 257); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x20, 0x30, 0x60));
        QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        f.setPixelSize(29);
        f.setBold(true);
        p.setFont(f);
        const QRect box = rect().adjusted(0, 0, 0, -40);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawText(box.translated(3, 3), Qt::AlignCenter, QStringLiteral("ZELTO IDE"));
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("ZELTO IDE"));
        f.setPixelSize(12);
        f.setBold(false);
        p.setFont(f);
        p.drawText(rect().adjusted(0, 0, 0, -12), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("Assembler Development Environment"));
    }
};

QLabel* BoldLabel(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A blue, underlined link with a hand cursor; clicking it is the owner's business.
QLabel* LinkLabel(std::string_view text, const QString& hint) {
    const QString shown = Latin1Text(text).toHtmlEscaped();
    auto* l = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:blue\">") + shown +
                         QStringLiteral("</a>"));
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(hint);
    return l;
}

} // namespace

bool OpenMailLink() {
    return OpenWithDesktop("mailto:" + std::string(kAuthorMail));
}

TfrmAbout::TfrmAbout(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(449, 424);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new TitlePicture(this), 0, Qt::AlignHCenter);

    auto* tabs = new QTabWidget(this);
    auto* product = new QWidget;
    auto* form = new QFormLayout(product);
    versionLabel_ = new QLabel;
    dateLabel_ = new QLabel;
    form->addRow(BoldLabel(QStringLiteral("Name:")), new QLabel(QStringLiteral("ZELTO IDE")));
    form->addRow(BoldLabel(QStringLiteral("Version:")), versionLabel_);
    form->addRow(BoldLabel(QStringLiteral("Date:")), dateLabel_);
    tabs->addTab(product, QStringLiteral("Product Information"));
    auto* author = new QWidget;
    auto* authorForm = new QFormLayout(author);
    authorForm->addRow(new QLabel(Latin1Text(kAuthorName)));
    webSiteLink_ = LinkLabel(kProductWebSite, QStringLiteral("Web Site"));
    connect(webSiteLink_, &QLabel::linkActivated, this, [this] { emit webSiteClicked(); });
    authorForm->addRow(BoldLabel(QStringLiteral("Web Site")), webSiteLink_);
    mailLink_ = LinkLabel(kAuthorMail, QStringLiteral("E-Mail"));
    connect(mailLink_, &QLabel::linkActivated, this, [] { OpenMailLink(); });
    authorForm->addRow(BoldLabel(QStringLiteral("E-Mail")), mailLink_);
    tabs->addTab(author, QStringLiteral("Author"));
    layout->addWidget(tabs);

    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("&Close"));
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    if (!aboutShown_) {
        versionLabel_->setText(QStringLiteral("1.09.10 [Build #0041]"));
        dateLabel_->setText(QStringLiteral("2006-06-06"));
        aboutShown_ = true;
    }
    QWidget::showEvent(event);
}

void TfrmAbout::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

} // namespace ide
