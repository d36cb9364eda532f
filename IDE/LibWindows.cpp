#include "LibWindows.h"

#include "DocCommands.h"
#include "LibTab.h"
#include "MainWindowHooks.h"
#include "TfrmLib.h"

#include <QStyle>

#include <memory>

namespace ide {

void RegisterLibraries(MainWindowHooks& main) {
    auto shared = std::make_shared<LibWindowsState>();
    shared->mainLastOpenFile = &main.Docs().Session().LastOpenFile;
    main.SetDocumentFactory(kLibraryWindow, [shared](MainWindowHooks& m) -> TDocWindow* {
        return new TfrmLib(m, shared);
    });

    LibTab::Hooks hooks;
    hooks.isOpened = [&main](const std::string& path) { return main.IsOpened2(path); };
    hooks.openLibrary = [&main, shared](const TLib& entry) {
        auto* doc = new TfrmLib(main, shared);
        main.AddDocument(doc);
        doc->SetCaption(entry.path);
        doc->SetDescriptionPreset(entry.description);
        doc->show();
        doc->LoadFile(entry.path);
    };
    auto* tab = new LibTab(main, &main.Window(), std::move(hooks));
    main.AddProjectBoxPage(tab, main.Window().style()->standardIcon(QStyle::SP_DirIcon),
                           QStringLiteral("Lib"));
    main.AddLibraryListListener(tab, [tab] { tab->RefreshLibList(); });
    main.SetFileAction(faLibPackage, [tab](const std::string& path) { tab->InstallPackage(path); });
}

} // namespace ide
