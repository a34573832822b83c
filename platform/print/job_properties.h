// A queue's job properties: paper, orientation and copies, kept in the driver part of a DRIVDATA.
//
// Every job is drawn as PDF at 300 dots an inch, so all queues share one driver, "ZEMPDF", whose
// general data is, little-endian: u32 'ZJP1', i32 paper width and i32 paper height in dots (portrait),
// i32 orientation (0 portrait, 1 landscape), i32 copies, then the CUPS media name in 44 bytes,
// NUL-terminated.
#pragma once

#include <string>

#include "platform/print/queues.h"
#include "pm/dev.h"

namespace pm::print {

inline constexpr LONG kDotsPerInch = 300;
inline constexpr LONG kDriverVersion = 1;
inline constexpr const char* kDriverName = "ZEMPDF";
inline constexpr LONG kMaxCopies = 999;

struct JobProperties {
  std::string media;
  LONG width = 0;  // the paper, portrait, in dots
  LONG height = 0;
  bool landscape = false;
  LONG copies = 1;

  // The page as drawn, orientation applied.
  LONG page_width() const { return landscape ? height : width; }
  LONG page_height() const { return landscape ? width : height; }
};

// The bytes of the DRIVDATA of every queue.
LONG drivdata_size();

// The device part of the queue's driver name: "PDF" for the built-in queue, "IPP" for CUPS's.
const char* device_name(const Queue& queue);

// The properties a new job of queue gets.
JobProperties default_properties(const Queue& queue);

// Writes properties as a DRIVDATA of drivdata_size() bytes at out, which need not be aligned.
void write_drivdata(const JobProperties& properties, const Queue& queue, void* out);

// Reads a DRIVDATA of this driver (at any alignment); false, out untouched, for one that is short, of
// another driver or version, or out of range.
bool read_drivdata(const void* data, JobProperties& out);

// The paper size in dots of a media name: the PWG self-describing names ("iso_a4_210x297mm",
// "na_letter_8.5x11in") and the common short ones ("A4", "Letter"); false for another.
bool media_size(const std::string& media, LONG& width, LONG& height);

}  // namespace pm::print

// Shows the job-properties dialog of queue for driv, modal, owned by the active window, and leaves the
// user's choice in driv. DEV_OK, DPDM_NONE when the user cancelled (driv unchanged), DPDM_ERROR on
// failure. Provided by the dialogs.
LONG pm_job_properties_dialog(HAB hab, const char* queue, DRIVDATA* driv);
