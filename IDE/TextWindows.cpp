#include "TextWindows.h"

#include "DocCommands.h"
#include "MainWindowHooks.h"
#include "TfrmEdit.h"
#include "TfrmSource.h"

#include <QAction>

namespace ide {

namespace {

// The popup menu of both windows: the main window's Edit commands; the source window's adds
// "Replace...".
QList<QAction*> PopupActions(MainWindowHooks& main, bool source) {
    QList<QAction*> actions;
    // A null id is a separator.
    for (const CommandId id :
         {cmd::Undo, cmd::Redo, CommandId{}, cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete,
          CommandId{}, cmd::SelectAll, CommandId{}, cmd::Find, cmd::Replace}) {
        if (!source && id.name == cmd::Replace.name) continue;
        actions << (id.name ? main.Command(id) : nullptr);
    }
    return actions;
}

TDocWindow* Join(MainWindowHooks& main, TTextWindow* window, bool source) {
    window->SetPopupActions(PopupActions(main, source));
    window->SetCloseQuery([&main, window] { return main.Docs().CloseQuery(*window); });
    QObject::connect(window, &TTextWindow::changed, &main.Window(),
                     [&main] { main.RequestRefresh(); });
    QObject::connect(window, &TTextWindow::aboutToPopup, &main.Window(), [&main] {
        main.RequestRefresh();
        main.UpdateControls();
    });
    // Closing frees the window; the controls follow.
    QObject::connect(window, &QObject::destroyed, &main.Window(),
                     [&main] { main.RequestRefresh(); });
    return window;
}

} // namespace

void RegisterTextWindows(MainWindowHooks& main) {
    main.SetDocumentFactory(
        kTextPad, [](MainWindowHooks& m) { return Join(m, new TfrmEdit, /*source=*/false); });
    main.SetDocumentFactory(
        kSourceWindow, [](MainWindowHooks& m) { return Join(m, new TfrmSource, /*source=*/true); });
}

} // namespace ide
