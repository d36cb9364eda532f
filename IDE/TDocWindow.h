// Base of every document window of the main window's work area. The type code tells the
// main window's commands which kind of document is active.
#pragma once

#include "asmStatus.h"

#include <QMdiSubWindow>

#include <string>

namespace ide {

enum WindowId : int {
    kNoDocument = 0,
    kTextPad = 1,
    kWebWindow = 2,
    kHexViewer = 3,
    kPictureWindow = 4,
    kSourceWindow = 5,
    kLibraryWindow = 6,
};

class TDocWindow : public QMdiSubWindow {
    Q_OBJECT
  public:
    TDocWindow(int tag, QWidget* parent = nullptr);

    int Tag() const { return tag_; }

    // The caption is the file path, or "Untitled"; duplicate tests compare it.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // Loads the file's contents; false when it could not be read.
    virtual bool LoadFile(const std::string& path);
    virtual void MarkUnmodified() {}
    // Puts text (bytes, Latin-1) in place of the editor's selection, or at the caret when
    // nothing is selected. False from a window that holds no editable text.
    virtual bool InsertAtCaret(const std::string& text);
    // What the status loop shows and enables for this window; the base knows only its type
    // and caption.
    virtual TDocState DocState() const;
    // A web window's page title and address ("Add To Favorites"); empty elsewhere.
    virtual std::string PageTitle() const { return {}; }
    virtual std::string PageAddress() const { return {}; }

  protected:
    // The first showing brings the window inside the visible part of the work area.
    void showEvent(QShowEvent* event) override;

  private:
    int tag_;
    std::string caption_;
    bool placed_ = false;
};

} // namespace ide
