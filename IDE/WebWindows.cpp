#include "WebWindows.h"

#include "ImageList.h"
#include "MainWindowHooks.h"
#include "TfrmWeb.h"
#include "UserPrompts.h"
#include "WebHistory.h"

#include <QAction>
#include <QComboBox>

namespace ide {

namespace {

TfrmWeb* ActiveWeb(MainWindowHooks& main) {
    return qobject_cast<TfrmWeb*>(main.ActiveDocument());
}

// A browser command: its message, then the active web window acts.
void Wire(MainWindowHooks& main, CommandId id, const char* message,
          std::function<void(TfrmWeb&)> act) {
    QAction* action = main.Command(id);
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main.Window(),
                     [&main, message, act = std::move(act)] {
                         main.NewMessage(message);
                         if (TfrmWeb* web = ActiveWeb(main)) act(*web);
                     });
}

} // namespace

void RegisterWebWindows(MainWindowHooks& main) {
    WebHost host;
    host.offline = [&main] {
        QAction* offline = main.Command(cmd::Offline);
        return offline && offline->isChecked();
    };
    host.showAddress = [&main](const std::string& url) {
        if (QComboBox* box = main.AddressBox()) box->setEditText(PathToQt(url));
    };
    host.documentComplete = [&main](const std::string& url) {
        const URLHistoryAdd add = AddURLHistory(main.Cfg().URLHistory, url);
        QComboBox* box = main.AddressBox();
        if (!add.added || !box) return;
        const QString shown = box->currentText();
        for (std::size_t i = 0; i < add.dropped && box->count() > 0; ++i) box->removeItem(0);
        box->addItem(ImageListIcon(kWebImage), PathToQt(url));
        box->setEditText(shown);
    };
    host.updateControls = [&main] { main.UpdateControls(); };
    main.SetDocumentFactory(kWebWindow,
                            [host](MainWindowHooks& m) { return new TfrmWeb(m, host); });

    Wire(main, cmd::GoBack, "Go Back", [](TfrmWeb& w) { w.GoBack(); });
    Wire(main, cmd::GoForward, "Go Forward", [](TfrmWeb& w) { w.GoForward(); });
    Wire(main, cmd::Stop, "Stop", [](TfrmWeb& w) { w.Stop(); });
    Wire(main, cmd::Refresh, "Refresh", [](TfrmWeb& w) { w.Refresh(); });
    Wire(main, cmd::GoHome, "Go Home", [&main](TfrmWeb& w) {
        const std::string& home = main.Cfg().EditorCfg.hpage;
        if (!home.empty())
            main.GoURL(home);
        else
            w.GoBrowserHome();
    });
    Wire(main, cmd::SearchWeb, "Search Web", [](TfrmWeb& w) { w.SearchWeb(); });
    // The toggle's message comes first; the active web window takes the new mode at once.
    if (QAction* offline = main.Command(cmd::Offline))
        QObject::connect(offline, &QAction::triggered, &main.Window(), [&main] {
            if (TfrmWeb* web = ActiveWeb(main)) web->Activate();
        });
    main.AddDocumentActivatedListener([](TDocWindow* window) {
        if (auto* web = qobject_cast<TfrmWeb*>(window)) web->Activate();
    });
}

} // namespace ide
