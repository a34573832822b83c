// The interface between the spooler and its CUPS module, libZEMPMcups.so.
//
// libcups is linked only into the module, which the spooler loads on first use (linking it into the
// platform would cost every start of every program). The module gives one table of plain C functions;
// the spooler checks its version before it calls any of them. Texts are UTF-8.
#ifndef PM_PRINT_CUPS_MODULE_H
#define PM_PRINT_CUPS_MODULE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZEM_CUPS_MODULE_FILE "libZEMPMcups.so"
#define ZEM_CUPS_MODULE_ENTRY "zem_cups_module"
#define ZEM_CUPS_MODULE_VERSION 1

/* One queue of the CUPS server, as its list gives it. */
typedef struct {
  const char* name;
  const char* info;  /* the description shown to the user; may be "" */
  const char* media; /* the default media ("iso_a4_210x297mm", "Letter" ...); may be "" */
  int is_default;
  int stopped;
} ZemCupsQueue;

/* A document to submit. */
typedef struct {
  const char* queue;
  const char* title;
  int fd;     /* the PDF, read from its start to its end */
  int copies; /* 1 or more */
  const char* media;
} ZemCupsDocument;

typedef void (*ZemCupsQueueCallback)(void* context, const ZemCupsQueue* queue);

typedef struct {
  int version; /* ZEM_CUPS_MODULE_VERSION */
  /* Calls each once for every queue of the server that was not discovered on the network (those would
   * make the call wait for the discovery). Gives the number of queues; a server that cannot be reached
   * has none. */
  int (*list_queues)(ZemCupsQueueCallback each, void* context);
  /* Hands the document to the server as one job. Gives the job's id, or 0 with the server's reason in
   * error (cb bytes, NUL-terminated) when the server refuses the job or any part of it; a refused
   * document leaves no job behind. */
  int (*submit)(const ZemCupsDocument* document, char* error, size_t cb);
} ZemCupsModule;

/* The module's one entry point. */
typedef const ZemCupsModule* (*ZemCupsModuleEntry)(void);

#ifdef __cplusplus
}
#endif

#endif
