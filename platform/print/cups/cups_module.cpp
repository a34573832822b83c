// libZEMPMcups.so: the spooler's one user of libcups, loaded on first use.
//
// The server is looked up afresh on every call, so CUPS_SERVER and the client configuration hold from
// the next call on. A document travels on a connection of its own: when the server refuses any part of
// it, that connection is dropped and the job cancelled on another, so that nothing half-sent prints.
#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/print/cups_module.h"

namespace {

struct Listing {
  ZemCupsQueueCallback each;
  void* context;
  int count;
};

const char* option(const cups_dest_t* dest, const char* name) {
  const char* value = cupsGetOption(name, dest->num_options, dest->options);
  return value ? value : "";
}

int list_one(void* data, unsigned flags, cups_dest_t* dest) {
  auto* listing = static_cast<Listing*>(data);
  if ((flags & CUPS_DEST_FLAGS_REMOVED) || dest->instance) return 1;  // instances share their queue
  ZemCupsQueue queue{};
  queue.name = dest->name;
  queue.info = option(dest, "printer-info");
  queue.media = option(dest, "media");
  queue.is_default = dest->is_default;
  queue.stopped = std::strcmp(option(dest, "printer-state"), "5") == 0;
  listing->each(listing->context, &queue);
  ++listing->count;
  return 1;
}

int list_queues(ZemCupsQueueCallback each, void* context) {
  cupsSetServer(nullptr);
  Listing listing{each, context, 0};
  // Only queues of the server: discovered ones would make the call wait for the network.
  cupsEnumDests(CUPS_DEST_FLAGS_NONE, 0, nullptr, 0, CUPS_PRINTER_DISCOVERED, list_one, &listing);
  return listing.count;
}

void say(char* error, size_t cb, const char* what, const char* why) {
  if (cb) std::snprintf(error, cb, "%s: %s", what, why && *why ? why : "no reason given");
}

// Sends the file's bytes as the request's data; false when reading or the server fails.
bool send_file(http_t* http, int fd, char* error, size_t cb) {
  if (lseek(fd, 0, SEEK_SET) != 0) {
    say(error, cb, "cannot read the document", std::strerror(errno));
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      say(error, cb, "cannot read the document", std::strerror(errno));
      return false;
    }
    if (cupsWriteRequestData(http, buffer, static_cast<size_t>(got)) != HTTP_STATUS_CONTINUE) {
      say(error, cb, "the server refused the document", cupsLastErrorString());
      return false;
    }
  }
}

int submit(const ZemCupsDocument* document, char* error, size_t cb) {
  cupsSetServer(nullptr);
  http_t* http =
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
  if (!http) {
    say(error, cb, "cannot reach the print server", cupsLastErrorString());
    return 0;
  }
  int count = 0;
  cups_option_t* options = nullptr;
  char copies[16];
  std::snprintf(copies, sizeof copies, "%d", document->copies < 1 ? 1 : document->copies);
  count = cupsAddOption("copies", copies, count, &options);
  if (document->media && *document->media) count = cupsAddOption("media", document->media, count, &options);

  const int job = cupsCreateJob(http, document->queue, document->title, count, options);
  cupsFreeOptions(count, options);
  if (job == 0) {
    say(error, cb, "the printer refused the job", cupsLastErrorString());
    httpClose(http);
    return 0;
  }
  bool sent = cupsStartDocument(http, document->queue, job, document->title, CUPS_FORMAT_PDF, 1) ==
              HTTP_STATUS_CONTINUE;
  if (!sent) say(error, cb, "the printer refused the document", cupsLastErrorString());
  sent = sent && send_file(http, document->fd, error, cb);
  if (sent && cupsFinishDocument(http, document->queue) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    say(error, cb, "the printer refused the document", cupsLastErrorString());
    sent = false;
  }
  httpClose(http);
  if (!sent) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, document->queue, job, 1);
    return 0;
  }
  return job;
}

constexpr ZemCupsModule kModule{ZEM_CUPS_MODULE_VERSION, list_queues, submit};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZemCupsModule* zem_cups_module(void) {
  return &kModule;
}
