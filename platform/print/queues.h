// The print queues: those of CUPS and the built-in queue "PDF".
//
// ZEM_PRINT_QUEUES chooses which exist, read on every call: unset or "all" gives both; "pdf" only the
// built-in queue (CUPS is then never loaded); "none" no queue at all, for tests of a machine without
// printers.
#pragma once

#include <string>
#include <vector>

namespace pm::print {

inline constexpr const char* kPdfQueue = "PDF";

struct Queue {
  std::string name;
  std::string comment;  // the description shown to the user, in code page 850
  std::string media;    // the default media as CUPS names it; "" for the built-in default
  bool stopped = false;
  bool from_cups = false;
};

// Every queue, the default first: the default of CUPS, else "PDF". A CUPS queue named like the built-in
// one is left out.
std::vector<Queue> list_queues();

// The queue of that name (compared exactly), false when there is none.
bool find_queue(const char* name, Queue& out);

// The default queue's name, "" when there is no queue.
std::string default_queue();

}  // namespace pm::print
