// What the GUI thread's progress dialog and the print thread share while a job runs: the job's state,
// the cancel flag, the dialog's window and the status texts posted to it.
#pragma once

#include <atomic>

#include "pm/win.h"
#include "zem/base.h"

// Messages that the print thread posts to the progress dialog; the first parameter is the text.
constexpr ULONG WM_PRINT_DONE = 5116;
constexpr ULONG WM_PRINT_ERROR = 5117;
constexpr ULONG WM_PRINT_STATUS = 5118;
constexpr ULONG WM_PRINT_TITLE = 5119;

enum PrintJobState : int32_t { PRINT_JOB_IDLE = 0, PRINT_JOB_ACTIVE = 2, PRINT_JOB_ABORTED = 3 };

struct PrintJob {
  std::atomic<int32_t> state{PRINT_JOB_IDLE};
  std::atomic<bool> cancel{false};  // set by the dialog, read by the print thread
  std::atomic<HWND> dialog{0};      // 0 once the dialog has closed
};

PrintJob& print_job();

// Copies text, cut to its 100-byte buffer, into the buffer of the message's kind under the critical
// section and posts the message with it to the dialog. The result of WinPostMsg.
BOOLEAN print_post_status(ULONG message, const char* text);

// The text that a posted message carries, copied under the critical section into buffer.
void print_read_status(MPARAM text, char* buffer, size_t size);

// The body of the print thread: runs the job's print function with its argument.
void print_thread_main(void (*function)(intptr_t), intptr_t argument);

// TRUE once the job is aborted; a set cancel flag aborts it now.
BOOLEAN print_job_aborted();
