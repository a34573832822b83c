#include "platform/fonts/font_list.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/text/code_page.h"

namespace pm::fonts {
namespace {

// A name from fontconfig (UTF-8) in code page 850, fitted for descriptors: characters outside the code
// page become "?", the separators "/" and "*" become "-", and at most 31 characters are kept.
void copy_name(const char* utf8, char (&out)[32]) {
  std::string name = utf8_to_cp850(utf8);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '/' || c == '*'; }, '-');
  name.resize(std::min(name.size(), sizeof out - 1));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::memcpy(out, name.c_str(), name.size() + 1);
}

int weight_class(int fc_weight) {
  constexpr int kLimits[] = {FC_WEIGHT_THIN,   FC_WEIGHT_EXTRALIGHT, FC_WEIGHT_LIGHT, FC_WEIGHT_DEMILIGHT,
                             FC_WEIGHT_MEDIUM, FC_WEIGHT_DEMIBOLD,   FC_WEIGHT_BOLD,  FC_WEIGHT_EXTRABOLD};
  int c = 1;
  for (int limit : kLimits) {
    if (fc_weight <= limit) return c;
    ++c;
  }
  return 9;
}

int width_class(int fc_width) {
  constexpr int kLimits[] = {FC_WIDTH_ULTRACONDENSED, FC_WIDTH_EXTRACONDENSED, FC_WIDTH_CONDENSED,
                             FC_WIDTH_SEMICONDENSED,  FC_WIDTH_NORMAL,         FC_WIDTH_SEMIEXPANDED,
                             FC_WIDTH_EXPANDED,       FC_WIDTH_EXTRAEXPANDED};
  int c = 1;
  for (int limit : kLimits) {
    if (fc_width <= limit) return c;
    ++c;
  }
  return 9;
}

// How far a face is from the regular face of its family: 0 for regular weight, upright, normal width.
int distance(const FaceInfo& f, int weight, bool italic) {
  return std::abs(f.weight_class - weight) * 4 + (f.italic != italic ? 16 : 0) +
         std::abs(f.width_class - 5) * 2;
}

bool same(std::string_view a, const char* b) {
  return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

FontList::FontList() {
  try {
    build();
  } catch (const std::bad_alloc&) {
    faces_.clear();  // no fonts rather than an exception out of the platform
  }
}

// The one list keeps fontconfig's configuration for the life of the process and closes it at the end.
FontList::~FontList() {
  if (initialised_) FcFini();
}

void FontList::build() {
  if (!FcInit()) return;
  initialised_ = true;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_WEIGHT,
                                          FC_SLANT, FC_WIDTH, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return;
  faces_.reserve(set->nfont);
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8 *family = nullptr, *style = nullptr, *full = nullptr, *file = nullptr;
    if (FcPatternGetString(p, FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    FaceInfo f;
    copy_name(reinterpret_cast<const char*>(family), f.family);
    if (FcPatternGetString(p, FC_FULLNAME, 0, &full) == FcResultMatch) {
      copy_name(reinterpret_cast<const char*>(full), f.face);
    } else {
      std::string name = reinterpret_cast<const char*>(family);
      if (FcPatternGetString(p, FC_STYLE, 0, &style) == FcResultMatch)
        name += std::string(" ") + reinterpret_cast<const char*>(style);
      copy_name(name.c_str(), f.face);
    }
    f.file = reinterpret_cast<const char*>(file);
    int value = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &value) == FcResultMatch) f.index = value;
    if (FcPatternGetInteger(p, FC_WEIGHT, 0, &value) == FcResultMatch) f.weight_class = weight_class(value);
    if (FcPatternGetInteger(p, FC_WIDTH, 0, &value) == FcResultMatch) f.width_class = width_class(value);
    if (FcPatternGetInteger(p, FC_SLANT, 0, &value) == FcResultMatch) f.italic = value != FC_SLANT_ROMAN;
    if (FcPatternGetInteger(p, FC_SPACING, 0, &value) == FcResultMatch) f.fixed_pitch = value >= FC_MONO;
    if (!f.family[0] || !f.face[0]) continue;
    faces_.push_back(std::move(f));
  }
  FcFontSetDestroy(set);
  // Families in order of their names; within one, the face nearest to regular first.
  std::stable_sort(faces_.begin(), faces_.end(), [](const FaceInfo& a, const FaceInfo& b) {
    if (const int c = std::strcmp(a.family, b.family)) return c < 0;
    if (distance(a, 5, false) != distance(b, 5, false)) return distance(a, 5, false) < distance(b, 5, false);
    return std::strcmp(a.face, b.face) < 0;
  });
  // The same face installed twice is listed once.
  faces_.erase(std::unique(faces_.begin(), faces_.end(),
                           [](const FaceInfo& a, const FaceInfo& b) {
                             return !std::strcmp(a.family, b.family) && !std::strcmp(a.face, b.face);
                           }),
               faces_.end());
  for (size_t i = 0; i < faces_.size(); ++i) {
    faces_[i].regular = i == 0 || std::strcmp(faces_[i - 1].family, faces_[i].family) != 0;
  }
}

// Without a single face no text can be drawn, so the program says so and ends, as without a display.
const FontList& FontList::instance() {
  static const FontList list;
  if (list.faces_.empty()) {
    fprintf(stderr, "%s: no fonts: fontconfig finds no outline font to draw text with\n",
            program_invocation_short_name);
    exit(1);
  }
  return list;
}

int FontList::find_family(std::string_view family) const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i].regular && same(family, faces_[i].family)) return static_cast<int>(i);
  }
  return -1;
}

int FontList::find(std::string_view family, bool bold, bool italic) const {
  const int first = find_family(family);
  int best = -1, best_distance = 1 << 30;
  for (int i = first; i >= 0 && i < static_cast<int>(faces_.size()); ++i) {
    if (i > first && faces_[i].regular) break;
    const int d = distance(faces_[i], bold ? 7 : 5, italic);
    if (d < best_distance) best = i, best_distance = d;
  }
  return best;
}

int FontList::find_face(std::string_view face) const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (same(face, faces_[i].face)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace pm::fonts
