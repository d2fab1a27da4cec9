// The main-menu entries of the settings pages: each runs its page or its cycle of pages
// and, when a page applied its changes, writes the settings file so that nothing chosen
// is lost on a crash. Esc on the first page leaves the settings and the file as they were.
#pragma once

int MenuAltitudes();     // entry 0
int MenuUnits();         // entry 2
int MenuSettings();      // entry 3: flight computer, its instrument page, operation mode
int MenuMenusAndKeys();  // entry 18
int MenuInterfaces();    // entry 20
int MenuDeclaration();   // entry 45
