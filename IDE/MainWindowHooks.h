// The places where a group of windows joins ZeltoIDE's main window: document factories, file
// actions, commands, the project box's tabs, dialogs and listeners. The registration units see
// the main window only through this interface; it also gives them every WindowServices service.
#pragma once

#include "CommandIds.h"
#include "WindowServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QIcon;
class QObject;
class QString;
class QWidget;

namespace ide {

class BuildJob;
class DocCommands;
class TDocWindow;
class TfrmNewProject;

class MainWindowHooks : public WindowServices {
  public:
    // The main window itself: the owner of boxes and dialogs, disabled under a modal one.
    virtual QWidget& Window() = 0;

    // Document windows and file actions that other windows provide register here; until one
    // is registered the command that needs it does nothing beyond its status message.
    using DocumentFactory = std::function<TDocWindow*(MainWindowHooks&)>;
    virtual void SetDocumentFactory(int windowId, DocumentFactory factory) = 0;
    using FileAction = std::function<void(const std::string&)>;
    // For file-type actions faPackage, faDQF and faLibPackage.
    virtual void SetFileAction(std::uint8_t action, FileAction handler) = 0;

    // The command's action; null when no window made it.
    virtual QAction* Command(CommandId id) const = 0;
    // The address box of the browser tool bar.
    virtual QComboBox* AddressBox() const = 0;

    // A tab of the project box, after those there.
    virtual void AddProjectBoxPage(QWidget* page, const QIcon& icon, const QString& title) = 0;
    // A dialog window of the IDE that lives as long as the main window; error boxes come up
    // over it while it is shown.
    virtual void AddDialog(std::unique_ptr<QWidget> dialog) = 0;
    // Shows a window of the IDE over the main window and activates it.
    virtual void ShowOver(QWidget* window) = 0;
    // A worker thread's window registers whether it is running; the main window does not
    // close while any says so.
    virtual void AddBusyCheck(std::function<bool()> busy) = 0;

    // Runs once the configuration has been read at start, before the project is shown.
    virtual void AddConfigLoadedHook(std::function<void()> hook) = 0;
    // Runs at the end of the start, and whenever a dialog replaced the library list; receiver
    // ends the connection when it goes.
    virtual void AddLibraryListListener(QObject* receiver, std::function<void()> listener) = 0;
    // Views that show parts of the configuration register here; ConfigChanged refreshes the
    // address box and calls each with the parts (ConfigPart) that changed.
    virtual void AddConfigListener(std::function<void(unsigned parts)> listener) = 0;
    virtual void ConfigChanged(unsigned parts) = 0;
    // The configured window state: maximized, or the stored rectangle.
    virtual void RestoreGeometry() = 0;
    // The main window's position, size and state into the configuration.
    virtual void StoreGeometry() = 0;

    // The document windows of the work area, and the one in use (null when none is).
    virtual std::vector<TDocWindow*> Documents() const = 0;
    virtual TDocWindow* ActiveDocument() const = 0;
    // Puts a new document window into the work area.
    virtual void AddDocument(TDocWindow* window) = 0;
    // Runs when another document window (or none) becomes the active one.
    virtual void AddDocumentActivatedListener(std::function<void(TDocWindow*)> listener) = 0;
    // Whether a document window other than the active one shows path.
    virtual bool IsOpened(const std::string& path) const = 0;
    // Whether any document window shows path, the active one included.
    virtual bool IsOpened2(const std::string& path) const = 0;
    virtual TDocWindow* NewPad(const std::string& path, bool asTemplate) = 0;
    virtual void GoURL(const std::string& url) = 0;

    // The File and Edit commands on the document windows.
    virtual DocCommands& Docs() const = 0;
    // The build run, whose engine the windows read.
    virtual BuildJob& Job() const = 0;
    virtual TfrmNewProject* NewProjectDialog() const = 0;
    virtual void UpdateControls() = 0;
    virtual void UpdateProjectView() = 0;
};

} // namespace ide
