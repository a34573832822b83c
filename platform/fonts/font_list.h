// The fonts of the machine as fontconfig lists them, read without opening a face. Every face is an
// outline font. Faces of one family stand together, the family's regular face first.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm::fonts {

struct FaceInfo {
  // In code page 850, at most 31 characters, without "/" or "*" (they separate and wildcard fields of
  // font descriptors).
  char family[32] = {};
  char face[32] = {};
  std::string file;
  int index = 0;         // of the face within its file
  int weight_class = 5;  // 1 thin to 9 black; 5 is regular, 7 bold
  int width_class = 5;   // 1 ultra-condensed to 9 ultra-expanded; 5 is normal
  bool italic = false;
  bool fixed_pitch = false;
  bool regular = false;  // the first face of its family
};

class FontList {
 public:
  // The list, made on first use and kept for the life of the process; safe from any thread.
  static const FontList& instance();

  std::span<const FaceInfo> faces() const { return faces_; }
  // The regular face of a family (compared without regard to case), or -1.
  int find_family(std::string_view family) const;
  // The face of a family that is nearest to the weight and slant asked for, or -1.
  int find(std::string_view family, bool bold, bool italic) const;
  // A face by its name (without regard to case), or -1.
  int find_face(std::string_view face) const;

  ~FontList();
  FontList(const FontList&) = delete;
  FontList& operator=(const FontList&) = delete;

 private:
  FontList();
  void build();

  std::vector<FaceInfo> faces_;
  bool initialised_ = false;
};

}  // namespace pm::fonts
