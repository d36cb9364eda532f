// To-do rows.
#include "asmToDo.h"

namespace ide {
namespace {

TToDo* Row(TProject& project, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= project.todo.size()) return nullptr;
    return &project.todo[static_cast<std::size_t>(index)];
}

} // namespace

bool CanStoreAction(std::string_view action) {
    return !action.empty();
}

int AddToDo(TProject& project, std::string_view action, std::string_view fileName) {
    if (!CanStoreAction(action)) return -1;
    project.todo.push_back(TToDo{"", std::string(action), std::string(fileName)});
    project.saved = false;
    return static_cast<int>(project.todo.size()) - 1;
}

bool EditToDo(TProject& project, int index, std::string_view action, std::string_view fileName) {
    TToDo* row = Row(project, index);
    if (row == nullptr || !CanStoreAction(action)) return false;
    row->action = std::string(action);
    row->fileName = std::string(fileName);
    project.saved = false;
    return true;
}

int DeleteToDo(TProject& project, int index) {
    if (Row(project, index) == nullptr) return -1;
    project.todo.erase(project.todo.begin() + index);
    project.saved = false;
    int last = static_cast<int>(project.todo.size()) - 1;
    return index <= last ? index : (last < 0 ? 0 : last);
}

bool ToggleToDoStatus(TProject& project, int index) {
    TToDo* row = Row(project, index);
    if (row == nullptr) return false;
    row->status = row->status.empty() ? std::string(kToDoDone) : std::string();
    project.saved = false;
    return true;
}

} // namespace ide
