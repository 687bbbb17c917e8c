// Start-up of the program body: the application object with its title and
// the three forms, in their order; and the whole run around it.
#pragma once

// Initialises the application, sets the title "Carvelle" and creates
// pfmain (the main form), optmenu and rootdlg.
void createprogram();

// The program's run: startup, the message loop until the main window closes
// or a quit request ends it, then the forms released. An exception that
// escapes startup or the loop goes to the application's error report, as
// one that escapes an event handler does. Returns the exit code: 0, or 1
// after a report.
int runprogram(void (*startup)() = createprogram);
