// The configuration window's modal dialogs: a category, a button and the look of the boxes.
// Each edits a copy and hands it back only when the user chose OK and what he typed is usable.
#pragma once

#include <string>

#include "ConfigModel.h"
#include "Win32.h"

namespace vorn::config {

// The category's name and folder; its buttons are there for the check of their paths.
bool EditCategory(HWND owner, Category& category);

// folder: the category's, "" for a global button; the dialog shows the path the button opens.
bool EditButton(HWND owner, const std::string& folder, Button& button);

// The look of the three boxes; OK keeps what was changed in any of them.
bool EditBoxLook(HWND owner, Header& header);

// What the user typed into a dialog's item.
std::string ItemText(HWND dialog, int id);

}  // namespace vorn::config
