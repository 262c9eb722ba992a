// A store file that reaches up into the windows: the layer check must refuse it.
#include "store/paper.h"
#include "windows/look.h"
