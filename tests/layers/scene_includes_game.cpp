// Must not build: the scene sees nothing above itself.
#include "game/suslik.h"
