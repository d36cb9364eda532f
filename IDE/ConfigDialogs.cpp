#include "ConfigDialogs.h"

#include "ConfigParts.h"
#include "MainWindowHooks.h"
#include "TfrmConfig.h"
#include "TfrmFileExt.h"
#include "TfrmFileFilters.h"
#include "asmCfg.h"

#include <QAction>
#include <QScreen>

#include <memory>

namespace ide {

namespace {

// The menu command: enabled, running open.
void Wire(MainWindowHooks& main, CommandId id, std::function<void()> open) {
    auto* action = main.Command(id);
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main.Window(),
                     [open = std::move(open)] { open(); });
    action->setEnabled(true);
}

// Shows a dialog over the disabled main window, centred on the desktop.
void Open(MainWindowHooks& main, QWidget& dialog) {
    main.Window().setEnabled(false);
    if (const QScreen* screen = main.Window().screen()) {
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

void RegisterConfigDialogs(MainWindowHooks& main) {
    auto* config = new TfrmConfig(main);
    main.AddDialog(std::unique_ptr<QWidget>(config));
    // The state shown when the dialog opened: the window moves only when it changed.
    auto opened = std::make_shared<WindowState>();
    QObject::connect(config, &TfrmConfig::listsChanged, &main.Window(),
                     [&main](unsigned parts) { main.ConfigChanged(parts); });
    QObject::connect(config, &TfrmConfig::closed, &main.Window(), [&main, opened] {
        if (!(StateOf(main.Cfg()) == *opened)) main.RestoreGeometry();
        main.ConfigChanged(cpWindowState);
        main.Window().setEnabled(true);
    });
    Wire(main, cmd::Config, [&main, config, opened] {
        main.NewMessage("Config...");
        // The dialog shows where the window is now.
        main.StoreGeometry();
        *opened = StateOf(main.Cfg());
        config->SetConfig();
        Open(main, *config);
    });

    auto* filters = new TfrmFileFilters(main);
    main.AddDialog(std::unique_ptr<QWidget>(filters));
    QObject::connect(filters, &TfrmFileFilters::closed, &main.Window(), [&main] {
        main.Window().setEnabled(true);
        main.RequestRefresh();
    });
    Wire(main, cmd::FileFilters, [&main, filters] {
        main.NewMessage("File Filters...");
        Open(main, *filters);
        filters->ShowProject();
    });

    auto* types = new TfrmFileExt(main);
    main.AddDialog(std::unique_ptr<QWidget>(types));
    QObject::connect(types, &TfrmFileExt::fileTypesChanged, &main.Window(),
                     [&main] { main.ConfigChanged(cpFileTypes); });
    QObject::connect(types, &TfrmFileExt::closed, &main.Window(), [&main] {
        main.Window().setEnabled(true);
        main.RequestRefresh();
    });
    Wire(main, cmd::FileExtensions, [&main, types] {
        main.NewMessage("Edit File Extensions...");
        types->RefreshList();
        Open(main, *types);
    });
}

} // namespace ide
