// Dialogs from templates: the bytes of a DLGTEMPLATE read field by field within its size, the frame
// and its controls made from them in dialog units, then started (WM_INITDLG, showing, the focus).
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialogs/dialogs.h"
#include "pm/resources.h"

namespace pm::dialogs {
namespace {

// The template's bytes; every read is checked against its size.
class TemplateBytes {
 public:
  TemplateBytes(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool u16(size_t at, USHORT& value) const {
    if (at + 2 > size_) return false;
    value = static_cast<USHORT>(bytes_[at] | bytes_[at + 1] << 8);
    return true;
  }
  // The low word comes first: the bytes 01 00 02 00 give 0x00020001. On failure value keeps what
  // it had.
  bool u32(size_t at, ULONG& value) const {
    USHORT low = 0, high = 0;
    if (!u16(at, low) || !u16(at + 2, high)) return false;
    value = low | static_cast<ULONG>(high) << 16;
    return true;
  }
  // count bytes at at, up to a NUL.
  bool text(size_t at, size_t count, std::string& out) const {
    // The first test keeps size_ - at from wrapping below zero, and comparing count with the
    // remainder avoids an overflow in at + count.
    if (at > size_ || count > size_ - at) return false;
    const char* start = reinterpret_cast<const char*>(bytes_ + at);
    // A field may fill its count without a NUL, or end earlier at one; strnlen covers both.
    out.assign(start, strnlen(start, count));
    return true;
  }
  // Offset 0 means "no data" and gives null, as does a range that leaves the template. The result
  // points into the template itself, so it is valid only as long as those bytes are.
  const void* at(size_t offset, size_t count) const {
    return offset && offset <= size_ && count <= size_ - offset ? bytes_ + offset : nullptr;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
};

// One item as read from the template. The strings are copies, but control_data still points into
// the template, which must stay in place until the windows have been made.
struct ItemSpec {
  USHORT children = 0;
  std::string class_name;  // empty: a built-in class
  USHORT class_index = 0;
  std::string text;
  ULONG style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  USHORT id = 0;
  const void* control_data = nullptr;
};

// Reads the item whose fixed fields start at at. The offsets stored in it count from the start of
// the template, not from the item. On false, item may be partly filled and must not be used.
bool read_item(const TemplateBytes& bytes, size_t at, ItemSpec& item) {
  USHORT status, class_count, class_offset, text_count, text_offset, x, y, cx, cy, pres, control;
  if (!bytes.u16(at, status) || !bytes.u16(at + 2, item.children) || !bytes.u16(at + 4, class_count) ||
      !bytes.u16(at + 6, class_offset) || !bytes.u16(at + 8, text_count) ||
      !bytes.u16(at + 10, text_offset) || !bytes.u32(at + 12, item.style) || !bytes.u16(at + 16, x) ||
      !bytes.u16(at + 18, y) || !bytes.u16(at + 20, cx) || !bytes.u16(at + 22, cy) ||
      !bytes.u16(at + 24, item.id) || !bytes.u16(at + 26, pres) || !bytes.u16(at + 28, control)) {
    return false;
  }
  item.x = static_cast<SHORT>(x), item.y = static_cast<SHORT>(y);
  item.cx = static_cast<SHORT>(cx), item.cy = static_cast<SHORT>(cy);
  // A count of zero means a built-in class, and the offset field then holds the class index
  // instead of an offset.
  if (class_count == 0) {
    item.class_index = class_offset;
  } else if (!bytes.text(class_offset, class_count, item.class_name) || item.class_name.empty()) {
    return false;
  }
  if (text_count && !bytes.text(text_offset, text_count, item.text)) return false;
  item.control_data = control ? bytes.at(control, 2) : nullptr;
  // An item without control data is accepted; a nonzero offset that leaves the template rejects
  // it.
  return !control || item.control_data;
}

// Reads in two stages: the fixed header gives the template's own size, and a second reader bounded
// by that size reads the items. The caller must ensure that the memory really holds that many
// bytes. The dialog ends up in items[0] and its controls follow in template order.
bool read_items(const DLGTEMPLATE* dlgTemplate, std::vector<ItemSpec>& items, USHORT& focus_item) {
  USHORT size = 0;
  const TemplateBytes head(reinterpret_cast<const uint8_t*>(dlgTemplate), PM_DLGTEMPLATE_HEADER_SIZE);
  USHORT first = 0;
  if (!head.u16(0, size) || !head.u16(6, first) || !head.u16(10, focus_item)) return false;
  const TemplateBytes bytes(reinterpret_cast<const uint8_t*>(dlgTemplate), size);
  ItemSpec dialog;
  if (!read_item(bytes, first, dialog) || dialog.class_index != PM_CLASS_INDEX(WC_FRAME)) return false;
  items.push_back(std::move(dialog));
  // The controls' fixed fields follow the dialog's directly, so control i lies i item sizes after
  // it. Only the dialog's child count is followed, not those of the controls.
  for (size_t i = 1; i <= items[0].children; ++i) {
    ItemSpec item;
    if (!read_item(bytes, first + i * PM_DLGTITEM_SIZE, item)) return false;
    items.push_back(std::move(item));
  }
  return true;
}

// Maps both corners rather than a corner and a size, so that items sharing an edge in dialog units
// share it in pixels too: x 10 with cx 40 ends at 50, exactly where a neighbour at x 50 begins.
RECTL to_pixels(const ItemSpec& item) {
  POINTL corners[2] = {{item.x, item.y}, {item.x + item.cx, item.y + item.cy}};
  WinMapDlgPoints(HWND_DESKTOP, corners, 2, TRUE);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

ULONG frame_flags(const ItemSpec& dialog) {
  ULONG flags = FCF_DLGBORDER;
  if (dialog.control_data) std::memcpy(&flags, dialog.control_data, sizeof flags);
  return flags;
}

// Controls are placed in template order from the top of the z-order down, which is the order in
// which Tab reaches them.
bool make_controls(HWND frame, const std::vector<ItemSpec>& items) {
  for (size_t i = 1; i < items.size(); ++i) {
    const ItemSpec& item = items[i];
    const RECTL r = to_pixels(item);
    const PCSZ cls = item.class_name.empty() ? PM_CLASS(item.class_index) : item.class_name.c_str();
    if (!WinCreateWindow(frame, cls, item.text.c_str(), item.style, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                         r.yTop - r.yBottom, frame, HWND_BOTTOM, item.id,
                         const_cast<void*>(item.control_data), nullptr)) {
      // The controls made so far are left to the caller, who destroys the frame and its children
      // with it.
      return false;
    }
  }
  return true;
}

// Built-in classes are numbers in the shape of a pointer, with 0xFFFF above the low 16 bits:
// 0xFFFF0003 shifted right by 16 gives 0xFFFF. Test this before reading the name as a string.
bool is_builtin(PCSZ class_name) { return (reinterpret_cast<uintptr_t>(class_name) >> 16) == 0xFFFF; }

// Fills a zeroed buffer of fixed size, using the layout that read_item reads. Writes are not
// checked against the size, so make_template must count every byte beforehand. Fields left
// unwritten stay zero, which the reader takes as absent.
class TemplateWriter {
 public:
  explicit TemplateWriter(size_t size) : bytes_(size, 0) {}
  void u16(size_t at, unsigned value) {
    bytes_[at] = static_cast<uint8_t>(value);
    bytes_[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  void u32(size_t at, ULONG value) {
    u16(at, value & 0xFFFF);
    u16(at + 2, value >> 16);
  }
  // Leaves the class name count at zero, which marks a built-in class. For a registered class,
  // class_name() must come afterwards, because it replaces the index written here with the name's
  // offset.
  void item(size_t at, USHORT children, USHORT class_index, ULONG style, const SHORT (&box)[4], USHORT id) {
    u16(at + 2, children);
    u16(at + 6, class_index);
    u32(at + 12, style);
    // Negative coordinates survive the cast: -1 is stored as 0xFFFF and read_item casts it back to
    // -1.
    for (size_t i = 0; i < 4; ++i) u16(at + 16 + 2 * i, static_cast<USHORT>(box[i]));
    u16(at + 24, id);
  }
  // The text of the item at at, placed at data; gives the next free offset.
  size_t text(size_t at, size_t data, const std::string& text) {
    // The count includes the NUL here, while class_name() leaves it out; the reader stops at a NUL
    // or at the count, so it gets the same string either way.
    u16(at + 8, static_cast<unsigned>(text.size() + 1));
    u16(at + 10, static_cast<unsigned>(data));
    std::memcpy(bytes_.data() + data, text.c_str(), text.size() + 1);
    return data + text.size() + 1;
  }
  // The name of the item's registered class, placed at data; gives the next free offset.
  size_t class_name(size_t at, size_t data, const char* name) {
    const size_t length = std::strlen(name);
    u16(at + 4, static_cast<unsigned>(length));
    u16(at + 6, static_cast<unsigned>(data));
    std::memcpy(bytes_.data() + data, name, length + 1);
    return data + length + 1;
  }
  // Empties the writer, so this has to be the last call on it.
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

// Works in two passes: the first adds up the size, the second writes the fixed fields and places
// the strings behind them, with data as the next free offset. The total must fit in 16 bits, as
// the size and all offsets are stored as USHORT.
std::vector<uint8_t> make_template(const std::string& title, ULONG style, ULONG frame_flags, SHORT cx,
                                   SHORT cy, const std::vector<TemplateControl>& controls) {
  const size_t items = controls.size() + 1;
  // Besides the title and its NUL, this counts 4 bytes for the frame flags and 1 for the padding
  // that may precede them. With an even start, the title "Hi" takes 3 bytes, so one pad byte puts
  // the flags 4 bytes in.
  size_t size = PM_DLGTEMPLATE_HEADER_SIZE + items * PM_DLGTITEM_SIZE + title.size() + 1 + 4 + 1;
  for (const TemplateControl& control : controls) {
    size += control.text.size() + 1;
    if (!is_builtin(control.class_name)) size += std::strlen(control.class_name) + 1;
  }
  size += size & 1;
  TemplateWriter out(size);
  out.u16(0, static_cast<unsigned>(size));
  // The items start right behind the header. The focus item at offset 10 stays zero, so
  // WinCreateDlg leaves the choice of focus to start_dialog.
  out.u16(6, PM_DLGTEMPLATE_HEADER_SIZE);
  out.u16(8, 1);
  size_t data = PM_DLGTEMPLATE_HEADER_SIZE + items * PM_DLGTITEM_SIZE;
  out.item(PM_DLGTEMPLATE_HEADER_SIZE, static_cast<USHORT>(controls.size()), PM_CLASS_INDEX(WC_FRAME), style,
           {0, 0, cx, cy}, 0);
  data = out.text(PM_DLGTEMPLATE_HEADER_SIZE, data, title);
  data += data & 1;  // the frame flags are a ULONG, 2-aligned
  out.u16(PM_DLGTEMPLATE_HEADER_SIZE + 28, static_cast<unsigned>(data));
  out.u32(data, frame_flags);
  data += 4;
  for (size_t i = 0; i < controls.size(); ++i) {
    const TemplateControl& c = controls[i];
    // Slot 0 belongs to the frame, hence i + 1.
    const size_t at = PM_DLGTEMPLATE_HEADER_SIZE + (i + 1) * PM_DLGTITEM_SIZE;
    if (is_builtin(c.class_name)) {
      out.item(at, 0, PM_CLASS_INDEX(c.class_name), c.style, {c.x, c.y, c.cx, c.cy}, c.id);
    } else {
      out.item(at, 0, 0, c.style, {c.x, c.y, c.cx, c.cy}, c.id);
      data = out.class_name(at, data, c.class_name);
    }
    data = out.text(at, data, c.text);
  }
  return out.take();
}

}  // namespace pm::dialogs

using namespace pm;
using namespace pm::dialogs;

extern "C" {

PM_API HWND WinCreateDlg(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE* dlgTemplate,
                         PVOID createParams) {
  std::vector<ItemSpec> items;
  USHORT focus_item = 0;
  if (!dlgTemplate || !read_items(dlgTemplate, items, focus_item)) return 0;
  const ItemSpec& dialog = items[0];
  // Saved bits are a hint for short-lived windows; a dialog is a window of its own on the display.
  const ULONG style = dialog.style & ~(WS_VISIBLE | WS_SAVEBITS);
  const HWND frame =
      controls::create_std_window(parent ? parent : HWND_DESKTOP, owner, style, frame_flags(dialog), nullptr,
                                  dialog.text.c_str(), 0, 0, 0, nullptr);
  if (!frame) return 0;
  const RECTL r = to_pixels(dialog);
  WinSetWindowPos(frame, HWND_TOP, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER);
  // The dialog procedure is attached only in start_dialog, so it sees nothing of a dialog that
  // fails here.
  if (!make_controls(frame, items)) {
    WinDestroyWindow(frame);
    return 0;
  }
  HWND focus = 0;
  // Index 0 is the dialog itself and counts as "none given"; start_dialog then looks for the first
  // tab stop.
  if (focus_item > 0 && focus_item < items.size()) focus = WinWindowFromID(frame, items[focus_item].id);
  // Visibility comes from the template's style, since the frame was created without WS_VISIBLE to
  // stay hidden until WM_INITDLG has been handled.
  return start_dialog(frame, proc, createParams, focus, dialog.style & WS_VISIBLE);
}

PM_API HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID createParams) {
  PVOID bytes = nullptr;
  if (DosGetResource(module, RT_DIALOG, id, &bytes) != 0) return 0;
  // The template's own size must lie within the resource.
  ULONG size = 0;
  USHORT claimed = 0;
  HWND dialog = 0;
  // The order matters: the query fills in size before the reader is bounded by it. WinCreateDlg
  // gets no length and goes by the size field, so that field has to be compared with the resource
  // here.
  if (DosQueryResourceSize(module, RT_DIALOG, id, &size) == 0 &&
      TemplateBytes(static_cast<const uint8_t*>(bytes), size).u16(0, claimed) && claimed <= size) {
    dialog = WinCreateDlg(parent, owner, proc, static_cast<const DLGTEMPLATE*>(bytes), createParams);
  }
  // Freed on success and failure alike, and only after WinCreateDlg returns, because the control
  // data passed to the windows points into these bytes.
  DosFreeResource(bytes);
  return dialog;
}

}  // extern "C"
