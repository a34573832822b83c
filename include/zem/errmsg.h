/* ZEM error reports: message ids, error frames, handlers and the dispatch of every failure.
 *
 * All of it is per thread: each thread has its own chain of frames, its own last id and its own count
 * of errors. A handler runs on the thread that reported. */
#ifndef ZEM_ERRMSG_H
#define ZEM_ERRMSG_H

#include "zem/base.h"

ZEM_EXTERN_C_BEGIN

/* Severities. 0 only records the id. */
#define SEV_WARNING 1
#define SEV_ERROR 2
#define SEV_FATAL 3

/* Message ids: bit 24 marks the library's numbered messages, bits 20-23 the category, bits 16-19 the
 * subcategory, bits 0-15 the number. */
#define ERR_NUMBERED 0x1000000u
#define ERR_CAT_APPLICATION 0x100000u
#define ERR_CAT_ARGUMENT 0x200000u
#define ERR_CAT_ASSERT 0x300000u
#define ERR_CAT_ERRNO 0x400000u
#define ERR_CAT_FAILED 0x500000u
#define ERR_CAT_REQUEST 0x600000u
#define ERR_CAT_SYSTEM 0x700000u
#define ERR_CAT_MESSAGING 0x800000u

/* The room in the texts of a message record. */
#define ERRMSG_TEXT_LEN 64
#define ERRMSG_CAT_TEXT_LEN 132

/* A report as the handlers see it. Built by the dispatch on its own stack and valid only while self
 * holds the record's address; read it through the accessors below. */
struct zem_errmsg {
  struct zem_errmsg* self;
  intptr_t object;
  int32_t severity;
  uint32_t id;
  const char* file;
  const char* extra;
  uint16_t line;
  char api_chain[ERRMSG_TEXT_LEN];
  char sev_text[ERRMSG_TEXT_LEN];
  char msg_text[ERRMSG_TEXT_LEN];
  char cat_text[ERRMSG_CAT_TEXT_LEN];
};

/* An error handler: nonzero (in its low 16 bits) when it took the message, which ends the walk. */
typedef BOOLEAN (*ERRMSG_HANDLER)(ZEM_ERRMSG* msg, intptr_t data);

typedef struct {
  ERRMSG_HANDLER handler;
  intptr_t data;
} ZEM_ERRHANDLER_ENTRY;

#define ERRFRAME_MAX_MARKS 4
#define ERRFRAME_INLINE_HANDLERS 3

/* An error frame: owned by its caller, usually a local of the function that opens it. Frames are closed
 * in the reverse order of opening. */
typedef struct zem_errframe {
  struct zem_errframe* previous;
  intptr_t object;
  const char* api_marks[ERRFRAME_MAX_MARKS];
  ZEM_ERRHANDLER_ENTRY* handlers;
  ZEM_ERRHANDLER_ENTRY inline_handlers[ERRFRAME_INLINE_HANDLERS];
  uint16_t handler_count;
  uint16_t mark_count;
  BOOLEAN allowed;
} ZEM_ERRFRAME;

/* Opens a frame for object and makes it the thread's current frame. With allowed FALSE, pushing a
 * handler on it is refused. */
ZEM_API void zemv_errfrm_init(ZEM_ERRFRAME* frame, intptr_t object, BOOLEAN allowed);

/* Closes the current frame, freeing what it allocated. A mark or handler left on it is reported as a
 * warning to the frames outside. */
ZEM_API void zemv_errfrm_destroy(ZEM_ERRFRAME* frame);

/* Records name (kept by address) as a public function running in the current frame; at most four. */
ZEM_API void zemv_errfrm_mark_API(const char* name);

/* Removes the current frame's last mark. */
ZEM_API void zemv_errfrm_unmark_API(void);

/* Pushes a handler on the current frame; a NULL function is ignored. */
ZEM_API void zemv_errmsg_push_handler(ERRMSG_HANDLER handler, intptr_t data);

/* Pops the topmost entry of handler from the current frame, with everything pushed after it. */
ZEM_API void zemv_errmsg_pop_handler(ERRMSG_HANDLER handler);

/* Reports a failure: offers it to the handlers of the thread's frames, innermost first, on the calling
 * thread. Severity 0 only records the id. Until error reporting is active for the thread, every report
 * counts as fatal; from the thread's tenth error on, each error is followed by the fatal "Too many
 * errors encountered". unit is used by address while the report is handled; a message held back during
 * a repaint keeps copies of unit and extra. */
ZEM_API void zemv_errmsg_dispatch(intptr_t object, int32_t severity, uint32_t id, const char* unit,
                                  int32_t line);

/* As zemv_errmsg_dispatch, with an extra text that the message's text takes for its first "%s" (or that
 * is the whole text, for ids of subcategory 0x32). An address of 255 or less counts as no text. */
ZEM_API void zemv_errmsg_dispatch_s(intptr_t object, int32_t severity, uint32_t id, const char* unit,
                                    int32_t line, const char* extra);

/* The id of the thread's last report, 0 before any. */
ZEM_API uint32_t zemv_errmsg_get_last_msg(void);

/* Accessors of a message. Each gives the stated value for a record that is not valid: severity 3, 0,
 * or the empty string; texts live as long as the record. */
ZEM_API int32_t zemv_errmsg_get_sev_id(ZEM_ERRMSG* msg);
ZEM_API intptr_t zemv_errmsg_get_req_object(ZEM_ERRMSG* msg);
ZEM_API intptr_t zemv_errmsg_get_tgt_object(ZEM_ERRMSG* msg);
ZEM_API uint32_t zemv_errmsg_get_msg_id(ZEM_ERRMSG* msg);
ZEM_API uint16_t zemv_errmsg_get_code_line(ZEM_ERRMSG* msg);
ZEM_API const char* zemv_errmsg_get_code_file(ZEM_ERRMSG* msg);
ZEM_API const char* zemv_errmsg_get_api_name(ZEM_ERRMSG* msg);
ZEM_API const char* zemv_errmsg_get_sev_text(ZEM_ERRMSG* msg);
/* "Invalid ZEM_ERRMSG object" for a record that is not valid. */
ZEM_API const char* zemv_errmsg_get_msg_text(ZEM_ERRMSG* msg);
ZEM_API const char* zemv_errmsg_get_cat_text(ZEM_ERRMSG* msg);
/* Writes the text of any id into out (at most len - 1 characters and a NUL); gives out. */
ZEM_API char* zemv_errmsg_get_text(ZEM_ERRMSG* msg, uint32_t id, char* out, int32_t len);

ZEM_EXTERN_C_END

#endif
