#include "LibWindows.h"

#include "DocCommands.h"
#include "LibTab.h"
#include "TfrmLib.h"
#include "TfrmMain.h"

#include <QMdiArea>
#include <QStyle>
#include <QTabWidget>

#include <memory>

namespace ide {

void RegisterLibraries(TfrmMain& main) {
    auto shared = std::make_shared<LibWindowsState>();
    shared->mainLastOpenFile = &main.Docs().Session().LastOpenFile;
    main.SetDocumentFactory(
        kLibraryWindow, [shared](TfrmMain& m) -> TDocWindow* { return new TfrmLib(m, shared); });

    LibTab::Hooks hooks;
    hooks.isOpened = [&main](const std::string& path) { return main.IsOpened2(path); };
    hooks.openLibrary = [&main, shared](const TLib& entry) {
        auto* doc = new TfrmLib(main, shared);
        main.MdiArea()->addSubWindow(doc);
        doc->SetCaption(entry.path);
        doc->SetDescriptionPreset(entry.description);
        doc->show();
        doc->LoadFile(entry.path);
    };
    auto* tab = new LibTab(main, &main, std::move(hooks));
    main.ProjectPages()->addTab(tab, main.style()->standardIcon(QStyle::SP_DirIcon),
                                QStringLiteral("Lib"));
    QObject::connect(&main, &TfrmMain::configLoaded, tab, &LibTab::RefreshLibList);
    main.SetFileAction(faLibPackage, [tab](const std::string& path) { tab->InstallPackage(path); });
}

} // namespace ide
