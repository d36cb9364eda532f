#include "TextWindows.h"

#include "DocCommands.h"
#include "TfrmEdit.h"
#include "TfrmMain.h"
#include "TfrmSource.h"

#include <QAction>

namespace ide {

namespace {

// The popup menu of both windows: the main window's Edit commands; the source window's adds
// "Replace...".
QList<QAction*> PopupActions(TfrmMain& main, bool source) {
    QList<QAction*> actions;
    for (const char* name : {"Undo1", "Redo1", "", "Cut1", "Copy1", "Paste1", "Delete1", "",
                             "SelectAll1", "", "Find1", "Replace1"}) {
        if (!source && std::string_view(name) == "Replace1") continue;
        actions << (*name ? main.findChild<QAction*>(QString::fromLatin1(name)) : nullptr);
    }
    return actions;
}

TDocWindow* Join(TfrmMain& main, TTextWindow* window, bool source) {
    window->SetPopupActions(PopupActions(main, source));
    window->SetCloseQuery([&main, window] { return main.Docs().CloseQuery(*window); });
    QObject::connect(window, &TTextWindow::changed, &main, [&main] { main.RequestRefresh(); });
    QObject::connect(window, &TTextWindow::aboutToPopup, &main, [&main] {
        main.RequestRefresh();
        main.UpdateControls();
    });
    // Closing frees the window; the controls follow.
    QObject::connect(window, &QObject::destroyed, &main, [&main] { main.RequestRefresh(); });
    return window;
}

} // namespace

void RegisterTextWindows(TfrmMain& main) {
    main.SetDocumentFactory(kTextPad,
                            [](TfrmMain& m) { return Join(m, new TfrmEdit, /*source=*/false); });
    main.SetDocumentFactory(kSourceWindow,
                            [](TfrmMain& m) { return Join(m, new TfrmSource, /*source=*/true); });
}

} // namespace ide
