/* ZEM application: start-up, the main loop and the program's arguments. */
#ifndef ZEM_APP_H
#define ZEM_APP_H

#include "zem/base.h"
#include "zem/fsys.h"

ZEM_EXTERN_C_BEGIN

/* The command-line file list: the program's arguments after its name, each one that names files
 * ("*.txt", "notes.txt") replaced by the full paths of the files that it matches, sorted; the others as
 * they were given. Built at start-up, freed at shut-down; GUI thread. */

/* The next entry of the list, once each, as a FILE_SPEC of the library's that the next call
 * overwrites: name = the entry, type = up to 3 characters after its first "."; directory and creator
 * empty. NULL after the last entry, and for an entry too long for the name (after an error box). */
ZEM_API FILE_SPEC* zemk_app_get_file(void);

/* Stores FALSE in *flag and the number of entries in *count, and gives that number. */
ZEM_API int32_t zemk_app_get_files_count(int16_t* flag, int32_t* count);

/* Does nothing: an entry needs no marking. */
ZEM_API void zemk_app_set_file_processed(void);

ZEM_EXTERN_C_END

#endif
