// Down the layers is fine.
#include "drill/course.h"
#include "store/paper.h"
#include "windows/look.h"
