// Must not build: the desktop front end sees the scene, never the rules.
#include "game/suslik.h"
