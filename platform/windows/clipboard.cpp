// The clipboard, shared with the host through the display's CLIPBOARD selection: what this process put
// there is kept here and offered to the host when the clipboard is closed; what another program owns is
// read from the display on demand, into shared blocks that live until the clipboard is closed.
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/kernel/text/code_page.h"
#include "platform/kernel/thread_identity.h"
#include "platform/windows/paint_target.h"
#include "platform/windows/window_system.h"
#include "pm/clipboard.h"
#include "pm/gpi.h"
#include "pm/shmem.h"

namespace pm::win {
namespace {

struct Data {
  uintptr_t value = 0;
  ULONG info = 0;
};

struct Clipboard {
  std::mutex lock;
  std::condition_variable released;
  TID opener = 0;
  bool owned = false;    // this process put the present contents there
  bool changed = false;  // since it was opened: offer the contents to the host at closing
  std::map<ULONG, Data> formats;
  std::vector<PVOID> reads;           // blocks of data read from the host during this opening
  std::vector<HBITMAP> read_bitmaps;  // bitmaps made from the host's images during this opening
};

Clipboard& clipboard() {
  static auto* board = new Clipboard;
  return *board;
}

void release(const Data& data) {
  if (data.info & CFI_POINTER) DosFreeMem(reinterpret_cast<PVOID>(data.value));
  if (data.info & CFI_HANDLE) GpiDeleteBitmap(static_cast<HBITMAP>(data.value));
}

void clear_formats(Clipboard& board) {
  for (auto& [format, data] : board.formats) release(data);
  board.formats.clear();
}

bool opened_by_caller(Clipboard& board) { return board.opener == pm::kernel::current_thread_id(); }

// The host's name of a format: text and bitmaps by their own names, the others by their atom's.
std::string host_format(ULONG format) {
  if (format == CF_TEXT) return std::string(kTextFormat);
  if (format == CF_BITMAP) return std::string(kBitmapFormat);
  return atom_name(format);
}

size_t block_text_length(uintptr_t value) {
  ULONG size = 0, flags = 0;
  const auto* text = reinterpret_cast<const char*>(value);
  if (!text || DosQueryMem(const_cast<char*>(text), &size, &flags) != NO_ERROR) return 0;
  return strnlen(text, size);
}

void offer(Clipboard& board) {
  Display* host = display();
  if (!host || !on_display_thread()) return;
  std::vector<ClipItem> items;
  for (auto& [format, data] : board.formats) {
    const std::string name = host_format(format);
    if (name.empty()) continue;
    const auto* bytes = reinterpret_cast<const char*>(data.value);
    if (data.info & CFI_HANDLE) {
      std::string bmp;
      if (format == CF_BITMAP && gpi_bitmap_to_bmp(static_cast<HBITMAP>(data.value), bmp)) {
        items.push_back({name, std::move(bmp)});
      }
    } else if (!(data.info & CFI_POINTER)) {
      continue;
    } else if (format == CF_TEXT) {
      items.push_back(
          {name, cp850_to_utf8(std::string_view(bytes, block_text_length(data.value)), LineEnds::kHost)});
    } else {
      ULONG size = 0, flags = 0;
      if (DosQueryMem(const_cast<char*>(bytes), &size, &flags) == NO_ERROR)
        items.push_back({name, std::string(bytes, size)});
    }
  }
  host->clipboard_offer(Selection::kClipboard, std::move(items));
}

// A shared block holding bytes and a NUL, kept until the clipboard closes; 0 when memory fails.
uintptr_t keep_read(Clipboard& board, const std::string& bytes) {
  PVOID block = nullptr;
  if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(bytes.size() + 1),
                        PAG_READ | PAG_WRITE | PAG_COMMIT) != NO_ERROR) {
    return 0;
  }
  std::memcpy(block, bytes.data(), bytes.size());
  board.reads.push_back(block);
  return reinterpret_cast<uintptr_t>(block);
}

}  // namespace

void clipboard_lost() {
  Clipboard& board = clipboard();
  std::lock_guard lock(board.lock);
  if (board.opener) return;  // the one who has it open decides; its closing offers again
  board.owned = false;
  clear_formats(board);
}

}  // namespace pm::win

using namespace pm;
using namespace pm::win;

extern "C" {

PM_API BOOL WinOpenClipbrd(HAB) {
  Clipboard& board = clipboard();
  std::unique_lock lock(board.lock);
  const TID self = pm::kernel::current_thread_id();
  if (board.opener == self) return TRUE;
  board.released.wait(lock, [&] { return board.opener == 0; });
  board.opener = self;
  board.changed = false;
  return TRUE;
}

PM_API BOOL WinCloseClipbrd(HAB) {
  Clipboard& board = clipboard();
  std::lock_guard lock(board.lock);
  if (!opened_by_caller(board)) return FALSE;
  if (board.changed && board.owned)
    guarded<int>(0, [&] {
      offer(board);
      return 0;
    });
  for (PVOID block : board.reads) DosFreeMem(block);
  board.reads.clear();
  for (HBITMAP bitmap : board.read_bitmaps) GpiDeleteBitmap(bitmap);
  board.read_bitmaps.clear();
  board.opener = 0;
  board.released.notify_all();
  return TRUE;
}

PM_API BOOL WinEmptyClipbrd(HAB) {
  Clipboard& board = clipboard();
  std::lock_guard lock(board.lock);
  if (!opened_by_caller(board)) {
    set_error(PMERR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  clear_formats(board);
  board.owned = true;
  board.changed = true;
  return TRUE;
}

PM_API BOOL WinSetClipbrdData(HAB, uintptr_t data, ULONG format, ULONG info) {
  Clipboard& board = clipboard();
  std::lock_guard lock(board.lock);
  const Data given = {data, info};
  if (!opened_by_caller(board) || format == 0) {
    release(given);  // the clipboard owns the data whatever happens
    set_error(PMERR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  return guarded<BOOL>(FALSE, [&] {
    if (!board.owned) {
      clear_formats(board);
      board.owned = true;
    }
    auto found = board.formats.find(format);
    if (found != board.formats.end()) {
      if (found->second.value != data) release(found->second);
      found->second = given;
    } else {
      board.formats[format] = given;
    }
    board.changed = true;
    return TRUE;
  });
}

PM_API uintptr_t WinQueryClipbrdData(HAB, ULONG format) {
  Clipboard& board = clipboard();
  std::lock_guard lock(board.lock);
  if (!opened_by_caller(board)) {
    set_error(PMERR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  if (board.owned) {
    auto found = board.formats.find(format);
    return found == board.formats.end() ? 0 : found->second.value;
  }
  Display* host = display();
  if (!host || !on_display_thread()) return 0;
  return guarded<uintptr_t>(0, [&]() -> uintptr_t {
    const std::string name = host_format(format);
    std::string bytes;
    if (name.empty() || !host->clipboard_read(Selection::kClipboard, name, bytes)) return 0;
    if (format == CF_BITMAP) {
      const HBITMAP bitmap = gpi_bitmap_from_bmp(bytes);
      if (bitmap) board.read_bitmaps.push_back(bitmap);
      return bitmap;
    }
    if (format == CF_TEXT) bytes = utf8_to_cp850(bytes, LineEnds::kHost);
    return keep_read(board, bytes);
  });
}

PM_API BOOL WinQueryClipbrdFmtInfo(HAB, ULONG format, ULONG* info) {
  Clipboard& board = clipboard();
  std::lock_guard lock(board.lock);
  if (board.owned) {
    auto found = board.formats.find(format);
    if (found == board.formats.end()) return FALSE;
    if (info) *info = found->second.info;
    return TRUE;
  }
  Display* host = display();
  if (!host || !on_display_thread()) return FALSE;
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    const std::string name = host_format(format);
    for (const std::string& offered : host->clipboard_formats(Selection::kClipboard)) {
      if (!name.empty() && offered == name) {
        if (info) *info = format == CF_BITMAP ? CFI_HANDLE : CFI_POINTER;
        return TRUE;
      }
    }
    return FALSE;
  });
}

}  // extern "C"
