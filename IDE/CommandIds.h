// Every command of the main window by its identity: the object name of its action, which the
// window that wires it, the menus and stored files all know it by.
#pragma once

#include <string>

namespace ide {

struct CommandId {
    const char* name;
};

namespace cmd {

// File
inline constexpr CommandId NewSource{"Source1"};
inline constexpr CommandId NewTextPad{"extPad1"};
inline constexpr CommandId NewHexViewer{"HexEdit1"};
inline constexpr CommandId NewImage{"Image5"};
inline constexpr CommandId Open{"Open1"};
inline constexpr CommandId NewFromTemplate{"NewFromTemplate1"};
inline constexpr CommandId Save{"Save1"};
inline constexpr CommandId SaveAs{"SaveAs1"};
inline constexpr CommandId SaveAsTemplate{"SaveAsTemplate1"};
inline constexpr CommandId Close{"Close1"};
inline constexpr CommandId CloseAll{"CloseAll1"};
inline constexpr CommandId Print{"Print1"};
inline constexpr CommandId PrinterSetup{"PrinterSetup1"};
inline constexpr CommandId Exit{"Exit1"};

// Edit
inline constexpr CommandId Undo{"Undo1"};
inline constexpr CommandId Redo{"Redo1"};
inline constexpr CommandId Cut{"Cut1"};
inline constexpr CommandId Copy{"Copy1"};
inline constexpr CommandId Paste{"Paste1"};
inline constexpr CommandId Delete{"Delete1"};
inline constexpr CommandId SelectAll{"SelectAll1"};
inline constexpr CommandId Find{"Find1"};
inline constexpr CommandId Replace{"Replace1"};

// Project
inline constexpr CommandId NewProject{"NewProject1"};
inline constexpr CommandId OpenProject{"OpenProject1"};
inline constexpr CommandId SaveProject{"SaveProject1"};
inline constexpr CommandId SaveProjectAs{"SaveProjectAs1"};
inline constexpr CommandId SelectMainSource{"SelectMainSource1"};
inline constexpr CommandId SelectInitialDataSource{"SelectInitialDataSource1"};
inline constexpr CommandId SelectEndDataSource{"SelectEndDataSource1"};
inline constexpr CommandId SetOutputFile{"SetOutputFile1"};
inline constexpr CommandId AddFile{"AddFile1"};
inline constexpr CommandId FileFilters{"FileFilters1"};
inline constexpr CommandId Build{"Build1"};
inline constexpr CommandId Run{"Run1"};
inline constexpr CommandId RunCom{"Runcom1"};
inline constexpr CommandId Info{"Info1"};
inline constexpr CommandId ClearMemory{"ClearMemory1"};
// The Packages submenu's own entry in the Project menu.
inline constexpr CommandId PackagesMenu{"Packages1"};
inline constexpr CommandId CreatePackage{"CreatePackage1"};
inline constexpr CommandId ExtractPackage{"Extract1"};

// The project box: the build file tree's and the file grid's popup menus.
inline constexpr CommandId TreeRemove{"TreeRemove1"};
inline constexpr CommandId TreeEdit{"TreeEdit1"};
inline constexpr CommandId CollapseTree{"CollapseTree1"};
inline constexpr CommandId ExpandTree{"ExpandTree1"};
inline constexpr CommandId GridRemove{"GridRemove1"};
inline constexpr CommandId GridEdit{"GridEdit1"};
// The "Lib" tab's tool bar.
inline constexpr CommandId InstallLibrary{"ToolButton103"};

// WebBrowser and Favorites
inline constexpr CommandId NewWebBrowser{"NewWebBrowser1"};
inline constexpr CommandId GoBack{"GoBack1"};
inline constexpr CommandId GoForward{"GoForward1"};
inline constexpr CommandId Stop{"Stop1"};
inline constexpr CommandId Refresh{"Refresh1"};
inline constexpr CommandId GoHome{"GoHome1"};
inline constexpr CommandId SearchWeb{"SearchWeb1"};
inline constexpr CommandId Offline{"Offline1"};
// The address box's Go button.
inline constexpr CommandId Go{"ToolButton54"};
inline constexpr CommandId AddToFavorites{"AddToFavorites1"};

// Tools
inline constexpr CommandId Config{"Config1"};
inline constexpr CommandId SaveConfig{"SaveConfig1"};
inline constexpr CommandId CompilerEditor{"CompilerEditor1"};
inline constexpr CommandId FileExtensions{"FileExtensions1"};
inline constexpr CommandId FileEncryptor{"FileEncryptor1"};
inline constexpr CommandId DPFConverter{"DPFConverter1"};

// Window
inline constexpr CommandId Cascade{"Cascade1"};
inline constexpr CommandId Tile{"ile1"};
inline constexpr CommandId ArrangeIcons{"ArrangeIcons1"};
inline constexpr CommandId ProjectBox{"ProjectBox1"};
inline constexpr CommandId ToDoList{"ToDoList1"};

// Help
inline constexpr CommandId HelpSystem{"HelpSystem1"};
inline constexpr CommandId HelpPDF{"HelpPDF1"};
inline constexpr CommandId CreateInstructionsPDF{"CreateInstructionsPDF1"};
inline constexpr CommandId License{"License1"};
inline constexpr CommandId VisitWebSite{"VisitWebSite1"};
inline constexpr CommandId Forum{"ZELTOForum1"};
inline constexpr CommandId ContactAuthor{"SendFeedback1"};
inline constexpr CommandId About{"About1"};

// The numbered lists, item k counted from 0.
inline std::string RecentProject(int k) {
    return "recp" + std::to_string(k + 1) + "1";
}
inline std::string RecentFile(int k) {
    return "rec" + std::to_string(k + 1) + "1";
}
inline std::string Favorite(int k) {
    return "Fav" + std::to_string(k + 1);
}
inline std::string Tool(int k) {
    return "ool" + std::to_string(k + 1);
}
inline std::string WindowListItem(int k) {
    return "Win" + std::to_string(k + 1);
}

} // namespace cmd

} // namespace ide
