// Start-up of the program body: the application object with its title and
// the three forms, in their order.
#pragma once

// Initialises the application, sets the title "Carvelle" and creates
// pfmain (the main form), optmenu and rootdlg.
void createprogram();
