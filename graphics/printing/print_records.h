// Print records: a queue name and the queue's PRQINFO3 with its strings and job properties, kept in the
// record's 8192 bytes with offsets in place of pointers, so that a record can be stored, moved and
// compared like any data. Records come from applications, so every length and offset is checked
// before it is used, and the PRQINFO3 is always copied out of the record (where it lies unaligned).
#pragma once

#include "pm/spl.h"
#include "zem/base.h"
#include "zem/print.h"

// A record's queue opened for one operation: an aligned copy of its PRQINFO3 whose pointers point into
// the record (NULL where the record holds none).
struct OpenedRecord {
  const char* queue;  // the record's queue name
  PRQINFO3 info;
  long driv_size;  // bytes of the DRIVDATA that info.pDriverData points at; 0 without one
};

// FALSE for NULL, an empty or cancelled record, and one whose lengths or offsets do not hold.
BOOLEAN print_record_open(const PRINT_RECORD* record, OpenedRecord* out);

// The default queue's name, or NULL when there is no queue at all. GUI thread.
const char* print_default_queue();

// Refill record for a queue, or for the default queue, with that queue's default job properties. On
// failure (reported) the record is as it was.
BOOLEAN print_record_fill(PRINT_RECORD* record, const char* queue);
BOOLEAN print_record_fill_default(PRINT_RECORD* record);

// TRUE when the record's queue still exists with the same driver and driver data version.
BOOLEAN print_record_valid(const PRINT_RECORD* record);

// The driver's job properties in the record: DPDM_QUERYJOBPROP puts the defaults there, DPDM_POSTJOBPROP
// asks the user. The driver's answer; DPDM_ERROR for a record that does not hold.
long print_post_device_modes(PRINT_RECORD* record, unsigned long option);
