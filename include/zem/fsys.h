/* ZEM file system: the current directory and the start-up directory. */
#ifndef ZEM_FSYS_H
#define ZEM_FSYS_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* A NUL-terminated full path of a directory. */
typedef char DIRECTORY[261];

/* Writes the current drive and directory into *dir; FALSE when it cannot be read. */
ZEM_API BOOLEAN zemk_fsys_get_dir(DIRECTORY* dir);

/* Makes *dir the current directory; an empty path changes nothing and gives TRUE. FALSE when the
 * directory cannot be entered. */
ZEM_API BOOLEAN zemk_fsys_set_dir(DIRECTORY* dir);

/* The first call remembers the current directory as the start-up directory; every later call makes the
 * start-up directory current. A failure is reported. */
ZEM_API void zemk_fsys_set_dir_startup(void);

ZEM_EXTERN_C_END

#endif
