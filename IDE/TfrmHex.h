// The hex viewer: a document window showing a whole file sixteen bytes to a row, which can
// write what it shows as a text file. The rows are made from the document as they are drawn,
// so a file of hundreds of megabytes opens as fast as it is read.
#pragma once

#include "HexView.h"
#include "RowTableModel.h"
#include "TDocWindow.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QTableView;

namespace ide {

class WindowServices;

class HexTableModel : public RowTableModel {
    Q_OBJECT
  public:
    explicit HexTableModel(const THexDoc& doc, QObject* parent = nullptr);

    // The document changed: rows are counted and made again.
    void Reload();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    bool MakeRow(int row, std::vector<std::string>& cells) const override;

    const THexDoc& doc_;
};

class TfrmHex : public TDocWindow {
    Q_OBJECT
  public:
    struct Hooks {
        // True when another document window shows the file.
        std::function<bool(const std::string&)> isOpened;
        // The file browser reads its folder again.
        std::function<void()> fileListChanged;
        // The browser's folder, where the dialogs start.
        std::function<std::string()> currentFolder;
    };
    TfrmHex(WindowServices& services, Hooks hooks, QWidget* parent = nullptr);

    const THexDoc& Doc() const { return doc_; }
    QTableView* Grid() const { return grid_; }
    HexTableModel* Model() const { return model_; }

    // Loads the file and shows it; the caption follows. On failure the error box shows why and
    // the window keeps what it showed.
    bool OpenHEX(const std::string& path);
    // The grid shows the document from its first row; the current cell is the first byte.
    void UpdateGrid();
    void ChooseFileToOpen();
    void ChooseTextFileToSave();

    // The current cell, for the status bar's column and offset.
    TDocState DocState() const override;

    // RunFile's entry.
    bool LoadFile(const std::string& path) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    WindowServices& services_;
    Hooks hooks_;
    THexDoc doc_;
    HexTableModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

} // namespace ide
