#include "RegisterFileWindows.h"

#include "BuildJob.h"
#include "ConfigParts.h"
#include "FilesTab.h"
#include "MainWindowHooks.h"
#include "TfrmHex.h"
#include "asmCfg.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>

namespace ide {

void RegisterFileWindows(MainWindowHooks& main) {
    FilesTab::Hooks hooks;
    hooks.forceOpen = [&main](const std::string& path) { main.NewPad(path, false); };
    auto* files = new FilesTab(main, std::move(hooks));
    main.AddProjectBoxPage(files, QIcon(), QStringLiteral("Files"));
    // Once the configuration is read: the filters of the file-type rows, and the folder list
    // at the root folder.
    main.AddConfigLoadedHook([files, &main] {
        files->RefreshFilters();
        files->SetFolder(main.Cfg().DirCfg.curdir);
    });
    // After the configuration dialogs: the filters follow a new file-type table, and an
    // enabled preview takes the configured size.
    main.AddConfigListener([files, &main](unsigned parts) {
        if (parts & cpFileTypes) files->RefreshFilters();
        const TEditorCfg& editor = main.Cfg().EditorCfg;
        if ((parts & cpWindowState) && files->PreviewBox()->isChecked())
            files->Preview()->resize(editor.prew, editor.preh);
    });
    QObject::connect(&main.Job(), &BuildJob::fileListChanged, files,
                     [files] { files->ReadFileList(); });
    // "Extract Project Package..." (the Packages menu's) and "Install Library..." (the "Lib"
    // tab's) work in the browser's folder, which then shows what they made.
    const auto share = [&main, files](CommandId id, QAction* button) {
        auto* command = main.Command(id);
        if (!command) return;
        button->setEnabled(command->isEnabled());
        QObject::connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
        QObject::connect(button, &QAction::triggered, files, [command, files] {
            command->trigger();
            files->SetFolder(files->Folder());
        });
    };
    share(cmd::ExtractPackage, files->ExtractPackageAction());
    share(cmd::InstallLibrary, files->InstallLibraryAction());
    // The main window does not close while a file is deleted, wiped or pasted.
    main.AddBusyCheck([files] { return files->Busy(); });

    main.SetDocumentFactory(kHexViewer, [files](MainWindowHooks& m) -> TDocWindow* {
        TfrmHex::Hooks hex;
        hex.isOpened = [&m](const std::string& path) { return m.IsOpened(path); };
        hex.fileListChanged = [files] { files->ReadFileList(); };
        hex.currentFolder = [files] { return files->Folder(); };
        return new TfrmHex(m, std::move(hex));
    });
}

} // namespace ide
