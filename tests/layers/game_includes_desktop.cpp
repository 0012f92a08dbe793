// Must not build: the rules know nothing of any front end.
#include "desktop/form_window.h"
