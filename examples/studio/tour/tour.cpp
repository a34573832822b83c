// The tour: studio on the memory display, driven by injected keys as a person would drive it. It
// writes a few files to open, starts studio on them, and then, each time studio waits for input,
// checks what the last step did, saves a screenshot, and takes the next step. It ends by quitting
// studio through its menu, which exits with 0; a step that fails ends it at once with 1.
//
//   zem_studio_tour DIRECTORY
//
// The screenshots (PNG), the printed PDF and the files that studio saved are left in DIRECTORY.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pm/testing.h"
#include "pm/win.h"
#include "zem/zem.h"

extern "C" int studio_main(int argc, char** argv);

namespace {

std::string g_dir;

using Action = std::function<void()>;
using Actions = std::vector<Action>;

// One step: what it does, one action each time studio waits, then what must hold once studio has
// taken it in ("" when all is well), and the screenshot that shows it (none for NULL): of the task
// window, or of the whole screen where a menu or a dialog stands above it.
struct Step {
  const char* name;
  Actions actions;
  std::function<std::string()> check;
  const char* shot;
  bool whole_screen = false;
};

void keys(ULONG vk, ULONG modifiers = 0) { pm_test_key(vk, modifiers); }

// Opens a menu of the bar by its mnemonic, then, once it is open, chooses an item by its own.
Actions choose(char menu, const char* item) {
  return {[menu] { pm_test_key(static_cast<ULONG>(menu), KC_ALT); }, [item] { pm_test_type(item); }};
}

Actions then(Actions first, const Actions& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const char* name, const std::string& bytes) {
  std::ofstream(g_dir + "/" + name, std::ios::binary) << bytes;
}

std::string title_of(WINDOW object) {
  char title[200] = "";
  if (zemk_vobj_is_valid(object)) zemk_vobj_get_title(object, title, sizeof title);
  return title;
}

std::string active_frame_title() {
  char title[200] = "";
  WinQueryWindowText(WinQueryActiveWindow(HWND_DESKTOP), sizeof title, title);
  return title;
}

// The first paragraph of the text edit that has the focus.
std::string active_text() {
  const TX_HANDLE edit = zemv_tx_get_active();
  if (!zemv_tx_is_valid(edit) || zemv_tx_get_num_pars(edit) == 0) return "<no text edit has the focus>";
  std::string text;
  zemv_tx_get_line(edit, 0, TX_LINE_OPEN, 0, nullptr);
  for (uint16_t line = 0; line < zemv_tx_get_num_par_lines(edit, 0); ++line) {
    uint16_t length = 0;
    if (const char* chars = zemv_tx_get_line(edit, 0, TX_LINE_READ, line, &length))
      text.append(chars, length);
  }
  zemv_tx_get_line(edit, 0, TX_LINE_CLOSE, 0, nullptr);
  return text;
}

// "" when the title of the window with the focus holds part, else what it is.
std::string focus_titled(const char* part) {
  const std::string title = title_of(zemv_scr_get_focus_topwin());
  if (title.find(part) != std::string::npos) return "";
  return "the window with the focus is \"" + title + "\", not one titled \"" + part + "\"";
}

std::string active_titled(const char* part) {
  const std::string title = active_frame_title();
  if (title.find(part) != std::string::npos) return "";
  return "the active window is \"" + title + "\", not \"" + part + "\"";
}

std::vector<std::string> files_ending(const char* ending) {
  std::vector<std::string> found;
  if (DIR* dir = opendir(g_dir.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > std::strlen(ending) &&
          name.compare(name.size() - std::strlen(ending), std::string::npos, ending) == 0)
        found.push_back(name);
    }
    closedir(dir);
  }
  return found;
}

// "" when the font menu of window checks the item of tag, and only that one of its family items.
std::string font_menu_shows(WINDOW window, int16_t tag) {
  MENU_ITEM* tree = zemk_menu_get_tree(window);
  std::string why;
  for (int16_t family = FONT_CMD_FIXED; family <= FONT_CMD_SYSTEM; ++family) {
    const MENU_ITEM* item = nullptr;
    for (const MENU_ITEM* menu = tree; menu && menu->tag != 0 && !item; ++menu)
      for (const MENU_ITEM* at = menu->submenu; at && at->tag != 0; ++at)
        if (at->tag == family) item = at;
    const bool checked = item && (item->state & MENU_ITEM_CHECKED);
    if (checked != (family == tag)) why = "the font menu's family items are checked wrongly";
  }
  zemv_res_free_menu_tree(tree);
  return why;
}

constexpr const char* kNotes =
    "Studio's tour\nCaf\xC3\xA9, na\xC3\xAFve, \xC2\xA3"
    "12\n\tand a tab\n";

const char* const kPicture =
    "/* XPM */\n"
    "static char *picture[] = {\n"
    "\"24 16 4 1\",\n"
    "\"  c #FFFFFF\",\n"
    "\". c #2060C0\",\n"
    "\"+ c #E07020\",\n"
    "\"@ c #203040\",\n"
    "\"@@@@@@@@@@@@@@@@@@@@@@@@\",\n"
    "\"@                      @\",\n"
    "\"@  ....        ++++    @\",\n"
    "\"@ ......      ++++++   @\",\n"
    "\"@........    ++++++++  @\",\n"
    "\"@........    ++++++++  @\",\n"
    "\"@ ......      ++++++   @\",\n"
    "\"@  ....        ++++    @\",\n"
    "\"@                      @\",\n"
    "\"@   ................   @\",\n"
    "\"@   .              .   @\",\n"
    "\"@   .  ++++++++++  .   @\",\n"
    "\"@   .              .   @\",\n"
    "\"@   ................   @\",\n"
    "\"@                      @\",\n"
    "\"@@@@@@@@@@@@@@@@@@@@@@@@\",\n"
    "};\n";

const char* const kMark =
    "#define mark_width 16\n#define mark_height 8\nstatic unsigned char mark_bits[] = {\n"
    "0xff, 0xff, 0x01, 0x80, 0x3d, 0xbc, 0x25, 0xa4, 0x25, 0xa4, 0x3d, 0xbc, 0x01, 0x80, 0xff, 0xff};\n";

std::vector<Step> steps() {
  return {
      {"studio opens the files of its command line",
       {[] { keys(VK_END); }},
       [] {
         if (std::string why = focus_titled("notes.txt"); !why.empty()) return why;
         if (active_text() != "Studio's tour") return "notes.txt begins with \"" + active_text() + "\"";
         return std::string();
       },
       "01-start.png"},
      {"typing goes into the text",
       {[] {
         keys(VK_HOME);
         pm_test_type("Typed: ");
       }},
       [] {
         return active_text() == "Typed: Studio's tour" ? std::string()
                                                        : "the text reads \"" + active_text() + "\"";
       },
       "02-typed.png"},
      {"the File menu opens",
       {[] { pm_test_key('F', KC_ALT); }},
       [] { return std::string(); },
       "03-file-menu.png",
       true},
      {"Save writes the file through a temporary one",
       {[] { pm_test_type("s"); }},
       [] {
         const std::string saved = read_file(g_dir + "/notes.txt");
         const std::string expected = std::string("Typed: ") + kNotes;
         if (saved != expected) return "notes.txt holds \"" + saved + "\"";
         if (!files_ending(".saving").empty()) return std::string("a temporary file was left behind");
         return std::string();
       },
       nullptr},
      {"the Font menu changes the text's font", choose('O', "t"),
       [] {
         const TX_HANDLE edit = zemv_tx_get_active();
         if (!zemv_tx_is_valid(edit))
           return "no text edit has the focus but \"" + title_of(zemv_scr_get_focus_topwin()) + "\"";
         ZEM_FONT* font = zemv_tx_get_font(edit);
         const std::string family = font ? zemv_font_get_family(font) : "";
         zemv_font_destroy(font);
         if (family != "times") return "the text's font is \"" + family + "\"";
         return font_menu_shows(zemv_scr_get_focus_topwin(), FONT_CMD_TIMES);
       },
       "04-font.png"},
      {"the sheet opens", choose('W', "s"), [] { return focus_titled("Sheet"); }, "05-sheet.png"},
      {"the image viewer shows its test card", choose('W', "i"), [] { return focus_titled("Test card"); },
       "06-image.png"},
      {"the image prints across a page", choose('F', "p"),
       [] {
         const std::string pdf = read_file(g_dir + "/Test card.pdf");
         return pdf.rfind("%PDF", 0) == 0 ? std::string() : std::string("Test card.pdf was not printed");
       },
       nullptr},
      {"the dialog with every control opens", choose('W', "c"), [] { return active_titled("Every control"); },
       "07-controls.png", true},
      {"the dialog's controls answer keys",
       {[] { pm_test_type("Tour"); }},
       [] { return active_titled("Every control"); },
       "08-controls-changed.png",
       true},
      {"the dialog opens a text window",
       {[] { keys(VK_NEWLINE); }},
       [] {
         const std::string text = active_text();
         if (text.rfind("Tour: ", 0) != 0) return "the new text reads \"" + text + "\"";
         return std::string();
       },
       nullptr},
      {"the about box opens", choose('H', "a"), [] { return active_titled("About Studio"); }, "09-about.png",
       true},
      {"printing makes a PDF", then({[] { keys(VK_NEWLINE); }}, choose('F', "p")),
       [] { return files_ending(".pdf").empty() ? std::string("no PDF was printed") : std::string(); },
       "10-printed.png"},
      {"the file dialog lists the folder", choose('F', "o"),
       [] { return active_titled("Open a text or an image"); }, "11-file-dialog.png", true},
      {"the file dialog opens the file named in it",
       {[] { pm_test_type("letter.txt"); }, [] { keys(VK_NEWLINE); }},
       [] {
         if (std::string why = focus_titled("letter.txt"); !why.empty()) return why;
         return active_text() == "A letter" ? std::string()
                                            : "letter.txt begins with \"" + active_text() + "\"";
       },
       "12-opened.png"},
      {"quitting asks first about the text that is not saved", choose('F', "q"),
       [] {
         const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
         const auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));
         const auto client = static_cast<HWND>(zemk_vobj_get_attr(task, ATTR_NATIVE_HWND));
         if (!zemk_vobj_is_valid(task)) return std::string("studio quit without asking");
         if (active == WinQueryWindow(client, QW_PARENT))
           return std::string("nothing asks before the text is lost");
         return std::string();
       },
       "13-quit-asks.png", true},
  };
}

struct Tour {
  std::vector<Step> steps = ::steps();
  size_t next = 0;     // the step under way
  size_t actions = 0;  // how many of its actions were taken
  int quit_answers = 0;
};
Tour g_tour;

[[noreturn]] void fail(const Step& step, const std::string& why) {
  pm_test_save_png(HWND_DESKTOP, (g_dir + "/failed.png").c_str());
  std::fprintf(stderr, "tour: \"%s\" failed: %s (the screen is in failed.png)\n", step.name, why.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

void shoot(const char* name, bool whole_screen) {
  const std::string path = g_dir + "/" + name;
  const auto task = reinterpret_cast<WINDOW>(zemk_vobj_get_attr(nullptr, ATTR_TASK_WIN));
  const auto client = static_cast<HWND>(zemk_vobj_get_attr(task, ATTR_NATIVE_HWND));
  if (!pm_test_save_png(whole_screen ? HWND_DESKTOP : WinQueryWindow(client, QW_PARENT), path.c_str())) {
    std::fprintf(stderr, "tour: the screenshot %s cannot be saved\n", path.c_str());
    std::_Exit(1);
  }
}

// The last step left studio asking about the new text; "Don't save" (its mnemonic d) lets it end. Once studio
// waits again after that, it did not quit.
void quit_studio() {
  if (g_tour.quit_answers++ == 0) {
    std::printf("tour: %zu steps passed; the screenshots and the PDF are in %s\n", g_tour.steps.size(),
                g_dir.c_str());
    std::fflush(stdout);
    pm_test_type("d");
  } else {
    std::fprintf(stderr, "tour: studio did not quit\n");
    std::_Exit(1);
  }
}

// The progress dialog of a print job is up: Cancel (2), the document's title (4) and the status (5),
// and no OK. Its print thread wakes the program with every piece of news, the last of which closes it.
bool printing_now() {
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  return active && WinWindowFromID(active, 2) && WinWindowFromID(active, 4) && WinWindowFromID(active, 5) &&
         !WinWindowFromID(active, 1);
}

void on_idle(void*) {
  if (printing_now()) return;
  if (g_tour.next == g_tour.steps.size()) return quit_studio();
  const Step& step = g_tour.steps[g_tour.next];
  if (g_tour.actions < step.actions.size()) return step.actions[g_tour.actions++]();
  if (std::string why = step.check(); !why.empty()) fail(step, why);
  if (step.shot) shoot(step.shot, step.whole_screen);
  std::printf("tour: %s\n", step.name);
  ++g_tour.next;
  g_tour.actions = 0;
  on_idle(nullptr);
}

// The display exists once the first event is delivered: the script goes in then.
BOOLEAN install_script(intptr_t, WINDOW, EVENT*) {
  static const bool installed = pm_test_set_idle(on_idle, nullptr) != 0;
  (void)installed;
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zem_studio_tour DIRECTORY\n");
    return 2;
  }
  g_dir = argv[1];
  if (chdir(g_dir.c_str()) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  char here[4096];
  if (!getcwd(here, sizeof here)) return 1;
  g_dir = here;
  for (const std::string& old : files_ending(".png")) std::remove(old.c_str());
  for (const std::string& old : files_ending(".pdf")) std::remove(old.c_str());
  write_file("notes.txt", kNotes);
  write_file("picture.xpm", kPicture);
  write_file("mark.xbm", kMark);
  write_file("letter.txt", "A letter\n");
  setenv("ZEM_DISPLAY", "memory", 1);
  setenv("ZEM_PRINT_QUEUES", "pdf", 1);
  setenv("ZEM_PDF_DIR", here, 1);
  // Studio ends by exiting; one that ends before the tour has quit it has failed (a fatal error, say).
  std::atexit([] {
    if (g_tour.quit_answers == 0) {
      std::fprintf(stderr, "tour: studio ended after %zu of %zu steps\n", g_tour.next, g_tour.steps.size());
      std::fflush(stderr);
      std::_Exit(1);
    }
  });
  zemk_vobj_set_attr(nullptr, ATTR_EVENT_HOOK, reinterpret_cast<intptr_t>(install_script));
  char name[] = "studio", picture[] = "picture.xpm", mark[] = "mark.xbm", notes[] = "notes.txt";
  char* studio_argv[] = {name, picture, mark, notes, nullptr};
  return studio_main(4, studio_argv);
}
