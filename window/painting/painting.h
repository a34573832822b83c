// Painting drawable windows.
#pragma once

#include "zem/base.h"

// WM_PAINT of a drawable window, and of a task window.
void pm_paint_update(WINDOW record);
void pm_task_paint(WINDOW record);

// The paint bracket. A paint that starts inside a paint of the same window leaves the outer one able
// to draw and to end.
void pm_paint_begin(WINDOW record);
void pm_paint_end(WINDOW record);

// Makes a toolkit rectangle the record's update rectangle.
void pm_win_set_update_rect(WINDOW record, const ZEM_RECT* rect);

// The paint state of a record outside painting: no presentation space, and an update rectangle that
// lets every area be drawn.
void pm_paint_reset(WINDOW record);
