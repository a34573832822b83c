// The clipboard in three formats: text, pictures and the application's own formats known by name. The
// library holds at most one block that it allocated for writing (the pending block) and one block that
// it made for reading (a picture, or a terminated copy of text that came without its NUL), and frees
// them at the next clipboard call. GUI thread only.
#include <cstring>

#include "core/base/report.h"
#include "pm/clipboard.h"
#include "pm/shmem.h"
#include "pm/win.h"
#include "window/attributes/attributes.h"
#include "window/misc/error_hook.h"
#include "window/upcalls.h"
#include "zem/cb.h"
#include "zem/mem.h"
#include "zem/vobj.h"

using namespace zem;

namespace {

constexpr Unit kUnit{"pclipbd"};
constexpr Report kNoFormatAtom = kUnit.fatal(0x347850, 63);
constexpr Report kUnknownFormat = kUnit.fatal(0x347851, 66);
constexpr Report kOpenedTwice = kUnit.fatal(0x347853, 175);
constexpr Report kOpenRefused = kUnit.fatal(0x347854, 179);
constexpr Report kEmptyRefused = kUnit.fatal(0x347855, 183);
constexpr Report kCloseRefused = kUnit.fatal(0x347857, 222);
constexpr Report kPictureWithMemoryFormat = kUnit.fatal(0x34785C, 316);

struct Clipboard {
  bool open = false;
  bool closing = false;
  void* pending = nullptr;  // shared memory not yet handed to PM
  void* held = nullptr;     // a block of the library's own that a get returned
};
Clipboard g_clipboard;

ULONG pm_cb_format(int32_t format, const char* name) {
  switch (format) {
    case CLIP_FMT_TEXT:
      return CF_TEXT;
    case CLIP_FMT_PICTURE:
      return CF_BITMAP;
    case CLIP_FMT_NAMED: {
      const ATOM atom = name ? WinAddAtom(WinQuerySystemAtomTable(), name) : 0;
      if (!atom) report(kNoFormatAtom);
      return atom;
    }
    default:
      report(kUnknownFormat);
      return 0;
  }
}

void pm_cb_release_held() {
  zemv_mem_free(g_clipboard.held);
  g_clipboard.held = nullptr;
}

void pm_cb_free_pending() {
  if (g_clipboard.pending) DosFreeMem(g_clipboard.pending);
  g_clipboard.pending = nullptr;
}

void release_all() {
  pm_cb_release_held();
  pm_cb_free_pending();
}

// The bytes of the clipboard's memory from data on.
ULONG region_size(const void* data) {
  ULONG size = 0, flags = 0;
  return DosQueryMem(const_cast<void*>(data), &size, &flags) == NO_ERROR ? size : 0;
}

// Text from another process need not end in a NUL within its block: such text is read through a
// terminated copy of the library's own.
const char* terminated_text(const char* text, uint32_t* length) {
  const ULONG room = region_size(text);
  if (const void* nul = std::memchr(text, 0, room)) {
    *length = static_cast<uint32_t>(static_cast<const char*>(nul) - text);
    return text;
  }
  auto* copy = static_cast<char*>(zemv_mem_alloc(static_cast<int32_t>(room + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, text, room);
  copy[room] = '\0';
  g_clipboard.held = copy;
  *length = room;
  return copy;
}

}  // namespace

extern "C" {

ZEM_API BOOLEAN zemk_cb_open(BOOLEAN empty) {
  if (g_clipboard.open) return fail(kOpenedTwice);
  release_all();
  if (!WinOpenClipbrd(pm_anchor_block())) return fail(kOpenRefused);
  g_clipboard.open = true;
  if (empty && !WinEmptyClipbrd(pm_anchor_block())) {
    zemk_cb_close();
    return fail(kEmptyRefused);
  }
  return TRUE;
}

ZEM_API BOOLEAN zemk_cb_close(void) {
  if (g_clipboard.closing) return TRUE;
  g_clipboard.closing = true;
  release_all();
  BOOLEAN closed = TRUE;
  if (g_clipboard.open) {
    g_clipboard.open = false;
    if (!WinCloseClipbrd(pm_anchor_block())) {
      report(kCloseRefused);
      closed = FALSE;
    }
  }
  g_clipboard.closing = false;
  return closed;
}

ZEM_API void* zemk_cb_alloc_data(int32_t length) {
  // A block that was never put goes first: there is only ever one.
  pm_cb_free_pending();
  void* block = nullptr;
  const bool sized = length >= 0 && length < INT32_MAX;
  if (!sized || DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(length) + 1,
                                  OBJ_GIVEABLE | PAG_COMMIT | PAG_READ | PAG_WRITE) != NO_ERROR) {
    zemk_cb_close();
    pm_error_hook();
    return nullptr;
  }
  std::memset(block, 0, static_cast<size_t>(length) + 1);
  g_clipboard.pending = block;
  return block;
}

ZEM_API void zemk_cb_free_data(void) { pm_cb_free_pending(); }

ZEM_API BOOLEAN zemk_cb_put_data(int32_t format, const char* name, int32_t, PICTURE picture) {
  BOOL taken = FALSE;
  if (format == CLIP_FMT_PICTURE) {
    taken = WinSetClipbrdData(pm_anchor_block(), picture, CF_BITMAP, CFI_HANDLE);
  } else {
    // A picture handed with a memory format is bad input: nothing goes on the clipboard, and the
    // pending block stays the library's, to be put or freed later.
    if (picture) return fail(kPictureWithMemoryFormat);
    // The block belongs to the clipboard from now on, which frees it when it refuses it.
    void* block = g_clipboard.pending;
    g_clipboard.pending = nullptr;
    taken = WinSetClipbrdData(pm_anchor_block(), reinterpret_cast<uintptr_t>(block),
                              pm_cb_format(format, name), CFI_POINTER);
  }
  if (taken) return TRUE;
  pm_error_hook();
  return FALSE;
}

ZEM_API BOOLEAN zemk_cb_has_format(int32_t format, const char* name) {
  ULONG info = 0;
  return WinQueryClipbrdFmtInfo(pm_anchor_block(), pm_cb_format(format, name), &info) ? TRUE : FALSE;
}

ZEM_API void* zemk_cb_get_data(int32_t format, const char* name, uint32_t* size) {
  pm_cb_release_held();
  const ULONG pm_format = pm_cb_format(format, name);
  if (pm_format == CF_BITMAP) {
    const auto bitmap = static_cast<HBITMAP>(WinQueryClipbrdData(pm_anchor_block(), CF_BITMAP));
    if (!bitmap) return nullptr;
    uint32_t block_size = 0;
    PICT_BLOCK* block = pm_bitmap_to_block(bitmap, &block_size);
    if (!block) return nullptr;
    g_clipboard.held = block;
    if (size) *size = block_size;
    return block;
  }
  const auto* data = reinterpret_cast<const char*>(WinQueryClipbrdData(pm_anchor_block(), pm_format));
  if (!data) return nullptr;
  if (pm_format == CF_TEXT) {
    uint32_t length = 0;
    const char* text = terminated_text(data, &length);
    if (text && size) *size = length;
    return const_cast<char*>(text);
  }
  if (size) {
    const ULONG region = region_size(data);
    *size = region ? region : static_cast<uint32_t>(-1);
  }
  return const_cast<char*>(data);
}

}  // extern "C"
