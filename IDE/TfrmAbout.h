// The about window, also the splash screen of the first start.
#pragma once

#include "asmCfg.h"

#include <QWidget>

#include <string_view>

class QLabel;

namespace ide {

// The product's addresses, shown by the about window and opened by the Help menu.
inline constexpr std::string_view kProductWebSite = kDefaultHomePage;
inline constexpr std::string_view kProductForum =
    "https://forum.zelto.example.org/index.cgi?board=zelto";
inline constexpr std::string_view kAuthorMail = "author@zelto.example.org";
inline constexpr std::string_view kAuthorName = "The ZELTO authors";

// Opens the author's e-mail address in the desktop's mail program; false when nothing started.
bool OpenMailLink();

class TfrmAbout : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    bool AboutShown() const { return aboutShown_; }

  signals:
    void closed();
    // The web-site link: the main window shows the product's web site.
    void webSiteClicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool aboutShown_ = false;
    QLabel* versionLabel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLabel* webSiteLink_ = nullptr;
    QLabel* mailLink_ = nullptr;
};

} // namespace ide
