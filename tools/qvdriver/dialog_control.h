// Reaching the controls of another process's dialogs: by identifier among
// every descendant of a top-level window, and list views through memory
// given to the list view's process for the call.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qvdriver {

// The first descendant of top whose control identifier is id; null if none.
HWND FindControl(HWND top, int id);

// The first list view among top's descendants; null if none.
HWND FindListView(HWND top);

struct ListItem {
  std::wstring text;
  bool selected = false;
};

// The items of a list view of another process (first column); false when
// they cannot be read.
bool ReadListItems(HWND list, std::vector<ListItem>& items);

// Selects and focuses one item, clearing every other selection.
bool SelectListItem(HWND list, int index);

}  // namespace qvdriver
