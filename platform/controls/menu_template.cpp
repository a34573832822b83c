// Menu templates: the little-endian, 2-aligned bytes of menu resources, read into menu windows.
#include <cstring>

#include "platform/controls/menu.h"

namespace pm::controls {
namespace {

// Turns the bytes of a menu resource into the items of a live menu. read_menu_template limits the
// reader to the declared size, and read_items checks a header, then sends each item to the menu as
// MM_INSERTITEM. A submenu's template follows its item in the bytes, so read_items calls itself to
// fill a new menu before the item holding it is inserted. The first failure ends the whole read.
// This limit bounds that recursion, whatever the bytes say.
constexpr int kMostNesting = 16;

// Reads within [at, end) only; any read past the end fails the whole template.
class TemplateReader {
 public:
  TemplateReader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}
  bool u16(USHORT& value) {
    // Compares the bytes left instead of moving the pointer first, so it never points past the
    // end.
    if (end_ - at_ < 2) return false;
    value = static_cast<USHORT>(at_[0] | at_[1] << 8);
    at_ += 2;
    return true;
  }
  bool u32(ULONG& value) {
    if (end_ - at_ < 4) return false;
    value = static_cast<ULONG>(at_[0] | at_[1] << 8 | at_[2] << 16 | static_cast<ULONG>(at_[3]) << 24);
    at_ += 4;
    return true;
  }
  // A NUL-terminated text padded to an even length.
  bool text(std::string& value) {
    const void* nul = std::memchr(at_, 0, static_cast<size_t>(end_ - at_));
    if (!nul) return false;
    const auto* stop = static_cast<const uint8_t*>(nul);
    value.assign(reinterpret_cast<const char*>(at_), static_cast<size_t>(stop - at_));
    // Counts the NUL and rounds up to even: "ab" and "abc" both take 4 bytes, an empty text 2.
    const size_t taken = (static_cast<size_t>(stop - at_) + 2) & ~size_t{1};
    if (static_cast<size_t>(end_ - at_) < taken) return false;
    at_ += taken;
    return true;
  }
  const uint8_t* at() const { return at_; }
  const uint8_t* end() const { return end_; }
  void skip_to(const uint8_t* at) { at_ = at; }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

HWND make_submenu(HWND owner) {
  return WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, owner, HWND_TOP, 0, nullptr, nullptr);
}

bool read_items(HWND menu, HWND owner, TemplateReader& reader, int depth) {
  // The size in the header counts from here, with the 12 header bytes included.
  const uint8_t* start = reader.at();
  ULONG size = 0;
  USHORT version = 0, codepage = 0, form = 0, count = 0;
  if (depth > kMostNesting || !reader.u32(size) || !reader.u16(version) || !reader.u16(codepage) ||
      !reader.u16(form) || !reader.u16(count)) {
    return false;
  }
  if (version != PM_MENU_TEMPLATE_VERSION || form != PM_MENU_TEMPLATE_FORM || size < 12 ||
      size > static_cast<size_t>(reader.end() - start)) {
    return false;
  }
  // Limits the items to this template's own bytes, so a wrong count cannot run on into what
  // follows it.
  TemplateReader inner(reader.at(), start + size);
  for (USHORT i = 0; i < count; ++i) {
    MENUITEM item = {};
    item.iPosition = MIT_END;
    if (!inner.u16(item.afStyle) || !inner.u16(item.afAttribute) || !inner.u16(item.id)) return false;
    std::string text;
    // A style of 0 counts as text, and a submenu item has a text even without MIS_TEXT; separators
    // and bitmap items have none in the bytes.
    if (((item.afStyle & MIS_TEXT) || item.afStyle == 0 || (item.afStyle & MIS_SUBMENU)) &&
        !(item.afStyle & (MIS_SEPARATOR | MIS_BITMAP)) && !inner.text(text)) {
      return false;
    }
    if (item.afStyle & MIS_SUBMENU) {
      item.hwndSubMenu = make_submenu(owner);
      if (!item.hwndSubMenu) return false;
      if (!read_items(item.hwndSubMenu, owner, inner, depth + 1)) {
        // No menu holds the submenu until the insert below succeeds, so until then each failure
        // has to destroy it here.
        WinDestroyWindow(item.hwndSubMenu);
        return false;
      }
    }
    if (LONGFROMMR(WinSendMsg(menu, MM_INSERTITEM, &item, const_cast<char*>(text.c_str()))) == MIT_ERROR) {
      if (item.hwndSubMenu) WinDestroyWindow(item.hwndSubMenu);
      return false;
    }
  }
  // Goes to the declared end, not to where the last item stopped, so the outer template reads on
  // from the right place.
  reader.skip_to(start + size);
  return true;
}

}  // namespace

bool read_menu_template(HWND menu, HWND owner, const void* bytes, size_t size) {
  if (!bytes) return false;
  const auto* at = static_cast<const uint8_t*>(bytes);
  // The template says how long it is; never read past what it says nor past what was given.
  ULONG declared = 0;
  TemplateReader probe(at, at + size);
  if (!probe.u32(declared) || declared > size) return false;
  TemplateReader reader(at, at + declared);
  return read_items(menu, owner, reader, 0);
}

}  // namespace pm::controls
