// The steps of choosing a platform font, for the realising code and the tests.
#pragma once

#include <string_view>

#include "graphics/fonts/font_desc.h"

namespace zem {

// The score of entry for font: the nearer its size and the more of its style bits agree, the higher.
int32_t font_match_score(const ZEM_FONT* font, const FONTMETRICS& entry);
// Every field of d that is not open equals the entry's member.
BOOLEAN font_desc_matches(const FONTMETRICS& entry, const FONT_DESC_REC& d);
// The entry's family or face name begins with prefix.
BOOLEAN font_face_prefix_matches(const FONTMETRICS& entry, std::string_view prefix);
// The FATTRS that realise entry in style, with the fields of d that are not open put over them.
BOOLEAN font_build_fattrs(const FONTMETRICS& entry, FATTRS* attrs, const FONT_DESC_REC* d, uint32_t style);
// Chooses the best entry for font and d, and gives the font its FATTRS, character box and the exact
// descriptor of the choice; the font keeps no FATTRS when nothing fits. d is overwritten.
void font_kernel_select(ZEM_FONT* font, FONT_DESC_REC* d);
// font_kernel_select, with an open family taken from the font (through the standard aliases).
void font_kernel_map_desc(ZEM_FONT* font, FONT_DESC_REC* d);

}  // namespace zem
