// The web window: a page of the web browser engine with its four status panels (load state,
// online state, progress, the browser's status text). The main window's WebBrowser commands
// and address box drive the active one.
#pragma once

#include "TDocWindow.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QStatusBar;
class QWebEngineView;

namespace ide {

class WindowServices;
class OfflineInterceptor;

// The browser's own pages, for "Go Home" without a configured home page and "Search Web".
inline constexpr const char* kBrowserHomePage = "about:blank";
inline constexpr const char* kBrowserSearchPage = "https://duckduckgo.com/";

// What a web window needs of the main window besides its services.
struct WebHost {
    std::function<bool()> offline;                            // the "Offline" item
    std::function<void(const std::string&)> showAddress;      // into the address box
    std::function<void(const std::string&)> documentComplete; // the URL history
    std::function<void()> updateControls;
};

// Before the application object: the flags the engine needs here (no sandbox when running as
// root, no GPU on the offscreen platform) unless the environment sets them already.
void PrepareWebEngine();

// Why the engine cannot run in this process, or empty when it can.
std::string WebEngineProblem();

class TfrmWeb : public TDocWindow {
    Q_OBJECT
  public:
    TfrmWeb(WindowServices& services, WebHost host, QWidget* parent = nullptr);
    ~TfrmWeb() override;

    // Navigates to an address, or to a file when the text names one.
    bool LoadFile(const std::string& url) override;

    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();
    void GoBrowserHome();
    void SearchWeb();
    // Activation: the offline mode from the main window, panel 1, the address box.
    void Activate();

    TDocState DocState() const override;
    std::string PageTitle() const override { return LocationName(); }
    std::string PageAddress() const override { return LocationURL(); }

    bool CanGoBack() const { return canGoBack_; }
    bool CanGoForward() const { return canGoForward_; }
    bool Offline() const;
    // The current address (a local page as its path, NormalURL's form) and title, as the
    // browser has them.
    std::string LocationURL() const;
    std::string LocationName() const;
    QString PanelText(int panel) const;
    // Null when the engine could not start; the window then says why.
    QWebEngineView* View() const { return view_; }

  private:
    QStatusBar* MakeStatusBar(QWidget* body);
    void ConnectView();
    void SetPanel(int panel, const QString& text);
    void CommandStateChange();
    void DocumentComplete(bool ok);

    WindowServices& services_;
    WebHost host_;
    bool navigated_ = false;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    QWebEngineView* view_ = nullptr;
    std::unique_ptr<OfflineInterceptor> interceptor_;
    QLabel* panels_[4] = {};
};

} // namespace ide
