#include "RegisterFileWindows.h"

#include "BuildJob.h"
#include "FilesTab.h"
#include "TfrmHex.h"
#include "TfrmMain.h"

#include <QAction>

namespace ide {

void RegisterFileWindows(TfrmMain& main) {
    FilesTab::Hooks hooks;
    hooks.forceOpen = [&main](const std::string& path) { main.NewPad(path, false); };
    auto* files = new FilesTab(main, std::move(hooks));
    main.AddProjectBoxPage(files, QStringLiteral("Files"));
    // Once the configuration is read: the filters of the file-type rows, and the folder list
    // at the root folder.
    main.AddConfigLoadedHook([files, &main] {
        files->RefreshFilters();
        files->SetFolder(main.Cfg().DirCfg.curdir);
    });
    QObject::connect(&main.Job(), &BuildJob::fileListChanged, files,
                     [files] { files->ReadFileList(); });
    // "Extract Project Package..." is the Packages menu's command, into the browser's folder,
    // which then shows what it got. "Install Library..." waits for the library windows.
    if (auto* extract = main.findChild<QAction*>(QStringLiteral("Extract1"))) {
        QAction* button = files->ExtractPackageAction();
        button->setEnabled(extract->isEnabled());
        QObject::connect(extract, &QAction::enabledChanged, button, &QAction::setEnabled);
        QObject::connect(button, &QAction::triggered, files, [extract, files] {
            extract->trigger();
            files->SetFolder(files->Folder());
        });
    }
    // The main window does not close while a file is deleted, wiped or pasted.
    main.AddBusyCheck([files] { return files->Busy(); });

    main.SetDocumentFactory(kHexViewer, [files](TfrmMain& m) -> TDocWindow* {
        TfrmHex::Hooks hex;
        hex.isOpened = [&m](const std::string& path) { return m.IsOpened(path); };
        hex.fileListChanged = [files] { files->ReadFileList(); };
        hex.currentFolder = [files] { return files->Folder(); };
        return new TfrmHex(m, std::move(hex));
    });
}

} // namespace ide
