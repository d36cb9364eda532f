// The file-type editor without its window: the grid of file-type rows with the empty row for
// adding at its end, the edit fields of the current row, store, delete and the commit into the
// configuration; and the file browser's filter list made from the table.
#pragma once

#include "asmCfg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Items of the type list: the action-code names of codes 0-11.
inline constexpr int kTypeItemCount = kLastFileAction + 1;

// What the Type cell shows for an action code: its name, or for a code without one its
// decimal number, so that the commit keeps the code.
std::string TypeCellText(std::uint8_t action);
// The action code a Type cell stands for: the code whose name it equals, a decimal code
// 12-255 as shown by TypeCellText, else 0.
std::uint8_t TypeCellAction(std::string_view cell);

// The grid's cells of one row; an empty index marks the row for adding.
struct TFileTypeCells {
    std::string index, ext, name, type, image, program, description;
};

// The edit controls. typeItem is the type list's item (0-11); imageItem the image list's item,
// 0 being "[none]" and item n the picture n - 1.
struct TFileTypeFields {
    std::string ext, name, description, program;
    int typeItem = 0;
    int imageItem = 0;
};

class TFileTypeGrid {
  public:
    // Grid rows 1.. as rows[0..]; the last row is the one for adding.
    std::vector<TFileTypeCells> rows;
    bool rununreg = false;

    // RefreshList: one row per file type in table order, then the empty row.
    void RefreshList(const Config& cfg);
    // The row click: the fields for row. imageItems is the image list's item count; an image
    // number the list cannot show selects "[none]".
    TFileTypeFields RowFields(int row, int imageItems) const;
    // "&Store" into row: "File Extension is missing!" for an empty extension, nothing
    // changed; storing into the last row adds a new empty row after it. Empty on success.
    std::string Store(int row, const TFileTypeFields& fields);
    // "&Delete": the row goes and the rows below move up and are renumbered; the row for
    // adding (empty index) is not deleted. False when nothing was deleted.
    bool Delete(int row);
    // "&OK": FileTypes rebuilt from the rows with an index, in grid order, and rununreg.
    void Commit(Config& cfg) const;
};

// The file browser's filter list: "*.*", then "*" + extension for every file type.
std::vector<std::string> FileFilterList(const std::vector<TFileType>& types);

} // namespace ide
