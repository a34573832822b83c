// The platform library stands alone under the toolkit: its dynamic symbols and the libraries it needs,
// read from the built file, name nothing of the libraries above it.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct DynamicPart {
  std::vector<std::string> needed;    // DT_NEEDED
  std::vector<std::string> imported;  // undefined symbols
  std::vector<std::string> exported;  // defined global symbols
};

template <class T>
bool read_at(const std::string& file, size_t offset, T& out) {
  if (offset > file.size() || file.size() - offset < sizeof out) return false;
  std::memcpy(&out, file.data() + offset, sizeof out);
  return true;
}

std::string string_at(const std::string& file, size_t table, size_t size, size_t index) {
  if (index >= size || table + size > file.size()) return {};
  return std::string(file.data() + table + index, strnlen(file.data() + table + index, size - index));
}

// The dynamic symbols and needed libraries of a 64-bit ELF file, from its section headers.
DynamicPart read_dynamic_part(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DynamicPart part;
  Elf64_Ehdr header;
  if (!read_at(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return part;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  for (size_t i = 0; i < sections.size(); ++i) {
    if (!read_at(file, header.e_shoff + i * sizeof(Elf64_Shdr), sections[i])) return part;
  }
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    if (section.sh_type == SHT_DYNSYM) {
      for (size_t at = sizeof(Elf64_Sym); at + sizeof(Elf64_Sym) <= section.sh_size;
           at += sizeof(Elf64_Sym)) {
        Elf64_Sym symbol;
        if (!read_at(file, section.sh_offset + at, symbol)) break;
        const std::string name = string_at(file, strings.sh_offset, strings.sh_size, symbol.st_name);
        if (symbol.st_shndx == SHN_UNDEF) {
          part.imported.push_back(name);
        } else if (ELF64_ST_BIND(symbol.st_info) != STB_LOCAL) {
          part.exported.push_back(name);
        }
      }
    } else if (section.sh_type == SHT_DYNAMIC) {
      for (size_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry;
        if (!read_at(file, section.sh_offset + at, entry) || entry.d_tag == DT_NULL) break;
        if (entry.d_tag == DT_NEEDED) {
          part.needed.push_back(string_at(file, strings.sh_offset, strings.sh_size, entry.d_un.d_val));
        }
      }
    }
  }
  return part;
}

bool of_the_toolkit(const std::string& name) {
  return name.rfind("zem", 0) == 0 || name.rfind("ZEM", 0) == 0;
}

TEST(PlatformLibrary, ImportsNothingOfTheToolkitAbove) {
  const DynamicPart part = read_dynamic_part(ZEM_PM_LIBRARY);
  // The reader sees the library's own interface and what it takes from the system.
  EXPECT_NE(std::find(part.exported.begin(), part.exported.end(), "WinCreateWindow"), part.exported.end());
  EXPECT_NE(std::find(part.imported.begin(), part.imported.end(), "xcb_connect"), part.imported.end());
  EXPECT_FALSE(part.needed.empty());
  for (const std::string& library : part.needed) EXPECT_FALSE(of_the_toolkit(library)) << library;
  for (const std::string& name : part.imported) EXPECT_FALSE(of_the_toolkit(name)) << name;
}

}  // namespace
