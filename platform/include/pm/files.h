/* Drives, directories and file search.
 *
 * A path names a drive and a directory: "C:\work\notes.txt", "D:letters", "..\x" or "/etc/hosts".
 * Both slashes separate. Drive C: is the host's root; the environment variable ZEM_DRIVES adds others
 * ("D=/some/dir:E=/other/dir", read once on first use). Each drive has a current directory of its own
 * and one drive is current; the host's current directory always follows the current drive's. A name
 * is looked up exactly, then without regard to case, so "C:\ETC\HOSTS" reaches /etc/hosts. Names pass
 * as the host's own bytes.
 *
 * Drives are numbered from 1 (A) to 26 (Z); 0 means the current drive where a call allows it. All of
 * it is process-wide and may be called from any thread; each call is atomic, but the current drive and
 * directory are shared by every thread of the process. */
#ifndef PM_FILES_H
#define PM_FILES_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

typedef ULONG* PULONG;
typedef BYTE* PBYTE;

/* Results. */
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DRIVE 15
#define ERROR_NO_MORE_FILES 18
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_INVALID_LEVEL 124
#define ERROR_FILENAME_EXCED_RANGE 206

/* The longest path that the calls take or give, its NUL included. */
#define CCHMAXPATH 260

/* File attributes. A search returns plain and read-only files always, and hidden files (those whose
 * name begins with ".") and directories only when their bit is asked for. */
#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020

/* The current drive (1 = A) and, in bit n - 1 of *drive_map, every drive n that exists. */
PM_API APIRET DosQueryCurrentDisk(PULONG drive, PULONG drive_map);

/* Makes drive (1 = A) current; ERROR_INVALID_DRIVE when it does not exist. */
PM_API APIRET DosSetDefaultDisk(ULONG drive);

/* The current directory of drive (0 = the current drive), without the drive and the leading
 * backslash ("" at the root, "work\notes" below it), into buffer. *length holds the buffer's size;
 * when the text does not fit, ERROR_BUFFER_OVERFLOW and *length becomes the size needed. */
PM_API APIRET DosQueryCurrentDir(ULONG drive, PBYTE buffer, PULONG length);

/* Makes path the current directory of its drive (the current drive when the path names none); the
 * current drive stays. ERROR_PATH_NOT_FOUND when it is not a directory. */
PM_API APIRET DosSetCurrentDir(PCSZ path);

/* Information levels of DosQueryPathInfo and of a search. */
#define FIL_STANDARD 1
#define FIL_QUERYFULLNAME 5

/* With FIL_QUERYFULLNAME: the full path of path ("C:\work\notes.txt"), with its drive, "." and ".."
 * resolved, and each name that exists in the case in which it exists. The path need not exist. */
PM_API APIRET DosQueryPathInfo(PCSZ path, ULONG level, PVOID buffer, ULONG length);

/* Gives the host's path for a path of this system, for the host's own file functions: the same rules
 * as every call here (an empty path is the current directory). FALSE when the drive does not exist or
 * the result does not fit size bytes. */
PM_API BOOL pm_host_path(PCSZ path, PSZ buffer, ULONG size);

/* File search. */
typedef ULONG HDIR;
typedef HDIR* PHDIR;
#define HDIR_SYSTEM 1
#define HDIR_CREATE ((HDIR)-1)

typedef struct {
  USHORT twosecs : 5;
  USHORT minutes : 6;
  USHORT hours : 5;
} FTIME;

typedef struct {
  USHORT day : 5;
  USHORT month : 4;
  USHORT year : 7; /* since 1980 */
} FDATE;

/* One found entry. Several entries follow each other in the caller's buffer, each at
 * oNextEntryOffset bytes from the one before (0 in the last); the name takes cchName + 1 bytes. */
typedef struct {
  ULONG oNextEntryOffset;
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
  UCHAR cchName;
  CHAR achName[CCHMAXPATH];
} FILEFINDBUF3;

/* Starts a search for the names that match the last part of spec ("*" any run, "?" any one
 * character, compared without regard to case; "*.*" matches every name) in the directory that the rest
 * of spec names. attributes adds FILE_HIDDEN, FILE_SYSTEM and FILE_DIRECTORY entries (see above);
 * "." and ".." are found in every directory but a drive's root. *dir is HDIR_CREATE for a new search
 * handle, which it then holds, or a handle to reuse. Fills buffer with up to *count entries (level
 * FIL_STANDARD) and sets *count to the number given. ERROR_NO_MORE_FILES when nothing matches (no
 * handle is then held), ERROR_PATH_NOT_FOUND when the directory does not exist, ERROR_BUFFER_OVERFLOW
 * when not even one entry fits. The names are those of the directory when the search starts. */
PM_API APIRET DosFindFirst(PCSZ spec, PHDIR dir, ULONG attributes, PVOID buffer, ULONG length, PULONG count,
                           ULONG level);

/* The next entries of a search; ERROR_NO_MORE_FILES at the end, ERROR_INVALID_HANDLE for a handle
 * that holds no search. */
PM_API APIRET DosFindNext(HDIR dir, PVOID buffer, ULONG length, PULONG count);

/* Ends a search and frees its handle; ERROR_INVALID_HANDLE for a handle that holds none. */
PM_API APIRET DosFindClose(HDIR dir);

PM_EXTERN_C_END

#endif
