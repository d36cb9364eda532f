#include "FileTypeEditor.h"

namespace ide {

namespace {

bool InRows(int row, std::size_t rows) {
    return row >= 0 && static_cast<std::size_t>(row) < rows;
}

} // namespace

std::string TypeCellText(std::uint8_t action) {
    return action <= kLastFileAction ? std::string(FileActionName(action)) : std::to_string(action);
}

std::uint8_t TypeCellAction(std::string_view cell) {
    for (std::uint8_t a = 0; a <= kLastFileAction; ++a)
        if (cell == FileActionName(a)) return a;
    const auto number = ParseDecimal(cell);
    if (number && *number > kLastFileAction && *number <= 255 && cell[0] != '-')
        return static_cast<std::uint8_t>(*number);
    return faExecute;
}

void TFileTypeGrid::RefreshList(const Config& cfg) {
    rows.clear();
    for (std::size_t i = 0; i < cfg.FileTypes.size(); ++i) {
        const TFileType& t = cfg.FileTypes[i];
        rows.push_back(TFileTypeCells{std::to_string(i), t.ext, t.name, TypeCellText(t.action),
                                      std::to_string(t.image), t.program, t.description});
    }
    rows.emplace_back();
    rununreg = cfg.EditorCfg.rununreg;
}

TFileTypeFields TFileTypeGrid::RowFields(int row, int imageItems) const {
    TFileTypeFields f;
    if (!InRows(row, rows.size())) return f;
    const TFileTypeCells& c = rows[static_cast<std::size_t>(row)];
    f.ext = c.ext;
    f.name = c.name;
    f.description = c.description;
    f.program = c.program;
    f.typeItem = 0;
    for (int item = 0; item < kTypeItemCount; ++item)
        if (c.type == FileActionName(static_cast<std::uint8_t>(item))) f.typeItem = item;
    const auto image = ParseDecimal(c.image);
    if (image && *image >= 0 && *image < imageItems - 1) f.imageItem = *image + 1;
    return f;
}

std::string TFileTypeGrid::Store(int row, const TFileTypeFields& f) {
    if (f.ext.empty()) return "File Extension is missing!";
    if (!InRows(row, rows.size())) return {};
    if (static_cast<std::size_t>(row) == rows.size() - 1) rows.emplace_back();
    TFileTypeCells& c = rows[static_cast<std::size_t>(row)];
    c.index = std::to_string(row);
    c.ext = f.ext;
    c.name = f.name;
    c.type = f.typeItem >= 0 && f.typeItem < kTypeItemCount
                 ? std::string(FileActionName(static_cast<std::uint8_t>(f.typeItem)))
                 : std::string();
    c.image = std::to_string(f.imageItem - 1);
    c.program = f.program;
    c.description = f.description;
    return {};
}

bool TFileTypeGrid::Delete(int row) {
    if (!InRows(row, rows.size()) || rows[static_cast<std::size_t>(row)].index.empty())
        return false;
    rows.erase(rows.begin() + row);
    for (std::size_t r = static_cast<std::size_t>(row); r < rows.size(); ++r)
        if (!rows[r].index.empty()) rows[r].index = std::to_string(r);
    return true;
}

void TFileTypeGrid::Commit(Config& cfg) const {
    std::vector<TFileType> types;
    for (const TFileTypeCells& c : rows) {
        if (c.index.empty()) continue;
        types.push_back(TFileType{c.ext, c.name, c.description, TypeCellAction(c.type),
                                  ParseDecimal(c.image).value_or(0), c.program});
    }
    cfg.FileTypes = std::move(types);
    cfg.EditorCfg.rununreg = rununreg;
}

std::vector<std::string> FileFilterList(const std::vector<TFileType>& types) {
    std::vector<std::string> list{"*.*"};
    for (const TFileType& t : types) list.push_back("*" + t.ext);
    return list;
}

} // namespace ide
