// The directory that was current when the application started, kept by the file system.
#pragma once

// The start-up directory as a full path, or NULL before it has been recorded. The text lives for the
// process. Any thread.
const char* fsys_startup_dir(void);

// The same directory as this system names it ("C:\\work"), or NULL before it has been recorded.
const char* fsys_startup_directory(void);
