// The list of queues, asked afresh on every call: printers come and go while a program runs.
#include "platform/print/queues.h"

#include <cstdlib>
#include <cstring>

#include "platform/kernel/text/code_page.h"
#include "platform/print/cups_loader.h"

namespace pm::print {
namespace {

// Builds the list of queues from the environment setting and the CUPS module, which reports each
// printer through a callback into a Listing. list_queues then puts the default first and adds the
// built-in queue. find_queue and default_queue each build a new list, so two calls in a row can
// disagree when printers change between them.
enum class Shown { kAll, kPdfOnly, kNone };

Shown shown_queues() {
  const char* setting = std::getenv("ZEM_PRINT_QUEUES");
  if (!setting) return Shown::kAll;
  if (std::strcmp(setting, "none") == 0) return Shown::kNone;
  if (std::strcmp(setting, "pdf") == 0) return Shown::kPdfOnly;
  // Any other value, the empty string included, counts as "all"; the comparison is case-sensitive.
  return Shown::kAll;
}

struct Listing {
  std::vector<Queue> queues;
  // SIZE_MAX means that no default has been reported.
  size_t default_index = SIZE_MAX;
};

void add_cups_queue(void* context, const ZemCupsQueue* found) {
  auto& listing = *static_cast<Listing*>(context);
  if (!found->name || std::strcmp(found->name, kPdfQueue) == 0) return;
  Queue queue;
  queue.name = found->name;
  queue.comment = utf8_to_cp850(found->info && *found->info ? found->info : found->name);
  queue.media = found->media ? found->media : "";
  queue.stopped = found->stopped != 0;
  queue.from_cups = true;
  // Taken before the push, so size() is the index this queue is about to get. The first queue
  // marked as default wins.
  if (found->is_default && listing.default_index == SIZE_MAX) listing.default_index = listing.queues.size();
  listing.queues.push_back(std::move(queue));
}

Queue pdf_queue() {
  Queue queue;
  queue.name = kPdfQueue;
  queue.comment = "PDF file";
  return queue;
}

}  // namespace

std::vector<Queue> list_queues() {
  const Shown shown = shown_queues();
  Listing listing;
  if (shown == Shown::kNone) return {};
  if (shown == Shown::kAll) {
    if (const ZemCupsModule* cups = cups_module()) cups->list_queues(add_cups_queue, &listing);
  }
  std::vector<Queue> queues;
  queues.reserve(listing.queues.size() + 1);
  // With A, B and C from CUPS and B the default, the result is B, A, C, PDF; without a default it
  // is PDF, A, B, C. The loop below skips the default's index because that entry has been moved
  // from.
  if (listing.default_index != SIZE_MAX) {
    queues.push_back(std::move(listing.queues[listing.default_index]));
  } else {
    queues.push_back(pdf_queue());
  }
  for (size_t i = 0; i < listing.queues.size(); ++i) {
    if (i != listing.default_index) queues.push_back(std::move(listing.queues[i]));
  }
  if (listing.default_index != SIZE_MAX) queues.push_back(pdf_queue());
  return queues;
}

bool find_queue(const char* name, Queue& out) {
  if (!name) return false;
  for (Queue& queue : list_queues()) {
    if (queue.name == name) {
      // Assigned only on a match, so a failed search leaves out as it was.
      out = std::move(queue);
      return true;
    }
  }
  return false;
}

std::string default_queue() {
  std::vector<Queue> queues = list_queues();
  return queues.empty() ? std::string{} : queues.front().name;
}

}  // namespace pm::print
