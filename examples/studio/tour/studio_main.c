/* Studio's own start-up, under the name by which the tour calls it. */
#define main studio_main
#include "../main.c"
