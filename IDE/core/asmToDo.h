// The project's to-do rows (TToDo, kept in TProject::todo): the commands of the to-do panel.
// Each change marks the project not saved. Row indexes count from 0; the panel shows index + 1
// in its "#" column.
#pragma once

#include "asmProj.h"

#include <string_view>

namespace ide {

// "&OK" of the action dialog is enabled exactly while the action is not empty.
bool CanStoreAction(std::string_view action);

// Appends an open row; returns its index, or -1 (nothing changed) for an empty action.
int AddToDo(TProject& project, std::string_view action, std::string_view fileName);

// The row's action and file name replaced, its status kept. False (nothing changed) for an
// empty action or a row that does not exist.
bool EditToDo(TProject& project, int index, std::string_view action, std::string_view fileName);

// Removes the row; the rows below move up. Returns the row to select afterwards (the same
// index, or the last row when it no longer exists; 0 for an empty list), or -1 when the row
// does not exist.
int DeleteToDo(TProject& project, int index);

// An open row becomes done ("[OK]"), any other status open. False for a missing row.
bool ToggleToDoStatus(TProject& project, int index);

} // namespace ide
