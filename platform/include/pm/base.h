/* The presentation manager's basic types, shared by every service of the platform.
 *
 * Widths are those of a 32-bit system, except that every handle and every message parameter can carry
 * a pointer. A handle is a checked table entry: a stale or null one makes a call fail, never crash. */
#ifndef PM_BASE_H
#define PM_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define PM_EXTERN_C_BEGIN extern "C" {
#define PM_EXTERN_C_END }
#else
#define PM_EXTERN_C_BEGIN
#define PM_EXTERN_C_END
#endif

/* Marks a function that the platform exports. */
#define PM_API __attribute__((visibility("default")))

PM_EXTERN_C_BEGIN

typedef uint8_t BYTE;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t BOOL;
typedef ULONG APIRET;
typedef CHAR* PSZ;
typedef const CHAR* PCSZ;
typedef void* PVOID;
typedef LONG FIXED; /* 16.16 */

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define NO_ERROR 0

/* Handles. */
typedef uintptr_t LHANDLE;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HWND;
typedef LHANDLE HPS;
typedef LHANDLE HDC;
typedef LHANDLE HBITMAP;
typedef LHANDLE HPAL;
typedef LHANDLE HRGN;
typedef LHANDLE HPOINTER;
typedef LHANDLE HACCEL;
typedef LHANDLE HMODULE;
typedef LHANDLE HSWITCH;
typedef LHANDLE HMTX;
typedef LHANDLE HATOMTBL;
typedef uint32_t TID;
typedef uint32_t PID;
typedef ULONG ATOM;

/* Message parameters and results carry a pointer or a number. */
typedef void* MPARAM;
typedef void* MRESULT;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(h))
#define MPFROMLONG(l) ((MPARAM)(intptr_t)(LONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(a, b) ((MPARAM)(uintptr_t)((ULONG)(USHORT)(a) | ((ULONG)(USHORT)(b) << 16)))
#define PVOIDFROMMP(m) ((void*)(m))
#define HWNDFROMMP(m) ((HWND)(uintptr_t)(m))
#define LONGFROMMP(m) ((LONG)(intptr_t)(m))
#define ULONGFROMMP(m) ((ULONG)(uintptr_t)(m))
#define SHORT1FROMMP(m) ((SHORT)(uintptr_t)(m))
#define SHORT2FROMMP(m) ((SHORT)((uintptr_t)(m) >> 16))
#define USHORT1FROMMP(m) ((USHORT)(uintptr_t)(m))
#define USHORT2FROMMP(m) ((USHORT)((uintptr_t)(m) >> 16))
#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMLONG(l) ((MRESULT)(intptr_t)(LONG)(l))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(a, b) ((MRESULT)(uintptr_t)((ULONG)(USHORT)(a) | ((ULONG)(USHORT)(b) << 16)))
#define LONGFROMMR(m) ((LONG)(intptr_t)(m))
#define SHORT1FROMMR(m) ((SHORT)(uintptr_t)(m))
#define SHORT2FROMMR(m) ((SHORT)((uintptr_t)(m) >> 16))

/* Geometry: y grows upward from the bottom left corner. */
typedef struct {
  LONG x;
  LONG y;
} POINTL;

typedef struct {
  SHORT x;
  SHORT y;
} POINTS;

/* Right and top are exclusive. */
typedef struct {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
} RECTL;

typedef struct {
  LONG cx;
  LONG cy;
} SIZEL;

PM_EXTERN_C_END

#endif
