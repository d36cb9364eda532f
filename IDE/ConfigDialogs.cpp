#include "ConfigDialogs.h"

#include "TfrmConfig.h"
#include "TfrmFileExt.h"
#include "TfrmFileFilters.h"
#include "TfrmMain.h"

#include <QAction>

namespace ide {

namespace {

// The menu command name: enabled, running open.
void Wire(TfrmMain& main, const char* name, std::function<void()> open) {
    auto* action = main.findChild<QAction*>(QString::fromLatin1(name));
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main, [open = std::move(open)] { open(); });
    action->setEnabled(true);
}

// Shows a dialog over the disabled main window, centred on it.
void Open(TfrmMain& main, QWidget& dialog) {
    main.setEnabled(false);
    QRect box = dialog.frameGeometry();
    box.moveCenter(main.frameGeometry().center());
    dialog.move(box.topLeft());
    main.ShowOver(&dialog);
}

} // namespace

void RegisterConfigDialogs(TfrmMain& main) {
    auto* config = new TfrmConfig(main);
    main.AddDialog(std::unique_ptr<QWidget>(config));
    QObject::connect(config, &TfrmConfig::listsChanged, &main,
                     [&main](unsigned parts) { main.ConfigChanged(parts); });
    QObject::connect(config, &TfrmConfig::closed, &main, [&main] {
        main.RestoreGeometry();
        main.ConfigChanged(cpWindowState);
        main.setEnabled(true);
    });
    Wire(main, "Config1", [&main, config] {
        main.NewMessage("Config...");
        // The dialog shows where the window is now.
        main.StoreGeometry();
        config->SetConfig();
        Open(main, *config);
    });

    auto* filters = new TfrmFileFilters(main);
    main.AddDialog(std::unique_ptr<QWidget>(filters));
    QObject::connect(filters, &TfrmFileFilters::closed, &main, [&main] {
        main.setEnabled(true);
        main.RequestRefresh();
    });
    Wire(main, "FileFilters1", [&main, filters] {
        main.NewMessage("File Filters...");
        Open(main, *filters);
        filters->ShowProject();
    });

    auto* types = new TfrmFileExt(main);
    main.AddDialog(std::unique_ptr<QWidget>(types));
    QObject::connect(types, &TfrmFileExt::fileTypesChanged, &main,
                     [&main] { main.ConfigChanged(cpFileTypes); });
    QObject::connect(types, &TfrmFileExt::closed, &main, [&main] {
        main.setEnabled(true);
        main.RequestRefresh();
    });
    Wire(main, "FileExtensions1", [&main, types] {
        main.NewMessage("Edit File Extensions...");
        types->RefreshList();
        Open(main, *types);
    });
}

} // namespace ide
