// The font cache: the fonts mapped most recently and their native descriptors.
#pragma once

// Forgets the mapping of every cached font, so that the next use maps it afresh.
void font_cache_clear();
