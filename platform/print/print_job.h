// A print job: the seam between the PDF canvas, which draws a document, and the spooler, which
// delivers it.
//
//   PrintJob* job = job_open("PDF", driv, "Report");   // the page: job_properties(job)
//   ... the canvas writes its PDF through job_write (cairo_pdf_surface_create_for_stream) ...
//   job_finish(job, &receipt);                          // or job_abort(job): nothing is left
//
// A job of the queue "PDF" becomes a file named after its title in ZEM_PDF_DIR (else the directory the
// program started in): "Report.pdf", or "Report (2).pdf" and so on when that exists, for an existing
// file is never replaced; the file is written once, whatever the copies. A job of a CUPS queue is
// handed to CUPS with its copies and media. Until it is finished a job is only an unnamed spool file,
// so a job that is aborted, fails or dies with its process leaves nothing and submits nothing. A job
// belongs to the thread that uses it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/print/job_properties.h"
#include "pm/dev.h"

namespace pm::print {

class PrintJob;

// What a finished job became.
struct JobReceipt {
  ULONG id = 0;       // the spooler's job id
  std::string path;   // the file of a "PDF" job (host path); "" for CUPS
  std::string error;  // why it failed, one line of English
};

// Opens a job on queue with the job properties driv (NULL, or one not of this system: the queue's
// defaults), titled title in code page 850 (NULL: ""). NULL when the queue does not exist or the spool
// file cannot be made; error (when not NULL) then says why.
PrintJob* job_open(const char* queue, const DRIVDATA* driv, const char* title, std::string* error = nullptr);

// The job's page and copies: the page size in dots at kDotsPerInch, orientation applied.
const JobProperties& job_properties(const PrintJob* job);

// Appends size bytes of the document. False when they could not all be written (a full disk, say):
// the job has failed then, every later write fails and its finish delivers nothing.
bool job_write(PrintJob* job, const void* data, size_t size);

// Delivers the document and frees the job. False when it was not delivered (a failed write, a disk
// that fills, a printer that refuses it), with receipt->error saying why; nothing is left behind then.
bool job_finish(PrintJob* job, JobReceipt* receipt);

// Discards the document and frees the job; NULL is harmless.
void job_abort(PrintJob* job);

}  // namespace pm::print

// ---- Printer device contexts ----------------------------------------------------------------------
// DevOpenDC of a printer (OD_QUEUED or OD_INFO) gives a context of this part; DevEscape's
// DEVESC_STARTDOC opens its job and a cairo PDF surface of the page's size (in points: a dot is 0.24
// of one), DEVESC_NEWFRAME shows the page, DEVESC_ENDDOC finishes the surface, which ejects the last
// page, and delivers the job.

typedef struct _cairo_surface cairo_surface_t;

namespace pm::print {

// Whether hdc is a printer context of this part (open or stale).
bool is_printer_dc(HDC hdc);

// The printer half of DevOpenDC (OD_QUEUED and OD_INFO), DevCloseDC and DevQueryCaps; the device
// services pass printer contexts here.
HDC printer_open_dc(LONG kind, LONG count, const DEVOPENSTRUC* data);
BOOL printer_close_dc(HDC hdc);
BOOL printer_query_caps(HDC hdc, LONG start, LONG count, LONG* values);

// Associates the presentation space ps with the printer context hdc (0: ends the association). False
// for a context that is not the caller's open one, and when it has another space already.
bool printer_dc_bind_ps(HDC hdc, HPS ps);

// The PDF surface that the document of hdc is drawn on, NULL outside a document (before STARTDOC, after
// ENDDOC or ABORTDOC) and for an information context. The context owns it; it lives until the document
// ends. Only the thread that opened hdc may use it.
cairo_surface_t* printer_dc_surface(HDC hdc);

}  // namespace pm::print
