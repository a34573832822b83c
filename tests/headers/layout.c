/* The record layouts as C99 sees them. */
#include "layout.h"
