/* The kernel's synchronisation and thread services: the process-wide critical section, mutex
 * semaphores, thread identity, and starting and ending threads.
 *
 * Every function may be called from any thread. Handles are checked table entries: a stale, closed or
 * null handle makes a call fail with ERROR_INVALID_HANDLE. */
#ifndef PM_SYNC_H
#define PM_SYNC_H

#include "pm/base.h"

PM_EXTERN_C_BEGIN

/* Results of the kernel services (NO_ERROR, 0, is success). */
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INVALID_THREADID 309
#define ERROR_DUPLICATE_NAME 52
#define ERROR_NOT_OWNER 288
#define ERROR_TOO_MANY_SEMAPHORES 100
#define ERROR_SEM_BUSY 301
#define ERROR_TIMEOUT 640
#define ERROR_NOT_LOCKED 158
#define ERROR_MAX_THRDS_REACHED 164

/* Time-outs of the waiting calls, in milliseconds. */
#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN 0

/* The critical section.
 *
 * One recursive lock for the whole process. Unlike a lock that suspends the other threads, it stops
 * only those that enter it too, so code that reads what a writer changes inside it must enter it as
 * well. Each enter is matched by one exit on the same thread. */

/* Enters the critical section, waiting for as long as another thread holds it. NO_ERROR. */
PM_API APIRET DosEnterCritSec(void);

/* Leaves the critical section once. ERROR_NOT_LOCKED when the calling thread does not hold it. */
PM_API APIRET DosExitCritSec(void);

/* Mutex semaphores.
 *
 * A mutex is owned by at most one thread, and recursively: its owner may request it again, and each
 * request is matched by one release. A mutex whose owner ends without releasing it stays owned. */

/* Attribute of DosCreateMutexSem: every mutex is private to the process; DC_SEM_SHARED is accepted and
 * means the same. */
#define DC_SEM_SHARED 0x01

/* Creates a mutex and stores its handle in *mutex. name may be NULL (unnamed) or a name that no other
 * open mutex carries (else ERROR_DUPLICATE_NAME). With owned TRUE the calling thread owns it once.
 * On failure *mutex is 0. Close it with DosCloseMutexSem. */
PM_API APIRET DosCreateMutexSem(PCSZ name, HMTX* mutex, ULONG attributes, BOOL owned);

/* Requests a mutex, waiting at most timeout milliseconds (SEM_INDEFINITE_WAIT: for ever). NO_ERROR
 * when the caller owns it; ERROR_TIMEOUT when the time ran out (the caller does not own it). */
PM_API APIRET DosRequestMutexSem(HMTX mutex, ULONG timeout);

/* Releases one request of the caller. ERROR_NOT_OWNER when the caller does not own the mutex. */
PM_API APIRET DosReleaseMutexSem(HMTX mutex);

/* Closes a mutex. ERROR_SEM_BUSY while a thread owns it or waits for it; the handle stays valid then.
 * Otherwise the handle is stale from now on, and a name it carried is free again. */
PM_API APIRET DosCloseMutexSem(HMTX mutex);

/* Thread and process identity. */

/* The calling thread, as the kernel knows it. The first thread of the process has id 1; ids are small
 * numbers, never 0, and no id is given to a second thread while the first one lives. */
typedef struct {
  TID tid;          /* the thread's id */
  ULONG stack_size; /* the size of its stack in bytes, 0 when the kernel did not start it */
} TIB;

/* The calling process. */
typedef struct {
  PID pid; /* the process id of the host */
} PIB;

/* Stores pointers to the calling thread's and process's information blocks (either argument may be
 * NULL). The blocks belong to the kernel and live as long as the thread and the process. NO_ERROR. */
PM_API APIRET DosGetInfoBlocks(TIB** thread, PIB** process);

/* Threads. */

typedef void (*PFNTHREAD)(void* argument);

/* The smallest stack that a thread is given, whatever its creator asks for. */
#define PM_MIN_STACK_SIZE (1024u * 1024u)

/* Starts a thread that runs function(argument) and stores its id in *tid (when tid is not NULL). The
 * stack holds at least stack_size bytes and never less than PM_MIN_STACK_SIZE. flags must be 0. The
 * thread ends when the function returns or calls DosExit(EXIT_THREAD, ...). ERROR_NOT_ENOUGH_MEMORY or
 * ERROR_MAX_THRDS_REACHED when it cannot be started. */
PM_API APIRET DosCreateThread(TID* tid, PFNTHREAD function, void* argument, ULONG flags, ULONG stack_size);

/* Waits until the thread *tid has ended. option must be DCWW_WAIT. NO_ERROR, also when the thread had
 * already ended; ERROR_INVALID_THREADID for the calling thread itself or for 0. */
#define DCWW_WAIT 0
PM_API APIRET DosWaitThread(TID* tid, ULONG option);

/* Ends the calling thread (EXIT_THREAD) or the process (EXIT_PROCESS) with result as its exit code.
 * Does not return. Ending the process flushes the standard streams and runs no other clean-up. Ending
 * the first thread ends the process. */
#define EXIT_THREAD 0
#define EXIT_PROCESS 1
PM_API void DosExit(ULONG action, ULONG result) __attribute__((noreturn));

PM_EXTERN_C_END

#endif
