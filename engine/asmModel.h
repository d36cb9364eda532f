// Memory models: named sets of segment settings applied at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTable.h"
#include "asmReg.h"
#include "asmSeg.h"

namespace engine {

struct Engine;
struct ValuePoolModule;

struct TModel {
    std::string name;
    std::int64_t poolStart = 0; // ValuePool[poolStart + i]: the segment of group i
    std::int64_t firstItem = 0; // ModelItemTable[firstItem + i]: the settings of group i
    std::int64_t itemCount = 0;
};

struct ModelModule {
    zfs::NamedTable<TModel> ModelTable;
    std::vector<SegmentSettings> ModelItemTable;

    std::int64_t ModelCount() const { return static_cast<std::int64_t>(ModelTable.size()); }
    std::int64_t ModelItemCount() const { return static_cast<std::int64_t>(ModelItemTable.size()); }
};

void ResetModels(ModelModule& m);
std::int64_t FindModel(const ModelModule& m, std::string_view name);
// Reads the groups from the current line; each group's segment goes to the pool.
void AddModel(Engine& e, ModelModule& m, ValuePoolModule& pool, std::string_view name);
// Gives the model's segments its settings.
void SelectModel(Engine& e, const ModelModule& m, const ValuePoolModule& pool, SegmentModule& segs,
                 std::string_view name);

// .ADDMODEL name (segment bits limit fill round [ON|OFF]) ...
void HandleAddModel(Engine& e, ModelModule& m, ValuePoolModule& pool);
// .MODEL name, MODEL name
void HandleModel(Engine& e, const ModelModule& m, const ValuePoolModule& pool, SegmentModule& segs);
// The directive table's entries: the above on e's models.
void HandleAddModel(Engine& e);
void HandleModel(Engine& e);

} // namespace engine
