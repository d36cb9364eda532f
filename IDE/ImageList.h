// The main window's picture list: file types, tools and the address box show its pictures by
// number.
#pragma once

#include <QIcon>

class QComboBox;

namespace ide {

inline constexpr int kImageCount = 96;
// The address box's picture of a web address.
inline constexpr int kWebImage = 32;

// The programs' own icon: their windows', and the title bars' of the windows without one of
// their own.
QIcon ProgramIcon();

// Picture index of the list; an index outside it gives no picture.
QIcon ImageListIcon(int index);

// Fills box with one item per picture, captioned with its number; with noneItem first an item
// "[none]" without a picture.
void FillImageBox(QComboBox& box, bool noneItem);

} // namespace ide
