// The strings of a string list, for comparing lists in tests.
#pragma once

#include <string>
#include <vector>

#include "zem/slist.h"

namespace zem::test {

// The strings of list, in its order.
inline std::vector<std::string> texts(SLIST* list) {
  std::vector<std::string> all;
  for (SLIST_ELT* e = zemv_slist_get_first(list); e; e = zemv_slist_get_next(list, e)) {
    all.push_back(zemv_slist_get(list, e, nullptr));
  }
  return all;
}

// The same of a list that the library handed over, which is destroyed.
inline std::vector<std::string> taken_texts(SLIST* list) {
  std::vector<std::string> all = texts(list);
  zemv_slist_destroy(list);
  return all;
}

}  // namespace zem::test
