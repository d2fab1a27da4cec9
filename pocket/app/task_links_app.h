// The application's task links: how the task store and task commands reach the display,
// info boxes, tiles and task checker (task_links.h).
#pragma once

void InstallTaskLinks();
