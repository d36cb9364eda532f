// Web windows with the real browser engine on the offscreen platform: a help page written here
// opens from the Help menu, navigation back and forward, the status panels, the URL history
// and the address box, offline mode, "Go Home" and "Add To Favorites".
#include "MainWindowFixture.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"
#include "TfrmWeb.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace ide;

namespace {

constexpr int kLoadTimeout = 30000;

} // namespace

class WebWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

    TfrmWeb* Web() { return qobject_cast<TfrmWeb*>(M().MdiArea()->activeSubWindow()); }
    QComboBox* Address() { return main_->findChild<QComboBox*>(QStringLiteral("ComboBoxEx1")); }
    std::string Page(const std::string& name, const std::string& title, const std::string& body) {
        std::filesystem::create_directories(Dir() + "/Help");
        const std::string path = Dir() + "/Help/" + name;
        std::ofstream(path) << "<html><head><meta charset='utf-8'><title>" << title
                            << "</title></head><body>" << body << "</body></html>";
        return path;
    }
    // The addresses the window stood at when its loads ended, as the window itself takes them
    // at that moment. Tests wait for a load's end here, never for a "Ready" an earlier load left.
    std::vector<std::string> loadEnds_;
    void WatchLoads(TfrmWeb* web) {
        loadEnds_.clear();
        connect(web->View(), &QWebEngineView::loadFinished, web,
                [this, web] { loadEnds_.push_back(web->LocationURL()); });
    }
    bool Loaded(const std::string& url) const {
        return std::find(loadEnds_.begin(), loadEnds_.end(), url) != loadEnds_.end();
    }
    int HistoryCount(const std::string& url) {
        const auto& h = M().Cfg().URLHistory;
        return int(std::count(h.begin(), h.end(), url));
    }

  private slots:
    void initTestCase() {
        const std::string problem = WebEngineProblem();
        if (!problem.empty()) QSKIP(("the web engine cannot run here: " + problem).c_str());
    }
    void init() {
        StartMain();
        M().Cfg().DirCfg.helpdir = Dir() + "/Help";
    }
    void cleanup() { StopMain(); }

    void helpPageNavigatesBackAndForward() {
        const std::string index = Page("index.html", "Help Index", "<a href='two.html'>two</a>");
        const std::string two = Page("two.html", "Page Two", "two");
        QVERIFY(!Action(cmd::GoBack)->isEnabled());
        Action(cmd::HelpSystem)->trigger();
        TfrmWeb* web = Web();
        QVERIFY(web);
        QVERIFY(!web->CanGoBack());
        QVERIFY(!web->CanGoForward());
        WatchLoads(web);
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(index), kLoadTimeout);
        QCOMPARE(web->PanelText(0), QStringLiteral("Ready"));
        QTRY_COMPARE(web->Caption(), std::string("Help Index"));
        QCOMPARE(web->LocationURL(), index);
        QCOMPARE(web->PanelText(1), QStringLiteral("Online"));
        QCOMPARE(web->PanelText(2), QStringLiteral("100%"));
        QCOMPARE(HistoryCount(index), 1);
        QCOMPARE(Address()->currentText(), QString::fromStdString(index));
        QCOMPARE(Address()->itemText(Address()->count() - 1), QString::fromStdString(index));
        QTRY_VERIFY(Action(cmd::Stop)->isEnabled());

        // The address box's Go! in the active window.
        Address()->setEditText(QString::fromStdString(two));
        loadEnds_.clear();
        Action(cmd::Go)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(two), kLoadTimeout);
        QTRY_COMPARE(web->Caption(), std::string("Page Two"));
        QCOMPARE(M().MdiArea()->subWindowList().size(), 1);
        QTRY_VERIFY(web->CanGoBack());
        QTRY_VERIFY(Action(cmd::GoBack)->isEnabled());
        QVERIFY(!Action(cmd::GoForward)->isEnabled());

        loadEnds_.clear();
        Action(cmd::GoBack)->trigger();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Go Back"));
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(index), kLoadTimeout);
        QTRY_COMPARE(web->Caption(), std::string("Help Index"));
        QTRY_VERIFY(web->CanGoForward());
        QTRY_VERIFY(Action(cmd::GoForward)->isEnabled());
        loadEnds_.clear();
        Action(cmd::GoForward)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(two), kLoadTimeout);
        QTRY_COMPARE(web->Caption(), std::string("Page Two"));
        QTRY_VERIFY(!web->CanGoForward());
        // Each address once in the history, however often visited.
        QCOMPARE(HistoryCount(index), 1);
        QCOMPARE(HistoryCount(two), 1);

        web->close();
        QTRY_VERIFY(!Action(cmd::Stop)->isEnabled());
        QVERIFY(!Action(cmd::GoBack)->isEnabled());
    }

    void offlineModeAndHome() {
        Action(cmd::Offline)->trigger();
        QCOMPARE(M().StatusText(1, 2), QStringLiteral("Set Offline"));
        Action(cmd::NewWebBrowser)->trigger();
        TfrmWeb* web = Web();
        QVERIFY(web);
        QTRY_COMPARE(web->PanelText(1), QStringLiteral("Offline"));
        // Neither an address nor a home page: the browser's own home page.
        QTRY_COMPARE_WITH_TIMEOUT(web->LocationURL(), std::string(kBrowserHomePage), kLoadTimeout);
        QTRY_VERIFY(Action(cmd::GoHome)->isEnabled()); // the status loop's next refresh
        QVERIFY(web->Offline());
        // The toggle applies to the active window at once and leaves weboff alone.
        Action(cmd::Offline)->trigger();
        QCOMPARE(web->PanelText(1), QStringLiteral("Online"));
        QVERIFY(!web->Offline());
        QVERIFY(!M().Cfg().EditorCfg.weboff);

        // "Go Home": the configured home page, or without one the browser's own.
        const std::string page = Page("home.html", "Home", "home");
        M().Cfg().EditorCfg.hpage = page;
        Action(cmd::GoHome)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(web->Caption(), std::string("Home"), kLoadTimeout);
        QCOMPARE(M().MdiArea()->subWindowList().size(), 1);
        M().Cfg().EditorCfg.hpage.clear();
        Action(cmd::GoHome)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(web->LocationURL(), std::string(kBrowserHomePage), kLoadTimeout);
    }

    void addToFavorites() {
        const std::string page = Page("fav.html", "\xC3\x9C Favourite Page", "fav");
        M().GoURL(page);
        TfrmWeb* web = Web();
        QVERIFY(web);
        WatchLoads(web);
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(page), kLoadTimeout);
        QTRY_VERIFY(Action(cmd::AddToFavorites)->isEnabled());
        Action(cmd::AddToFavorites)->trigger();
        // The title as the window's caption and the favourite's, whatever its letters.
        QCOMPARE(web->windowTitle(), QString::fromUtf8("\xC3\x9C Favourite Page"));
        QCOMPARE(M().Cfg().Favorites[0].title, std::string("\xC3\x9C Favourite Page"));
        QCOMPARE(M().Cfg().Favorites[0].url, page);
        Action(cmd::AddToFavorites)->trigger();
        QCOMPARE(script_.errors.back(), "ERROR: URL is already added [" + page + "]!");
        M().StatusTick();
        QCOMPARE(Action("Fav1")->text(), QString::fromUtf8("\xC3\x9C Favourite Page"));
    }

    // Every navigation shows its address at once, also one that fails; the box never keeps
    // the page before.
    void addressBoxFollowsEveryNavigation() {
        const std::string page = Page("page.html", "Page", "page");
        M().GoURL(page);
        QCOMPARE(Address()->currentText(), QString::fromStdString(page)); // a new window
        TfrmWeb* web = Web();
        QVERIFY(web);
        WatchLoads(web);
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(page), kLoadTimeout);
        QCOMPARE(web->PanelText(0), QStringLiteral("Ready"));
        QCOMPARE(Address()->currentText(), QString::fromStdString(page));

        // F1 in the same window: the help index, written or not.
        for (bool written : {false, true}) {
            const std::string index = Dir() + "/Help/index.html";
            if (written)
                Page("index.html", "Help Index", "index");
            else
                std::filesystem::remove(index);
            if (web->LocationURL() != page) { // away from the index, so that each round navigates
                loadEnds_.clear();
                web->GoBack();
                QTRY_VERIFY_WITH_TIMEOUT(Loaded(page), kLoadTimeout);
            }
            QCOMPARE(Address()->currentText(), QString::fromStdString(page));
            QCOMPARE(web->PanelText(0), QStringLiteral("Ready"));
            loadEnds_.clear();
            Action(cmd::HelpSystem)->trigger();
            QCOMPARE(Web(), web);
            QCOMPARE(Address()->currentText(), QString::fromStdString(index));
            QTRY_VERIFY_WITH_TIMEOUT(Loaded(index), kLoadTimeout);
            QCOMPARE(web->LocationURL(), index);
            QCOMPARE(web->PanelText(0), QStringLiteral("Ready"));
            QCOMPARE(Address()->currentText(), QString::fromStdString(index));
            QCOMPARE(HistoryCount(index), written ? 1 : 0);
        }

        // A window opened without an address shows the browser's empty page, which is no
        // page the user went to; neither is it in a fresh history.
        QVERIFY(std::find(M().Cfg().URLHistory.begin(), M().Cfg().URLHistory.end(),
                          std::string(kBrowserHomePage)) == M().Cfg().URLHistory.end());
        Action(cmd::NewWebBrowser)->trigger();
        TfrmWeb* blank = Web();
        QVERIFY(blank && blank != web);
        WatchLoads(blank); // its load starts from the event loop
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(kBrowserHomePage), kLoadTimeout);
        QCOMPARE(blank->PanelText(0), QStringLiteral("Ready"));
        QCOMPARE(HistoryCount(kBrowserHomePage), 0);
        for (int i = 0; i < Address()->count(); ++i)
            QVERIFY(Address()->itemText(i) != QLatin1String(kBrowserHomePage));
    }

    // A favourite stored as a "file:" URL is the page the window shows by its path: opened
    // from the Favorites menu and added again, it is refused.
    void aLocalFavoriteIsAddedOnce() {
        const std::string page = Page("my page.html", "Stored Page", "stored");
        const std::string stored = QUrl::fromLocalFile(QString::fromStdString(page))
                                       .toString(QUrl::FullyEncoded)
                                       .toStdString();
        QVERIFY(stored.rfind("file:///", 0) == 0);
        M().Cfg().Favorites[0] = {"Stored Page", stored};
        M().StatusTick();
        Action("Fav1")->trigger();
        TfrmWeb* web = Web();
        QVERIFY(web);
        QCOMPARE(Address()->currentText(), QString::fromStdString(page));
        WatchLoads(web);
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(page), kLoadTimeout);
        QCOMPARE(web->PanelText(0), QStringLiteral("Ready"));
        QCOMPARE(web->LocationURL(), page);
        QCOMPARE(Address()->currentText(), QString::fromStdString(page));
        QTRY_VERIFY(Action(cmd::AddToFavorites)->isEnabled());
        Action(cmd::AddToFavorites)->trigger();
        QCOMPARE(script_.errors.size(), std::size_t(1));
        QCOMPARE(script_.errors.back(), "ERROR: URL is already added [" + page + "]!");
        QCOMPARE(M().Cfg().Favorites[0].url, stored);
        QVERIFY(M().Cfg().Favorites[1].url.empty());
        // The history holds the page once, in the form the window shows.
        QCOMPARE(HistoryCount(page), 1);
        QCOMPARE(HistoryCount(stored), 0);
    }

    // Without the engine's helper program the window says so; nothing ends the program.
    void windowWithoutTheEngineSaysWhy() {
        const QByteArray before = qgetenv("QTWEBENGINEPROCESS_PATH");
        qputenv("QTWEBENGINEPROCESS_PATH", QByteArray("/nonexistent/QtWebEngineProcess"));
        TDocWindow* doc = M().NewBrowser(Page("x.html", "X", "x"));
        if (before.isEmpty())
            qunsetenv("QTWEBENGINEPROCESS_PATH");
        else
            qputenv("QTWEBENGINEPROCESS_PATH", before);
        auto* web = qobject_cast<TfrmWeb*>(doc);
        QVERIFY(web);
        QVERIFY(!web->View());
        auto* note = web->findChild<QLabel*>(QStringLiteral("WebUnavailable"));
        QVERIFY(note);
        QVERIFY(note->text().startsWith(
            QStringLiteral("Web pages cannot be shown: its helper program is missing "
                           "[/nonexistent/QtWebEngineProcess]")));
        QVERIFY(!web->LoadFile("about:blank"));
        Action(cmd::GoBack)->trigger();
        Action(cmd::Refresh)->trigger();
        web->close();
    }
};

// Under the sanitizers: the browser engine's own library (not built with them) frees some
// objects through a base of another size and keeps some allocations to the end; neither is
// this program's doing.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

int main(int argc, char* argv[]) {
    ide::PrepareWebEngine();
    QApplication app(argc, argv);
    WebWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "webwindow_test.moc"
