// Must not build: the script language sees the rules, never a front end.
#include "desktop/form_window.h"
