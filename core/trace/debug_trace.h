// The debug trace's file name: the getter and setter of the attribute ATTR_DEBUG_FILE.
#pragma once

namespace zem {

// Copies up to 255 characters of name; NULL restores "debug". The next line goes to the new name.
void debug_set_file_name(const char* name);

// The name in the trace's state. It stays valid, but a later debug_set_file_name changes it.
const char* debug_get_file_name();

}  // namespace zem
