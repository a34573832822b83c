// The string-id table: one small id for every distinct string, for the life of the process.
//
// Font objects keep their family and native descriptor as ids, so equal strings are the same id and a
// string handed out for an id stays where it is until the process ends. Every call takes the table's
// lock (the static's mutex), so any thread may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zem {

// The id of text, adding it under a new id when it is not in the table yet. 0 when no id can be had:
// the ids are used up (reported as an error) or memory runs out (a fatal report).
uint16_t idmap_get_id(std::string_view text);
inline uint16_t idmap_get_id(const char* text) { return idmap_get_id(std::string_view(text)); }

// The string of id, NULL for 0 or an id that holds none. The table's; never freed or moved.
const char* idmap_get_str(uint16_t id);

// Stores text under a chosen id. Defining an id twice with the same text only writes a line to the
// debug trace; with another text, or giving a text that has an id already, is a fatal report.
void idmap_define(uint16_t id, const char* text);

// The bucket of a string's hash.
uint32_t idmap_hash(uint32_t h);

}  // namespace zem
