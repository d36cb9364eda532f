#include "WebWindows.h"

#include "ImageList.h"
#include "TfrmMain.h"
#include "TfrmWeb.h"
#include "WebHistory.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>

namespace ide {

namespace {

TfrmWeb* ActiveWeb(TfrmMain& main) {
    return qobject_cast<TfrmWeb*>(main.MdiArea() ? main.MdiArea()->activeSubWindow() : nullptr);
}

QAction* Action(TfrmMain& main, const char* name) {
    return main.findChild<QAction*>(QString::fromLatin1(name));
}

QComboBox* AddressBox(TfrmMain& main) {
    return main.findChild<QComboBox*>(QStringLiteral("ComboBoxEx1"));
}

// A browser command: its message, then the active web window acts.
void Wire(TfrmMain& main, const char* name, const char* message,
          std::function<void(TfrmWeb&)> act) {
    QAction* action = Action(main, name);
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main, [&main, message, act = std::move(act)] {
        main.NewMessage(message);
        if (TfrmWeb* web = ActiveWeb(main)) act(*web);
    });
}

} // namespace

void RegisterWebWindows(TfrmMain& main) {
    WebHost host;
    host.offline = [&main] {
        QAction* offline = Action(main, "Offline1");
        return offline && offline->isChecked();
    };
    host.showAddress = [&main](const std::string& url) {
        if (QComboBox* box = AddressBox(main)) box->setEditText(PathToQt(url));
    };
    host.documentComplete = [&main](const std::string& url) {
        const URLHistoryAdd add = AddURLHistory(main.Cfg().URLHistory, url);
        QComboBox* box = AddressBox(main);
        if (!add.added || !box) return;
        const QString shown = box->currentText();
        for (std::size_t i = 0; i < add.dropped && box->count() > 0; ++i) box->removeItem(0);
        box->addItem(ImageListIcon(kWebImage), PathToQt(url));
        box->setEditText(shown);
    };
    host.updateControls = [&main] { main.UpdateControls(); };
    main.SetDocumentFactory(kWebWindow, [host](TfrmMain& m) { return new TfrmWeb(m, host); });

    Wire(main, "GoBack1", "Go Back", [](TfrmWeb& w) { w.GoBack(); });
    Wire(main, "GoForward1", "Go Forward", [](TfrmWeb& w) { w.GoForward(); });
    Wire(main, "Stop1", "Stop", [](TfrmWeb& w) { w.Stop(); });
    Wire(main, "Refresh1", "Refresh", [](TfrmWeb& w) { w.Refresh(); });
    Wire(main, "GoHome1", "Go Home", [&main](TfrmWeb& w) {
        const std::string& home = main.Cfg().EditorCfg.hpage;
        if (!home.empty())
            main.GoURL(home);
        else
            w.GoBrowserHome();
    });
    Wire(main, "SearchWeb1", "Search Web", [](TfrmWeb& w) { w.SearchWeb(); });
    // The toggle's message comes first; the active web window takes the new mode at once.
    if (QAction* offline = Action(main, "Offline1"))
        QObject::connect(offline, &QAction::triggered, &main, [&main] {
            if (TfrmWeb* web = ActiveWeb(main)) web->Activate();
        });
    QObject::connect(main.MdiArea(), &QMdiArea::subWindowActivated, &main,
                     [](QMdiSubWindow* window) {
                         if (auto* web = qobject_cast<TfrmWeb*>(window)) web->Activate();
                     });
}

} // namespace ide
