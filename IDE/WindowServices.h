// What a window needs from its surroundings: boxes owned by the window the user works in, the
// file dispatch, the file-list refresh, the open project, the configuration and the status
// message. ZeltoIDE's main window provides them; Zelto has a small provider of its own.
#pragma once

#include <string>

class QWidget;

namespace ide {

class Config;
class UserPrompts;
struct TProject;

class WindowServices {
  public:
    virtual ~WindowServices() = default;

    // An error box ("ERROR: " text) over the window the user is working in.
    virtual void ErrorBox(const std::string& text) = 0;
    // Questions and file dialogs; the caller names the window that owns them.
    virtual UserPrompts& Prompts() = 0;
    virtual void RunFile(const std::string& path) = 0;
    virtual void RequestRefresh() = 0;
    virtual TProject& Project() = 0;
    virtual void MarkProjectModified() = 0;
    virtual Config& Cfg() = 0;
    virtual void NewMessage(const std::string& text) = 0;
    // Files were written or made: the file browser reads its list again.
    virtual void FileListChanged() {}
};

} // namespace ide
