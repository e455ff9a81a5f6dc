#pragma once

#include <array>
#include <string_view>

namespace quendra {

class TMainForm;

// The hidden list box `menudests`: only its count is used, as the bound on
// the rows of a menu that can be chosen.
inline constexpr std::array<std::string_view, 11> menudests = {"01", "02", "03", "08", "04", "06",
                                                               "05", "09", "04", "07", "08"};

// The steps of a press, in the order DxDrawMouseDown takes them.

// A press while a menu or an action is open: the row under the pointer is
// chosen, if there is one, and the menu closes.
void MenuChoice(TMainForm& form);

// The view-readme picture: the shown title's readme in the viewer.
void ViewReadme(TMainForm& form);
// The print-readme picture: the shown title's readme printed after the print dialog.
void PrintReadme(TMainForm& form);

// Empties the menu rows and fills them for the open section.
void FillMenuRows(TMainForm& form);

} // namespace quendra
