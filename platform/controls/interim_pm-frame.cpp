// Stand-ins for the graphics layer's bitmap conversions of the clipboard seam (paint_target.h), which
// the merged graphics layer does not give yet.
#include "platform/windows/paint_target.h"

namespace pm::win {

// TODO: interim: no bitmap is converted before the graphics layer gives the conversion.
BOOL gpi_bitmap_to_bmp(HBITMAP, std::string&) { return FALSE; }

// TODO: interim: no bitmap is converted before the graphics layer gives the conversion.
HBITMAP gpi_bitmap_from_bmp(std::string_view) { return 0; }

}  // namespace pm::win
