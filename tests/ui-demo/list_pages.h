// The demo pages of the list view (with its owner-drawn header and images) and the tree view.
#pragma once

#include <utility>
#include <vector>

#include "mfc/framework.h"

std::vector<std::pair<const char*, DialogTemplate>> ListPages();
// Fills the controls of those pages, when `dialog` is one of them.
void InitListPage(CDialog* dialog);
