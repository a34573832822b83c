// The texts that the library shows on its own, with their built-in defaults. The library falls back on
// them when the application has no string resource of that id, and the application's standard
// resources hold the same texts as string resources, so both read this one table.
#pragma once

#include <cstdint>

#include "zem/app.h"

namespace zem {

struct LibraryText {
  int32_t id;
  const char* text;
};

inline constexpr LibraryText kLibraryTexts[] = {
    {STR_OK, "OK"},
    {STR_CANCEL, "Cancel"},
    {STR_NO_ABOUT_BOX, "Can't show the about box"},
    {STR_CANCELLING, "Cancelling..."},
    {STR_INITIALIZING, "Initializing"},
    {STR_UNTITLED, "(Untitled)"},
    {STR_STARTING_DOC, "(Starting Document)"},
    {STR_STARTED_DOC, "(Started Document)"},
    {STR_ENDING_DOC, "(Ending Document)"},
    {STR_PRINTING_PAGE, "(Printing Page %d)"},
    {STR_FINISHING_PAGE, "(Finishing Page %d)"},
    {STR_SYSTEM_ERROR, "System Error"},
    {STR_PICT_LOCKED, "Picture still locked."},
    {STR_CANNOT_PRINT, "Cannot Print"},
    {STR_OPENING_PRINTER, "(Opening Printer)"},
    {STR_PRINTING_ERROR, "Printing Error"},
    {STR_NO_PRINT_THREAD, "Could not create print thread"},
    {STR_ESCAPE_FAILED, "Printer Escape Failed"},
    {STR_ALT, "Alt"},
    {STR_CTRL, "Ctrl"},
    {STR_NEXT_WINDOW, "~Next Window\tCtrl+F6"},
};

}  // namespace zem
