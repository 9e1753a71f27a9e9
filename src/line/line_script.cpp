#include "line/line_script.h"
