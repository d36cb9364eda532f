#include "TfrmWeb.h"

#include "FileSys.h"
#include "UserPrompts.h"
#include "WebHistory.h"
#include "WindowServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <atomic>

#include <unistd.h>

namespace ide {

// Offline, the page reaches no network: only local content (files, data, about:) loads.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor {
  public:
    std::atomic<bool> offline{false};
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!offline) return;
        static const QStringList kNetwork = {"http", "https", "ftp", "ws", "wss"};
        if (kNetwork.contains(info.requestUrl().scheme(), Qt::CaseInsensitive)) info.block(true);
    }
};

namespace {

bool SandboxOff() {
    return qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QStringLiteral("1") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
               .contains(QStringLiteral("--no-sandbox"));
}

void AddChromiumFlag(const QString& flag) {
    QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(flag)) return;
    if (!flags.isEmpty()) flags += QLatin1Char(' ');
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + flag).toLocal8Bit());
}

} // namespace

void PrepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine refuses to run as root inside its sandbox and ends the process.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        AddChromiumFlag(QStringLiteral("--no-sandbox"));
    }
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen"))
        AddChromiumFlag(QStringLiteral("--disable-gpu"));
}

std::string WebEngineProblem() {
    // Without its helper program the engine ends the process instead of failing.
    QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (helper.isEmpty()) {
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                 QStringLiteral("/QtWebEngineProcess");
        const QString beside =
            QCoreApplication::applicationDirPath() + QStringLiteral("/QtWebEngineProcess");
        if (!QFileInfo(helper).isExecutable() && QFileInfo(beside).isExecutable()) helper = beside;
    }
    if (!QFileInfo(helper).isExecutable())
        return "its helper program is missing [" + helper.toStdString() + "]";
    if (::geteuid() == 0 && !SandboxOff())
        return "it cannot run as root with its sandbox (set QTWEBENGINE_DISABLE_SANDBOX=1)";
    return {};
}

TfrmWeb::TfrmWeb(WindowServices& services, WebHost host, QWidget* parent)
    : TDocWindow(kWebWindow, parent), services_(services), host_(std::move(host)) {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::string problem = WebEngineProblem();
    if (problem.empty()) {
        interceptor_ = std::make_unique<OfflineInterceptor>();
        view_ = new QWebEngineView(body);
        view_->setObjectName(QStringLiteral("WebBrowser1"));
        view_->page()->setUrlRequestInterceptor(interceptor_.get());
        layout->addWidget(view_, 1);
    } else {
        auto* note = new QLabel(QStringLiteral("Web pages cannot be shown: ") +
                                    QString::fromStdString(problem) + QLatin1Char('.'),
                                body);
        note->setObjectName(QStringLiteral("WebUnavailable"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        layout->addWidget(note, 1);
    }
    layout->addWidget(MakeStatusBar(body));
    setWidget(body);
    resize(640, 480);
    if (view_) ConnectView();
}

QStatusBar* TfrmWeb::MakeStatusBar(QWidget* body) {
    auto* bar = new QStatusBar(body);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[4] = {100, 80, 80, 360};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    return bar;
}

void TfrmWeb::ConnectView() {
    // A window opened without an address shows the browser's own home page.
    QTimer::singleShot(0, this, [this] {
        if (!navigated_) GoBrowserHome();
    });
    connect(view_, &QWebEngineView::titleChanged, this,
            [this](const QString& title) { SetCaption(PathFromQt(title)); });
    connect(view_, &QWebEngineView::loadStarted, this,
            [this] { SetPanel(0, QStringLiteral("Opening...")); });
    connect(view_, &QWebEngineView::loadProgress, this, [this](int progress) {
        SetPanel(2, QString::fromStdString(ProgressText(progress, 100)));
    });
    connect(view_->page(), &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { SetPanel(3, url); });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) { DocumentComplete(ok); });
    for (auto command : {QWebEnginePage::Back, QWebEnginePage::Forward})
        connect(view_->pageAction(command), &QAction::changed, this,
                [this] { CommandStateChange(); });
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    SetPanel(3, QStringLiteral("The page's process has ended."));
            });
}

TfrmWeb::~TfrmWeb() {
    // The view goes before the interceptor it uses.
    delete view_;
    view_ = nullptr;
    services_.RequestRefresh();
}

bool TfrmWeb::LoadFile(const std::string& url) {
    if (!view_) return false;
    navigated_ = true;
    QUrl target;
    if (zfs::FileExists(url))
        target = QUrl::fromLocalFile(QFileInfo(PathToQt(zfs::ResolvePath(url))).absoluteFilePath());
    else
        target = QUrl::fromUserInput(PathToQt(url));
    view_->load(target);
    return true;
}

void TfrmWeb::GoBack() {
    if (view_) view_->back();
}

void TfrmWeb::GoForward() {
    if (view_) view_->forward();
}

void TfrmWeb::Stop() {
    if (view_) view_->stop();
}

void TfrmWeb::Refresh() {
    if (view_) view_->reload();
}

void TfrmWeb::GoBrowserHome() {
    LoadFile(kBrowserHomePage);
}

void TfrmWeb::SearchWeb() {
    LoadFile(kBrowserSearchPage);
}

TDocState TfrmWeb::DocState() const {
    TDocState state = TDocWindow::DocState();
    state.canBack = canGoBack_;
    state.canForward = canGoForward_;
    return state;
}

bool TfrmWeb::Offline() const {
    return interceptor_ && interceptor_->offline;
}

void TfrmWeb::Activate() {
    const bool offline = host_.offline && host_.offline();
    if (interceptor_) interceptor_->offline = offline;
    SetPanel(1, offline ? QStringLiteral("Offline") : QStringLiteral("Online"));
    if (host_.showAddress) host_.showAddress(LocationURL());
    services_.RequestRefresh();
}

std::string TfrmWeb::LocationURL() const {
    if (!view_) return {};
    const QUrl url = view_->url();
    if (url.isLocalFile() && !url.hasQuery() && !url.hasFragment())
        return PathFromQt(url.toLocalFile());
    return url.toString().toStdString();
}

std::string TfrmWeb::LocationName() const {
    return view_ ? PathFromQt(view_->title()) : std::string();
}

QString TfrmWeb::PanelText(int panel) const {
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

void TfrmWeb::SetPanel(int panel, const QString& text) {
    panels_[panel]->setText(text);
}

void TfrmWeb::CommandStateChange() {
    canGoForward_ = view_->pageAction(QWebEnginePage::Forward)->isEnabled();
    canGoBack_ = view_->pageAction(QWebEnginePage::Back)->isEnabled();
    services_.RequestRefresh();
    if (host_.updateControls) host_.updateControls();
}

void TfrmWeb::DocumentComplete(bool ok) {
    SetPanel(0, QStringLiteral("Ready"));
    const std::string address = LocationURL();
    if (host_.showAddress) host_.showAddress(address);
    // The history keeps pages the user saw: not a failed load, nor the empty page a window
    // without an address starts with.
    if (!ok || address == kBrowserHomePage) return;
    if (host_.documentComplete) host_.documentComplete(address);
}

} // namespace ide
