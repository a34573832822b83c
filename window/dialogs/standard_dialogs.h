// The standard dialogs that other parts of the window system run.
#pragma once

// Runs the application's about box, modal; a warning box says so when it cannot be shown.
void pm_about_box();
