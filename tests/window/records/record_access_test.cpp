// What records answer: kinds and their checks, fields, capabilities, top windows, palettes, the focus
// top window and the list of windows.
#include "graphics/palettes/palettes.h"
#include "support/reports.h"
#include "window/window_support.h"
#include "zem/palet.h"
#include "zem/scr.h"
#include "zem/slist.h"

namespace zem {
namespace {

using test::Records;

// Asks records questions whose answers depend on their kind, their type or their place in the
// tree. The first tests use separate records, or bare ones with just a type set, to check kinds,
// fields and capability bits. The later ones build a screen, task, document and child, and check
// answers found by climbing the parents: top windows, palettes and the focus top window. The last
// test walks the window list. Misses that must be reported are checked by id, unit and line.
TEST(RecordKinds, HasKindNeedsALiveRecordAndRequireKindReportsTheMiss) {
  Records records;
  WINDOW doc = records.make(WK_DOC, W_DOC);
  // WK_MASK_WINDOW is a group of kinds, and one match within it is enough. A null record matches
  // nothing, even with the low 16 bits set.
  EXPECT_TRUE(pm_obj_has_kind(doc, WK_MASK_WINDOW));
  EXPECT_FALSE(pm_obj_has_kind(doc, WK_DIALOG));
  EXPECT_FALSE(pm_obj_has_kind(nullptr, 0xFFFF));
  zem::test::Reports log;
  EXPECT_TRUE(pm_obj_require_kind(doc, WK_DOC));
  EXPECT_TRUE(log.empty());
  // The same question as pm_obj_has_kind, but here a miss also leaves a report, while the match
  // above left none.
  EXPECT_FALSE(pm_obj_require_kind(doc, WK_CONTROL));
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.last().id, 0x347595u);
  EXPECT_EQ(log.last().unit, "panywin");
  EXPECT_EQ(log.last().line, 569);
}

TEST(RecordKinds, DrawingToolsBelongToDrawableKindsAlone) {
  Records records;
  WINDOW child = records.make(WK_CHILD, W_PLAIN);
  WINDOW pixmap = records.make(WK_PIXMAP, W_PIXMAP);
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, child);
  WINDOW task = records.make(WK_TASK, W_TASK);
  zem::test::Reports log;
  EXPECT_NE(pm_obj_get_ctools(child), nullptr);
  EXPECT_NE(pm_obj_get_ctools(pixmap), nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(pm_obj_get_ctools(button), nullptr);
  EXPECT_EQ(pm_obj_get_ctools(task), nullptr);
  // One report each for the button and the task. The details are checked on the last of them.
  ASSERT_EQ(log.seen.size(), 2u);
  EXPECT_EQ(log.last().id, 0x3476F5u);
  EXPECT_EQ(log.last().unit, "putil");
  EXPECT_EQ(log.last().line, 844);
  EXPECT_TRUE(zemk_vobj_is_drawable(child));
  EXPECT_TRUE(zemk_vobj_is_drawable(pixmap));
  EXPECT_FALSE(zemk_vobj_is_drawable(button));
  EXPECT_FALSE(zemk_vobj_is_drawable(task));
}

// Fonts sit in the drawing tail, which every window has: a task window of class "task" is not drawable
// but has its font.
TEST(RecordFields, EveryWindowPixmapAndPrintWindowHasAFontOthersNone) {
  Records records;
  // A made-up address serves as a mark: the test compares it and never reads through it.
  auto* const font = reinterpret_cast<ZEM_FONT*>(0x5A50);  // NOLINT(performance-no-int-to-ptr)
  for (const WIN_KIND kind : {WK_TASK, WK_DRAWTASK, WK_DOC, WK_CHILD, WK_PRINT, WK_PIXMAP}) {
    WINDOW record = records.make(kind, W_DOC);
    // The cast is valid just for kinds whose record has the drawing tail, so this list must not
    // take in a kind from the loop below.
    static_cast<DrawingRecord*>(record)->font = font;
    EXPECT_EQ(pm_obj_get_font(record), font) << kind;
  }
  // These kinds have no such tail, so the getter has to answer null from the kind without reading
  // a font.
  for (const WIN_KIND kind : {WK_DIALOG, WK_CONTROL, WK_SCREEN, WK_UTILITY}) {
    EXPECT_EQ(pm_obj_get_font(records.make(kind, W_NONE)), nullptr) << kind;
  }
}

TEST(RecordFields, SettersGiveBackWhatTheyStore) {
  Records records;
  WINDOW doc = records.make(WK_DOC, W_DOC);
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, doc);
  // The lambda captures nothing, so it converts to the plain function pointer that a handler is
  // stored as.
  auto handler = [](WINDOW, EVENT*) -> int32_t { return 7; };
  EXPECT_EQ(zemk_vobj_set_data(doc, -5), -5);
  EXPECT_EQ(zemk_vobj_get_data(doc), -5);
  EXPECT_EQ(zemk_win_set_handler(doc, handler), handler);
  EXPECT_EQ(zemk_win_get_handler(doc), handler);
  EXPECT_EQ(zemk_win_set_event_mask(doc, EVENT_MASK(E_CLOSE)), EVENT_MASK(E_CLOSE));
  EXPECT_EQ(zemk_win_get_event_mask(doc), EVENT_MASK(E_CLOSE));
  ZEM_PALET palet{};
  EXPECT_EQ(zemk_vobj_set_palet(doc, &palet), &palet);
  EXPECT_EQ(vobj_get_palet(doc), &palet);
  EXPECT_EQ(zemk_vobj_get_parent(button), doc);
  EXPECT_EQ(pm_obj_get_top(button), doc);
  EXPECT_EQ(pm_obj_get_top(nullptr), nullptr);
  EXPECT_EQ(zemk_vobj_get_type(button), WC_PUSHBUTTON);
  // Null is answered with W_NONE, so callers can ask for the type of a missing object.
  EXPECT_EQ(zemk_vobj_get_type(nullptr), W_NONE);
  EXPECT_EQ(pm_obj_get_menu_rec(button), nullptr);
  EXPECT_EQ(pm_obj_get_caret(button), nullptr);
  EXPECT_NE(pm_obj_get_caret(doc), nullptr);
  // Made-up handles, all different, show which field each getter reads.
  static_cast<WindowRecord*>(doc)->frame = 0x1234;
  doc->client = 0x5678;
  button->client = 0x9ABC;
  EXPECT_EQ(pm_obj_get_frame_hwnd(doc), 0x1234u);
  EXPECT_EQ(pm_obj_get_hwnd(doc), 0x5678u);
  // A control has no frame of its own, so its client window stands in for it.
  EXPECT_EQ(pm_obj_get_frame_hwnd(button), 0x9ABCu);
}

TEST(RecordFields, ListsAreTheThreeListControls) {
  // Runs through the whole range of types, so a type added between these ends is checked as a
  // non-list until it is named below.
  for (int type = W_NONE; type <= WC_ICON; ++type) {
    zem_window record{};
    record.type = static_cast<WIN_TYPE>(type);
    EXPECT_EQ(zemk_vobj_is_list(&record), type == WC_LBOX || type == WC_LISTBUTTON || type == WC_LISTEDIT)
        << type;
  }
}

TEST(Capabilities, EachTypeHasTheBitsOfItsMask) {
  // Bit n of a mask answers function n: 0xF2 is binary 11110010, so a W_DOC has functions 1, 4, 5,
  // 6 and 7, and 0x60 gives a W_TASK functions 5 and 6.
  const struct {
    WIN_TYPE type;
    uint32_t mask;
  } cases[] = {
      {W_NONE, 0},         {W_DOC, 0xF2},      {W_PLAIN, 0xF2},     {W_DBL, 0xF2},    {W_PRINT, 0x02},
      {W_TASK, 0x60},      {W_SCREEN, 0x20},   {W_NO_BORDER, 0xB2}, {W_PIXMAP, 0x02}, {WD_MODAL, 0x10},
      {WD_MODELESS, 0x10}, {WC_HSCROLL, 0x04}, {WC_VSCROLL, 0x04},  {WC_LBOX, 0x08},  {WC_LISTBUTTON, 0x08},
      {WC_LISTEDIT, 0x08}, {WC_PUSHBUTTON, 0}, {WC_EDIT, 0},        {WC_GROUPBOX, 0}, {WO_TE, 0},
      {WC_ICON, 0},
  };
  for (const auto& c : cases) {
    zem_window record{};
    record.type = c.type;
    // The range goes past both ends on purpose, because the number counts modulo 32: -1 asks for
    // bit 31, and 33 asks for bit 1 again. The unsigned cast keeps the shift defined for -1.
    for (int n = -1; n < 40; ++n) {
      EXPECT_EQ(zemv_vobj_has_func(&record, n), (c.mask >> (static_cast<uint32_t>(n) & 31)) & 1)
          << c.type << " " << n;
    }
  }
  for (int n = 0; n < 32; ++n) EXPECT_FALSE(zemv_vobj_has_func(nullptr, n));
  zem_window beyond{};
  // One past the last type must answer no, even for function 1, which many types have.
  beyond.type = static_cast<WIN_TYPE>(WC_ICON + 1);
  EXPECT_FALSE(zemv_vobj_has_func(&beyond, 1));
}

// The screen, the task window in it, a document inside that and a child window inside the document.
class Tree : public testing::Test {
 protected:
  // The platform calls of these records fail and are reported: as errors, not as the fatal reports
  // that end the process, since the thread's reporting is active.
  bool reporting = (errmsg_activate(), true);
  Records records;
  // Members are initialised in the order they are declared, so each parent must stand above its
  // child, and the records above them all.
  WINDOW screen = records.make(WK_SCREEN, W_SCREEN);
  WINDOW task = records.make(WK_TASK, W_TASK, screen);
  WINDOW doc = records.make(WK_DOC, W_DOC, task);
  WINDOW child = records.make(WK_CHILD, W_PLAIN, doc);
};

using TopWindows = Tree;
using Palettes = Tree;
using FocusTopWindow = Tree;

TEST_F(TopWindows, TaskScreenAndTheirDirectDocumentsAreTopWindows) {
  // A document placed directly in the screen counts just as one in the task does.
  WINDOW detached = records.make(WK_DETDOC, W_DBL, screen);
  // It sits in the task as doc does, so its borderless type alone rules it out.
  WINDOW borderless = records.make(WK_DOC, W_NO_BORDER, task);
  WINDOW dialog = records.make(WK_DIALOG, WD_MODELESS, task);
  EXPECT_TRUE(zemv_vobj_is_topwin(task));
  EXPECT_TRUE(zemv_vobj_is_topwin(screen));
  EXPECT_TRUE(zemv_vobj_is_topwin(doc));
  EXPECT_TRUE(zemv_vobj_is_topwin(detached));
  EXPECT_FALSE(zemv_vobj_is_topwin(borderless));
  EXPECT_FALSE(zemv_vobj_is_topwin(child));
  EXPECT_FALSE(zemv_vobj_is_topwin(dialog));
  EXPECT_FALSE(zemv_vobj_is_topwin(nullptr));
}

TEST_F(Palettes, TheNearestPaletteUpTheParentsApplies) {
  ZEM_PALET own{};
  // The palette is set at the root, so the document finds it by climbing through the task, which
  // has none.
  zemk_vobj_set_palet(screen, zemv_palet_default());
  WINDOW pixmap = records.make(WK_PIXMAP, W_PIXMAP, child);
  WINDOW print = records.make(WK_PRINT, W_PRINT);
  EXPECT_EQ(zemv_vobj_get_palet(doc), zemv_palet_default());
  // The print window has no parent to climb to and no palette of its own, and gets the default.
  EXPECT_EQ(zemv_vobj_get_palet(print), zemv_palet_default());
  zemk_vobj_set_palet(child, &own);  // a child is no top window: its own palette does not count
  EXPECT_EQ(zemv_vobj_get_palet(child), zemv_palet_default());
  zemk_vobj_set_palet(doc, &own);
  // The climb passes over the child's palette and stops at the document, before the screen's
  // default.
  EXPECT_EQ(zemv_vobj_get_palet(child), &own);
  ZEM_PALET pixmap_own{};
  zemk_vobj_set_palet(pixmap, &pixmap_own);
  // A pixmap's own palette counts, unlike that of the child it belongs to.
  EXPECT_EQ(zemv_vobj_get_palet(pixmap), &pixmap_own);
  zemk_vobj_set_palet(screen, nullptr);
  zemk_vobj_set_palet(doc, nullptr);
  // With the screen and the document cleared the climb finds nothing, and the result is null
  // rather than the default palette.
  EXPECT_EQ(zemv_vobj_get_palet(child), nullptr);
  // By now the screen no longer refers to the default palette, so no record of the tree is left
  // pointing at it.
  palet_default_cleanup();  // as the shut-down does
}

TEST_F(FocusTopWindow, IsTheAncestorJustBelowTheTaskOrScreenUnlessADialogHoldsTheFocus) {
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, child);
  WINDOW dialog = records.make(WK_DIALOG, WD_MODELESS, task);
  WINDOW field = records.make(WK_CONTROL, WC_EDIT, dialog);
  test::focus_on(nullptr);
  EXPECT_EQ(zemv_scr_get_focus_topwin(), nullptr);
  test::focus_on(button);
  // From the button the climb goes over the child to the document, whose parent is the task, and
  // stops there.
  EXPECT_EQ(zemv_scr_get_focus_topwin(), doc);
  test::focus_on(task);
  // A task that holds the focus itself is the answer, as there is nothing below it to choose.
  EXPECT_EQ(zemv_scr_get_focus_topwin(), task);
  test::focus_on(field);
  // The dialog is also directly below the task, but a focus inside it gives no top window.
  EXPECT_EQ(zemv_scr_get_focus_topwin(), nullptr);
  // Cleared before the fixture frees the records, so the focus does not outlive its window.
  test::focus_on(nullptr);
}

TEST(WindowList, HoldsDialogsDocumentsAndTheDrawingTaskWindow) {
  Records records;
  WINDOW screen = records.make(WK_SCREEN, W_SCREEN);
  WINDOW task = records.make(WK_TASK, W_TASK, screen);
  // Both tasks have the type W_TASK and differ just in kind, so the kind must decide which one is
  // listed.
  WINDOW drawtask = records.make(WK_DRAWTASK, W_TASK, screen);
  WINDOW doc = records.make(WK_DOC, W_DOC, drawtask);
  WINDOW detached = records.make(WK_DETDOC, W_DOC, screen);
  WINDOW child = records.make(WK_CHILD, W_PLAIN, doc);
  WINDOW dialog = records.make(WK_DIALOG, WD_MODAL, drawtask);
  WINDOW button = records.make(WK_CONTROL, WC_PUSHBUTTON, dialog);
  SLIST* list = zemk_scr_list_wins();
  ASSERT_NE(list, nullptr);
  std::vector<WINDOW> listed;
  for (SLIST_ELT* e = zemv_slist_get_first(list); e; e = zemv_slist_get_next(list, e)) {
    // Elements carry plain integers, so each handle is read as one and cast back.
    intptr_t value = 0;
    zemv_slist_get(list, e, &value);
    listed.push_back(reinterpret_cast<WINDOW>(value));
  }
  // The list belongs to the caller. The handles were copied out above, so it can go before the
  // checks.
  zemv_slist_destroy(list);
  auto has = [&](WINDOW w) { return std::find(listed.begin(), listed.end(), w) != listed.end(); };
  EXPECT_TRUE(has(drawtask) && has(doc) && has(detached) && has(dialog));
  // Left out are the task that does not draw, the child window, the control and the screen itself.
  EXPECT_FALSE(has(task) || has(child) || has(button) || has(screen));
}

}  // namespace
}  // namespace zem
