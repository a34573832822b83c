// Printer device contexts: a queue, its job properties and, between the start and the end of a
// document, its job and the PDF surface it is drawn on.
//
// Contexts live in the platform's checked handle table, so a closed one stays stale. A context belongs to the
// thread that opened it: calls from others fail.
#include <cairo-pdf.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/thread_identity.h"
#include "platform/print/print_job.h"

namespace pm::print {
namespace {

constexpr LONG kPixelsPerMetre = 11811;  // 300 dots an inch
constexpr LONG kColours = 16777216;
constexpr double kPointsPerDot = 72.0 / kDotsPerInch;

// The PDF writer dates a document, when it starts it and when it ends it, through mktime, which sets up
// the C library's time zone again on every call under a lock that the thread checker cannot see: the
// writer does so for one document at a time.
std::mutex& pdf_dating() {
  static std::mutex* const lock = new std::mutex;
  return *lock;
}

struct PrinterDc {
  LONG kind = 0;
  TID thread = 0;
  Queue queue;
  std::vector<BYTE> driv;  // the job properties as given (or the defaults), kept whole
  JobProperties properties;
  PrintJob* job = nullptr;
  cairo_surface_t* surface = nullptr;
  HPS ps = 0;  // the presentation space associated with it

  ~PrinterDc() { end_document(nullptr); }

  // Ends a running document: delivers it when receipt is given, else discards it. False when the
  // document could not be finished or delivered.
  bool end_document(JobReceipt* receipt) {
    if (!job) return true;
    bool written = true;
    if (surface) {
      const std::lock_guard lock(pdf_dating());
      if (receipt) {
        // Finishing alone drops a last page that nothing was drawn on; a document's pages all count.
        cairo_surface_show_page(surface);
        cairo_surface_finish(surface);
        written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
      }
      cairo_surface_destroy(std::exchange(surface, nullptr));
    }
    PrintJob* const ending = std::exchange(job, nullptr);
    if (!receipt || !written) {
      job_abort(ending);
      return !receipt;
    }
    return job_finish(ending, receipt);
  }
};

// Contexts in the platform's handle table; a context answers only the thread that opened it.
class Table {
 public:
  HDC add(std::unique_ptr<PrinterDc> dc) { return contexts_.add(std::move(dc)); }

  // The caller's open context of handle, or NULL.
  PrinterDc* find(HDC hdc) {
    PrinterDc* dc = contexts_.find(hdc);
    return dc && dc->thread == kernel::current_thread_id() ? dc : nullptr;
  }

  // Takes the caller's context out of the table.
  std::unique_ptr<PrinterDc> remove(HDC hdc) { return find(hdc) ? contexts_.take(hdc) : nullptr; }

 private:
  kernel::HandleTable<PrinterDc, kernel::HandleKind::kPrinterDc> contexts_;
};

Table& table() {
  static Table* const instance = new Table;
  return *instance;
}

cairo_status_t write_to_job(void* closure, const unsigned char* data, unsigned int length) {
  return job_write(static_cast<PrintJob*>(closure), data, length) ? CAIRO_STATUS_SUCCESS
                                                                  : CAIRO_STATUS_WRITE_ERROR;
}

LONG start_document(PrinterDc& dc, LONG cb, const void* in) {
  if (dc.kind != OD_QUEUED || dc.job || cb < 0 || (cb > 0 && !in)) return DEVESC_ERROR;
  const std::string title(static_cast<const char*>(in), static_cast<size_t>(cb));
  dc.job = job_open(dc.queue.name.c_str(), reinterpret_cast<const DRIVDATA*>(dc.driv.data()), title.c_str());
  if (!dc.job) return DEVESC_ERROR;
  const std::lock_guard lock(pdf_dating());
  dc.surface =
      cairo_pdf_surface_create_for_stream(write_to_job, dc.job, dc.properties.page_width() * kPointsPerDot,
                                          dc.properties.page_height() * kPointsPerDot);
  if (cairo_surface_status(dc.surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(std::exchange(dc.surface, nullptr));
    job_abort(std::exchange(dc.job, nullptr));
    return DEVESC_ERROR;
  }
  return DEV_OK;
}

LONG new_frame(PrinterDc& dc) {
  if (!dc.surface) return DEVESC_ERROR;
  cairo_surface_show_page(dc.surface);
  return cairo_surface_status(dc.surface) == CAIRO_STATUS_SUCCESS ? DEV_OK : DEVESC_ERROR;
}

LONG next_band(const PrinterDc& dc, LONG* cb_out, void* out) {
  if (!dc.surface || !cb_out || *cb_out < static_cast<LONG>(sizeof(RECTL)) || !out) return DEVESC_ERROR;
  const RECTL band{0, 0, dc.properties.page_width(), dc.properties.page_height()};
  std::memcpy(out, &band, sizeof band);
  *cb_out = sizeof band;
  return DEV_OK;
}

LONG end_document(PrinterDc& dc, LONG* cb_out, void* out) {
  if (!dc.job) return DEVESC_ERROR;
  JobReceipt receipt;
  if (!dc.end_document(&receipt)) return DEVESC_ERROR;
  if (cb_out && out && *cb_out >= static_cast<LONG>(sizeof(USHORT))) {
    const auto id = static_cast<USHORT>(receipt.id);
    std::memcpy(out, &id, sizeof id);
    *cb_out = sizeof id;
  } else if (cb_out) {
    *cb_out = 0;
  }
  return DEV_OK;
}

std::unique_ptr<PrinterDc> open_printer(LONG kind, LONG count, const DEVOPENSTRUC* data) {
  if ((kind != OD_QUEUED && kind != OD_INFO) || !data || count < 1) return nullptr;
  auto dc = std::make_unique<PrinterDc>();
  if (!find_queue(data->pszLogAddress, dc->queue)) return nullptr;
  dc->kind = kind;
  dc->thread = kernel::current_thread_id();
  const DRIVDATA* given = count >= 3 ? data->pdriv : nullptr;
  if (!read_drivdata(given, dc->properties)) {
    dc->properties = default_properties(dc->queue);
    given = nullptr;
  }
  dc->driv.resize(static_cast<size_t>(drivdata_size()));
  if (given) {
    std::memcpy(dc->driv.data(), given, dc->driv.size());
  } else {
    write_drivdata(dc->properties, dc->queue, dc->driv.data());
  }
  return dc;
}

}  // namespace

bool is_printer_dc(HDC hdc) { return kernel::handle_kind(hdc) == kernel::HandleKind::kPrinterDc; }

bool printer_dc_bind_ps(HDC hdc, HPS ps) {
  PrinterDc* dc = table().find(hdc);
  if (!dc || (ps && dc->ps)) return false;
  dc->ps = ps;
  return true;
}

cairo_surface_t* printer_dc_surface(HDC hdc) {
  PrinterDc* dc = table().find(hdc);
  return dc ? dc->surface : nullptr;
}

}  // namespace pm::print

namespace pm::print {

HDC printer_open_dc(LONG kind, LONG count, const DEVOPENSTRUC* data) {
  try {
    std::unique_ptr<PrinterDc> dc = open_printer(kind, count, data);
    return dc ? table().add(std::move(dc)) : DEV_ERROR;
  } catch (...) {
    return DEV_ERROR;
  }
}

BOOL printer_close_dc(HDC hdc) {
  std::unique_ptr<PrinterDc> dc = table().remove(hdc);
  return dc ? TRUE : FALSE;  // a document not ended is discarded with it
}

BOOL printer_query_caps(HDC hdc, LONG start, LONG count, LONG* values) {
  const PrinterDc* dc = table().find(hdc);
  if (!dc || !values || start < 0 || count < 0 || start > CAPS_COUNT - count) return FALSE;
  LONG caps[CAPS_COUNT] = {};
  caps[CAPS_WIDTH] = dc->properties.page_width();
  caps[CAPS_HEIGHT] = dc->properties.page_height();
  caps[CAPS_HORIZONTAL_RESOLUTION] = pm::print::kPixelsPerMetre;
  caps[CAPS_VERTICAL_RESOLUTION] = pm::print::kPixelsPerMetre;
  caps[CAPS_COLORS] = pm::print::kColours;
  caps[CAPS_RASTER_CAPS] = CAPS_RASTER_BITBLT | CAPS_RASTER_BITBLT_SCALING;
  caps[CAPS_HORIZONTAL_FONT_RES] = pm::print::kDotsPerInch;
  caps[CAPS_VERTICAL_FONT_RES] = pm::print::kDotsPerInch;
  std::memcpy(values, caps + start, sizeof(LONG) * static_cast<size_t>(count));
  return TRUE;
}

}  // namespace pm::print

using pm::print::PrinterDc;
using pm::print::table;

LONG DevEscape(HDC hdc, LONG code, LONG cbIn, const void* in, LONG* cbOut, void* out) {
  PrinterDc* dc = table().find(hdc);
  if (!dc) return DEVESC_ERROR;
  try {
    switch (code) {
      case DEVESC_STARTDOC:
        return pm::print::start_document(*dc, cbIn, in);
      case DEVESC_NEWFRAME:
        return pm::print::new_frame(*dc);
      case DEVESC_NEXTBAND:
        return pm::print::next_band(*dc, cbOut, out);
      case DEVESC_ENDDOC:
        return pm::print::end_document(*dc, cbOut, out);
      case DEVESC_ABORTDOC:
        return dc->job && dc->end_document(nullptr) ? DEV_OK : DEVESC_ERROR;
      default:
        return DEVESC_NOTIMPLEMENTED;
    }
  } catch (...) {
    return DEVESC_ERROR;
  }
}

LONG DevPostDeviceModes(HAB hab, DRIVDATA* driv, PCSZ, PCSZ, PCSZ printer, ULONG options) {
  try {
    pm::print::Queue queue;
    if (!pm::print::find_queue(printer, queue)) return DPDM_ERROR;
    const LONG size = pm::print::drivdata_size();
    if (!driv) return size;
    // Records inside print records lie at any alignment: read and write them as bytes.
    BYTE* const bytes = reinterpret_cast<BYTE*>(driv);
    LONG given;
    std::memcpy(&given, bytes + offsetof(DRIVDATA, cb), sizeof given);
    if (given < size) return DPDM_ERROR;
    std::vector<BYTE> choice(static_cast<size_t>(size));
    pm::print::JobProperties current;
    if (options == DPDM_POSTJOBPROP || options == DPDM_CHANGEPROP) {
      if (pm::print::read_drivdata(bytes, current)) {
        std::memcpy(choice.data(), bytes, choice.size());
      } else {
        pm::print::write_drivdata(pm::print::default_properties(queue), queue, choice.data());
      }
      const LONG answer =
          pm_job_properties_dialog(hab, queue.name.c_str(), reinterpret_cast<DRIVDATA*>(choice.data()));
      if (answer == DEV_OK) std::memcpy(bytes, choice.data(), choice.size());
      return answer;
    }
    if (options != DPDM_QUERYJOBPROP) return DPDM_ERROR;
    pm::print::write_drivdata(pm::print::default_properties(queue), queue, bytes);
    return DEV_OK;
  } catch (...) {
    return DPDM_ERROR;
  }
}
