/* ZEM file system: file descriptions, their attributes, the current directory and file lists.
 *
 * Paths follow one convention on every host: an optional drive "X:", then names separated by "\" (or
 * "/"), compared without regard to case. Drive C: is the host's root; more drives come from the
 * platform. The current drive and directory belong to the process: every thread sees the same ones.
 * The functions that change them for the length of one call expect no other thread to use them
 * meanwhile. */
#ifndef ZEM_FSYS_H
#define ZEM_FSYS_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* A full path of a directory, NUL-terminated; the conversions write at most 256 bytes. */
typedef char DIRECTORY[261];

/* A file: its directory, its name with extension, and two short texts carried for portability (type:
 * the extension without its dot). Owned by the caller. */
struct zem_file_spec {
  DIRECTORY dir;
  char type[6];
  char name[257];
  char creator[6];
};

/* Attributes of zemv_fsys_get_file_attr and zemv_fsys_set_file_attr. */
#define FILE_ATTR_EXISTS 1
#define FILE_ATTR_READABLE 2
#define FILE_ATTR_WRITABLE 3
#define FILE_ATTR_EXECUTABLE 4
#define FILE_ATTR_IS_DIR 5
#define FILE_ATTR_NLINK 6
#define FILE_ATTR_SIZE 7
#define FILE_ATTR_ATIME 8
#define FILE_ATTR_MTIME 9
#define FILE_ATTR_CTIME 10
#define FILE_ATTR_CREATOR 11
#define FILE_ATTR_DIR_NAME 12
#define FILE_ATTR_NAME 13
#define FILE_ATTR_TYPE 14

/* The type that asks zemk_fsys_list_files for directories (and drives) instead of files. */
#define DIR_TYPE_MARKER "\x2F\x01\x02\x03"

/* One attribute of spec's file. 1 to 10 from the file's status (the truth values 0 or 1, the times in
 * seconds; 0 when the file cannot be reached; -1 when its path does not fit). 11, 13 and 14 give the
 * address of spec's creator, name and type; 12 the directory's full path, in a buffer of the library
 * that the next call overwrites (-1 when it is not a directory). Another attribute: the warning
 * "Invalid Attribute" and -1. The buffer is shared by every thread. */
ZEM_API intptr_t zemv_fsys_get_file_attr(FILE_SPEC* spec, int32_t attr);

/* FILE_ATTR_TYPE and FILE_ATTR_CREATOR store at most 4 characters of value; TRUE. A NULL value:
 * FALSE. Another attribute: the warning "Invalid Attribute", FALSE. */
ZEM_API BOOLEAN zemv_fsys_set_file_attr(FILE_SPEC* spec, int32_t attr, const char* value);

/* Removes spec's file: 0 when it was removed, else nonzero with "Failed to find file" reported. The
 * current directory is the same afterwards. */
ZEM_API int16_t zemv_fsys_rem_file(FILE_SPEC* spec);

/* The current drive and directory ("C:\work") into *dir; FALSE when it does not fit. */
ZEM_API BOOLEAN zemk_fsys_get_dir(DIRECTORY* dir);

/* *dir := ".". */
ZEM_API void zemk_fsys_get_default_dir(DIRECTORY* dir);

/* Changes the current drive and directory to *dir: "X:" changes the drive alone, "X:\" to its root,
 * "X:\a\b\" (whose trailing backslash is removed from *dir) and "a\b" to that directory. An empty
 * path changes nothing. FALSE when the drive or directory does not exist. */
ZEM_API BOOLEAN zemk_fsys_set_dir(DIRECTORY* dir);

/* The full path of path into *dir when path names a directory; FALSE otherwise. */
ZEM_API BOOLEAN zemk_fsys_convert_str_to_dir(const char* path, DIRECTORY* dir);

/* The full path of *dir into buf (size bytes, its NUL included) when it names a directory; FALSE
 * otherwise. */
ZEM_API BOOLEAN zemk_fsys_convert_dir_to_str(const DIRECTORY* dir, char* buf, int32_t size);

/* The full path of spec's file into buf, which holds 256 bytes; FALSE when the directory cannot be
 * resolved or the path would not fit. */
ZEM_API BOOLEAN zemk_fsys_file_makepath(const FILE_SPEC* spec, char* buf);

/* TRUE when path names something that exists. */
ZEM_API BOOLEAN zemk_fsys_file_exists(const char* path);

/* Saves the current directory for zemk_fsys_restore_dir, forgetting one saved before. */
ZEM_API void zemk_fsys_save_dir(void);

/* Changes back to the saved directory and forgets it; with none saved, only a warning. */
ZEM_API void zemk_fsys_restore_dir(void);

/* The first call (made at start-up) remembers the current directory as the start-up directory; every
 * later call changes to it. */
ZEM_API void zemk_fsys_set_dir_startup(void);

/* The names in the current directory, sorted without regard to case: files whose type (the text after
 * the first dot that follows the name's first characters other than dots) equals type (ignoring case;
 * "" for any), and with with_dirs and an empty type directories as well, that match pattern (NULL or
 * "" for any; see zemv_str_match, without case). With type DIR_TYPE_MARKER: directories when
 * with_dirs is set (followed by one "X:" an available drive), else an empty list. A type of 6 or more
 * characters: "Size too big", NULL. NULL when memory runs out. The caller destroys the list. */
ZEM_API SLIST* zemk_fsys_list_files(const char* type, const char* pattern, BOOLEAN with_dirs);

ZEM_EXTERN_C_END

#endif
