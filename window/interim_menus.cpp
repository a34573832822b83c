// Stand-ins for the window system's menu records until their own code arrives.
#include "core/upcalls.h"

// TODO: interim
void menu_tree_free_hook(MENU_ITEM*) {}
