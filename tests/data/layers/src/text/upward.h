// Text comes before store: text must not use it.
#include "store/settings.h"
