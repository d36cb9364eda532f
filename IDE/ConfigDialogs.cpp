#include "ConfigDialogs.h"

#include "TfrmConfig.h"
#include "TfrmFileExt.h"
#include "TfrmFileFilters.h"
#include "TfrmMain.h"

#include <QAction>
#include <QScreen>

#include <memory>

namespace ide {

namespace {

// The menu command name: enabled, running open.
void Wire(TfrmMain& main, const char* name, std::function<void()> open) {
    auto* action = main.findChild<QAction*>(QString::fromLatin1(name));
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main, [open = std::move(open)] { open(); });
    action->setEnabled(true);
}

// Shows a dialog over the disabled main window, centred on the desktop.
void Open(TfrmMain& main, QWidget& dialog) {
    main.setEnabled(false);
    if (const QScreen* screen = main.screen()) {
        QRect box = dialog.frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        dialog.move(box.topLeft());
    }
    main.ShowOver(&dialog);
}

// The main window's state as the configuration holds it.
struct WindowState {
    std::int32_t x, y, w, h;
    bool maximized;
    bool operator==(const WindowState&) const = default;
};

WindowState StateOf(const Config& cfg) {
    const TEditorCfg& e = cfg.EditorCfg;
    return {e.mainx, e.mainy, e.mainw, e.mainh, e.mainmax};
}

} // namespace

void RegisterConfigDialogs(TfrmMain& main) {
    auto* config = new TfrmConfig(main);
    main.AddDialog(std::unique_ptr<QWidget>(config));
    // The state shown when the dialog opened: the window moves only when it changed.
    auto opened = std::make_shared<WindowState>();
    QObject::connect(config, &TfrmConfig::listsChanged, &main,
                     [&main](unsigned parts) { main.ConfigChanged(parts); });
    QObject::connect(config, &TfrmConfig::closed, &main, [&main, opened] {
        if (!(StateOf(main.Cfg()) == *opened)) main.RestoreGeometry();
        main.ConfigChanged(cpWindowState);
        main.setEnabled(true);
    });
    Wire(main, "Config1", [&main, config, opened] {
        main.NewMessage("Config...");
        // The dialog shows where the window is now.
        main.StoreGeometry();
        *opened = StateOf(main.Cfg());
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
