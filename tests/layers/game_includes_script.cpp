// Must not build: the rules know nothing of the script language above them.
#include "script/interpreter.h"
